#pragma once

#include "core/AttributesClass.h"
#include "core/DocumentModel.h"
#include "export/htmlExport.h"
#include "platform/StyledText.h"
#include "platform/Window.h"
#include "stats/statisticsCounts.h"
// Whole: every room that reaches the section buttons through the window
// uses them as the canvases they are.
#include "text/canvasIconClass.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class Canvas;
class documentHost;
class EditField;
class EFSpellingClass;
class Listbox;
class myEditClass;
class QFrame;
class spellingHost;
class TextHost;
class Timer;
class Toolbar;
class ToolbarItem;

// The document window: it owns the document it shows (the DocumentModel it
// derives from), shows one section at a time in wpText, and carries the
// commands of the menus. The modified flag goes through textHasChanged.
//
// The section shown in wpText is live there; its TextClass copy is brought
// up to date by storeShownSection when the list switches away and before
// anything reads the document. The HTML export's statics are its own
// names too (HTMLexporter, a base with no data), and so are the statistics
// counts (statisticsCounts).
class docWindow : public Window, public DocumentModel, public statisticsCounts, public HTMLexporter
{
    Q_OBJECT
public:
    // Made and destroyed in docwindow/docWindow.cpp.
    docWindow();
    ~docWindow() override;

    // The window's own design size and limits.
    static constexpr int kDesignWidth = 630;
    static constexpr int kDesignHeight = 439;
    // Its smallest size and largest frame: documentHost::kMinWidth, kMinHeight, kMaxSize.

    // ---- What other rooms need of the window: the hosts declared in
    // docwindow/docWindowHosts.h, handed out here
    // What the document readers and writers need of it.
    documentHost &storageHost() { return *m_storageHost; }
    const documentHost &storageHost() const { return *m_storageHost; }
    // What the spelling menu and palette need of it.
    spellingHost &spellingSide() { return *m_spellingHost; }
    // What the style dialogs, the view windows, the text tools' turn-taking
    // and the text area's own commands need of it.
    TextHost &textHost() { return *m_textHost; }

private:
    // Made first and gone last, so that whatever the controls do as they go
    // still finds them.
    std::unique_ptr<documentHost> m_storageHost;
    std::unique_ptr<spellingHost> m_spellingHost;
    std::unique_ptr<TextHost> m_textHost;

public:
    // ---- Window state (data, set by the files that use it) -------------
    QString theDate;
    int undoSelStart = 0;
    int undoSelLength = 0;
    // Ticks of the last editing activity; the idle tests measure from it.
    qint64 typingTime = 0;
    int oldColumn = 0;
    int oldX = 0;
    int oldCategory = 0;
    bool notFound = false;
    int replaceCount = 0;
    std::shared_ptr<AttributesClass> theAttributes;
    // The toolbar is made shown, so the flag starts true with it: a document
    // that stores no toolbar state opens as the window shows it.
    bool gToolbar = true;
    QString exportKind;
    bool pressed = false;
    bool dragging = false;
    bool doingUndo = false;
    int theOriginalDragSection = 0;
    int previousSection = -1;
    int lastSection = 0;
    bool listCollapsed = false;
    qint64 clickTime = 0;
    bool dontSave = false;
    QString saveString;
    // Always false: nothing sets it true and nothing reads it; the document
    // writer makes its copy first and finishes its save without looking.
    bool backingUp = false;
    // Nothing assigns it: every window opens in view mode 0.
    int initialToolbarView = 0;
    bool OkayToDrawInfo = false;
    bool clipDragging = false;
    QString bufferedInfo;
    QString theCheckedFont;
    QString theError;
    qint64 suspendInfoDraw = 0;

    // ---- Controls (made by CreateControls, docwindow/docWindow.cpp, and
    // never replaced)
    std::unique_ptr<Toolbar> ToolbarCanvas;
    ToolbarItem *saveButton = nullptr;
    ToolbarItem *openButton = nullptr;
    ToolbarItem *printButton = nullptr;
    ToolbarItem *separatorButton1 = nullptr;
    ToolbarItem *CaseButton = nullptr;
    ToolbarItem *bulletButton = nullptr;
    ToolbarItem *separatorButton2 = nullptr;
    ToolbarItem *infoButton = nullptr;
    ToolbarItem *findButton = nullptr;
    ToolbarItem *bookmarkButton = nullptr;
    ToolbarItem *glossaryButton = nullptr;
    ToolbarItem *separatorButton3 = nullptr;
    std::array<ToolbarItem *, 4> Button{};
    ToolbarItem *colorButton = nullptr;

    std::unique_ptr<Listbox> topicsList;
    std::unique_ptr<EditField> wpText;
    // The spelling layer of wpText, which owns it.
    EFSpellingClass *wpTextSpelling = nullptr;
    // The text area's selection length at its last selection change, and
    // whether its text or selection length changed since the statistics
    // were last counted.
    struct TextAreaState
    {
        int oldSelSize = 0;
        bool changed = false;
    };
    TextAreaState wpTextState;
    std::unique_ptr<QFrame> Separator1;
    // Work fields, never shown: parsed RTF and one-section staging in
    // hiddenEdit (the RTF reader's target, made by setHiddenEditMaker),
    // joined sections and inline-code cleaning in hiddenEdit4.
    std::unique_ptr<EditField> hiddenEdit;
    std::unique_ptr<myEditClass> hiddenEdit4;
    // How each window makes its hidden field hiddenEdit; the export room
    // installs its RTF target here when the application starts.
    static void setHiddenEditMaker(std::function<std::unique_ptr<EditField>()> maker);
    std::array<std::unique_ptr<canvasIconClass>, 6> sectionCanvas;
    std::unique_ptr<Canvas> moveBar;
    std::unique_ptr<Canvas> timeDisplay;
    std::unique_ptr<Canvas> dateDisplay;
    std::unique_ptr<Canvas> infoDisplay;
    std::unique_ptr<Timer> clockTimer;
    std::unique_ptr<Timer> autosaveTimer;
    std::unique_ptr<Timer> AutoBackTimer;
    std::unique_ptr<Timer> statsTimer;

    // ---- Window events (docwindow/docWindow.cpp) ------------------------
    void onOpen() override;
    void onClose() override;
    bool onCancelClose(bool appQuitting) override;
    void onActivate() override;
    void onDeactivate() override;
    bool onMouseDown(int x, int y) override;
    void onResized() override;
    // The menus' state (docwindow/docWindow_menuEnabling.cpp).
    void onEnableMenuItems() override;

    // ---- Modified flag (docwindow/docWindow.cpp) ------------------------
    void textHasChanged(bool flag);
    bool textHasChanged() const { return theTextHasChanged; }
    void updateSaveButton();

    // ---- Status line (docwindow/docWindow_status.cpp) -------------------
    void drawTime(const QString &text);
    void drawDate(const QString &text);
    void drawClocks();
    // Shows text on the info line, shortened with "..." to fit; "" clears it.
    void drawInfo(const QString &text);
    // What the info line shows now; the status canvases paint from these.
    QString infoText() const { return m_infoText; }
    QString timeText() const { return m_timeText; }
    QString dateText() const { return m_dateText; }
    // The whole window drawn again (docwindow/docWindow.cpp).
    void updateDisplay();

    // ---- Save, Save As and close (docwindow/docWindow_save.cpp) ---------
    void doSaveAs();
    bool doFileClose();
    void doFileSave(const std::optional<FolderItem> &file);
    void saveTheFile(const FolderItem &file);

    // ---- One-level undo (docwindow/docWindow_undo.cpp) ------------------
    void doUndo();
    void saveUndo();
    // The undo snapshot's text and a copy of its runs. The text area keeps
    // the snapshot that saveUndo takes, and makes these only when asked;
    // after an Undo they are the copy of what the Undo replaced.
    QString undoText() const;
    std::shared_ptr<StyledText> undoStyle() const;

    // ---- Columns, toolbar (docwindow/docWindow_columns.cpp,
    // docwindow/docWindow_toolbar.cpp)
    void adjustColumns(int column);
    void changeCollapsedState();
    void updateToolbar();
    void updateToolbar(int height);
    int toolbarCanvasView() const;
    void toolbarCanvasHide(bool hidden);
    void toolbarCanvasChangeView(int view);

    // ---- View windows (docwindow/docWindow_views.cpp) -------------------
    void renameWindow(int n, const QString &newName);
    void checkWindows();
    bool closeViewWindows(const QString &prefix);
    void doOpenViewWindow(int n);
    // The view windows of this document, by owner rather than by title.
    QList<Window *> viewWindows() const;

    // ---- Timers, autosave and backup (docwindow/docWindow_timers.cpp) ---
    void resetSaveTimer();
    void resetAutobackTimer();
    void doAutoBackup();
    void suspendTimers(bool suspend);

    // ---- Sections (sections/docWindow_section*.cpp) ---------------------
    // Stores wpText into the shown section and shows the selected one.
    void topicsList_Change();
    // Appends a section with its row; its number.
    int appendSection(const std::shared_ptr<TextClass> &section);
    // When storeShownSection brings the text area into the model.
    enum class StoreShown {
        // Into the record of the section last shown, whatever the list
        // selects now: the list switch, the savers.
        Always,
        // Into the selected section's record when the text area shows it,
        // style-only edits included; else the selected row is shown again.
        // What a command reads the whole document after.
        Selected,
        // As Selected, and only when the document has edits: an unmarked
        // document has its records up to date.
        WhenEdited,
        // Into the selected section's record when its text differs from the
        // text area's.
        WhenTextDiffers,
    };
    void storeShownSection(StoreShown when = StoreShown::Always);
    // Binds the section commands of the menus to this window.
    void addSectionMenuHandlers();

    // The section store: theText and topicsList move together.
    int addTopic(const QString &name);
    // Throws RuntimeException when no row is selected.
    void delTopic();
    void swap(int a, int b);
    // The first section of that name (case ignored); 1 when there is none.
    int returnSectionNumber(const QString &name) const;
    // name, or name + " " + the smallest number that no section bears.
    QString returnValidName(const QString &name) const;
    // 1 to ListCount for a height in the list; 0 for an empty list.
    int returnRow(int x, int y) const;

    // The section list's handlers.
    void topicsList_Open();
    bool topicsList_KeyDown(const QString &key);
    bool topicsList_MouseDown(int x, int y);
    void topicsList_MouseUp(int x, int y);
    void topicsList_DoubleClick();
    void topicsList_MouseEnter();
    void topicsList_MouseMove(int x, int y);
    void topicsList_MouseExit();

    // The section commands; each reaches the user only through its dialogs.
    void menuAddSection();
    void doRenameSection();
    void doRenameSection2(int sectionNumber, const QString &newName);
    void menuDuplicateSection();
    void menuMergeSections();
    void menuRearrangeSections();
    void menuRearrangeSections2(const QString &selectName);
    void menuDeleteSection(bool withoutAsking);
    // The name request for a new section: the confirmed name, "" when cancelled.
    QString askSectionName(const QString &proposal);

    // The six section buttons: 0 new, 1 rename, 2 duplicate, 3 merge,
    // 4 rearrange, 5 delete.
    void updateSectionIcons(bool force);
    void sectionIconDisable(int index, bool disable, bool force);
    bool sectionIconDisabled(int index) const;
    void sectionCanvas_Open(int index);
    bool sectionCanvas_MouseDown(int index, int x, int y);
    void sectionCanvas_MouseDrag(int index, int x, int y);
    void sectionCanvas_MouseUp(int index, int x, int y);
    void sectionCanvas_MouseEnter(int index);
    void sectionCanvas_MouseExit(int index);
    void sectionCanvas_Paint(int index, class Graphics &g);

    // Range choice and combining into hiddenEdit4 by exportKind.
    void loadSelectionRange();
    // sections/sectionCombiner.h into hiddenEdit4, emptied when stopped.
    bool combineSections();
    // The same for chosenText; several sections make kind the exportKind.
    bool loadChosenSections(const QString &kind);
    StyleRun createSectionDividerStyleRun(const QString &text) const;

    // Sections made with a content.
    void addDroppedSection(const QString &name, const QString &text,
                           const std::shared_ptr<StyledText> &styled);
    void addDroppedText();
    void addDroppedClipping(const QString &text, const std::shared_ptr<StyledText> &styled);

    // Dragging rows and drops (sections/docWindow_sectionDrag.cpp).
    bool topicsList_DragRow(class DragItem &drag, int row);
    // False: the list then moves the row itself.
    bool topicsList_DragReorderRows(int newPosition, int parentRow);
    void topicsList_DropObject(class DragItem &obj, int action);
    void sectionCanvas_DropObject(int index, class DragItem &obj, int action);

    // The list's contextual menu and the colour tags it sets.
    bool topicsList_ConstructContextualMenu(class MenuItem &base, int x, int y);
    bool topicsList_ContextualMenuAction(class MenuItem &hitItem);
    // A menu choice by its text; the colour items act on section tagRow + 1.
    void listContextualMenu_Action(const QString &itemText, int tagRow);
    // The colour tag swatch and the selected row's lines, under the text.
    bool topicsList_CellTextPaint(class Graphics &g, int row, int column, int x, int y);

    // ---- Cursor and word selection (text/docWindow_cursor.cpp) ----------
    int moveCursor(const QString &kind, int position);
    // Selects the paragraph of wpText that holds the selection start.
    void selectCurrentParagraph();
    int changeWord(int start, int length, const QString &text);

    // ---- Text area keys (text/docWindow_textKeys.cpp) -------------------
    bool wpText_KeyDown(const QString &key);

    // ---- Text area mouse, selection and change (text/docWindow_textEvents.cpp)
    bool wpText_MouseDown(int x, int y);
    void wpText_MouseMove(int x, int y);
    void wpText_MouseEnter();
    static QString addressOfClickedWord(const QString &word);

    // ---- Find and replace (text/docWindow_find.cpp) ---------------------
    // They read gFind, gReplace, gFindPressed, gFindLimit, gCaseSensitive
    // and gFindFast, which the find dialog or a script leaves there. An empty
    // search text only beeps; with no section selected nothing happens.
    void FindIt();
    void FindAndReplaceIt(bool showMessages);
    void ConvertFind(bool toCharacters);
    // One find or replace step in the text area; a miss sets notFound.
    void FindCurrent();
    void ReplaceCurrent();
    // The find dialog, then what its button asked for.
    void runFindDialog();
    void runFindAgain();
    void findButton_Action();
    // The find button follows the section selection.
    void updateFindButton();

    // ---- Style and attribute tools (text/docWindow_styleTools.cpp) ------
    void doStyleButton(int index);
    void applyStyle(int index);
    // The first style of that name (case ignored), from 1; 0 when none.
    int returnStyleIndex(const QString &name) const;
    int returnDefaultStyle() const;
    void menuDoCopyAttributes();
    void menuDoPasteAttributes();
    // Checks the Font menu's item of that name; an unknown font checks none.
    void updateFontMenu(const QString &fontName);

    // ---- Case and paragraph tools (text/docWindow_caseParagraph.cpp) ----
    void doCase(int kind);
    void doCase(const QString &name);
    // The sentence case of a lower-case text: words split at blanks only.
    static QString sentenceCase2(const QString &text);
    void doParagraph(int kind);
    void doParagraph(const QString &name);
    // "#" numbers the block's non-empty lines, anything else bullets them.
    void bulletReplace(const QString &marker);
    void paragraphSort(bool reverse);

    // ---- Conversions and quotes (text/docWindow_conversions.cpp) --------
    void conversionFunctions(const QString &kind);
    void FastConvertSmartQuotes();
    void fastConvertDumbQuotes();
    bool _ConvertSmartQuotes_Action();
    bool _ConvertDumbQuotes_Action();

    // ---- Dates, lookups and speech (text/docWindow_lookups.cpp) ---------
    void lookupDef(const QString &text);
    void lookupSyn(const QString &text);

    // ---- Text area contextual menu (text/docWindow_contextMenu.cpp) -----
    // Appends the window's items after the text area's own; false always.
    bool wpText_ConstructContextualMenu(class MenuItem &base, int x, int y);
    // Carries out a chosen item of the window's; false always.
    bool wpText_ContextualMenuAction(class MenuItem &item);
    // The same commands by an item's text.
    void editContextualMenu_Action(const QString &item);

    // ---- Bookmark, link, contents and swap commands (docwindow/docWindow_bookmarkCommands.cpp)
    void menuInsertBookmark();
    void menuClearSectionBookmarks();
    void menuClearAllBookmarks();
    void menuInsertLink();
    void menuInsertTableOfContents();
    void menuTwiddle();

    // ---- Type, insert, default-style and forwarding commands (docwindow/docWindow_forwardCommands.cpp)
    // Each acts on the selection of the shown section. The array items take
    // the index of the chosen item.
    // Size N of the Size submenu, or font N of the Font menu, over the
    // selection; undoable, marks the document.
    void menuTypeSize(int index);
    void menuTypeFont(int index);
    // Plain and black, as the toolbar's plain button.
    void menuStylePlain();
    void menuColorItem(int index);
    void menuInsertDate();
    void menuInsertTime();
    // A page break or centring code at the start of the selection, which stays.
    void menuInsertPageBreak();
    void menuInsertCenterTag();

    bool menuSetAllToDefault();

    // The commands passed on to the window, the text tools or the platform.
    bool menuRevertToSaved();
    void menuLookupDefinition();
    void menuLookupSynonym();
    // Speaks the selection, or the whole section when nothing is selected.
    void menuSpeakText();
    void speakText(const QString &text);
    void menuOpenViewWindow();
    void menuToolbarView(int view);
    void menuPrintPreview();
    void menuRescanBookmarks();
    bool menuImportFolder();
    bool menuImportFile();

    // A size of the user's own, asked for in the font size dialog
    // (text/docWindow_typeSizeOther.cpp).
    void menuTypeSizeOther();

    // ---- Section copy and HTML marking (docwindow/docWindow_copyCommands.cpp)
    bool _EditCopySections_Action();
    bool _UtilitiesMarkasHTML_Action();
    QStringList dropMissingSectionNames();
    // The insert codes expanded in one run of HTMLHandleInsert; 0 before each.
    int nestedCount = 0;

    // ---- Inline codes (text/docWindow_inlineCodes.cpp)
    // The passes of text/inlineCodes.h over hiddenEdit4 (this document's sections).
    void HTMLHandleInsert();
    void removeCodes();
    void removeBookmarkCodes();
    void removeInsertCodes();
    void removeHCodes();

    // ---- Bookmarks and links (text/docWindow_bookmarks.cpp)
    void buildNamedBookmarks();
    bool findNamedBookmark(const QString &code);
    bool findNextBookmark();
    bool isHotLink(const QString &text);
    void chooseBookmark(const QString &name);
    void bookmarkButton_Change(const QString &text, int index);
    bool _bookmarkMenuItem_Action(int index);
    bool _JumptoBookmark_Action();

    // ---- Glossary entries and expansion (text/docWindow_glossary.cpp)
    void processGlossaryItem();
    void doGlossaryItem(int index);
    static int returnGlossaryItem(const QString &abbreviation);
    static int returnGlobalGlossaryItem(const QString &abbreviation);
    void doGlobalGlossaryItem(int index);
    QString doGlossaryReplace(const QString &entryText);
    void buildGlossaryMenu();
    bool _glossaryMenuItem_Action(int index);

    // The glossary editor command (text/docWindow_glossaryEditor.cpp).
    bool _EditGlossary_Action();

    // ---- Style palette and editor hand-over (text/docWindow_stylesheet.cpp)
    void menuWindowStylesheet();
    bool _WindowStylesheet_Action();

    // ---- Statistics (stats/docWindow_statistics.cpp, stats/docWindow_infoLine.cpp)
    // countEm: stats/statisticsCounts.h.
    void loadInfo(int i);
    // loadInfo(i) for every section, in order.
    void loadInfo();
    // The characters of all section texts.
    int returnTotalBytes() const;
    void gatherStats(bool allSections);
    // The statistics and style of the selection on the info line.
    void updateStats();
    // The statistics window (stats/docWindow_statsWindow.cpp).
    bool _UtilitiesInfo_Action();
    // The toolbar's "Statistics": the same, every section with Option held.
    void infoButton_Action();
    void showStatsWindow();
    // Lists gStats again in the statistics window when it is open.
    static void refreshStatsWindow();

    // ---- Text and RTF export (export/docWindow_export.cpp)
    bool _ExportasText_Action();
    bool _ExportasRTFMenu_Action();
    void textExportSection();
    void textExportAll();
    void RTFExportSection();
    void RTFExportAll();
    // The section a one-section export writes; its name is proposed when no
    // section is selected in the list.
    QString exportSectionName;

    // ---- PalmDOC (export/docWindow_export.cpp) ---------------------------
    bool _ExportasPalmDOC_Action();

    // ---- HTML export (export/docWindow_export.cpp, over export/html*.h) ---
    // The export's conversions over the work fields; the statics of
    // export/html*.h come with HTMLexporter.
    void HTMLReplaceSpecialChars();
    // changeCtoCenter in hiddenEdit4.
    void HTMLChangeCtoCenter();
    std::optional<QString> exportHTMLnew(bool keepFonts, bool lcase, bool showProgress);
    void exportHTMLRoutine();
    bool _ExportasHTML_Action();

    // ---- Import of files and folders (export/docWindow_import.cpp) -------
    // How one import of a file ended.
    enum class ImportEnd { Added, NoFile, NotAdded, NoText, Unreadable, DamagedPalmDoc, Refused };
    ImportEnd importFile(const std::optional<FolderItem> &file, QStringList *leftOut = nullptr);
    void importDoc();
    std::optional<StyledText> readDroppedFile(const FolderItem &file, bool *damaged);
    // RTF that another program offers with a drop, read as an RTF file is.
    StyledText readDroppedRtf(const QByteArray &rtf);

    // ---- Printing (printing/docWindow_print.cpp) --------------------------
    void menuPrintSection();
    void menuPrintAllSections();
    // Section n's text, cleaned of its codes, to the print window.
    void printOneSection(int n);
    void copyDocHeadToPrintHead();
    void copyPrintHeadToDocHead();
    static bool printJobRunning();

    // ---- Preferences (prefs/docWindow_prefs.cpp) -------------------------
    bool _fileDocumentPreferences_Action();
    bool _FileEditHeadersFooters_Action();
    void preferencesSaved();
    // The application's settings (prefs/docWindow_preferences.cpp).
    bool _filePreferences_Action();

    // ---- Menu handlers of this window (docwindow/docWindow_commands.cpp) -
    void AddMenuHandlers();
    bool _EditSelectAll_Action();
    bool _EditCopyAttributes_Action();
    bool _EditPasteAttributes_Action();
    bool _CheckSpelling_Action();
    bool _UtilitiesFind_Action();
    bool _UtilitiesFindAgain_Action();
    bool _TypeFontFont_Action(int index);
    bool _TypeSizeSize_Action(int index);
    bool _stylesheetItem_Action(int index);
    bool _InsertTime_Action();
    bool _InsertDate_Action();
    bool _InsertPageBreak_Action();
    bool _InsertCenterTag_Action();
    bool _CaseItem_Action(int index);
    bool _ParagraphItem_Action(int index);
    bool _UtilitiesSpeakText_Action();
    bool _UtilitiesLookupDefinition_Action();
    bool _UtilitiesLookupSynonym_Action();
    // The file, undo, toolbar, view and style items (docwindow/docWindow.cpp).
    bool _FileSave_Action();
    bool _FileSaveAs_Action();
    bool _FileClose_Action();
    bool _EditUndo_Action();
    bool _EditShowButtonbar_Action();
    bool _ToolbarIconText_Action();
    bool _ToolbarIconOnly_Action();
    bool _ToolbarTextOnly_Action();
    bool _FileMakeBackup_Action();
    bool _FileRevert_Action();
    bool _UtilitiesOpenViewWindow_Action();
    bool _StyleBold_Action();
    bool _StyleItalic_Action();
    bool _StyleUnderline_Action();
    bool _StylePlain_Action();
    bool _ColorItem_Action(int index);
    // Page Setup (docwindow/docWindow_pageSetup.cpp).
    bool _FilePageSetup_Action();

    // ---- Control event handlers, each with its control's file -----------
    // The toolbar (docwindow/docWindow_toolbar.cpp).
    void ToolbarCanvas_ToolbarHidden(bool hidden, int height);
    void ToolbarCanvas_ViewChanged(int height);
    void saveButton_Action();
    void openButton_Action();
    void Button_Action(int index);
    void colorButton_Change(const QString &text, int position);
    void colorButton_MouseEnter();
    void bookmarkButton_MouseEnter();
    void glossaryButton_MouseEnter();

    // The text area (text/docWindow_textEvents.cpp).
    void wpText_Open();
    void wpText_TextChange();
    void wpText_SelChange();
    void wpText_BeforeUserEdit();

    // The column divider (docwindow/docWindow_columns.cpp).
    void moveBar_Open();
    void moveBar_MouseEnter();
    void moveBar_MouseExit();
    bool moveBar_MouseDown(int x, int y);
    void moveBar_MouseDrag(int x, int y);
    void moveBar_MouseUp(int x, int y);
    // Where the drag guides stand now; none while no drag shows them.
    std::optional<int> dragGuideColumn() const { return m_guideColumn; }

    // The status line (docwindow/docWindow_status.cpp).
    bool timeDisplay_MouseDown(int x, int y);
    bool dateDisplay_MouseDown(int x, int y);
    void infoDisplay_MouseEnter();
    bool infoDisplay_MouseDown(int x, int y);
    void insertDateOrTime(int kind);

    // The timers (docwindow/docWindow_timers.cpp).
    void clockTimer_Action();
    void autosaveTimer_Action();
    void AutoBackTimer_Action();
    void statsTimer_Action();

private:
    // The controls and their places (docwindow/docWindow.cpp).
    void Layout();
    void CreateControls();
    // Puts the spelling layer on the text area
    // (docwindow/docWindow_spellingHost.cpp).
    void attachSpelling();
    // Width and height of the window's content, which the layout rules call
    // the window's own.
    int windowWidth() const { return contentWidth(); }

    bool theTextHasChanged = false;

    // Sections (sections/docWindow_section*.cpp).
    void createSectionButtons();
    // A section is being put into the text area: that is no edit.
    bool m_showingSection = false;
    void bindSectionList();
    // The records of the last range choice, with the range text they stand
    // for, so that sections of one name stay told apart.
    QList<std::shared_ptr<TextClass>> m_rangeChoice;
    QString m_rangeChoiceText;
    QList<std::shared_ptr<TextClass>> chosenSections() const;
    // The last range choice holds a section at least, though the section
    // may be gone since: a choice of one section with an empty name reads
    // as an empty range text, yet is one.
    bool rangeChosen() const;
    // The section number of a record; 0 when it is no longer in the document.
    int sectionNumberOf(const std::shared_ptr<TextClass> &section) const;
    // The section shown before the rearrange dialog opened, selected again
    // afterwards even when another section bears its name.
    std::shared_ptr<TextClass> m_shownBeforeRearrange;
    // The drag, drop and contextual-menu handlers of the list and buttons.
    void bindSectionDragAndMenu();

    // Toolbar (docwindow/docWindow_toolbar.cpp).
    void createToolbar();

    // Splitter and columns (docwindow/docWindow_columns.cpp).
    void createSplitter();
    std::optional<int> m_guideColumn;
    // The two drag guides, shown over the other controls at a column, or
    // hidden when placed at none.
    std::array<std::unique_ptr<QFrame>, 2> m_guides;

    // Status line (docwindow/docWindow_status.cpp).
    void createStatusLine();
    QString m_infoText;
    QString m_timeText;
    QString m_dateText;
    // The info line's text before it was fitted, and the width it was fitted to.
    QString m_infoWanted;
    int m_infoFittedWidth = -1;

    // Timers and backup (docwindow/docWindow_timers.cpp).
    void createTimers();

    // Text area mouse (text/docWindow_textEvents.cpp).
    // A Ctrl+click is choosing its word; the selection it makes is no
    // Ctrl-selection of its own.
    bool m_clickingWord = false;

    // Undo (docwindow/docWindow_undo.cpp).
    // Whether Undo would change the text area: a snapshot with text, or an
    // empty snapshot of a section typed into since.
    bool undoOffered() const;
    // Leaves nothing to undo, after work that Undo cannot take back whole.
    void dropUndo();
    // The snapshot as a copy, for when the text area keeps none.
    QString m_undoText;
    std::shared_ptr<StyledText> m_undoStyle;

    // View windows (docwindow/docWindow_views.cpp).
    // Gives this document's view windows its present title.
    void retitleViewWindows();
};
