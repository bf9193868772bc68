// The bookmark, link, table-of-contents and character-swap commands of the
// document window. The menus reach them by these names:
//
//   menu item               method
//   InsertBookmark          menuInsertBookmark
//   JumptoBookmark          _JumptoBookmark_Action (text/docWindow_bookmarks.cpp)
//   ClearSectionBookmarks   menuClearSectionBookmarks
//   ClearAllBookmarks       menuClearAllBookmarks
//   InsertLink              menuInsertLink
//   InsertTableofContents   menuInsertTableOfContents
//   EditTwiddle             menuTwiddle
//
// Each handler returns false to the menus: these commands never end the
// lookup of the application's handler of the same name.
#include "docwindow/docWindow.h"
#include "docwindow/InsertLinkDialog.h"

#include "core/GlobalsModule.h"
#include "platform/EditField.h"
#include "platform/Keyboard.h"
#include "platform/Listbox.h"
#include "platform/MessageDialog.h"
#include "platform/MsgBox.h"
#include "platform/RadioButton.h"
#include "platform/StaticText.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"
#include "platform/textFunctions.h"
#include "text/NameBookmarkDialog.h"
#include "text/textLoop.h"

#include <QComboBox>
#include <QScopeGuard>

namespace {

const QString kBookmarkOpening = QStringLiteral("<bookmark ");

// A name that holds ">" would end its code early and leave the rest of the
// name in the text; one that holds a line end would split the code over two
// paragraphs, where no scan finds it whole.
bool unfitForCode(const QString &name)
{
    return name.contains(QLatin1Char('>')) || name.contains(QChar(13)) || name.contains(QChar(10));
}

// A code of the text: 0-based start and length.
struct CodeSpan
{
    int start = 0;
    int length = 0;
};

// The complete bookmark codes of text, in order, in one pass.
QList<CodeSpan> bookmarkCodeSpans(const QString &text)
{
    QList<CodeSpan> spans;
    qsizetype from = 0;
    while (true) {
        const qsizetype start = text.indexOf(kBookmarkOpening, from, Qt::CaseInsensitive);
        if (start < 0)
            break;
        const qsizetype end = text.indexOf(QLatin1Char('>'), start + kBookmarkOpening.size());
        // A code that never closes is left as it stands, and so is all after it.
        if (end < 0)
            break;
        spans.append({int(start), int(end - start + 1)});
        from = end + 1;
    }
    return spans;
}

// Deletes the spans (in order, of styled's text before the change); the
// other characters keep their runs. The characters removed.
int removeCodeSpans(StyledText &styled, const QList<CodeSpan> &spans)
{
    int removed = 0;
    for (const CodeSpan &span : spans) {
        styled.replaceText(span.start - removed, span.length, QString(), StyleRun());
        removed += span.length;
    }
    return removed;
}

// Where a position of the text before the codes went stands afterwards: a
// position inside a code goes to where the code began.
int positionAfterRemoval(int position, const QList<CodeSpan> &spans)
{
    int shift = 0;
    for (const CodeSpan &span : spans) {
        if (span.start >= position)
            break;
        shift += std::min(span.length, position - span.start);
    }
    return position - shift;
}

} // namespace

// Wrap the selection in a bookmark code, or ask for a name and put one at
// the caret; a name holding ">" or a line end is refused with a beep.
void docWindow::menuInsertBookmark()
{
    if (topicsList->ListIndex() < 0)
        return;
    const QString selected = wpText->SelText();
    if (unfitForCode(selected)) {
        Beep();
        return;
    }
    saveUndo();
    if (!selected.isEmpty()) {
        // The selection is the name as it stands: a second bookmark of a
        // name already used is the writer's to make.
        wpText->setSelText(kBookmarkOpening + selected + QLatin1Char('>'));
    } else {
        // The name dialog refuses the names already used, an empty one and
        // one that would end its code early.
        gSectionName.clear();
        for (int i = 1; i < namedBookmarks.size(); ++i)
            gSectionName += namedBookmarks.at(i) + QChar(9);
        NameBookmarkDialog::instance()->ShowModal();
        const QString name = gSectionName;
        gSectionName.clear();
        if (name.isEmpty())
            return;
        // The dialog may have stood open for a while: the code goes in as
        // part of this command's undo, not as a typing step of its own.
        const bool wasDoingUndo = doingUndo;
        doingUndo = true;
        wpText->setSelText(kBookmarkOpening + name + QLatin1Char('>'));
        doingUndo = wasDoingUndo;
    }
    storeShownSection(StoreShown::Selected);
    buildNamedBookmarks();
}

// Delete every complete "<bookmark name>" code, whatever the word's case,
// from the shown section or from all sections; an unclosed one and the
// bare "<bookmark>" stay. Clearing all marks the document when it
// changed a section and keeps the shown section and its selection.
void docWindow::menuClearSectionBookmarks()
{
    if (topicsList->ListIndex() < 0)
        return;
    storeShownSection(StoreShown::Selected);
    const QList<CodeSpan> spans = bookmarkCodeSpans(wpText->Text());
    // Each deletion goes through the text area, which marks the document;
    // the caret ends where the last code began.
    int removed = 0;
    for (const CodeSpan &span : spans) {
        wpText->setSelStart(span.start - removed);
        wpText->setSelLength(span.length);
        wpText->setSelText(QString());
        removed += span.length;
    }
    if (!spans.isEmpty())
        storeShownSection(StoreShown::Selected);
    buildNamedBookmarks();
}

void docWindow::menuClearAllBookmarks()
{
    storeShownSection(StoreShown::Selected);
    const int shownRow = topicsList->ListIndex();
    // The shown section is stored and the text area emptied, so that every
    // section is cleared from its record alike.
    if (shownRow >= 0)
        topicsList->setListIndex(-1);
    bool changed = false;
    {
        TextLoop loop(&textHost());
        for (int i = 1; i < theText.size(); ++i) {
            TextClass &section = *theText[i];
            if (!section.sText) {
                section.sText = std::make_shared<StyledText>();
                section.sText->setText(section.text);
            }
            const QList<CodeSpan> spans = bookmarkCodeSpans(section.sText->Text());
            if (!spans.isEmpty()) {
                const int start = section.selStart;
                const int end = section.selStart + section.selLength;
                auto cleared = std::make_shared<StyledText>(*section.sText);
                removeCodeSpans(*cleared, spans);
                section.sText = cleared;
                section.text = cleared->Text();
                // The selection keeps to the text it held.
                section.selStart = positionAfterRemoval(start, spans);
                section.selLength = positionAfterRemoval(end, spans) - section.selStart;
                changed = true;
            }
            // A stop keeps the sections cleared so far; the others keep their codes.
            if (loop.yieldShouldStop())
                break;
        }
    }
    if (shownRow >= 0)
        topicsList->setListIndex(shownRow);
    if (changed)
        textHasChanged(true);
    buildNamedBookmarks();
}

// A link or insert code for a section chosen in a dialog, before the
// selection; Option presets the insert code.
void docWindow::menuInsertLink()
{
    if (topicsList->ListIndex() < 0)
        return;
    saveUndo();
    doingUndo = true;
    const auto done = qScopeGuard([this] { doingUndo = false; });

    InsertLinkDialog *dialog = InsertLinkDialog::instance();
    {
        TextLoop loop(&textHost());
        for (int i = 1; i < theText.size(); ++i) {
            dialog->listPopup().addItem(theText[i]->name);
            if (loop.yieldShouldStop()) {
                dialog->Close();
                return;
            }
        }
    }
    dialog->listPopup().setCurrentIndex(0);
    const bool insert = Keyboard::OptionKey();
    dialog->insertRadio().setValue(insert);
    dialog->linkRadio().setValue(!insert);

    gDialogString.clear();
    dialog->ShowModal();
    if (gDialogString.isEmpty())
        return;
    const qsizetype tab = gDialogString.indexOf(QChar(9));
    const QString kind = gDialogString.left(tab);
    // Everything after the first TAB: a section name may hold one.
    const QString name = tab < 0 ? QString() : gDialogString.mid(tab + 1);
    gDialogString.clear();
    if (unfitForCode(name)) {
        Beep();
        return;
    }
    wpText->setSelLength(0);
    const QString opening =
        kind == QLatin1String("T") ? QStringLiteral("<insert ") : QStringLiteral("<link ");
    wpText->setSelText(opening + name + QLatin1Char('>'));
}

// Every section name on a line of its own, numbered or plain, before the
// selection.
void docWindow::menuInsertTableOfContents()
{
    if (topicsList->ListIndex() < 0)
        return;
    MessageDialog dialog;
    dialog.setIcon(MessageDialog::Question);
    dialog.ActionButton().setCaption(QStringLiteral("Insert Numbered List"));
    dialog.AlternateActionButton().setVisible(true);
    dialog.AlternateActionButton().setCaption(QStringLiteral("Insert Plain List"));
    dialog.CancelButton().setVisible(true);
    dialog.setMessage(
        QStringLiteral("This feature will generate a Table of Contents of the current document and "
                       "insert it at the current cursor position."));
    dialog.setExplanation(QStringLiteral(
        "The 'Numbered List' option will put a number before each Section name in the Table of Contents."));
    const MessageDialog::Button *pressed = dialog.ShowModal();
    if (pressed == nullptr || pressed == &dialog.CancelButton())
        return;
    const bool numbered = pressed == &dialog.ActionButton();

    QString contents;
    {
        TextLoop loop(&textHost());
        for (int i = 1; i < theText.size(); ++i) {
            if (numbered)
                contents += QString::number(i) + QStringLiteral(". ");
            // CR ends a paragraph in the text area.
            contents += theText[i]->name + QChar(13);
            if (loop.yieldShouldStop())
                return;
        }
    }
    if (wpText->SelLength() > 0)
        wpText->setSelLength(0);
    wpText->setSelText(contents);
}

// Exchanges two neighbouring characters by the caret or the selection;
// attributes stay with the positions. Undoable.
void docWindow::menuTwiddle()
{
    const int length = wpText->TextLength();
    if (topicsList->ListIndex() < 0 || length < 2)
        return;
    // The exchanged characters are [left, middle) and [middle, right): whole
    // characters, a surrogate pair being one. A selection of two or more
    // names its first two.
    const int start = wpText->SelStart();
    const int selected = wpText->SelLength();
    const int caret = selected > 0 && wpText->NextCharacterPos(start) < start + selected
                          ? wpText->NextCharacterPos(start)
                          : start;
    const int left = caret <= 0        ? 0
                     : caret >= length ? wpText->PreviousCharacterPos(wpText->PreviousCharacterPos(length))
                                       : wpText->PreviousCharacterPos(caret);
    const int middle = wpText->NextCharacterPos(left);
    const int right = wpText->NextCharacterPos(middle);
    if (right == middle)
        return;
    saveUndo();
    doingUndo = true;
    const auto done = qScopeGuard([this] { doingUndo = false; });

    auto charactersIn = [this](int from, int to) {
        QString chars;
        for (int i = from; i < to; ++i)
            chars += wpText->CharacterAt(i);
        return chars;
    };
    const QString first = charactersIn(left, middle);
    const QString second = charactersIn(middle, right);
    // Each place keeps its attributes: a replaced character takes the style
    // of the one it replaces. Two one-character edits, however long the text.
    wpText->setSelStart(left);
    wpText->setSelLength(int(first.size()));
    wpText->setSelText(second);
    wpText->setSelStart(left + int(second.size()));
    wpText->setSelLength(int(second.size()));
    wpText->setSelText(first);

    // A selection moves left with the character it held, but never before
    // the start of the text; a selection of two or more keeps its range. A
    // caret between the two stays between them, wherever the longer one went.
    const int middleNow = left + int(second.size());
    wpText->setSelStart(selected > 0 ? left : caret == middle ? middleNow : caret);
    wpText->setSelLength(selected);
}
