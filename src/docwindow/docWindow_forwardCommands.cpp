// The Type and Insert commands, Set All Text to Default Stylesheet and the
// commands that pass their work on to the window, the text tools or the
// platform.
//
// Menu item name                   -> method
//   TypeSizeSize (index)           -> menuTypeSize(index)
//   TypeFontFont (index)           -> menuTypeFont(index)
//   StylePlain                     -> menuStylePlain()
//   StyleBold / Italic / Underline -> doStyleButton(1 / 2 / 3)
//   ColorItem (index)              -> menuColorItem(index)
//   TypeSizeOther                  -> menuTypeSizeOther() (text/docWindow_typeSizeOther.cpp)
//   InsertDate / InsertTime        -> menuInsertDate() / menuInsertTime()
//   InsertPageBreak                -> menuInsertPageBreak()
//   InsertCenterTag                -> menuInsertCenterTag()
//   TypeSetAllDefault              -> menuSetAllToDefault()
//   FileRevert                     -> menuRevertToSaved()
//   Convert... (ten items)         -> conversionFunctions(keyword) (bound in docWindow_commands.cpp)
//   UtilitiesLookupDefinition      -> menuLookupDefinition()
//   UtilitiesLookupSynonym         -> menuLookupSynonym()
//   UtilitiesSpeakText             -> menuSpeakText()
//   UtilitiesOpenViewWindow        -> menuOpenViewWindow()
//   ToolbarIconText / IconOnly / TextOnly -> menuToolbarView(0 / 1 / 2)
//   WindowStylesheet               -> menuWindowStylesheet()
//   FilePrintPreview               -> menuPrintPreview()
//   UtilitiesRescan                -> menuRescanBookmarks()
//   ImportFolder / ImportFile      -> menuImportFolder() / menuImportFile() (both true;
//                                     export/docWindow_import.cpp does the importing)
// Every other handler of these items returns false.

#include "docwindow/docWindow.h"

#include "app/App.h"
#include "app/menuItemAccess.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_colors.h"
#include "core/GlobalsModule_dates.h"
#include "core/GlobalsModule_recent.h"
#include "core/progressWindow.h"
#include "platform/EditField.h"
#include "platform/FileDialogs.h"
#include "platform/Keyboard.h"
#include "platform/Listbox.h"
#include "platform/MenuItem.h"
#include "platform/MsgBox.h"
#include "platform/Speech.h"
#include "platform/StaticText.h"
#include "platform/StyleRun.h"
#include "platform/textFunctions.h"
#include "platform/Toolbar.h"
#include "sections/ConfirmDialog.h"
#include "storage/FileTypes.h"
#include "text/textLoop.h"

#include <optional>
#include <QPointer>
#include <QSet>

namespace {

constexpr int kProgressAbove = 50;

// Whether every character of styled already carries the style's attributes.
bool carriesStyle(const StyledText &styled, const styleClass &style)
{
    for (int i = 0; i < styled.StyleRunCount(); ++i) {
        if (styled.StyleRunRange(i).Length <= 0)
            continue;
        const StyleRun run = styled.StyleRun(i);
        if (run.Bold() != style.bold || run.Italic() != style.italic || run.Underline() != style.underline ||
            run.Size() != style.textSize || run.TextColor() != style.textColor ||
            run.Font().compare(style.textFont, Qt::CaseSensitive) != 0)
            return false;
    }
    return true;
}

// Whether every character of the selection shows color.
bool selectionAllOfColor(const EditField &field, const Color &color)
{
    const int start = field.SelStart();
    const int end = start + field.SelLength();
    const StyledText styled = field.StyledText();
    for (int i = 0; i < styled.StyleRunCount(); ++i) {
        const Range range = styled.StyleRunRange(i);
        if (range.Length <= 0 || range.EndPos() <= start || range.StartPos >= end)
            continue;
        if (styled.StyleRun(i).TextColor() != color)
            return false;
    }
    return true;
}

QSet<docWindow *> documentWindows()
{
    QSet<docWindow *> windows;
    for (Window *window : Window::allWindows()) {
        if (auto *doc = qobject_cast<docWindow *>(window); doc && !doc->isClosed())
            windows.insert(doc);
    }
    return windows;
}

} // namespace

// ---- Type and insert -----------------------------------------------------

void docWindow::menuTypeSize(int index)
{
    // Attributes set with no section shown would belong to none.
    if (topicsList->ListIndex() < 0)
        return;
    MenuItem *item = TypeSizeSize(index);
    if (!item)
        return;
    const int size = valInteger(item->Text());
    if (size <= 0)
        return;
    saveUndo();
    textHasChanged(true);
    wpText->setSelTextSize(size);
    updateDisplay();
}

void docWindow::menuTypeFont(int index)
{
    // Attributes set with no section shown would belong to none.
    if (topicsList->ListIndex() < 0)
        return;
    MenuItem *item = TypeFontFont(index);
    if (!item || item->Text().isEmpty())
        return;
    saveUndo();
    textHasChanged(true);
    wpText->setSelTextFont(item->Text());
    updateDisplay();
}

void docWindow::menuStylePlain()
{
    doStyleButton(0);
}

// Colour N of the colour submenu; "Custom Color" asks the picker, whose
// Cancel keeps the colour. Marks the document; no undo snapshot of its own.
void docWindow::menuColorItem(int index)
{
    // Attributes set with no section shown would belong to none.
    if (topicsList->ListIndex() < 0)
        return;
    if (index < 0 || index >= gColorMenuItem.size() || !gColorMenuItem.at(index))
        return;
    const Color before = wpText->SelTextColor();
    const Color chosen = chooseColor(gColorMenuItem.at(index)->Text(), before);
    // A cancelled picker, or the colour the selection has throughout,
    // changes nothing and so marks nothing.
    if (chosen == before && selectionAllOfColor(*wpText, chosen))
        return;
    // The colour shares the undo step of the last change before it.
    wpText->setSelTextColor(chosen);
    textHasChanged(true);
    updateDisplay();
}

// The date or time in the kind the date formats preference names for
// the command; Option picks the second of each pair.
void docWindow::menuInsertDate()
{
    insertDateOrTime(dateFormatCode(gDefaultDateFormats, Keyboard::OptionKey() ? 2 : 1));
}

void docWindow::menuInsertTime()
{
    insertDateOrTime(dateFormatCode(gDefaultDateFormats, Keyboard::OptionKey() ? 4 : 3));
}

void docWindow::menuInsertPageBreak()
{
    if (topicsList->ListIndex() < 0)
        return;
    saveUndo();
    wpText->setSelLength(0);
    wpText->setSelText(QStringLiteral("<N>"));
}

void docWindow::menuInsertCenterTag()
{
    if (topicsList->ListIndex() < 0)
        return;
    saveUndo();
    wpText->setSelLength(0);
    wpText->setSelText(QStringLiteral("<C>"));
}

// ---- Set All Text to Default Stylesheet ------------------------------------

// Gives every character of every section the default style's font,
// size, style and colour, after a question (none with Option). False
// when the question was not answered OK; true when it ran or the
// document has no default style (then only a message).
bool docWindow::menuSetAllToDefault()
{
    if (Keyboard::OptionKey()) {
        gTheResult = QStringLiteral("OK");
    } else {
        hidePalettes();
        ConfirmDialog *confirm = ConfirmDialog::instance();
        confirm->question().setText(
            QStringLiteral("This option will set ALL the text in ALL Sections of your document to the ") +
            QStringLiteral("font and style settings within stylesheet '") + defaultStyle +
            QStringLiteral("'. There is no undo. ") + QStringLiteral(" ") +
            QStringLiteral("Is this what you really want to do?"));
        confirm->ShowModalWithin(this);
        showPalettes();
    }
    if (gTheResult != QLatin1String("OK"))
        return false;

    // The shown section goes into its record, and none is shown while the
    // records are rewritten.
    const int row = topicsList->ListIndex();
    topicsList->setListIndex(row);
    topicsList->setListIndex(-1);

    const int index = returnDefaultStyle();
    if (index <= 0) {
        topicsList->setListIndex(row);
        Beep();
        MsgBox(QStringLiteral("You must have a Default Style specified to use this feature. Set the Default "
                              "Style in the Stylesheet Palette when you edit a style."));
        return true;
    }
    // A copy: a style edited while events run must not change the pass halfway.
    const styleClass style = *theStylesheet.at(index);

    const int count = int(theText.size()) - 1;
    std::optional<ProgressScope> progress;
    if (count > kProgressAbove)
        progress.emplace(QStringLiteral("Changing all to default style..."), QString(), count);
    bool changed = false;
    {
        // The other commands, typing and closing wait for the pass.
        TextLoop loop(&textHost());
        for (int j = 1; j <= count && j < int(theText.size()); ++j) {
            // Held by a copy of the pointer: the record outlives any turn
            // of events that would drop it from the list.
            const std::shared_ptr<TextClass> section = theText.at(j);
            if (section && section->sText) {
                StyledText &styled = *section->sText;
                const int length = styled.Length();
                if (length > 0 && !carriesStyle(styled, style)) {
                    styled.setText(styled.Text());
                    styled.setBold(0, length, style.bold);
                    styled.setFont(0, length, style.textFont);
                    styled.setItalic(0, length, style.italic);
                    styled.setSize(0, length, style.textSize);
                    styled.setTextColor(0, length, style.textColor);
                    styled.setUnderline(0, length, style.underline);
                    changed = true;
                }
            }
            if (progress)
                progress->update(QString(), 1);
            // Once confirmed the pass runs to its end: a half-restyled
            // document would be neither the old nor the new.
            loop.yieldShouldStop();
        }
    }
    topicsList->setListIndex(row);
    if (progress)
        progress->stop();
    if (changed)
        textHasChanged(true);
    return true;
}

// ---- Forwarding commands ---------------------------------------------------

// Reverts to the saved file: true when the saved file now shows in a new
// window and this one has closed; on any failure this window stays as it
// was, with its changes.
bool docWindow::menuRevertToSaved()
{
    if (!document)
        return false;
    hidePalettes();
    ConfirmDialog *confirm = ConfirmDialog::instance();
    confirm->question().setText(
        QStringLiteral("This will close the current file and lose all unsaved changes.") + QChar(13) +
        QChar(13) + QStringLiteral("Are you sure you want to do this?"));
    confirm->ShowModalWithin(this);
    showPalettes();
    if (gTheResult != QLatin1String("OK"))
        return false;
    QuovelleApp *app = theApp();
    if (!app)
        return false;

    const FolderItem saved = *document;
    const QSet<docWindow *> before = documentWindows();
    dontSave = true;
    app->amReverting = true;
    app->openFile(saved);
    // Only this reopening may pass the already-open test, whether or not it
    // got as far as that test.
    app->amReverting = false;

    // The changes are given up only for a window that shows the saved file.
    docWindow *reopened = nullptr;
    for (docWindow *doc : documentWindows()) {
        if (!before.contains(doc) && doc != this) {
            reopened = doc;
            break;
        }
    }
    if (!reopened) {
        dontSave = false;
        return false;
    }
    Close();
    return true;
}

void docWindow::menuLookupDefinition()
{
    lookupDef(wpText->SelText());
}

void docWindow::menuLookupSynonym()
{
    lookupSyn(wpText->SelText());
}

void docWindow::menuSpeakText()
{
    const QString selected = wpText->SelText();
    speakText(selected.isEmpty() ? wpText->Text() : selected);
}

// Speaks text; when speech cannot be heard, a beep, and the first time
// a message that says why.
void docWindow::speakText(const QString &text)
{
    if (SpeechAvailable()) {
        Speak(text, true);
        return;
    }
    // Told once; after that the beep alone says that nothing will be heard.
    Beep();
    if (SpeechProblemIsNews())
        MsgBox(QStringLiteral("Speech is not available: ") + SpeechProblem() + QLatin1Char('.'));
}

void docWindow::menuOpenViewWindow()
{
    const int row = topicsList->ListIndex();
    if (row < 0)
        return;
    // The text area is stored into its section first, style and case edits
    // included, so the view window shows the latest text; the text area
    // keeps its undo.
    storeShownSection(StoreShown::Selected);
    doOpenViewWindow(row + 1);
}

void docWindow::menuToolbarView(int view)
{
    if (view < Toolbar::IconAndText || view > Toolbar::TextOnly)
        return;
    ToolbarCanvas->ChangeView(view);
}

void docWindow::menuPrintPreview()
{
    gPrintPreview = true;
    menuPrintAllSections();
}

void docWindow::menuRescanBookmarks()
{
    buildNamedBookmarks();
}

bool docWindow::menuImportFolder()
{
    const QString path = SelectFolderPath();
    if (path.isEmpty())
        return true;
    gImportFolder = FolderItem(path);
    importDoc();
    return true;
}

bool docWindow::menuImportFile()
{
    // PalmDOC databases are offered under both of their extensions.
    const QString path = GetOpenFolderItemPath(
        FileTypes::dialogFilter(QStringLiteral("simpletext;binary;prc;exportPalmDOC;exportrtf")));
    if (path.isEmpty())
        return true;
    gImportFolder = FolderItem(path);
    const ImportEnd end = importFile(gImportFolder);
    const QString name = gImportFolder->Name();
    // The file was handed over; a later New must not take it for a folder
    // to import.
    gImportFolder.reset();
    if (end == ImportEnd::Unreadable || end == ImportEnd::NoText) {
        Beep();
        MsgBox(QStringLiteral("The file \u201C") + name +
               (end == ImportEnd::NoText ? QStringLiteral("\u201D holds no text to import.")
                                         : QStringLiteral("\u201D couldn't be read.")));
    }
    return true;
}
