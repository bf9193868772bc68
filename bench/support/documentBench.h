#pragma once

// The setting every document benchmark runs in: a headless application in a
// home of its own, so a run reads and writes none of the user's files, with
// the application object, its menu bar and the settings at their defaults.

#include "app/App.h"
#include "app/Menu.h"
#include "core/appPreferences.h"
#include "core/TextClass.h"
#include "docwindow/docWindow.h"
#include "platform/EditField.h"
#include "platform/FolderItem.h"
#include "platform/ModalAnswers.h"
#include "platform/QvApplication.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"
#include "sections/RangeDialog.h"
#include "storage/fileModule.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <time.h>

constexpr int kWordsPerSection = 1000;
constexpr int kRunsPerSection = 100;

// A manuscript of the given number of sections, each of 1,000 words in 100
// style runs of two fonts, five sizes, some bold and some italic, and a
// paragraph every ten runs; the words taken in turn from words, and after
// each run's words what extra gives for that section and run (both from 0).
inline docWindow *benchManuscript(int sections, const QStringList &words,
                                  const std::function<QString(int, int)> &extra = {})
{
    auto *w = Window::create<docWindow>();
    for (int s = 0; s < sections; ++s) {
        auto section = std::make_shared<TextClass>();
        section->name = QStringLiteral("Chapter %1").arg(s + 1);
        section->sText = std::make_shared<StyledText>();
        for (int r = 0; r < kRunsPerSection; ++r) {
            QString text;
            for (int i = 0; i < kWordsPerSection / kRunsPerSection; ++i)
                text += words.at((r + i) % words.size()) + QLatin1Char(' ');
            if (extra)
                text += extra(s, r);
            if (r % 10 == 9)
                text += QLatin1Char('\r');
            StyleRun run;
            run.setText(text);
            run.setFont(r % 2 ? QStringLiteral("Geneva") : QStringLiteral("Monaco"));
            run.setSize(10 + r % 5);
            run.setBold(r % 3 == 0);
            run.setItalic(r % 7 == 0);
            section->sText->AppendStyleRun(run);
        }
        section->text = section->sText->Text();
        w->appendSection(section);
    }
    return w;
}

inline docWindow *benchManuscript(int sections)
{
    static const QStringList words{"the",  "manuscript", "grows", "word",    "by",
                                   "word", "until",      "a",     "chapter", "ends."};
    return benchManuscript(sections, words);
}

// benchManuscript with ten bookmark codes spread over each section, as a
// writer's marked chapters carry them.
inline docWindow *benchBookmarkedManuscript(int sections)
{
    constexpr int kCodesPerSection = 10;
    docWindow *w = benchManuscript(sections);
    for (int i = 1; i < w->theText.size(); ++i) {
        StyledText &styled = *w->theText[i]->sText;
        const int step = styled.Length() / kCodesPerSection;
        for (int c = kCodesPerSection - 1; c >= 0; --c)
            styled.replaceText(c * step, 0, QStringLiteral("<bookmark Mark %1>").arg(c),
                               styled.styleAt(c * step));
        w->theText[i]->text = styled.Text();
    }
    return w;
}

// At least the given number of characters in paragraphs of some 60, the
// words taken in turn, each paragraph one run, bold and plain by turns.
inline StyledText benchParagraphs(const QStringList &words, int characters)
{
    StyledText styled;
    int w = 0;
    while (styled.Length() < characters) {
        QString paragraph;
        while (paragraph.size() < 60)
            paragraph += words.at(w++ % words.size()) + QLatin1Char(' ');
        paragraph += QChar(13);
        StyleRun run;
        run.setText(paragraph);
        run.setBold(w % 2 == 0);
        styled.AppendStyleRun(run);
    }
    return styled;
}

// A section of one run of text in Geneva 12.
inline std::shared_ptr<TextClass> benchSection(const QString &name, const QString &text)
{
    auto made = std::make_shared<TextClass>();
    made->name = name;
    made->text = text;
    made->sText = std::make_shared<StyledText>();
    StyleRun run;
    run.setText(text);
    run.setFont(QStringLiteral("Geneva"));
    run.setSize(12);
    made->sText->AppendStyleRun(run);
    return made;
}

// The letter a typed into the window's text area, pressed and released as
// a user types it.
inline void typeKey(docWindow &w)
{
    QWidget *area = w.wpText->widget();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(area, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(area, &release);
}

// The processor time the program takes while it waits a second for input
// that never comes, as a share of that second; the iteration's time is the
// processor time. Nothing should run: no layout, repaint or timer of the
// text area's own, only the caret's blink and the window's clock.
inline void timeIdleSecond(benchmark::State &state)
{
    double share = 0;
    for (auto _ : state) {
        timespec before{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        timespec after{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
        const double seconds =
            double(after.tv_sec - before.tv_sec) + double(after.tv_nsec - before.tv_nsec) / 1e9;
        state.SetIterationTime(seconds);
        share += seconds;
    }
    state.counters["cpu_share"] = share / double(state.iterations());
}

// Runs the benchmarks of the program; before runs once the application
// exists, after once they are done.
inline int runDocumentBenchmarks(int argc, char **argv, const std::function<void()> &before = {},
                                 const std::function<void()> &after = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", home.filePath("cache").toLocal8Bit());
    QvApplication application(argc, argv);
    QvApplication::setApplicationName(QStringLiteral("Quovelle"));
    ModalAnswers::setTestMode(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    auto app = std::make_unique<QuovelleApp>();
    Menu();
    app->addMenuHandlers();
    assignPreferenceDefaults();
    if (before)
        before();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (after)
        after();
    app.reset();
    return 0;
}

// Each iteration opens file into a new window, as File > Open reads it;
// closing the window is not counted.
inline void timeOpening(benchmark::State &state, const FolderItem &file)
{
    for (auto _ : state) {
        auto *w = Window::create<docWindow>();
        const QString answer = loadTheDocumentXML(w, &w->storageHost(), file, false);
        if (!answer.isEmpty())
            state.SkipWithError(answer.toUtf8().constData());
        state.PauseTiming();
        w->closeWithoutAsking();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

// The range dialog answered with every section ticked and OK.
inline void answerRangeWithEverySection()
{
    ModalAnswers::push([](Window &window) {
        auto &dialog = dynamic_cast<RangeDialog &>(window);
        dialog.checkAll();
        dialog.OKButton_Action();
    });
}
