// The engine object: compile errors with their lines, line ends, recompiling,
// stopping a run, and the error and built-in tables others generate from.
#include "scriptHarness.h"

#include "scriptengine/scriptBuiltins.h"
#include "scriptengine/scriptErrors.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <QFile>
#include <QSet>

namespace {

// Drives ScriptEngine within the test process and checks what it prints, reports and returns, and
// how it keeps its limits. Simple cases go through run, which gives each source a new engine and
// gathers the callbacks' reports in an Outcome. Tests about repeated runs, stopping or budgets set
// up their own engine, since they need its state between calls. Line numbers count from 0, which
// is why an Outcome's lines start at -1 for "no report".
struct Outcome
{
    QStringList printed;
    int compileLine = -1;
    int compileError = 0;
    QString compileMessage;
    int runtimeLine = -1;
    QString runtimeMessage;
    QString runtimeClass;
    ScriptEngine::RunResult result = ScriptEngine::RunResult::Finished;
};

// The callbacks write into the local result, which works because the engine using them ends with
// this call. A null context means the script has no host methods. Should a callback fire more than
// once, the last report is the one kept.
Outcome run(const QString &source, ScriptContext *context = nullptr)
{
    Outcome o;
    ScriptEngine engine;
    engine.setContext(context);
    engine.setSource(source);
    engine.onPrint = [&](const QString &text) { o.printed << text; };
    engine.onCompilerError = [&](int line, int number, const QString &message) {
        o.compileLine = line;
        o.compileError = number;
        o.compileMessage = message;
    };
    engine.onRuntimeError = [&](int line, const ScriptException &e) {
        o.runtimeLine = line;
        o.runtimeClass = e.className;
        o.runtimeMessage = e.message;
    };
    o.result = engine.Run();
    return o;
}

} // namespace

TEST(ScriptEngine, CompileErrorsNameTheirLineAndNumberAndNothingRuns)
{
    struct Case
    {
        const char *source;
        int line;
        ScriptError error;
    };
    const Case cases[] = {
        {"Print 1\nPrint (2\n", 1, ScriptError::Syntax},
        {"Dim x As Integer\nx = y\n", 1, ScriptError::UnknownIdentifier},
        {"Print 1\nundefinedThing 5", 1, ScriptError::UnknownIdentifier},
        {"Declare Function f Lib \"libc\" () As Integer", 0, ScriptError::DeclareRefused},
        {"Print 1\n\nClass Foo\nEnd Class", 2, ScriptError::NotSupported},
        {"Module M\nEnd Module", 0, ScriptError::NotSupported},
        {"Print 1\nIf True Then\n  Print 1\n", 1, ScriptError::BlockNotClosed},
        {"For i As Integer = 1 To 2\nPrint i\nEnd If", 2, ScriptError::MisplacedEnd},
        {"Print Len(\"a\", \"b\")", 0, ScriptError::WrongArgumentCount},
        {"Print pick(1, 2, 3)", 0, ScriptError::WrongArgumentCount},
        {"Print 1\nPrint \"abc", 1, ScriptError::UnterminatedString},
        {"Exit For", 0, ScriptError::MisplacedExit},
        {"While True\nExit For\nWend", 1, ScriptError::MisplacedExit},
        {"Sub s()\n  Return 5\nEnd Sub", 1, ScriptError::MisplacedReturn},
        {"Const k = 1\nk = 2", 1, ScriptError::NotAssignable},
        {"today = 3", 0, ScriptError::NotAssignable},
        {"Dim a(3) As Integer\nDim i As Integer\na.IndexOf(i) = 3", 2, ScriptError::NotAssignable},
        {"Dim w As Widget", 0, ScriptError::UnknownType},
        {"Print 1\nNext", 1, ScriptError::MisplacedEnd},
        {"Dim a As Integer\nDim a As String", 1, ScriptError::Redeclared},
        {"Print 12abc", 0, ScriptError::BadLiteral},
        {"Dim x As Integer\nx = 1 +", 1, ScriptError::ExpectedExpression},
        {"Print 1 + _\n  2\nnoSuchName", 2, ScriptError::UnknownIdentifier},
        {"Dim a(2, 3) As Integer", 0, ScriptError::NotSupported},
        {"If True Then\nSub inner()\nEnd Sub\nEnd If", 1, ScriptError::Syntax},
        {"Print 1\nDim d As New Date = today", 1, ScriptError::Syntax},
    };
    // Serves only for its context: pick exists with 0, 1 and 2 arguments, so three are refused,
    // and today can be read but not assigned.
    ScriptHarness host;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        const Outcome o = run(QString::fromUtf8(c.source), &host.context);
        EXPECT_EQ(o.result, ScriptEngine::RunResult::CompilerError);
        EXPECT_EQ(o.compileLine, c.line);
        EXPECT_EQ(o.compileError, int(c.error));
        EXPECT_TRUE(o.printed.isEmpty());
    }
    // Three ways to nest too deeply: brackets, single-line Ifs, and a long sum. Each has to end in
    // a compile error rather than use up the native stack.
    const QString deep = QStringLiteral("Print ") + QString(300, QLatin1Char('(')) + QStringLiteral("1") +
                         QString(300, QLatin1Char(')'));
    EXPECT_EQ(run(deep).compileError, int(ScriptError::TooDeep));
    QString ifs;
    for (int k = 0; k < 20000; ++k)
        ifs += QStringLiteral("If True Then ");
    EXPECT_EQ(run(ifs + QStringLiteral("Print 1")).compileError, int(ScriptError::TooDeep));
    QString chain = QStringLiteral("Dim s As String\ns = \"a\"");
    for (int k = 0; k < 5000; ++k)
        chain += QStringLiteral(" + \"a\"");
    const Outcome longChain = run(chain);
    EXPECT_EQ(longChain.compileError, int(ScriptError::TooDeep));
    EXPECT_EQ(longChain.compileLine, 1);
}

TEST(ScriptEngine, DeepCallsEndInStackOverflowWhateverTheirFrames)
{
    // Each call sits under a long expression, so frames are large: the stack
    // guard, not the call count, must stop it.
    QString sum = QStringLiteral("f(n + 1)");
    for (int k = 0; k < 400; ++k)
        sum += QStringLiteral(" + 1");
    ScriptEngine engine;
    // Raised far out of the way, so the recursion limit is not what ends the endless recursion.
    engine.setRecursionLimit(1000000);
    engine.setSource(QStringLiteral("Function f(n As Integer) As Integer\n  Return ") + sum +
                     QStringLiteral("\nEnd Function\nPrint f(0)"));
    QString cls;
    engine.onRuntimeError = [&](int line, const ScriptException &e) {
        // The Return with the recursive call is the second line, hence 1.
        EXPECT_EQ(line, 1);
        cls = e.className;
    };
    EXPECT_EQ(engine.Run(), ScriptEngine::RunResult::RuntimeError);
    EXPECT_EQ(cls, QStringLiteral("StackOverflowException"));
}

TEST(ScriptEngine, EveryLineEndCountsOnceAndALeadingBomIsIgnored)
{
    struct Case
    {
        QString source;
        QStringList printed;
        int compileLine;
        int runtimeLine;
    };
    const Case cases[] = {
        {QStringLiteral("Print 1\rPrint 2\r\nPrint 3\nPrint 4"), {"1", "2", "3", "4"}, -1, -1},
        {QChar(0xFEFF) + QStringLiteral("Print 1\r\nPrint 2"), {"1", "2"}, -1, -1},
        {QChar(0xFEFF) + QStringLiteral("Print 1\r\rPrint 2\n\nzzz"), {}, 4, -1},
        {QStringLiteral("Print 1\r\n\r\nDim a(0) As Integer\ra(1) = 2"), {"1"}, -1, 3},
        {QStringLiteral("Print \"a\" + _\r\n \"b\"\r\nDim a(0) As Integer\na(1) = 2"), {"ab"}, -1, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        const Outcome o = run(c.source);
        EXPECT_EQ(o.printed, c.printed);
        EXPECT_EQ(o.compileLine, c.compileLine);
        EXPECT_EQ(o.runtimeLine, c.runtimeLine);
    }
}

TEST(ScriptEngine, RecompilesWhenSourceOrContextChanges)
{
    ScriptEngine engine;
    QStringList printed;
    engine.onPrint = [&](const QString &t) { printed << t; };
    engine.setSource(QStringLiteral("Print 1"));
    // Compiling ahead must not change what Run does: the two runs that follow print 1 once each.
    EXPECT_TRUE(engine.Precompile());
    EXPECT_EQ(engine.Run(), ScriptEngine::RunResult::Finished);
    EXPECT_EQ(engine.Run(), ScriptEngine::RunResult::Finished);
    engine.setSource(QStringLiteral("Print 2"));
    EXPECT_EQ(engine.Run(), ScriptEngine::RunResult::Finished);
    EXPECT_EQ(printed, QStringList({"1", "1", "2"}));

    // A method the context gains after a failed compile is found on the next Run.
    ScriptContext context;
    engine.setContext(&context);
    engine.setSource(QStringLiteral("Print answer"));
    int compileErrors = 0;
    engine.onCompilerError = [&](int, int, const QString &) { ++compileErrors; };
    EXPECT_EQ(engine.Run(), ScriptEngine::RunResult::CompilerError);
    // The source is not set again, so the engine has to notice the context's change by itself. The
    // script writes the name in lower case, so the lookup must also ignore case.
    context.addMethod(QStringLiteral("Answer"), 0, [](const QVariantList &) { return QVariant(42); });
    EXPECT_EQ(engine.Run(), ScriptEngine::RunResult::Finished);
    // Still 1: the second Run compiled without reporting anything.
    EXPECT_EQ(compileErrors, 1);
    EXPECT_EQ(printed.last(), QStringLiteral("42"));
}

TEST(ScriptEngine, AHostFlagOrCancelStopsARunAndTheNextRunStartsClean)
{
    ScriptEngine engine;
    std::atomic<bool> stop{false};
    engine.setCancelFlag(&stop);
    // A short interval makes the polls frequent, and it stays in force for all three runs below.
    engine.setPollInterval(50);
    int polls = 0;
    engine.onYield = [&] {
        if (++polls == 4)
            stop = true;
    };
    engine.setSource(QStringLiteral("Dim n As Integer\nDo\n  n = n + 1\nLoop Until n < 0"));
    EXPECT_EQ(engine.Run(), ScriptEngine::RunResult::Cancelled);
    // The flag raised during the fourth poll is acted on at once, with no fifth poll.
    EXPECT_EQ(polls, 4);
    // Four polls 50 steps apart span at least three whole intervals, so 150 holds whether the
    // first poll comes at the start or after 50 steps.
    EXPECT_GE(engine.StepCount(), 150);

    // The flag is the host's own; left set, it would stop the next run as well. This time the stop
    // comes from Cancel, called inside the callback.
    stop = false;
    engine.onYield = [&] { engine.Cancel(); };
    EXPECT_EQ(engine.Run(), ScriptEngine::RunResult::Cancelled);

    engine.onYield = nullptr;
    // A thousand turns pass the poll interval many times over, so a cancel request left from the
    // run before would be noticed. The run must also manage without a yield callback.
    engine.setSource(QStringLiteral("For i As Integer = 1 To 1000\nNext"));
    EXPECT_EQ(engine.Run(), ScriptEngine::RunResult::Finished);
}

TEST(ScriptEngine, AHostExceptionLeavesTheEngineReadyForTheNextRun)
{
    ScriptHarness host;
    ScriptEngine engine;
    engine.setContext(&host.context);
    QStringList printed;
    engine.onPrint = [&](const QString &t) { printed << t; };
    engine.setSource(QStringLiteral("Dim s As String = \"kept\"\nPrint s\nfailNil\nPrint \"never\""));
    // The same engine runs twice, so the second pass starts from whatever the first exception left
    // behind. Each pass prints "kept" and is cut off at failNil, before "never".
    for (int k = 0; k < 2; ++k)
        EXPECT_THROW(engine.Run(), HostFailure);
    EXPECT_EQ(printed, QStringList({"kept", "kept"}));
}

TEST(ScriptEngine, ErrorTableIsOrderedUniqueAndDumpable)
{
    const auto &rows = scriptErrorTable();
    QSet<int> numbers;
    int previous = 0;
    for (const ScriptErrorRow &row : rows) {
        // Starting from 0 and rising strictly, the numbers are positive and cannot repeat.
        EXPECT_GT(row.number, previous);
        previous = row.number;
        numbers.insert(row.number);
        EXPECT_FALSE(QString::fromUtf8(row.message).isEmpty());
        // Compile errors have no exception class; run-time ones always do.
        EXPECT_EQ(QString::fromUtf8(row.exceptionClass).isEmpty(), row.number < 100) << row.number;
    }
    const QStringList lines = scriptErrorTableText().split(QLatin1Char('\n'));
    // Equal counts also mean that the text has no line end after its last row, since split would
    // then give one more, empty, item.
    ASSERT_EQ(lines.size(), qsizetype(rows.size()));
    EXPECT_EQ(lines.first(), QStringLiteral("1\tSyntax error"));
    // A sample from both the compile and the run-time errors, checked by enum value, so that the
    // enum and the table cannot drift apart for these.
    for (ScriptError e : {ScriptError::Syntax, ScriptError::DeclareRefused, ScriptError::NilObject,
                          ScriptError::OutOfBounds, ScriptError::StackOverflow, ScriptError::OutOfMemory,
                          ScriptError::StepBudget, ScriptError::Stopped})
        EXPECT_TRUE(numbers.contains(int(e)));
    EXPECT_EQ(scriptErrorClass(ScriptError::NilObject), QStringLiteral("NilObjectException"));
    EXPECT_EQ(scriptErrorClass(ScriptError::OutOfBounds), QStringLiteral("OutOfBoundsException"));
}

TEST(ScriptEngine, ReferenceListsEveryBuiltinOnce)
{
    QFile f(QStringLiteral(QV_REFERENCE_MD));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString reference = QString::fromUtf8(f.readAll());
    QSet<QString> seen;
    for (const Builtin &b : builtinTable()) {
        const QString name = QString::fromLatin1(b.name);
        // Compared in lower case: two names that differ only in case would be the same name to a
        // script.
        EXPECT_FALSE(seen.contains(name.toLower())) << b.name;
        seen.insert(name.toLower());
        // Compares addresses, so the lookup must return the table's own entry and the loop must
        // bind by reference; a copy would have another address.
        EXPECT_EQ(findBuiltin(name.toLower()), &b);
        // The backtick is matched only before the name, so an entry in the reference may go on
        // with its arguments.
        EXPECT_TRUE(reference.contains(QStringLiteral("`") + name)) << b.name;
    }
}

TEST(ScriptEngine, StopReachesLongTextBuiltinsWhileTheyRun)
{
    // No loop turns or calls: only the built-ins themselves can reach the poll.
    const char *const calls[] = {
        "Print InStr(bigText, \"zz\")",
        "Print InStr(5, bigText, \"Bz\")",
        "Print Len(ReplaceAll(bigText, \"a\", \"cc\"))",
        "Print UBound(Split(bigText, \"B\"))",
        "Print UBound(Split(bigText, \"\"))",
        "Print Len(NthField(bigText, \"z\", 2))",
        "Print Len(Join(Array(bigText, bigText), \",\"))",
    };
    ScriptContext context;
    QString big;
    // Doubles as the worst case for the searches: 4194304 times "ab" is 8388608 characters in
    // which neither "zz", "Bz" nor "z" occurs, so they cannot finish early on a match.
    for (int k = 0; k < (1 << 22); ++k)
        big += QStringLiteral("ab");
    context.addMethod(QStringLiteral("bigText"), 0, [&](const QVariantList &) { return QVariant(big); });
    for (const char *call : calls) {
        SCOPED_TRACE(call);
        ScriptEngine engine;
        engine.setContext(&context);
        engine.setSource(QString::fromUtf8(call));
        std::atomic<bool> stop{false};
        engine.setCancelFlag(&stop);
        int polls = 0;
        // The first poll already asks for the stop. A built-in that ignored it would finish and
        // print its result.
        engine.onYield = [&] {
            ++polls;
            stop = true;
        };
        QStringList printed;
        engine.onPrint = [&](const QString &t) { printed << t; };
        EXPECT_EQ(engine.Run(), ScriptEngine::RunResult::Cancelled);
        // One poll and no output together show that the call was left partway and its result
        // dropped.
        EXPECT_EQ(polls, 1);
        EXPECT_TRUE(printed.isEmpty());
    }
}

TEST(ScriptEngine, TheMemoryBudgetHoldsWhatTheHeapReallyGives)
{
    // Many short strings, dates or exceptions cost far more than their
    // characters or array slots: the budget must count what the heap really
    // hands out, not the characters alone.
    if (mallinfo2().uordblks == 0)
        GTEST_SKIP() << "the heap does not report its use here";
    // 48 MiB, written as 48 shifted by 20 bits. The shift is done in 64 bits.
    constexpr int64_t kBudget = int64_t(48) << 20;
    // The first figure covers ordinary heap blocks in use, the second large blocks that were
    // mapped separately. Without the second, long strings could go uncounted.
    const auto inUse = [] {
        const struct mallinfo2 m = mallinfo2();
        return int64_t(m.uordblks + m.hblkhd);
    };
    // None of these loops has an end of its own, so only the memory limit can stop them. The first
    // doubles its text each turn, from "ab cd" with 5 characters to 11, then 23, and measures
    // while the parts and the strings are alive. The last builds 1280 characters by seven
    // doublings and keeps a new 1281-character message in every exception.
    const char *const sources[] = {
        "Dim s As String = \"ab cd\"\n"
        "Do\n"
        "  Dim parts() As String = Split(s + \" \" + s, \" \")\n"
        "  measure\n"
        "  s = Join(parts, \" \")\n"
        "  measure\n"
        "Loop",
        "Dim a() As Variant\n"
        "Do\n"
        "  a.Append(New Date)\n"
        "  If a.Count Mod 4096 = 0 Then measure\n"
        "Loop",
        "Dim a() As Variant\n"
        "Do\n"
        "  a.Append(New NilObjectException)\n"
        "  If a.Count Mod 4096 = 0 Then measure\n"
        "Loop",
        // Each message outlives the string it was made from.
        "Dim a() As Variant\n"
        "Dim s As String = \"0123456789\"\n"
        "For k As Integer = 1 To 7\n"
        "  s = s + s\n"
        "Next\n"
        "Do\n"
        "  Dim e As New RuntimeException\n"
        "  e.Message = s + \"!\"\n"
        "  a.Append(e)\n"
        "  If a.Count Mod 64 = 0 Then measure\n"
        "Loop",
    };
    for (const char *source : sources) {
        SCOPED_TRACE(source);
        ScriptContext context;
        int64_t peak = 0;
        // Called by the script while it runs, so the peak is taken while its values are still
        // held; after Run they may already be released.
        context.addMethod(QStringLiteral("measure"), 0, [&](const QVariantList &) {
            peak = std::max(peak, inUse());
            return QVariant();
        });
        ScriptEngine engine;
        engine.setContext(&context);
        engine.setMemoryLimit(kBudget);
        engine.setSource(QString::fromUtf8(source));
        QString error;
        engine.onRuntimeError = [&](int, const ScriptException &e) { error = e.className; };
        // Compiled before the first measurement, so the program itself is not counted as memory
        // the run took.
        ASSERT_TRUE(engine.Precompile());
        const int64_t before = inUse();
        EXPECT_EQ(engine.Run(), ScriptEngine::RunResult::RuntimeError);
        EXPECT_EQ(error, QStringLiteral("OutOfMemoryException"));
        // An eighth on top allows the heap 54 MiB for a budget of 48.
        EXPECT_LT(peak - before, kBudget + kBudget / 8);
        // At least 12 MiB must have been seen. This fails if measure never ran, or if the budget
        // counted far more than the heap gave and ended the run too soon.
        EXPECT_GT(peak - before, kBudget / 4);
    }
}

TEST(ScriptEngine, BlocksNestTwoHundredDeepAndNoDeeper)
{
    struct Kind
    {
        const char *open;
        const char *close;
    };
    // The %1 becomes the nesting level, giving each block its own variable, such as i0 and i1. The
    // n variables stay 0, so While and Do are entered, and the Exit in their closing text leaves
    // them after one pass.
    const Kind kinds[] = {
        {"If True Then", "End If"},
        {"For i%1 As Integer = 1 To 1", "Next"},
        {"While n%1 = 0", "Exit While\nWend"},
        {"Do Until n%1 > 0", "Exit Do\nLoop"},
        {"Select Case 1\nCase 1", "End Select"},
        {"Try", "End Try"},
    };
    for (const Kind &kind : kinds) {
        // Tests both sides of the limit: the last depth accepted and the first refused.
        for (int depth : {200, 201}) {
            SCOPED_TRACE(std::string(kind.open) + " x" + std::to_string(depth));
            QString source;
            // Declared ahead of all blocks, so the innermost condition can still see its variable.
            for (int k = 0; k < depth; ++k)
                source += QStringLiteral("Dim n%1 As Integer\n").arg(k);
            for (int k = 0; k < depth; ++k)
                source += QString::fromUtf8(kind.open).replace(QStringLiteral("%1"), QString::number(k)) +
                          QLatin1Char('\n');
            source += QStringLiteral("Print \"deep\"\n");
            for (int k = 0; k < depth; ++k)
                source += QString::fromUtf8(kind.close) + QLatin1Char('\n');
            const Outcome o = run(source);
            if (depth == 200) {
                EXPECT_EQ(o.compileError, 0) << o.compileMessage.toStdString();
                // Exactly one "deep" shows that every level was entered once and none repeated its
                // body.
                EXPECT_EQ(o.printed, QStringList{QStringLiteral("deep")});
            } else {
                EXPECT_EQ(o.compileError, int(ScriptError::TooDeep));
            }
        }
    }
    // A method's body is one of the levels.
    QString inMethod = QStringLiteral("Sub s()\n");
    // 199 Ifs inside the Sub make 200 levels, which must still compile and run.
    for (int k = 0; k < 199; ++k)
        inMethod += QStringLiteral("If True Then\n");
    inMethod += QStringLiteral("Print \"deep\"\n");
    for (int k = 0; k < 199; ++k)
        inMethod += QStringLiteral("End If\n");
    EXPECT_EQ(run(inMethod + QStringLiteral("End Sub\ns")).printed, QStringList{QStringLiteral("deep")});
}

TEST(ScriptEngine, MessagesNameTheStrayBlockEndAndQuoteTheScriptShortAndEscaped)
{
    struct Case
    {
        QString source;
        QString message;
    };
    // 1048576 digits, far more than a message should quote.
    const QString longDigits(1 << 20, QLatin1Char('7'));
    const Case cases[] = {
        {QStringLiteral("Print 1\nEnd If"), QStringLiteral("End If without a matching block")},
        {QStringLiteral("Else"), QStringLiteral("Else without a matching block")},
        {QStringLiteral("case 1"), QStringLiteral("Case without a matching block")},
        {QStringLiteral("For i As Integer = 1 To 2\nEnd Select\nNext"),
         QStringLiteral("End Select without a matching block")},
        {QStringLiteral("End"), QStringLiteral("End without a matching block")},
        {QStringLiteral("Next"), QStringLiteral("Next without a matching block")},
        {QStringLiteral("Print 1 ") + QChar(0) + QStringLiteral(" 2"),
         QStringLiteral("Syntax error: unexpected character \"\\u0000\"")},
        {QStringLiteral("Print 1") + longDigits + QStringLiteral("x"),
         QStringLiteral("Invalid number or colour literal: 1") + longDigits.left(79) + QChar(0x2026)},
        {QStringLiteral("Print \"a\" + noSuch") + QChar(0x1B) + QStringLiteral("name"),
         QStringLiteral("Syntax error: unexpected character \"\\u001b\"")},
    };
    for (const Case &c : cases) {
        // Shortened so that a failure does not print a megabyte of source.
        SCOPED_TRACE(c.source.left(60).toStdString());
        EXPECT_EQ(run(c.source).compileMessage, c.message);
    }
    // At run time too: a member name of a megabyte.
    const QString longName(1 << 20, QLatin1Char('z'));
    // The unknown member passes the compiler and fails only when reached, so the text arrives in
    // runtimeMessage. The 80 characters count the quoted name alone, not the words before it.
    const Outcome o = run(QStringLiteral("Dim d As New Date\nPrint d.") + longName);
    EXPECT_EQ(o.runtimeMessage,
              QStringLiteral("Unknown method or property: ") + longName.left(80) + QChar(0x2026));
}

// Chr gives the character of every code point, U+FEFF among them (a decoder
// would drop it as a byte-order mark), and Asc reads it back.
TEST(ScriptEngine, ChrGivesEveryCodePointAndAscReadsItBack)
{
    // Covers the steps where a conversion may change: one byte, two bytes, the byte-order mark,
    // the end of the 16-bit range, and codes that need a surrogate pair.
    const char32_t codes[] = {0x41, 0xE9, 0xFF, 0x100, 0x2028, 0xFEFF, 0xFFFD, 0xFFFF, 0x1F600, 0x10FFFF};
    for (const char32_t code : codes) {
        SCOPED_TRACE(int(code));
        // A single arg call replaces every %1, so all three lines use the same code.
        const Outcome o =
            run(QString("Print Chr(%1)\nPrint Asc(Chr(%1))\nPrint Len(Chr(%1) + \"x\")").arg(uint(code)));
        // Stops here if the script failed early, since the at calls below need three items.
        ASSERT_EQ(o.printed.size(), 3) << o.runtimeMessage.toStdString();
        QString expected;
        // Codes above 0xFFFF take two UTF-16 units: 0x1F600 becomes 0xD83D and 0xDE00.
        if (QChar::requiresSurrogates(code))
            expected.append(QChar(QChar::highSurrogate(code))).append(QChar(QChar::lowSurrogate(code)));
        else
            expected.append(QChar(char16_t(code)));
        EXPECT_EQ(o.printed.at(0), expected);
        // Asc has to join a surrogate pair again: for 0x1F600 it prints 128512, not the value of
        // the first unit.
        EXPECT_EQ(o.printed.at(1), QString::number(uint(code)));
        // Len counts UTF-16 units, so with the added "x" it gives 2 for 0x41 and 3 for 0x1F600.
        EXPECT_EQ(o.printed.at(2), QString::number(expected.size() + 1));
    }
}
