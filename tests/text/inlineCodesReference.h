#pragma once

// The inline codes resolved the slow, literal way, to hold the document
// window's one-pass passes against: every code selected and replaced in an
// EditField of its own, the text searched again after each. Each character
// carries the expansion it came in with, so that the rules that stop a
// section from inserting itself can be followed here too.
#include "core/GlobalsModule_dates.h"
#include "core/styledTextModule.h"
#include "core/TextClass.h"
#include "platform/EditField.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"
#include "platform/textFunctions.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace inlineCodesReference {

inline constexpr int kMostExpansions = 100000;

struct Field
{
    EditField edit;
    // The expansion each character came in with (0: none).
    std::vector<int> chainOf;
    // Each expansion: the one it came from and the section it inserted.
    std::vector<std::pair<int, int>> chains{{-1, -1}};

    void set(const StyledText &styled)
    {
        edit.setStyledText(styled);
        chainOf.assign(size_t(edit.TextLength()), 0);
        chains = {{-1, -1}};
    }

    bool onChain(int chain, int section) const
    {
        for (; chain > 0; chain = chains[size_t(chain)].first) {
            if (chains[size_t(chain)].second == section)
                return true;
        }
        return false;
    }

    void replace(int start, int length, const QString &with)
    {
        edit.setSelStart(start);
        edit.setSelLength(length);
        edit.setSelText(with);
        const int chain = chainOf[size_t(start)];
        chainOf.erase(chainOf.begin() + start, chainOf.begin() + start + length);
        chainOf.insert(chainOf.begin() + start, size_t(with.size()), chain);
    }
};

// One stripper kind: search from the start, replace, search on from where
// the code began; a named code without ">" is passed over.
inline void strip(Field &f, const QString &opening, bool named, const QString &with = {})
{
    int start = InStr(1, f.edit.Text(), opening);
    while (start > 0) {
        if (named) {
            const int close = InStr(start + int(opening.size()), f.edit.Text(), QStringLiteral(">"));
            if (close == 0) {
                start = InStr(start + int(opening.size()), f.edit.Text(), opening);
                continue;
            }
            f.replace(start - 1, close - start + 1, QString());
        } else {
            f.replace(start - 1, int(opening.size()), with);
        }
        start = InStr(start, f.edit.Text(), opening);
    }
}

inline void removeCodes(Field &f)
{
    strip(f, QStringLiteral("<N>"), false);
    strip(f, QStringLiteral("<C>"), false);
}

inline void removeBookmarkCodes(Field &f)
{
    strip(f, QStringLiteral("<bookmark "), true);
    strip(f, QStringLiteral("<bookmark>"), false);
    strip(f, QStringLiteral("<tab>"), false, QString(QChar(9)));
}

inline void removeInsertCodes(Field &f)
{
    strip(f, QStringLiteral("<link "), true);
    strip(f, QStringLiteral("<insert "), true);
}

inline void removeHCodes(Field &f)
{
    strip(f, QStringLiteral("<H>"), false);
    strip(f, QStringLiteral("</H>"), false);
}

// The expansion from the start after every code; a code naming a section
// already inserted on its own chain, or past the limit, only goes.
inline void HTMLHandleInsert(Field &f, const QList<std::shared_ptr<TextClass>> &sections, int &count)
{
    for (;;) {
        const QString text = f.edit.Text();
        const int start = InStr(1, text, QStringLiteral("<insert "));
        if (start == 0)
            return;
        const int close = InStr(start, text, QStringLiteral(">"));
        if (close == 0)
            return;
        f.edit.setSelStart(start - 1);
        f.edit.setSelLength(close - start + 1);
        const QString name = extractSectionName(f.edit.SelText());
        const int chain = f.chainOf[size_t(start - 1)];
        f.replace(start - 1, close - start + 1, QString());
        for (int i = 1; i < sections.size(); ++i) {
            if (!sections.at(i) || sections.at(i)->name.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            if (count < kMostExpansions && !f.onChain(chain, i)) {
                ++count;
                f.chains.emplace_back(chain, i);
                const auto piece = sections.at(i)->sText;
                if (piece && piece->Length() > 0) {
                    const auto target = std::make_shared<StyledText>(f.edit.StyledText());
                    f.edit.setStyledText(*insertIntoStyledText(piece, target, start - 1));
                    f.chainOf.insert(f.chainOf.begin() + start - 1, size_t(piece->Length()),
                                     int(f.chains.size()) - 1);
                }
            }
            break;
        }
    }
}

// Each character's attributes, for comparing styled texts whatever their
// run boundaries.
inline std::vector<StyleRun> styleOfEachCharacter(const StyledText &styled)
{
    std::vector<StyleRun> styles;
    for (int i = 0; i < styled.Length(); ++i)
        styles.push_back(styled.styleAt(i));
    return styles;
}

} // namespace inlineCodesReference
