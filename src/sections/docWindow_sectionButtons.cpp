/*
 * Runs the row of icon buttons that act on sections: building, greying, painting, help text and
 * starting the menu commands. A button's index ties these together, choosing its position,
 * pictures, help and command. The state of topicsList decides through updateSectionIcons() which
 * of buttons 1 to 5 are greyed. Each button keeps its own disabled flag, while pressed and
 * dragging are single flags shared by the row. A press sets pressed, a drag keeps it in step with
 * the pointer, and the release runs the command only if it is still set.
 */
#include "docwindow/docWindow.h"

#include "core/GlobalsModule.h"
#include "platform/Canvas.h"
#include "platform/Graphics.h"
#include "platform/Keyboard.h"
#include "platform/Listbox.h"
#include "platform/Picture.h"
#include "text/canvasIconClass.h"

namespace {

constexpr int kButtonCount = 6;
// The buttons that take a dragged section row: duplicate and delete.
bool takesDrops(int index)
{
    return index == 2 || index == 5;
}

std::shared_ptr<Picture> normalLook(int index)
{
    // The order must match the case numbers in sectionCanvas_MouseUp(), or a button would show
    // another command's picture. Holding addresses means the picture is read at the time of the
    // call.
    const std::array<std::shared_ptr<Picture> *, kButtonCount> looks{
        &iSectionNew, &iSectionName, &iSectionDup, &iSectionMerge, &iSectionMove, &iSectionTrash};
    return *looks[size_t(index)];
}

std::shared_ptr<Picture> greyedLook(int index)
{
    const std::array<std::shared_ptr<Picture> *, kButtonCount> looks{
        &iSectionNewDisabled,   &iSectionNameDisabled, &iSectionDupDisabled,
        &iSectionMergeDisabled, &iSectionMoveDisabled, &iSectionTrashDisabled};
    return *looks[size_t(index)];
}

std::shared_ptr<Picture> pushedLook(int index)
{
    // An index past the end of the list yields null, and the paint handler then leaves the cleared
    // button without a picture.
    return index < iSectionIconPushed.size() ? iSectionIconPushed.at(index) : nullptr;
}

} // namespace

void docWindow::createSectionButtons()
{
    QWidget *content = contentWidget();
    for (int index = 0; index < kButtonCount; ++index) {
        auto button = std::make_unique<canvasIconClass>(content, index);
        // The step of 22 leaves a one-pixel gap between buttons 21 wide: the left edges are 3, 25,
        // 47 and so on up to 113.
        button->setBounds(3 + 22 * index, 397, 21, 22);
        setControlLocks(button->widget(), true, false, false, true);
        // The buttons refuse presses through their own disabled state, so
        // that a greyed button still explains itself on the info line.
        button->onPaint = [this, index](Graphics &g) { sectionCanvas_Paint(index, g); };
        button->onMouseDown = [this, index](int x, int y) { return sectionCanvas_MouseDown(index, x, y); };
        button->onMouseDrag = [this, index](int x, int y) { sectionCanvas_MouseDrag(index, x, y); };
        button->onMouseUp = [this, index](int x, int y) { sectionCanvas_MouseUp(index, x, y); };
        button->onMouseEnter = [this, index] { sectionCanvas_MouseEnter(index); };
        button->onMouseExit = [this, index] { sectionCanvas_MouseExit(index); };
        sectionCanvas[size_t(index)] = std::move(button);
    }
    // A separate loop, because opening the last button sets the state of the whole row and
    // sectionIconDisable() skips buttons that do not exist yet.
    for (int index = 0; index < kButtonCount; ++index)
        sectionCanvas_Open(index);
    bindSectionList();
}

void docWindow::sectionCanvas_Open(int index)
{
    // Drops of a section on buttons 2 and 5 are taken by the drag room.
    if (index == kButtonCount - 1)
        updateSectionIcons(true);
}

void docWindow::updateSectionIcons(bool force)
{
    // Refreshing the states also drops a press or drag in progress, so a later release finds
    // pressed false and runs no command.
    pressed = false;
    dragging = false;
    const bool noSelection = topicsList->ListIndex() == -1;
    const bool fewSections = topicsList->ListCount() < 2;
    // Button 0 does not depend on the list; it is only enabled and repainted on a forced update.
    if (force)
        sectionIconDisable(0, false, true);
    // With one section, selected, buttons 1 and 2 are enabled and 3, 4 and 5 greyed. With two
    // sections and no selection, 3 and 4 are enabled and 1, 2 and 5 greyed.
    sectionIconDisable(1, noSelection, force);
    sectionIconDisable(2, noSelection, force);
    sectionIconDisable(3, fewSections, force);
    sectionIconDisable(4, fewSections, force);
    sectionIconDisable(5, noSelection || fewSections, force);
}

void docWindow::sectionIconDisable(int index, bool disable, bool force)
{
    // Before the buttons are made there is nothing to grey: their Open
    // event sets them all.
    if (index < 0 || index >= kButtonCount || !sectionCanvas[size_t(index)])
        return;
    canvasIconClass &button = *sectionCanvas[size_t(index)];
    // An unchanged state needs no repaint unless the caller forces one.
    if (!force && button.disabled == disable)
        return;
    button.disabled = disable;
    button.Refresh();
}

bool docWindow::sectionIconDisabled(int index) const
{
    return index >= 0 && index < kButtonCount && sectionCanvas[size_t(index)] &&
           sectionCanvas[size_t(index)]->disabled;
}

void docWindow::sectionCanvas_Paint(int index, Graphics &g)
{
    const Canvas &button = *sectionCanvas[size_t(index)];
    const bool disabled = sectionCanvas[size_t(index)]->disabled;
    g.ClearRect(-1, -1, button.Width(), button.Height());
    sectionCanvas[size_t(index)]->previouslyDisabled = disabled;
    // Disabled is tested first, so a greyed button keeps its grey picture whatever the shared
    // pressed flag says.
    const std::shared_ptr<Picture> look = disabled  ? greyedLook(index)
                                          : pressed ? pushedLook(index)
                                                    : normalLook(index);
    if (look)
        g.DrawPicture(*look, 0, 0);
    if (dragging && !disabled && takesDrops(index)) {
        constexpr int pen = 2;
        g.setPenWidth(pen);
        g.setForeColor(RGB(0, 0, 255));
        // The size is reduced by the pen width to keep the outline inside the button: 21 by 22
        // gives a rectangle of 19 by 20.
        g.DrawRect(0, 0, button.Width() - pen, button.Height() - pen);
        g.setPenWidth(1);
    }
}

bool docWindow::sectionCanvas_MouseDown(int index, int x, int y)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    if (sectionCanvas[size_t(index)]->disabled)
        return false;
    // Set only once the disabled test has passed, so a press on a greyed button cannot lead to a
    // command on release.
    pressed = true;
    sectionCanvas[size_t(index)]->Refresh();
    return true;
}

void docWindow::sectionCanvas_MouseDrag(int index, int x, int y)
{
    const Canvas &button = *sectionCanvas[size_t(index)];
    // Sliding off the button clears the flag and restores the normal look, which lets the user
    // back out of a click; sliding back on sets it again.
    pressed = x >= 0 && x <= button.Width() && y >= 0 && y <= button.Height();
    sectionCanvas[size_t(index)]->Refresh();
}

void docWindow::sectionCanvas_MouseUp(int index, int x, int y)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    if (pressed) {
        switch (index) {
        case 0:
            menuAddSection();
            break;
        case 1:
            doRenameSection();
            break;
        case 2:
            menuDuplicateSection();
            break;
        case 3:
            menuMergeSections();
            break;
        case 4:
            menuRearrangeSections();
            break;
        case 5:
            // Option-click deletes without the question.
            menuDeleteSection(Keyboard::OptionGesture());
            break;
        default:
            break;
        }
        // Cleared before the repaint below, which would otherwise draw the pushed picture again.
        pressed = false;
    }
    if (sectionCanvas[size_t(index)])
        sectionCanvas[size_t(index)]->Refresh();
}

void docWindow::sectionCanvas_MouseEnter(int index)
{
    // The reasons in these texts repeat the conditions in updateSectionIcons(), so a change to one
    // needs a change to the other.
    const bool disabled = sectionCanvas[size_t(index)]->disabled;
    QString help;
    switch (index) {
    case 0:
        help = QStringLiteral("Add a new Section.");
        break;
    case 1:
        help =
            disabled
                ? QStringLiteral("Rename current Section. Disabled because no Section is currently selected.")
                : QStringLiteral("Rename current Section.");
        break;
    case 2:
        help = disabled ? QStringLiteral(
                              "Duplicate current Section. Disabled because no Section is currently selected.")
                        : QStringLiteral("Duplicate current Section.");
        break;
    case 3:
        help = disabled
                   ? QStringLiteral("Merge multiple Sections into one. Disabled because there's only one "
                                    "Section in your document.")
                   : QStringLiteral("Merge multiple Sections into one.");
        break;
    case 4:
        help =
            disabled
                ? QStringLiteral(
                      "Rearrange Section order. Disabled because there's only one Section in your document.")
                : QStringLiteral("Rearrange Section order.");
        break;
    case 5:
        // Button 5 can be greyed for two reasons. The missing selection is tested first, so it is
        // the one reported when both apply.
        if (!disabled)
            help = QStringLiteral("Deletes the selected Section. Alt- or Ctrl+Shift-click to delete without "
                                  "confirmation dialog.");
        else if (topicsList->ListIndex() == -1)
            help = QStringLiteral(
                "Deletes the selected Section. Disabled because no Section is currently selected.");
        else
            help = QStringLiteral(
                "Deletes the selected Section. Disabled because there's only one Section in your document.");
        break;
    default:
        break;
    }
    drawInfo(help);
}

void docWindow::sectionCanvas_MouseExit(int index)
{
    Q_UNUSED(index)
    drawInfo(QString());
}
