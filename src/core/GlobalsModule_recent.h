#pragma once

// Three pieces of application-wide bookkeeping: the recent documents behind
// Open Recent (gRecentDocs), the windows behind the Window menu
// (gWindowMenuItems) and the floating palettes around modal questions
// (gOpenPaletteList).
//
// The palettes themselves (style palette, statistics window, scripts palette,
// spelling window) belong to the subsystems that make them. The application
// registers each here as it starts, so the bookkeeping knows them without
// depending on them; until a palette is registered, the calls that would
// show, hide or refresh it do nothing.

#include <functional>
#include <QString>

class docWindow;
class Window;

constexpr int kMaxRecentDocs = 10;

// Puts the path first in the recent list (dropping one earlier copy, keeping
// at most ten) and saves the preferences. Paths are compared exactly: on
// this system two spellings that differ in letter case name two files.
void addRecentFile(const QString &path);
// Drops the recent entries whose files no longer exist. Does not save.
void trimRecentFiles();

// How addRecentFile saves the preferences. By default the file of the
// default names, with a failure shown as a message; the application object
// sets its own when it holds other file names.
void setRecentFileSaver(std::function<void()> save);

// Lists the window under its current title, as the next element of the menu
// bar's item array "windowMenuItem" when the menu bar has one.
void addWindowMenu(Window *window);
// Takes the window's own entry out (two windows of one title keep apart).
// A window that was never listed changes nothing.
void removeWindowMenu(Window *window);

// The keys of gOpenPaletteList, in the order the palettes are handled.
inline const char *const kPaletteKeys[] = {"styles", "stats", "scripts", "spelling"};

// Shows or hides a palette's window without closing it; the owner of the
// palette registers it under its key of kPaletteKeys.
struct PaletteWindow
{
    std::function<void()> show;
    std::function<void()> hide;
};
void setPaletteWindow(const QString &key, PaletteWindow palette);

// What updatePalettes asks of the palettes.
struct PaletteHooks
{
    // Whether the statistics window is open (the application's window services).
    std::function<bool()> statsWindowIsOpen;
    std::function<void(const QString &title)> setStatsTitle;
    // Refills the statistics window's table from gStats.
    std::function<void()> updateStats;
    std::function<QString(docWindow *document)> documentTitle;
    // Counts the document into gStats, all its sections or the current one.
    std::function<void(docWindow *document, bool allSections)> gatherStats;
    // Reloads the style palette's list from the front document's stylesheet.
    std::function<void()> loadStyles;
    // Whether the spelling checker has been started.
    std::function<bool()> spellingInitialized;
    // Turns the spelling palette to the front document's text, or disables it.
    std::function<void()> followFrontDocument;
    // Offers the Scripts palette's commands while a document window is open.
    std::function<void()> offerScriptCommands;
};
// Replaces only the hooks that are set in hooks.
void setPaletteHooks(const PaletteHooks &hooks);
// The hooks and palettes as registered so far.
const PaletteHooks &paletteHooks();
bool hasPaletteWindow(const QString &key);
// Forgets every palette and hook, and the saver; for the end of the program
// and between tests.
void resetPaletteHooks();

// Brings the statistics window, the style palette, the spelling palette and
// the Scripts palette's buttons up to date for the front document.
void updatePalettes();
// Records which palettes are open and hides those.
void hidePalettes();
// Shows again the palettes recorded as open; the spelling window only once
// the spelling checker has been started.
void showPalettes();
