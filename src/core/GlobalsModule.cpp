/*
 * Defines the state that the program's parts share as plain global variables, and can put all of
 * it back to its starting values. Each variable gets its value twice, at its definition and in
 * resetGlobalsModule, so the two have to be changed together. Many of the lists start with one
 * blank element instead of none, and the reset restores that shape too. Print state kept elsewhere
 * is reset by the same call.
 */
#include "core/GlobalsModule.h"

#include "core/PrintGlobals.h"

namespace {

// Makes a list of size 1 whose element is blank: an empty string, a null pointer or an optional
// without a value, depending on T. The first item appended later therefore lands at index 1.
template <typename T> QList<T> oneEmptyElement()
{
    return QList<T>{T{}};
}

} // namespace

// A plain pointer that owns nothing. It doesn't turn null by itself when the window is destroyed,
// so whoever destroys the window has to see to it.
docWindow *gCurrentDoc = nullptr;
bool isActive = false;
bool gQuitting = false;
bool gIsOpening = false;
bool gIsClosing = false;
bool gDontHideStyle = false;
// Starts at -1, not 0, so one step up from a fresh start gives 0. The reset has to restore -1 as
// well.
int gNumWindowsOpen = -1;

// Even with no file waiting, size() is 1 and isEmpty() is false, so a test for waiting files has
// to look past the blank element.
QList<std::optional<FolderItem>> gOpenLater = oneEmptyElement<std::optional<FolderItem>>();
QStringList gRememberPath = oneEmptyElement<QString>();
QString gDefaultOpen;
QString gLastRunVersion;
QString gTemplate;
QString creditString;
bool gNoSplashScreen = false;
bool gAutomaticUpdate = false;

QStringList gRecentDocs = oneEmptyElement<QString>();
// A QPointer turns null when its menu item is deleted, but the list keeps its length. Entries need
// a null check before use, and not just at index 0.
QList<QPointer<MenuItem>> gRecentDocsMenuItem = oneEmptyElement<QPointer<MenuItem>>();
QList<std::shared_ptr<windowItemClass>> gWindowMenuItems =
    oneEmptyElement<std::shared_ptr<windowItemClass>>();
QList<QPointer<MenuItem>> gGlossaryMenuItems = oneEmptyElement<QPointer<MenuItem>>();
QList<QPointer<MenuItem>> gBookmarkMenuItems = oneEmptyElement<QPointer<MenuItem>>();
QList<QPointer<MenuItem>> gStylesheetMenuItems = oneEmptyElement<QPointer<MenuItem>>();
// Unlike the menu item lists above, this one starts with no elements, so its first item lands at
// index 0. Loops written for the others would skip it.
QList<QPointer<MenuItem>> gColorMenuItem;

bool gDialogReturn = false;
bool editingDefaultHeader = false;
QString gTheResult;
QString gDialogString;
QString gSectionName = QStringLiteral("Untitled");
QString gSectionRange;
QString gMoveSectionList;
std::shared_ptr<styleClass> gStyle;
int gFontSize = 0;
Color gReturnColor;
QString gHTMLExport;
std::optional<FolderItem> gImportFolder;

QString gFind;
QString gReplace;
QString gFindPressed;
// Starts on, while the other search switches start off.
bool gFindLimit = true;
bool gCaseSensitive = false;
bool gFindFast = false;
bool gReplaceAll = false;

QString gDefaultFont;
int gDefaultSize = 0;
QString gDefaultSectionName;
bool gDefaultToolbar = false;
bool gAutoName = false;
bool gAlwaysAddAtEnd = false;
QString gSectionDividerText;
QString gDefaultDividerStyle;
QString gTabWidth;
bool gSmartQuotes = false;
bool gAutoExpandGlossary = false;
bool gGlobalGlossaryExpand = false;
QList<std::shared_ptr<glossaryClass>> gGlossaryItems = oneEmptyElement<std::shared_ptr<glossaryClass>>();
// Null until something builds it, so it has to be checked before a lookup.
std::shared_ptr<Dictionary> gGlobalGlossaryDictionary;
QString gDefaultDateFormats;
QString gDateTimeGlossaryItem;

bool gInfoDisplay = false;
bool gDisplayStyleinfo = false;
bool gDateClockOn = false;
bool gSecondsClock = false;
int gDisplayLines = 0;
QString gSectionListFont;
int gSectionListFontSize = 0;
QString gFontMenuFont;
QString gHelpFont;
bool gClickSound = false;
int gWordsPerPage = 0;

int gAutosave = 0;
bool gSaveCopyFirst = false;
int gAutoBackup = 0;
int gMaxAutoBackup = 0;
// No value means that no folder has been set.
std::optional<FolderItem> gAutoBackupLocation;

std::shared_ptr<MarginClass> gPrintMargins;
bool gUseHeader = false;
bool gUseFooter = false;
bool gNewPageForSection = false;
int gAutoReduce = 0;
QString gPrinterSettings;
std::shared_ptr<PrinterSetup> printer;
bool gPrintPreview = false;

std::shared_ptr<Dictionary> gColorByName;
std::shared_ptr<Dictionary> gColorByValue;

// Four null places from the start, so indexes 0 to 3 can be assigned without growing the list;
// each can still be null when read.
QList<std::shared_ptr<StatsClass>> gStats{nullptr, nullptr, nullptr, nullptr};
bool gStatsWindowOpen = false;
QString gStatsWindowPos;
bool gInfoWindowToggle = false;
bool gStylePaletteOpen = false;
QString gStylePalettePosition;
bool gScriptPalette = false;
QString gScriptPaletteLocation;
bool gSpellingPaletteOpen = false;
QString gSpellingWindowPosition;
std::shared_ptr<Dictionary> gOpenPaletteList;

QString gHTMLCreator;
QStringList gHTMLCreatorList = oneEmptyElement<QString>();
QString gRTFCreator;
QList<std::shared_ptr<HTMLSpecialCharClass>> gHTMLSpecialCharTable =
    oneEmptyElement<std::shared_ptr<HTMLSpecialCharClass>>();

QString gDictionaryAddress;
QString gThesaurusAddress;

QString gLastCopyText;
std::shared_ptr<StyledText> gLastCopyStyle;
// Apart from gFindLimit, the only switch here that starts on.
bool gRTFClipboard = true;
std::shared_ptr<dragClass> gDragClassItem;

std::shared_ptr<Picture> iSectionNew;
std::shared_ptr<Picture> iSectionName;
std::shared_ptr<Picture> iSectionDup;
std::shared_ptr<Picture> iSectionMerge;
std::shared_ptr<Picture> iSectionMove;
std::shared_ptr<Picture> iSectionTrash;
std::shared_ptr<Picture> iSectionNewDisabled;
std::shared_ptr<Picture> iSectionNameDisabled;
std::shared_ptr<Picture> iSectionDupDisabled;
std::shared_ptr<Picture> iSectionMergeDisabled;
std::shared_ptr<Picture> iSectionMoveDisabled;
std::shared_ptr<Picture> iSectionTrashDisabled;
// One place for each section button, in the order makeSectionButtonIcons fills them: new, name,
// duplicate, merge, move, trash.
QList<std::shared_ptr<Picture>> iSectionIconPushed{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
std::shared_ptr<Picture> iDragButton;
std::shared_ptr<Picture> iCantEdit;
std::shared_ptr<Picture> iFirst;
std::shared_ptr<Picture> iPrevious;
std::shared_ptr<Picture> iNext;
std::shared_ptr<Picture> iLast;
std::shared_ptr<Picture> iRightTriangle;
std::shared_ptr<Picture> iStylePict;

// Puts each variable defined above back to its starting value; main calls it once the application
// object is gone. Objects held through shared pointers are freed here unless someone else still
// holds them. A new global needs a line here too, or its old value lives on after a reset.
void resetGlobalsModule()
{
    gCurrentDoc = nullptr;
    isActive = false;
    gQuitting = false;
    gIsOpening = false;
    gIsClosing = false;
    gDontHideStyle = false;
    gNumWindowsOpen = -1;

    // A new one-element list, not clear(): after clear() the next item appended would land at
    // index 0 instead of 1, where code that skips the blank element would miss it.
    gOpenLater = oneEmptyElement<std::optional<FolderItem>>();
    gRememberPath = oneEmptyElement<QString>();
    gDefaultOpen.clear();
    gLastRunVersion.clear();
    gTemplate.clear();
    creditString.clear();
    gNoSplashScreen = false;
    gAutomaticUpdate = false;

    gRecentDocs = oneEmptyElement<QString>();
    gRecentDocsMenuItem = oneEmptyElement<QPointer<MenuItem>>();
    gWindowMenuItems = oneEmptyElement<std::shared_ptr<windowItemClass>>();
    gGlossaryMenuItems = oneEmptyElement<QPointer<MenuItem>>();
    gBookmarkMenuItems = oneEmptyElement<QPointer<MenuItem>>();
    gStylesheetMenuItems = oneEmptyElement<QPointer<MenuItem>>();
    // Here clear() is right, as this list starts without a blank element.
    gColorMenuItem.clear();

    gDialogReturn = false;
    editingDefaultHeader = false;
    gTheResult.clear();
    gDialogString.clear();
    // Clearing it would leave an empty name where a fresh start has "Untitled".
    gSectionName = QStringLiteral("Untitled");
    gSectionRange.clear();
    gMoveSectionList.clear();
    gStyle.reset();
    gFontSize = 0;
    gReturnColor = Color();
    gHTMLExport.clear();
    gImportFolder.reset();

    gFind.clear();
    gReplace.clear();
    gFindPressed.clear();
    gFindLimit = true;
    gCaseSensitive = false;
    gFindFast = false;
    gReplaceAll = false;

    gDefaultFont.clear();
    gDefaultSize = 0;
    gDefaultSectionName.clear();
    gDefaultToolbar = false;
    gAutoName = false;
    gAlwaysAddAtEnd = false;
    gSectionDividerText.clear();
    gDefaultDividerStyle.clear();
    gTabWidth.clear();
    gSmartQuotes = false;
    gAutoExpandGlossary = false;
    gGlobalGlossaryExpand = false;
    gGlossaryItems = oneEmptyElement<std::shared_ptr<glossaryClass>>();
    // Drops this reference only; the dictionary itself lasts as long as another holder keeps it.
    gGlobalGlossaryDictionary.reset();
    gDefaultDateFormats.clear();
    gDateTimeGlossaryItem.clear();

    gInfoDisplay = false;
    gDisplayStyleinfo = false;
    gDateClockOn = false;
    gSecondsClock = false;
    gDisplayLines = 0;
    gSectionListFont.clear();
    gSectionListFontSize = 0;
    gFontMenuFont.clear();
    gHelpFont.clear();
    gClickSound = false;
    gWordsPerPage = 0;

    gAutosave = 0;
    gSaveCopyFirst = false;
    gAutoBackup = 0;
    gMaxAutoBackup = 0;
    gAutoBackupLocation.reset();

    gPrintMargins.reset();
    gUseHeader = false;
    gUseFooter = false;
    gNewPageForSection = false;
    gAutoReduce = 0;
    gPrinterSettings.clear();
    printer.reset();
    gPrintPreview = false;

    gColorByName.reset();
    gColorByValue.reset();

    // Replaces the whole list, so one that has grown or shrunk has four null places again.
    gStats = {nullptr, nullptr, nullptr, nullptr};
    gStatsWindowOpen = false;
    gStatsWindowPos.clear();
    gInfoWindowToggle = false;
    gStylePaletteOpen = false;
    gStylePalettePosition.clear();
    gScriptPalette = false;
    gScriptPaletteLocation.clear();
    gSpellingPaletteOpen = false;
    gSpellingWindowPosition.clear();
    gOpenPaletteList.reset();

    gHTMLCreator.clear();
    gHTMLCreatorList = oneEmptyElement<QString>();
    gRTFCreator.clear();
    gHTMLSpecialCharTable = oneEmptyElement<std::shared_ptr<HTMLSpecialCharClass>>();

    gDictionaryAddress.clear();
    gThesaurusAddress.clear();

    gLastCopyText.clear();
    gLastCopyStyle.reset();
    gRTFClipboard = true;
    gDragClassItem.reset();

    // The loop runs over addresses so that reset() reaches the globals themselves. A list of the
    // shared pointers would hold copies, and the globals would keep their pictures. A new single
    // picture has to be added here by hand.
    for (auto *picture : {&iSectionNew,
                          &iSectionName,
                          &iSectionDup,
                          &iSectionMerge,
                          &iSectionMove,
                          &iSectionTrash,
                          &iSectionNewDisabled,
                          &iSectionNameDisabled,
                          &iSectionDupDisabled,
                          &iSectionMergeDisabled,
                          &iSectionMoveDisabled,
                          &iSectionTrashDisabled,
                          &iDragButton,
                          &iCantEdit,
                          &iFirst,
                          &iPrevious,
                          &iNext,
                          &iLast,
                          &iRightTriangle,
                          &iStylePict})
        picture->reset();
    // Keeps six places, so indexes 0 to 5 stay valid after a reset.
    iSectionIconPushed = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

    // The print variables live in a module of their own; passing the reset on lets main clear both
    // sets with one call.
    resetPrintGlobals();
}
