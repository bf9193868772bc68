// Each code kind is one pass over the styled text; the insert expansion
// reads what it expands as stretches of the texts it came from and copies
// them with their styles once, at the end.
#include "text/inlineCodes.h"

#include "core/DocumentModel.h"
#include "core/TextClass.h"
#include "platform/EditField.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"
#include "text/RunBuilder.h"

#include <QHash>

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace {

const QChar kTab(9);
const QChar kOpen(u'<');
const QChar kClose(u'>');
constexpr QLatin1StringView kInsert("<insert ");
using inlineCodes::kMostExpansions;

// Names are equal ignoring case exactly when their keys are: each
// character folded, a broken surrogate read as the replacement character,
// as comparing ignoring case reads them.
QString foldedName(const QString &name)
{
    QList<uint> points = name.toUcs4();
    for (uint &point : points)
        point = QChar::toCaseFolded(char32_t(point));
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), points.size());
}

bool keywordAt(QStringView text, qsizetype at, QLatin1StringView keyword)
{
    if (at + keyword.size() > text.size())
        return false;
    // Most "<" in a text open no code: an ASCII character after it that is
    // not the keyword's, in either case, says so at once. Only a character
    // beyond ASCII can fold to an ASCII letter, so those are compared whole.
    if (keyword.size() > 1) {
        const char16_t next = text[at + 1].unicode();
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
        if (next < 0x80 && lower(next) != lower(keyword[1].unicode()))
            return false;
    }
    return text.mid(at, keyword.size()).compare(keyword, Qt::CaseInsensitive) == 0;
}

// One kind of code the strippers remove: a fixed text, or a keyword that
// opens a named code closed by the first ">" after it.
struct CodeKind
{
    QLatin1StringView opening;
    bool named = false;
    bool toTab = false;
};

struct CodeSpan
{
    qsizetype start = 0;
    qsizetype length = 0;
};

// The first complete named code whose keyword begins at or after from.
bool findNamedCode(const QString &text, QLatin1StringView keyword, qsizetype from, qsizetype &start,
                   qsizetype &close)
{
    const QStringView view(text);
    for (qsizetype at = text.indexOf(kOpen, std::max<qsizetype>(0, from)); at >= 0;
         at = text.indexOf(kOpen, at + 1)) {
        if (!keywordAt(view, at, keyword))
            continue;
        // Without a ">" after it, no code further on can close either.
        const qsizetype end = text.indexOf(kClose, at + keyword.size());
        if (end < 0)
            return false;
        start = at;
        close = end;
        return true;
    }
    return false;
}

// The codes of one kind, left to right. The search goes on where each code
// began, which after its removal is just after it: text that a removal joins
// is never a code of the same kind.
std::vector<CodeSpan> findCodes(const QString &text, const CodeKind &kind)
{
    std::vector<CodeSpan> spans;
    qsizetype start = 0;
    qsizetype close = 0;
    if (kind.named) {
        for (qsizetype from = 0; findNamedCode(text, kind.opening, from, start, close); from = close + 1)
            spans.push_back({start, close - start + 1});
        return spans;
    }
    const QStringView view(text);
    qsizetype at = text.indexOf(kOpen);
    while (at >= 0) {
        qsizetype next = at + 1;
        if (keywordAt(view, at, kind.opening)) {
            spans.push_back({at, kind.opening.size()});
            next = at + kind.opening.size();
        }
        at = text.indexOf(kOpen, next);
    }
    return spans;
}

// Styled without the spans; with toTab each span becomes a TAB in the style
// of the code's first character.
StyledText withoutSpans(const StyledText &styled, const QString &text, const std::vector<CodeSpan> &spans,
                        bool toTab)
{
    RunBuilder builder;
    qsizetype pos = 0;
    for (const CodeSpan &span : spans) {
        builder.addRange(styled, text, pos, span.start);
        if (toTab)
            builder.add(styled.styleAt(int(span.start)), QStringView(&kTab, 1));
        pos = span.start + span.length;
    }
    builder.addRange(styled, text, pos, text.size());
    return builder.finish(styled.styleAt(0));
}

// Removes the kinds in turn from text, whose styles readStyles gives: a
// removal may join text into a code of a later kind, which that kind's pass
// then meets. Nothing when no kind is found.
template <typename ReadStyles>
std::optional<StyledText> stripKinds(QString text, ReadStyles readStyles, std::span<const CodeKind> kinds)
{
    // The styles are read only once a code is found: most texts hold few
    // kinds of code.
    std::optional<StyledText> styled;
    for (const CodeKind &kind : kinds) {
        const std::vector<CodeSpan> spans = findCodes(text, kind);
        if (spans.empty())
            continue;
        if (!styled)
            styled = readStyles();
        styled = withoutSpans(*styled, text, spans, kind.toTab);
        text = styled->Text();
    }
    return styled;
}

bool stripKinds(StyledText &styled, std::span<const CodeKind> kinds)
{
    std::optional<StyledText> stripped = stripKinds(
        styled.Text(), [&styled] { return styled; }, kinds);
    if (!stripped)
        return false;
    styled = std::move(*stripped);
    return true;
}

void stripKinds(EditField &field, std::span<const CodeKind> kinds)
{
    const std::optional<StyledText> stripped = stripKinds(
        field.Text(), [&field] { return field.StyledText(); }, kinds);
    if (stripped)
        field.setStyledText(*stripped);
}

const CodeKind kPageCodes[] = {{QLatin1StringView("<N>")}, {QLatin1StringView("<C>")}};
const CodeKind kBookmarkCodes[] = {{QLatin1StringView("<bookmark "), true},
                                   {QLatin1StringView("<bookmark>")},
                                   {QLatin1StringView("<tab>"), false, true}};
const CodeKind kInsertCodes[] = {{QLatin1StringView("<link "), true}, {kInsert, true}};
const CodeKind kHCodes[] = {{QLatin1StringView("<H>")}, {QLatin1StringView("</H>")}};

// The insert expansion. What is still to be read is a stack of frames, the
// text of the innermost section being expanded on top, the rest of the text
// it was inserted into below it; what has been read goes to the result as
// stretches of those texts, copied with their styles only at the end.
//
// Each code is expanded where it stood and the search goes on there, which
// finds what searching again from the start would: the text before holds
// no code, and a code that an expansion completes begins at most a keyword's
// length before it.
class InsertExpander
{
public:
    InsertExpander(const QList<std::shared_ptr<TextClass>> &sections, int &count)
        : m_sections(sections), m_count(count)
    {
        // The first section of a name is the one inserted.
        for (int i = int(sections.size()) - 1; i >= 1; --i) {
            if (sections.at(i))
                m_sectionByName[foldedName(sections.at(i)->name)] = i;
        }
        m_chains.push_back({-1, -1});
    }

    StyledText expand(const StyledText &styled)
    {
        m_styleOfEmpty = styled.styleAt(0);
        pushText(std::make_shared<StyledText>(styled), 0);
        bool recheckTail = false;
        for (;;) {
            if (recheckTail) {
                recheckTail = false;
                if (const int back = codeInTail()) {
                    if (!takeCode(back))
                        break;
                    recheckTail = true;
                    continue;
                }
            }
            if (m_frames.empty())
                break;
            Frame &top = m_frames.back();
            const QStringView chars = QStringView(m_texts[top.text].chars).first(top.end);
            qsizetype at = chars.indexOf(kOpen, top.pos);
            while (at >= 0 && !keywordInStream(at - top.pos))
                at = chars.indexOf(kOpen, at + 1);
            if (at < 0) {
                moveOut(top, top.end);
                m_frames.pop_back();
                continue;
            }
            moveOut(top, at);
            if (!takeCode(0))
                break;
            recheckTail = true;
        }
        // What is left holds no complete insert code: it goes out as it is.
        while (!m_frames.empty()) {
            moveOut(m_frames.back(), m_frames.back().end);
            m_frames.pop_back();
        }
        return build();
    }

private:
    struct Text
    {
        std::shared_ptr<const StyledText> styled;
        QString chars;
    };
    // A stretch of a text; chain is the expansion it came in with.
    struct Piece
    {
        int text = 0;
        qsizetype start = 0;
        qsizetype length = 0;
        int chain = 0;
    };
    struct Frame
    {
        int text = 0;
        qsizetype pos = 0;
        qsizetype end = 0;
        int chain = 0;
    };
    // The section an expansion inserted, and the expansion it came from.
    struct ChainLink
    {
        int parent = -1;
        int section = -1;
    };

    void pushText(const std::shared_ptr<const StyledText> &styled, int chain)
    {
        if (!styled || styled->Length() == 0)
            return;
        m_texts.push_back({styled, styled->Text()});
        m_frames.push_back({int(m_texts.size()) - 1, 0, m_texts.back().chars.size(), chain});
    }

    bool onChain(int chain, int section) const
    {
        for (; chain > 0; chain = m_chains[size_t(chain)].parent) {
            if (m_chains[size_t(chain)].section == section)
                return true;
        }
        return false;
    }

    // The character k places into what is still to be read.
    bool streamAt(qsizetype k, QChar &c) const
    {
        for (auto f = m_frames.rbegin(); f != m_frames.rend(); ++f) {
            const qsizetype left = f->end - f->pos;
            if (k < left) {
                c = m_texts[size_t(f->text)].chars.at(f->pos + k);
                return true;
            }
            k -= left;
        }
        return false;
    }

    // Whether the keyword, from its character `from` on, stands at place k
    // of what is still to be read.
    bool keywordFrom(qsizetype from, qsizetype k) const
    {
        const Frame &top = m_frames.back();
        const qsizetype want = kInsert.size() - from;
        if (k + want <= top.end - top.pos) {
            return QStringView(m_texts[size_t(top.text)].chars)
                       .mid(top.pos + k, want)
                       .compare(kInsert.sliced(from), Qt::CaseInsensitive) == 0;
        }
        for (qsizetype i = 0; i < want; ++i) {
            QChar c;
            if (!streamAt(k + i, c) ||
                QStringView(&c, 1).compare(kInsert.sliced(from + i, 1), Qt::CaseInsensitive) != 0)
                return false;
        }
        return true;
    }

    bool keywordInStream(qsizetype k) const { return keywordFrom(0, k); }

    // The characters of the result's last `count`, oldest first.
    QString tailOfResult(qsizetype count) const
    {
        QString tail;
        for (auto p = m_pieces.rbegin(); p != m_pieces.rend() && tail.size() < count; ++p) {
            const qsizetype take = std::min(p->length, count - tail.size());
            tail.prepend(QStringView(m_texts[size_t(p->text)].chars).mid(p->start + p->length - take, take));
        }
        return tail;
    }

    // How many characters before what is still to be read an insert code
    // begins that the last edit completed; 0 for none.
    int codeInTail() const
    {
        if (m_frames.empty())
            return 0;
        const QString tail = tailOfResult(kInsert.size() - 1);
        for (qsizetype i = 0; i < tail.size(); ++i) {
            const qsizetype inTail = tail.size() - i;
            if (QStringView(tail).sliced(i).compare(kInsert.first(inTail), Qt::CaseInsensitive) == 0 &&
                keywordFrom(inTail, 0))
                return int(inTail);
        }
        return 0;
    }

    int chainOfResultChar(qsizetype back) const
    {
        for (auto p = m_pieces.rbegin(); p != m_pieces.rend(); ++p) {
            if (back <= p->length)
                return p->chain;
            back -= p->length;
        }
        return 0;
    }

    void dropFromResult(qsizetype count)
    {
        while (count > 0 && !m_pieces.empty()) {
            Piece &last = m_pieces.back();
            const qsizetype take = std::min(count, last.length);
            last.length -= take;
            count -= take;
            if (last.length == 0)
                m_pieces.pop_back();
        }
    }

    void moveOut(Frame &frame, qsizetype until)
    {
        if (until <= frame.pos)
            return;
        if (!m_pieces.empty()) {
            Piece &last = m_pieces.back();
            if (last.text == frame.text && last.chain == frame.chain &&
                last.start + last.length == frame.pos) {
                last.length += until - frame.pos;
                frame.pos = until;
                return;
            }
        }
        m_pieces.push_back({frame.text, frame.pos, until - frame.pos, frame.chain});
        frame.pos = until;
    }

    // The code whose keyword begins `back` characters before what is still
    // to be read (at its start for 0): taken out and, when it names a
    // section it may expand, that section's text put in its place. False
    // when no ">" closes it, which ends the expansion.
    bool takeCode(int back)
    {
        const qsizetype skip = kInsert.size() - back;
        // Find the ">" before anything is taken.
        size_t closeFrame = 0;
        qsizetype closeAt = -1;
        qsizetype k = skip;
        for (size_t f = m_frames.size(); f-- > 0;) {
            const Frame &frame = m_frames[f];
            const qsizetype left = frame.end - frame.pos;
            if (k >= left) {
                k -= left;
                continue;
            }
            const QStringView chars = QStringView(m_texts[size_t(frame.text)].chars).first(frame.end);
            const qsizetype close = chars.indexOf(kClose, frame.pos + k);
            k = 0;
            if (close >= 0) {
                closeFrame = f;
                closeAt = close;
                break;
            }
        }
        if (closeAt < 0)
            return false;

        const int chain = back > 0 ? chainOfResultChar(back) : m_frames.back().chain;
        dropFromResult(back);
        // The name runs from after the keyword to the ">".
        QString name;
        k = skip;
        while (m_frames.size() > closeFrame + 1) {
            Frame &frame = m_frames.back();
            const qsizetype from = std::min(frame.end, frame.pos + k);
            k -= from - frame.pos;
            name += QStringView(m_texts[size_t(frame.text)].chars).mid(from, frame.end - from);
            m_frames.pop_back();
        }
        Frame &last = m_frames.back();
        name += QStringView(m_texts[size_t(last.text)].chars).mid(last.pos + k, closeAt - last.pos - k);
        last.pos = closeAt + 1;
        if (last.pos >= last.end)
            m_frames.pop_back();

        const auto found = m_sectionByName.constFind(foldedName(name));
        if (found == m_sectionByName.constEnd())
            return true;
        const int section = found.value();
        // A section already being expanded on this chain would insert itself
        // for ever; past the limit, codes only go.
        if (m_count >= kMostExpansions || onChain(chain, section))
            return true;
        ++m_count;
        m_chains.push_back({chain, section});
        pushText(m_sections.at(section)->sText, int(m_chains.size()) - 1);
        return true;
    }

    StyledText build() const
    {
        RunBuilder builder;
        for (const Piece &piece : m_pieces) {
            const Text &text = m_texts[size_t(piece.text)];
            builder.addRange(*text.styled, text.chars, piece.start, piece.start + piece.length);
        }
        return builder.finish(m_styleOfEmpty);
    }

    const QList<std::shared_ptr<TextClass>> &m_sections;
    int &m_count;
    QHash<QString, int> m_sectionByName;
    std::vector<Text> m_texts;
    std::vector<Frame> m_frames;
    std::vector<Piece> m_pieces;
    std::vector<ChainLink> m_chains;
    StyleRun m_styleOfEmpty;
};

} // namespace

namespace inlineCodes {

bool expandInserts(StyledText &styled, const DocumentModel &model, int &count)
{
    if (!styled.Text().contains(kInsert, Qt::CaseInsensitive))
        return false;
    InsertExpander expander(model.theText, count);
    styled = expander.expand(styled);
    return true;
}

void expandInserts(EditField &field, const DocumentModel &model, int &count)
{
    if (!field.Text().contains(kInsert, Qt::CaseInsensitive))
        return;
    InsertExpander expander(model.theText, count);
    field.setStyledText(expander.expand(field.StyledText()));
}

bool removeCodes(StyledText &styled)
{
    return stripKinds(styled, kPageCodes);
}

void removeCodes(EditField &field)
{
    stripKinds(field, kPageCodes);
}

bool removeBookmarkCodes(StyledText &styled)
{
    return stripKinds(styled, kBookmarkCodes);
}

void removeBookmarkCodes(EditField &field)
{
    stripKinds(field, kBookmarkCodes);
}

bool removeInsertCodes(StyledText &styled)
{
    return stripKinds(styled, kInsertCodes);
}

void removeInsertCodes(EditField &field)
{
    stripKinds(field, kInsertCodes);
}

bool removeHCodes(StyledText &styled)
{
    return stripKinds(styled, kHCodes);
}

void removeHCodes(EditField &field)
{
    stripKinds(field, kHCodes);
}

} // namespace inlineCodes
