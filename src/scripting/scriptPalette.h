#pragma once

#include "platform/FolderItem.h"
#include "platform/Window.h"

#include <array>
#include <memory>
#include <optional>
#include <QString>
#include <QStringList>

class BevelButton;
class Listbox;
class MenuItem;

// The floating "Scripts" palette: the scripts and folders of the Scripts
// folder as a tree, with the commands that run, create, edit, duplicate and
// hide them. Each row's tag holds the FolderItem it stands for. Scripts act on
// the front document window, so the commands are offered only while one is
// open.
class scriptPalette : public Window
{
    Q_OBJECT
public:
    scriptPalette();
    ~scriptPalette() override;

    // The one palette, made on first use.
    static scriptPalette *instance();
    // Whether the palette exists, without making it.
    static bool exists();
    // Registers the palette's window and its buttons with the palettes'
    // bookkeeping and its frame with the preferences; none of them makes a
    // palette that is not open.
    static void registerPalette();

    static constexpr int kInitialWidth = 200;
    static constexpr int kInitialHeight = 300;
    static constexpr int kMinWidth = 200;
    static constexpr int kMinHeight = 125;
    static constexpr int kMaxSize = 32000;

    // The folder whose scripts are listed; none until init is given an
    // existing folder.
    std::optional<FolderItem> sourceFolder;

    // ---- Window and script list (scripting/scriptPalette.cpp)
    // Takes folder as the source when it is an existing folder; the list is
    // not rebuilt.
    void init(const std::optional<FolderItem> &folder);
    // Rebuilds the list from sourceFolder, reopening the folders that were
    // open. A missing, unreadable or empty folder leaves the rows as they
    // are. A folder whose real path is already open above it stays closed,
    // so a link back to an ancestor cannot open without end.
    void updateList();
    // The leading lines of text that start with "//" or "'", joined with
    // line ends; the whole text when every line is one.
    static QString returnFirstCommentLines(const QString &text);
    // Every command the palette's buttons and contextual menu give, as they
    // name it.
    static const QStringList &commandNames();
    // Whether the file's first line is a script header: "// ZEZavure" and
    // API="1.0".
    static bool carriesScriptHeader(const FolderItem &file);
    // Puts the palette at a frame stored as "top left width height" (a
    // missing field reads as 0), the size inside the palette's limits; from
    // then on each move and resize stores the frame again.
    void applyLocation(const QString &location);
    // Stores the frame in gScriptPaletteLocation as "top left width height".
    // Where the desktop places windows itself, the stored top and left stay.
    void saveLocation();

    Listbox &scriptLB() const { return *m_scriptLB; }
    BevelButton &tinyButton(int index) const { return *m_tinyButtons.at(size_t(index)); }

    void scriptLB_ExpandRow(int row);
    void scriptLB_Change();

    void onOpen() override;
    void onShown() override;
    void onActivate() override;
    bool onCancelClose(bool appQuitting) override;
    void onResized() override;
    void onMoved() override;
    // ---- end window and script list

    // ---- Commands (scripting/scriptPalette_commands.cpp)
    // "Run Script", "New Script", "Edit Script", "Duplicate Script", "Hide
    // Script" or "Show on Disk"; any other text does nothing.
    void doCommand(const QString &command);
    void tinyButton_Action(int index);
    bool scriptLB_ConstructContextualMenu(MenuItem &base, int x, int y);
    bool scriptLB_ContextualMenuAction(MenuItem &item);
    void scriptLB_DoubleClick();
    // Whether the item is "library.qvsc", which the palette edits but never
    // runs, copies or hides.
    static bool isLibrary(const FolderItem &item);
    // Where a copy of file goes: its name without ".qvsc", then 1, 2, 3...
    // and ".qvsc", in its own folder; the first that is free.
    static FolderItem returnUniqueFile(const FolderItem &file);
    // ---- end commands

private:
    // -- window and script list
    void layOutControls();
    // The item of the selected row; none with no row selected.
    std::optional<FolderItem> selectedItem() const;
    std::unique_ptr<Listbox> m_scriptLB;
    std::array<std::unique_ptr<BevelButton>, 5> m_tinyButtons;
    // Moves and resizes store the frame only once the stored one is applied.
    bool m_framed = false;
    // -- commands
    void runSelected();
    void duplicateSelected();
    void hideSelected();
};
