/*
 * Ties menu item names to handlers and keeps the menu bar in step with the program's state.
 * addMenuHandlers registers the handlers through bind, and onEnableMenuItems later recomputes
 * captions, enabled states and the window and recent-document lists, enabling an item only when it
 * has a handler. Commands that create or import documents fill the shared hand-over state
 * (openAsText, palmText, gImportFolder) and then call newDoc or openFile, which do the work.
 * gWindowMenuItems and gRecentDocs share their indexes with the menu items shown for them: slot 0
 * belongs to a placeholder, real entries start at 1.
 */
#include "app/App.h"

#include "app/AboutBox.h"
#include "app/dynamicMenuItems.h"
#include "app/Menu.h"
#include "core/DocumentModel.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_recent.h"
#include "core/GlobalsModule_support.h"
#include "core/prefsModule.h"
#include "core/windowItemClass.h"
#include "help/helpWindowWebQVHelp.h"
#include "help/helpWindowWebScriptHelp.h"
#include "help/updateWindow.h"
#include "platform/FileDialogs.h"
#include "platform/Keyboard.h"
#include "platform/MenuBar.h"
#include "platform/MsgBox.h"
#include "platform/Window.h"
#include "prefs/applicationPrefs.h"
#include "scripting/scriptPalette.h"
#include "stats/InfoPalette.h"
#include "storage/documentImport.h"
#include "storage/FileTypes.h"

#include <QPointer>

namespace {

// Past this many windows the commands that open one more are refused.
constexpr int kMaxWindowsForNewOnes = 32;

// The printable manual is asked for by the item that offered it: its caption
// read the keys as the menu opened or the command key came, so a menu chosen
// from with the mouse gives what it showed whatever is held by then.
bool wantsPdf(const QString &itemName)
{
    const Application *app = Application::instance();
    const MenuItem *item = app && app->MenuBar() ? app->MenuBar()->Lookup(itemName) : nullptr;
    // With no menu bar or no such item there is no caption to go by, so the key is read as it is
    // now.
    if (!item)
        return Keyboard::OptionKey();
    // This text must stay identical to the one onEnableMenuItems puts into the captions; if only
    // one of them changes, the PDF manuals can no longer be chosen.
    return item->Text().contains(QLatin1String("(PDF version)"));
}

} // namespace

// The menu bar must exist before the first call. The handler's int is the item's index within a
// menu array; handlers of single items ignore it.
void QuovelleApp::bind(const QString &name, std::function<bool(int)> handler)
{
    MenuBar()->bindHandler(name, std::move(handler));
}

bool QuovelleApp::isBound(const QString &name) const
{
    return MenuBar() && MenuBar()->hasHandler(name);
}

// The handlers capture this, so the application object has to outlive their use by the menu bar.
// Only windowMenuItem and RecentMenuItem pass the index on, because one handler serves a whole
// list of items there.
void QuovelleApp::addMenuHandlers()
{
    bind(QStringLiteral("AppleAbout"), [this](int) { return _AppleAbout_Action(); });
    bind(QStringLiteral("FileQuit"), [this](int) { return _FileQuit_Action(); });
    bind(QStringLiteral("windowMenuItem"), [this](int index) { return _windowMenuItem_Action(index); });
    bind(QStringLiteral("helpEmailBugReport"), [this](int) { return _helpEmailBugReport_Action(); });
    bind(QStringLiteral("helpGotoVDSWebsite"), [this](int) { return _helpGotoVDSWebsite_Action(); });
    bind(QStringLiteral("HelpCheckWebsiteforUpdates"),
         [this](int) { return _HelpCheckWebsiteforUpdates_Action(); });
    bind(QStringLiteral("WindowCycleThroughWindows"),
         [this](int) { return _WindowCycleThroughWindows_Action(); });
    bind(QStringLiteral("HelpShowSupportFolder"), [this](int) { return _HelpShowSupportFolder_Action(); });
    bind(QStringLiteral("FileNew"), [this](int) { return _FileNew_Action(); });
    bind(QStringLiteral("FileOpen"), [this](int) { return _FileOpen_Action(); });
    bind(QStringLiteral("FileOpenTemplate"), [this](int) { return _FileOpenTemplate_Action(); });
    bind(QStringLiteral("ImportFolder"), [this](int) { return _ImportFolder_Action(); });
    bind(QStringLiteral("ImportFile"), [this](int) { return _ImportFile_Action(); });
    bind(QStringLiteral("RecentMenuItem"), [this](int index) { return _RecentMenuItem_Action(index); });
    // Shows or hides the info palette; the menu bar offers no item for it.
    bind(QStringLiteral("WindowInfo"), [](int) {
        InfoPalette *palette = InfoPalette::instance();
        // Each palette made anew opens in its corner the first time it shows.
        static QPointer<InfoPalette> placed;
        // The QPointer turns null when its palette is destroyed, so a successor is placed again
        // even if it happens to get the same address. A palette that was merely hidden still
        // matches and keeps the position the user gave it.
        if (placed != palette) {
            placePalette(palette, Qt::TopRightCorner);
            placed = palette;
        }
        palette->setVisible(!palette->Visible());
        return true;
    });
    bind(QStringLiteral("filePreferences"), [this](int) { return _filePreferences_Action(); });
    bind(QStringLiteral("HelpInstructions"), [this](int) { return _HelpInstructions_Action(); });
    bind(QStringLiteral("HelpZEZavureingManual"), [this](int) { return _HelpZEZavureingManual_Action(); });
    bind(QStringLiteral("WindowShowScriptsPalette"),
         [this](int) { return _WindowShowScriptsPalette_Action(); });
}

// A name the menu bar doesn't know is ignored. Asking for enabled is only a request: without a
// bound handler the item is disabled all the same.
void QuovelleApp::enableItem(const QString &name, bool enabled)
{
    ::MenuBar *bar = MenuBar();
    if (MenuItem *item = bar ? bar->Lookup(name) : nullptr)
        item->setEnabled(enabled && isBound(name));
}

void QuovelleApp::onEnableMenuItems()
{
    ::MenuBar *bar = MenuBar();
    if (!bar)
        return;
    // Read once, so both manual captions agree with each other. wantsPdf later decides by these
    // captions and not by the key.
    const bool option = Keyboard::OptionKey();
    enableItem(QStringLiteral("AppleAbout"), true);
    enableItem(QStringLiteral("HelpShowSupportFolder"), true);
    if (MenuItem *item = bar->Lookup(QStringLiteral("HelpInstructions")))
        item->setText(option ? QStringLiteral("Quovelle Manual (PDF version)...")
                             : QStringLiteral("Quovelle Manual..."));
    enableItem(QStringLiteral("HelpInstructions"), true);
    if (MenuItem *item = bar->Lookup(QStringLiteral("HelpZEZavureingManual")))
        item->setText(option ? QStringLiteral("ZEZavureing Manual (PDF version)...")
                             : QStringLiteral("ZEZavureing Manual..."));
    enableItem(QStringLiteral("HelpZEZavureingManual"), true);
    for (const char *name :
         {"HelpCheckWebsiteforUpdates", "HelpEmailBugReport", "HelpGotoVDSWebsite", "filePreferences"})
        enableItem(QString::fromLatin1(name), true);

    // Every window the user can see or bring up counts here, palettes and
    // dialogs too; the window that only carries the menu bar is no window
    // of the user's.
    const bool roomForMore = Application::WindowCount() <= kMaxWindowsForNewOnes;
    // The count is taken before the new window exists: with 32 windows open these commands still
    // work and can make a 33rd, with 33 open they are disabled.
    for (const char *name : {"ImportFolder", "ImportFile", "FileOpenTemplate", "FileOpen", "FileNew"})
        enableItem(QString::fromLatin1(name), roomForMore);
    // The parent item is worth opening only if at least one of its two import commands has a
    // handler.
    if (MenuItem *import = bar->Lookup(QStringLiteral("FileImport")))
        import->setEnabled(roomForMore && (isBound(QStringLiteral("ImportFolder")) ||
                                           isBound(QStringLiteral("ImportFile"))));

    enableItem(QStringLiteral("WindowCycleThroughWindows"), returnDocWindows().size() > 1);
    // The lists hold an unused slot 0, so a size below 2 means no entries. One open window gives
    // size 2 and hides the placeholder, which can never be chosen because it stays disabled.
    if (MenuItem *placeholder = bar->Lookup(QStringLiteral("windowMenuItem"), 0)) {
        placeholder->setVisible(gWindowMenuItems.size() < 2);
        placeholder->setEnabled(false);
    }
    rebuildWindowMenu();

    // Trimming comes first so that the placeholder test and the rebuild below both work from the
    // same, final list.
    trimRecentFiles();
    if (MenuItem *recent = bar->Lookup(QStringLiteral("FileOpenRecent")))
        recent->setEnabled(true);
    if (MenuItem *placeholder = bar->Lookup(QStringLiteral("RecentMenuItem"), 0)) {
        placeholder->setVisible(gRecentDocs.size() < 2);
        placeholder->setEnabled(false);
    }
    rebuildRecentMenu();

    // The caption names what the next choice will do, so it follows the flag that the palette's
    // handler toggles.
    if (MenuItem *item = bar->Lookup(QStringLiteral("WindowShowScriptsPalette")))
        item->setText(gScriptPalette ? QStringLiteral("Hide Script Palette")
                                     : QStringLiteral("Show Script Palette"));
    enableItem(QStringLiteral("WindowShowScriptsPalette"), true);
    // The document window's items wait for the document window's handlers.
    disableUnboundMenuItems(*bar);
}

void QuovelleApp::rebuildWindowMenu()
{
    // Item 0 is the placeholder the array is built from; without it in the menu there is nothing
    // to rebuild.
    if (!MenuBar()->Lookup(QStringLiteral("windowMenuItem"), 0))
        return;
    QStringList titles;
    // An entry whose window is gone still adds an empty title, which keeps positions aligned. With
    // entries 1 to 3 and the second window closed, the titles are "A", "" and "C", and item 3
    // still belongs to entry 3.
    for (int j = 1; j < gWindowMenuItems.size(); ++j) {
        const std::shared_ptr<windowItemClass> &entry = gWindowMenuItems.at(j);
        titles.append(entry && entry->theWindowRef ? MenuItem::textOfName(entry->theWindowRef->Title())
                                                   : QString());
    }
    const QList<QPointer<MenuItem>> items = rebuildMenuItemArray(QStringLiteral("windowMenuItem"), titles);
    // Each entry remembers its own item under the same index. Both sizes are checked, as the
    // rebuilt array may be shorter than the list.
    for (int j = 1; j < gWindowMenuItems.size() && j < items.size(); ++j) {
        if (gWindowMenuItems.at(j))
            gWindowMenuItems.at(j)->theWindowMenuItem = items.at(j);
    }
}

void QuovelleApp::rebuildRecentMenu()
{
    if (!MenuBar()->Lookup(QStringLiteral("RecentMenuItem"), 0))
        return;
    QStringList names;
    for (int j = 1; j < gRecentDocs.size(); ++j) {
        // Paths here are written with "/" between folders.
        const QString &path = gRecentDocs.at(j);
        // Only the file name is shown: in "/docs/Notes.qvx" the last slash is at 5, so the name
        // starts at 6. Without a slash lastIndexOf gives -1, and mid(0) keeps the whole text.
        names.append(MenuItem::textOfName(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1)));
    }
    gRecentDocsMenuItem = rebuildMenuItemArray(QStringLiteral("RecentMenuItem"), names);
}

bool QuovelleApp::_AppleAbout_Action()
{
    AboutBox::instance()->ShowModal();
    // The item states were computed before the dialog ran, so they are brought up to date once it
    // closes.
    EnableMenuItems();
    return false;
}

bool QuovelleApp::_HelpInstructions_Action()
{
    const std::optional<FolderItem> pdf = returnSupportFileLocation(QStringLiteral("Quovelle Manual.pdf"));
    // The PDF is launched only if it was asked for, exists and a launcher is set; in every other
    // case the HTML help takes its place.
    if (wantsPdf(QStringLiteral("HelpInstructions")) && pdf && pdf->Exists() && launchItem)
        launchItem(*pdf);
    else
        showHelp(false);
    return false;
}

bool QuovelleApp::_HelpZEZavureingManual_Action()
{
    const std::optional<FolderItem> pdf =
        returnSupportFileLocation(QStringLiteral("Quovelle Scripting Manual.pdf"));
    if (wantsPdf(QStringLiteral("HelpZEZavureingManual")) && pdf && pdf->Exists() && launchItem)
        launchItem(*pdf);
    else
        showHelp(true);
    return false;
}

// The flag picks both the folder and the window that shows it, so the two choices must stay
// paired. A plain file under the folder's name counts as missing.
void QuovelleApp::showHelp(bool scripting)
{
    const std::optional<FolderItem> folder = returnSupportFileLocation(
        scripting ? QStringLiteral("qvscripting_html") : QStringLiteral("qvmanual_html"));
    if (!folder || !folder->Exists() || !folder->Directory()) {
        MsgBox(QStringLiteral("Sorry, I couldn't find the help files."));
        return;
    }
    if (scripting)
        helpWindowWebScriptHelp::instance()->helpShow(folder);
    else
        helpWindowWebQVHelp::instance()->helpShow(folder);
}

bool QuovelleApp::_HelpShowSupportFolder_Action()
{
    const std::optional<FolderItem> support = returnSupportFileLocation({});
    // The empty name asks for the support folder itself. The message appears only when a launch
    // was tried and failed; a missing folder or an unset launcher ends the command quietly.
    if (support && support->Exists() && launchItem && !launchItem(*support))
        noOpener(QStringLiteral("Quovelle couldn't show the support folder: this desktop has no program "
                                "that opens folders. The folder is \u201C") +
                 support->NativePath() + QStringLiteral("\u201D."));
    return false;
}

bool QuovelleApp::_HelpCheckWebsiteforUpdates_Action()
{
    updateWindow::instance()->ShowModal();
    return false;
}

// A directive overrides the built-in address. The mail link and the message shown when no mail
// program starts both ask here, so they name the same address.
QString QuovelleApp::supportAddress()
{
    const QString value = pGetDirective(QString::fromLatin1(kSupportAddressKey));
    return value.isEmpty() ? QString::fromLatin1(kDefaultSupportAddress) : value;
}

QString QuovelleApp::webSite()
{
    QString value = pGetDirective(QString::fromLatin1(kWebSiteKey));
    if (value.isEmpty())
        value = QString::fromLatin1(kDefaultWebSite);
    // Callers append a path that begins with a slash. "site//" is cut to "site", so the page
    // becomes "site/support.html" with a single slash.
    while (value.endsWith(QLatin1Char('/')))
        value.chop(1);
    return value;
}

bool QuovelleApp::_helpEmailBugReport_Action()
{
    // The "@" is exempt from encoding, while a plus sign, for instance, becomes %2B. fromEncoded
    // then takes the text as already encoded and doesn't escape the percent signs again.
    const QUrl mail =
        QUrl::fromEncoded("mailto:" + QUrl::toPercentEncoding(supportAddress(), "@"), QUrl::StrictMode);
    if (openUrl && !openUrl(mail))
        noOpener(QStringLiteral("Quovelle couldn't start a mail program: this desktop has none set up. "
                                "Please write to ") +
                 supportAddress() + QStringLiteral("."));
    return false;
}

bool QuovelleApp::_helpGotoVDSWebsite_Action()
{
    const QString page = webSite() + QStringLiteral("/support.html");
    if (openUrl && !openUrl(QUrl(page)))
        noOpener(QStringLiteral("Quovelle couldn't open a web browser: this desktop has none set up. "
                                "The support page is ") +
                 page + QStringLiteral("."));
    return false;
}

void QuovelleApp::noOpener(const QString &message)
{
    Beep();
    MsgBox(message);
}

bool QuovelleApp::_FileNew_Action()
{
    // newDoc clears its hand-overs after each import, so here it normally finds none and starts
    // from the default template, or blank if there is none.
    newDoc();
    return false;
}

bool QuovelleApp::_FileOpen_Action()
{
    const QString path = GetOpenFolderItemPath(FileTypes::dialogFilter(FileTypes::All()));
    // A cancelled dialog gives an empty path, passed on as no file, on which openFile returns at
    // once.
    openFile(path.isEmpty() ? std::nullopt : std::optional<FolderItem>(FolderItem(path)));
    return false;
}

bool QuovelleApp::_FileOpenTemplate_Action()
{
    const QString path = GetOpenFolderItemPath(
        FileTypes::dialogFilter(QStringLiteral("Quovelle 1.5 (VV);Quovelle 1.5 (XML)")));
    // Cancel must be caught here: openTemplate answers a missing item with its refusal message.
    if (!path.isEmpty())
        openTemplate(FolderItem(path));
    return false;
}

bool QuovelleApp::_ImportFolder_Action()
{
    const QString path = SelectFolderPath();
    // Cancel also clears the global, so no folder is left for a later newDoc to import. When one
    // is chosen, newDoc skips the template, imports the folder and resets the global.
    gImportFolder = path.isEmpty() ? std::nullopt : std::optional<FolderItem>(FolderItem(path));
    if (gImportFolder)
        newDoc();
    return false;
}

bool QuovelleApp::_ImportFile_Action()
{
    const QString path =
        GetOpenFolderItemPath(FileTypes::dialogFilter(QStringLiteral("exportRTF;prc;simpletext;binary")));
    if (path.isEmpty())
        return false;
    const FolderItem file(path);
    // A text file is imported whatever its name; the rest go by their type.
    if (isImportableText(file) && !isRTFName(file.Name())) {
        // Going straight to newDoc bypasses openFile's choice by name, which would, for example,
        // refuse text named "notes.doc" for not being a Palm database. RTF goes through openFile,
        // which sets up the same hand-over.
        openAsText = file;
        // Text left here by an earlier database would be imported in place of this file's own
        // contents, since newDoc prefers palmText whenever it isn't empty.
        palmText.clear();
        newDoc();
    } else {
        openFile(file);
    }
    return false;
}

bool QuovelleApp::_RecentMenuItem_Action(int index)
{
    try {
        // Index 0 is the placeholder, so valid indexes run from 1 to size - 1. The exception is
        // caught below and ends in a beep, as does a RuntimeException thrown while the file opens.
        if (index < 1 || index >= gRecentDocs.size())
            throw OutOfBoundsException(QStringLiteral("No recent document ") + QString::number(index));
        // A copy is taken because opening a file can change the recent list while the path is
        // still needed.
        const QString path = gRecentDocs.at(index);
        const std::optional<FolderItem> file = GetFolderItem(path);
        if (!file || !file->Exists()) {
            // The menu offered it when it opened; the file has gone since.
            Beep();
            MsgBox(QStringLiteral("Can't find the document \u201C") + path + QStringLiteral("\u201D."));
            return false;
        }
        openFile(*file);
    } catch (const RuntimeException &) {
        Beep();
    }
    return false;
}

bool QuovelleApp::_filePreferences_Action()
{
    applicationPrefs::instance()->ShowModal();
    EnableMenuItems();
    // The preferences are saved however the dialog was closed. A failed save is reported but
    // doesn't stop the document timers from being resumed below.
    const QString problem = savePrefs();
    if (!problem.isEmpty())
        MsgBox(problem);
    suspendDocTimers(false);
    return false;
}

bool QuovelleApp::_FileQuit_Action()
{
    // The paths are gathered before Quit can close the windows. Slot 0 stays empty and real paths
    // start at 1, in reverse window order: for windows A, B and C with B untitled, the list
    // becomes "", C, A.
    gRememberPath = QStringList{QString()};
    const QList<::Window *> windows = returnDocWindows();
    for (int i = int(windows.size()) - 1; i >= 0; --i) {
        auto *document = dynamic_cast<DocumentModel *>(windows.at(i));
        if (document && document->document)
            gRememberPath.append(document->document->NativePath());
    }
    // Entries stored under this key earlier are dropped before savePrefs writes, so they don't
    // linger beside the new list.
    pRemoveAll(QStringLiteral("rememberpath"));
    const QString problem = savePrefs();
    if (!problem.isEmpty())
        MsgBox(problem);
    // Set before Quit so that code run while the windows close can see that the program is
    // quitting; taken back below if the quit was refused.
    gQuitting = true;
    // The quit runs here rather than after the handler, so a quit that a
    // window refused (its save question answered Cancel) is known at once
    // and documents handed over later open again.
    Quit();
    if (!quitRequested())
        gQuitting = false;
    return true;
}

bool QuovelleApp::_windowMenuItem_Action(int index)
{
    // The window may have closed since the menu was built, so the index, the entry and its window
    // are each checked in that order; a stale item does nothing.
    if (index > 0 && index < gWindowMenuItems.size() && gWindowMenuItems.at(index) &&
        gWindowMenuItems.at(index)->theWindowRef)
        gWindowMenuItems.at(index)->theWindowRef->Show();
    return false;
}

bool QuovelleApp::_WindowCycleThroughWindows_Action()
{
    const QList<::Window *> windows = returnDocWindows();
    // The list is fetched anew each time and no position is remembered between calls, so the cycle
    // depends entirely on the order returnDocWindows gives.
    if (!windows.isEmpty())
        windows.last()->Show();
    return false;
}

bool QuovelleApp::_WindowShowScriptsPalette_Action()
{
    // The flag, not the palette's visibility, decides which way to toggle, and the menu caption
    // reads the same flag. Both branches must therefore update it.
    if (gScriptPalette) {
        // Hidden, the palette keeps its rows and its frame for the next showing.
        if (scriptPalette::exists())
            scriptPalette::instance()->Hide();
        gScriptPalette = false;
    } else {
        gScriptPalette = true;
        showScriptPalette();
    }
    return false;
}
