#include "text/styleDialog.h"

#include "core/GlobalsModule.h"
#include "core/styleClass.h"
#include "docwindow/docWindow.h"
#include "platform/FileDialogs.h"
#include "platform/FolderItem.h"
#include "platform/MsgBox.h"
#include "storage/classicDocument.h"
#include "storage/fileModule.h"
#include "storage/FileTypes.h"
#include "storage/ResourceFork.h"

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

} // namespace

void styleDialog::importStyles()
{
    const QString path = GetOpenFolderItemPath(
        FileTypes::dialogFilter(QStringLiteral("Quovelle Classic;Quovelle 1.5 (VV);Quovelle 1.5 (XML)")));
    docWindow *doc = gCurrentDoc;
    if (path.isEmpty() || !doc)
        return;
    const FolderItem file(path);

    const StoredForm form = storedFormOf(file);
    if (form != StoredForm::Classic) {
        const QString answer =
            form == StoredForm::Container ? importStylesheets(doc, file) : importStylesheetsXML(doc, file);
        if (!answer.isEmpty()) {
            tellUser(answer);
            return;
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
    doc->textHasChanged(true);
    doc->updateDisplay();
}
