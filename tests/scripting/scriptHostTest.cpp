#include "scriptHostFixture.h"

#include "core/progressWindow.h"
#include "platform/Dictionary.h"
#include "scriptengine/ScriptContext.h"
#include "scriptengine/ScriptEngine.h"
#include "scriptengine/scriptErrors.h"

namespace {

// The engine's own message for the first compile error of source.
std::pair<int, QString> compileError(const QString &source)
{
    rbsClass host;
    ScriptContext context;
    host.bindInto(context);
    ScriptEngine engine;
    engine.setContext(&context);
    engine.setSource(source);
    std::pair<int, QString> error{-1, QString()};
    engine.onCompilerError = [&error](int, int number, const QString &message) { error = {number, message}; };
    engine.Precompile();
    return error;
}

} // namespace

TEST_F(ScriptHostTest, ACompileErrorNamesTheLineTheNumberAndBothMessages)
{
    const QString source = QStringLiteral("Dim a As Integer\na = 1\na = = 2\n");
    const auto [number, message] = compileError(source);
    ASSERT_GT(number, 0);
    ModalAnswers::pushAcknowledge();
    run(source);
    EXPECT_EQ(ModalAnswers::shownTexts(),
              QStringList{QStringLiteral("Script error in line 3\n Error # ") + QString::number(number) +
                          QStringLiteral(" :") + scriptErrorMessage(ScriptError(number)) +
                          QStringLiteral("\n") + message});
    // Nothing ran, and the document is marked all the same.
    EXPECT_TRUE(w->textHasChanged());
}

TEST_F(ScriptHostTest, AnErrorNumberWithoutAMessageLeavesItsPlaceEmpty)
{
    scriptModule.rbsErrors = std::make_shared<Dictionary>();
    const QString source = QStringLiteral("x = = 1");
    const auto [number, message] = compileError(source);
    ModalAnswers::pushAcknowledge();
    run(source);
    EXPECT_EQ(ModalAnswers::shownTexts(),
              QStringList{QStringLiteral("Script error in line 1\n Error # ") + QString::number(number) +
                          QStringLiteral(" :\n") + message});
    scriptModule.rbsErrors.reset();
}

TEST_F(ScriptHostTest, RunTimeErrorsAndExceptionsAreReportedByTheirKind)
{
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
        w->textHasChanged(false);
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
    rbsClass::printHandler = [](const QString &) { progressWindow()->PushButton1_Action(); };
    run(QStringLiteral("Print 1\nWhile True\nWend\nPrint 2"));
    EXPECT_EQ(ModalAnswers::shownTexts(), QStringList());
    EXPECT_EQ(progressWindow::current(), nullptr);
    EXPECT_TRUE(w->textHasChanged());
}

TEST_F(ScriptHostTest, TheRunStartsFromWhatTheTextAreaShows)
{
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
