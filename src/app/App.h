#pragma once

#include "platform/Application.h"
#include "platform/FolderItem.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <vector>

class MenuItem;
class docWindow;
class RuntimeException;
class StyledText;
class Window;
struct directiveClass;

// Preference keys of the maker's addresses, lines of the preferences file
// such as "#website https://quovelle.example". The error report mails
// "bugreportaddress", Email Bug Report mails "supportaddress", Go to Website
// opens "/support.html" on "website" and the About box names it. A missing
// key reads as its default, so a distributor can point them elsewhere.
inline constexpr const char *kBugReportAddressKey = "bugreportaddress";
inline constexpr const char *kSupportAddressKey = "supportaddress";
inline constexpr const char *kWebSiteKey = "website";
inline constexpr const char *kDefaultBugReportAddress = "bugs@quovelle.example";
inline constexpr const char *kDefaultSupportAddress = "support@quovelle.example";
inline constexpr const char *kDefaultWebSite = "https://quovelle.example";

// The program's application object: the start-up sequence behind the
// splash, the application events, the application menu commands and their
// enabling, and the window services other subsystems ask for.
//
// Operations of later subsystems (document creation and opening, the
// palettes, help windows, update check) are virtual here, so their owners
// fill them in and tests can watch them; their menu items stay unbound, and
// so disabled, until those owners exist.
class QuovelleApp : public Application
{
    Q_OBJECT
public:
    QuovelleApp();
    ~QuovelleApp() override;

    // Hand-over properties.
    QString Version;
    bool readyToOpen = false;
    QString prefFilename;
    QString theResult;
    bool splash = false;
    int numUntitleds = 0;
    std::optional<FolderItem> openAsText;
    bool amReverting = false;
    QString palmText;
    QList<std::shared_ptr<directiveClass>> gDirectives;
    QString oldPrefName;

    // The version text the About box and the error report show.
    static QString LongVersion();
    // The running version's numbers, major first, and its short text; the
    // update check compares them with the published version.
    static int MajorVersion();
    static int MinorVersion();
    static int BugVersion();
    static QString ShortVersion();
    // Tests: the version the program reports as running; empty restores it.
    static void setTestVersion(const QString &version);

    // Events.
    void onOpen() override;
    void onOpenDocument(const QString &path) override;
    void onClose() override;
    void onActivate() override;
    void onDeactivate() override;
    void onEnableMenuItems() override;
    bool onUnhandledException(const RuntimeException &error) override;

    // The start-up sequence after the splash is up. The Open event leaves it
    // to the event loop, so documents handed over with the launch arrive
    // while the splash stands and are queued. Runs once; later calls return.
    void finishStartUp();
    bool startUpFinished() const { return m_startUpDone; }

    // One step of the start-up sequence. A step that fails does not stop
    // the sequence: the splash still closes and the documents still open.
    struct StartUpStep
    {
        QString name;
        QString status; // shown in the splash before the step, when set
        std::function<void()> run;
    };
    std::vector<StartUpStep> startUpSteps();

    // Binds the application's menu handlers by item name.
    void addMenuHandlers();
    bool isBound(const QString &name) const;

    // Menu handlers; each returns false so the command goes on.
    bool _AppleAbout_Action();
    bool _HelpInstructions_Action();
    bool _HelpZEZavureingManual_Action();
    bool _HelpShowSupportFolder_Action();
    bool _HelpCheckWebsiteforUpdates_Action();
    bool _helpEmailBugReport_Action();
    bool _helpGotoVDSWebsite_Action();
    bool _FileNew_Action();
    bool _FileOpen_Action();
    bool _FileOpenTemplate_Action();
    bool _ImportFolder_Action();
    bool _ImportFile_Action();
    bool _RecentMenuItem_Action(int index);
    bool _filePreferences_Action();
    bool _FileQuit_Action();
    bool _windowMenuItem_Action(int index);
    bool _WindowCycleThroughWindows_Action();
    bool _WindowShowScriptsPalette_Action();

    // Window services.
    void addWindow(const QString &title);
    static void adjustWindowSize(::Window *w);
    // Puts a palette that has no stored place into a corner of the main
    // screen's working area: wholly inside it, clear of the front document's
    // menu bar, and beside a palette already shown there rather than over it.
    static void placePalette(::Window *palette, Qt::Corner corner);
    void suspendDocTimers(bool suspend);
    bool statsWindowIsOpen() const;
    static ::Window *returnFrontDoc();
    static QList<::Window *> returnDocWindows();
    // Show the palette at its stored place; with none, or with Option held,
    // at the lower right of the main screen, beside a palette already shown
    // there.
    virtual void showScriptPalette();
    virtual void showStylePalette();
    virtual void runScript(const QString &name, const QString &source);

    // Start-up services of this subsystem.
    void initPictureButtons();
    void initHTMLSpecialChars();
    void loadGlossaries();
    bool extractDirectives(const QString &path);
    void loadPrefs();
    QString savePrefs();

    // Document creation and opening.
    virtual void newDoc();
    virtual void openFile(const std::optional<FolderItem> &item);
    virtual void openTemplate(const std::optional<FolderItem> &item);
    void openSampleDoc();
    // Whether a document window is bound to the file (by its real path);
    // false once while a revert reopens its own file.
    bool docExists(const std::optional<FolderItem> &item) const;
    // The readers of the formats the program no longer writes: the classic
    // resource-fork document and the container documents, each into a new
    // unbound window.
    void convertOldQV(const FolderItem &file);
    void convertQVVV(const FolderItem &file);
    // Offers an untitled copy of a file the user may not write into; the
    // file's permissions are left as they are.
    void openLockedFile(const FolderItem &file);
    // Asks for a new default template; its path, or "" when cancelled.
    virtual QString noDefaultTemplate();
    // The import helpers: hiddenEdit4's TABs by gTabWidth, and a section
    // name that no section of the window has yet.
    void replaceTabs(docWindow *window);
    QString checkNameMatch(docWindow *window, const QString &wantedName);
    virtual void showHelp(bool scripting);

    // The maker's addresses, from the preferences or their defaults.
    static QString bugReportAddress();
    static QString supportAddress();
    static QString webSite();
    // The error report's mail link, its subject percent-encoded.
    static QUrl bugReportLink();

    // Where links and files go to the desktop; tests watch them here.
    std::function<bool(const QUrl &url)> openUrl;
    std::function<bool(const FolderItem &item)> launchItem;
    // The RTF of the last styled copy, for the clipboard at deactivation;
    // the RTF writer's by default, tests put their own.
    std::function<QByteArray(const StyledText &styled)> rtfForLastCopy;

protected:
    void bind(const QString &name, std::function<bool(int)> handler);
    // Hooks of the start-up sequence; tests record and break steps here.
    virtual void runStartUpStep(const StartUpStep &step);
    virtual void showStatus(const QString &text);

private:
    void enableItem(const QString &name, bool enabled);
    void rebuildWindowMenu();
    void rebuildRecentMenu();
    void applyLaunchOption();
    void reportNotFound();
    // The desktop had no program for a link or a folder handed to it.
    static void noOpener(const QString &message);

    bool m_startUpBegun = false;
    bool m_startUpDone = false;
    bool m_firstRun = false;
    QStringList m_notFound;
};

// The application object, typed as ours; null before it is made (and in
// programs whose application object is another).
QuovelleApp *theApp();
