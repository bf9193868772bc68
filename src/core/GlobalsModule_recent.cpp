/*
 * Keeps the recent documents, the Window menu's entries and the floating palettes in shared lists
 * and tables. The two lists hold a placeholder at index 0, so their real entries start at 1.
 * Palettes and hooks are registered first and called later through stored functions, each tested
 * before the call. hidePalettes notes the open palettes in gOpenPaletteList and showPalettes reads
 * that note, so the two are meant to be called as a pair, in that order.
 */
#include "core/GlobalsModule_recent.h"

#include "core/appPreferences.h"
#include "core/GlobalsModule.h"
#include "platform/Application.h"
#include "platform/FolderItem.h"
#include "platform/MenuBar.h"
#include "platform/MsgBox.h"
#include "platform/Window.h"

#include <QHash>

namespace {

const QString kWindowMenuArray = QStringLiteral("windowMenuItem");

void saveDefaultPreferences()
{
    const QString message = savePrefs();
    if (!message.isEmpty())
        MsgBox(message);
}

// The saver lives inside the function, so it is built at the first call and is ready even for a
// registration made while other static objects are still being set up.
std::function<void()> &recentFileSaver()
{
    static std::function<void()> save = saveDefaultPreferences;
    return save;
}

QHash<QString, PaletteWindow> &paletteWindows()
{
    static QHash<QString, PaletteWindow> palettes;
    return palettes;
}

PaletteHooks &hooks()
{
    static PaletteHooks current;
    return current;
}

// The open flags kept by the palettes' own open and close events.
bool paletteOpen(const QString &key)
{
    if (key == QLatin1String("styles"))
        return gStylePaletteOpen;
    if (key == QLatin1String("stats"))
        return gStatsWindowOpen;
    if (key == QLatin1String("scripts"))
        return gScriptPalette;
    // The last key falls through to here, so a fifth palette needs its own test above, or it would
    // report the spelling palette's flag.
    return gSpellingPaletteOpen;
}

void showOrHide(const QString &key, bool show)
{
    const auto found = paletteWindows().constFind(key);
    if (found == paletteWindows().constEnd())
        return;
    // A palette may be registered with just one of its two actions; calling an empty std::function
    // would throw.
    const std::function<void()> &action = show ? found->show : found->hide;
    if (action)
        action();
}

template <typename F> void replaceIfSet(F &target, const F &given)
{
    if (given)
        target = given;
}

} // namespace

void addRecentFile(const QString &path)
{
    if (gRecentDocs.isEmpty())
        gRecentDocs.append(QString());
    // With a, b, c listed, adding b gives b, a, b, c, and the search from index 2 removes the
    // older b. Stopping at one match is enough as long as the list held no duplicates before.
    gRecentDocs.insert(1, path);
    for (int i = 2; i < gRecentDocs.size(); ++i) {
        if (gRecentDocs.at(i) == path) {
            gRecentDocs.removeAt(i);
            break;
        }
    }
    // The limit is ten paths plus the placeholder, so a twelfth element is the oldest path and is
    // cut.
    if (gRecentDocs.size() > kMaxRecentDocs + 1)
        gRecentDocs.resize(kMaxRecentDocs + 1);
    if (recentFileSaver())
        recentFileSaver()();
}

void trimRecentFiles()
{
    // The index moves on only when an entry stays, since a removal brings the next entry to the
    // same index.
    for (int i = 1; i < gRecentDocs.size();) {
        const std::optional<FolderItem> item = GetFolderItem(gRecentDocs.at(i));
        if (!item || !item->Exists())
            gRecentDocs.removeAt(i);
        else
            ++i;
    }
}

void setRecentFileSaver(std::function<void()> save)
{
    // An empty function brings the default saver back.
    recentFileSaver() = save ? std::move(save) : saveDefaultPreferences;
}

void addWindowMenu(Window *window)
{
    if (gWindowMenuItems.isEmpty())
        gWindowMenuItems.append(nullptr);
    auto record = std::make_shared<windowItemClass>();
    gWindowMenuItems.append(record);
    Application *app = Application::instance();
    MenuBar *bar = app ? app->MenuBar() : nullptr;
    // Before the menus are built there is no array to join; the window is
    // listed all the same, and the menu is rebuilt from the list when shown.
    if (bar && bar->Lookup(kWindowMenuArray)) {
        record->theWindowMenuItem = bar->InstallClone(kWindowMenuArray);
        record->theWindowMenuItem->setText(window ? MenuItem::textOfName(window->Title()) : QString());
    }
    record->theWindowRef = window;
}

void removeWindowMenu(Window *window)
{
    for (int i = 1; i < gWindowMenuItems.size(); ++i) {
        const std::shared_ptr<windowItemClass> &record = gWindowMenuItems.at(i);
        if (record && record->theWindowRef == window) {
            if (record->theWindowMenuItem)
                record->theWindowMenuItem->Close();
            // Removing the element ends the life of what record refers to, so the function returns
            // at once and uses neither the reference nor the loop index again.
            gWindowMenuItems.removeAt(i);
            return;
        }
    }
}

void setPaletteWindow(const QString &key, PaletteWindow palette)
{
    paletteWindows().insert(key, std::move(palette));
}

void setPaletteHooks(const PaletteHooks &given)
{
    PaletteHooks &current = hooks();
    replaceIfSet(current.statsWindowIsOpen, given.statsWindowIsOpen);
    replaceIfSet(current.setStatsTitle, given.setStatsTitle);
    replaceIfSet(current.updateStats, given.updateStats);
    replaceIfSet(current.documentTitle, given.documentTitle);
    replaceIfSet(current.gatherStats, given.gatherStats);
    replaceIfSet(current.loadStyles, given.loadStyles);
    replaceIfSet(current.spellingInitialized, given.spellingInitialized);
    replaceIfSet(current.followFrontDocument, given.followFrontDocument);
    replaceIfSet(current.offerScriptCommands, given.offerScriptCommands);
}

const PaletteHooks &paletteHooks()
{
    return hooks();
}

bool hasPaletteWindow(const QString &key)
{
    return paletteWindows().contains(key);
}

void resetPaletteHooks()
{
    hooks() = PaletteHooks();
    paletteWindows().clear();
    recentFileSaver() = saveDefaultPreferences;
}

void updatePalettes()
{
    const PaletteHooks &h = hooks();
    // A hook that was never set counts as a closed window.
    const bool statsOpen = h.statsWindowIsOpen && h.statsWindowIsOpen();
    if (statsOpen && !gIsOpening && !gIsClosing) {
        if (gCurrentDoc) {
            const QString title = h.documentTitle ? h.documentTitle(gCurrentDoc) : QString();
            if (h.setStatsTitle)
                h.setStatsTitle(QLatin1Char('"') + title + QLatin1Char('"') + QStringLiteral(" Statistics"));
            // More than the brief count's rows means the last count covered
            // every section, and the refresh keeps to that.
            if (h.gatherStats)
                h.gatherStats(gCurrentDoc, gStats.size() > 3);
        } else {
            if (h.setStatsTitle)
                h.setStatsTitle(QStringLiteral("Statistics"));
            // Element 0 stays and the counted rows go, before updateStats refills the table from
            // gStats.
            if (gStats.size() > 1)
                gStats.resize(1);
            if (h.updateStats)
                h.updateStats();
        }
    }
    if (gStylePaletteOpen && !gDontHideStyle && h.loadStyles)
        h.loadStyles();
    if (h.followFrontDocument)
        h.followFrontDocument();
    if (h.offerScriptCommands)
        h.offerScriptCommands();
}

void hidePalettes()
{
    if (!gOpenPaletteList)
        gOpenPaletteList = std::make_shared<Dictionary>();
    for (const char *name : kPaletteKeys) {
        const QString key = QLatin1String(name);
        const bool open = paletteOpen(key);
        // Closed palettes are written too, so a value left from an earlier call can't bring back
        // one that was closed since.
        gOpenPaletteList->setValue(key, open);
        if (open)
            showOrHide(key, false);
    }
}

void showPalettes()
{
    if (!gOpenPaletteList)
        return;
    for (const char *name : kPaletteKeys) {
        const QString key = QLatin1String(name);
        if (!gOpenPaletteList->Lookup(key, false).toBool())
            continue;
        if (key == QLatin1String("spelling") &&
            !(hooks().spellingInitialized && hooks().spellingInitialized()))
            continue;
        showOrHide(key, true);
    }
}
