// Any bytes may sit in a document file. Loading them into a window (or
// importing their styles) never faults; a document that loads is whole
// (one row per section, unique names, print settings with a usable line
// spacing, a row to select inside the document), and saving it writes a
// file that loads again into the same document.
//
// The first byte chooses what is done with the rest: even loads it as a
// document, odd imports its styles into a window that has some.
#include "../storage/tools/documentDump.h"
#include "../support/tempHome.h"
#include "app/App.h"
#include "app/Menu.h"
#include "core/appPreferences.h"
#include "core/docPrintingClass.h"
#include "core/styleClass.h"
#include "documentWindowSetup.h"
#include "docwindow/docWindow.h"
#include "platform/Listbox.h"
#include "platform/ModalAnswers.h"
#include "platform/QvApplication.h"
#include "storage/fileModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

struct Environment
{
    Environment()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        home = std::make_unique<TempHome>();
        application = std::make_unique<QvApplication>(argc, argv);
        ModalAnswers::setTestMode(true);
        app = std::make_unique<QuovelleApp>();
        Menu();
        app->addMenuHandlers();
        assignPreferenceDefaults();
    }
    QString path(const char *name) const { return QDir(home->path()).filePath(QString::fromLatin1(name)); }

    int argc = 1;
    char name[8] = "fuzzer";
    char *argv[2] = {name, nullptr};
    std::unique_ptr<TempHome> home;
    std::unique_ptr<QvApplication> application;
    std::unique_ptr<QuovelleApp> app;
};

Environment &environment()
{
    static Environment *env = new Environment; // lives for the process, as the fuzzer does
    return *env;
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
QString comparable(const docWindow &w)
{
    QStringList kept;
    for (const QString &line : dumpDocument(w, w.storageHost()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("sectionRange:")) ||
            (line.startsWith(QLatin1String("  run ")) && line.endsWith(QLatin1String("text=\"\""))))
            continue;
        kept << line;
    }
    return kept.join(QLatin1Char('\n'));
}

void checkWhole(const docWindow &w)
{
    const qsizetype sections = w.theText.size() - 1;
    if (w.topicsList->ListCount() != sections)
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
    Environment &env = environment();
    if (size == 0)
        return 0;
    const bool import = data[0] & 1;
    const QString input = env.path("input.qvx");
    write(input, data + 1, size - 1);
    ModalAnswers::clear();

    docWindow *w = Window::create<docWindow>();
    QPointer<docWindow> window = w;
    if (import) {
        auto style = std::make_shared<styleClass>();
        style->name = QStringLiteral("Mine");
        w->theStylesheet.append(style);
        const QString answer = importStylesheetsXML(w, &w->storageHost(), FolderItem(input));
        if (!answer.isEmpty() && (w->theStylesheet.size() != 2 || w->theStylesheet.at(1) != style))
            fail("a failed import changed the window", answer);
        if (answer.isEmpty() && w->theStylesheet.size() < 2)
            fail("an import left no style");
    } else if (loadTheDocumentXML(w, &w->storageHost(), FolderItem(input), false).isEmpty()) {
        checkWhole(*w);
        const QString first = comparable(*w);
        const QString saved = env.path("saved.qvx");
        const QString answer = saveTheDocumentXML(w, &w->storageHost(), FolderItem(saved), QString());
        if (!answer.isEmpty())
            fail("a loaded document does not save", answer);
        docWindow *again = Window::create<docWindow>();
        const QString reload = loadTheDocumentXML(again, &again->storageHost(), FolderItem(saved), false);
        if (!reload.isEmpty())
            fail("a saved document does not load", reload);
        checkWhole(*again);
        if (comparable(*again) != first)
            fail("a saved document loads as another",
                 first + QStringLiteral("\n----\n") + comparable(*again));
        again->closeWithoutAsking();
    }
    dropWindow(window);
    return 0;
}
