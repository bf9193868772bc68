// The script engine against Lua 5.4 (embedded) and Python 3 (a subprocess that
// times the same work itself, so interpreter start-up is not counted) on the
// same programs, side by side in one run. Each engine compiles once; only
// running is measured.
//
// Lua builds its long string through a table buffer and table.concat, its
// idiomatic linear way: "..." in a loop is quadratic there. InStr ignores case;
// Lua's string.find and Python's str.find respect it.
#include "scriptengine/ScriptEngine.h"
#include "scriptengine/ScriptContext.h"

#include <benchmark/benchmark.h>
#include <lua5.4/lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Times each entry of one program table in three engines and shows the answers next to the times.
// A runner puts the texts and the program in place before its timed loop, runs the program once
// per pass, and sets the last result as the benchmark's label, so a wrong answer shows up as three
// labels that differ. The sample texts are built on first use and then shared by the runners;
// Python reads its copy from a file. Registration has to come before the run, and the table must
// outlive it, because the registered callbacks keep references to its entries.
const char kChunk[] =
    "The quick brown fox jumps over the lazy dog while the cat sleeps on the warm mat by the door. ";

// About 1 MB of text with "needle" after every tenth chunk.
const std::string &bigText()
{
    // A function-local static is built once, on the first call, and later calls return the same
    // string. The reference stays valid until the program exits.
    static const std::string text = [] {
        std::string t;
        for (int k = 0; k < 10500; ++k) {
            // A chunk is 94 characters, so 10,500 of them give 987,000; the 1,050 needles add
            // 6,300, for 993,300 in all.
            t += kChunk;
            // k counts from 0, so the needle follows chunks 9, 19, 29 and so on. The last one, k =
            // 10499, also gets it, and the text therefore ends in "needle".
            if (k % 10 == 9)
                t += "needle";
        }
        return t;
    }();
    return text;
}

// One task written three times, each in the form its runner expects. The three versions have to
// compute the same value, since the labels are the only check that they did the same work.
struct Program
{
    const char *name;
    // A complete script whose last line prints the result; runOurs picks it up through onPrint.
    const char *ours;
    // A chunk that leaves its answer in the global "result" and returns nothing. The answer must
    // be an integer, because runLua reads it with lua_tointeger.
    const char *lua;
    // Every line needs at least the four spaces of a function body, as runPython pastes it
    // directly below "def work(text):".
    const char *python;           // the body of work(text); its result is printed
    // Unlike the body, this starts at column 0, since it is pasted at module level. Entries that
    // leave it out get the empty string and work on the text as read from the file.
    const char *pythonSetup = ""; // run on text before the timing starts
};

// The big text 32 times over, about 33 M characters, made before any timing.
const std::string &hugeText()
{
    static const std::string text = [] {
        std::string t;
        for (int k = 0; k < 32; ++k)
            t += bigText();
        return t;
    }();
    return text;
}

// A new entry needs no other change, as registerAll walks the table. InStrMidScan shows how to
// check a label: 1,050 needles, plus nine "e" in each of 10,500 chunks and three in each needle,
// give 1,050 + 94,500 + 3,150 = 98,700. The programs differ where the languages do: Lua counts
// positions and table slots from 1, hence words[k % 4 + 1], and Python's find returns -1 on a
// miss, hence the tests against 0.
const Program kPrograms[] = {
    {"SumLoop",
     "Function work() As Integer\n"
     "  Dim sum As Integer\n"
     "  For i As Integer = 1 To 10000000\n"
     "    sum = sum + i\n"
     "  Next\n"
     "  Return sum\n"
     "End Function\n"
     "Print work()\n",
     "local sum = 0\nfor i = 1, 10000000 do sum = sum + i end\nresult = sum\n",
     "    s = 0\n    for i in range(1, 10000001):\n        s = s + i\n    return s\n"},
    {"Fib27",
     "Function fib(n As Integer) As Integer\n"
     "  If n < 2 Then Return n\n"
     "  Return fib(n - 1) + fib(n - 2)\n"
     "End Function\n"
     "Print fib(27)\n",
     "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\nresult = "
     "fib(27)\n",
     "    def fib(n):\n        return n if n < 2 else fib(n - 1) + fib(n - 2)\n    return fib(27)\n"},
    {"Append1M",
     "Function work() As Integer\n"
     "  Dim s As String\n"
     "  For i As Integer = 1 To 1000000\n"
     "    s = s + \"x\"\n"
     "  Next\n"
     "  Return Len(s)\n"
     "End Function\n"
     "Print work()\n",
     "local t = {}\nfor i = 1, 1000000 do t[#t + 1] = 'x' end\nresult = #table.concat(t)\n",
     "    s = ''\n    for i in range(1000000):\n        s += 'x'\n    return len(s)\n"},
    {"InStrMidScan",
     "Function work() As Integer\n"
     "  Dim text As String = bigText\n"
     "  Dim found As Integer\n"
     "  Dim p As Integer = InStr(text, \"needle\")\n"
     "  While p > 0\n"
     "    found = found + 1\n"
     "    p = InStr(p + 1, text, \"needle\")\n"
     "  Wend\n"
     "  Dim es As Integer\n"
     "  For i As Integer = 1 To Len(text)\n"
     "    If Mid(text, i, 1) = \"e\" Then es = es + 1\n"
     "  Next\n"
     "  Return found + es\n"
     "End Function\n"
     "Print work()\n",
     "local text = bigText\nlocal found = 0\nlocal p = string.find(text, 'needle', 1, true)\n"
     "while p do found = found + 1; p = string.find(text, 'needle', p + 1, true) end\n"
     "local es = 0\nfor i = 1, #text do if string.sub(text, i, i) == 'e' then es = es + 1 end end\n"
     "result = found + es\n",
     "    found = 0\n    p = text.find('needle')\n    while p >= 0:\n        found += 1\n"
     "        p = text.find('needle', p + 1)\n    es = 0\n    for i in range(len(text)):\n"
     "        if text[i:i + 1] == 'e':\n            es += 1\n    return found + es\n"},
    {"ModLoop",
     "Function work() As Integer\n"
     "  Dim sum As Integer\n"
     "  For i As Integer = 1 To 10000000\n"
     "    sum = sum + i Mod 100\n"
     "  Next\n"
     "  Return sum\n"
     "End Function\n"
     "Print work()\n",
     "local sum = 0\nfor i = 1, 10000000 do sum = sum + i % 100 end\nresult = sum\n",
     "    s = 0\n    for i in range(1, 10000001):\n        s = s + i % 100\n    return s\n"},
    // Twenty searches for words the text does not hold, each read to the end.
    {"InStrMisses",
     "Function work() As Integer\n"
     "  Dim text As String = bigText\n"
     "  Dim words() As String = Array(\"unicorn\", \"zebra\", \"purple\", \"elephant\")\n"
     "  Dim misses As Integer\n"
     "  For k As Integer = 0 To 19\n"
     "    If InStr(text, words(k Mod 4)) = 0 Then misses = misses + 1\n"
     "  Next\n"
     "  Return misses\n"
     "End Function\n"
     "Print work()\n",
     "local text = bigText\nlocal words = {'unicorn', 'zebra', 'purple', 'elephant'}\nlocal misses = 0\n"
     "for k = 0, 19 do if not string.find(text, words[k % 4 + 1], 1, true) then misses = misses + 1 end end\n"
     "result = misses\n",
     "    words = ['unicorn', 'zebra', 'purple', 'elephant']\n    misses = 0\n    for k in range(20):\n"
     "        if text.find(words[k % 4]) < 0:\n            misses += 1\n    return misses\n"},
    // Every blank doubled, the text growing by a sixth.
    {"ReplaceAll",
     "Function work() As Integer\n"
     "  Return Len(ReplaceAll(bigText, \" \", \"  \"))\n"
     "End Function\n"
     "Print work()\n",
     "result = #(string.gsub(bigText, ' ', '  '))\n", "    return len(text.replace(' ', '  '))\n"},
    // The same on a text of 33 M characters.
    {"ReplaceAll33M",
     "Function work() As Integer\n"
     "  Return Len(ReplaceAll(hugeText, \" \", \"  \"))\n"
     "End Function\n"
     "Print work()\n",
     "result = #(string.gsub(hugeText, ' ', '  '))\n", "    return len(text.replace(' ', '  '))\n",
     "text = text * 32\n"},
};

void runOurs(benchmark::State &state, const Program &program)
{
    ScriptContext context;
    // Converted to a QString once, before the timing, so the conversion from UTF-8 is not part of
    // any pass. The lambda below captures this local by reference, so it must stay alive for as
    // long as the engine runs.
    const QString text = QString::fromStdString(bigText());
    context.addMethod(QStringLiteral("bigText"), 0, [&](const QVariantList &) { return QVariant(text); });
    const QString huge = QString::fromStdString(hugeText());
    context.addMethod(QStringLiteral("hugeText"), 0, [&](const QVariantList &) { return QVariant(huge); });
    // Declared after the context it points to, so it is destroyed first and never holds a dangling
    // context.
    ScriptEngine engine;
    engine.setContext(&context);
    engine.setSource(QString::fromUtf8(program.ours));
    QString printed;
    // Assigns instead of appending, so only the text of the latest Print survives. Each program
    // prints once per run, which makes that the result.
    engine.onPrint = [&](const QString &t) { printed = t; };
    engine.onCompilerError = [&](int line, int, const QString &message) {
        state.SkipWithError(QStringLiteral("line %1: %2").arg(line).arg(message).toStdString().c_str());
    };
    engine.onRuntimeError = [&](int line, const ScriptException &e) {
        state.SkipWithError(QStringLiteral("line %1: %2").arg(line).arg(e.message).toStdString().c_str());
    };
    // Without a compiled program the timed loop is never entered; the compile error handler above
    // carries the message to the report.
    if (!engine.Precompile())
        return;
    for (auto _ : state)
        engine.Run();
    state.SetLabel(printed.toStdString());
}

void runLua(benchmark::State &state, const Program &program)
{
    lua_State *L = luaL_newstate();
    luaL_openlibs(L);
    // The length is passed explicitly, and Lua makes its own copy of the bytes. lua_setglobal then
    // pops the value, leaving the stack empty for the chunk.
    lua_pushlstring(L, bigText().data(), bigText().size());
    lua_setglobal(L, "bigText");
    lua_pushlstring(L, hugeText().data(), hugeText().size());
    lua_setglobal(L, "hugeText");
    if (luaL_loadstring(L, program.lua) != LUA_OK) {
        // The message is a string owned by the Lua state, so it has to be handed over before
        // lua_close frees it.
        state.SkipWithError(lua_tostring(L, -1));
        lua_close(L);
        return;
    }
    // luaL_ref pops the compiled chunk and keeps it in the registry, where the collector cannot
    // take it. Each pass can then fetch it again without compiling.
    const int chunk = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        // lua_pcall consumes the function it calls, so a fresh reference has to be pushed for
        // every pass.
        lua_rawgeti(L, LUA_REGISTRYINDEX, chunk);
        if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
    }
    // The global still holds what the last successful pass stored. If none succeeded it is nil,
    // which lua_tointeger turns into 0.
    lua_getglobal(L, "result");
    state.SetLabel(std::to_string(lua_tointeger(L, -1)));
    lua_close(L);
}

void runPython(benchmark::State &state, const Program &program)
{
    // Written once per process and shared by all Python runs. The temporary stream is closed at
    // the end of its statement, so the file is complete before any script opens it.
    static const std::string textFile = [] {
        const char *tmp = std::getenv("TMPDIR");
        // A TMPDIR that is unset or empty falls back to /tmp.
        std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/qv-bench-bigtext.txt";
        std::ofstream(path, std::ios::binary) << bigText();
        return path;
    }();
    const std::string scriptFile = textFile + "." + program.name + ".py";
    {
        // The enclosing braces close the stream, and so flush the script to disk, before python3
        // is started on it.
        std::ofstream py(scriptFile);
        py << "import sys, time\n"
              "text = open(sys.argv[1], encoding='utf-8').read()\n"
           << program.pythonSetup << "def work(text):\n"
           << program.python
           << "start = time.perf_counter()\n"
              "r = work(text)\n"
              "print(time.perf_counter() - start, r)\n";
    }
    const std::string command = "python3 '" + scriptFile + "' '" + textFile + "'";
    std::string result;
    for (auto _ : state) {
        FILE *pipe = popen(command.c_str(), "r");
        // Stays negative when the pipe cannot be opened or the output does not begin with a
        // number, for example after a Python error; the check below relies on that.
        double seconds = -1;
        char buffer[128] = {};
        if (pipe) {
            // The script prints its seconds and then its result. The width 127 leaves one byte of
            // the 128 for the terminating zero.
            if (std::fscanf(pipe, "%lf %127s", &seconds, buffer) == 2)
                result = buffer;
            pclose(pipe);
        }
        if (seconds < 0) {
            state.SkipWithError("python3 did not run");
            break;
        }
        // Reports the time the script measured around work(text) alone. It takes effect only
        // because registerAll sets UseManualTime for this runner.
        state.SetIterationTime(seconds);
    }
    state.SetLabel(result);
    std::remove(scriptFile.c_str());
}

void registerAll()
{
    // p refers to an element of the static table, so the callbacks may capture it by reference
    // although they run long after this loop has ended.
    for (const Program &p : kPrograms) {
        benchmark::RegisterBenchmark((std::string(p.name) + "/ours").c_str(), [&p](benchmark::State &s) {
            runOurs(s, p);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string(p.name) + "/lua54").c_str(), [&p](benchmark::State &s) {
            runLua(s, p);
        })->Unit(benchmark::kMillisecond);
        // The fixed count of 3 bounds the number of processes started. Otherwise the library would
        // choose it from the reported seconds, which leave out start-up and the reading of the
        // text.
        benchmark::RegisterBenchmark((std::string(p.name) + "/python3").c_str(),
                                     [&p](benchmark::State &s) { runPython(s, p); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(3);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Benchmarks registered after RunSpecifiedBenchmarks has begun would not take part in the run.
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
