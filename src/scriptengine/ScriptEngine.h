// The embedded script engine: runs a BASIC-dialect script synchronously on the
// calling thread. The script reaches the outside world only through its
// Context; its printed text and its errors come back through the events.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <QString>

class ScriptContext;
struct Program;

struct ScriptException
{
    QString className; // "NilObjectException", "OutOfBoundsException", "RuntimeException", ...
    QString message;
    int errorNumber = 0; // a row of scriptErrorTable(), or what the script set
};

class ScriptEngine
{
public:
    enum class RunResult { Finished, CompilerError, RuntimeError, Cancelled };

    ScriptEngine();
    ~ScriptEngine();
    ScriptEngine(const ScriptEngine &) = delete;
    ScriptEngine &operator=(const ScriptEngine &) = delete;

    QString Source() const { return source_; }
    void setSource(const QString &source);
    // Not owned; must outlive Run.
    ScriptContext *Context() const { return context_; }
    void setContext(ScriptContext *context);

    // Compiles Source when it changed, then runs it. Exceptions thrown by the
    // Context's methods pass out of Run untouched.
    RunResult Run();
    // Compiles without running; false after a CompilerError event.
    bool Precompile();

    // Stops the running script at its next poll; safe from another thread or from onYield.
    void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    // A flag of the host's, polled with the engine's own.
    void setCancelFlag(const std::atomic<bool> *flag) { cancelFlag_ = flag; }

    // How many steps (loop turns and calls) pass between polls of the cancel flag and onYield.
    void setPollInterval(int steps) { pollInterval_ = steps < 1 ? 1 : steps; }
    // A run that takes more steps ends with a RuntimeError; 0: no limit.
    void setStepLimit(int64_t steps) { stepLimit_ = steps; }
    void setRecursionLimit(int depth) { recursionLimit_ = depth < 1 ? 1 : depth; }
    // Bytes of the calling thread's stack a run may use; past them a call is a StackOverflowException.
    void setStackLimit(int64_t bytes) { stackLimit_ = bytes < 65536 ? 65536 : bytes; }
    // Bytes of text, arrays and objects a run may hold at once; 0: no limit.
    void setMemoryLimit(int64_t bytes) { memoryLimit_ = bytes; }
    int64_t StepCount() const { return steps_; }

    // line counts from 0 within Source.
    std::function<void(int line, int errorNumber, const QString &message)> onCompilerError;
    std::function<void(int line, const ScriptException &error)> onRuntimeError;
    std::function<void(const QString &text)> onPrint;
    // Called every poll interval so the host can let pending events run.
    std::function<void()> onYield;

private:
    bool compile();

    QString source_;
    ScriptContext *context_ = nullptr;
    std::unique_ptr<Program> program_;
    bool dirty_ = true;
    uint64_t compiledGeneration_ = 0;
    std::atomic<bool> cancelled_{false};
    const std::atomic<bool> *cancelFlag_ = nullptr;
    int pollInterval_ = 4096;
    int64_t stepLimit_ = 0;
    int recursionLimit_ = 1000;
    int64_t stackLimit_ = int64_t(4) << 20;
    int64_t memoryLimit_ = int64_t(512) << 20;
    int64_t steps_ = 0;
};
