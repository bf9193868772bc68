#include "text/styleDialog.h"

#include "core/DocumentModel.h"
#include "core/GlobalsModule.h"
#include "core/styleClass.h"
#include "platform/FileDialogs.h"
#include "platform/FolderItem.h"
#include "platform/MsgBox.h"
#include "storage/classicDocument.h"
#include "storage/fileModule.h"
#include "storage/FileTypes.h"
#include "storage/ResourceFork.h"
#include "text/TextHost.h"

#include <QScopedValueRollback>

#include <optional>

namespace {

enum class StoredForm { Container, Xml, Classic };

bool endsWith(const QString &name, const char *ending)
{
    return name.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
}

// The type code is asked of the container form alone; an XML document is
// known by its extension.
StoredForm storedFormOf(const FolderItem &file)
{
    if (file.MacType().compare(QLatin1String("QVv1"), Qt::CaseInsensitive) == 0 ||
        endsWith(file.Name(), ".qv"))
        return StoredForm::Container;
    if (endsWith(file.Name(), ".qvx"))
        return StoredForm::Xml;
    return StoredForm::Classic;
}

void tellUser(const QString &answer)
{
    Beep();
    MsgBox(answer);
}

int styleCount(const QList<std::shared_ptr<styleClass>> &sheet)
{
    int count = 0;
    for (qsizetype i = 1; i < sheet.size(); ++i)
        count += sheet.at(i) ? 1 : 0;
    return count;
}

} // namespace

bool styleDialog::replacingConfirmed(int count, const QString &fileName)
{
    TextHost *host = currentTextHost();
    if (!host)
        return false;
    const QString replaced =
        count == 1 ? QStringLiteral("the 1 style")
                   : QStringLiteral("ALL ") + QString::number(count) + QStringLiteral(" styles");
    const QScopedValueRollback<bool> busy(gDontHideStyle, true);
    return host->confirmed(QStringLiteral("This option will replace ") + replaced +
                               QStringLiteral(" of your document's stylesheet with the styles of '") +
                               fileName +
                               QStringLiteral("'. There is no undo.  Is this what you really want to do?"),
                           *this);
}

void styleDialog::importStyles()
{
    const QString path = GetOpenFolderItemPath(
        FileTypes::dialogFilter(QStringLiteral("Quovelle Classic;Quovelle 1.5 (VV);Quovelle 1.5 (XML)")));
    TextHost *const host = currentTextHost();
    if (path.isEmpty() || !host)
        return;
    DocumentModel *const doc = &host->hostDocument();
    const FolderItem file(path);

    const StoredForm form = storedFormOf(file);
    if (form != StoredForm::Classic) {
        // An XML document's styles take the place of the document's own:
        // the user says so first, once the file is known to bring styles.
        const QList<std::shared_ptr<styleClass>> before = doc->theStylesheet;
        const QString defaultBefore = doc->defaultStyle;
        documentHost *const storage = &host->storageHost();
        const QString answer = form == StoredForm::Container ? importStylesheets(doc, storage, file)
                                                             : importStylesheetsXML(doc, storage, file);
        if (!answer.isEmpty()) {
            tellUser(answer);
            return;
        }
        if (form == StoredForm::Xml && styleCount(before) > 0) {
            // The document keeps its own styles while the question is shown.
            const QList<std::shared_ptr<styleClass>> imported = doc->theStylesheet;
            const QString importedDefault = doc->defaultStyle;
            doc->theStylesheet = before;
            doc->defaultStyle = defaultBefore;
            loadStyles();
            if (!replacingConfirmed(styleCount(before), file.Name()) || host != currentTextHost())
                return;
            doc->theStylesheet = imported;
            doc->defaultStyle = importedDefault;
        }
        sortStyles();
    } else {
        // Linux keeps no forks: a classic document brings its fork beside it
        // or wrapped around it, and a file with none has no styles to give. A
        // companion that carries only the Finder's codes holds an empty fork.
        const std::optional<QByteArray> forkBytes = ResourceFork::Locate(file);
        if (!forkBytes || forkBytes->isEmpty())
            return;
        std::optional<ResourceFork> fork = ResourceFork::parse(*forkBytes);
        const QString type = QStringLiteral("STLS");
        const int count = fork ? fork->ResourceCount(type) : 0;
        if (count < 1) {
            tellUser(QStringLiteral("Sorry, there are no styles defined in this document."));
            return;
        }
        if (doc->theStylesheet.isEmpty())
            doc->theStylesheet.append(nullptr);
        for (int i = 0; i < count; ++i) {
            auto style = std::make_shared<styleClass>();
            style->name = returnValidName(classicText(fork->rawResourceName(type, i)));
            doc->theStylesheet.append(style);
            // By its place, like its name: two styles of one name keep their own.
            readStyleLine(*style, classicText(fork->resourceData(type, i)));
        }
        sortStyles();
        fork->Close();
    }
    // An import is an edit like any other: closing asks to save it and
    // autosave keeps it.
    host->stylesheetChanged();
}
