/*
 * Loads a container document into a window, imports its styles and saves it, with the file opened
 * or built as a virtual volume. The format classes work through two globals: fileModule says which
 * document is meant, and containerModule holds the open volume and the names of entries that could
 * not be read. Both must therefore be set before the first read or write, and two operations must
 * not overlap. Loading picks its reader by the version entry, while saving picks its writer by the
 * wide flag. Loading and importing return an error text, which is empty on success.
 */
#include "storage/containerModule.h"

#include "core/DocumentModel.h"
#include "core/GlobalsModule.h"
#include "core/infoClass.h"
#include "core/styleClass.h"
#include "core/TextClass.h"
#include "platform/BinaryStream.h"
#include "platform/MsgBox.h"
#include "platform/RuntimeException.h"
#include "platform/saveFileAtomically.h"
#include "platform/TemporaryFolder.h"
#include "platform/VirtualVolume.h"
#include "storage/documentDefaults.h"
#include "storage/fileModule.h"
#include "storage/loadedSections.h"
#include "storage/qvFileFormatVV_1p0.h"
#include "storage/qvFileFormatVV_1p1.h"

namespace {

// The container and the notes of one operation go when it ends, on every path.
class ContainerScope
{
public:
    explicit ContainerScope(std::shared_ptr<VirtualVolume> volume)
    {
        // Starting from a fresh state drops any volume and missing names still held from before.
        containerModule = containerModuleState();
        containerModule.theVV = std::move(volume);
    }
    ~ContainerScope() { containerModule = containerModuleState(); }
    // A copy would clear the shared state when it is destroyed, while the first scope still needs
    // it.
    ContainerScope(const ContainerScope &) = delete;
    ContainerScope &operator=(const ContainerScope &) = delete;
};

QString unopenable(const FolderItem &f)
{
    return QStringLiteral("Error: Couldn't open VV file. (") + QString::number(f.LastErrorCode()) +
           QStringLiteral(")");
}

// Every section starts with its counts made, or taken from the file while
// they still fit its text.
void giveSectionsInfo(documentHost &host)
{
    host.countSections();
}

QString missingWarning(const QStringList &entries)
{
    // An empty list gives an empty text, so the caller can store the result without a test.
    if (entries.isEmpty())
        return {};
    return QStringLiteral("Some settings of this document could not be read and have their usual values "
                          "instead: ") +
           entries.join(QStringLiteral(", ")) + QLatin1Char('.');
}

} // namespace

QString loadContainerDocument(DocumentModel *doc, documentHost *host, const FolderItem &f, bool asNew,
                              QString *warning)
{
    // Cleared before the first return, so even a failed load leaves no warning from an earlier
    // call.
    if (warning)
        warning->clear();
    if (!doc || !host)
        return QStringLiteral("Error: No docWindow.");
    fileModule.theDoc = hostedDocument(doc, host);
    fileModule.newFile = asNew;
    fileModule.doTheProgress = false;
    fileModule.theErrorMsg.clear();
    fileModule.sectionFileNames.clear();
    // Each load chooses its own row: nothing of an earlier load carries over.
    fileModule.defaultListIndex = 0;

    const std::shared_ptr<VirtualVolume> volume = f.OpenAsVirtualVolume();
    // Here and at an unknown version the window is closed, as nothing has been read into it yet.
    if (!volume) {
        Beep();
        host->closeWindow();
        return unopenable(f);
    }
    // Has to come before readVersionVV, which reaches the volume through containerModule.
    ContainerScope scope(volume);
    readVersionVV();
    std::unique_ptr<qvFileFormatInterface> format;
    // A second pointer to the reader that format owns, kept for the 1.0 call below. It stays null
    // for 1.1 and must not outlive format.
    qvFileFormatVV_1p0 *version10 = nullptr;
    if (fileModule.version == QLatin1String("1.0")) {
        auto reader = std::make_unique<qvFileFormatVV_1p0>();
        version10 = reader.get();
        format = std::move(reader);
    } else if (fileModule.version == QLatin1String("1.1")) {
        format = std::make_unique<qvFileFormatVV_1p1>();
    } else {
        Beep();
        host->closeWindow();
        return QStringLiteral("Error: Unknown Quovelle VV file version.");
    }
    // The version entry was read; what else is missing is told apart.
    containerModule.missingEntries.clear();

    const qvFileFormatInterface::NodeList none;
    try {
        prog(QStringLiteral("Loading document settings"));
        format->readBackgroundColor();
        format->readHTMLPrefs();
        format->readSectionRange(none);
        format->readToolbar();
        format->readWindowInfo();
        checkProgress();
        format->readPrintingPrefs(none);
        // The print settings a 1.0 document stores are its own, not those of
        // whatever window it was loaded into.
        if (version10)
            version10->readPrintingPrefs();
        format->readHeaderFooter(none);
        checkProgress();
        format->readStyleSheets(none);
        prog(QStringLiteral("Loading Sections"));
        format->readSections(none);
        checkProgress();
    } catch (const RuntimeException &e) {
        // The message goes to the caller, and leaving the function clears the container through
        // the scope.
        return e.Message();
    }

    // The added section has to be there before the counts are made, or it would be left without
    // them.
    addSectionWhenNone(*doc, *host);
    completeLoadedDocument(*doc, false);
    giveSectionsInfo(*host);
    // Read while the scope still lives, since its destructor empties the list.
    if (warning)
        *warning = missingWarning(containerModule.missingEntries);
    return {};
}

QString importContainerStylesheets(DocumentModel *doc, documentHost *host, const FolderItem &f)
{
    if (!doc || !host)
        return QStringLiteral("Error: No docWindow.");
    const std::shared_ptr<VirtualVolume> volume = f.OpenAsVirtualVolume();
    if (!volume)
        return unopenable(f);
    ContainerScope scope(volume);
    const FolderItem folder = containerRoot().Child(QStringLiteral("stylefolder"));
    // A missing folder, or a plain file of that name, counts as having no styles.
    const int count = folder.Directory() ? folder.Count() : 0;
    if (count == 0)
        return QStringLiteral("Sorry, there are no styles defined in this document.");

    // The styles are read aside: a damaged entry leaves the window as it was.
    QList<std::shared_ptr<styleClass>> added;
    for (int i = 1; i <= count; ++i) {
        const std::optional<FolderItem> item = folder.Item(i);
        // An absent item and one that cannot be opened both leave this null and are reported
        // alike.
        std::unique_ptr<BinaryStream> in = item ? item->OpenAsBinaryFile(false) : nullptr;
        auto style = std::make_shared<styleClass>();
        const QString fault =
            in ? decodeStyleEntry(in->Read(in->Length()), *style) : QStringLiteral("cannot be opened");
        // Returning here drops the styles read so far, as none has reached the document's
        // stylesheet.
        if (!fault.isEmpty())
            return QStringLiteral("Sorry, the styles of this document are damaged: its style entry %1 %2.")
                .arg(i)
                .arg(fault);
        added.append(style);
    }
    // Entry 0 of a stylesheet is an empty place. An empty sheet gets it first, so the first
    // imported style lands at 1.
    if (doc->theStylesheet.isEmpty())
        doc->theStylesheet.append(nullptr);
    // Each name is made unique against the styles added before it too.
    for (const std::shared_ptr<styleClass> &style : added) {
        style->name = host->styleDialogReturnValidName(style->name);
        doc->theStylesheet.append(style);
    }
    return {};
}

QString saveContainerDocument(DocumentModel *doc, documentHost *host, const FolderItem &f, bool wide)
{
    if (!doc || !host)
        return QStringLiteral("Error: No docWindow.");
    // The document is made aside and takes the file's place whole, so a
    // failure keeps the file as it was.
    const TemporaryFolder work;
    QString error;
    // The volume is declared after the temporary folder and is therefore released before it, as
    // locals are destroyed in reverse order. The folder must outlive the file inside it.
    std::shared_ptr<VirtualVolume> volume =
        work.IsValid()
            ? VirtualVolume::create(work.Folder().Child(QStringLiteral("document.qv")).NativePath(), &error)
            : nullptr;
    if (!volume)
        return QStringLiteral("Error: Couldn't create the document. ") + error;
    fileModule.theDoc = hostedDocument(doc, host);
    ContainerScope scope(volume);
    try {
        // Comes before all writers, because they store the sections as the document's records hold
        // them.
        host->storeShownSectionBeforeSave();
        if (wide) {
            qvFileFormatVV_1p1 writer;
            writer.saveVersion();
            writer.saveSections();
        } else {
            qvFileFormatVV_1p0 writer;
            writer.saveVersion();
            writer.saveWindowInfo();
            writer.saveBackgroundColor();
            writer.saveHTMLPrefs();
            writer.saveToolbar();
            writer.saveSectionRange();
            writer.saveHeaderFooter();
            writer.savePrintingPrefs();
            writer.saveStylesheets();
            writer.saveSections();
        }
    } catch (const RuntimeException &e) {
        return e.Message();
    }
    // Reached only when no writer has thrown, so a half-written volume is never turned into the
    // file.
    return saveFileAtomically(f.NativePath(), volume->toBytes());
}
