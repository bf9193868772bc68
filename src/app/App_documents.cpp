#include "app/App.h"

#include "core/GlobalsModule.h"
#include "core/GlobalsModule_recent.h"
#include "core/infoClass.h"
#include "core/PrintGlobals.h"
#include "core/progressWindow.h"
#include "docwindow/docWindow.h"
#include "export/fileImport.h"
#include "export/palmDoc.h"
#include "platform/EditField.h"
#include "platform/FileDialogs.h"
#include "platform/Listbox.h"
#include "platform/MessageDialog.h"
#include "platform/MouseCursor.h"
#include "platform/MsgBox.h"
#include "platform/regularFile.h"
#include "platform/textFunctions.h"
#include "platform/Window.h"
#include "storage/classicDocument.h"
#include "storage/documentDefaults.h"
#include "storage/documentImport.h"
#include "storage/fileModule.h"
#include "storage/FileTypes.h"
#include "storage/loadedSections.h"
#include "storage/ResourceFork.h"
#include "text/myEditClass.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {

// A classic fork this large converts behind a progress window whatever its type.
constexpr qint64 kClassicProgressForkLength = 500000;

const char *const kTemplateRefused =
    "Unable to open template. Either it's an unknown format or there's an unknown problem.";

bool endsWith(const QString &name, const char *ending)
{
    return name.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
}

bool isCode(const QString &code, const char *wanted)
{
    return code.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

QString canonicalPath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// The document window bound to the file, by the file's real path: two
// spellings of one file are one file, two names that differ in letter case
// are two.
docWindow *windowOfFile(const FolderItem &file)
{
    const QString path = canonicalPath(file.NativePath());
    for (::Window *window : QuovelleApp::returnDocWindows()) {
        auto *document = qobject_cast<docWindow *>(window);
        if (document && document->document && canonicalPath(document->document->NativePath()) == path)
            return document;
    }
    return nullptr;
}

// The opening state lasts exactly as long as the document is being built,
// whichever way the building ends.
class OpeningScope
{
public:
    OpeningScope() { gIsOpening = true; }
    ~OpeningScope() { gIsOpening = false; }
    OpeningScope(const OpeningScope &) = delete;
    OpeningScope &operator=(const OpeningScope &) = delete;
};

// A new document window, hidden while it is filled. Unless it is shown
// through show(), it is closed on the way out, and the document that was in
// front before is the front document again.
class HiddenDocument
{
public:
    HiddenDocument() : m_previous(gCurrentDoc), m_window(::Window::create<docWindow>()) { m_window->Hide(); }
    ~HiddenDocument()
    {
        if (m_shown)
            return;
        if (m_window && !m_window->isClosed())
            m_window->closeWithoutAsking();
        if (m_previous && !m_previous->isClosed())
            gCurrentDoc = m_previous;
    }
    HiddenDocument(const HiddenDocument &) = delete;
    HiddenDocument &operator=(const HiddenDocument &) = delete;

    docWindow *get() const { return m_window; }
    docWindow *operator->() const { return m_window; }
    // Whether the window is still there to fill: a loader closes it for a
    // file that is no document of ours.
    bool usable() const { return m_window && !m_window->isClosed(); }
    void show()
    {
        m_shown = true;
        m_window->Show();
    }

private:
    QPointer<docWindow> m_previous;
    QPointer<docWindow> m_window;
    bool m_shown = false;
};

// Typing goes into the section the list shows, so every window opens with
// a row selected: the one asked for when the document has it, else the first.
void selectValidRow(docWindow &w, int row)
{
    const int rows = w.topicsList->ListCount();
    if (rows < 1)
        return;
    w.oldCategory = 0;
    w.topicsList->setListIndex(row >= 0 && row < rows ? row : 0);
}

// The last steps every opener shares before the window appears.
void finishWindow(HiddenDocument &w, int row, bool modified)
{
    w->textHasChanged(false);
    selectValidRow(*w.get(), row);
    addWindowMenu(w.get());
    w->buildNamedBookmarks();
    QuovelleApp::adjustWindowSize(w.get());
    w->textHasChanged(modified);
    w.show();
}

// Every section starts with its counts made.
void giveSectionsInfo(docWindow &w)
{
    w.loadInfo();
}

bool isXMLTemplate(const FolderItem &file)
{
    return isCode(file.MacType(), "qXML") || endsWith(file.Name(), ".qvx");
}

bool isContainerTemplate(const FolderItem &file)
{
    return isCode(file.MacType(), "QVv1");
}

// The file as a new untitled document; empty on success, else why not.
QString openAsUntitled(QuovelleApp &app, const FolderItem &file)
{
    HiddenDocument w;
    QString error;
    {
        const WatchCursor watch;
        error = isXMLTemplate(file) ? loadTheDocumentXML(w.get(), &w->storageHost(), file, true)
                                    : loadTheDocumentVV(w.get(), &w->storageHost(), file, true);
    }
    if (!error.isEmpty() || !w.usable())
        return error.isEmpty() ? QString::fromLatin1(kTemplateRefused) : error;
    w->textHasChanged(false);
    w->document.reset();
    ++app.numUntitleds;
    w->setTitle(QStringLiteral("Untitled ") + QString::number(app.numUntitleds));
    finishWindow(w, fileModule.defaultListIndex, false);
    return {};
}

// A file that cannot be read is named in the message: the user may have
// opened several at once, or handed one over from the file manager.
void cannotOpen(const FolderItem &file, const QString &why)
{
    Beep();
    const QString name = file.Name();
    if (why.contains(name))
        MsgBox(why);
    else
        MsgBox(QStringLiteral("Can't open \u201C") + name + QStringLiteral("\u201D.") + EndOfLine() +
               EndOfLine() + why);
}

void unknownFileType()
{
    Beep();
    MsgBox(QStringLiteral("Unknown file type. Can't open it."));
}

QString lightTitle(QString name)
{
    name.remove(QStringLiteral(".qvl"), Qt::CaseInsensitive);
    return name + QStringLiteral(" (converted)");
}

std::shared_ptr<TextClass> importedSection(docWindow &w, const QString &name, StyledText styled,
                                           bool fromRtf = false)
{
    // An RTF file's tabs are the writer's own; plain text's follow the tab setting.
    if (!fromRtf)
        replaceTabs(styled, gTabWidth);
    auto section = std::make_shared<TextClass>();
    section->name = checkNameMatch(w, name);
    section->text = styled.Text();
    section->sText = std::make_shared<StyledText>(styled);
    return section;
}

// The file handed over in openAsText becomes section 1, which the blank
// road has made. A refused file's message goes to *refusal.
ImportStatus importSingleFile(docWindow &w, const FolderItem &file, const QString &palmText, QString *refusal)
{
    ProgressScope progress(QStringLiteral("Importing file..."), QString(), 10);
    const bool rtf = isRTFName(file.Name());
    ImportedText read;
    if (rtf) {
        read = readRtfFile(w, file);
    } else if (!palmText.isEmpty()) {
        StyleRun run;
        run.setFont(gDefaultFont);
        run.setSize(gDefaultSize);
        run.setText(palmText);
        read.status = ImportStatus::Read;
        read.styled.AppendStyleRun(run);
    } else {
        read = readNonRtfFile(file, gDefaultFont, gDefaultSize);
    }
    progress.update(QString(), 8);
    *refusal = read.message;
    if (read.status == ImportStatus::Unreadable || read.status == ImportStatus::DamagedPalmDoc ||
        read.status == ImportStatus::Refused)
        return read.status;
    // The default name of section 1 counts against the file's.
    const auto section = importedSection(w, file.Name(), read.styled, rtf);
    w.theText[1]->name = section->name;
    w.theText[1]->text = section->text;
    w.theText[1]->sText = section->sText;
    w.topicsList->setCell(0, 0, section->name);
    return ImportStatus::Read;
}

} // namespace

bool QuovelleApp::docExists(const std::optional<FolderItem> &item) const
{
    if (amReverting || !item)
        return false;
    return windowOfFile(*item) != nullptr;
}

QString QuovelleApp::checkNameMatch(docWindow *window, const QString &wantedName)
{
    return window ? ::checkNameMatch(*window, wantedName) : wantedName;
}

void QuovelleApp::replaceTabs(docWindow *window)
{
    if (!window)
        return;
    StyledText styled = window->hiddenEdit4->StyledText();
    ::replaceTabs(styled, gTabWidth);
    window->hiddenEdit4->setStyledText(styled);
}

void QuovelleApp::newDoc()
{
    if (!openAsText && !gImportFolder) {
        std::optional<FolderItem> chosen = gTemplate.isEmpty() ? std::nullopt : GetFolderItem(gTemplate);
        if (chosen && !chosen->Exists()) {
            const QString replacement = noDefaultTemplate();
            chosen.reset();
            if (!replacement.isEmpty()) {
                gTemplate = replacement;
                chosen = GetFolderItem(replacement);
            }
        }
        // The template is read from its file, also while it is open in a
        // window to be edited; a template that cannot be read leaves the
        // user a blank document rather than none.
        if (chosen && chosen->Exists() && !chosen->Directory()) {
            const QString error = openAsUntitled(*this, *chosen);
            if (error.isEmpty())
                return;
            Beep();
            MsgBox(QStringLiteral("The Default Template couldn't be read, so the new document is blank.") +
                   EndOfLine() + EndOfLine() + error);
        }
    }

    // The hand-overs are used once, however the import ends.
    const std::optional<FolderItem> single = openAsText;
    const std::optional<FolderItem> folder = single ? std::nullopt : gImportFolder;
    struct HandOver
    {
        QuovelleApp *app;
        ~HandOver()
        {
            app->openAsText.reset();
            gImportFolder.reset();
        }
    } handOver{this};

    const OpeningScope opening;
    gFontSize = gDefaultSize;
    ++numUntitleds;
    HiddenDocument w;
    w->setTitle(QStringLiteral("Untitled ") + QString::number(numUntitleds));

    w->theStylesheet = {nullptr, newNormalStyle()};

    if (!folder) {
        auto section = std::make_shared<TextClass>();
        section->name = gDefaultSectionName;
        w->appendSection(section);
        w->wpText->setText(QString());
    }
    w->oldCategory = 0;
    w->topicsList->setListIndex(-1);
    w->wpText->setTextFont(gDefaultFont);
    w->wpText->setTextSize(gDefaultSize);
    w->textHasChanged(false);

    w->gToolbar = gDefaultToolbar;
    w->theSectionRange.clear();
    if (!gDefaultToolbar) {
        w->toolbarCanvasHide(true);
        w->updateToolbar();
    }

    w->docPrint = currentPrintSettings();

    for (int k = 0; k < 2; ++k)
        w->docHeadFoot[size_t(k)] = workingHeadFoot(k);

    w->HTMLPrefs = defaultHTMLPrefs();

    if (single) {
        QString refusal;
        const ImportStatus status = importSingleFile(*w.get(), *single, palmText, &refusal);
        if (status == ImportStatus::Refused) {
            Beep();
            MsgBox(refusal);
            return;
        }
        if (status == ImportStatus::DamagedPalmDoc) {
            Beep();
            MsgBox(damagedPalmDocMessage(single->Name()));
            return;
        }
        if (status != ImportStatus::Read) {
            Beep();
            MsgBox(unreadableFileMessage(single->Name()));
            return;
        }
    } else if (folder) {
        // The folder comes in as it would into an open document.
        w->importDoc();
        // A folder with nothing to read still gives a section to type in.
        addSectionWhenNone(*w.get(), w->storageHost());
    }
    finishWindow(w, 0, false);
}

void QuovelleApp::openFile(const std::optional<FolderItem> &item)
{
    if (!item)
        return;
    if (amReverting) {
        // Revert asks for its own, still open, file once.
        amReverting = false;
    } else if (docWindow *open = windowOfFile(*item)) {
        open->Show();
        return;
    }
    const FolderItem &file = *item;
    const QString name = file.Name();
    // A pipe or a device has no document to read, and reading one may never
    // end; a folder may be a document of its own.
    if (const QString refusal = notRegularFileMessage(file.NativePath());
        !refusal.isEmpty() && !file.Directory()) {
        Beep();
        MsgBox(refusal);
        return;
    }
    const QString type = file.MacType();

    if (isCode(type, "QVv1") || endsWith(name, ".qv")) {
        convertQVVV(file);
        return;
    }
    const bool light = endsWith(name, ".qvl");
    if (light || isCode(type, "qXML") || endsWith(name, ".qvx")) {
        // A file we may not write into opens as an untitled copy, read as it
        // stands; its permissions stay as the user set them.
        if (!light && file.Exists() && file.Locked()) {
            openLockedFile(file);
            return;
        }
        HiddenDocument w;
        QString error;
        {
            const WatchCursor watch;
            error = loadTheDocumentXML(w.get(), &w->storageHost(), file, false);
        }
        if (!error.isEmpty() || !w.usable()) {
            if (error.isEmpty())
                unknownFileType();
            else
                cannotOpen(file, error);
            return;
        }
        w->textHasChanged(false);
        if (light)
            w->document.reset();
        else
            w->document = file;
        w->setTitle(light ? lightTitle(name) : name);
        addRecentFile(file.AbsolutePath());
        finishWindow(w, fileModule.defaultListIndex, false);
        return;
    }
    if (endsWith(name, ".pdb") || endsWith(name, ".doc")) {
        // These names promise a database: anything else under them is said
        // to be so, never opened as an empty document or as text.
        const PalmDocContents database = readPalmDocFile(file);
        const bool claimed =
            database.status == PalmDocStatus::Damaged ||
            (database.status == PalmDocStatus::Read && (!database.text.isEmpty() || claimsPalmDoc(file)));
        if (!claimed) {
            Beep();
            MsgBox(file.Exists() ? notPalmDocMessage(name) : unreadableFileMessage(name));
            return;
        }
        if (database.status == PalmDocStatus::Damaged) {
            Beep();
            MsgBox(damagedPalmDocMessage(name));
            return;
        }
        openAsText = file;
        palmText = database.text;
        newDoc();
        return;
    }
    if (isCode(type, "Qvel") || endsWith(name, ".qvel") ||
        isCode(ResourceFork::wrappedMacType(file), "Qvel")) {
        convertOldQV(file);
        return;
    }
    if (isCode(type, "RTF ") || endsWith(name, ".rtf") || endsWith(name, ".rtfd")) {
        openAsText = file;
        palmText.clear();
        newDoc();
        return;
    }
    // Plain text becomes a new document of one section, as Import File offers.
    if (isImportableText(file)) {
        openAsText = file;
        palmText.clear();
        newDoc();
        return;
    }
    if (isPalmDOCFile(file)) {
        // A database under another name is read as one; what is none is
        // read as text.
        const PalmDocContents database = readPalmDocFile(file);
        if (database.status == PalmDocStatus::Damaged) {
            Beep();
            MsgBox(damagedPalmDocMessage(name));
            return;
        }
        openAsText = file;
        palmText = database.status == PalmDocStatus::Read ? database.text : QString();
        newDoc();
        return;
    }
    unknownFileType();
}

void QuovelleApp::openTemplate(const std::optional<FolderItem> &item)
{
    if (!item || docExists(item) || !(isXMLTemplate(*item) || isContainerTemplate(*item))) {
        MsgBox(QString::fromLatin1(kTemplateRefused));
        return;
    }
    const QString error = openAsUntitled(*this, *item);
    if (error == QLatin1String(kTemplateRefused)) {
        Beep();
        MsgBox(error);
    } else if (!error.isEmpty()) {
        cannotOpen(*item, error);
    }
}

void QuovelleApp::openLockedFile(const FolderItem &file)
{
    MessageDialog dialog;
    dialog.setIcon(MessageDialog::Question);
    dialog.setTitle(QStringLiteral("Locked File!"));
    dialog.setMessage(QStringLiteral("The file you chose is locked. Would you like to open it as a copy?"));
    dialog.setExplanation(QStringLiteral("Quovelle cannot save into locked or read-only files. You may "
                                         "unlock the file in your file manager and "
                                         "reopen it, or you can have Quovelle open a copy of the file."));
    dialog.ActionButton().setCaption(QStringLiteral("Open a duplicate of the file"));
    dialog.CancelButton().setVisible(true);
    if (dialog.ShowModal() == &dialog.ActionButton())
        openTemplate(file);
}

QString QuovelleApp::noDefaultTemplate()
{
    MessageDialog dialog;
    dialog.setIcon(MessageDialog::Question);
    dialog.setTitle(QStringLiteral("Default Template Error!"));
    dialog.setMessage(QStringLiteral(
        "Quovelle couldn't find the Default Template file. Would you like to select a new one?"));
    dialog.setExplanation(QStringLiteral("Quovelle uses the Default Template file as the basis for new "
                                         "documents. Any document settings in the "
                                         "Default Template document used for all new documents you create. "
                                         "The Default Template file is usually "
                                         "located in the Templates folder inside the Quovelle folder, but "
                                         "any Quovelle 1.5 document can be your "
                                         "Default Template file."));
    dialog.ActionButton().setCaption(QStringLiteral("Select a Default Template File..."));
    dialog.CancelButton().setVisible(true);
    if (dialog.ShowModal() != &dialog.ActionButton())
        return {};
    const QString path = GetOpenFolderItemPath(FileTypes::dialogFilter(QStringLiteral("qvx;quovelle1.5")));
    return path.isEmpty() ? QString() : FolderItem(path).AbsolutePath();
}

void QuovelleApp::convertQVVV(const FolderItem &file)
{
    HiddenDocument w;
    QString error;
    QString warning;
    {
        const WatchCursor watch;
        error = loadTheDocumentVV(w.get(), &w->storageHost(), file, false, &warning);
    }
    if (!error.isEmpty() || !w.usable()) {
        if (error.isEmpty())
            unknownFileType();
        else
            cannotOpen(file, error);
        return;
    }
    finishWindow(w, fileModule.defaultListIndex, false);
    if (!warning.isEmpty())
        MsgBox(warning);
}

void QuovelleApp::convertOldQV(const FolderItem &file)
{
    std::optional<ResourceFork> fork;
    QString why;
    bool showProgress = false;
    {
        const OpeningScope opening;
        const std::optional<QByteArray> bytes = ResourceFork::Locate(file);
        if (bytes)
            fork = ResourceFork::parse(*bytes, &why);
        if (!fork) {
            Beep();
            MsgBox(QStringLiteral("The classic document \"") + file.Name() +
                   QStringLiteral("\" can't be converted: ") +
                   (bytes
                        ? why
                        : QStringLiteral("its resource data was not found. A copy from a Mac keeps it in a "
                                         "companion file (\"._") +
                              file.Name() + QStringLiteral("\") or in a MacBinary file; copy that along.")));
            return;
        }
        showProgress = bytes->size() > kClassicProgressForkLength || isCode(file.MacType(), "Qvel");
    }

    HiddenDocument w;
    {
        const OpeningScope opening;
        const int count = fork->ResourceCount(QStringLiteral("TEXT"));
        std::optional<ProgressScope> progress;
        if (showProgress)
            progress.emplace(QStringLiteral("Converting Quovelle 1.3 file \"") + file.Name() + u'"',
                             QString(), count + 2);
        const ClassicNames names =
            readClassicSections(*w.get(), w->storageHost(), *fork, [&progress](const QString &name) {
                if (progress)
                    progress->update(QStringLiteral("Converting Section ") + name, 1);
            });
        if (progress)
            progress->update(QStringLiteral("Converting misc data"), 1);
        addSectionWhenNone(*w.get(), w->storageHost());

        w->textHasChanged(false);
        w->document.reset();
        w->setTitle(file.Name() + QStringLiteral(" (converted)"));
        addRecentFile(file.AbsolutePath());
        selectValidRow(*w.get(), 0);

        readClassicWindowPosition(w->storageHost(), *fork);
        readClassicToolbar(w->storageHost(), *fork);
        readClassicHeaderFooter(*w.get(), *fork);
        readClassicSectionRange(*w.get(), *fork, names);
        readClassicPrintSettings(*w.get(), *fork);
        readClassicHTMLPrefs(*w.get(), *fork);
        readClassicStylesheet(*w.get(), w->storageHost(), *fork);
        readClassicPageSetup(*fork);
        readClassicBackgroundColor(w->storageHost(), *fork);
        readClassicDefaultStyle(*w.get(), *fork);
        fork->Close();
        giveSectionsInfo(*w.get());
    }
    updatePalettes();
    addWindowMenu(w.get());
    w->buildNamedBookmarks();
    adjustWindowSize(w.get());
    // Converted, not saved: closing asks where to keep it.
    w->textHasChanged(true);
    w.show();
}
