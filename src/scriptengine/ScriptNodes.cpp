/*
 * Runs a script as a tree of nodes: exec of a statement and eval of an expression call their
 * children directly. A Frame carries the locals and return value of one call, and leads to the
 * Interp that all calls of the run share. Values travel up as results, while control travels up as
 * a Flow code that blocks pass on until the loop or call it is meant for takes it. Script errors
 * travel as ScriptThrow. Common integer cases are settled inside the nodes, and the rest goes
 * through binarySlow and coerce. Loops and calls count steps in the Interp, which is where limits
 * and cancelling take hold.
 */
#include "scriptengine/ScriptNodes.h"

#include "scriptengine/scriptBuiltins.h"

#include <algorithm>
#include <new>
#include <QStringList>

// Settles the steps taken since the last refill, which are pollInterval - tick: with an interval
// of 4096 and tick at 0, 4096 are added. The limit is compared after a whole batch, so a run may
// pass it by part of a batch before it ends.
void Interp::slowTick()
{
    steps += pollInterval - tick;
    tick = pollInterval;
    if (stepLimit > 0 && steps > stepLimit)
        throwScriptError(ScriptError::StepBudget, {}, true);
    poll();
}

void Interp::poll()
{
    // The host's turn comes before the flags are read, so a Cancel made inside onYield stops the
    // run at this same poll.
    if (onYield && *onYield)
        (*onYield)();
    if ((cancelFlag && cancelFlag->load(std::memory_order_relaxed)) ||
        (cancelled && cancelled->load(std::memory_order_relaxed)))
        throw ScriptCancel{};
}

// Finds room for a frame in another chunk. Chunks are kept and used again, and the ones too small
// for count are skipped. A chunk's values never move once allocated, which matters because ByRef
// parameters hold plain pointers into frames.
Value *Interp::pushFrameSlow(size_t count)
{
    constexpr size_t kChunk = 8192;
    size_t next = chunks.empty() ? 0 : chunk + 1;
    while (next < chunks.size() && chunkSizes[next] < count)
        ++next;
    if (next >= chunks.size()) {
        // A frame larger than the usual chunk gets a chunk of exactly its own size, so count has
        // no upper bound here.
        const size_t size = std::max(kChunk, count);
        chunks.push_back(std::make_unique<Value[]>(size));
        chunkSizes.push_back(size);
        next = chunks.size() - 1;
    }
    chunk = next;
    Value *base = chunks[chunk].get();
    top = base + count;
    limit = base + chunkSizes[chunk];
    return base;
}

// Keeps one text value for each of the first 256 characters, made on first use. For other
// characters it returns Nil, and the caller has to make the text itself.
const Value &Interp::singleChar(QChar c)
{
    static const Value none;
    if (c.unicode() >= 256)
        return none;
    Value &v = charCache[c.unicode()];
    if (v.isNil())
        v = Value::string(QString(c));
    return v;
}

// Turns a host value into a script value. Lists become new arrays, nested ones by recursion; a
// type without a case here becomes its text if it converts to one, otherwise Nil.
Value fromHost(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return Value();
    case QMetaType::Bool:
        return Value::boolean(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return Value::integer(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return Value::real(v.toDouble());
    case QMetaType::QString:
        return Value::string(v.toString());
    case QMetaType::QStringList: {
        const QStringList list = v.toStringList();
        // The texts are shared with the host's; their objects are new.
        checkAllocation(int64_t(list.size()) * (kStringOverhead + int64_t(sizeof(Value))));
        Value a = makeArray(Kind::String, 0);
        a.arr()->v.reserve(size_t(list.size()));
        for (const QString &s : list)
            a.arr()->v.push_back(Value::string(s));
        // The array was created with length 0 and filled directly, so its size has to be counted
        // again once it is full.
        rechargeArray(a.arr());
        return a;
    }
    case QMetaType::QVariantList: {
        const QVariantList list = v.toList();
        Value a = makeArray(Kind::Variant, 0);
        for (const QVariant &item : list)
            a.arr()->v.push_back(fromHost(item));
        rechargeArray(a.arr());
        return a;
    }
    default:
        return v.canConvert<QString>() ? Value::string(v.toString()) : Value();
    }
}

// Not the exact reverse of fromHost: an array goes out as a list of display texts whatever its
// element type, with an empty text for a nested array. Nil and objects go out as an invalid
// QVariant.
QVariant toHost(const Value &v)
{
    switch (v.type()) {
    case VType::Boolean:
        return v.b();
    case VType::Integer:
        return qlonglong(v.i());
    case VType::Double:
        return v.d();
    case VType::Color:
        return uint(v.c());
    case VType::String:
        return v.str();
    case VType::Array: {
        checkAllocation(int64_t(v.arr()->v.size()) * int64_t(sizeof(QString)));
        QStringList list;
        for (const Value &e : v.arr()->v)
            list << (e.type() == VType::Array ? QString() : displayString(e));
        return list;
    }
    default:
        return QVariant();
    }
}

// Runs statements until one returns something other than Next, and hands that code up unchanged.
// An error without a line gets the line of the statement that let it out. The innermost block sees
// it first, so outer blocks find the line set and leave it.
Flow Block::exec(Frame &f)
{
    if (stmts.size() == 1) {
        Stmt *s = stmts.front().get();
        try {
            return s->exec(f);
        } catch (ScriptThrow &t) {
            if (t.line < 0)
                t.line = s->line;
            throw;
        }
    }
    for (auto &s : stmts) {
        Flow flow;
        try {
            flow = s->exec(f);
        } catch (ScriptThrow &t) {
            if (t.line < 0)
                t.line = s->line;
            throw;
        }
        if (flow != Flow::Next)
            return flow;
    }
    return Flow::Next;
}

namespace {

// Signed overflow is undefined in C++, so the sum is made on unsigned values: the largest integer
// plus 1 becomes the smallest. The other two wrap in the same way.
int64_t wrapAdd(int64_t a, int64_t b)
{
    return int64_t(uint64_t(a) + uint64_t(b));
}
int64_t wrapSub(int64_t a, int64_t b)
{
    return int64_t(uint64_t(a) - uint64_t(b));
}
int64_t wrapMul(int64_t a, int64_t b)
{
    return int64_t(uint64_t(a) * uint64_t(b));
}

constexpr bool fitsIn32(int64_t v)
{
    return v >= INT32_MIN && v <= INT32_MAX;
}

template <BinOp Op> constexpr bool compareIntegers(int64_t x, int64_t y)
{
    switch (Op) {
    case BinOp::Eq:
        return x == y;
    case BinOp::Ne:
        return x != y;
    case BinOp::Lt:
        return x < y;
    case BinOp::Le:
        return x <= y;
    case BinOp::Gt:
        return x > y;
    default:
        return x >= y;
    }
}

// One class for each operator, so the choice of operator is made when this code is compiled and
// not at each evaluation. The integer paths come first, then numbers with a Double, and what is
// left goes to binarySlow.
template <BinOp Op> struct Bin : BinaryExpr
{
    // Relies on the six comparisons standing together in BinOp, from Eq to Ge.
    static constexpr bool kComparison = Op >= BinOp::Eq && Op <= BinOp::Ge;

    // A variable on the left is copied when the right side might change it.
    Q_ALWAYS_INLINE const Value &left(Frame &f, Value &tmp) const
    {
        // get may return a reference to the variable itself, which would show a later change. With
        // a global x of 1, x + f() must add 1 even if f sets x to 5.
        if (ro.k == Operand::K::Other && (lo.k == Operand::K::Local || lo.k == Operand::K::Global))
            return tmp = lo.get(f, tmp);
        return lo.get(f, tmp);
    }

    // As compareValues and valuesEqual see two numbers, one a Double: a NaN is
    // equal to nothing and neither below nor above anything.
    static bool compareNumbers(const Value &a, const Value &b)
    {
        const double x = a.asDouble(), y = b.asDouble();
        // Le and Ge are written as negations on purpose: with a NaN on either side they give true,
        // where x <= y would give false.
        switch (Op) {
        case BinOp::Eq:
            return x == y;
        case BinOp::Ne:
            return x != y;
        case BinOp::Lt:
            return x < y;
        case BinOp::Le:
            return !(x > y);
        case BinOp::Gt:
            return x > y;
        default:
            return !(x < y);
        }
    }

    static constexpr bool kIntegerFast = Op == BinOp::Add || Op == BinOp::Sub || Op == BinOp::Mul ||
                                         Op == BinOp::Mod || Op == BinOp::IntDiv || kComparison;

    // The result of two whole numbers; false where they take the slow way.
    static Q_ALWAYS_INLINE bool integers(int64_t x, int64_t y, Value &out)
    {
        if constexpr (Op == BinOp::Add)
            out = Value::integer(wrapAdd(x, y));
        else if constexpr (Op == BinOp::Sub)
            out = Value::integer(wrapSub(x, y));
        else if constexpr (Op == BinOp::Mul)
            out = Value::integer(wrapMul(x, y));
        else if constexpr (kComparison)
            out = Value::boolean(compareIntegers<Op>(x, y));
        else if constexpr (Op == BinOp::Mod || Op == BinOp::IntDiv) {
            // Zero and -1 (whose quotient may overflow) take the slow way; a
            // 32-bit division is several times quicker than a 64-bit one.
            if (y == 0 || y == -1)
                return false;
            if (fitsIn32(x) && fitsIn32(y)) {
                const int32_t a32 = int32_t(x), b32 = int32_t(y);
                out = Value::integer(Op == BinOp::Mod ? a32 % b32 : a32 / b32);
            } else {
                out = Value::integer(Op == BinOp::Mod ? x % y : x / y);
            }
        } else {
            return false;
        }
        return true;
    }

    Value eval(Frame &f) override
    {
        if constexpr (kIntegerFast) {
            // The left side is a local and the right side a fixed integer. If this path gives up,
            // general reads both again, which is harmless because neither read has side effects.
            if (localAndInteger) {
                const Value &a = f.locals[lo.slot];
                Value out;
                if (a.type() == VType::Integer && integers(a.i(), integer, out))
                    return out;
            }
        }
        return general(f);
    }

    // Apart, so the quick way above needs no frame of its own.
    [[gnu::noinline]] Value general(Frame &f)
    {
        // These hold operands that are computed rather than stored. The references a and b may
        // point into them, so they must live until the result is made.
        Value ta, tb;
        const Value &a = left(f, ta);
        const Value &b = ro.get(f, tb);
        if (a.type() == VType::Integer && b.type() == VType::Integer) {
            Value out;
            if (integers(a.i(), b.i(), out))
                return out;
        }
        if constexpr (kComparison) {
            if (a.isNumber() && b.isNumber())
                return Value::boolean(compareNumbers(a, b));
        }
        if constexpr (Op == BinOp::Add || Op == BinOp::Sub || Op == BinOp::Mul) {
            if (a.type() == VType::Double && b.type() == VType::Double) {
                const double x = a.d(), y = b.d();
                return Value::real(Op == BinOp::Add ? x + y : Op == BinOp::Sub ? x - y : x * y);
            }
        }
        return binarySlow(Op, a, b);
    }

    // Gives conditions a bool directly, so a comparison of numbers in an If or a loop makes no
    // Value for its result.
    bool evalBool(Frame &f) override
    {
        if constexpr (kComparison) {
            if (localAndInteger) {
                const Value &a = f.locals[lo.slot];
                if (a.type() == VType::Integer)
                    return compareIntegers<Op>(a.i(), integer);
            }
            return generalBool(f);
        } else {
            return truthy(eval(f));
        }
    }

    [[gnu::noinline]] bool generalBool(Frame &f)
    {
        if constexpr (kComparison) {
            Value ta, tb;
            const Value &a = left(f, ta);
            const Value &b = ro.get(f, tb);
            if (a.type() == VType::Integer && b.type() == VType::Integer)
                return compareIntegers<Op>(a.i(), b.i());
            if (a.isNumber() && b.isNumber())
                return compareNumbers(a, b);
            return binarySlow(Op, a, b).b();
        } else {
            return truthy(eval(f));
        }
    }
};

} // namespace

// Finds out once what kind of node an operand is, so that evaluating it needs no cast. For a
// constant it keeps a pointer into the node, so the node must outlive the operand.
void Operand::bind(Expr *x)
{
    e = x;
    if (auto *v = dynamic_cast<LocalExpr *>(x)) {
        k = K::Local;
        slot = v->slot;
    } else if (auto *g = dynamic_cast<GlobalExpr *>(x)) {
        k = K::Global;
        slot = g->slot;
    } else if (auto *c0 = dynamic_cast<ConstExpr *>(x)) {
        k = K::Const;
        c = &c0->v;
    } else {
        k = K::Other;
    }
}

// Handles "x = x + e" and "x = x - e" in place when both sides are integers. The node whole is the
// full right side, used where the short way does not apply.
Flow AccumulateStmt::exec(Frame &f)
{
    if (by.k == Operand::K::Other) {
        // The step is read after the target, as "x + e" reads them, and may change it.
        const Value &t =
            target.k == Operand::K::Local ? f.locals[target.slot] : f.in->globals[size_t(target.slot)];
        if (t.type() == VType::Integer) {
            // The old value is saved before the step runs. With a global x of 1, adding a function
            // that sets x to 10 and returns 2 leaves 3, as the long form would.
            const int64_t before = t.i();
            Value b = by.e->eval(f);
            Value &after =
                target.k == Operand::K::Local ? f.locals[target.slot] : f.in->globals[size_t(target.slot)];
            if (b.type() == VType::Integer) {
                after.setInteger(subtract ? wrapSub(before, b.i()) : wrapAdd(before, b.i()));
                return Flow::Next;
            }
            Value v = binarySlow(subtract ? BinOp::Sub : BinOp::Add, Value::integer(before), b);
            coerce(v, kind);
            after = std::move(v);
            return Flow::Next;
        }
        // The step has not been evaluated yet at this point, so evaluating the whole expression
        // runs its side effects once.
        Value v = whole->eval(f);
        coerce(v, kind);
        (target.k == Operand::K::Local ? f.locals[target.slot] : f.in->globals[size_t(target.slot)]) =
            std::move(v);
        return Flow::Next;
    }
    const Value &b = by.k == Operand::K::Local    ? f.locals[by.slot]
                     : by.k == Operand::K::Global ? f.in->globals[size_t(by.slot)]
                                                  : *by.c;
    Value &t = target.k == Operand::K::Local ? f.locals[target.slot] : f.in->globals[size_t(target.slot)];
    if (t.type() == VType::Integer && b.type() == VType::Integer) {
        t.setInteger(subtract ? wrapSub(t.i(), b.i()) : wrapAdd(t.i(), b.i()));
        return Flow::Next;
    }
    // Here the step is a variable or a constant, so reading it again as part of the whole
    // expression changes nothing.
    Value v = whole->eval(f);
    coerce(v, kind);
    Value &again = target.k == Operand::K::Local ? f.locals[target.slot] : f.in->globals[size_t(target.slot)];
    again = std::move(v);
    return Flow::Next;
}

// The node comes back without operands, which the caller has to set. A value outside the enum
// gives a null pointer.
std::unique_ptr<BinaryExpr> makeBinary(BinOp op)
{
    switch (op) {
    case BinOp::Add:
        return std::make_unique<Bin<BinOp::Add>>();
    case BinOp::Sub:
        return std::make_unique<Bin<BinOp::Sub>>();
    case BinOp::Mul:
        return std::make_unique<Bin<BinOp::Mul>>();
    case BinOp::Div:
        return std::make_unique<Bin<BinOp::Div>>();
    case BinOp::IntDiv:
        return std::make_unique<Bin<BinOp::IntDiv>>();
    case BinOp::Mod:
        return std::make_unique<Bin<BinOp::Mod>>();
    case BinOp::Pow:
        return std::make_unique<Bin<BinOp::Pow>>();
    case BinOp::Eq:
        return std::make_unique<Bin<BinOp::Eq>>();
    case BinOp::Ne:
        return std::make_unique<Bin<BinOp::Ne>>();
    case BinOp::Lt:
        return std::make_unique<Bin<BinOp::Lt>>();
    case BinOp::Le:
        return std::make_unique<Bin<BinOp::Le>>();
    case BinOp::Gt:
        return std::make_unique<Bin<BinOp::Gt>>();
    case BinOp::Ge:
        return std::make_unique<Bin<BinOp::Ge>>();
    case BinOp::And:
        return std::make_unique<Bin<BinOp::And>>();
    case BinOp::Or:
        return std::make_unique<Bin<BinOp::Or>>();
    case BinOp::Xor:
        return std::make_unique<Bin<BinOp::Xor>>();
    }
    return nullptr;
}

Value NegExpr::eval(Frame &f)
{
    Value v = e->eval(f);
    // The smallest integer has no positive counterpart and wraps back to itself.
    if (v.type() == VType::Integer)
        return Value::integer(wrapSub(0, v.i()));
    if (v.type() == VType::Double)
        return Value::real(-v.d());
    throwScriptError(ScriptError::TypeMismatchAtRun, QStringLiteral("minus needs a number"));
}

Value NotExpr::eval(Frame &f)
{
    Value v = e->eval(f);
    // On an integer Not flips the bits, so Not 5 is -6 and Not 0 is -1. Other values are negated
    // as a truth value.
    if (v.type() == VType::Integer)
        return Value::integer(~v.i());
    return Value::boolean(!truthy(v));
}

bool LogicExpr::evalBool(Frame &f)
{
    return truthy(eval(f));
}

Value LogicExpr::eval(Frame &f)
{
    Value a = l->eval(f);
    // Short-circuits only on a Boolean: False ends And, True ends Or, and the right side is not
    // run. With a left side of another type both sides are evaluated.
    if (a.type() == VType::Boolean && a.b() != isAnd)
        return a;
    return binarySlow(isAnd ? BinOp::And : BinOp::Or, a, r->eval(f));
}

// Without a right side this is the test for Nil. Otherwise the types must match exactly, so 1 Is
// 1.0 is false. Heap values count as the same only when they are one object, even if their
// contents are equal.
bool IsExpr::evalBool(Frame &f)
{
    Value a = l->eval(f);
    if (!r)
        return a.isNil();
    Value b = r->eval(f);
    if (a.type() != b.type())
        return false;
    return a.isHeap() ? a.heap() == b.heap() : valuesEqual(a, b);
}

[[gnu::noinline]] static void bindParams(Function &fn, std::vector<ExprPtr> &args, Frame &f, Value *locals,
                                         Frame &callee);

// The address of a local tells how deep into the C++ stack the run has gone.
[[gnu::noinline]] static bool stackExhausted(const Interp &in)
{
    // Volatile makes the compiler give the variable a real place on the stack. The subtraction
    // below takes the stack to grow towards lower addresses; without a stackBase nothing is
    // measured.
    volatile char probe = 0;
    const char *here = const_cast<const char *>(&probe);
    return in.stackBase && size_t(in.stackBase - here) > in.stackBytes;
}

// Inlined into the call node: a script call is the commonest call of all.
static Q_ALWAYS_INLINE Value callFunction(Function &fn, std::vector<ExprPtr> &args, Frame &f)
{
    Interp &in = *f.in;
    // The stack is measured every few levels only: measuring takes the frame out of registers.
    if (++in.depth > in.maxDepth || ((in.depth & 7) == 0 && stackExhausted(in))) {
        // The guard that lowers depth does not exist yet, so it is lowered by hand before the
        // throw. The error is marked fatal, so a Try in the script cannot catch it.
        --in.depth;
        throwScriptError(ScriptError::StackOverflow, {}, true);
    }
    struct FrameGuard
    {
        Interp &in;
        Value *locals;
        int count;
        Interp::StackMark mark;
        ~FrameGuard()
        {
            in.popFrame(locals, count, mark);
            --in.depth;
        }
    };
    Interp::StackMark mark;
    Value *locals = in.pushFrame(fn.nslots, mark);
    FrameGuard guard{in, locals, fn.nslots, mark};
    // Counted only after the guard is in place, because step may throw and the frame must then
    // still be given back.
    in.step();
    Frame callee{locals, &in, Value()};
    const size_t given = args.size();
    // Arguments are evaluated in the caller's frame f but stored in the new one. Calls nested in
    // the arguments take their frames above this one.
    if (given == fn.plainCount) {
        // Every parameter ByVal and given: parameter k lives in slot k.
        for (size_t k = 0; k < given; ++k) {
            // A new frame's slots are Nil: the argument is made in its slot.
            Value &slot = *::new (&locals[k]) Value(args[k]->eval(f));
            const Kind kind = fn.plainKinds[k];
            if (kind != Kind::Variant && !(kind == Kind::Integer && slot.type() == VType::Integer))
                coerce(slot, kind);
        }
    } else {
        bindParams(fn, args, f, locals, callee);
    }
    // The returned Flow is not needed: a Return has already left its value in callee.ret, and the
    // end of the body ends the call either way.
    fn.body.exec(callee);
    if (!fn.isFunction)
        return Value();
    Value result = std::move(callee.ret);
    if (fn.retKind == Kind::Variant || (fn.retKind == Kind::Integer && result.type() == VType::Integer))
        return result;
    // A function that ends without a Return gives the default of its declared type. Variant,
    // Object and Array do not take this path, so there Nil is not replaced by a default.
    if (result.isNil() && fn.retKind != Kind::Variant && fn.retKind != Kind::Object &&
        fn.retKind != Kind::Array)
        return defaultValue(fn.retKind);
    coerce(result, fn.retKind);
    return result;
}

// Fills parameters from left to right when the plain path does not apply. A ByVal parameter lives
// in its slot. A ByRef slot holds a reference, either to the caller's variable or to a backing
// slot of this frame when the argument has no address.
static void bindParams(Function &fn, std::vector<ExprPtr> &args, Frame &f, Value *locals, Frame &callee)
{
    const size_t given = args.size();
    for (size_t k = 0; k < fn.params.size(); ++k) {
        Param &p = fn.params[k];
        // Collects all remaining arguments and ends the loop. With parameters a and a ParamArray
        // b, the arguments 1, 2, 3 give b the elements 2 and 3; with none left b is an empty
        // array.
        if (p.paramArray) {
            Value a = makeArray(p.elem, 0);
            for (size_t j = k; j < given; ++j) {
                Value v = args[j]->eval(f);
                coerce(v, p.elem);
                a.arr()->v.push_back(std::move(v));
            }
            rechargeArray(a.arr());
            locals[p.slot] = std::move(a);
            break;
        }
        Value *target = p.byRef ? &locals[p.backing] : &locals[p.slot];
        if (k < given) {
            if (p.byRef) {
                // The caller's variable is used as it is, without coerce, since converting it here
                // would change the caller's value.
                if (Value *r = args[k]->ref(f)) {
                    locals[p.slot] = Value::ref(r);
                    continue;
                }
            }
            *target = args[k]->eval(f);
        } else {
            *target = p.def ? p.def->eval(callee) : defaultValue(p.kind);
        }
        // Runs after both branches, so a default expression is converted as well. Defaults are
        // evaluated in the callee's frame and can therefore read parameters already filled.
        if (p.kind != Kind::Variant && !(p.kind == Kind::Integer && target->type() == VType::Integer))
            coerce(*target, p.kind);
        if (p.byRef)
            locals[p.slot] = Value::ref(target);
    }
}

thread_local PendingCalls *tlsPendingCalls = nullptr;

// Takes the node out of this thread's list so that no pointer to a destroyed node stays there. The
// entry is set to null rather than erased, because the other nodes find theirs by index. The
// comparison with this protects an entry that belongs to another node.
CallExpr::~CallExpr()
{
    if (tlsPendingCalls && pendingIndex >= 0 && size_t(pendingIndex) < tlsPendingCalls->order.size() &&
        tlsPendingCalls->order[size_t(pendingIndex)] == this)
        tlsPendingCalls->order[size_t(pendingIndex)] = nullptr;
}

Value CallExpr::eval(Frame &f)
{
    switch (target) {
    case Target::Script:
        return callFunction(*fn, args, f);
    case Target::Builtin:
        return callBuiltin(f);
    case Target::Host:
        return callHost(f);
    case Target::Unresolved:
        break;
    }
    throwScriptError(ScriptError::UnknownIdentifier, name);
}

[[gnu::noinline]] Value CallExpr::callBuiltin(Frame &f)
{
    // Up to six arguments are kept on the stack, so ordinary calls allocate nothing for them.
    constexpr int kInline = 6;
    const int n = int(args.size());
    if (n <= kInline) {
        Value values[kInline];
        for (int k = 0; k < n; ++k)
            values[k] = args[size_t(k)]->eval(f);
        return builtin->fn(*f.in, values, n);
    }
    std::vector<Value> values(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        values[size_t(k)] = args[size_t(k)]->eval(f);
    return builtin->fn(*f.in, values.data(), n);
}

// The host gets converted copies, so changes it makes to a list do not reach the script's array.
// An exception thrown by the host function is not caught here.
[[gnu::noinline]] Value CallExpr::callHost(Frame &f)
{
    QVariantList list;
    list.reserve(qsizetype(args.size()));
    for (auto &a : args)
        list << toHost(a->eval(f));
    return fromHost(host(list));
}

// A full array doubles when it grows: the new block is counted before it is taken.
static void budgetGrowth(const ArrObj *a)
{
    if (a->v.size() == a->v.capacity())
        checkAllocation(int64_t(std::max<size_t>(a->v.capacity(), 1)) * int64_t(sizeof(Value)));
}

// Returns a borrowed pointer: the caller must keep the Value alive while it uses the array. Nil
// gets its own error, different from that for a value of another type.
static ArrObj *arrayOf(const Value &v)
{
    if (v.type() == VType::Array)
        return v.arr();
    if (v.isNil())
        throwScriptError(ScriptError::NilObject);
    throwScriptError(ScriptError::TypeMismatchAtRun, QStringLiteral("not an array"));
}

// Checks an index against the current length. With 3 elements 0 to 2 pass, and 3 passes only with
// allowEnd, as an insertion point. Call it after everything that could still resize the array.
static size_t indexInto(ArrObj *a, const Value &index, bool allowEnd = false)
{
    Value i = index;
    coerce(i, Kind::Integer);
    const int64_t k = i.i();
    const int64_t size = int64_t(a->v.size());
    if (k < 0 || k > size || (k == size && !allowEnd))
        throwScriptError(ScriptError::OutOfBounds, QString::number(k));
    return size_t(k);
}

Value IndexExpr::eval(Frame &f)
{
    // Holding the base as a Value keeps the array alive even if the index expression assigns
    // something else to the variable it came from.
    Value b = base->eval(f);
    ArrObj *a = arrayOf(b);
    return a->v[indexInto(a, index->eval(f))];
}

Value *IndexExpr::ref(Frame &)
{
    // An element passed ByRef goes by value: the array may move while the callee runs.
    return nullptr;
}

// Evaluates the part before the dot once, then decides by its type: array methods first, then a
// built-in function, then a property of an object. Names are compared in lower case, while errors
// show the name as written.
Value MemberExpr::eval(Frame &f)
{
    Value b = base->eval(f);
    if (b.type() == VType::Array && !builtin) {
        ArrObj *a = b.arr();
        const int n = int(args.size());
        auto arg = [&](int k) {
            if (k >= n)
                throwScriptError(ScriptError::WrongArgumentCount, name);
            Value v = args[size_t(k)]->eval(f);
            return v;
        };
        auto element = [&](int k) {
            Value v = arg(k);
            coerce(v, a->elem);
            return v;
        };
        if (lower == QLatin1String("ubound") || lower == QLatin1String("lastindex"))
            return Value::integer(int64_t(a->v.size()) - 1);
        if (lower == QLatin1String("count"))
            return Value::integer(int64_t(a->v.size()));
        if (lower == QLatin1String("append") || lower == QLatin1String("add")) {
            // The argument is evaluated and converted first, since evaluating it may itself change
            // the array. The capacity is looked at only afterwards.
            Value v = element(0);
            budgetGrowth(a);
            a->v.push_back(std::move(v));
            rechargeArray(a);
            return Value();
        }
        if (lower == QLatin1String("insert")) {
            Value at = arg(0);
            Value v = element(1);
            // Checked after both arguments have run, because the value expression could have
            // shortened the array.
            const size_t k = indexInto(a, at, true);
            budgetGrowth(a);
            a->v.insert(a->v.begin() + std::ptrdiff_t(k), std::move(v));
            rechargeArray(a);
            return Value();
        }
        if (lower == QLatin1String("remove")) {
            const size_t k = indexInto(a, arg(0));
            a->v.erase(a->v.begin() + std::ptrdiff_t(k));
            return Value();
        }
        if (lower == QLatin1String("pop")) {
            if (a->v.empty())
                throwScriptError(ScriptError::OutOfBounds);
            Value v = std::move(a->v.back());
            a->v.pop_back();
            return v;
        }
        if (lower == QLatin1String("indexof")) {
            Value v = arg(0);
            for (size_t k = 0; k < a->v.size(); ++k) {
                const Value &e = a->v[k];
                // Only values of the same type, or two numbers, are compared, so looking for 1
                // does not find the text "1" but does find 1.0.
                if ((e.type() == v.type() || (e.isNumber() && v.isNumber())) && valuesEqual(e, v))
                    return Value::integer(int64_t(k));
            }
            return Value::integer(-1);
        }
        if (lower == QLatin1String("sort")) {
            checkAllocation(int64_t(a->v.size()) * int64_t(sizeof(Value)));
            // Sorts a copy and swaps it in at the end, so a comparison that throws leaves the
            // array as it was. Equal elements keep their order.
            std::vector<Value> copy = a->v;
            std::stable_sort(copy.begin(), copy.end(),
                             [](const Value &x, const Value &y) { return compareValues(x, y) < 0; });
            a->v.swap(copy);
            return Value();
        }
        throwScriptError(ScriptError::UnknownMember, name);
    }
    if (builtin) {
        constexpr int kMax = 6;
        // The value before the dot becomes the first argument and is counted: t.f(3) calls the
        // function with n = 2. A negative maxArgs sets no upper bound of its own, but kMax still
        // holds.
        const int n = int(args.size()) + 1;
        if (n > kMax || n < builtin->minArgs || (builtin->maxArgs >= 0 && n > builtin->maxArgs))
            throwScriptError(ScriptError::WrongArgumentCount, name);
        Value values[kMax];
        values[0] = std::move(b);
        for (int k = 1; k < n; ++k)
            values[k] = args[size_t(k - 1)]->eval(f);
        return builtin->fn(*f.in, values, n);
    }
    if (b.type() == VType::Object) {
        Value out;
        // Properties take no arguments, so writing some makes the member unknown.
        if (args.empty() && b.obj()->get(lower, out))
            return out;
        throwScriptError(ScriptError::UnknownMember, name);
    }
    if (b.isNil())
        throwScriptError(ScriptError::NilObject);
    throwScriptError(ScriptError::UnknownMember, name);
}

Value NewExpr::eval(Frame &)
{
    if (cls.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0)
        return makeDate(QDateTime::currentDateTime());
    // A class from the error table gets the table's spelling and number. RuntimeException is left
    // out so that it keeps number 0, which Raise replaces later. Any other name also ends up as a
    // RuntimeException.
    for (const auto &row : scriptErrorTable())
        if (cls.compare(QLatin1String(row.exceptionClass), Qt::CaseInsensitive) == 0 &&
            cls.compare(QLatin1String("RuntimeException"), Qt::CaseInsensitive) != 0) {
            Value e = makeException(QString::fromUtf8(row.exceptionClass), QString(), row.number);
            checkAllocation(0);
            return e;
        }
    Value e = makeException(QStringLiteral("RuntimeException"), QString(), 0);
    checkAllocation(0);
    return e;
}

// ---- statements ----

Flow AssignStmt::exec(Frame &f)
{
    // The value is computed before the address of the target is asked for, so evaluating it cannot
    // leave a stale pointer behind.
    Value v = value->eval(f);
    coerce(v, kind);
    *target->ref(f) = std::move(v);
    return Flow::Next;
}

Flow AssignLocalStmt::exec(Frame &f)
{
    Value v = value->eval(f);
    // Skips coerce where it would have nothing to do: a Variant takes any value, and an integer
    // already fits an Integer variable.
    if (kind != Kind::Variant && !(kind == Kind::Integer && v.type() == VType::Integer))
        coerce(v, kind);
    f.locals[slot] = std::move(v);
    return Flow::Next;
}

// Handles "s = s + a + b" by appending to the text in place, instead of building a new text for
// each plus sign. A target that is not text is left to the full expression, before any piece has
// been evaluated.
Flow AppendStmt::exec(Frame &f)
{
    Value *t = target->ref(f);
    if (t->type() != VType::String) {
        Value v = whole->eval(f);
        coerce(v, kind);
        *target->ref(f) = std::move(v);
        return Flow::Next;
    }
    constexpr size_t kInline = 4;
    Value inlineValues[kInline];
    std::vector<Value> more;
    Value *values = inlineValues;
    if (pieces.size() > kInline) {
        more.resize(pieces.size());
        values = more.data();
    }
    qsizetype added = 0;
    // All pieces are evaluated and checked before the target changes, so an error in a later piece
    // leaves the text as it was.
    for (size_t k = 0; k < pieces.size(); ++k) {
        values[k] = pieces[k]->eval(f);
        if (values[k].type() != VType::String)
            throwScriptError(ScriptError::TypeMismatchAtRun, QStringLiteral("only text joins text"));
        added += values[k].str().size();
    }
    // A piece may have replaced the target or taken a second reference to it.
    t = target->ref(f);
    if (t->type() != VType::String)
        throwScriptError(ScriptError::TypeMismatchAtRun, QStringLiteral("only text joins text"));
    // Other holders of the same text must not see it grow, so a shared one is replaced by its own
    // copy. This also covers "s = s + s", where the piece itself is a second holder.
    if (t->heap()->refs != 1) {
        // Sizes are in UTF-16 units of two bytes each, hence the factor 2.
        checkAllocation((int64_t(t->str().size()) + added) * 2);
        *t = Value::string(QString(t->str()));
    }
    auto *s = static_cast<StrObj *>(t->heap());
    if (s->s.capacity() < s->s.size() + added) {
        // At least doubles the capacity: a full text of 100 units that gains 1 reserves 200. A
        // loop that appends small pieces therefore seldom copies the whole text.
        const qsizetype grown = std::max<qsizetype>(s->s.size() + added, s->s.capacity() * 2);
        checkAllocation((int64_t(grown) - s->s.capacity()) * 2);
        s->s.reserve(grown);
    }
    for (size_t k = 0; k < pieces.size(); ++k)
        s->s.append(values[k].str());
    rechargeString(s);
    return Flow::Next;
}

Flow IndexAssignStmt::exec(Frame &f)
{
    Value b = base->eval(f);
    ArrObj *a = arrayOf(b);
    // Index and value are both evaluated before the bounds check below, because either may resize
    // the array.
    const Value i = index->eval(f);
    Value v = value->eval(f);
    coerce(v, a->elem);
    a->v[indexInto(a, i)] = std::move(v);
    return Flow::Next;
}

Flow MemberAssignStmt::exec(Frame &f)
{
    Value b = base->eval(f);
    Value v = value->eval(f);
    // The false that set returns leads on to the errors below. The value has been evaluated by
    // then, even when the object turns out to be Nil.
    if (b.type() == VType::Object && b.obj()->set(lower, v))
        return Flow::Next;
    if (b.isNil())
        throwScriptError(ScriptError::NilObject);
    throwScriptError(ScriptError::UnknownMember, lower);
}

Flow DimStmt::exec(Frame &f)
{
    if (once) {
        if (done)
            return Flow::Next;
        // Marked before the initial value is evaluated, so the statement does not start again if
        // that expression throws or comes back to this line. The mark lives in the node and is
        // shared by all calls.
        done = true;
    }
    Value v;
    if (init) {
        v = init->eval(f);
        coerce(v, kind);
    } else if (isArray) {
        int64_t count = 0;
        if (arraySize) {
            Value n = arraySize->eval(f);
            coerce(n, Kind::Integer);
            // The size written is the last index: 5 makes 6 elements and -1 makes none. At the
            // largest integer the 1 is not added, as it would overflow.
            count = n.i() < INT64_MAX ? n.i() + 1 : n.i();
        }
        v = makeArray(elem, count);
    } else {
        v = defaultValue(kind);
    }
    *target->ref(f) = std::move(v);
    return Flow::Next;
}

Flow ReDimStmt::exec(Frame &f)
{
    Value *t = target->ref(f);
    Value n = size->eval(f);
    coerce(n, Kind::Integer);
    const int64_t count = std::max<int64_t>(n.i() < INT64_MAX ? n.i() + 1 : n.i(), 0);
    if (t->type() != VType::Array) {
        *t = makeArray(elem, count);
        return Flow::Next;
    }
    // Resizes the array in place, so every holder of the same array sees the change. Elements that
    // still fit are kept, and new ones get the default of the element type.
    ArrObj *a = t->arr();
    // Divides the limit instead of multiplying count, since a huge count times the size of a Value
    // could overflow and pass the test.
    if (tlsBudget && tlsBudget->limit > 0 && count > tlsBudget->limit / int64_t(sizeof(Value)))
        throwScriptError(ScriptError::OutOfMemory, {}, true);
    // Only growth beyond the present capacity needs new memory, so shrinking is not checked.
    if (size_t(count) > a->v.capacity())
        checkAllocation((count - int64_t(a->v.capacity())) * int64_t(sizeof(Value)));
    a->v.resize(size_t(count), defaultValue(a->elem));
    rechargeArray(a);
    return Flow::Next;
}

Flow IfStmt::exec(Frame &f)
{
    if (conds.size() == 1) {
        bool hit;
        try {
            hit = conds.front()->evalBool(f);
        } catch (ScriptThrow &t) {
            // A condition may stand on another line than the If itself, as with ElseIf. Its line
            // has to be set here, before the enclosing block fills in the line of the whole
            // statement.
            if (t.line < 0)
                t.line = condLines.front();
            throw;
        }
        if (hit)
            return blocks.front().exec(f);
        return elseBlock.stmts.empty() ? Flow::Next : elseBlock.exec(f);
    }
    for (size_t k = 0; k < conds.size(); ++k) {
        bool hit;
        try {
            hit = conds[k]->evalBool(f);
        } catch (ScriptThrow &t) {
            if (t.line < 0)
                t.line = condLines[k];
            throw;
        }
        if (hit)
            return blocks[k].exec(f);
    }
    return elseBlock.exec(f);
}

// Numbers of different types compare with each other; otherwise the types must be equal.
static bool comparable(const Value &a, const Value &b)
{
    return (a.isNumber() && b.isNumber()) || a.type() == b.type();
}

Flow SelectStmt::exec(Frame &f)
{
    // Evaluated once, however many cases follow. Cases are tried in written order and the first
    // hit runs its block alone; later tests are not evaluated.
    const Value subject_ = subject->eval(f);
    for (size_t k = 0; k < tests.size(); ++k) {
        for (CaseTest &t : tests[k]) {
            bool hit = false;
            // A case of another type than the subject's is simply not this case.
            const Value a = t.a->eval(f);
            if (!comparable(subject_, a))
                continue;
            switch (t.kind) {
            case CaseTest::Kind::Equal:
                hit = valuesEqual(subject_, a);
                break;
            case CaseTest::Kind::Range: {
                // The upper end is evaluated only when the lower one is comparable. Both ends
                // belong to the range, so 1 To 5 includes 5.
                const Value b = t.b->eval(f);
                hit = comparable(subject_, b) && compareValues(subject_, a) >= 0 &&
                      compareValues(subject_, b) <= 0;
                break;
            }
            case CaseTest::Kind::Compare:
                hit = binarySlow(t.op, subject_, a).b();
                break;
            }
            if (hit)
                return blocks[k].exec(f);
        }
    }
    return elseBlock.exec(f);
}

Flow ForStmt::exec(Frame &f)
{
    // Start, end and step are evaluated once, so changes the body makes to the variables in them
    // do not alter the loop's bounds.
    Value first = start->eval(f);
    Value last = end->eval(f);
    Value by = step ? step->eval(f) : Value::integer(1);
    if (!first.isNumber() || !last.isNumber() || !by.isNumber())
        throwScriptError(ScriptError::TypeMismatchAtRun, QStringLiteral("For needs numbers"));
    // Converting all three sends a loop over an Integer variable down the integer path, even when
    // a bound was written as a Double.
    if (kind == Kind::Integer) {
        coerce(first, Kind::Integer);
        coerce(last, Kind::Integer);
        coerce(by, Kind::Integer);
    }
    Interp &in = *f.in;
    Value *v = var->ref(f);
    if (first.type() == VType::Integer && last.type() == VType::Integer && by.type() == VType::Integer) {
        const int64_t limit = last.i();
        // Counting down uses the step with its sign turned: from 10 down to 1 by 3 the values are
        // 10, 7, 4 and 1.
        const int64_t stride = down ? wrapSub(0, by.i()) : by.i();
        int64_t i = first.i();
        // A one-statement body runs without the block around it.
        Stmt *only = body.stmts.size() == 1 ? body.stmts.front().get() : nullptr;
        for (;;) {
            if (stride >= 0 ? i > limit : i < limit)
                break;
            v->setInteger(i);
            Flow flow;
            if (only) {
                try {
                    flow = only->exec(f);
                } catch (ScriptThrow &t) {
                    if (t.line < 0)
                        t.line = only->line;
                    throw;
                }
            } else {
                flow = body.exec(f);
            }
            if (flow == Flow::ExitFor)
                return Flow::Next;
            if (flow != Flow::Next)
                return flow;
            // The body may assign to the loop variable, and counting goes on from what it left
            // there. If it left something other than an integer, the loop's own count is used.
            if (v->type() == VType::Integer)
                i = v->i();
            // Stepping past the end of the integers ends the loop instead of wrapping.
            if ((stride > 0 && i > INT64_MAX - stride) || (stride < 0 && i < INT64_MIN - stride) ||
                stride == 0) {
                if (stride == 0)
                    in.step();
                else
                    return Flow::Next;
            } else {
                i += stride;
            }
            // Also makes a loop with an empty body reach the polls, so it can be cancelled or
            // stopped by the step limit.
            in.step();
        }
        // After a normal end the variable holds the first value beyond the limit: counting from 1
        // to 3 leaves 4. Leaving through Exit keeps the value of that turn.
        v->setInteger(i);
        return Flow::Next;
    }
    const double limit = last.asDouble();
    const double stride = down ? -by.asDouble() : by.asDouble();
    double x = first.asDouble();
    for (;;) {
        if (stride >= 0 ? x > limit : x < limit)
            break;
        *v = Value::real(x);
        const Flow flow = body.exec(f);
        if (flow == Flow::ExitFor)
            return Flow::Next;
        if (flow != Flow::Next)
            return flow;
        if (v->isNumber())
            x = v->asDouble();
        // The step is added again each turn, so rounding adds up: from 0 to 1 by 0.1 the eleventh
        // and last value is 0.9999999999999999, not 1.
        x += stride;
        in.step();
    }
    *v = Value::real(x);
    return Flow::Next;
}

Flow ForEachStmt::exec(Frame &f)
{
    Value c = collection->eval(f);
    ArrObj *a = arrayOf(c);
    Interp &in = *f.in;
    // The length is read anew each turn, so elements the body appends are visited as well. The
    // value c keeps the array alive if its variable is assigned something else.
    for (size_t k = 0; k < a->v.size(); ++k) {
        Value e = a->v[k];
        coerce(e, kind);
        *var->ref(f) = std::move(e);
        const Flow flow = body.exec(f);
        if (flow == Flow::ExitFor)
            return Flow::Next;
        if (flow != Flow::Next)
            return flow;
        in.step();
    }
    return Flow::Next;
}

Flow LoopStmt::exec(Frame &f)
{
    Interp &in = *f.in;
    for (;;) {
        // One comparison serves both forms: While ends the loop when the condition is false, Until
        // when it is true.
        if (pre && pre->evalBool(f) == preUntil)
            return Flow::Next;
        const Flow flow = body.exec(f);
        // Only the exit code of this kind of loop ends it normally. The exit of an outer loop of
        // another kind, or a Return, is passed upwards.
        if (flow == exitFlow)
            return Flow::Next;
        if (flow != Flow::Next)
            return flow;
        if (post && post->evalBool(f) == postUntil)
            return Flow::Next;
        in.step();
    }
}

Flow ReturnStmt::exec(Frame &f)
{
    // A variable or constant is read directly without a call to eval. A Return with no value
    // leaves f.ret as it is.
    if (read.k != Operand::K::Other) {
        Value unused;
        f.ret = read.get(f, unused);
    } else if (value) {
        f.ret = value->eval(f);
    }
    return Flow::Return;
}

Flow TryStmt::exec(Frame &f)
{
    Flow flow = Flow::Next;
    ScriptThrow pending;
    bool failed = false;
    try {
        flow = body.exec(f);
    } catch (ScriptThrow &t) {
        // Fatal errors, such as a stack overflow or a used-up step limit, leave at once and run
        // neither a Catch nor the Finally block.
        if (t.fatal)
            throw;
        pending = std::move(t);
        failed = true;
    }
    if (failed) {
        const QString cls =
            pending.exception.type() == VType::Object ? pending.exception.obj()->className() : QString();
        // Only the first clause that fits is run; one without a class name takes every exception.
        for (CatchClause &c : catches) {
            if (!c.cls.isEmpty() && !exceptionIsA(cls, c.cls))
                continue;
            failed = false;
            if (c.var)
                *c.var->ref(f) = pending.exception;
            try {
                flow = c.body.exec(f);
            } catch (ScriptThrow &t) {
                if (t.fatal)
                    throw;
                // An error raised inside the Catch body replaces the one being handled, and still
                // waits until the Finally block has run.
                pending = std::move(t);
                failed = true;
            }
            break;
        }
    }
    // Reached after success, after a handled error and before an unhandled one goes on. If the
    // Finally block throws, its error takes the place of the pending one.
    const Flow after = finallyBlock.exec(f);
    if (failed)
        throw pending;
    // A Return or Exit inside the Finally block overrides the one from the body or the Catch,
    // unless an error is still pending.
    return after != Flow::Next ? after : flow;
}

Flow RaiseStmt::exec(Frame &f)
{
    Value v = value->eval(f);
    if (v.type() != VType::Object || !isExceptionClass(v.obj()->className())) {
        if (v.isNil())
            throwScriptError(ScriptError::NilObject);
        throwScriptError(ScriptError::TypeMismatchAtRun, QStringLiteral("Raise needs an exception"));
    }
    auto *e = static_cast<ExcObj *>(v.obj());
    // An exception without a number gets the general one for raised errors. The object itself is
    // changed, so raising it again keeps that number.
    if (e->number == 0)
        e->number = int(ScriptError::Raised);
    // The line of -1 means not yet known; the enclosing block fills in the line of the Raise
    // statement.
    throw ScriptThrow{v, -1, false};
}

// Joins the values with tabs and passes the text on in one piece without adding a line end. If one
// value fails nothing is printed. The values are evaluated even when nobody listens, so their side
// effects do not depend on the host.
Flow PrintStmt::exec(Frame &f)
{
    QString text;
    for (size_t k = 0; k < values.size(); ++k) {
        if (k)
            text += QLatin1Char('\t');
        text += displayString(values[k]->eval(f));
    }
    if (f.in->onPrint && *f.in->onPrint)
        (*f.in->onPrint)(text);
    return Flow::Next;
}
