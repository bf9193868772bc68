#pragma once

#include "platform/Window.h"

#include <array>
#include <memory>
#include <QString>

class BevelButton;
class Canvas;
class Graphics;
class Listbox;

// The floating "Stylesheet Palette": the styles of the front document
// (gCurrentDoc), with the commands that create, edit, delete, import and
// apply them. Row r of its list is stylesheet element r + 1.
class styleDialog : public Window
{
    Q_OBJECT
public:
    styleDialog();
    ~styleDialog() override;

    // The one palette; referring to it makes and opens it when there is none.
    static styleDialog *instance();
    // Whether the palette exists, without making it.
    static bool exists();
    // Registers the palette's window and its list's refresh with the
    // palettes' bookkeeping, none of which makes a palette that is not open.
    static void registerPalette();

    // ---- Palette window and information strip (text/styleDialog.cpp, text/styleDialog_info.cpp)
    // Refills the list from the front document's stylesheet.
    void loadStyles();
    // Stores the frame in gStylePalettePosition as "left,top,width,height".
    void savePosition();

    static constexpr int kInitialWidth = 193;
    static constexpr int kInitialHeight = 158;
    static constexpr int kMinWidth = 170;
    static constexpr int kMinHeight = 150;
    static constexpr int kMaxWidth = 275;
    static constexpr int kMaxHeight = 32000;

    Listbox &styleListBox() const { return *m_styleListBox; }
    Canvas &triangleCanvas() const { return *m_triangleCanvas; }
    Canvas &infoDisplay() const { return *m_infoDisplay; }
    BevelButton &BevelButton1(int index) const { return *m_headings.at(size_t(index)); }

    // Delete (Backspace or the PC Delete key) on a selected row deletes its
    // style; the list goes on with every key.
    bool styleListBox_KeyDown(const QString &key);
    // Applies the selected style, or edits it with Option.
    void styleListBox_DoubleClick();
    void styleListBox_Change();
    bool triangleCanvas_MouseDown(int x, int y);
    void triangleCanvas_Paint(Graphics &g);
    void infoDisplay_Paint(Graphics &g);

    // The style of the list's row described: font, size, then Bold, Italic
    // and Underline as set, joined by ", ". Empty for row -1.
    QString returnStyleString(int row) const;
    // Repaints the information strip for the row.
    void drawInfo(int row);
    // Draws the strip for the row on g: cleared, then, while the program is
    // active and a document is current, the description in the style
    // itself, shortened with "..." to fit. Returns the text drawn.
    QString drawInfo(Graphics &g, int row) const;

    void onOpen() override;
    void onMoved() override;
    void onResized() override;
    bool onCancelClose(bool appQuitting) override;
    // ---- end palette window

    // ---- Sorting and unique names (text/styleDialog_sort.cpp)
    // Sorts the front document's stylesheet by name, then refills the list.
    void sortStyles();
    // The name, or the first of name + " " + n that no style bears.
    QString returnValidName(const QString &name) const;
    // Lets the document readers reach the palette's sorting and naming
    // (compatibilityModule).
    static void registerForwarders();
    // ---- end sorting

    // ---- Style import (text/styleDialog_import.cpp)
    void importStyles();
    // Asks before an import replaces the count styles of the document.
    bool replacingConfirmed(int count, const QString &fileName);
    // ---- end import

    // ---- Commands (text/styleDialog_commands.cpp)
    // Opens the menu of style commands; none while no document is open.
    void createMenu();
    // Runs the command the menu item's text names.
    void ContextualMenu1_Action(const QString &itemText);
    // Edits the style of the selected row in the style editor.
    void editItem();
    // Deletes the style of the selected row once the user agreed, or at
    // once with Option.
    void deleteItem();
    // Applies style index (1-based) to the front document's selection.
    void applyStyle(int index);
    // The names of all styles but index, TAB-separated.
    QString returnNamesList(int index) const;
    // The key digits of all styles but index that have one, TAB-separated.
    QString returnfKeyList(int index) const;
    // ---- end commands

private:
    // -- palette window
    void layOutControls();
    std::unique_ptr<Listbox> m_styleListBox;
    std::unique_ptr<Canvas> m_triangleCanvas;
    std::unique_ptr<Canvas> m_infoDisplay;
    std::array<std::unique_ptr<BevelButton>, 2> m_headings;
    // Moves and resizes store the frame only once the stored one is applied.
    bool m_framed = false;
    // -- commands
    void newStyle();
    void deleteItem(bool withoutAsking);
    // The editor shown on gStyle; true when it closed with Save.
    bool runStyleEditor(const QString &keyList);
};
