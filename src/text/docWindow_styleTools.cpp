#include "docwindow/docWindow.h"

#include "core/GlobalsModule.h"
#include "core/menuItems.h"
#include "platform/EditField.h"
#include "platform/MenuItem.h"

// 0 plain and black, 1 bold, 2 italic, 3 underline (each toggled over
// the selection); any other kind styles nothing. Undoable; marks the
// document changed and refreshes the display.
void docWindow::doStyleButton(int index)
{
    // A style change is an edit like any other: one Undo takes it back.
    saveUndo();
    const bool held = doingUndo;
    doingUndo = true;
    switch (index) {
    case 0:
        wpText->setSelBold(false);
        wpText->setSelItalic(false);
        wpText->setSelUnderline(false);
        wpText->setSelTextColor(Color());
        break;
    case 1:
        wpText->ToggleSelectionBold();
        break;
    case 2:
        wpText->ToggleSelectionItalic();
        break;
    case 3:
        wpText->ToggleSelectionUnderline();
        break;
    default:
        break;
    }
    doingUndo = held;
    textHasChanged(true);
    updateDisplay();
}

// Style index 1.. of theStylesheet on the selection, or on the caret's
// paragraph when nothing is selected; 0 and indexes out of range take
// the default style, else the preference font and size, plain and black.
void docWindow::applyStyle(int index)
{
    saveUndo();
    // A caller that already holds the undo state (a section being shown)
    // keeps holding it afterwards.
    const bool held = doingUndo;
    doingUndo = true;
    if (wpText->SelLength() == 0)
        selectCurrentParagraph();
    if (index < 0 || index >= theStylesheet.size())
        index = 0;
    if (index == 0)
        index = returnDefaultStyle();
    const std::shared_ptr<styleClass> style = index > 0 ? theStylesheet.at(index) : nullptr;
    if (style) {
        wpText->setSelTextFont(style->textFont);
        wpText->setSelTextSize(style->textSize);
        wpText->setSelTextColor(style->textColor);
        wpText->setSelBold(style->bold);
        wpText->setSelItalic(style->italic);
        wpText->setSelUnderline(style->underline);
    } else {
        wpText->setSelTextFont(gDefaultFont);
        wpText->setSelTextSize(gDefaultSize);
        wpText->setSelBold(false);
        wpText->setSelItalic(false);
        wpText->setSelUnderline(false);
        wpText->setSelTextColor(Color());
    }
    textHasChanged(true);
    updateDisplay();
    doingUndo = held;
}

int docWindow::returnStyleIndex(const QString &name) const
{
    // A stylesheet holds a handful of styles, so the search never needs to
    // let events in.
    for (int i = 1; i < theStylesheet.size(); ++i) {
        const std::shared_ptr<styleClass> &style = theStylesheet.at(i);
        if (style && style->name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return 0;
}

int docWindow::returnDefaultStyle() const
{
    // An empty name means the document has no default style, even when a
    // style has no name either.
    if (defaultStyle.isEmpty())
        return 0;
    return returnStyleIndex(defaultStyle);
}

// The selection's colour, font, size, bold, italic and underline into
// theAttributes, and back onto another selection.
void docWindow::menuDoCopyAttributes()
{
    AttributesClass &copied = *theAttributes;
    copied.textColor = wpText->SelTextColor();
    copied.textfont = wpText->SelTextFont();
    copied.textsize = wpText->SelTextSize();
    copied.bold = wpText->SelBold();
    copied.italic = wpText->SelItalic();
    copied.underline = wpText->SelUnderline();
}

void docWindow::menuDoPasteAttributes()
{
    // Attributes copied from a selection of mixed fonts or sizes hold "" or
    // -1 there, and pasting them leaves those of the target as they are.
    const AttributesClass &copied = *theAttributes;
    const bool held = doingUndo;
    doingUndo = true;
    wpText->setSelTextColor(copied.textColor);
    wpText->setSelTextFont(copied.textfont);
    wpText->setSelTextSize(copied.textsize);
    wpText->setSelBold(copied.bold);
    wpText->setSelItalic(copied.italic);
    wpText->setSelUnderline(copied.underline);
    doingUndo = held;
    // Only the styles changed, which the text area does not report: the
    // document says so itself, so that closing asks and autosave saves.
    textHasChanged(true);
    updateDisplay();
}

void docWindow::updateFontMenu(const QString &fontName)
{
    // The menu is shown right after this runs, so nothing here lets events
    // in that could change the menu under it. The items are walked along
    // their submenu once, and the font is found through the name map.
    MenuItem *first = TypeFontFont(0);
    MenuItem *menu = first ? first->parentItem() : nullptr;
    if (!menu)
        return;
    for (int i = 0; i < menu->Count(); ++i) {
        MenuItem *item = menu->Item(i);
        if (item->Name().compare(QLatin1String("TypeFontFont"), Qt::CaseInsensitive) != 0)
            continue;
        item->setEnabled(true);
        item->setChecked(false);
    }
    if (MenuItem *item = fontMenuItemNamed(fontName)) {
        item->setChecked(true);
        theCheckedFont = fontName;
    }
}
