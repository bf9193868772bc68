/*
 * Loads a document into a model and its host, without a window, by the reader that suits the
 * file's kind. readDocumentFile goes by the type code and the name's ending and returns the chosen
 * reader's answer, an empty string for success or else the reason for refusal. A classic file has
 * its resource fork located and parsed first, and readClassicFork then carries the pieces over in
 * a set order. Plain text becomes a section of its own.
 */
#include "modelReading.h"

#include "core/DocumentModel.h"
#include "core/GlobalsModule.h"
#include "platform/FolderItem.h"
#include "storage/classicDocument.h"
#include "storage/documentDefaults.h"
#include "storage/documentHost.h"
#include "storage/documentImport.h"
#include "storage/fileModule.h"
#include "storage/loadedSections.h"
#include "storage/ResourceFork.h"

#include <memory>

namespace {

bool endsWith(const QString &name, const char *ending)
{
    return name.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
}

bool isCode(const QString &code, const char *wanted)
{
    return code.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

QString readClassicFile(DocumentModel &doc, documentHost &host, const FolderItem &file)
{
    const std::optional<QByteArray> bytes = ResourceFork::Locate(file);
    // Stands as the answer when Locate finds no bytes; parse is given its address to report its
    // own reason.
    QString why = QStringLiteral("its resource data was not found");
    const std::optional<ResourceFork> fork = bytes ? ResourceFork::parse(*bytes, &why) : std::nullopt;
    if (!fork)
        return why;
    readClassicFork(doc, host, *fork);
    return {};
}

// One section of the file's text, named by the file, in the default font.
QString readTextFile(DocumentModel &doc, documentHost &host, const FolderItem &file)
{
    std::optional<StyledText> styled = readPlainTextFile(file, gDefaultFont, gDefaultSize);
    if (!styled)
        return QStringLiteral("no text could be read");
    auto section = std::make_shared<TextClass>();
    section->name = file.Name();
    // Taken before the next line moves the styled text away.
    section->text = styled->Text();
    section->sText = std::make_shared<StyledText>(std::move(*styled));
    host.appendSection(section);
    completeLoadedDocument(doc, false);
    return {};
}

} // namespace

void readClassicFork(DocumentModel &doc, documentHost &host, const ResourceFork &fork)
{
    // The names found here are needed again by the section range below, so this step cannot move
    // down.
    const ClassicNames names = readClassicSections(doc, host, fork);
    addSectionWhenNone(doc, host);
    readClassicWindowPosition(host, fork);
    readClassicToolbar(host, fork);
    readClassicHeaderFooter(doc, fork);
    readClassicSectionRange(doc, fork, names);
    readClassicPrintSettings(doc, fork);
    readClassicHTMLPrefs(doc, fork);
    readClassicStylesheet(doc, host, fork);
    readClassicPageSetup(fork);
    readClassicBackgroundColor(host, fork);
    readClassicDefaultStyle(doc, fork);
}

QString readDocumentFile(DocumentModel &doc, documentHost &host, const FolderItem &file, QString *warning)
{
    const QString name = file.Name();
    const QString type = file.MacType();
    // The first match wins: a file of type QVv1 named a.qvx is read here and not as XML.
    if (isCode(type, "QVv1") || endsWith(name, ".qv"))
        return loadTheDocumentVV(&doc, &host, file, false, warning);
    if (endsWith(name, ".qvl") || isCode(type, "qXML") || endsWith(name, ".qvx"))
        return loadTheDocumentXML(&doc, &host, file, false);
    if (isCode(type, "Qvel") || endsWith(name, ".qvel") || isCode(ResourceFork::wrappedMacType(file), "Qvel"))
        return readClassicFile(doc, host, file);
    // Plain text comes last, so a file with a document's type or ending is not taken for text.
    if (isImportableText(file))
        return readTextFile(doc, host, file);
    return QStringLiteral("no document the model is read from");
}
