// Any bytes may sit in a document file. Loading them into a model (or
// importing their styles) never faults; a document that loads is whole
// (one row per section, unique names, print settings with a usable line
// spacing, a row to select inside the document), and saving it writes a
// file that loads again into the same document.
//
// The first byte chooses what is done with the rest: even loads it as a
// document, odd imports its styles into a window that has some.
#include "../storage/tools/documentDump.h"
#include "core/docPrintingClass.h"
#include "core/styleClass.h"
#include "documentModelSetup.h"
#include "storage/documentHost.h"
#include "storage/fileModule.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

QString pathInHome(const char *name)
{
    return QDir(prepareDocumentModels()).filePath(QString::fromLatin1(name));
}

// A window has a frame before any file gives it one: a file that gives none
// is saved with that frame and reads back with it.
void startAsAWindow(documentHost &host)
{
    host.setWindowFrame(std::nullopt, host.minimumWindowSize());
}

[[noreturn]] void fail(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "documentXml: %s\n%s\n", what, detail.toUtf8().constData());
    std::abort();
}

void write(const QString &path, const uint8_t *data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail("can't write the input file");
    file.write(reinterpret_cast<const char *>(data), qint64(size));
}

// The dump without what may differ between two loads for reasons of the
// model: a range entry naming a section whose name holds a TAB, and runs
// without text, which carry nothing.
QString comparable(const DocumentModel &w, const documentHost &host)
{
    QStringList kept;
    for (const QString &line : dumpDocument(w, host).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("sectionRange:")) ||
            (line.startsWith(QLatin1String("  run ")) && line.endsWith(QLatin1String("text=\"\""))))
            continue;
        kept << line;
    }
    return kept.join(QLatin1Char('\n'));
}

void checkWhole(const DocumentModel &w, const documentHost &host)
{
    const qsizetype sections = w.theText.size() - 1;
    if (host.sectionRowCount() != sections)
        fail("rows and sections differ");
    QSet<QString> names;
    for (qsizetype i = 1; i <= sections; ++i) {
        const auto &section = w.theText.at(i);
        if (!section || !section->sText || section->sText->Text() != section->text)
            fail("a section without matching styled text");
        if (section->selStart < 0 || section->selLength < 0 ||
            section->selStart + section->selLength > section->text.size())
            fail("a selection outside its text");
        if (names.contains(section->name.toCaseFolded()))
            fail("two sections of one name", section->name);
        names.insert(section->name.toCaseFolded());
    }
    if (!w.docPrint || !(w.docPrint->lineSpacing > 0) || !w.docHeadFoot[0] || !w.docHeadFoot[1] ||
        !w.HTMLPrefs)
        fail("a setting is missing after the load");
    if (sections > 0 && (fileModule.defaultListIndex < 0 || fileModule.defaultListIndex >= sections))
        fail("the row to select is outside the document");
    if (w.theStylesheet.size() < 2)
        fail("no style after the load");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool import = data[0] & 1;
    const QString input = pathInHome("input.qvx");
    write(input, data + 1, size - 1);
    ModalAnswers::clear();

    DocumentModel doc;
    modelOnlyHost host(doc);
    startAsAWindow(host);
    if (import) {
        auto style = std::make_shared<styleClass>();
        style->name = QStringLiteral("Mine");
        doc.theStylesheet.append(style);
        const QString answer = importStylesheetsXML(&doc, &host, FolderItem(input));
        if (!answer.isEmpty() && (doc.theStylesheet.size() != 2 || doc.theStylesheet.at(1) != style))
            fail("a failed import changed the document", answer);
        if (answer.isEmpty() && doc.theStylesheet.size() < 2)
            fail("an import left no style");
    } else if (loadTheDocumentXML(&doc, &host, FolderItem(input), false).isEmpty()) {
        checkWhole(doc, host);
        const QString first = comparable(doc, host);
        const QString saved = pathInHome("saved.qvx");
        const QString answer = saveTheDocumentXML(&doc, &host, FolderItem(saved), QString());
        if (!answer.isEmpty())
            fail("a loaded document does not save", answer);
        DocumentModel again;
        modelOnlyHost againHost(again);
        startAsAWindow(againHost);
        const QString reload = loadTheDocumentXML(&again, &againHost, FolderItem(saved), false);
        if (!reload.isEmpty())
            fail("a saved document does not load", reload);
        checkWhole(again, againHost);
        if (comparable(again, againHost) != first)
            fail("a saved document loads as another",
                 first + QStringLiteral("\n----\n") + comparable(again, againHost));
    }
    return 0;
}
