// The compiled form of a script: a tree whose names are already resolved to
// slots, functions, built-ins and host methods, so running it never looks a
// name up by its text.
#pragma once

#include "scriptengine/ScriptValue.h"

#include <atomic>
#include <functional>
#include <memory>
#include <QVariant>

struct Interp;

struct Frame
{
    Value *locals;
    Interp *in;
    Value ret;
};

struct Expr
{
    int line = 0;
    int depth = 1; // of the tree below, bounded so running it cannot exhaust the C++ stack
    virtual ~Expr() = default;
    virtual Value eval(Frame &f) = 0;
    virtual bool evalBool(Frame &f) { return truthy(eval(f)); }
    // The storage behind a variable, for ByRef and in-place updates; null for other expressions.
    virtual Value *ref(Frame &) { return nullptr; }
};
using ExprPtr = std::unique_ptr<Expr>;

enum class Flow : uint8_t { Next, ExitFor, ExitWhile, ExitDo, Return };

struct Stmt
{
    int line = 0;
    virtual ~Stmt() = default;
    virtual Flow exec(Frame &f) = 0;
};
using StmtPtr = std::unique_ptr<Stmt>;

struct Block
{
    std::vector<StmtPtr> stmts;
    Flow exec(Frame &f);
};

struct Param
{
    QString name;
    int slot = 0;
    int backing = -1; // ByRef: where a value that is not a variable is kept
    Kind kind = Kind::Variant;
    Kind elem = Kind::Variant;
    bool byRef = false;
    bool optional = false;
    bool paramArray = false;
    bool assigns = false;
    ExprPtr def;
};

struct Function
{
    QString name;
    int line = 0;
    bool defined = false;
    bool isFunction = false;
    Kind retKind = Kind::Variant;
    std::vector<Param> params;
    int nslots = 0;
    int minArgs = 0;
    int maxArgs = 0; // -1 with a ParamArray
    bool hasAssigns = false;
    bool plainParams = false;       // all ByVal, in slots 0..n-1: the quick way to bind them
    std::vector<Kind> plainKinds;   // with plainParams: the kind of each, side by side
    size_t plainCount = size_t(-1); // with plainParams: how many; else no count of arguments
    Block body;
};

using BuiltinFn = Value (*)(Interp &, Value *args, int count);
struct Builtin
{
    const char *name;
    int minArgs;
    int maxArgs; // -1: any number
    BuiltinFn fn;
    const char *help;
};

using HostMethod = std::function<QVariant(const QVariantList &)>;

struct Interp
{
    std::vector<Value> globals;
    int depth = 0;
    int maxDepth = 1000;
    // The C++ stack a run may use below where it started, whatever its calls and expressions.
    const char *stackBase = nullptr;
    size_t stackBytes = size_t(4) << 20;
    int tick = 4096;
    int pollInterval = 4096;
    int64_t steps = 0;
    int64_t stepLimit = 0;
    const std::function<void()> *onYield = nullptr;
    const std::function<void(const QString &)> *onPrint = nullptr;
    const std::atomic<bool> *cancelFlag = nullptr;
    const std::atomic<bool> *cancelled = nullptr;
    uint64_t rndState = 0x9E3779B97F4A7C15ull;
    Value charCache[256];

    // Locals of the running calls, in chunks that never move, so a ByRef
    // parameter may point into its caller's frame. A call takes its slots
    // from the free end of the current chunk: two pointers compared, no
    // allocation once the chunks are there.
    struct StackMark
    {
        size_t chunk;
        Value *top, *limit;
    };
    std::vector<std::unique_ptr<Value[]>> chunks;
    std::vector<size_t> chunkSizes;
    size_t chunk = 0;
    Value *top = nullptr, *limit = nullptr; // the free part of the current chunk
    Value *pushFrame(int count, StackMark &mark)
    {
        mark = {chunk, top, limit};
        if (limit - top < count)
            return pushFrameSlow(size_t(count));
        Value *p = top;
        top += count;
        return p;
    }
    Value *pushFrameSlow(size_t count);
    void popFrame(Value *p, int count, const StackMark &mark)
    {
        for (int k = 0; k < count; ++k)
            p[k] = Value();
        chunk = mark.chunk;
        top = mark.top;
        limit = mark.limit;
    }

    void step()
    {
        if (--tick <= 0)
            slowTick();
    }
    void slowTick();
    // Lets the host run its events and stop the run; long built-ins call it as they go.
    void poll();
    const Value &singleChar(QChar c);
};

// Thrown when the host stops the script; no Try sees it.
struct ScriptCancel
{
};

// Builds the script-side value of a host result and the host-side value of an argument.
Value fromHost(const QVariant &v);
QVariant toHost(const Value &v);

// ---- expressions ----

struct ConstExpr : Expr
{
    Value v;
    explicit ConstExpr(Value value) : v(std::move(value)) {}
    Value eval(Frame &) override { return v; }
};

struct LocalExpr : Expr
{
    int slot;
    explicit LocalExpr(int s) : slot(s) {}
    Value eval(Frame &f) override { return f.locals[slot]; }
    Value *ref(Frame &f) override { return &f.locals[slot]; }
};

struct GlobalExpr : Expr
{
    int slot;
    explicit GlobalExpr(int s) : slot(s) {}
    Value eval(Frame &f) override { return f.in->globals[size_t(slot)]; }
    Value *ref(Frame &f) override { return &f.in->globals[size_t(slot)]; }
};

// A ByRef parameter: the slot holds the address of the caller's variable.
struct RefExpr : Expr
{
    int slot;
    explicit RefExpr(int s) : slot(s) {}
    Value eval(Frame &f) override { return *f.locals[slot].target(); }
    Value *ref(Frame &f) override { return f.locals[slot].target(); }
};

struct NegExpr : Expr
{
    ExprPtr e;
    Value eval(Frame &f) override;
};

struct NotExpr : Expr
{
    ExprPtr e;
    Value eval(Frame &f) override;
    bool evalBool(Frame &f) override { return !e->evalBool(f); }
};

// A binary operand that is a variable or a constant is read in place, without
// a call or a copy.
struct Operand
{
    enum class K : uint8_t { Local, Global, Const, Other } k = K::Other;
    int slot = 0;
    const Value *c = nullptr;
    Expr *e = nullptr;
    void bind(Expr *x);
    Q_ALWAYS_INLINE const Value &get(Frame &f, Value &tmp) const
    {
        switch (k) {
        case K::Local:
            return f.locals[slot];
        case K::Global:
            return f.in->globals[size_t(slot)];
        case K::Const:
            return *c;
        case K::Other:
            break;
        }
        tmp = e->eval(f);
        return tmp;
    }
};

struct BinaryExpr : Expr
{
    BinOp op;
    ExprPtr l, r;
    Operand lo, ro;
    // A local against a whole-number constant ("n < 2", "n - 1"): the
    // commonest operands of all, read with no temporaries.
    bool localAndInteger = false;
    int64_t integer = 0;
    // After l and r are set.
    void bindOperands()
    {
        lo.bind(l.get());
        ro.bind(r.get());
        localAndInteger =
            lo.k == Operand::K::Local && ro.k == Operand::K::Const && ro.c->type() == VType::Integer;
        if (localAndInteger)
            integer = ro.c->i();
    }
};
std::unique_ptr<BinaryExpr> makeBinary(BinOp op);

// And and Or skip their right side when the left already decides a Boolean result.
struct LogicExpr : Expr
{
    bool isAnd = true;
    ExprPtr l, r;
    Value eval(Frame &f) override;
    bool evalBool(Frame &f) override;
};

struct IsExpr : Expr
{
    ExprPtr l, r; // r null: "Is Nil"
    Value eval(Frame &f) override { return Value::boolean(evalBool(f)); }
    bool evalBool(Frame &f) override;
};

struct CallExpr : Expr
{
    enum class Target : uint8_t { Unresolved, Script, Builtin, Host };
    Target target = Target::Unresolved;
    QString name;  // as written
    QString lower; // for resolution
    bool setter = false;
    bool parens = false;
    std::vector<ExprPtr> args;
    Function *fn = nullptr;
    const Builtin *builtin = nullptr;
    HostMethod host;
    int pendingIndex = -1;
    Value eval(Frame &f) override;
    ~CallExpr() override;

private:
    // Apart from eval, which then keeps a script call's few registers only.
    Value callBuiltin(Frame &f);
    Value callHost(Frame &f);
};

// The calls a compile has yet to resolve; a call node that goes before then
// (a discarded expression) takes itself off.
struct PendingCalls
{
    std::vector<CallExpr *> order; // null where a node went
};
extern thread_local PendingCalls *tlsPendingCalls;

struct IndexExpr : Expr
{
    ExprPtr base, index;
    Value eval(Frame &f) override;
    Value *ref(Frame &f) override;
};

struct MemberExpr : Expr
{
    ExprPtr base;
    QString name;
    QString lower;
    bool parens = false;
    std::vector<ExprPtr> args;
    const Builtin *builtin = nullptr; // the built-in that takes the receiver as first argument
    Value eval(Frame &f) override;
};

struct NewExpr : Expr
{
    QString cls;
    Value eval(Frame &f) override;
};

// ---- statements ----

struct BlockStmt : Stmt
{
    Block block;
    Flow exec(Frame &f) override { return block.exec(f); }
};

struct ExprStmt : Stmt
{
    ExprPtr e;
    Flow exec(Frame &f) override
    {
        e->eval(f);
        return Flow::Next;
    }
};

struct AssignStmt : Stmt
{
    ExprPtr target; // a variable: ref() is never null
    Kind kind = Kind::Variant;
    ExprPtr value;
    Flow exec(Frame &f) override;
};

// "x = x + e" and "x = x - e" on Integers update x in place.
struct AccumulateStmt : Stmt
{
    Operand target; // Local or Global
    ExprPtr targetExpr;
    Operand by;
    bool subtract = false;
    Kind kind = Kind::Variant;
    ExprPtr whole;
    Flow exec(Frame &f) override;
};

struct AssignLocalStmt : Stmt
{
    int slot = 0;
    Kind kind = Kind::Variant;
    ExprPtr value;
    Flow exec(Frame &f) override;
};

// "s = s + a + b" appends to s in place when s is a string nobody else holds.
struct AppendStmt : Stmt
{
    ExprPtr target;
    Kind kind = Kind::Variant;
    std::vector<Expr *> pieces; // owned by whole
    ExprPtr whole;
    Flow exec(Frame &f) override;
};

struct IndexAssignStmt : Stmt
{
    ExprPtr base, index, value;
    Flow exec(Frame &f) override;
};

struct MemberAssignStmt : Stmt
{
    ExprPtr base;
    QString lower;
    ExprPtr value;
    Flow exec(Frame &f) override;
};

struct DimStmt : Stmt
{
    ExprPtr target;
    Kind kind = Kind::Variant;
    Kind elem = Kind::Variant;
    ExprPtr init;      // Dim x As T = init, or As New
    ExprPtr arraySize; // Dim a(n): n + 1 elements; array with no size: empty
    bool isArray = false;
    bool once = false; // Static
    bool done = false;
    Flow exec(Frame &f) override;
};

struct ReDimStmt : Stmt
{
    ExprPtr target, size;
    Kind elem = Kind::Variant;
    Flow exec(Frame &f) override;
};

struct IfStmt : Stmt
{
    std::vector<ExprPtr> conds;
    std::vector<int> condLines;
    std::vector<Block> blocks;
    Block elseBlock;
    Flow exec(Frame &f) override;
};

struct CaseTest
{
    enum class Kind : uint8_t { Equal, Range, Compare } kind = Kind::Equal;
    BinOp op = BinOp::Eq;
    ExprPtr a, b;
};

struct SelectStmt : Stmt
{
    ExprPtr subject;
    std::vector<std::vector<CaseTest>> tests;
    std::vector<Block> blocks;
    bool hasElse = false;
    Block elseBlock;
    Flow exec(Frame &f) override;
};

struct ForStmt : Stmt
{
    ExprPtr var, start, end, step;
    Kind kind = Kind::Variant; // of the loop variable
    bool down = false;
    Block body;
    Flow exec(Frame &f) override;
};

struct ForEachStmt : Stmt
{
    ExprPtr var, collection;
    Kind kind = Kind::Variant;
    Block body;
    Flow exec(Frame &f) override;
};

struct LoopStmt : Stmt
{
    ExprPtr pre, post; // While/Do conditions at either end, or none
    bool preUntil = false, postUntil = false;
    Flow exitFlow = Flow::ExitDo;
    Block body;
    Flow exec(Frame &f) override;
};

struct ExitStmt : Stmt
{
    Flow flow = Flow::ExitFor;
    Flow exec(Frame &) override { return flow; }
};

struct ReturnStmt : Stmt
{
    ExprPtr value;
    Operand read; // value read in place when it is a variable or a constant
    Flow exec(Frame &f) override;
};

struct CatchClause
{
    QString cls; // empty: any
    ExprPtr var;
    Block body;
};

struct TryStmt : Stmt
{
    Block body;
    std::vector<CatchClause> catches;
    Block finallyBlock;
    Flow exec(Frame &f) override;
};

struct RaiseStmt : Stmt
{
    ExprPtr value;
    Flow exec(Frame &f) override;
};

struct PrintStmt : Stmt
{
    std::vector<ExprPtr> values;
    Flow exec(Frame &f) override;
};

struct Program
{
    std::vector<std::unique_ptr<Function>> functions;
    Function main; // the top-level statements
    int nglobals = 0;
    std::vector<DimStmt *> statics; // each run starts them afresh
};
