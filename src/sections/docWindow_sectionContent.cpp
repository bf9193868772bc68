/*
 * Turns dropped text into new sections. addDroppedText cuts the selection out of a copy of the
 * source window's text, addDroppedClipping takes text it is given, and both pass through
 * addDroppedSection, which names, adds, fills and selects the section. Both need
 * gDragClassItem->theDoc to be set and clear it when done.
 */
#include "docwindow/docWindow.h"

#include "core/GlobalsModule.h"
#include "core/styledTextModule.h"
#include "platform/EditField.h"
#include "platform/Listbox.h"
#include "platform/MsgBox.h"
#include "text/myEditClass.h"

void docWindow::addDroppedSection(const QString &name, const QString &text,
                                  const std::shared_ptr<StyledText> &styled)
{
    QString unique = returnValidName(name);
    if (unique.isEmpty())
        unique = returnValidName(gDefaultSectionName);
    if (!gAutoName) {
        gSectionName = unique;
        const QString answer = askSectionName(gSectionName);
        if (answer.isEmpty())
            return;
        unique = answer;
    }
    const int number = addTopic(unique);
    // A number below 1 means that no section was added, so there is no record to fill.
    if (number < 1)
        return;
    // Nothing is shown while the record is written, so the empty text area
    // cannot be stored over it.
    topicsList->setListIndex(-1);
    TextClass &section = *theText[number];
    section.text = text;
    if (styled) {
        section.sText = copyStyledText(styled);
    } else {
        // The switch shows a section from its styles alone.
        StyleRun run;
        run.setText(text);
        run.setFont(gDefaultFont);
        run.setSize(gDefaultSize);
        section.sText = std::make_shared<StyledText>();
        section.sText->AppendStyleRun(run);
    }
    topicsList->setListIndex(number - 1);
}

void docWindow::addDroppedText()
{
    if (!gDragClassItem || !gDragClassItem->theDoc) {
        Beep();
        return;
    }
    const EditField &source = *gDragClassItem->theDoc->wpText;
    const int start = source.SelStart();
    const int length = source.SelLength();
    // The cutting is done in hiddenEdit4, so the source window keeps its text.
    assignStyledText(hiddenEdit4.get(), std::make_shared<StyledText>(source.StyledText()));
    // What is left is exactly the selection, with its styles.
    hiddenEdit4->setSelStart(0);
    // The front goes first, so the selection then starts at 0 and ends at length. With "abcdefgh",
    // start 2 and length 3, "cdefgh" is left, then "cde".
    hiddenEdit4->setSelLength(start);
    hiddenEdit4->setSelText(QString());
    hiddenEdit4->setSelStart(length);
    hiddenEdit4->setSelLength(int(hiddenEdit4->Text().size()) - length);
    hiddenEdit4->setSelText(QString());
    addDroppedSection(gDefaultSectionName, hiddenEdit4->Text(),
                      std::make_shared<StyledText>(hiddenEdit4->StyledText()));
    // Left set, it would make the next menuAddSection with automatic names add the selection
    // again.
    gDragClassItem->theDoc = nullptr;
}

void docWindow::addDroppedClipping(const QString &text, const std::shared_ptr<StyledText> &styled)
{
    // The list's drop handler sets theDoc to its own window before calling, so text from elsewhere
    // passes this check.
    if (!gDragClassItem || !gDragClassItem->theDoc) {
        Beep();
        return;
    }
    addDroppedSection(returnValidName(QStringLiteral("Untitled")), text, styled);
    gDragClassItem->theDoc = nullptr;
}
