#include "docwindow/docWindow.h"

#include "app/App.h"
#include "app/ConfirmSaveDialog.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_recent.h"
#include "docwindow/documentWriter.h"
#include "platform/FileDialogs.h"
#include "platform/MsgBox.h"
#include "platform/StaticText.h"
#include "sections/EditWindow.h"
#include "storage/fileModule.h"

#include <QFileInfo>

namespace {

const QString kAutosaving = QStringLiteral("Autosaving ");
const QString kDocumentExtension = QStringLiteral(".qvx");

// Two spellings of one file: through links when both exist, else as
// absolute paths.
bool sameFile(const QString &first, const QString &second)
{
    const QFileInfo a(first);
    const QFileInfo b(second);
    if (a.exists() && b.exists())
        return a.canonicalFilePath() == b.canonicalFilePath();
    return a.absoluteFilePath() == b.absoluteFilePath();
}

// One window per file: a second window writing over the file would leave
// two documents in memory that each believe they are its content.
const docWindow *otherWindowHolding(const docWindow *self, const QString &path)
{
    for (Window *window : Window::allWindows()) {
        const auto *doc = qobject_cast<const docWindow *>(window);
        if (doc && doc != self && !doc->isClosed() && doc->document &&
            sameFile(doc->document->AbsolutePath(), path))
            return doc;
    }
    return nullptr;
}

// The platform's dialog adds no extension of its own; the file type of a
// document is told by it.
QString withDocumentExtension(const QString &path)
{
    if (path.endsWith(kDocumentExtension, Qt::CaseInsensitive))
        return path;
    return path + kDocumentExtension;
}

// Sets a flag for the length of a scope, whichever way the scope is left.
class FlagScope
{
public:
    explicit FlagScope(bool &flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

private:
    bool &m_flag;
};

// saveTheFile, then the modified mark off unless the save failed or an
// edit came in meanwhile; false when the save failed.
bool saveAndClearMark(docWindow &w, const FolderItem &file)
{
    // An edit that arrives while the file is written is not in it, so it
    // keeps the document marked.
    const quint64 editsBefore = documentEditCount(&w.storageHost());
    w.saveTheFile(file);
    if (!w.theError.isEmpty())
        return false;
    if (documentEditCount(&w.storageHost()) == editsBefore)
        w.textHasChanged(false);
    return true;
}

} // namespace

void docWindow::saveTheFile(const FolderItem &file)
{
    theError.clear();
    if (saveString == kAutosaving) {
        fileModule.autoSave = true;
        drawInfo(QStringLiteral("Automatically saving the file..."));
    } else {
        fileModule.autoSave = false;
    }
    theError = documentWriter()(this, file, QString());
    fileModule.autoSave = false;
    if (!theError.isEmpty()) {
        Beep();
        MsgBox(theError);
    } else {
        resetSaveTimer();
    }
    saveString.clear();
    drawInfo(QString());
}

void docWindow::doFileSave(const std::optional<FolderItem> &file)
{
    if (!file || !file->Exists()) {
        MsgBox(QStringLiteral("Error: File Missing. Try Save As..."));
        return;
    }
    saveAndClearMark(*this, *file);
}

void docWindow::doSaveAs()
{
    const QString proposed = document ? document->Name() : Title() + kDocumentExtension;
    const QString chosen =
        GetSaveFolderItemPath(QStringLiteral("Quovelle documents (*.qvx)"), proposed, documentPath());
    if (chosen.isEmpty())
        return;
    const FolderItem file(withDocumentExtension(chosen));
    if (otherWindowHolding(this, file.AbsolutePath())) {
        Beep();
        MsgBox(QStringLiteral("That file is open in another window. Close it first or choose another name."));
        return;
    }
    if (!saveAndClearMark(*this, file))
        return;
    setTitle(file.Name());
    document = file;
    retitleViewWindows();
}

bool docWindow::doFileClose()
{
    const FlagScope closing(gIsClosing);
    QuovelleApp *app = theApp();
    if (app)
        app->theResult.clear();
    if (!textHasChanged())
        return false;

    if (dontSave) {
        if (app)
            app->theResult = QStringLiteral("Nosave");
    } else {
        hidePalettes();
        ConfirmSaveDialog *dialog = ConfirmSaveDialog::instance();
        dialog->question().setText(QStringLiteral("Do you want to save ") + QChar(34) + Title() + QChar(34) +
                                   QStringLiteral(" before closing?"));
        try {
            // Over this window, which need not be the front one when quitting.
            dialog->ShowModalWithin(this);
        } catch (...) {
            showPalettes();
            throw;
        }
        showPalettes();
    }

    const QString answer = app ? app->theResult : QString();
    if (answer == QLatin1String("Nosave"))
        return false;
    if (answer == QLatin1String("Cancel"))
        return true;
    if (answer == QLatin1String("Save")) {
        if (document)
            // The file may have gone from the disk: writing it anew is what
            // keeps the changes.
            return !saveAndClearMark(*this, *document);
        doSaveAs();
        return textHasChanged();
    }
    Beep();
    return true;
}
