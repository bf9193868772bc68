/*
 * Takes the program from launch to the point where documents can open. onOpen puts up the splash
 * and leaves the rest to the event loop, where finishStartUp runs an ordered list of named steps
 * and holds back the first error until the end. Meanwhile splash and readyToOpen decide whether
 * onOpenDocument opens a file or appends it to gOpenLater, which the "documents" step works
 * through. The version numbers and the preferences file names are handled here as well.
 */
#include "app/App.h"

#include "app/AboutBox.h"
#include "app/dynamicMenuItems.h"
#include "app/roomWiring.h"
#include "core/appPreferences.h"
#include "core/directiveClass.h"
#include "core/dragClass.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_support.h"
#include "core/StatsClass.h"
#include "export/RTFexporter.h"
#include "help/updateWindow.h"
#include "platform/Keyboard.h"
#include "platform/MenuBar.h"
#include "platform/MsgBox.h"
#include "spelling/spellingModule.h"
#include "spelling/spellingWindow.h"
#include "storage/installModule.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QTimer>

namespace {

const QString kCredits = QStringLiteral(
    "Special thanks to everyone who wrote in with a bug, a wish or a kind word, to the testers who "
    "lived with the early versions, and to the writers whose novels grew one section at a time.");

} // namespace

QuovelleApp *theApp()
{
    return qobject_cast<QuovelleApp *>(Application::instance());
}

QuovelleApp::QuovelleApp()
{
    // A null takes index 0, so directives appended later count from 1.
    gDirectives.append(nullptr);
    Version = LongVersion();
    openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    launchItem = [](const FolderItem &item) { return item.Launch(true); };
    rtfForLastCopy = [](const StyledText &styled) {
        return RTFexporter::convertToRTFBytes(styled.Text(), styled);
    };
    wireRooms();
}

QuovelleApp::~QuovelleApp() = default;

QString QuovelleApp::LongVersion()
{
#ifdef QV_VERSION
    // A version set at build time wins over the one the Qt application object carries.
    return QStringLiteral(QV_VERSION);
#else
    return QCoreApplication::applicationVersion();
#endif
}

namespace {

// Changes ShortVersion and the numbers taken from it; LongVersion, and so the About box, ignores
// it.
QString gTestVersion;

// Cuts one dot-separated field out of the short version: "2.5.1" with index 1 gives 5. A field
// that is absent or not a plain number gives 0, so "2.5" has bug version 0.
int versionField(int index)
{
    return QuovelleApp::ShortVersion().section(QLatin1Char('.'), index, index).toInt();
}

} // namespace

QString QuovelleApp::ShortVersion()
{
    return gTestVersion.isEmpty() ? LongVersion() : gTestVersion;
}

int QuovelleApp::MajorVersion()
{
    return versionField(0);
}

int QuovelleApp::MinorVersion()
{
    return versionField(1);
}

int QuovelleApp::BugVersion()
{
    return versionField(2);
}

void QuovelleApp::setTestVersion(const QString &version)
{
    gTestVersion = version;
}

void QuovelleApp::onOpen()
{
    if (m_startUpBegun)
        return;
    m_startUpBegun = true;
    // Set before the About box is made, because its onOpen reads the flag to keep the credits
    // still; creditString below must be ready for the same reason.
    splash = true;
    prefFilename = QStringLiteral("Quovelle Prefs.txt");
    oldPrefName = QStringLiteral("Quovelle Prefs");
    creditString = kCredits;
    AboutBox::instance()->Show();
    // Files named on the command line that are not there never reach
    // OpenDocument; the user hears of them once start-up is over.
    m_notFound = commandLineFiles().missing;
    // Qt's event loop must not have exceptions thrown through it, hence the guarded call. Passing
    // this as context drops the call if the application object is gone by then.
    QTimer::singleShot(0, this, [this] { runGuarded([this] { finishStartUp(); }); });
}

// Only builds the list; finishStartUp runs it from first to last. The order matters: defaults come
// before the preferences that override them, the support files before the spelling start, and the
// documents after everything they may rely on. Two names, "closeSplash" and "updateCheck", are
// compared in finishStartUp, so renaming them here alone would let a quit skip them.
std::vector<QuovelleApp::StartUpStep> QuovelleApp::startUpSteps()
{
    std::vector<StartUpStep> steps;
    steps.push_back({QStringLiteral("defaults"), QStringLiteral("Loading defaults..."), [this] {
                         assignPreferenceDefaults();
                         gRTFClipboard = true;
                         readyToOpen = false;
                         numUntitleds = 0;
                         gNumWindowsOpen = -1;
                         gSectionName = gDefaultSectionName;
                         gFindLimit = true;
                         gLastCopyStyle = std::make_shared<StyledText>();
                         gDragClassItem = std::make_shared<dragClass>();
                     }});
    steps.push_back({QStringLiteral("fontMenu"), QStringLiteral("Building font menu..."), [this] {
                         // With no menu bar, or none holding this item, there is nothing to fill
                         // and the step passes.
                         if (MenuBar() && MenuBar()->Lookup(QStringLiteral("TypeFontFont"), 0))
                             buildFontMenu();
                     }});
    steps.push_back({QStringLiteral("icons"), {}, [this] { initPictureButtons(); }});
    steps.push_back({QStringLiteral("htmlTable"), {}, [this] { initHTMLSpecialChars(); }});
    steps.push_back(
        {QStringLiteral("preferences"), QStringLiteral("Loading preferences..."), [this] { loadPrefs(); }});
    steps.push_back({QStringLiteral("htmlApplications"), {}, [] {
                         // More than one entry means the list is already filled, so the names are
                         // not added again. The step follows the preferences, so gHTMLCreator has
                         // its loaded value.
                         if (gHTMLCreatorList.size() <= 1) {
                             gHTMLCreatorList << gHTMLCreator << QStringLiteral("Netscape (MOSS)")
                                              << QStringLiteral("iCab (iCAB)")
                                              << QStringLiteral("Adobe GoLive 4.0 (GoMk)");
                         }
                     }});
    steps.push_back({QStringLiteral("statistics"), {}, [] {
                         // Pads the list first so that the indexes 0 to 3 exist: a list of one
                         // gets three nulls. Then all four slots receive new objects, replacing
                         // what was there.
                         while (gStats.size() < 4)
                             gStats.append(nullptr);
                         for (int i = 0; i < 4; ++i)
                             gStats[i] = std::make_shared<StatsClass>();
                     }});
    steps.push_back({QStringLiteral("glossaries"), QStringLiteral("Loading glossaries..."),
                     [this] { loadGlossaries(); }});
    steps.push_back({QStringLiteral("supportFolder"), {}, [this] {
                         const std::optional<FolderItem> support = returnSupportFileLocation({});
                         // Must be read before the installer runs, which may create the folder.
                         // The "sampleDocument" step uses the answer later.
                         m_firstRun = !support || !support->Exists();
                         // A first run, a held Option key or a newer version asks for the full
                         // installation. Otherwise the installer runs only when something is
                         // missing, with full as false.
                         const bool full = m_firstRun || Keyboard::AsyncOptionKey() || isNewerVersion();
                         if (!full && !isMissingSupport())
                             return;
                         showStatus(QStringLiteral("Installing critical resources..."));
                         runInstaller(QString(), QString(), full);
                         // The glossaries just installed expand from this start on.
                         loadGlossaries();
                     }});
    steps.push_back({QStringLiteral("spelling"), QStringLiteral("Loading spelling dictionaries..."), [] {
                         wireSpellingStart();
                         initSpelling();
                     }});
    steps.push_back({QStringLiteral("template"), {}, [] { chooseDefaultTemplate(); }});
    steps.push_back({QStringLiteral("closeSplash"), {}, [this] {
                         if (AboutBox *box = AboutBox::existing())
                             box->Close();
                     }});
    steps.push_back({QStringLiteral("updateCheck"), {}, [this] {
                         if (gAutomaticUpdate) {
                             // The modal window holds up the sequence here, so the palettes and
                             // documents wait until it is dismissed.
                             updateWindow *check = updateWindow::instance();
                             check->automaticCheck = true;
                             check->ShowModal();
                         }
                         readyToOpen = true;
                     }});
    steps.push_back({QStringLiteral("palettes"), {}, [this] {
                         if (gStylePaletteOpen)
                             showStylePalette();
                         if (gScriptPalette)
                             showScriptPalette();
                         // The stored setting is not enough: if the spelling start failed,
                         // initialized is false and the palette stays closed.
                         if (gSpellingPaletteOpen && spellingModule::initialized)
                             spellingWindow::reopen();
                     }});
    steps.push_back({QStringLiteral("sampleDocument"), {}, [this] {
                         if (m_firstRun)
                             openSampleDoc();
                     }});
    steps.push_back({QStringLiteral("documents"), {}, [this] {
                         // Index 0 is a placeholder, so a size of 1 means nothing is queued, and a
                         // size of 3 opens items 1 and 2. Queued documents take the place of the
                         // launch option.
                         if (gOpenLater.size() > 1) {
                             // A copy: opening a document may hand over another.
                             const QList<std::optional<FolderItem>> later = gOpenLater;
                             for (int i = 1; i < later.size(); ++i)
                                 openFile(later.at(i));
                         } else {
                             applyLaunchOption();
                         }
                     }});
    return steps;
}

void QuovelleApp::finishStartUp()
{
    if (m_startUpDone)
        return;
    // Set before the steps run, so a second call made from within one of them returns at once.
    // startUpFinished() therefore already reads true while the steps are running.
    m_startUpDone = true;
    std::exception_ptr firstError;
    for (const StartUpStep &step : startUpSteps()) {
        // Whatever failed or quit before, the splash goes and the program
        // becomes ready, so nothing stays stuck behind it.
        const bool closing =
            step.name == QLatin1String("closeSplash") || step.name == QLatin1String("updateCheck");
        // Checked before each step, since an earlier one may have asked to quit.
        if (quitRequested() && !closing)
            continue;
        try {
            if (!step.status.isEmpty())
                showStatus(step.status);
            runStartUpStep(step);
        } catch (...) {
            // Only the first failure is kept for the report below; later ones are dropped and the
            // loop goes on.
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    // The box is still there if the "closeSplash" step failed. The flags below are likewise set
    // again, in case a step threw before it reached them.
    if (AboutBox *box = AboutBox::existing())
        box->closeWithoutAsking();
    splash = false;
    readyToOpen = true;
    // Reported only now, when the splash no longer stands and the program counts as ready. A
    // program that is quitting reports neither the error nor the missing files.
    if (firstError && !quitRequested())
        Application::handleException(firstError);
    if (!quitRequested())
        reportNotFound();
}

void QuovelleApp::runStartUpStep(const StartUpStep &step)
{
    step.run();
}

void QuovelleApp::showStatus(const QString &text)
{
    // Once the splash has closed there is no box, and the text is simply dropped.
    if (AboutBox *box = AboutBox::existing())
        box->updateStatus(text);
}

void QuovelleApp::reportNotFound()
{
    // Empties the member before the first message appears, so a call made while a message is up
    // does not report the same files again.
    const QStringList missing = std::exchange(m_notFound, {});
    for (const QString &path : missing)
        MsgBox(QStringLiteral("Can't find the document \u201C") + path + QStringLiteral("\u201D."));
}

void QuovelleApp::applyLaunchOption()
{
    // Compared without regard to case; a value other than the three below opens nothing.
    const QString option = gDefaultOpen;
    if (option.compare(QLatin1String("Blank"), Qt::CaseInsensitive) == 0) {
        newDoc();
    } else if (option.compare(QLatin1String("Last"), Qt::CaseInsensitive) == 0) {
        // Index 0 is a placeholder here too, so a size of 1 means no remembered document.
        if (gRememberPath.size() > 1)
            openFile(FolderItem(gRememberPath.last()));
    } else if (option.compare(QLatin1String("All"), Qt::CaseInsensitive) == 0) {
        // A copy, so the loop is unaffected if opening a document changes gRememberPath. Empty
        // paths are passed over: with "a", "" and "b" after the placeholder, a and b open.
        const QStringList paths = gRememberPath;
        for (int i = 1; i < paths.size(); ++i) {
            if (!paths.at(i).isEmpty())
                openFile(FolderItem(paths.at(i)));
        }
    }
}

void QuovelleApp::onOpenDocument(const QString &path)
{
    if (gQuitting)
        return;
    // Either flag alone is enough to queue. loadPrefs can set readyToOpen while the splash still
    // stands, and splash then keeps files waiting.
    if (splash || !readyToOpen) {
        gOpenLater.append(FolderItem(path));
        return;
    }
    openFile(FolderItem(path));
}

void QuovelleApp::loadPrefs()
{
    PreferencesFiles files;
    // An empty name keeps the default that PreferencesFiles brings, so this also works before
    // onOpen has set the names.
    files.prefFilename = prefFilename.isEmpty() ? files.prefFilename : prefFilename;
    files.oldPrefName = oldPrefName.isEmpty() ? files.oldPrefName : oldPrefName;
    // The leading colons pick the free function, which this method's own name would otherwise
    // hide.
    if (::loadPrefs(files))
        readyToOpen = true;
}

// Chooses the file names by the same rule as loadPrefs, so saving names the same files as loading.
// The two must change together. The free function's text is handed back as it is.
QString QuovelleApp::savePrefs()
{
    PreferencesFiles files;
    files.prefFilename = prefFilename.isEmpty() ? files.prefFilename : prefFilename;
    files.oldPrefName = oldPrefName.isEmpty() ? files.oldPrefName : oldPrefName;
    return ::savePrefs(files);
}
