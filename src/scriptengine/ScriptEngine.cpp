/*
 * Compiles a script on demand and runs it within limits on memory, steps, stack and recursion. The
 * compiled program is kept between runs until the source, the context or the context's methods
 * change. Run() takes the program out, executes it under its own memory budget and array registry,
 * reports errors through the handlers, and puts the program back if it is still current.
 */
#include "scriptengine/ScriptEngine.h"

#include "scriptengine/ScriptContext.h"
#include "scriptengine/ScriptParser.h"

#include <chrono>

ScriptEngine::ScriptEngine() = default;
ScriptEngine::~ScriptEngine() = default;

void ScriptEngine::setSource(const QString &source)
{
    source_ = source;
    dirty_ = true;
}

void ScriptEngine::setContext(ScriptContext *context)
{
    context_ = context;
    // Needed even though compile() compares generations, because two contexts can have the same
    // generation number.
    dirty_ = true;
}

bool ScriptEngine::compile()
{
    const uint64_t generation = context_ ? context_->generation() : 0;
    if (!dirty_ && program_ && generation == compiledGeneration_)
        return true;
    // The old program goes first, so a failed compile leaves none and the next call tries again.
    program_.reset();
    try {
        program_ = compileScript(source_, context_);
    } catch (const CompileError &e) {
        if (onCompilerError)
            onCompilerError(e.line, int(e.error), scriptErrorMessage(e.error, e.message));
        return false;
    }
    dirty_ = false;
    compiledGeneration_ = generation;
    return true;
}

bool ScriptEngine::Precompile()
{
    return compile();
}

namespace {

// Everything a run made dies before the run's budget goes, so no object is
// charged to a budget that no longer exists.
struct RunScope
{
    Interp &in;
    Program &prog;
    MemoryBudget budget;
    MemoryBudget *saved;
    ArrayRegistry arrays;
    ArrayRegistry *savedArrays;
    RunScope(Interp &interp, Program &program, int64_t limit) : in(interp), prog(program), budget{0, limit}
    {
        // The previous budget and registry are saved and put back at the end, so a run started
        // inside another does not disturb the outer one.
        saved = tlsBudget;
        tlsBudget = &budget;
        savedArrays = tlsArrays;
        tlsArrays = &arrays;
    }
    ~RunScope()
    {
        // Values are released while tlsBudget and tlsArrays still point to this run; the pointers
        // are restored last.
        in.globals.clear();
        for (Value &v : in.charCache)
            v = Value();
        sweepArrays(arrays);
        tlsArrays = savedArrays;
        tlsBudget = saved;
    }
};

ScriptException toPublic(const Value &v)
{
    ScriptException e;
    if (v.type() == VType::Object) {
        if (auto *x = dynamic_cast<const ExcObj *>(v.obj())) {
            e.className = x->cls;
            e.message = x->message;
            e.errorNumber = int(x->number);
            return e;
        }
    }
    // A thrown value that is not an exception object is reported as a general runtime error with
    // an empty message.
    e.className = QStringLiteral("RuntimeException");
    e.errorNumber = int(ScriptError::Raised);
    return e;
}

} // namespace

ScriptEngine::RunResult ScriptEngine::Run()
{
    // Clears a cancellation left from before, so only one made during this run counts.
    cancelled_.store(false, std::memory_order_relaxed);
    steps_ = 0;
    if (!compile())
        return RunResult::CompilerError;
    // Keeps the program alive even if an event handler sets a new Source.
    std::unique_ptr<Program> program = std::move(program_);
    struct Restore
    {
        std::unique_ptr<Program> &slot;
        std::unique_ptr<Program> &held;
        bool &dirty;
        ~Restore()
        {
            // The program goes back only if no newer one was compiled meanwhile and neither source
            // nor context was replaced; otherwise it dies with the run.
            if (!slot && !dirty)
                slot = std::move(held);
        }
    } restore{program_, program, dirty_};

    Interp in;
    in.maxDepth = recursionLimit_;
    in.stackBase = static_cast<const char *>(__builtin_frame_address(0));
    in.stackBytes = size_t(stackLimit_);
    in.pollInterval = pollInterval_;
    in.tick = pollInterval_;
    in.stepLimit = stepLimit_;
    in.onYield = &onYield;
    in.onPrint = &onPrint;
    in.cancelFlag = cancelFlag_;
    in.cancelled = &cancelled_;
    // Setting the lowest bit keeps the mixed-in value from being zero, so the random state always
    // changes.
    in.rndState ^= uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) | 1;
    // The program is reused between runs, so the marks left by an earlier run must be cleared.
    for (DimStmt *s : program->statics)
        s->done = false;

    RunResult result = RunResult::Finished;
    {
        RunScope scope(in, *program, memoryLimit_);
        in.globals.resize(size_t(program->nglobals));
        // Declared after the scope, so the frame and its values are destroyed before the budget
        // they were made under.
        Frame frame{nullptr, &in, Value()};
        try {
            program->main.body.exec(frame);
        } catch (ScriptThrow &t) {
            // The counter runs down from the poll interval: with 5000 steps added up, an interval
            // of 1000 and 400 left, the total is 5600. It is set before the handler runs, so the
            // handler can read it.
            steps_ = in.steps + (in.pollInterval - in.tick);
            const ScriptException e = toPublic(t.exception);
            // The script's value is let go before the handler is called, which gets the plain
            // copy.
            t.exception = Value();
            result = RunResult::RuntimeError;
            if (onRuntimeError)
                onRuntimeError(t.line < 0 ? 0 : t.line, e);
        } catch (ScriptCancel &) {
            result = RunResult::Cancelled;
        }
        if (result != RunResult::RuntimeError)
            steps_ = in.steps + (in.pollInterval - in.tick);
    }
    return result;
}
