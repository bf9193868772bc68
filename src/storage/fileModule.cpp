#include "storage/fileModule.h"

#include "core/DocumentModel.h"
#include "core/GlobalsModule.h"
#include "core/progressWindow.h"
#include "platform/Application.h"
#include "platform/EditField.h"
#include "platform/MsgBox.h"
#include "platform/regularFile.h"
#include "platform/RuntimeException.h"
#include "platform/saveFileAtomically.h"
#include "platform/textFunctions.h"
#include "platform/Window.h"
#include "storage/containerModule.h"
#include "storage/documentDefaults.h"
#include "storage/loadedSections.h"
#include "storage/qvFileFormatQVLight_1p0.h"
#include "storage/qvFileFormatXML_1p3.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

fileModuleState fileModule;

namespace {

constexpr qint64 kProgressThreshold = 300000;
constexpr int kProgressMaximum = 10;
// An autosave shows its progress only after two seconds, so a short one
// never puts a window in front of the user's typing.
constexpr qint64 kLateProgressTicks = 120;

// The host whose load, save or import runs now; nil when none does.
hostPointer gBusyWindow;
bool gBusy = false;

QString quoted(const QString &name)
{
    return QStringLiteral("\u201C") + name + QStringLiteral("\u201D");
}

// Every document window's toolbar Save waits while an operation runs.
void updateSaveButtons()
{
    for (Window *window : Window::allWindows()) {
        if (documentHost *host = documentHost::ofWindow(window))
            host->storageBusyChanged();
    }
}

// Holds the driver for one operation: turns a second one away, counts the
// edits made while it runs, and closes the progress display on every way out.
class Operation
{
public:
    explicit Operation(documentHost *w) : m_entered(!gBusy)
    {
        if (!m_entered)
            return;
        gBusy = true;
        gBusyWindow = w;
        fileModule.progAmount = 0;
        fileModule.doTheProgress = false;
        fileModule.theErrorMsg.clear();
        fileModule.timeStatus = Application::Ticks();
        updateSaveButtons();
        // Typing reaches the document through the text area, so every change
        // there counts as an edit even where the window does not say so.
        if (EditField *field = w ? w->typingField() : nullptr) {
            m_field = field;
            m_previous = m_field->onTextChange;
            hostPointer watched = w;
            m_field->onTextChange = [watched, previous = m_previous] {
                if (documentHost *host = watched.data())
                    noteDocumentEdit(host);
                if (previous)
                    previous();
            };
            m_window = w;
        }
    }
    ~Operation()
    {
        if (!m_entered)
            return;
        if (m_window.data() && m_field)
            m_field->onTextChange = m_previous;
        if (fileModule.doTheProgress) {
            if (class progressWindow *window = progressWindow::current(); window && window->inited)
                window->stopProgress();
        }
        fileModule.doTheProgress = false;
        fileModule.autoSave = false;
        fileModule.sectionsBeside.reset();
        // A manuscript's tree outweighs the manuscript many times over, and
        // nothing reads it once the operation is done.
        fileModule.xmlDoc = XmlDocument();
        gBusyWindow.clear();
        gBusy = false;
        updateSaveButtons();
    }
    Operation(const Operation &) = delete;
    Operation &operator=(const Operation &) = delete;

    bool entered() const { return m_entered; }

private:
    bool m_entered;
    hostPointer m_window;
    EditField *m_field = nullptr;
    std::function<void()> m_previous;
};

// The backup copy's names: the document's first characters, a blank and a
// number from the first of the range on.
constexpr int kBackupNameLength = 24;
constexpr int kFirstBackupNumber = 1000;
constexpr int kBackupNumbers = 10000;
constexpr int kRandomBackupAttempts = 100;

QString backupStem(const FolderItem &f)
{
    return f.Name().left(kBackupNameLength) + QLatin1Char(' ');
}

const QString kBusyMessage = QStringLiteral("Error: Another document is being loaded or saved.");

// Room for the sections' text: Base64 makes four bytes of three, and each
// section and run brings its markup.
constexpr double kBase64Growth = 1.4;
constexpr qint64 kBytesPerRun = 80;
constexpr qint64 kBytesPerSection = 200;

// The file text, written to path: the tree serialised and prepared, with the
// sections that were written beside it in the place of their empty element.
// The pieces go to the file one after another, so a manuscript's sections
// are never copied whole once more. Returns an error text, empty on success.
QString writePreparedFileText(const QString &path)
{
    QByteArray tree = stripBadXMLChars(fileModule.xmlDoc.ToString().toUtf8());
    const QList<XmlNode> data = findNode(QStringLiteral("SectionData"), true);
    std::vector<QByteArray> pieces;
    if (!fileModule.sectionsBeside || fileModule.sectionsBeside->isEmpty() || data.isEmpty()) {
        pieces.push_back(prettyXML(tree));
    } else {
        const XmlNode element = data.first();
        const QByteArray empty = element.ToString().toUtf8();
        const qsizetype at = element.ChildCount() == 0 ? tree.indexOf(empty) : -1;
        if (at < 0)
            throw XmlException(QStringLiteral("The sections have no place in the document."), 0,
                               element.Name());
        const QByteArray open = "<" + element.Name().toUtf8() + ">";
        const QByteArray close = "</" + element.Name().toUtf8() + ">";
        // No marker of the preparation spans the seams, so preparing the
        // pieces gives the text that preparing the whole would.
        pieces.push_back(prettyXML(tree.left(at) + open));
        pieces.push_back(std::move(*fileModule.sectionsBeside));
        pieces.push_back(prettyXML(close + tree.mid(at + empty.size())));
        fileModule.sectionsBeside.reset();
    }
    tree.clear();
    AtomicFileWriter file(path);
    if (const QString failure = file.begin(); !failure.isEmpty())
        return failure;
    for (QByteArray &piece : pieces) {
        file.write(piece);
        piece.clear();
        piece.squeeze();
    }
    return file.commit();
}

void startProgressWindow(const QString &title, int maximum)
{
    progressWindow()->startProgress(title, QString(), maximum);
}

} // namespace

bool storageBusy(const documentHost *host)
{
    if (!gBusy)
        return false;
    return host == nullptr || gBusyWindow.data() == host;
}

void noteDocumentEdit(documentHost *host)
{
    if (host)
        ++host->m_edits;
}

quint64 documentEditCount(const documentHost *host)
{
    return host ? host->m_edits : 0;
}

std::optional<FolderItem> returnTempFile(const std::optional<FolderItem> &f)
{
    if (!f)
        return std::nullopt;
    const std::optional<FolderItem> folder = f->Parent();
    if (!folder)
        return std::nullopt;
    const QString stem = backupStem(*f);
    for (int attempt = 0; attempt < kRandomBackupAttempts; ++attempt) {
        const double r = QRandomGenerator::global()->generateDouble();
        const int number = int(std::lround(r * (kBackupNumbers - 1))) + kFirstBackupNumber;
        FolderItem candidate = folder->Child(stem + QString::number(number));
        if (!candidate.Exists())
            return candidate;
    }
    // So many names are taken that chance finds none: each is looked at once.
    for (int number = kFirstBackupNumber; number < kFirstBackupNumber + kBackupNumbers; ++number) {
        FolderItem candidate = folder->Child(stem + QString::number(number));
        if (!candidate.Exists())
            return candidate;
    }
    return std::nullopt;
}

QList<XmlNode> findNode(const QString &name, bool firstOnly)
{
    QList<XmlNode> found;
    const XmlNode root = fileModule.xmlDoc.DocumentElement();
    if (!root)
        return found;
    for (XmlNode child = root.FirstChild(); child; child = child.NextSibling()) {
        if (child.Type() == XmlNodeType::ELEMENT_NODE &&
            child.Name().compare(name, Qt::CaseInsensitive) == 0) {
            found.append(child);
            if (firstOnly)
                break;
        }
    }
    return found;
}

void readVersionXML(const QList<XmlNode> &nodes)
{
    fileModule.version.clear();
    fileModule.platform.clear();
    fileModule.product.clear();
    if (nodes.isEmpty() || nodes.first().Name().compare(QLatin1String("Version"), Qt::CaseInsensitive) != 0)
        return;
    const XmlNode &element = nodes.first();
    fileModule.version = element.GetAttribute(QStringLiteral("version"));
    fileModule.platform = element.GetAttribute(QStringLiteral("platform"));
    fileModule.product = element.GetAttribute(QStringLiteral("product"));
}

void prog(const QString &label, int amount)
{
    if (fileModule.doTheProgress)
        progressWindow()->updateProgress(label, amount);
    fileModule.progAmount += amount;
}

void prog(const QString &label)
{
    checkProgress();
    if (fileModule.doTheProgress)
        progressWindow()->updateProgress(label, 0);
}

void checkProgress()
{
    if (!fileModule.doTheProgress && fileModule.autoSave &&
        Application::Ticks() - fileModule.timeStatus > kLateProgressTicks) {
        Beep();
        fileModule.doTheProgress = true;
    }
    if (!fileModule.doTheProgress)
        return;
    class progressWindow *window = progressWindow::current();
    if (window && window->inited)
        return;
    // The late window starts where the operation already is; what was
    // reported before it showed is not counted a second time.
    startProgressWindow(fileModule.saveString, fileModule.theMax > 0 ? fileModule.theMax : kProgressMaximum);
    progressWindow()->updateProgress(QString(), fileModule.progAmount);
}

// ---- Saving ---------------------------------------------------------------

QString backupCopyFailure(const QString &fileName, int errorCode)
{
    QString why;
    switch (errorCode) {
    case FolderItem::kDiskFull:
        why = QStringLiteral("there is no space left on the disk");
        break;
    case FolderItem::kFileTooLarge:
        why = QStringLiteral("the system allows no file that large");
        break;
    case FolderItem::kLocked:
    case FolderItem::kAccessDenied:
        why = QStringLiteral("its folder is read-only");
        break;
    default:
        why = QStringLiteral("the system reported error %1").arg(errorCode);
    }
    return QStringLiteral("Error: Couldn't duplicate temp file.") + EndOfLine() +
           QStringLiteral("The backup copy of ") + quoted(fileName) + QStringLiteral(" could not be made: ") +
           why + QStringLiteral(". ") + quoted(fileName) + QStringLiteral(" was not saved and is as it was.");
}

QString saveTheDocumentXML(DocumentModel *doc, documentHost *host, const FolderItem &f, const QString &tag)
{
    if (!doc || !host)
        return QStringLiteral("Error: No docWindow.");
    Operation operation(host);
    if (!operation.entered())
        return kBusyMessage;

    fileModule.theDoc = hostedDocument(doc, host);
    host->saveStarts();

    qint64 characters = 0;
    qint64 runs = 0;
    for (qsizetype i = 1; i < doc->theText.size(); ++i) {
        if (const auto &section = doc->theText.at(i)) {
            characters += section->text.size();
            runs += section->sText ? section->sText->StyleRunCount() : 1;
        }
    }
    fileModule.doTheProgress = characters > kProgressThreshold && !fileModule.autoSave;

    const std::optional<FolderItem> backup = returnTempFile(f);
    fileModule.saveString = QStringLiteral("Saving file ") + quoted(f.Name());
    if (fileModule.doTheProgress)
        startProgressWindow(fileModule.saveString, kProgressMaximum);

    prog(QStringLiteral("Saving backup file..."), 1);
    bool madeBackup = false;
    // The copy serves this save alone: the save leaves the document either
    // new and whole or as it was, so the copy goes however the save ends.
    const auto removeCopy = qScopeGuard([&madeBackup, &backup] {
        if (madeBackup && backup->Exists())
            backup->Delete();
    });
    // Only a file has contents to keep; whatever else has the name is
    // refused by the save itself, and a link that leads nowhere has nothing
    // behind it to copy: the save writes where it leads.
    const bool copyFirst =
        gSaveCopyFirst && QFileInfo::exists(f.NativePath()) && notRegularFile(f.NativePath()).isEmpty();
    if (copyFirst && !backup) {
        const QString stem = backupStem(f);
        return QStringLiteral("Error: Couldn't duplicate temp file.") + EndOfLine() +
               QStringLiteral("Every name for the backup copy is taken, from ") +
               quoted(stem + QString::number(kFirstBackupNumber)) + QStringLiteral(" to ") +
               quoted(stem + QString::number(kFirstBackupNumber + kBackupNumbers - 1)) +
               QStringLiteral(". Remove some of those files and save again.");
    }
    if (copyFirst) {
        // A read-only folder refuses the copy whoever saves, as it refuses
        // the file itself.
        const std::optional<FolderItem> folder = f.Parent();
        if (folder && isLockedPath(folder->NativePath()))
            return backupCopyFailure(f.Name(), FolderItem::kLocked);
        if (!f.CopyFileTo(*backup) || f.LastErrorCode() != 0)
            return backupCopyFailure(f.Name(), f.LastErrorCode());
        madeBackup = true;
    }

    prog(QStringLiteral("Saving misc settings"), 1);
    fileModule.xmlDoc = XmlDocument();
    XmlNode root = fileModule.xmlDoc.AppendChild(fileModule.xmlDoc.CreateElement(QStringLiteral("root")));

    const bool light = tag.compare(QLatin1String("QVL1.0"), Qt::CaseInsensitive) == 0;
    std::unique_ptr<qvFileFormatInterface> format;
    if (light)
        format = std::make_unique<qvFileFormatQVLight_1p0>();
    else
        format = std::make_unique<qvFileFormatXML_1p3>();

    // What the user types from here on is not in the tree.
    const quint64 editsBefore = documentEditCount(host);
    fileModule.sectionsBeside = QByteArray();
    if (!light)
        fileModule.sectionsBeside->reserve(qsizetype(double(characters) * kBase64Growth) +
                                           kBytesPerRun * runs + kBytesPerSection * doc->theText.size());
    format->fileWriteSequence(*format, root);

    prog(QStringLiteral("Writing file..."), 1);
    const QString failure = writePreparedFileText(f.NativePath());
    fileModule.sectionsBeside.reset();
    if (!failure.isEmpty())
        return QStringLiteral("Error: Can't create/open XML file.") + EndOfLine() + failure;

    prog(QStringLiteral("Cleaning up..."), 1);

    if (documentHost *saved = fileModule.theDoc.host())
        saved->saveEnded(documentEditCount(saved) != editsBefore);
    return fileModule.theErrorMsg;
}

// ---- Loading --------------------------------------------------------------

namespace {

enum class Reader { None, Super, XML1p3, Light };

struct ReaderChoice
{
    Reader reader = Reader::None;
    QString message;
};

ReaderChoice chooseReader()
{
    const QString &product = fileModule.product;
    const QString &version = fileModule.version;
    if (product.compare(QLatin1String("Quovelle Light"), Qt::CaseInsensitive) == 0) {
        if (version == QLatin1String("1.0"))
            return {Reader::Light, {}};
        return {Reader::None,
                QStringLiteral("Sorry, this is an unknown version of a Quovelle Light document. I "
                               "cannot open it.")};
    }
    if (product.compare(QLatin1String("Quovelle"), Qt::CaseInsensitive) == 0) {
        if (version == QLatin1String("1.0") || version == QLatin1String("1.2"))
            return {Reader::Super, {}};
        if (version == QLatin1String("1.3"))
            return {Reader::XML1p3, {}};
        return {
            Reader::None,
            QStringLiteral("Sorry, this is an unknown version of a Quovelle document. I cannot open it.")};
    }
    return {Reader::None, QStringLiteral("Sorry, this is not a Quovelle document. I cannot open it.")};
}

std::unique_ptr<qvFileFormatInterface> makeReader(Reader reader)
{
    switch (reader) {
    case Reader::Super:
        return std::make_unique<qvFileFormatXMLSuper>();
    case Reader::XML1p3:
        return std::make_unique<qvFileFormatXML_1p3>();
    case Reader::Light:
        return std::make_unique<qvFileFormatQVLight_1p0>();
    case Reader::None:
        break;
    }
    return nullptr;
}

QString badXmlMessage(const XmlException &e)
{
    return QStringLiteral("Sorry, can't open this file. Bad XML in Line (") + QString::number(e.Line()) +
           QStringLiteral(") Node (") + e.Node() + QStringLiteral(")") + EndOfLine() +
           QStringLiteral("Error Message: ") + quoted(e.Message()) + EndOfLine() +
           QStringLiteral("Quovelle Version: ") + QStringLiteral(QV_VERSION);
}

// The file's bytes as the parser takes them.
QByteArray preparedText(const QByteArray &bytes)
{
    return convertXML2Entity(stripBadXMLChars(bytes));
}

} // namespace

QString loadTheDocumentXML(DocumentModel *doc, documentHost *host, const FolderItem &f, bool asNew)
{
    const std::optional<Date> modified =
        f.Exists() ? std::optional<Date>(f.ModificationDate()) : std::nullopt;
    if (!doc || !host)
        return QStringLiteral("Error: No docWindow.");
    Operation operation(host);
    if (!operation.entered())
        return kBusyMessage;
    fileModule.newFile = asNew;
    fileModule.isBase64 = false;
    fileModule.defaultListIndex = 0;
    fileModule.sectionFileNames.clear();
    fileModule.theDoc = hostedDocument(doc, host);
    fileModule.doTheProgress = f.Length() > kProgressThreshold;

    if (fileModule.doTheProgress)
        startProgressWindow(QStringLiteral("Opening file ") + quoted(f.Name()), kProgressMaximum);
    prog(QStringLiteral("Checking document version..."), 1);
    fileModule.xmlDoc = XmlDocument();

    if (const QString refusal = notRegularFileMessage(f.NativePath()); !refusal.isEmpty())
        return refusal;
    QFile file(f.NativePath());
    if (!openRegularFile(file))
        return QStringLiteral("Couldn't open text file.");
    const QByteArray bytes = file.readAll();
    file.close();

    std::unique_ptr<qvFileFormatInterface> format;
    try {
        fileModule.xmlDoc.LoadXml(preparedText(bytes));
        readVersionXML(findNode(QStringLiteral("Version"), true));
        const ReaderChoice choice = chooseReader();
        format = makeReader(choice.reader);
        if (!format) {
            Beep();
            host->closeWindow();
            return choice.message;
        }
        format->fileReadSequence(*format);
    } catch (const XmlException &e) {
        Beep();
        return badXmlMessage(e);
    }

    // Typing goes into the section shown, so a document that names none
    // still opens with one to type in.
    addSectionWhenNone(*doc, *host);
    completeLoadedDocument(*doc, format->storesPlainSections());
    // The tree is of no use once read. Its nodes sit in large blocks and its
    // texts in the file's bytes, so freeing it gives the memory back.
    fileModule.xmlDoc = XmlDocument();

    if (modified)
        f.setModificationDate(*modified);
    return fileModule.theErrorMsg;
}

// ---- Stylesheet import ----------------------------------------------------

QString importStylesheetsXML(DocumentModel *doc, documentHost *host, const FolderItem &f)
{
    const QString failed = QStringLiteral("Couldn't import stylesheets.");
    if (!doc || !host)
        return failed;
    Operation operation(host);
    if (!operation.entered())
        return kBusyMessage;
    fileModule.xmlDoc = XmlDocument();

    QFile file(f.NativePath());
    if (!openRegularFile(file))
        return failed;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return failed;
    try {
        fileModule.xmlDoc.LoadXml(preparedText(bytes));
    } catch (const XmlException &) {
        return failed;
    }
    readVersionXML(findNode(QStringLiteral("Version"), true));
    const ReaderChoice choice = chooseReader();
    if (choice.reader == Reader::None)
        return failed;
    // A document without styles has nothing to bring: the window keeps its own.
    const QList<XmlNode> sheets = findNode(QStringLiteral("Stylesheets"), true);
    if (sheets.isEmpty() || !hasStyleElements(sheets.first()))
        return QStringLiteral("Sorry, there are no styles defined in this document.");

    fileModule.theDoc = hostedDocument(doc, host);
    // Every version reads its styles with the one reader.
    qvFileFormatXMLSuper reader;
    reader.readStyleSheets(sheets);
    return {};
}

QString loadTheDocumentVV(DocumentModel *doc, documentHost *host, const FolderItem &f, bool asNew,
                          QString *warning)
{
    if (!doc || !host)
        return QStringLiteral("Error: No docWindow.");
    Operation operation(host);
    if (!operation.entered())
        return kBusyMessage;
    return loadContainerDocument(doc, host, f, asNew, warning);
}

QString importStylesheets(DocumentModel *doc, documentHost *host, const FolderItem &f)
{
    if (!doc || !host)
        return QStringLiteral("Error: No docWindow.");
    Operation operation(host);
    if (!operation.entered())
        return kBusyMessage;
    return importContainerStylesheets(doc, host, f);
}
