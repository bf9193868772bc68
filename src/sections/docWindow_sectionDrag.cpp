// Dragging rows out of the list, reordering them, and what the list and
// the buttons make of drops. Sections travel by gDragClassItem, never
// by the name on the drag.

#include "docwindow/docWindow.h"

#include "core/dragClass.h"
#include "core/GlobalsModule.h"
#include "core/styledTextModule.h"
#include "platform/Canvas.h"
#include "platform/DragItem.h"
#include "platform/EditField.h"
#include "platform/Keyboard.h"
#include "platform/Listbox.h"
#include "platform/MsgBox.h"
#include "text/canvasIconClass.h"

namespace {

// Both kinds carry the section's name and stay inside the program: another
// program gets only the link or insert code as text.
const QString kSectionType = QStringLiteral("dragSection");
const QString kSectionPrivateType = QStringLiteral("SCTN");

// The section buttons that take a dragged row: duplicate and delete.
constexpr int kDuplicateButton = 2;
constexpr int kDeleteButton = 5;

bool offersSection(const DragItem &item, const QString &type)
{
    return item.PrivateMacDataAvailable(type) || item.MacDataAvailable(type);
}

QString withSystemLineEnds(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(QChar(0x0A), QChar(0x0D));
    text.replace(QChar(0x2029), QChar(0x0D));
    return text;
}

void refreshButton(const docWindow &window, int index)
{
    if (const auto &button = window.sectionCanvas[size_t(index)])
        button->Refresh();
}

// Ends the look of the duplicate and delete buttons as drop targets.
void endDragLook(docWindow &window)
{
    window.dragging = false;
    refreshButton(window, kDuplicateButton);
    refreshButton(window, kDeleteButton);
}

} // namespace

void docWindow::bindSectionDragAndMenu()
{
    topicsList->setEnableDrag(true);
    topicsList->AcceptMacDataDrop(kSectionPrivateType);
    topicsList->AcceptTextDrop();
    // The file-type table's names, and the codes the files carry, so that
    // the list knows the files with or without the table.
    for (const char *type : {"exporttext", "exportRTF", "binary", "prc", "TEXT", "RTF ", "BINA", "PRC "})
        topicsList->AcceptFileDrop(QString::fromLatin1(type));
    topicsList->onDragRow = [this](DragItem &drag, int row) { return topicsList_DragRow(drag, row); };
    topicsList->onDragReorderRows = [this](int newPosition, int parentRow) {
        return topicsList_DragReorderRows(newPosition, parentRow);
    };
    topicsList->onDropObject = [this](DragItem &obj, int action) { topicsList_DropObject(obj, action); };
    topicsList->onConstructContextualMenu = [this](MenuItem &base, int x, int y) {
        return topicsList_ConstructContextualMenu(base, x, y);
    };
    topicsList->onContextualMenuAction = [this](MenuItem &hit) {
        return topicsList_ContextualMenuAction(hit);
    };
    topicsList->onCellTextPaint = [this](Graphics &g, int row, int column, int x, int y) {
        return topicsList_CellTextPaint(g, row, column, x, y);
    };
    // Every button takes the drop, so that a row let go over any of them
    // ends the drag; only duplicate and delete act on it.
    for (size_t index = 0; index < sectionCanvas.size(); ++index) {
        Canvas *button = sectionCanvas[index].get();
        if (!button)
            continue;
        button->AcceptMacDataDrop(kSectionType);
        button->onDropObject = [this, index](DragItem &obj, int action) {
            sectionCanvas_DropObject(int(index), obj, action);
        };
    }
}

bool docWindow::topicsList_DragRow(DragItem &drag, int row)
{
    const int n = row + 1;
    if (n < 1 || n >= theText.size() || !theText.at(n))
        return false;
    // The dragged row, which the press has selected: the copy and the
    // buttons must act on the same section.
    if (gDragClassItem) {
        gDragClassItem->theDoc = this;
        gDragClassItem->theItem = n;
    }
    const QString name = theText.at(n)->name;
    drag.setPrivateMacData(kSectionType, name);
    drag.setPrivateMacData(kSectionPrivateType, name);
    dragging = true;
    refreshButton(*this, kDuplicateButton);
    refreshButton(*this, kDeleteButton);
    const QString code =
        Keyboard::AsyncOptionGesture() ? QStringLiteral("<insert ") : QStringLiteral("<link ");
    drag.setText(code + name + QLatin1Char('>'));
    return true;
}

bool docWindow::topicsList_DragReorderRows(int newPosition, int parentRow)
{
    Q_UNUSED(parentRow)
    const int old = topicsList->ListIndex();
    // Without a selected section the rows cannot move in step with the records.
    if (old < 0 || old + 1 >= theText.size() || newPosition < 0 || newPosition + 1 >= theText.size())
        return true;
    if (newPosition == old)
        return false;
    // The text area goes into its record before the record moves.
    topicsList->setListIndex(-1);
    // The record itself moves, so the section keeps its identity.
    theText.move(old + 1, newPosition + 1);
    loadInfo(newPosition + 1);
    // The end of the drag selects the moved section, not what now lies
    // where it was.
    theOriginalDragSection = newPosition;
    textHasChanged(true);
    return false;
}

void docWindow::topicsList_DropObject(DragItem &obj, int action)
{
    Q_UNUSED(action)
    QStringList unread;
    const auto readFile = [this, &unread](const FolderItem &file) {
        const QString name = file.Name();
        bool damaged = false;
        const std::optional<StyledText> styled = readDroppedFile(file, &damaged);
        if (!styled) {
            unread << (damaged ? name + QStringLiteral(" (a damaged PalmDOC database)") : name);
            return;
        }
        addDroppedSection(name, styled->Text(), std::make_shared<StyledText>(*styled));
    };

    do {
        docWindow *source = gDragClassItem ? gDragClassItem->theDoc : nullptr;
        if (offersSection(obj, kSectionPrivateType)) {
            // A row of this list dropped here is a reorder, which the list
            // has already made.
            if (!source || source == this)
                continue;
            const int n = gDragClassItem->theItem;
            if (n < 1 || n >= source->theText.size() || !source->theText.at(n))
                continue;
            // The copy must hold what the source window shows now.
            if (source->oldCategory == n)
                source->storeShownSection();
            const TextClass &section = *source->theText.at(n);
            const QString name = section.name;
            const QString text = section.text;
            const std::shared_ptr<StyledText> styled = copyStyledText(section.sText);
            addDroppedSection(name, text, styled);
            endDragLook(*source);
            if (gDragClassItem)
                gDragClassItem->theDoc = nullptr;
        } else if (obj.FolderItemAvailable()) {
            // Before text: the desktop offers a dropped file's path as text too.
            readFile(*obj.FolderItem());
        } else if (obj.TextAvailable()) {
            // A window's selection dragged here arrives as its own text; text
            // from elsewhere, even while some window holds a selection, is
            // made a section of its own.
            const bool fromSelection =
                source && source->wpText->SelLength() > 0 &&
                withSystemLineEnds(source->wpText->SelText()) == withSystemLineEnds(obj.Text());
            if (fromSelection) {
                drawInfo(QStringLiteral("Adding dropped text"));
                addDroppedText();
                continue;
            }
            drawInfo(QStringLiteral("Adding dropped clipping"));
            QString text = withSystemLineEnds(obj.Text());
            std::shared_ptr<StyledText> styled;
            if (obj.RTFDataAvailable()) {
                // The RTF is the richer form; its text is the section's.
                styled = std::make_shared<StyledText>(readDroppedRtf(obj.RTFData()));
                text = styled->Text();
            } else if (const std::optional<StyledText> offered = obj.StyledText()) {
                styled = std::make_shared<StyledText>(*offered);
            }
            if (gDragClassItem)
                gDragClassItem->theDoc = this;
            addDroppedClipping(text, styled);
        }
    } while (obj.NextItem());

    if (!unread.isEmpty())
        MsgBox(QStringLiteral("Sorry, these files could not be read and were left out:") + QChar(0x0D) +
               unread.join(QChar(0x0D)));
}

void docWindow::sectionCanvas_DropObject(int index, DragItem &obj, int action)
{
    Q_UNUSED(action)
    // A row of another window must not act on this window's selection.
    const bool fromHere = gDragClassItem && gDragClassItem->theDoc == this;
    const bool accepted = fromHere && offersSection(obj, kSectionType) && !sectionIconDisabled(index);
    if (accepted && index == kDuplicateButton)
        menuDuplicateSection();
    else if (accepted && index == kDeleteButton)
        menuDeleteSection(Keyboard::OptionGesture());
    endDragLook(*this);
    pressed = false;
    refreshButton(*this, index);
}
