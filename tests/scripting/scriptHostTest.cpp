/*
 * Runs short scripts through the script host and checks what they leave behind: messages, printed
 * text and the changed mark on documents. Two helpers build an engine by hand, one to learn the
 * compiler's own error number and text, the other to run a script under a memory budget. The other
 * tests go through the fixture's run or the application, the path a user's script takes. Printed
 * text arrives through the static print handler, which a test may replace. With no handler set it
 * comes up as a modal message, so an acknowledgement has to be pushed before the run.
 */
#include "scriptHostFixture.h"

#include "core/progressWindow.h"
#include "platform/Dictionary.h"
#include "scriptengine/ScriptContext.h"
#include "scriptengine/ScriptEngine.h"
#include "scriptengine/scriptErrors.h"

#include <QFile>
#include <sys/resource.h>

namespace {

// The engine's own message for the first compile error of source.
std::pair<int, QString> compileError(const QString &source)
{
    // The engine is handed the context by address. Host and context are therefore declared before
    // it, so that they are destroyed after it.
    rbsClass host;
    ScriptContext context;
    host.bindInto(context);
    ScriptEngine engine;
    engine.setContext(&context);
    engine.setSource(source);
    // The -1 stays when the source compiles, so a caller can tell "no error came" from a real
    // number.
    std::pair<int, QString> error{-1, QString()};
    engine.onCompilerError = [&error](int, int number, const QString &message) { error = {number, message}; };
    engine.Precompile();
    return error;
}

// While it lives, the process may map only so many bytes more than it has,
// so a method that makes more than the budget allows fails at once instead of
// filling the machine.
class AddressSpaceCap
{
public:
    // The new limit is the size mapped now plus the headroom. The VmSize line gives that size in
    // kB: "VmSize: 500000 kB" is cut to "500000" and becomes 512,000,000 bytes, so a headroom of
    // 268,435,456 gives a limit of 780,435,456.
    explicit AddressSpaceCap(rlim_t headroom)
    {
        getrlimit(RLIMIT_AS, &saved_);
        QFile status(QStringLiteral("/proc/self/status"));
        // Without the status file no cap is set, and the destructor then only writes back the
        // limit it read.
        if (!status.open(QIODevice::ReadOnly))
            return;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmSize:")) {
                const rlim_t mapped = rlim_t(line.mid(7).trimmed().split(' ').value(0).toULongLong()) * 1024;
                rlimit capped = saved_;
                // Only the soft limit is lowered. setrlimit refuses a soft limit above the hard
                // one, hence the min, and an untouched hard limit is what lets the destructor
                // raise the soft one again without privileges.
                capped.rlim_cur = std::min(saved_.rlim_max, mapped + headroom);
                setrlimit(RLIMIT_AS, &capped);
            }
        }
    }
    ~AddressSpaceCap() { setrlimit(RLIMIT_AS, &saved_); }

private:
    rlimit saved_{};
};

// How a run of source through the host's methods ends under a memory budget:
// "ClassName line N", "finished", or "escaped" when an allocation failed.
QString endUnderBudget(const QString &source, int64_t budget)
{
    rbsClass host;
    ScriptContext context;
    host.bindInto(context);
    ScriptEngine engine;
    engine.setContext(&context);
    engine.setSource(source);
    engine.setMemoryLimit(budget);
    QString end = QStringLiteral("finished");
    engine.onRuntimeError = [&end](int line, const ScriptException &e) {
        end = e.className + QStringLiteral(" line ") + QString::number(line + 1);
    };
    try {
        // The 256 MiB lie above the largest budget used here, 96 MiB. A method that asks the
        // budget first ends with the budget's error, while one that allocates first runs into this
        // cap and throws. The cap lives inside the try block so that it is lifted before the
        // handler below builds its string.
        const AddressSpaceCap cap(rlim_t(256) << 20);
        engine.Run();
    } catch (const std::exception &) {
        end = QStringLiteral("escaped");
    }
    return end;
}

} // namespace

// All cases work on the fixture's one document, so a case starts with whatever the earlier ones
// left in the sections and the text area. Those that need a known Body set it in their first line.
TEST_F(ScriptHostTest, HostMethodsEndWithTheBudgetsErrorBeforeTheyMakeTooMuch)
{
    // The sizes count two bytes for each character, as QString stores them: ten characters padded
    // 100,000,000 times make 2,000,000,000 bytes. Each line number is that of the call that grows
    // the data, not of the small steps before it.
    const struct
    {
        const char *what;
        const char *script;
        int64_t budget;
        int line; // where the run ends with the budget's error
    } cases[] = {
        {"pad to 2 GB", "Dim s As String = pad(\"abcdefghij\", 100000000)", int64_t(64) << 20, 1},
        {"pad to 43 GB", "Dim s As String = pad(\"abcdefghij\", 2147483647)", int64_t(64) << 20, 1},
        {"split into eight million pieces",
         "Dim s As String = pad(\"a,\", 8000000)\nDim parts() As String = splitString(s, \",\")",
         int64_t(64) << 20, 2},
        {"split into characters",
         "Dim s As String = pad(\"ab\", 8000000)\nDim parts() As String = splitString(s, \"\")",
         int64_t(64) << 20, 2},
        {"join forty copies of 8 MB",
         "Dim s As String = pad(\"x\", 4000000)\nDim a() As String\nFor i As Integer = 1 To 40\n  a.Append "
         "s\nNext\n"
         "Dim j As String = joinArray(a, \"\")",
         int64_t(64) << 20, 6},
        {"add sections of 200 KB each",
         "Dim s As String = pad(\"x\", 100000)\nFor i As Integer = 1 To 100\n  Call newSection(\"S\" + "
         "Str(i), s)\n"
         "Next",
         int64_t(2) << 20, 3},
        {"append 200 KB to the text area again and again",
         "Dim s As String = pad(\"x\", 100000)\nFor i As Integer = 1 To 100\n  appendText s\nNext",
         int64_t(2) << 20, 3},
        {"replace each letter by thirty copies of its group",
         "setSectionText \"Body\", pad(\"a\", 10000000)\n"
         "Dim s As String = findAndReplaceGrep(\"Body\", \"(a)\", pad(\"$1\", 30), False)",
         int64_t(96) << 20, 2},
        {"replace the whole text by thirty copies of it",
         "setSectionText \"Body\", pad(\"a\", 10000000)\n"
         "Dim s As String = findAndReplaceGrep(\"Body\", \"(a+)\", pad(\"$1\", 30), False)",
         int64_t(96) << 20, 2},
        {"grow a section of short paragraphs tenfold each time",
         "setSectionText \"Body\", pad(\"o\" + Chr(13), 5000)\nFor i As Integer = 1 To 4\n"
         "  findAndReplace \"Body\", \"o\", \"oooooooooo\", False\nNext",
         int64_t(16) << 20, 3},
        {"grow one paragraph tenfold each time",
         "setSectionText \"Body\", pad(\"o\", 10000)\nFor i As Integer = 1 To 3\n"
         "  findAndReplace \"Body\", \"o\", \"oooooooooo\", False\nNext",
         int64_t(64) << 20, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString end = endUnderBudget(QString::fromUtf8(c.script), c.budget);
        EXPECT_EQ(end, QStringLiteral("OutOfMemoryException line %1").arg(c.line));
    }
    // The replace that would have broken the budget changed nothing.
    EXPECT_EQ(savedText(QStringLiteral("Body")).size(), 100000);

    // Appended text costs the text area what it holds, whether it ends its
    // own paragraphs or grows one word: the text area lays a long paragraph
    // out in pieces, so the same budget lets either grow.
    for (const char *append : {"pad(\"x\", 100000) + Chr(13)", "pad(\"x\", 100000)"}) {
        SCOPED_TRACE(append);
        w->closeWithoutAsking();
        // A new document for each form, or the second would start on top of the first one's forty
        // appends. makeDocument puts w back before it returns, so the new window counts only once
        // it is assigned here.
        w = makeDocument({{"Intro", "Once upon\ra time"}});
        // Forty times 100,000 characters are about 8 MB of text, which leaves ample room in 64 MiB
        // for the layout.
        EXPECT_EQ(endUnderBudget(QStringLiteral("Dim s As String = %1\n"
                                                "For i As Integer = 1 To 40\n  appendText s\nNext")
                                     .arg(QLatin1String(append)),
                                 int64_t(64) << 20),
                  QStringLiteral("finished"));
    }
}

TEST_F(ScriptHostTest, ACompileErrorNamesTheLineTheNumberAndBothMessages)
{
    const QString source = QStringLiteral("Dim a As Integer\na = 1\na = = 2\n");
    const auto [number, message] = compileError(source);
    ASSERT_GT(number, 0);
    ModalAnswers::pushAcknowledge();
    run(source);
    // The same number brings two texts: the application's own message for it, then, after a line
    // break, the one the engine gave.
    EXPECT_EQ(ModalAnswers::shownTexts(),
              QStringList{QStringLiteral("Script error in line 3\n Error # ") + QString::number(number) +
                          QStringLiteral(" :") + scriptErrorMessage(ScriptError(number)) +
                          QStringLiteral("\n") + message});
    // Nothing ran, and the document is marked all the same.
    EXPECT_TRUE(w->textHasChanged());
}

TEST_F(ScriptHostTest, AnErrorNumberWithoutAMessageLeavesItsPlaceEmpty)
{
    // An empty table stands in for the messages, so the lookup finds nothing for any number.
    scriptModule.rbsErrors = std::make_shared<Dictionary>();
    const QString source = QStringLiteral("x = = 1");
    const auto [number, message] = compileError(source);
    ModalAnswers::pushAcknowledge();
    run(source);
    EXPECT_EQ(ModalAnswers::shownTexts(),
              QStringList{QStringLiteral("Script error in line 1\n Error # ") + QString::number(number) +
                          QStringLiteral(" :\n") + message});
    // scriptModule is global, and the empty table would otherwise reach the tests that follow.
    scriptModule.rbsErrors.reset();
}

TEST_F(ScriptHostTest, RunTimeErrorsAndExceptionsAreReportedByTheirKind)
{
    // With no handler, Print shows its text as a message, so printed text and errors can be
    // compared in the same list.
    rbsClass::printHandler = nullptr;
    const struct
    {
        const char *script;
        const char *shown;
    } cases[] = {
        {"Raise New NilObjectException", "Script runtime error: line 1"},
        {"Dim a(1) As Integer\n\na(5) = 1", "Script runtime error: line 3"},
        {"Call rearrangeSections(Nil)", "NilObjectException"},
        {"Print \"abc\"\nPrint \"def\"", "abc|def"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.script);
        ModalAnswers::clear();
        // The mark is cleared so that each case has to set it by its own run, even one that ends
        // in an error.
        w->textHasChanged(false);
        // No case shows more than two messages. An answer left over is dropped by the clear at the
        // top of the next pass.
        for (int i = 0; i < 3; ++i)
            ModalAnswers::pushAcknowledge();
        run(QString::fromUtf8(c.script));
        EXPECT_EQ(ModalAnswers::shownTexts().join(QLatin1Char('|')), QString::fromUtf8(c.shown));
        EXPECT_EQ(progressWindow::current(), nullptr);
        EXPECT_TRUE(w->textHasChanged());
    }
}

TEST_F(ScriptHostTest, AnEmptyRunShowsProgressAndMarksTheFrontDocument)
{
    QString title;
    // The progress window is there only while the script runs, so its texts are read from inside
    // the Print. If there were none, the title would stay empty and the comparison fail.
    rbsClass::printHandler = [&title](const QString &) {
        if (auto *window = progressWindow::current())
            title = window->Title() + QStringLiteral(" / ") + window->myLabel.Text();
    };
    run(QStringLiteral("Print 1"));
    EXPECT_EQ(title, QStringLiteral("Test Script / Running the script..."));
    EXPECT_EQ(progressWindow::current(), nullptr);
    EXPECT_TRUE(w->textHasChanged());
}

TEST_F(ScriptHostTest, TheFrontmostOfTwoDocumentsIsWorkedOnAndMarked)
{
    QPointer<docWindow> back = w;
    w = makeDocument({{"Other", "x"}});
    w->Show();
    run(QStringLiteral("Print joinArray(getSectionList, \",\")"));
    EXPECT_EQ(printed, QStringList{QStringLiteral("Other")});
    EXPECT_TRUE(w->textHasChanged());
    // makeDocument left this one unmarked, so a mark here could only come from the run.
    EXPECT_FALSE(back->textHasChanged());
}

TEST_F(ScriptHostTest, WithoutADocumentAScriptStillPrints)
{
    w->closeWithoutAsking();
    rbsClass::printHandler = nullptr;
    ModalAnswers::pushAcknowledge();
    run(QStringLiteral("Print \"alone\""));
    EXPECT_EQ(ModalAnswers::shownTexts(), QStringList{QStringLiteral("alone")});
}

TEST_F(ScriptHostTest, StartingARunWhileOneRunsBeeps)
{
    bool inner = false;
    // The handler is called in the middle of the outer run. If the nested script were to start,
    // its own Print would enter this handler again; one beep and a normal return show that it was
    // turned away.
    rbsClass::printHandler = [&inner](const QString &) {
        rbsClass nested;
        nested.executeScript(QStringLiteral("Print 2"), QStringLiteral("Nested"), false);
        inner = true;
    };
    run(QStringLiteral("Print 1"));
    EXPECT_TRUE(inner);
    EXPECT_EQ(ModalAnswers::beeps(), 1);
    EXPECT_FALSE(rbsClass::isRunning());
}

TEST_F(ScriptHostTest, StopInTheProgressWindowEndsTheRunQuietly)
{
    // Stop is pressed during the first Print because the loop after it has no end of its own. The
    // run can come back only if the engine notices the request.
    rbsClass::printHandler = [](const QString &) { progressWindow()->PushButton1_Action(); };
    run(QStringLiteral("Print 1\nWhile True\nWend\nPrint 2"));
    EXPECT_EQ(ModalAnswers::shownTexts(), QStringList());
    EXPECT_EQ(progressWindow::current(), nullptr);
    EXPECT_TRUE(w->textHasChanged());
}

TEST_F(ScriptHostTest, TheRunStartsFromWhatTheTextAreaShows)
{
    // The text goes into the text area alone and not into the section's record, so the script can
    // see it only if the run stores the shown section first.
    w->wpText->setText(QStringLiteral("typed before the run"));
    run(QStringLiteral("Print getSectionText(\"Intro\")"));
    EXPECT_EQ(printed, QStringList{QStringLiteral("typed before the run")});
}

TEST_F(ScriptHostTest, TheApplicationRunsAScriptAgainstTheFrontDocument)
{
    rbsClass::printHandler = [this](const QString &text) {
        printed << progressWindow::current()->Title() + QLatin1Char(':') + text;
    };
    app->runScript(QStringLiteral("List.qvsc"), QStringLiteral("Print getSectionName"));
    EXPECT_EQ(printed, QStringList{QStringLiteral("List.qvsc:Intro")});
}

TEST_F(ScriptHostTest, UpdateStatusShowsItsTextInTheProgressWindow)
{
    rbsClass::printHandler = [this](const QString &) {
        printed << progressWindow::current()->myLabel.Text();
    };
    run(QStringLiteral("updateStatus \"Halfway\"\nPrint 1"));
    EXPECT_EQ(printed, QStringList{QStringLiteral("Halfway")});
}
