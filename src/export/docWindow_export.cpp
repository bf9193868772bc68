// The export commands of the File menu: Export as Text, RTF, Palm DOC and
// HTML. Each gathers the chosen sections from the window (the text area
// stored first, the codes expanded and stripped in the work field), asks for
// the file, and hands them to the export room's writers; whatever a writer
// could not do is said here.
#include "docwindow/docWindow.h"

#include "core/GlobalsModule.h"
#include "core/HTMLPrefsClass.h"
#include "core/progressWindow.h"
#include "export/htmlCharacters.h"
#include "export/htmlConvert.h"
#include "export/htmlExport.h"
#include "export/HTMLExportWindow.h"
#include "export/htmlLinks.h"
#include "export/htmlTemplates.h"
#include "export/palmDoc.h"
#include "export/textExport.h"
#include "platform/FileDialogs.h"
#include "platform/FolderItem.h"
#include "platform/Keyboard.h"
#include "platform/Listbox.h"
#include "platform/MouseCursor.h"
#include "platform/MsgBox.h"
#include "text/myEditClass.h"

#include <optional>

namespace {

const QChar kQuote(34);
// Above this many characters a one-section text export shows that it works.
constexpr int kQuietTextLength = 30000;
// The longest proposed name of a whole-document export.
constexpr int kProposedNameLength = 31;

const QString &textFilter()
{
    static const QString filter = QStringLiteral("Text files (*.txt *.text *.ascii);;All files (*)");
    return filter;
}

const QString &rtfFilter()
{
    static const QString filter = QStringLiteral("RTF documents (*.rtf);;All files (*)");
    return filter;
}

const QString &htmlFilter()
{
    static const QString filter = QStringLiteral("HTML pages (*.html *.htm);;All files (*)");
    return filter;
}

// A failure is said, naming the file.
void tellFailure(const QString &failure)
{
    if (failure.isEmpty())
        return;
    Beep();
    MsgBox(failure);
}

QString fileNameOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

// A one-section export is named after the section the list shows selected,
// whichever one was ticked; with none selected, after the exported one.
QString sectionExportName(const docWindow &w)
{
    const int row = w.topicsList->ListIndex();
    if (row >= 0 && row + 1 < w.theText.size() && w.theText.at(row + 1))
        return w.theText.at(row + 1)->name;
    return w.exportSectionName;
}

// An exported file shows none of the inline codes.
void removeEveryCode(docWindow &w)
{
    w.removeCodes();
    w.removeBookmarkCodes();
    w.removeInsertCodes();
    w.removeHCodes();
}

// The chosen sections (the caller has made sure that a choice was made)
// gathered into hiddenEdit4 with insert codes expanded and every other
// code gone; false when none is left to write.
bool gatherPalmDocText(docWindow &w)
{
    if (!w.loadChosenSections(QStringLiteral("TEXT")))
        return false;
    removeEveryCode(w);
    return true;
}

// Writes hiddenEdit4's text as a PalmDOC database at path; on failure
// beeps and says so, naming the file. False on failure.
bool writePalmDocFile(const docWindow &w, const QString &path)
{
    const FolderItem file(path);
    qsizetype unkept = 0;
    const QString error = savePalmDOCFile(file, w.hiddenEdit4->Text(), &unkept);
    // The error names the file already, as the other exports say it.
    tellFailure(error);
    // Written, but not all of it: the user hears what was lost.
    if (error.isEmpty() && unkept > 0)
        tellFailure(unkeptCharactersMessage(file.Name(), unkept));
    return error.isEmpty();
}

} // namespace

// Write what hiddenEdit4 holds, its codes stripped first; the proposed
// name comes from the selected section (one section) or the title (all).
void docWindow::textExportSection()
{
    const QString path = GetSaveFolderItemPath(
        textFilter(), sectionExportName(*this) + QStringLiteral(" Exported Text"), documentPath());
    if (path.isEmpty())
        return;
    std::optional<ProgressScope> progress;
    if (hiddenEdit4->Text().size() > kQuietTextLength)
        progress.emplace(QStringLiteral("Saving file ") + kQuote + fileNameOf(path) + kQuote +
                             QStringLiteral("..."),
                         QString(), 0);
    removeEveryCode(*this);
    tellFailure(textExporter::writeTextFile(path, hiddenEdit4->Text()));
}

void docWindow::textExportAll()
{
    const QString path = GetSaveFolderItemPath(
        textFilter(), (Title() + QStringLiteral(" Exported Text")).left(kProposedNameLength), documentPath());
    if (path.isEmpty())
        return;
    removeEveryCode(*this);
    tellFailure(textExporter::writeTextFile(path, hiddenEdit4->Text()));
}

namespace {

void exportRTF(docWindow &w, const QString &proposed)
{
    const QString path = GetSaveFolderItemPath(rtfFilter(), proposed, w.documentPath());
    if (path.isEmpty())
        return;
    removeEveryCode(w);
    tellFailure(textExporter::writeRTFFile(path, w.hiddenEdit4->StyledText()));
}

} // namespace

void docWindow::RTFExportSection()
{
    exportRTF(*this, sectionExportName(*this) + QStringLiteral(".rtf"));
}

void docWindow::RTFExportAll()
{
    exportRTF(*this, (Title() + QStringLiteral(".rtf")).left(kProposedNameLength));
}

// File > Export as Text and Export as RTF: the chosen sections, their
// inline codes expanded and stripped, to a file the user names.
bool docWindow::_ExportasText_Action()
{
    loadSelectionRange();
    if (!rangeChosen())
        return true;
    storeShownSection(StoreShown::Selected);
    const QList<std::shared_ptr<TextClass>> chosen = chosenSections();
    if (chosen.isEmpty())
        return true;
    if (chosen.size() == 1) {
        // The plain text: the file keeps no styles.
        exportSectionName = chosen.first()->name;
        hiddenEdit4->setText(chosen.first()->text);
        nestedCount = 0;
        HTMLHandleInsert();
        textExportSection();
    } else {
        exportKind = QStringLiteral("TEXT");
        if (!combineSections())
            return true;
        nestedCount = 0;
        HTMLHandleInsert();
        textExportAll();
    }
    return true;
}

bool docWindow::_ExportasRTFMenu_Action()
{
    loadSelectionRange();
    if (!rangeChosen())
        return true;
    // Up through the save dialog, until the file is written or given up.
    ProgressScope progress(QStringLiteral("Convert to RTF"), QStringLiteral("Preparing..."), 0);
    storeShownSection(StoreShown::Selected);
    const QList<std::shared_ptr<TextClass>> chosen = chosenSections();
    if (chosen.isEmpty())
        return true;
    if (!loadChosenSections(QStringLiteral("RTF")))
        return true;
    if (chosen.size() == 1) {
        exportSectionName = chosen.first()->name;
        RTFExportSection();
    } else {
        RTFExportAll();
    }
    return true;
}

bool docWindow::_ExportasPalmDOC_Action()
{
    loadSelectionRange();
    // The database name holds 31 bytes; the proposal fits it.
    const QString proposed = (Title() + QStringLiteral(".DOC")).left(31);
    const QString path = GetSaveFolderItemPath(QStringLiteral("Palm DOC e-books (*.doc);;All files (*)"),
                                               proposed, documentPath());
    if (path.isEmpty() || !rangeChosen())
        return false;
    storeShownSection(StoreShown::Selected);
    WatchCursor watch;
    if (gatherPalmDocText(*this))
        writePalmDocFile(*this, path);
    return false;
}

namespace {

// Works on the styled text of a work field, which keeps the result.
template <typename Change> void changeField(EditField &field, Change change)
{
    StyledText styled = field.StyledText();
    change(styled);
    field.setStyledText(styled);
}

} // namespace

// Every table character of hiddenEdit4 becomes its entity
// (replaceSpecialChars); nothing shows, nothing can stop it and
// gCaseSensitive is left alone.
void docWindow::HTMLReplaceSpecialChars()
{
    changeField(*hiddenEdit4, HTMLexporter::replaceSpecialChars);
}

void docWindow::HTMLChangeCtoCenter()
{
    changeField(*hiddenEdit4, HTMLexporter::changeCtoCenter);
}

// Converts what hiddenEdit holds (sectionHTML), working in hiddenEdit4;
// both keep the processed text. Nothing when a step fails: the caller
// leaves the section out and says so.
std::optional<QString> docWindow::exportHTMLnew(bool keepFonts, bool lcase, bool showProgress)
{
    StyledText styled = hiddenEdit->StyledText();
    const std::optional<QString> html =
        HTMLexporter::sectionHTML(styled, HTMLexporter::stripPageCodes, keepFonts, lcase, showProgress);
    hiddenEdit4->setStyledText(styled);
    hiddenEdit->setStyledText(styled);
    return html;
}

// Writes the sections gSectionRange names with the options gHTMLExport
// holds (stored into HTMLPrefs first): one section as one page, several
// into one page or as one page each with a contents page. Asks only for
// the file; what it could not convert or write it names in one message
// at the end.
void docWindow::exportHTMLRoutine()
{
    const QList<std::shared_ptr<TextClass>> chosen = chosenSections();
    const PageOptions page{readExportOptions(gHTMLExport), stripPageCodes};
    keepExportOptions(*this, page.options);
    if (chosen.isEmpty())
        return;
    const bool single = chosen.size() == 1;
    const QString path = GetSaveFolderItemPath(
        htmlFilter(), HTMLPageFilename(single ? chosen.first()->name : Title()), documentPath());
    if (path.isEmpty())
        return;
    const QStringList shortfalls = single                 ? writeSinglePage(*chosen.first(), path, page)
                                   : page.options.oneFile ? writeOneFile(chosen, Title(), path, page)
                                                          : writeLinkedPages(chosen, Title(), path, page);
    if (shortfalls.isEmpty())
        return;
    Beep();
    MsgBox(shortfallMessage(shortfalls));
}

// File > Export as HTML: asks for the sections and the options, then
// runs exportHTMLRoutine; with Alt held it does nothing.
bool docWindow::_ExportasHTML_Action()
{
    if (Keyboard::OptionKey())
        return true;
    storeShownSection(StoreShown::Selected);
    loadSelectionRange();
    if (!rangeChosen())
        return true;
    // The window edits a copy: the document takes the options only when an
    // export runs, so a Cancel leaves them as they were.
    gHTMLExport = HTMLexporter::exportOptionsString(HTMLPrefs ? *HTMLPrefs : HTMLPrefsClass());
    gDialogReturn = false;
    HTMLExportWindow::instance()->ShowModalWithin(this);
    if (gDialogReturn)
        exportHTMLRoutine();
    return true;
}
