// Copy Sections and Mark as HTML: text of the document made ready for use
// outside the text area.
#include "docwindow/docWindow.h"

#include "core/GlobalsModule.h"
#include "core/styledTextModule.h"
#include "platform/Clipboard.h"
#include "platform/MouseCursor.h"
#include "platform/MsgBox.h"
#include "platform/StyleRun.h"
#include "spelling/EFSpellingClass.h"
#include "text/myEditClass.h"

#include <QHash>

namespace {

const QChar kTab(9);
const QChar kCR(13);

// A code of the text and what stands in its place.
struct CodeEdit
{
    qsizetype start = 0;
    qsizetype length = 0;
    QString replacement;
};

bool startsWithAt(const QString &text, qsizetype at, QLatin1StringView code)
{
    return QStringView(text).mid(at, code.size()).compare(code, Qt::CaseInsensitive) == 0;
}

// The codes a copy leaves out, left to right. Page breaks and centring
// stay: they mean something to whatever the copy is pasted into.
QList<CodeEdit> copyCodeEdits(const QString &text)
{
    static constexpr QLatin1StringView kNamedCodes[] = {
        QLatin1StringView("<bookmark "), QLatin1StringView("<link "), QLatin1StringView("<insert ")};
    static constexpr QLatin1StringView kBareCodes[] = {QLatin1StringView("<bookmark>"),
                                                       QLatin1StringView("<h>"), QLatin1StringView("</h>")};
    QList<CodeEdit> edits;
    // Once no ">" follows a position, no named code after it can close.
    qsizetype lastClose = text.lastIndexOf(QLatin1Char('>'));
    qsizetype at = text.indexOf(QLatin1Char('<'));
    while (at >= 0 && at < lastClose) {
        qsizetype next = at + 1;
        if (startsWithAt(text, at, QLatin1StringView("<tab>"))) {
            edits.append({at, 5, QString(kTab)});
            next = at + 5;
        } else {
            bool matched = false;
            for (const QLatin1StringView code : kBareCodes) {
                if (startsWithAt(text, at, code)) {
                    edits.append({at, code.size(), QString()});
                    next = at + code.size();
                    matched = true;
                    break;
                }
            }
            for (const QLatin1StringView code : kNamedCodes) {
                if (matched || !startsWithAt(text, at, code))
                    continue;
                const qsizetype end = text.indexOf(QLatin1Char('>'), at + code.size());
                if (end >= 0) {
                    edits.append({at, end - at + 1, QString()});
                    next = end + 1;
                }
                break;
            }
        }
        at = text.indexOf(QLatin1Char('<'), next);
    }
    return edits;
}

} // namespace

StyledText docWindow::withoutCopyCodes(const StyledText &styled)
{
    const QString text = styled.Text();
    const QList<CodeEdit> edits = copyCodeEdits(text);
    if (edits.isEmpty())
        return styled;
    // The result is built run by run, so a book with thousands of codes
    // is read once.
    StyledText result;
    qsizetype edit = 0;
    for (int i = 0; i < styled.StyleRunCount(); ++i) {
        const Range range = styled.StyleRunRange(i);
        const StyleRun run = styled.StyleRun(i);
        qsizetype pos = range.StartPos;
        const qsizetype end = range.EndPos();
        QString kept;
        while (pos < end) {
            // Skip what the edit before already covered.
            while (edit < edits.size() && edits.at(edit).start + edits.at(edit).length <= pos)
                ++edit;
            if (edit < edits.size() && edits.at(edit).start <= pos) {
                const CodeEdit &e = edits.at(edit);
                if (e.start == pos)
                    kept += e.replacement;
                pos = std::min(end, e.start + e.length);
                continue;
            }
            const qsizetype stop = edit < edits.size() ? std::min(end, edits.at(edit).start) : end;
            kept += QStringView(text).mid(pos, stop - pos);
            pos = stop;
        }
        if (!kept.isEmpty() || range.Length == 0)
            result.AppendStyleRun(run.withText(kept));
    }
    if (result.StyleRunCount() == 0)
        result.AppendStyleRun(styled.styleAt(0).withText(QString()));
    return result;
}

QStringList docWindow::dropMissingSectionNames()
{
    // The rows ticked in the range dialog stand for their sections while
    // all of them are still in the document.
    if (!m_rangeChoice.isEmpty() && m_rangeChoiceText == gSectionRange) {
        bool present = true;
        for (const auto &section : m_rangeChoice)
            present = present && sectionNumberOf(section) > 0;
        if (present)
            return {};
    }
    QHash<QString, int> available;
    for (int i = 1; i < theText.size(); ++i) {
        if (theText.at(i))
            ++available[theText.at(i)->name.toCaseFolded()];
    }
    QStringList kept;
    QStringList missing;
    for (const QString &name : gSectionRange.split(kTab)) {
        int &left = available[name.toCaseFolded()];
        if (left > 0) {
            --left;
            kept.append(name);
        } else {
            missing.append(name);
        }
    }
    if (!missing.isEmpty())
        gSectionRange = kept.join(kTab);
    return missing;
}

bool docWindow::_EditCopySections_Action()
{
    commitShownSection();
    loadSelectionRange();
    if (gSectionRange.isEmpty())
        return false;
    const QStringList missing = dropMissingSectionNames();
    if (!missing.isEmpty()) {
        // Copying another section in place of one that is gone would put
        // text on the clipboard that the writer never chose.
        QStringList quoted;
        for (const QString &name : missing)
            quoted.append(QLatin1Char('"') + name + QLatin1Char('"'));
        MsgBox((missing.size() == 1
                    ? QStringLiteral("No section is named ") + quoted.first() +
                          QStringLiteral(" any more; it was left out of the copy.")
                    : QStringLiteral("No sections are named ") + quoted.join(QStringLiteral(", ")) +
                          QStringLiteral(" any more; they were left out of the copy.")));
    }
    const QList<std::shared_ptr<TextClass>> chosen = chosenSections();
    const int count = gSectionRange.isEmpty() ? 0 : int(gSectionRange.count(kTab)) + 1;
    if (count == 0 || chosen.isEmpty())
        return false;

    WatchCursor watch;
    if (count > 1) {
        exportKind = QStringLiteral("TEXT");
        if (!combineSections())
            return false;
    } else {
        const auto &section = chosen.first();
        assignStyledText(hiddenEdit4.get(), section->sText ? section->sText : std::make_shared<StyledText>());
    }
    nestedCount = 0;
    // TODO(subsystem 12): HTMLHandleInsert(), replacing each insert code by
    // the styled text of the section it names before the codes go.
    hiddenEdit4->setStyledText(withoutCopyCodes(hiddenEdit4->StyledText()));

    const QString text = hiddenEdit4->Text();
    gLastCopyText = text;
    {
        Clipboard clipboard;
        clipboard.setText(text);
        clipboard.AddRawData(hiddenEdit4->TextStyleData(), QStringLiteral("styl"));
        // TODO(subsystem 17): the same content as RTF, once the RTF writer exists.
    }
    // Deactivating the application leaves this clipboard content alone.
    gLastCopyStyle.reset();
    MsgBox(QString::number(count) + QStringLiteral(" Sections placed on clipboard."));
    return false;
}

bool docWindow::_UtilitiesMarkasHTML_Action()
{
    saveUndo();
    doingUndo = true;
    const QString selected = wpText->SelText();
    const int length = int(selected.size());
    wpText->setSelLength(0);
    wpText->setSelText(QStringLiteral("<h>") + kCR);
    wpText->setSelStart(wpText->SelStart() + length);
    // Either way "</h>" begins a line of its own.
    if (selected.endsWith(kCR))
        wpText->setSelText(QStringLiteral("</h>") + kCR);
    else
        wpText->setSelText(kCR + QStringLiteral("</h>"));
    doingUndo = false;
    return false;
}
