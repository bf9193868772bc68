#pragma once

// The menu bar's items by name, for every room that enables, checks or
// invokes one. The application's menu bar defines them (app/menuItemAccess.cpp
// and app/dynamicMenuItems.cpp); the rooms ask for an item here and never
// reach the application for it.

class MenuItem;
class QString;

// Every item of the application's menu bar by its own name, and the
// elements of the item arrays by name and Index. Each call looks the item up
// in the bar as it is now, so an element closed in between is gone: null
// when there is no such item (a negative index included). Nothing is kept,
// so call again rather than holding on to an item. Throws NilObjectException
// before the application and its menu bar exist.

// File
MenuItem *FileNew();
MenuItem *FileOpen();
MenuItem *FileOpenRecent();
MenuItem *FileOpenTemplate();
MenuItem *FileClose();
MenuItem *FileSave();
MenuItem *FileSaveAs();
MenuItem *FileRevert();
MenuItem *FileMakeBackup();
MenuItem *FileImport();
MenuItem *ImportFolder();
MenuItem *ImportFile();
MenuItem *FileExport();
MenuItem *ExportasText();
MenuItem *ExportasHTML();
MenuItem *ExportasRTFMenu();
MenuItem *ExportasPalmDOC();
MenuItem *FileDocumentPreferences();
MenuItem *FileEditHeadersFooters();
MenuItem *FilePageSetup();
MenuItem *FilePrint();
MenuItem *FilePrintAll();
MenuItem *FilePrintPreview();

// Edit
MenuItem *EditUndo();
MenuItem *EditCut();
MenuItem *EditCopy();
MenuItem *EditCopySections();
MenuItem *EditPaste();
MenuItem *EditClear();
MenuItem *EditCopyAttributes();
MenuItem *EditPasteAttributes();
MenuItem *EditTwiddle();
MenuItem *EditSelectAll();
MenuItem *UtilitiesFind();
MenuItem *UtilitiesFindAgain();
MenuItem *EditToolbar();
MenuItem *EditShowButtonbar();
MenuItem *ToolbarIconText();
MenuItem *ToolbarIconOnly();
MenuItem *ToolbarTextOnly();

// Type
MenuItem *TypeFont();
MenuItem *TypeSize();
MenuItem *TypeSizeOther();
MenuItem *TypeStyle();
MenuItem *StylePlain();
MenuItem *StyleBold();
MenuItem *StyleItalic();
MenuItem *StyleUnderline();
MenuItem *TypeColor();
MenuItem *TypeStylesheets();
MenuItem *TypeSetAllDefault();

// Section Tools
MenuItem *AddSection();
MenuItem *RenameSection();
MenuItem *DuplicateSection();
MenuItem *UtilitiesMergeSections();
MenuItem *UtilitiesRearrangeSections();
MenuItem *RemoveSection();
MenuItem *UtilitiesOpenViewWindow();

// Utilities
MenuItem *InsertBookmark();
MenuItem *UtilitiesBookmarks();
MenuItem *JumptoBookmark();
MenuItem *UtilitiesClear();
MenuItem *ClearSectionBookmarks();
MenuItem *ClearAllBookmarks();
MenuItem *UtilitiesRescan();
MenuItem *EditGlossary();
MenuItem *UtilitiesGlossaryItems();
MenuItem *UtilitiesInsert();
MenuItem *InsertTime();
MenuItem *InsertDate();
MenuItem *InsertPageBreak();
MenuItem *InsertCenterTag();
MenuItem *InsertLink();
MenuItem *InsertTableofContents();
MenuItem *UtilitiesConvert();
MenuItem *ConvertSmartQuotes();
MenuItem *ConvertDumbQuotes();
MenuItem *ConvertIndent();
MenuItem *ConvertUnindent();
MenuItem *ConvertFormParagraphs();
MenuItem *ConvertReturnstoDoubleReturns();
MenuItem *ConvertDoubleReturnstoReturn();
MenuItem *ConvertLineFeedstoReturns();
MenuItem *ConvertSpaceRuns();
MenuItem *ConvertRemoveEmailQuotes();
MenuItem *ConvertStripHTML();
MenuItem *ConvertStripLineFeeds();
MenuItem *UtilitiesCase();
MenuItem *UtilitiesParagraph();
MenuItem *UtilitiesMarkasHTML();
MenuItem *UtilitiesInfo();
MenuItem *CheckSpelling();
MenuItem *UtilitiesSpeakText();
MenuItem *UtilitiesLookupDefinition();
MenuItem *UtilitiesLookupSynonym();

// Window
MenuItem *WindowStylesheet();
MenuItem *WindowShowScriptsPalette();
MenuItem *WindowCycleThroughWindows();

// Help
MenuItem *HelpCheckWebsiteforUpdates();
MenuItem *HelpEmailBugReport();
MenuItem *HelpGotoVDSWebsite();
MenuItem *HelpInstructions();
MenuItem *HelpZEZavureingManual();
MenuItem *HelpShowSupportFolder();

// Item arrays; element 0 is the one the bar defines, the placeholder of a
// dynamic array included, whether shown or hidden.
MenuItem *RecentMenuItem(int index);
MenuItem *TypeFontFont(int index);
MenuItem *TypeSizeSize(int index);
MenuItem *ColorItem(int index);
MenuItem *stylesheetItem(int index);
MenuItem *bookmarkMenuItem(int index);
MenuItem *glossaryMenuItem(int index);
MenuItem *CaseItem(int index);
MenuItem *ParagraphItem(int index);
MenuItem *windowMenuItem(int index);

// The Font submenu's item of that name (case ignored), found through a map
// of names that is made again only when the submenu's items change; null
// when no font has that name.
MenuItem *fontMenuItemNamed(const QString &name);
