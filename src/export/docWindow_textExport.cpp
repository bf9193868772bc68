// File > Export as Text and Export as RTF: the chosen sections, gathered in
// the work field, their codes expanded and stripped, written to one file.
#include "docwindow/docWindow.h"

#include "core/GlobalsModule.h"
#include "core/progressWindow.h"
#include "export/RTFexporter.h"
#include "platform/FileDialogs.h"
#include "platform/Listbox.h"
#include "platform/MouseCursor.h"
#include "platform/MsgBox.h"
#include "platform/saveFileAtomically.h"
#include "text/myEditClass.h"

#include <optional>

namespace {

const QChar kCR(13);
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

// The file is replaced whole or not at all; a failure is said, naming it.
void writeExportFile(const QString &path, const QByteArray &bytes)
{
    const QString failure = saveFileAtomically(path, bytes);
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

// Outside files end their lines in LF.
QByteArray plainTextBytes(QString text)
{
    text.replace(kCR, QLatin1Char('\n'));
    return text.toUtf8();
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

} // namespace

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
    removeCodes();
    removeBookmarkCodes();
    removeInsertCodes();
    removeHCodes();
    writeExportFile(path, plainTextBytes(hiddenEdit4->Text()));
}

void docWindow::textExportAll()
{
    const QString path = GetSaveFolderItemPath(
        textFilter(), (Title() + QStringLiteral(" Exported Text")).left(kProposedNameLength), documentPath());
    if (path.isEmpty())
        return;
    removeCodes();
    removeBookmarkCodes();
    removeInsertCodes();
    removeHCodes();
    writeExportFile(path, plainTextBytes(hiddenEdit4->Text()));
}

namespace {

void exportRTF(docWindow &w, const QString &proposed)
{
    const QString path = GetSaveFolderItemPath(rtfFilter(), proposed, w.documentPath());
    if (path.isEmpty())
        return;
    w.removeCodes();
    w.removeBookmarkCodes();
    w.removeInsertCodes();
    w.removeHCodes();
    const StyledText styled = w.hiddenEdit4->StyledText();
    writeExportFile(path, RTFexporter::convertToRTFBytes(styled.Text(), styled));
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

bool docWindow::_ExportasText_Action()
{
    loadSelectionRange();
    if (gSectionRange.isEmpty())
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
    if (gSectionRange.isEmpty())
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
