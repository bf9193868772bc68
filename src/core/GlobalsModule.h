#pragma once

// The application-wide state: the front document, the settings the
// preferences file holds while the program runs, the values callers and modal
// dialogs hand to each other, the dynamic menu items, the colour list, the
// statistics rows, the palette positions and the icon pictures.
//
// Everything lives on the event thread and nothing locks it. Arrays keep an
// element 0 that holds nothing, entries start at index 1. Records are shared
// by reference (std::shared_ptr, null = nil); windows and menu items belong to
// the window system and menus, so they are watched (QPointer) or, for the
// document window, cleared by the window itself when it closes.

#include "core/dragClass.h"
#include "core/glossaryClass.h"
#include "core/HTMLSpecialCharClass.h"
#include "core/MarginClass.h"
#include "core/StatsClass.h"
#include "core/styleClass.h"
#include "core/windowItemClass.h"
#include "platform/Color.h"
#include "platform/Dictionary.h"
#include "platform/FolderItem.h"
#include "platform/MenuItem.h"
#include "platform/StyledText.h"

#include <memory>
#include <optional>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class docWindow;
class Picture;
class PrinterSetup;

// Application state and the front document
extern docWindow *gCurrentDoc;
extern bool isActive;
extern bool gQuitting;
extern bool gIsOpening;
extern bool gIsClosing;
extern bool gDontHideStyle;
extern int gNumWindowsOpen;

// Launch, documents to open and the About box
extern QList<std::optional<FolderItem>> gOpenLater;
extern QStringList gRememberPath;
extern QString gDefaultOpen;
extern QString gLastRunVersion;
extern QString gTemplate;
extern QString creditString;
extern bool gNoSplashScreen;
extern bool gAutomaticUpdate;

// Recent documents, Window menu and dynamic submenus
extern QStringList gRecentDocs;
extern QList<QPointer<MenuItem>> gRecentDocsMenuItem;
extern QList<std::shared_ptr<windowItemClass>> gWindowMenuItems;
extern QList<QPointer<MenuItem>> gGlossaryMenuItems;
extern QList<QPointer<MenuItem>> gBookmarkMenuItems;
extern QList<QPointer<MenuItem>> gStylesheetMenuItems;
// No element 0: the colour submenu is rebuilt whole each time.
extern QList<QPointer<MenuItem>> gColorMenuItem;

// Dialog hand-over
extern bool gDialogReturn;
// True while the header and footer dialog edits the preference defaults
// themselves, which leaves it nothing to restore them from.
extern bool editingDefaultHeader;
extern QString gTheResult;
extern QString gDialogString;
extern QString gSectionName;
extern QString gSectionRange;
extern QString gMoveSectionList;
extern std::shared_ptr<styleClass> gStyle;
extern int gFontSize;
extern Color gReturnColor;
extern QString gHTMLExport;
extern std::optional<FolderItem> gImportFolder;

// Find and replace
extern QString gFind;
extern QString gReplace;
extern QString gFindPressed;
extern bool gFindLimit;
extern bool gCaseSensitive;
extern bool gFindFast;
extern bool gReplaceAll;

// New documents, sections and typing
extern QString gDefaultFont;
extern int gDefaultSize;
extern QString gDefaultSectionName;
extern bool gDefaultToolbar;
extern bool gAutoName;
extern bool gAlwaysAddAtEnd;
extern QString gSectionDividerText;
extern QString gDefaultDividerStyle;
extern QString gTabWidth;
extern bool gSmartQuotes;
extern bool gAutoExpandGlossary;
extern bool gGlobalGlossaryExpand;
extern QList<std::shared_ptr<glossaryClass>> gGlossaryItems;
extern std::shared_ptr<Dictionary> gGlobalGlossaryDictionary;
extern QString gDefaultDateFormats;
extern QString gDateTimeGlossaryItem;

// Document window display and sounds
extern bool gInfoDisplay;
extern bool gDisplayStyleinfo;
extern bool gDateClockOn;
extern bool gSecondsClock;
extern int gDisplayLines;
extern QString gSectionListFont;
extern int gSectionListFontSize;
extern QString gFontMenuFont;
extern QString gHelpFont;
extern bool gClickSound;
extern int gWordsPerPage;

// Saving and backups
extern int gAutosave;
extern bool gSaveCopyFirst;
extern int gAutoBackup;
extern int gMaxAutoBackup;
extern std::optional<FolderItem> gAutoBackupLocation;

// Printing
extern std::shared_ptr<MarginClass> gPrintMargins;
extern bool gUseHeader;
extern bool gUseFooter;
extern bool gNewPageForSection;
extern int gAutoReduce;
extern QString gPrinterSettings;
extern std::shared_ptr<PrinterSetup> printer;
extern bool gPrintPreview;

// Colours
extern std::shared_ptr<Dictionary> gColorByName;
extern std::shared_ptr<Dictionary> gColorByValue;

// Statistics, palettes and window positions
extern QList<std::shared_ptr<StatsClass>> gStats;
extern bool gStatsWindowOpen;
extern QString gStatsWindowPos;
extern bool gInfoWindowToggle;
extern bool gStylePaletteOpen;
extern QString gStylePalettePosition;
extern bool gScriptPalette;
extern QString gScriptPaletteLocation;
extern bool gSpellingPaletteOpen;
extern QString gSpellingWindowPosition;
extern std::shared_ptr<Dictionary> gOpenPaletteList;

// HTML and RTF output
extern QString gHTMLCreator;
extern QStringList gHTMLCreatorList;
extern QString gRTFCreator;
extern QList<std::shared_ptr<HTMLSpecialCharClass>> gHTMLSpecialCharTable;

// Web lookups: the https base addresses (scheme and host) of the online
// dictionary and thesaurus that Look Up sends a word to.
extern QString gDictionaryAddress;
extern QString gThesaurusAddress;

// Copy, clipboard and drag
extern QString gLastCopyText;
extern std::shared_ptr<StyledText> gLastCopyStyle;
extern bool gRTFClipboard;
extern std::shared_ptr<dragClass> gDragClassItem;

// Icon pictures
extern std::shared_ptr<Picture> iSectionNew;
extern std::shared_ptr<Picture> iSectionName;
extern std::shared_ptr<Picture> iSectionDup;
extern std::shared_ptr<Picture> iSectionMerge;
extern std::shared_ptr<Picture> iSectionMove;
extern std::shared_ptr<Picture> iSectionTrash;
extern std::shared_ptr<Picture> iSectionNewDisabled;
extern std::shared_ptr<Picture> iSectionNameDisabled;
extern std::shared_ptr<Picture> iSectionDupDisabled;
extern std::shared_ptr<Picture> iSectionMergeDisabled;
extern std::shared_ptr<Picture> iSectionMoveDisabled;
extern std::shared_ptr<Picture> iSectionTrashDisabled;
// Elements 0 to 5: the pressed looks of the six section buttons, in order.
extern QList<std::shared_ptr<Picture>> iSectionIconPushed;
extern std::shared_ptr<Picture> iDragButton;
extern std::shared_ptr<Picture> iCantEdit;
extern std::shared_ptr<Picture> iFirst;
extern std::shared_ptr<Picture> iPrevious;
extern std::shared_ptr<Picture> iNext;
extern std::shared_ptr<Picture> iLast;
extern std::shared_ptr<Picture> iRightTriangle;
extern std::shared_ptr<Picture> iStylePict;

// Puts every property back to its initial value and releases what the
// properties hold. The program runs it when it ends, so records, pictures and
// menus are gone before the framework they depend on; tests run it between
// cases.
void resetGlobalsModule();
