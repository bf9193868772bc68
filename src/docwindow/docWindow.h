#pragma once

#include "core/AttributesClass.h"
#include "core/DocumentModel.h"
#include "platform/StyledText.h"
#include "platform/Window.h"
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
// anything reads the document.
class docWindow : public Window, public DocumentModel
{
    Q_OBJECT
public:
    docWindow();
    ~docWindow() override;

    // The window's own design size and limits.
    static constexpr int kDesignWidth = 630;
    static constexpr int kDesignHeight = 439;
    // Its smallest size and largest frame: documentHost's kMinWidth,
    // kMinHeight and kMaxSize.

    // ---- What other rooms need of the window (docwindow/docWindowHosts.h)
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
    // ---- Window state --------------------------------------------------
    QString theDate;
    // The undo snapshot's text and a copy of its runs. The text area keeps
    // the snapshot that saveUndo takes, and makes these only when asked;
    // after an Undo they are the copy of what the Undo replaced.
    QString undoText() const;
    std::shared_ptr<StyledText> undoStyle() const;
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

    // ---- Controls (created with the window, never replaced) ------------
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
    std::array<std::unique_ptr<canvasIconClass>, 6> sectionCanvas;
    std::unique_ptr<Canvas> moveBar;
    std::unique_ptr<Canvas> timeDisplay;
    std::unique_ptr<Canvas> dateDisplay;
    std::unique_ptr<Canvas> infoDisplay;
    std::unique_ptr<Timer> clockTimer;
    std::unique_ptr<Timer> autosaveTimer;
    std::unique_ptr<Timer> AutoBackTimer;
    std::unique_ptr<Timer> statsTimer;

    // ---- Window events -------------------------------------------------
    void onOpen() override;
    void onClose() override;
    bool onCancelClose(bool appQuitting) override;
    void onActivate() override;
    void onDeactivate() override;
    bool onMouseDown(int x, int y) override;
    void onResized() override;
    void onEnableMenuItems() override;

    // ---- Modified flag -------------------------------------------------
    void textHasChanged(bool flag);
    bool textHasChanged() const { return theTextHasChanged; }
    // The toolbar's Save follows File > Save: on for a changed document
    // while no load or save runs, in this window or another.
    void updateSaveButton();

    // ---- Display refresh and status line -------------------------------
    void updateDisplay();
    void drawTime(const QString &text);
    void drawDate(const QString &text);
    void drawClocks();
    // Shows text on the info line, shortened with "..." to fit; "" clears it.
    void drawInfo(const QString &text);
    // What the info line shows now; the status canvases paint from these.
    QString infoText() const { return m_infoText; }
    QString timeText() const { return m_timeText; }
    QString dateText() const { return m_dateText; }
    // The statistics and style of the selection on the info line.
    void updateStats();

    // ---- Save, Save As and close ---------------------------------------
    void doSaveAs();
    bool doFileClose();
    void doFileSave(const std::optional<FolderItem> &file);
    void saveTheFile(const FolderItem &file);

    // ---- One-level undo ------------------------------------------------
    void doUndo();
    void saveUndo();

    // ---- Columns, toolbar ---------------------------------------------
    void adjustColumns(int column);
    void changeCollapsedState();
    void updateToolbar();
    void updateToolbar(int height);
    int toolbarCanvasView() const;
    void toolbarCanvasHide(bool hidden);
    void toolbarCanvasChangeView(int view);

    // ---- View windows --------------------------------------------------
    void renameWindow(int n, const QString &newName);
    void checkWindows();
    bool closeViewWindows(const QString &prefix);
    void doOpenViewWindow(int n);
    // The view windows of this document, by owner rather than by title.
    QList<Window *> viewWindows() const;

    // ---- Timers, autosave and backup -----------------------------------
    void resetSaveTimer();
    void resetAutobackTimer();
    void doAutoBackup();
    void suspendTimers(bool suspend);

    // ---- Sections (sections/docWindow_sections*.cpp) --------------------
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
    // The one way the shown section's text, styles, selection and scroll
    // position go from the text area into its record.
    void storeShownSection(StoreShown when = StoreShown::Always);
    // Binds the section commands of the menus to this window.
    void addSectionMenuHandlers();
    // Enables the section commands of the menus; part of onEnableMenuItems.
    void sectionMenuEnabling();

    // The section store: theText and topicsList move together.
    // The new section's number, 0 (and nothing changed) for an empty name.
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
    // False when the user stopped it: hiddenEdit4 is then empty, and the
    // caller leaves the document as it was.
    bool combineSections();
    // What an export or copy of the chosen sections starts from: one
    // section's stored styled text, or several combined by kind (which
    // becomes exportKind), with their insert codes expanded. False when no
    // chosen section is left or the combining was stopped.
    bool loadChosenSections(const QString &kind);
    StyleRun createSectionDividerStyleRun(const QString &text) const;

    // Sections made with a content.
    void addDroppedSection(const QString &name, const QString &text,
                           const std::shared_ptr<StyledText> &styled);
    void addDroppedText();
    void addDroppedClipping(const QString &text, const std::shared_ptr<StyledText> &styled);

    // Dragging rows out of the list, reordering them, and what the list and
    // the buttons make of drops. Sections travel by gDragClassItem, never
    // by the name on the drag.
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
    // A position found from position in wpText's text: "startline",
    // "endline", "wordforward" or "wordbackward"; any other kind gives the
    // selection start. Changes nothing.
    int moveCursor(const QString &kind, int position);
    // Selects the paragraph of wpText that holds the selection start.
    void selectCurrentParagraph();
    // Replaces length characters from the 1-based start by text; the change
    // in the text's length.
    int changeWord(int start, int length, const QString &text);

    // ---- Text area keys (text/docWindow_textKeys.cpp) -------------------
    bool wpText_KeyDown(const QString &key);

    // ---- Text area mouse, selection and change (text/docWindow_textEvents.cpp)
    // A Ctrl+click on a link, a section's name or an address follows it;
    // true when the click was taken.
    bool wpText_MouseDown(int x, int y);
    void wpText_MouseMove(int x, int y);
    void wpText_MouseEnter();
    // The address a clicked word stands for: the word up to its first blank,
    // "mailto:" before one with "@", without "<" and ">". The opener decides
    // whether it may go out.
    static QString addressOfClickedWord(const QString &word);

    // ---- Find and replace (text/docWindow_find.cpp) ---------------------
    // They read gFind, gReplace, gFindPressed, gFindLimit, gCaseSensitive
    // and gFindFast, which the find dialog or a script leaves there. An empty
    // search text only beeps; with no section selected nothing happens.
    // Selects the next occurrence after the selection, in this section or,
    // unless limited, in the following ones.
    void FindIt();
    // Replace All or the next replacement, as the globals ask; scripts pass
    // false and get no message.
    void FindAndReplaceIt(bool showMessages);
    // true: "^p" and "^t" in gFind and gReplace become Return and Tab; false:
    // back again.
    void ConvertFind(bool toCharacters);
    // One find or replace step in the text area; a miss sets notFound.
    void FindCurrent();
    void ReplaceCurrent();
    // The find dialog, then what its button asked for.
    void runFindDialog();
    // Find Again or Replace Again, by the button that last closed the dialog;
    // a beep when there is nothing to repeat.
    void runFindAgain();
    void findButton_Action();
    // The find button follows the section selection.
    void updateFindButton();

    // ---- Style and attribute tools (text/docWindow_styleTools.cpp) ------
    // 0 plain and black, 1 bold, 2 italic, 3 underline (each toggled over
    // the selection); any other kind styles nothing. Undoable; marks the
    // document changed and refreshes the display.
    void doStyleButton(int index);
    // Style index 1.. of theStylesheet on the selection, or on the caret's
    // paragraph when nothing is selected; 0 and indexes out of range take
    // the default style, else the preference font and size, plain and black.
    void applyStyle(int index);
    // The first style of that name (case ignored), from 1; 0 when none.
    int returnStyleIndex(const QString &name) const;
    int returnDefaultStyle() const;
    // The selection's colour, font, size, bold, italic and underline into
    // theAttributes, and back onto another selection.
    void menuDoCopyAttributes();
    void menuDoPasteAttributes();
    // Checks the Font menu's item of that name; an unknown font checks none.
    void updateFontMenu(const QString &fontName);

    // ---- Case and paragraph tools (text/docWindow_caseParagraph.cpp) ----
    // 0 upper case, 1 lower case, 2 word case, 3 sentence case, on the
    // selection as one piece (its runs collapse into the first one's style).
    void doCase(int kind);
    // By a toolbar entry's text ("Uppercase" ... "Sentencecase", case
    // ignored); any other name gives upper case.
    void doCase(const QString &name);
    // The sentence case of a lower-case text: words split at blanks only.
    static QString sentenceCase2(const QString &text);
    // 0 bullets, 1 numbers, 2 sort, 3 reverse sort, on the block from the
    // start of the selection's first paragraph to the selection's end. The
    // caller takes the undo snapshot.
    void doParagraph(int kind);
    // By a toolbar entry's text ("Bullet Paragraphs" ... "Reverse Sort
    // Paragraphs", case ignored); any other name gives bullets.
    void doParagraph(const QString &name);
    // "#" numbers the block's non-empty lines, anything else bullets them.
    void bulletReplace(const QString &marker);
    void paragraphSort(bool reverse);

    // ---- Conversions and quotes (text/docWindow_conversions.cpp) --------
    // Reshapes the shown section by keyword: "strip HTML", "email quotes",
    // "unindent", "indent", "space runs", "line feed", "line feed delete",
    // "double return", "return" or "form paragraphs". A selection is first
    // widened to whole paragraphs; the text changes in one edit, so one Undo
    // brings back the text as it was.
    void conversionFunctions(const QString &kind);
    // Every straight quote of the whole text area curly (opening at the start
    // and after a blank or a return), or every curly quote straight; each
    // character keeps its style. They take no undo snapshot of their own.
    void FastConvertSmartQuotes();
    void fastConvertDumbQuotes();
    // The quote commands: the selection, or the whole text when nothing or
    // everything is selected, undone in one step. Both return false.
    bool _ConvertSmartQuotes_Action();
    bool _ConvertDumbQuotes_Action();

    // ---- Dates, lookups and speech (text/docWindow_lookups.cpp) ---------
    // Open the online dictionary's or thesaurus's page for the last
    // blank-separated word of text in the desktop's browser.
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
    // Wrap the selection in a bookmark code, or ask for a name and put one at
    // the caret; a name holding ">" or a line end is refused with a beep.
    void menuInsertBookmark();
    // Delete every complete "<bookmark name>" code, whatever the word's case,
    // from the shown section or from all sections; an unclosed one and the
    // bare "<bookmark>" stay. Clearing all marks the document when it
    // changed a section and keeps the shown section and its selection.
    void menuClearSectionBookmarks();
    void menuClearAllBookmarks();
    // A link or insert code for a section chosen in a dialog, before the
    // selection; Option presets the insert code.
    void menuInsertLink();
    // Every section name on a line of its own, numbered or plain, before the
    // selection.
    void menuInsertTableOfContents();
    // Exchanges two neighbouring characters by the caret or the selection;
    // attributes stay with the positions. Undoable.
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
    // Colour N of the colour submenu; "Custom Color" asks the picker, whose
    // Cancel keeps the colour. Marks the document; no undo snapshot of its own.
    void menuColorItem(int index);
    // A size of the user's own, asked for in the font size dialog.
    void menuTypeSizeOther();
    // The date or time in the kind the date formats preference names for
    // the command; Option picks the second of each pair.
    void menuInsertDate();
    void menuInsertTime();
    // A page break or centring code at the start of the selection, which stays.
    void menuInsertPageBreak();
    void menuInsertCenterTag();

    // Gives every character of every section the default style's font,
    // size, style and colour, after a question (none with Option). False
    // when the question was not answered OK; true when it ran or the
    // document has no default style (then only a message).
    bool menuSetAllToDefault();

    // The commands passed on to the window, the text tools or the platform.
    // Reverts to the saved file: true when the saved file now shows in a new
    // window and this one has closed; on any failure this window stays as it
    // was, with its changes.
    bool menuRevertToSaved();
    void menuLookupDefinition();
    void menuLookupSynonym();
    // Speaks the selection, or the whole section when nothing is selected.
    void menuSpeakText();
    // Speaks text; when speech cannot be heard, a beep, and the first time
    // a message that says why.
    void speakText(const QString &text);
    void menuOpenViewWindow();
    void menuToolbarView(int view);
    void menuPrintPreview();
    void menuRescanBookmarks();
    bool menuImportFolder();
    bool menuImportFile();

    // ---- Section copy and HTML marking (docwindow/docWindow_copyCommands.cpp)
    // The chosen sections, as one styled text with the inline codes other
    // than page breaks and centring removed, on the clipboard as plain text
    // and style runs. Chosen names that no longer match a section are
    // reported and left out.
    bool _EditCopySections_Action();
    // Wraps the selection in "<h>" and "</h>", each code on a line of its
    // own. Undoable.
    bool _UtilitiesMarkasHTML_Action();
    // The chosen sections that gSectionRange still names; the names that
    // match none are taken out of it and returned.
    QStringList dropMissingSectionNames();
    // The insert codes expanded in one run of HTMLHandleInsert; 0 before each.
    int nestedCount = 0;

    // ---- Inline codes (text/docWindow_inlineCodes.cpp)
    // Work on hiddenEdit4, the text of one export, copy or print.
    // Replaces every insert code by the styled text of the section it names,
    // codes that come in with it too. A code naming a section that is
    // already being inserted around it, or one past 100,000 expansions in a
    // run (counted in nestedCount), only goes.
    void HTMLHandleInsert();
    // Deletes the page breaks "<N>", then the centring codes "<C>".
    void removeCodes();
    // Deletes the named bookmark codes, then "<bookmark>"; then each "<tab>"
    // becomes a TAB in the code's style.
    void removeBookmarkCodes();
    // Deletes the link codes, then the insert codes.
    void removeInsertCodes();
    // Deletes the marked-HTML markers "<h>", then "</h>".
    void removeHCodes();
    // ---- end inline codes

    // ---- Bookmarks and links (text/docWindow_bookmarks.cpp)
    // Rescans every section (the shown one stored first) into namedBookmarks
    // and the bookmark button's menu; the button is enabled when there is one.
    void buildNamedBookmarks();
    // Shows the first section from the current one on, round to the one
    // before it, whose stored text holds code, and selects the code there.
    bool findNamedBookmark(const QString &code);
    // Jumps to the next closed bookmark code after the selection, going on
    // through the following sections and round to the current one.
    bool findNextBookmark();
    // Shows the section a link or insert code, or a bare name, names, else
    // the bookmark of that name; false when neither exists.
    bool isHotLink(const QString &text);
    // A bookmark chosen by name from a menu: jumps to it, or with Option puts
    // a link to it in place of the selection. A stale name beeps and rescans.
    void chooseBookmark(const QString &name);
    void bookmarkButton_Change(const QString &text, int index);
    bool _bookmarkMenuItem_Action(int index);
    bool _JumptoBookmark_Action();
    // ---- end bookmarks and links

    // ---- Glossary entries and expansion (text/docWindow_glossary.cpp)
    void processGlossaryItem();
    void doGlossaryItem(int index);
    static int returnGlossaryItem(const QString &abbreviation);
    static int returnGlobalGlossaryItem(const QString &abbreviation);
    void doGlobalGlossaryItem(int index);
    QString doGlossaryReplace(const QString &entryText);
    void buildGlossaryMenu();
    bool _glossaryMenuItem_Action(int index);

    // The glossary editor command (text/docWindow_glossaryEditor.cpp)
    bool _EditGlossary_Action();
    // ---- end glossary

    // ---- Style palette and editor hand-over (text/docWindow_stylesheet.cpp)
    // Closes the stylesheet palette when it is open; otherwise opens it on
    // this document's styles.
    void menuWindowStylesheet();
    bool _WindowStylesheet_Action();
    // ---- end style palette

    // ---- Statistics (stats/docWindow_statistics.cpp, stats/docWindow_infoLine.cpp)
    // A count of text by kind: "C" characters and "L" paragraphs of the
    // trimmed text, "QW" the quick estimate (a word per six characters of
    // the whole text), "W" words, "S" sentences; case ignored, any other
    // kind 0. Characters are code points.
    static int countEm(const QString &kind, const QString &text);
    // Pages for a number of words at the words-per-page setting.
    static int pageEstimate(int words);
    // Brings section i's counts up to date: counted again when its text
    // changed since they were made (or they came from a file for another
    // length, or hold a negative figure); the page estimate always follows
    // the setting. Gives the section a record when it has none.
    void loadInfo(int i);
    // loadInfo(i) for every section, in order.
    void loadInfo();
    // The characters of all section texts.
    int returnTotalBytes() const;
    // Rebuilds gStats for this window: the selection, the section selected in
    // the list and the whole document (brief), or every section (full). The
    // shown section is stored first when the text area differs from it.
    void gatherStats(bool allSections);
    // Utilities > "Info (Statistics)...": closes the statistics window when
    // it is open and is not to stay open, else gathers the brief table.
    bool _UtilitiesInfo_Action();
    // The toolbar's "Statistics": the same, every section with Option held.
    void infoButton_Action();
    // Titles the statistics window after this document, shows it and lists
    // gStats in it; the gathering ends with this.
    void showStatsWindow();
    // Lists gStats again in the statistics window when it is open.
    static void refreshStatsWindow();
    // ---- end statistics

    // ---- Text and RTF export (export/docWindow_export.cpp)
    // File > Export as Text and Export as RTF: the chosen sections, their
    // inline codes expanded and stripped, to a file the user names.
    bool _ExportasText_Action();
    bool _ExportasRTFMenu_Action();
    // Write what hiddenEdit4 holds, its codes stripped first; the proposed
    // name comes from the selected section (one section) or the title (all).
    void textExportSection();
    void textExportAll();
    void RTFExportSection();
    void RTFExportAll();
    // The section a one-section export writes; its name is proposed when no
    // section is selected in the list.
    QString exportSectionName;
    // ---- end text and RTF export

    // ---- PalmDOC (export/docWindow_export.cpp) ---------------------------
    bool _ExportasPalmDOC_Action();
    // ---- end PalmDOC

    // ---- HTML export (export/docWindow_export.cpp, over export/html*.h) ---
    // Entities and page names (export/htmlCharacters.h). The
    // entity table gHTMLSpecialCharTable decides; a character it lacks stays.
    // The entity of the first row whose character is c exactly, else c.
    static QString HTMLSpecialChar(const QString &c);
    // Every table character of hiddenEdit4 becomes its entity, each in the
    // style of the character it replaces. The rows apply in table order, each
    // to what the rows before it wrote, as one pass over the text; nothing
    // shows, nothing can stop it and gCaseSensitive is left alone.
    void HTMLReplaceSpecialChars();
    // The same over a styled text.
    static void replaceSpecialChars(StyledText &styled);
    // Each character of s once through HTMLSpecialChar: an entity is never
    // escaped again.
    static QString HTMLReplaceSpecialCharsString(const QString &s);
    // "_" for a character a page name must not hold (outside printable
    // ASCII, "/", "\" and ":"), else c.
    static QString HTMLSpecialCharFilename(const QString &c);
    // Every character of name through HTMLSpecialCharFilename, and a leading
    // "." made "_", so a page name never climbs out of its folder or hides.
    static QString HTMLokayFilename(const QString &name);
    // The page file name of a section name or title: its first 26 characters,
    // ".html", blanks as "_", lower case, through HTMLokayFilename.
    static QString HTMLPageFilename(const QString &base);

    // Centring, rules, anchors and links (export/htmlLinks.h).
    // In hiddenEdit4, every "<C>" becomes "<CENTER>" and every "<N>" "<HR>",
    // in the style of the code, before the entities are written.
    void HTMLChangeCtoCenter();
    static void changeCtoCenter(StyledText &styled);
    // The escaped centre markers become "<center>", closed before the next
    // paragraph mark; the escaped rule markers become "<hr>".
    static QString HTMLConvertCentertags(const QString &s, bool lcase);
    // The escaped link placeholders ("&lt;• href=...&lt;/•&gt;")
    // become links.
    static QString HTMLConvertBookmarks(const QString &s, bool lcase);
    // Mail, web and file-transfer addresses become links; a '"' in a target
    // is written "%22", so an address cannot end its attribute.
    static QString HTMLMakeLinksHot(const QString &s, bool lcase);
    // HTMLMakeLinksHot outside the marked raw-HTML passages only.
    static QString HTMLMakeMarkedLinksHot(const QString &html, bool lcase);
    // The marked passages lose their markers and their escaped angle
    // brackets, so they reach the page as the HTML the user wrote.
    static QString HTMLUnconvertMarkedHTML(const QString &html);

    // Styled text to an HTML fragment (export/htmlConvert.h).
    // Converts what hiddenEdit holds, working in hiddenEdit4; both keep the
    // processed text. Nothing when a step fails: the caller leaves the
    // section out and says so.
    std::optional<QString> exportHTMLnew(bool keepFonts, bool lcase, bool showProgress);
    // The run walk: each run of styled as font and style tags around its
    // text, returns as paragraph marks. With showProgress the open progress
    // window moves at most once a run, one step per 500 characters written.
    static QString HTMLFromRuns(const StyledText &styled, bool keepFonts, bool lcase, bool showProgress);

    // Templates and the export itself (export/htmlTemplates.h, htmlExport.h).
    // The page and contents templates of a pair: name + "-doc.html" and
    // name + "-toc.html" in "HTML Templates", each else the folder's
    // "default-" file, else the built-in one. An empty name, or one that is
    // not a bare file name there, takes the built-in pair. Files are read as
    // UTF-8, else Windows-1252, their line ends made returns.
    static void HTMLreturnTemplates(const QString &name, QString &docTemplate, QString &tocTemplate);
    // Every link with an empty target reduced to its text; an opening with
    // no "</a>" after it stays.
    static QString HTMLstripBlankHREF(const QString &text);
    // Writes the sections gSectionRange names with the options gHTMLExport
    // holds (stored into HTMLPrefs first): one section as one page, several
    // into one page or as one page each with a contents page. Asks only for
    // the file; what it could not convert or write it names in one message
    // at the end.
    void exportHTMLRoutine();
    // File > Export as HTML: asks for the sections and the options, then
    // runs exportHTMLRoutine; with Alt held it does nothing.
    bool _ExportasHTML_Action();
    // ---- end HTML export

    // ---- Import of files and folders (export/docWindow_import.cpp) -------
    // How one import of a file ended.
    enum class ImportEnd { Added, NoFile, NotAdded, NoText, Unreadable, DamagedPalmDoc, Refused };
    // One file as a new section: RTF through the RTF reader into hiddenEdit,
    // added as a dropped section is; anything else (PalmDOC, text) into
    // hiddenEdit4 and appended at the end under the file's name made unique.
    // A damaged PalmDOC database and a refused file (no text, no RTF, too
    // large) are told at once. Given leftOut, as for a folder, RTF goes to
    // the end too, and what is left out, whatever the reason, is named in
    // leftOut, a line each, for the caller to tell together.
    ImportEnd importFile(const std::optional<FolderItem> &file, QStringList *leftOut = nullptr);
    // Every visible file of gImportFolder, in name order, at the end of the
    // document, under the shared progress window; the files that gave no
    // section are named in one message at the end. Clears gImportFolder.
    // The application's Import Folder fills its new document here too, so a
    // folder comes in alike with or without a document open.
    void importDoc();
    // What a file dropped on the section list brings: RTF with its styles
    // (read through hiddenEdit), PalmDOC and plain text in the default font
    // and size. Nothing when it cannot be read; *damaged then tells a
    // damaged PalmDOC database.
    std::optional<StyledText> readDroppedFile(const FolderItem &file, bool *damaged);
    // RTF that another program offers with a drop, read as an RTF file is.
    StyledText readDroppedRtf(const QByteArray &rtf);
    // How each window makes its hidden field hiddenEdit; the export room
    // installs its RTF target here when the application starts.
    static void setHiddenEditMaker(std::function<std::unique_ptr<EditField>()> maker);
    // ---- end import

    // ---- Printing (printing/docWindow_print.cpp) --------------------------
    // Print Current Section: the section selected in the list, previewed
    // when gPrintPreview is set, else printed. A beep when none is selected
    // or a print job is running.
    void menuPrintSection();
    // Print Multiple Sections and Print Preview: the sections chosen in the
    // range dialog as one text, each opened by its section marker.
    void menuPrintAllSections();
    // Section n's text, cleaned of its codes, to the print window.
    void printOneSection(int n);
    // The document's header and footer into the working pair, and back.
    // A document with no header or footer text of its own prints the
    // defaults, so the working pair is then the defaults.
    void copyDocHeadToPrintHead();
    void copyPrintHeadToDocHead();
    // While a print command runs (a preview stays open inside it) no other
    // one starts, from this window or another.
    static bool printJobRunning();
    // ---- end printing

    // ---- Preferences (prefs/docWindow_prefs.cpp) -------------------------
    // Document Settings: this document's print settings, header and footer
    // and text background in the document preferences window; "Save" gives
    // them to the document, marks it changed and writes the preferences.
    bool _fileDocumentPreferences_Action();
    // Edit Headers/Footers: this document's header and footer in the header
    // and footer dialog, as Document Settings opens it; OK gives them to the
    // document and marks it changed.
    bool _FileEditHeadersFooters_Action();
    // After either preferences window saved: the preferences file written
    // (a failure said), the timers started again, the clocks and the
    // display drawn anew.
    void preferencesSaved();
    // ---- end preferences

    // ---- Menu handlers of this window ----------------------------------
    void AddMenuHandlers();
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
    bool _FilePageSetup_Action();
    bool _UtilitiesOpenViewWindow_Action();
    bool _StyleBold_Action();
    bool _StyleItalic_Action();
    bool _StyleUnderline_Action();
    bool _StylePlain_Action();
    bool _ColorItem_Action(int index);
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
    // The application preferences over this document; what was saved takes
    // effect at once.
    bool _filePreferences_Action();

    // ---- Control event handlers ---------------------------------------
    void ToolbarCanvas_ToolbarHidden(bool hidden, int height);
    void ToolbarCanvas_ViewChanged(int height);

    void wpText_Open();
    void wpText_TextChange();
    void wpText_SelChange();
    void wpText_BeforeUserEdit();

    void moveBar_Open();
    void moveBar_MouseEnter();
    void moveBar_MouseExit();
    bool moveBar_MouseDown(int x, int y);
    void moveBar_MouseDrag(int x, int y);
    void moveBar_MouseUp(int x, int y);
    // Where the drag guides stand now; none while no drag shows them.
    std::optional<int> dragGuideColumn() const { return m_guideColumn; }

    void saveButton_Action();
    void openButton_Action();
    void Button_Action(int index);
    void colorButton_Change(const QString &text, int position);
    void colorButton_MouseEnter();
    void bookmarkButton_MouseEnter();
    void glossaryButton_MouseEnter();

    bool timeDisplay_MouseDown(int x, int y);
    bool dateDisplay_MouseDown(int x, int y);
    void infoDisplay_MouseEnter();
    bool infoDisplay_MouseDown(int x, int y);

    void clockTimer_Action();
    void autosaveTimer_Action();
    void AutoBackTimer_Action();
    void statsTimer_Action();

    // Inserts the date or time of a kind at the selection, with undo:
    // 0 abbreviated date, 1 long date, 2 short date, 3 long time, 4 short time.
    void insertDateOrTime(int kind);

private:
    void Layout();
    void CreateControls();
    // Puts the spelling layer on the text area.
    void attachSpelling();
    // Width and height of the window's content, which the layout rules call
    // the window's own.
    int windowWidth() const { return contentWidth(); }

    bool theTextHasChanged = false;

    // Sections (sections/docWindow_sections*.cpp).
    void createSectionButtons();
    // A section is being put into the text area: that is no edit.
    bool m_showingSection = false;
    void bindSectionList();
    // The records of the last range choice, with the range text they stand
    // for, so that sections of one name stay told apart.
    QList<std::shared_ptr<TextClass>> m_rangeChoice;
    QString m_rangeChoiceText;
    // The sections gSectionRange names, in its order; a name that names no
    // further section is left out.
    QList<std::shared_ptr<TextClass>> chosenSections() const;
    // The section number of a record; 0 when it is no longer in the document.
    int sectionNumberOf(const std::shared_ptr<TextClass> &section) const;
    // The section shown before the rearrange dialog opened, selected again
    // afterwards even when another section bears its name.
    std::shared_ptr<TextClass> m_shownBeforeRearrange;
    // The drag, drop and contextual-menu handlers of the list and buttons.
    void bindSectionDragAndMenu();

    // Toolbar (docWindow_toolbar.cpp).
    void createToolbar();

    // Splitter and columns (docWindow_columns.cpp).
    void createSplitter();
    std::optional<int> m_guideColumn;
    // The two drag guides, shown over the other controls at a column, or
    // hidden when placed at none.
    std::array<std::unique_ptr<QFrame>, 2> m_guides;

    // Status line (docWindow_status.cpp).
    void createStatusLine();
    QString m_infoText;
    QString m_timeText;
    QString m_dateText;
    // The info line's text before it was fitted, and the width it was fitted to.
    QString m_infoWanted;
    int m_infoFittedWidth = -1;

    // Timers and backup (docWindow_timers.cpp).
    void createTimers();

    // Text tools (text/): each room's own state, in its block.
    // -- keys
    // -- mouse, selection and change
    // A Ctrl+click is choosing its word; the selection it makes is no
    // Ctrl-selection of its own.
    bool m_clickingWord = false;
    // -- find and replace
    // -- style, case and paragraph tools
    // -- conversions and quotes
    // -- dates, lookups and speech
    // -- contextual menu
    // -- inline codes
    // -- bookmarks and links
    // -- glossary

    // Undo (docWindow_undo.cpp).
    // Whether Undo would change the text area: a snapshot with text, or an
    // empty snapshot of a section typed into since.
    bool undoOffered() const;
    // Leaves nothing to undo, after work that Undo cannot take back whole.
    void dropUndo();
    // The snapshot as a copy, for when the text area keeps none.
    QString m_undoText;
    std::shared_ptr<StyledText> m_undoStyle;

    // View windows (docWindow_views.cpp).
    // Gives this document's view windows its present title.
    void retitleViewWindows();
};
