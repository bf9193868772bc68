/*
 * Keeps one table of callable services for the whole program and makes sure that no entry in it is
 * ever empty. Callers read it through appServices() and can call an entry without testing it
 * first, because both the first table and each later one pass through withDefaults.
 */
#include "core/appServices.h"

#include "platform/FolderItem.h"

namespace {

// An empty std::function throws std::bad_function_call when called, so the fallback goes in only
// where nothing was given.
template <typename Function, typename Fallback> void keepOrDefault(Function &given, Fallback fallback)
{
    if (!given)
        given = std::move(fallback);
}

AppServices withDefaults(AppServices services)
{
    keepOrDefault(services.shortVersion, [] { return QString(); });
    keepOrDefault(services.majorVersion, [] { return 0; });
    keepOrDefault(services.minorVersion, [] { return 0; });
    keepOrDefault(services.bugVersion, [] { return 0; });
    keepOrDefault(services.longVersion, [] { return QString(); });
    keepOrDefault(services.version, [] { return QString(); });
    keepOrDefault(services.webSite, [] { return QString(); });
    keepOrDefault(services.launchItem, [](const FolderItem &item) { return item.Launch(true); });
    keepOrDefault(services.frontDocument, []() -> Window * { return nullptr; });
    keepOrDefault(services.documentWindows, [] { return QList<Window *>(); });
    keepOrDefault(services.placePalette, [](Window *, Qt::Corner) {});
    keepOrDefault(services.adjustWindowSize, [](Window *) {});
    keepOrDefault(services.statsWindowIsOpen, [] { return false; });
    keepOrDefault(services.showStylePalette, [] {});
    keepOrDefault(services.showHelp, [](bool) {});
    keepOrDefault(services.newDocument, [] {});
    keepOrDefault(services.runScript, [](const QString &, const QString &) {});
    keepOrDefault(services.savePrefs, [] { return QString(); });
    return services;
}

AppServices &current()
{
    // Built on first use, so a call made before setAppServices already finds working fallbacks.
    static AppServices services = withDefaults({});
    return services;
}

} // namespace

const AppServices &appServices()
{
    return current();
}

// Replaces the whole table: an entry left empty goes back to its fallback, not to the function set
// before. References from appServices() stay valid, since the same object is assigned to.
void setAppServices(AppServices services)
{
    current() = withDefaults(std::move(services));
}
