// doc-dump FILE [--replace-all FIND REPLACE [--match-case]] [--stats | --spell] [--resave OUT]
//          [--export-rtf OUT | --export-text OUT | --export-pdb OUT | --print-pdf OUT |
//           --export-html DIR [--separate]]
// doc-dump --import FILE [--resave OUT]
// doc-dump FILE --run-script SCRIPT [--resave OUT]
// doc-dump --model FILE [--stats | --spell]:
// opens FILE as File > Open does, with --replace-all replaces FIND by REPLACE
// through all sections as the find dialog's Replace All does (letter case
// ignored unless --match-case), prints the model of the document window it
// makes (with --stats, the statistics table of all its sections instead:
// index, name, characters, words, paragraphs, sentences and pages of each
// row, TAB-separated; with --spell, every word of its sections that the spelling
// checker rejects with the shipped word lists, each once a line in order of first
// appearance; with an export, nothing) and, with
// --resave, saves it again to OUT. --export-rtf, --export-text and --export-pdb write every
// section to OUT as File > Export as RTF, as Text or as Palm DOC does with all of them
// chosen; an export that fails exits with 1 and its message. --export-html writes every
// section into the folder DIR as File > Export as HTML does with all of them chosen and the
// document's own HTML settings: one page, or with --separate one page per section and the
// contents page the template asks for. --print-pdf prints every
// section to the PDF file OUT as File > Print Multiple Sections does with all of them
// chosen, on the document's page setup (the default one when it carries none of ours)
// and with its print settings, header and footer; a refused or failed job exits with 1 and its message
// and leaves an older file of that name as it was. With
// --import, a new blank document is made and FILE (text, RTF or PalmDOC) goes into it as
// File > Import > File... brings it; a file the import refuses exits with 1 and its message.
// With --run-script, the script file SCRIPT runs against the document as the
// Scripts palette runs it (the first section shown, as on opening): each text
// the script prints is one line of standard output, and its reports (compile
// and run-time errors) go to standard error; an error exits with 1.
// With --model, FILE is read into a document model that no window shows, by
// the kind File > Open takes it for (plain text as a document of one
// section), and the dump, --stats or --spell is made from that model, with
// the section the window would show taken as shown; the options that need a
// window are refused with the usage.
// Messages the open or save would show go to standard error; a file that does not open exits
// with 1 and writes nothing. Nothing is asked of a person, and the user's own preferences are
// never read.
#include "documentDump.h"
#include "modelReading.h"

#include "app/App.h"
#include "app/Menu.h"
#include "core/appPreferences.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_support.h"
#include "core/MarginClass.h"
#include "core/PrintGlobals.h"
#include "core/StatsClass.h"
#include "core/TextClass.h"
#include "docwindow/docWindow.h"
#include "platform/FolderItem.h"
#include "platform/Listbox.h"
#include "platform/ModalAnswers.h"
#include "platform/QvApplication.h"
#include "platform/regularFile.h"
#include "printing/PrintSurface.h"
#include "scripting/rbsClass.h"
#include "sections/RangeDialog.h"
#include "spelling/spellingModule.h"
#include "spelling/spellingWalk.h"
#include "stats/documentStatistics.h"
#include "storage/documentHost.h"
#include "storage/fileModule.h"
#include "storage/installModule.h"
#include "storage/pageSetupString.h"
#include "support/tempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace {

// More messages than opening one file shows.
constexpr int kMessagesDismissed = 8;

// Standard error carries what the open or save says and nothing else: the
// headless platform's notices that it cannot raise or lower a window, which
// every window shown there prints, are dropped; anything else Qt says passes.
QtMessageHandler gQtHandler = nullptr;

void dropPlatformNotices(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support ")))
        return;
    if (gQtHandler)
        gQtHandler(type, context, message);
}

// The range dialog answered with every row ticked and OK.
void chooseEverySection()
{
    ModalAnswers::push([](Window &dialog) {
        auto &range = dynamic_cast<RangeDialog &>(dialog);
        range.checkAll();
        range.OKButton_Action();
    });
}

// Which file a name stands for, so a print that replaced it is told from
// one that left an older file of that name as it was; empty when none is.
QByteArray fileIdentity(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return QByteArray::number(qulonglong(st.st_dev)) + ':' + QByteArray::number(qulonglong(st.st_ino));
}

// What an export showed joins messages; the opening's own messages are kept
// for the end. False when the export beeped or said anything.
bool finishExport(const QStringList &before, QStringList &messages)
{
    for (const auto &shown : ModalAnswers::shown())
        if (shown.kind == ModalAnswers::Kind::Message)
            messages << shown.text;
    const bool quiet = ModalAnswers::beeps() == 0 && messages.isEmpty();
    ModalAnswers::clear();
    for (const QString &text : before)
        ModalAnswers::record(ModalAnswers::Kind::Message, text);
    return quiet;
}

int usage()
{
    std::fprintf(stderr,
                 "usage: doc-dump FILE [--replace-all FIND REPLACE [--match-case]] [--stats | --spell] "
                 "[--resave OUT] [--export-rtf OUT | --export-text OUT | --export-pdb OUT | "
                 "--print-pdf OUT | --export-html DIR [--separate]]\n"
                 "       doc-dump --import FILE [--resave OUT]\n"
                 "       doc-dump FILE --run-script SCRIPT [--resave OUT]\n"
                 "       doc-dump --model FILE [--stats | --spell]\n");
    return 2;
}

// The statistics table, a row a line: index, name and figures,
// TAB-separated.
void printStats(const QList<std::shared_ptr<StatsClass>> &rows)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const StatsClass &row = *rows.at(i);
        // Joined, not formatted: a name may hold "%1".
        const QString line = QStringList{QString::number(i),         row.name,
                                         QString::number(row.chars), QString::number(row.words),
                                         QString::number(row.lines), QString::number(row.sentences),
                                         QString::number(row.pages)}
                                 .join(QLatin1Char('\t')) +
                             QLatin1Char('\n');
        std::fputs(line.toUtf8().constData(), stdout);
    }
}

// The shipped lists, as the installer puts them in the support folder.
void startSpelling()
{
    runInstaller(QString(), QString(), true);
    spellingModule::registerSpellingStart();
    initSpelling();
}

void printWord(const QString &word)
{
    std::fputs((word + QLatin1Char('\n')).toUtf8().constData(), stdout);
}

// Every section's text, each ended by a line end.
QString allSectionTexts(const DocumentModel &doc)
{
    QString all;
    for (qsizetype i = 1; i < doc.theText.size(); ++i) {
        if (doc.theText.at(i))
            all += doc.theText.at(i)->text + QLatin1Char('\r');
    }
    return all;
}

// The --model route: no application object and no window.
int dumpModel(const QString &input, bool stats, bool spell)
{
    assignPreferenceDefaults();
    fileModule = fileModuleState();
    for (int i = 0; i < kMessagesDismissed; ++i)
        ModalAnswers::pushAcknowledge();
    DocumentModel doc;
    modelOnlyHost host(doc);
    QString warning;
    const QString error = readDocumentFile(doc, host, FolderItem(input), &warning);
    const QStringList shown =
        ModalAnswers::shownTexts() + (warning.isEmpty() ? QStringList() : QStringList{warning});
    for (QString text : shown) {
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        std::fprintf(stderr, "shown: %s\n", text.toUtf8().constData());
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "load: %s\n",
                     QString(error).replace(QLatin1Char('\r'), QLatin1Char('\n')).toUtf8().constData());
        return 1;
    }
    // The section a window shows on opening, with its stored selection.
    host.selectSectionRow(fileModule.defaultListIndex);
    const int shownSection = fileModule.defaultListIndex + 1;
    if (stats) {
        QStringView selection;
        if (shownSection >= 1 && shownSection < doc.theText.size() && doc.theText.at(shownSection)) {
            const TextClass &section = *doc.theText.at(shownSection);
            selection = QStringView(section.text).mid(section.selStart, section.selLength);
        }
        printStats(documentStatistics::table(doc, selection, shownSection, true, gWordsPerPage));
    } else if (spell) {
        startSpelling();
        // The walk from the top, each rejected word once, until it comes
        // round to a word it has passed.
        const QString all = allSectionTexts(doc);
        QSet<QString> told;
        int from = 0;
        for (;;) {
            const spellingWalk::Result found = spellingWalk::findNext(all, from, false, false);
            if (found.end != spellingWalk::Result::Found || found.start < from)
                break;
            const QString word = all.mid(found.start, found.length);
            if (!told.contains(word)) {
                told.insert(word);
                printWord(word);
            }
            from = found.start + found.length;
        }
    } else {
        writeDocumentDump(doc, host, stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QString input;
    QString resave;
    QString exportPdb;
    bool replaceAll = false;
    bool matchCase = false;
    bool stats = false;
    bool spell = false;
    QString exportRtf;
    QString exportText;
    QString printPdf;
    QString exportHtml;
    bool separate = false;
    QString find;
    QString replacement;
    bool importing = false;
    QString runScript;
    bool model = false;
    // Options that only a window carries out.
    bool needsWindow = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--resave") && i + 1 < argc)
            resave = QString::fromLocal8Bit(argv[++i]);
        else if (arg == QLatin1String("--import") && i + 1 < argc && input.isEmpty()) {
            importing = true;
            input = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == QLatin1String("--export-pdb") && i + 1 < argc)
            exportPdb = QString::fromLocal8Bit(argv[++i]);
        else if (arg == QLatin1String("--replace-all") && i + 2 < argc) {
            replaceAll = true;
            find = QString::fromLocal8Bit(argv[++i]);
            replacement = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == QLatin1String("--match-case"))
            matchCase = true;
        else if (arg == QLatin1String("--stats"))
            stats = true;
        else if (arg == QLatin1String("--spell"))
            spell = true;
        else if (arg == QLatin1String("--export-rtf") && i + 1 < argc)
            exportRtf = QString::fromLocal8Bit(argv[++i]);
        else if (arg == QLatin1String("--export-text") && i + 1 < argc)
            exportText = QString::fromLocal8Bit(argv[++i]);
        else if (arg == QLatin1String("--export-html") && i + 1 < argc)
            exportHtml = QString::fromLocal8Bit(argv[++i]);
        else if (arg == QLatin1String("--separate"))
            separate = true;
        else if (arg == QLatin1String("--print-pdf") && i + 1 < argc)
            printPdf = QString::fromLocal8Bit(argv[++i]);
        else if (arg == QLatin1String("--run-script") && i + 1 < argc)
            runScript = QString::fromLocal8Bit(argv[++i]);
        else if (arg == QLatin1String("--model"))
            model = true;
        else if (input.isEmpty() && !arg.startsWith(QLatin1String("--")))
            input = arg;
        else
            return usage();
        needsWindow =
            needsWindow || (arg.startsWith(QLatin1String("--")) && arg != QLatin1String("--model") &&
                            arg != QLatin1String("--stats") && arg != QLatin1String("--spell"));
    }
    if (input.isEmpty() || (model && (needsWindow || (stats && spell))))
        return usage();
    // Paths first: the temporary home changes what a relative path means to no one,
    // but the user's files must be named before HOME moves.
    input = QFileInfo(input).absoluteFilePath();
    if (!resave.isEmpty())
        resave = QFileInfo(resave).absoluteFilePath();
    const QString exportTo = QFileInfo(!exportPdb.isEmpty()  ? exportPdb
                                       : exportRtf.isEmpty() ? exportText
                                                             : exportRtf)
                                 .absoluteFilePath();
    const bool exporting = !exportRtf.isEmpty() || !exportText.isEmpty() || !exportPdb.isEmpty();
    if (!printPdf.isEmpty())
        printPdf = QFileInfo(printPdf).absoluteFilePath();
    if (!runScript.isEmpty())
        runScript = QFileInfo(runScript).absoluteFilePath();
    if (!exportHtml.isEmpty())
        exportHtml = QFileInfo(exportHtml).absoluteFilePath();

    gQtHandler = qInstallMessageHandler(dropPlatformNotices);
    TempHome home;
    QvApplication application(argc, argv);
    QvApplication::setApplicationName("Quovelle");
    ModalAnswers::setTestMode(true);
    if (model)
        return dumpModel(input, stats, spell);
    auto app = std::make_unique<QuovelleApp>();
    Menu();
    app->addMenuHandlers();
    assignPreferenceDefaults();
    app->initHTMLSpecialChars();

    int status = 0;
    bool opened = false;
    QStringList exportMessages;
    try {
        // The way File > Open goes, by the file's type and extension, so
        // every kind of document the program opens is read as it reads it.
        // Its messages (a refusal, a warning) are dismissed and reported.
        for (int i = 0; i < kMessagesDismissed; ++i)
            ModalAnswers::pushAcknowledge();
        QPointer<docWindow> window;
        if (importing) {
            // A blank document, whatever template the defaults name.
            gTemplate.clear();
            app->newDoc();
            window = qobject_cast<docWindow *>(QuovelleApp::returnFrontDoc());
            if (window) {
                ModalAnswers::clear();
                ModalAnswers::pushPath(input);
                for (int i = 0; i < kMessagesDismissed; ++i)
                    ModalAnswers::pushAcknowledge();
                window->runMenuHandler(QStringLiteral("ImportFile"), -1);
                // The import's refusals are messages; the file dialog is no news.
                QStringList messages;
                for (const auto &shown : ModalAnswers::shown())
                    if (shown.kind == ModalAnswers::Kind::Message)
                        messages << shown.text;
                ModalAnswers::clear();
                for (const QString &text : messages)
                    ModalAnswers::record(ModalAnswers::Kind::Message, text);
                if (!messages.isEmpty()) {
                    window->closeWithoutAsking();
                    window.clear();
                }
            }
        } else {
            app->openFile(FolderItem(input));
            window = qobject_cast<docWindow *>(QuovelleApp::returnFrontDoc());
        }
        if (window) {
            opened = true;
            if (replaceAll) {
                // What the find dialog leaves for Replace All through all sections.
                gFind = find;
                gReplace = replacement;
                gCaseSensitive = matchCase;
                gFindLimit = false;
                gReplaceAll = true;
                gFindFast = true;
                gFindPressed = QStringLiteral("Replace All");
                // The replacing starts from a shown section, as it does in a window.
                if (window->topicsList->ListIndex() < 0 && window->topicsList->ListCount() > 0)
                    window->topicsList->setListIndex(0);
                ModalAnswers::pushAcknowledge();
                window->FindAndReplaceIt(true);
            }
            if (!runScript.isEmpty()) {
                QFile file(runScript);
                // Refused as the program's own script readers refuse it:
                // a pipe would hold the run, a device feed it without end.
                if (const QString refusal = notRegularFileMessage(runScript); !refusal.isEmpty()) {
                    std::fprintf(stderr, "script: %s\n", refusal.toUtf8().constData());
                    status = 1;
                } else if (!openRegularFile(file)) {
                    std::fprintf(stderr, "script: cannot read %s\n", runScript.toUtf8().constData());
                    status = 1;
                } else {
                    const QString source = QString::fromUtf8(file.readAll());
                    if (window->topicsList->ListIndex() < 0 && window->topicsList->ListCount() > 0)
                        window->topicsList->setListIndex(0);
                    ModalAnswers::clear();
                    rbsClass::printHandler = [](const QString &text) {
                        std::fprintf(stdout, "%s\n", text.toUtf8().constData());
                    };
                    rbsClass::reportHandler = [&status](const QString &text) {
                        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
                        status = 1;
                    };
                    app->runScript(QFileInfo(runScript).fileName(), source);
                    rbsClass::printHandler = nullptr;
                    rbsClass::reportHandler = nullptr;
                    // The script may have brought another document to the front.
                    window = qobject_cast<docWindow *>(QuovelleApp::returnFrontDoc());
                    if (!window)
                        resave.clear();
                }
            } else if (!printPdf.isEmpty()) {
                // Every row ticked and OK; the page setup dialog, shown when
                // the document carries no page setup of ours, taken as it
                // opens; a refusal's message dismissed.
                const QStringList before = ModalAnswers::shownTexts();
                ModalAnswers::clear();
                chooseEverySection();
                if (!parsePageSetupString(gPrinterSettings))
                    ModalAnswers::pushPageSetup([](QPageLayout &) { return true; });
                ModalAnswers::pushAcknowledge();
                // The document's own print settings in force, as its
                // preferences put them before a print.
                if (const auto &print = window->docPrint) {
                    gPrintMargins = std::make_shared<MarginClass>(
                        MarginClass{double(print->leftMargin), double(print->rightMargin),
                                    double(print->topMargin), double(print->bottomMargin)});
                    gAutoReduce = print->autoResize;
                    gTheLeading = print->lineSpacing;
                    gNewPageForSection = print->sectionsNewPage;
                    gUseHeader = print->useHeader;
                    gUseFooter = print->useFooter;
                }
                // An older file of that name stays, as in the program: a
                // print that fails must leave it whole.
                const QByteArray older = fileIdentity(printPdf);
                setPrintToPdfFile(printPdf);
                gPrintPreview = false;
                window->menuPrintAllSections();
                setPrintToPdfFile(QString());
                for (const auto &shown : ModalAnswers::shown())
                    if (shown.kind == ModalAnswers::Kind::Message)
                        exportMessages << shown.text;
                const QByteArray printed = fileIdentity(printPdf);
                if (exportMessages.isEmpty() && (printed.isEmpty() || printed == older))
                    exportMessages << QStringLiteral("print: no PDF was written");
                if (ModalAnswers::beeps() > 0 || !exportMessages.isEmpty())
                    status = 1;
                ModalAnswers::clear();
                for (const QString &text : before)
                    ModalAnswers::record(ModalAnswers::Kind::Message, text);
            } else if (!exportHtml.isEmpty()) {
                // Every row ticked and OK, the options as the document holds
                // them (the layout chosen here), the file named as proposed.
                const QStringList before = ModalAnswers::shownTexts();
                ModalAnswers::clear();
                chooseEverySection();
                window->loadSelectionRange();
                window->storeShownSection(docWindow::StoreShown::Selected);
                const auto prefs = window->HTMLPrefs ? window->HTMLPrefs : std::make_shared<HTMLPrefsClass>();
                const auto flag = [](bool on) { return on ? QStringLiteral("T") : QStringLiteral("F"); };
                gHTMLExport = QStringList{flag(!separate), flag(prefs->generateTOC), flag(prefs->keepFonts),
                                          flag(prefs->lcase), prefs->templateName}
                                  .join(QLatin1Char(','));
                // Every row is ticked: one section is chosen when the
                // document holds one, whatever its name.
                const bool one = window->theText.size() == 2 && window->theText.at(1);
                const QString proposed =
                    docWindow::HTMLPageFilename(one ? window->theText.at(1)->name : window->Title());
                QDir().mkpath(exportHtml);
                ModalAnswers::pushPath(QDir(exportHtml).filePath(proposed));
                ModalAnswers::pushAcknowledge();
                window->exportHTMLRoutine();
                if (!finishExport(before, exportMessages))
                    status = 1;
            } else if (exporting) {
                // Every row ticked and OK, then the file named; whatever the
                // opening left unanswered goes first.
                const QStringList before = ModalAnswers::shownTexts();
                ModalAnswers::clear();
                chooseEverySection();
                ModalAnswers::pushPath(exportTo);
                ModalAnswers::pushAcknowledge();
                if (!exportPdb.isEmpty())
                    window->_ExportasPalmDOC_Action();
                else if (exportRtf.isEmpty())
                    window->_ExportasText_Action();
                else
                    window->_ExportasRTFMenu_Action();
                if (!finishExport(before, exportMessages))
                    status = 1;
            } else if (spell) {
                startSpelling();
                window->storeShownSection(docWindow::StoreShown::Selected);
                for (const QString &word : spellingModule::unknownWords(allSectionTexts(*window)))
                    printWord(word);
            } else if (stats) {
                window->gatherStats(true);
                printStats(gStats);
            } else {
                writeDocumentDump(*window, window->storageHost(), stdout);
            }
            if (!resave.isEmpty()) {
                const QString saveError =
                    saveTheDocumentXML(window, &window->storageHost(), FolderItem(resave), QString());
                if (!saveError.isEmpty()) {
                    // The message's own line ends (CR) would run its sentences together here.
                    std::fprintf(stderr, "save: %s\n",
                                 QString(saveError)
                                     .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                                     .toUtf8()
                                     .constData());
                    status = 1;
                }
            }
            if (window)
                window->closeWithoutAsking();
        } else {
            status = 1;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        status = 1;
    }
    // A refused file says why in the message it showed.
    const QStringList shown = ModalAnswers::shownTexts() + exportMessages;
    for (QString text : shown) {
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        std::fprintf(stderr, "%s%s\n", opened ? "shown: " : "load: ", text.toUtf8().constData());
    }
    if (!opened && shown.isEmpty())
        std::fprintf(stderr, "load: the file did not open\n");
    app.reset();
    return status;
}
