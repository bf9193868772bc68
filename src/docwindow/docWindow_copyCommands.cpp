// Copy Sections and Mark as HTML: text of the document made ready for use
// outside the text area.
#include "docwindow/docWindow.h"

#include "core/GlobalsModule.h"
#include "export/RTFexporter.h"
#include "platform/Clipboard.h"
#include "platform/EditField.h"
#include "platform/MouseCursor.h"
#include "platform/MsgBox.h"
#include "platform/StyleRun.h"
#include "text/myEditClass.h"

#include <QHash>

namespace {

const QChar kTab(9);
const QChar kCR(13);

} // namespace

// The chosen sections that gSectionRange still names; the names that
// match none are taken out of it and returned.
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

// The chosen sections, as one styled text with the inline codes other
// than page breaks and centring removed, on the clipboard as plain text
// and style runs. Chosen names that no longer match a section are
// reported and left out.
bool docWindow::_EditCopySections_Action()
{
    storeShownSection(StoreShown::Selected);
    loadSelectionRange();
    if (!rangeChosen())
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
    const int count = int(chosenSections().size());
    if (count == 0)
        return false;

    WatchCursor watch;
    if (!loadChosenSections(QStringLiteral("TEXT")))
        return false;
    // Page breaks and centring stay: they mean something to whatever the
    // copy is pasted into.
    removeBookmarkCodes();
    removeInsertCodes();
    removeHCodes();

    const QString text = hiddenEdit4->Text();
    gLastCopyText = text;
    {
        Clipboard clipboard;
        clipboard.setText(text);
        clipboard.AddRawData(hiddenEdit4->TextStyleData(), QStringLiteral("styl"));
        // Other programs paste it with its fonts, sizes, styles and colours.
        const ::StyledText styled = hiddenEdit4->StyledText();
        clipboard.AddRawData(RTFexporter::convertToRTFBytes(styled.Text(), styled), QStringLiteral("RTF "));
    }
    // Deactivating the application leaves this clipboard content alone.
    gLastCopyStyle.reset();
    MsgBox(QString::number(count) + QStringLiteral(" Sections placed on clipboard."));
    return false;
}

// Wraps the selection in "<h>" and "</h>", each code on a line of its
// own. Undoable.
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
