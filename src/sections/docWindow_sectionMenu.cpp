#include "docwindow/docWindow.h"

#include "core/GlobalsModule.h"
#include "core/GlobalsModule_colors.h"
#include "platform/Dictionary.h"
#include "platform/Graphics.h"
#include "platform/Keyboard.h"
#include "platform/Listbox.h"
#include "platform/MenuItem.h"

namespace {

const QString kColorPrefix = QStringLiteral("Section Color: ");
const QString kColorNone = QStringLiteral("Section Color: None");
const QString kColorCustom = QStringLiteral("Section Color: Custom");

// The swatch: 23 pixels wide, ending 2 short of the cell's right edge.
constexpr int kSwatchFromRight = 25;
constexpr int kSwatchWidth = 23;

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A filled rectangle with corners rounded as 5 by 5 ovals draw them at
// this size: two pixels cut from each corner's edges, one from the diagonal.
void fillRoundRect(Graphics &g, int x, int y, int width, int height)
{
    if (width < 5 || height < 5) {
        g.FillRect(x, y, width, height);
        return;
    }
    g.FillRect(x + 2, y, width - 4, height);
    g.FillRect(x + 1, y + 1, width - 2, height - 2);
    g.FillRect(x, y + 2, width, height - 4);
}

} // namespace

bool docWindow::topicsList_ConstructContextualMenu(MenuItem &base, int x, int y)
{
    const int selected = topicsList->ListIndex();
    const bool hasSelection = selected != -1;
    const bool several = topicsList->ListCount() > 1;
    // An entry is named by its text as written; the menu shows that text.
    const auto append = [&base](const QString &text) {
        return base.Append(text, MenuItem::textOfName(text));
    };

    const int row = topicsList->RowFromXY(x, y);
    if (row < 0 || row + 1 >= theText.size() || !theText.at(row + 1)) {
        // Below the last row no section is under the pointer: only the
        // commands that need none.
        append(QStringLiteral("New Section"));
        if (several) {
            append(QStringLiteral("Merge Sections"));
            append(QStringLiteral("Rearrange Sections"));
        }
        return true;
    }

    if (hasSelection && !topicsList->CellItalic(selected, 0)) {
        append(QStringLiteral("Open View Window"));
        base.AppendSeparator();
    }
    append(QStringLiteral("New Section"));
    if (hasSelection) {
        append(QStringLiteral("Rename Section"));
        append(QStringLiteral("Duplicate Section"));
    }
    if (several) {
        append(QStringLiteral("Merge Sections"));
        append(QStringLiteral("Rearrange Sections"));
    }
    if (several && hasSelection)
        append(QStringLiteral("Delete Section"));
    base.AppendSeparator();

    // Entry 0 of the colour list, black, stands for no tag and is offered
    // as "None" after the others.
    const QString current = returnColorName(theText.at(row + 1)->bgColor);
    const int count = gColorByName ? gColorByName->Count() : 0;
    for (int j = 1; j <= count + 1; ++j) {
        QString text;
        bool checked = false;
        if (j == count) {
            text = kColorNone;
            checked = same(current, QStringLiteral("Black"));
        } else if (j == count + 1) {
            text = kColorCustom;
            checked = same(current, QStringLiteral("Custom Color"));
        } else {
            const QString name = returnColorName(j);
            text = kColorPrefix + name;
            checked = same(current, name);
        }
        MenuItem *item = append(text);
        item->setTag(row);
        item->setChecked(checked);
    }
    return true;
}

bool docWindow::topicsList_ContextualMenuAction(MenuItem &hitItem)
{
    const QVariant tag = hitItem.Tag();
    listContextualMenu_Action(hitItem.Name(), tag.isValid() ? tag.toInt() : -1);
    return true;
}

void docWindow::listContextualMenu_Action(const QString &itemText, int tagRow)
{
    if (same(itemText, QStringLiteral("New Section"))) {
        menuAddSection();
    } else if (same(itemText, QStringLiteral("Rename Section"))) {
        doRenameSection();
    } else if (same(itemText, QStringLiteral("Duplicate Section"))) {
        menuDuplicateSection();
    } else if (same(itemText, QStringLiteral("Merge Sections"))) {
        menuMergeSections();
    } else if (same(itemText, QStringLiteral("Rearrange Sections"))) {
        menuRearrangeSections();
    } else if (same(itemText, QStringLiteral("Delete Section"))) {
        menuDeleteSection(Keyboard::OptionGesture());
    } else if (same(itemText, QStringLiteral("Open View Window"))) {
        const int row = topicsList->ListIndex();
        if (row < 0)
            return;
        // The view shows the record, so it gets the latest text.
        storeShownSection();
        doOpenViewWindow(row + 1);
    } else if (itemText.startsWith(kColorPrefix, Qt::CaseInsensitive)) {
        const int n = tagRow + 1;
        if (n < 1 || n >= theText.size() || !theText.at(n))
            return;
        TextClass &section = *theText[n];
        const Color before = section.bgColor;
        if (same(itemText, kColorNone)) {
            section.bgColor = Color();
        } else if (same(itemText, kColorCustom)) {
            // Cancelling the picker gives the colour it started from.
            section.bgColor = pickColor(before, QStringLiteral("Choose a row color"));
        } else {
            const QString name = itemText.mid(kColorPrefix.size());
            const Color start = before == Color() ? RGB(255, 255, 255) : before;
            section.bgColor = chooseColor(name, start);
        }
        // The tag is saved with the document: a new one is a change to it.
        if (!(section.bgColor == before))
            textHasChanged(true);
        topicsList->Invalidate();
    }
}

bool docWindow::topicsList_CellTextPaint(Graphics &g, int row, int column, int x, int y)
{
    Q_UNUSED(column)
    Q_UNUSED(x)
    Q_UNUSED(y)
    const int n = row + 1;
    if (row >= 0 && n < theText.size() && theText.at(n) && !(theText.at(n)->bgColor == Color())) {
        g.setForeColor(theText.at(n)->bgColor);
        fillRoundRect(g, g.Width() - kSwatchFromRight, 0, kSwatchWidth, g.Height());
    }
    if (row >= 0 && row == topicsList->ListIndex()) {
        g.setForeColor(RGB(85, 85, 85));
        g.DrawLine(0, 0, g.Width(), 0);
        g.DrawLine(0, g.Height() - g.PenWidth(), g.Width(), g.Height() - g.PenWidth());
    }
    g.setForeColor(Color());
    return false;
}
