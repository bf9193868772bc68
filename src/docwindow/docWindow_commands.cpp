// The document window's menu commands: every item of the menu bar that acts
// on a document is bound here to this window, so that a command reaches the
// document in front. Lookup ignores letter case (the framework's), and the
// window's bindings are asked before the application's.
#include "docwindow/docWindow.h"

#include "app/menuItemAccess.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_support.h"
#include "platform/EditField.h"
#include "platform/Keyboard.h"
#include "platform/Listbox.h"
#include "platform/MsgBox.h"
#include "platform/Speech.h"
#include "platform/textFunctions.h"
#include "spelling/spellingModule.h"
#include "spelling/spellingWindow.h"

// Fills this window's binding table by running the small adapters bind, bindIndexed and
// bindCommand over the command names. Each lambda keeps this window's pointer, so a command runs
// on the window that bound it. The names are plain strings that the compiler cannot check: a name
// that differs from the menu item's by more than letter case still builds, but the item never
// reaches its handler.
void docWindow::AddMenuHandlers()
{
    // Adapts a handler that takes no argument: the index that comes with the command is dropped,
    // and the handler's own bool is passed back as the result.
    const auto bind = [this](const char *name, bool (docWindow::*handler)()) {
        bindMenuHandler(QString::fromLatin1(name), [this, handler](int) { return (this->*handler)(); });
    };
    // Adapts a handler that needs to know which item of a group was chosen. The index is passed on
    // untested, so a handler that accepts only certain values has to test it itself, as
    // _CaseItem_Action does.
    const auto bindIndexed = [this](const char *name, bool (docWindow::*handler)(int)) {
        bindMenuHandler(QString::fromLatin1(name),
                        [this, handler](int index) { return (this->*handler)(index); });
    };
    bind("fileDocumentPreferences", &docWindow::_fileDocumentPreferences_Action);
    bind("FileEditHeadersFooters", &docWindow::_FileEditHeadersFooters_Action);
    bind("EditSelectAll", &docWindow::_EditSelectAll_Action);
    bind("FileSave", &docWindow::_FileSave_Action);
    bind("FileSaveAs", &docWindow::_FileSaveAs_Action);
    bind("FileClose", &docWindow::_FileClose_Action);
    bind("EditUndo", &docWindow::_EditUndo_Action);
    bind("CheckSpelling", &docWindow::_CheckSpelling_Action);
    bind("UtilitiesFind", &docWindow::_UtilitiesFind_Action);
    bind("UtilitiesInfo", &docWindow::_UtilitiesInfo_Action);
    bind("UtilitiesFindAgain", &docWindow::_UtilitiesFindAgain_Action);
    bindIndexed("TypeSizeSize", &docWindow::_TypeSizeSize_Action);
    bindIndexed("TypeFontFont", &docWindow::_TypeFontFont_Action);
    bind("StyleBold", &docWindow::_StyleBold_Action);
    bind("StyleItalic", &docWindow::_StyleItalic_Action);
    bind("StyleUnderline", &docWindow::_StyleUnderline_Action);
    bind("StylePlain", &docWindow::_StylePlain_Action);
    bind("InsertTime", &docWindow::_InsertTime_Action);
    bind("InsertDate", &docWindow::_InsertDate_Action);
    bind("EditCopyAttributes", &docWindow::_EditCopyAttributes_Action);
    bind("EditPasteAttributes", &docWindow::_EditPasteAttributes_Action);
    bindIndexed("ColorItem", &docWindow::_ColorItem_Action);
    bindIndexed("glossaryMenuItem", &docWindow::_glossaryMenuItem_Action);
    bind("EditShowButtonbar", &docWindow::_EditShowButtonbar_Action);
    bind("InsertPageBreak", &docWindow::_InsertPageBreak_Action);
    bind("InsertCenterTag", &docWindow::_InsertCenterTag_Action);
    bindIndexed("ParagraphItem", &docWindow::_ParagraphItem_Action);
    bindIndexed("CaseItem", &docWindow::_CaseItem_Action);
    bind("ImportFolder", &docWindow::menuImportFolder);
    bind("FileRevert", &docWindow::_FileRevert_Action);
    bind("filePreferences", &docWindow::_filePreferences_Action);
    bind("FilePageSetup", &docWindow::_FilePageSetup_Action);
    bind("UtilitiesOpenViewWindow", &docWindow::_UtilitiesOpenViewWindow_Action);
    bind("ImportFile", &docWindow::menuImportFile);
    bindIndexed("stylesheetItem", &docWindow::_stylesheetItem_Action);
    bind("UtilitiesLookupDefinition", &docWindow::_UtilitiesLookupDefinition_Action);
    bind("UtilitiesLookupSynonym", &docWindow::_UtilitiesLookupSynonym_Action);
    bind("ToolbarIconText", &docWindow::_ToolbarIconText_Action);
    bind("ToolbarIconOnly", &docWindow::_ToolbarIconOnly_Action);
    bind("ToolbarTextOnly", &docWindow::_ToolbarTextOnly_Action);
    bind("UtilitiesSpeakText", &docWindow::_UtilitiesSpeakText_Action);
    bind("FileMakeBackup", &docWindow::_FileMakeBackup_Action);
    bind("WindowStylesheet", &docWindow::_WindowStylesheet_Action);
    bind("EditCopySections", &docWindow::_EditCopySections_Action);
    bind("ExportasPalmDOC", &docWindow::_ExportasPalmDOC_Action);
    bind("UtilitiesMarkasHTML", &docWindow::_UtilitiesMarkasHTML_Action);
    bind("EditGlossary", &docWindow::_EditGlossary_Action);
    bind("ExportasText", &docWindow::_ExportasText_Action);
    bind("ExportasHTML", &docWindow::_ExportasHTML_Action);
    bind("ExportasRTFMenu", &docWindow::_ExportasRTFMenu_Action);
    // Print Current Section previews while Option is held.
    bindMenuHandler(QStringLiteral("FilePrint"), [this](int) {
        // gPrintPreview is global and has to be set before the print call. It is assigned on both
        // outcomes of the key test, so a preview chosen earlier does not carry over.
        gPrintPreview = Keyboard::OptionKey();
        menuPrintSection();
        return true;
    });
    bindMenuHandler(QStringLiteral("FilePrintAll"), [this](int) {
        // Cleared here because an earlier FilePrint with Option held may have left it true.
        gPrintPreview = false;
        menuPrintAllSections();
        return true;
    });
    // Adapts commands that return nothing. The binding answers true whatever the command did, so a
    // command that found nothing to do looks the same to the caller as one that changed the text.
    const auto bindCommand = [this](const char *name, void (docWindow::*command)()) {
        bindMenuHandler(QString::fromLatin1(name), [this, command](int) {
            (this->*command)();
            return true;
        });
    };
    bindCommand("TypeSizeOther", &docWindow::menuTypeSizeOther);
    bindCommand("InsertBookmark", &docWindow::menuInsertBookmark);
    bind("JumptoBookmark", &docWindow::_JumptoBookmark_Action);
    bindIndexed("bookmarkMenuItem", &docWindow::_bookmarkMenuItem_Action);
    bindCommand("UtilitiesRescan", &docWindow::menuRescanBookmarks);
    bindCommand("FilePrintPreview", &docWindow::menuPrintPreview);
    bindCommand("ClearSectionBookmarks", &docWindow::menuClearSectionBookmarks);
    bindCommand("ClearAllBookmarks", &docWindow::menuClearAllBookmarks);
    bindCommand("InsertLink", &docWindow::menuInsertLink);
    bindCommand("InsertTableofContents", &docWindow::menuInsertTableOfContents);
    bindCommand("EditTwiddle", &docWindow::menuTwiddle);
    bindMenuHandler(QStringLiteral("TypeSetAllDefault"), [this](int) {
        menuSetAllToDefault();
        return true;
    });
    bind("ConvertSmartQuotes", &docWindow::_ConvertSmartQuotes_Action);
    bind("ConvertDumbQuotes", &docWindow::_ConvertDumbQuotes_Action);
    // Each conversion item passes its keyword as it stands.
    static constexpr struct
    {
        const char *name;
        // Has to be spelled as conversionFunctions expects it and cannot be worked out from the
        // item's name: ConvertReturnstoDoubleReturns sends "return", while
        // ConvertDoubleReturnstoReturn sends "double return".
        const char *keyword;
    } kConversions[] = {
        {"ConvertFormParagraphs", "form paragraphs"},
        {"ConvertReturnstoDoubleReturns", "return"},
        {"ConvertDoubleReturnstoReturn", "double return"},
        {"ConvertLineFeedstoReturns", "line feed"},
        {"ConvertSpaceRuns", "space runs"},
        {"ConvertRemoveEmailQuotes", "email quotes"},
        {"ConvertStripHTML", "strip HTML"},
        {"ConvertIndent", "indent"},
        {"ConvertUnindent", "unindent"},
        {"ConvertStripLineFeeds", "line feed delete"},
    };
    for (const auto &conversion : kConversions) {
        // Built once for each entry and captured by value, so every lambda owns its keyword. A
        // capture by reference would point at a variable that is gone when the loop moves on.
        const QString keyword = QString::fromLatin1(conversion.keyword);
        bindMenuHandler(QString::fromLatin1(conversion.name), [this, keyword](int) {
            conversionFunctions(keyword);
            return true;
        });
    }
    // AddSection, RenameSection, DuplicateSection, UtilitiesMergeSections,
    // UtilitiesRearrangeSections and RemoveSection.
    addSectionMenuHandlers();
}

bool docWindow::_EditSelectAll_Action()
{
    // The length counts from the selection's start, so the start is put at 0 and the length is
    // then the whole text: with 200 characters, positions 0 to 199 are selected.
    wpText->setSelStart(0);
    wpText->setSelLength(wpText->TextLength());
    return true;
}

bool docWindow::_EditCopyAttributes_Action()
{
    menuDoCopyAttributes();
    return true;
}

// theAttributes is tested for null first, because the next test already reads its textfont. Each
// of the three refusals still answers true.
bool docWindow::_EditPasteAttributes_Action()
{
    // Enabling offers it only with copied attributes and a selection; a
    // command key that arrives otherwise changes nothing.
    if (!theAttributes || theAttributes->textfont.isEmpty() || wpText->SelLength() == 0)
        return true;
    menuDoPasteAttributes();
    return true;
}

// Works in three steps: load the word lists if they are not there yet, give up if they still are
// not, then show the palette on this window's text. Both the initialized flag and the lists are
// tested, so a start that ran but loaded nothing does not count as done.
bool docWindow::_CheckSpelling_Action()
{
    // A start that could not read the word lists is tried again at the
    // next attempt, and its message is the only report.
    if (!spellingModule::initialized || !spellingModule::mainListsLoaded())
        initSpelling();
    // Asked a second time because initSpelling may have failed just above. Leaving here keeps the
    // palette from opening without word lists.
    if (!spellingModule::mainListsLoaded())
        return true;
    spellingWindow *palette = spellingWindow::instance();
    // The palette is given the text field before it is shown, so it appears already attached to
    // this window. It gets a plain pointer; the window keeps ownership of the field.
    palette->init(wpText.get());
    palette->Show();
    return true;
}

bool docWindow::_UtilitiesFind_Action()
{
    runFindDialog();
    return true;
}

bool docWindow::_UtilitiesFindAgain_Action()
{
    runFindAgain();
    return true;
}

// The index goes to menuTypeFont as it came, with no range test on the way. _TypeSizeSize_Action
// does the same with menuTypeSize.
bool docWindow::_TypeFontFont_Action(int index)
{
    menuTypeFont(index);
    return true;
}

bool docWindow::_TypeSizeSize_Action(int index)
{
    menuTypeSize(index);
    return true;
}

// The first index that reaches applyStyle is 1. Zero and negative values leave the text alone and
// still answer true.
bool docWindow::_stylesheetItem_Action(int index)
{
    // Index 0 is the placeholder, never enabled.
    if (index > 0)
        applyStyle(index);
    return true;
}

bool docWindow::_InsertTime_Action()
{
    menuInsertTime();
    return true;
}

bool docWindow::_InsertDate_Action()
{
    menuInsertDate();
    return true;
}

bool docWindow::_InsertPageBreak_Action()
{
    menuInsertPageBreak();
    return true;
}

bool docWindow::_InsertCenterTag_Action()
{
    menuInsertCenterTag();
    return true;
}

// Four indexes, 0 to 3, reach doCase. Any other value, such as -1 or 4, is ignored and answered
// with true.
bool docWindow::_CaseItem_Action(int index)
{
    if (index >= 0 && index <= 3)
        doCase(index);
    return true;
}

// The range test stands before saveUndo, so an index outside 0 to 3 returns without recording an
// undo state for a change that never happens.
bool docWindow::_ParagraphItem_Action(int index)
{
    if (index < 0 || index > 3)
        return true;
    // Has to come before doParagraph, so that the state saved for undo is the text as it was
    // before the change.
    saveUndo();
    doParagraph(index);
    return true;
}

bool docWindow::_UtilitiesSpeakText_Action()
{
    menuSpeakText();
    return true;
}

// Answers true however the lookup turns out, since no result of menuLookupDefinition is examined
// here. The synonym command below follows the same pattern.
bool docWindow::_UtilitiesLookupDefinition_Action()
{
    menuLookupDefinition();
    return true;
}

bool docWindow::_UtilitiesLookupSynonym_Action()
{
    menuLookupSynonym();
    return true;
}
