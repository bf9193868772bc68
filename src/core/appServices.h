#pragma once

// What the windows and palettes of the other rooms ask of the application:
// its version and web site, its document windows, the placing of palettes
// and the commands it runs for them. The application supplies them as it is
// made; until then each answers as though no application ran (no version,
// no document, nothing done) and an item is launched by the desktop.

#include <functional>
#include <QList>
#include <QString>
#include <Qt>

class FolderItem;
class Window;

struct AppServices
{
    // The running version as "major.minor.bug", and its three numbers.
    std::function<QString()> shortVersion;
    std::function<int()> majorVersion;
    std::function<int()> minorVersion;
    std::function<int()> bugVersion;
    // The version the program was built as, and its Version property.
    std::function<QString()> longVersion;
    std::function<QString()> version;
    // The program's web site, without a trailing slash.
    std::function<QString()> webSite;
    // Opens a file with the application the desktop gives it.
    std::function<bool(const FolderItem &item)> launchItem;

    // The document windows, front first.
    std::function<Window *()> frontDocument;
    std::function<QList<Window *>()> documentWindows;
    // Places a palette in a corner of the main screen, clear of the front
    // document's menu bar; fits a window to the screen it is on.
    std::function<void(Window *palette, Qt::Corner corner)> placePalette;
    std::function<void(Window *window)> adjustWindowSize;

    std::function<bool()> statsWindowIsOpen;
    std::function<void()> showStylePalette;
    // The user's manual, or the scripting reference.
    std::function<void(bool scripting)> showHelp;
    std::function<void()> newDocument;
    std::function<void(const QString &name, const QString &source)> runScript;
    // Saves the preferences; the message to show, empty when there is none.
    std::function<QString()> savePrefs;
};

const AppServices &appServices();
// Each service left empty keeps its answer of no application.
void setAppServices(AppServices services);
