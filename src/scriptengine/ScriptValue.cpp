/*
 * Creates, converts, compares and combines the values a running script works with, and accounts
 * for the memory they use. Heap values are allocated here, handed to a Value that owns them, then
 * charged to the thread's budget; their destructors give the charge back. Arrays also join a
 * per-thread list, so that those keeping each other alive can be emptied at the end. Operators
 * arrive in binarySlow, which passes comparisons to valuesEqual and compareValues and does the
 * arithmetic itself. Failures in all of these leave through throwScriptError as a C++ exception
 * carrying a script exception object.
 */
#include "scriptengine/ScriptValue.h"

#include <cmath>
#include <limits>

// State of the script running on this thread. With a null budget nothing is counted or refused;
// with a null registry new arrays are not listed.
thread_local MemoryBudget *tlsBudget = nullptr;
thread_local ArrayRegistry *tlsArrays = nullptr;
// Worklist of the array destructor now draining on this thread, or null when none is. Destructors
// that run inside it append here instead of starting a drain of their own.
static thread_local std::vector<Value> *tlsDraining = nullptr;

// Pushes the new array on the front of the registry's doubly linked list. The registry is
// remembered in owner because the destructor may have to change its head, so it must outlive the
// arrays it lists.
ArrObj::ArrObj()
{
    if (ArrayRegistry *r = tlsArrays) {
        owner = r;
        nextLive = r->head;
        if (nextLive)
            nextLive->prevLive = this;
        r->head = this;
    }
}

// Unlinks the array, then frees nested arrays with a loop instead of recursion, so that a deeply
// nested array cannot exhaust the C++ stack.
ArrObj::~ArrObj()
{
    // Without a predecessor the array is either the head of its list or, when owner is null, in no
    // list at all.
    if (prevLive)
        prevLive->nextLive = nextLive;
    else if (owner)
        owner->head = nextLive;
    if (nextLive)
        nextLive->prevLive = prevLive;
    // Takes just the child arrays whose last reference is held here, as only those would run
    // another array destructor. Shared ones merely lose a reference when v is destroyed.
    auto takeOnlyOwned = [this](std::vector<Value> &into) {
        for (Value &e : v)
            if (e.type() == VType::Array && e.heap()->refs == 1)
                into.push_back(std::move(e));
    };
    // An outer destructor is already draining: hand it the children and return, which keeps the
    // call depth constant.
    if (tlsDraining) {
        takeOnlyOwned(*tlsDraining);
        return;
    }
    std::vector<Value> pending;
    tlsDraining = &pending;
    takeOnlyOwned(pending);
    // For an array nested three deep, the outer one queues the middle one; destroying that in the
    // loop queues the innermost, which the next turn frees.
    while (!pending.empty()) {
        // Moved out and popped before it dies at the end of the turn, because its destructor may
        // push to pending and reallocate it.
        Value last = std::move(pending.back());
        pending.pop_back();
    }
    tlsDraining = nullptr;
}

// Breaks reference cycles, such as an array that contains itself, which counting alone would never
// free. Arrays still referenced from elsewhere survive, but empty.
void sweepArrays(ArrayRegistry &registry)
{
    // Elements are moved here and not released during the walk: releasing one could destroy an
    // array and unlink the very node the loop stands on.
    std::vector<Value> graveyard;
    for (ArrObj *a = registry.head; a; a = a->nextLive) {
        for (Value &e : a->v)
            graveyard.push_back(std::move(e));
        a->v.clear();
    }
    // Now the references drop, and arrays left without one unlink themselves from the registry.
    graveyard.clear();
}

// Returns the bytes to the budget current on this thread, so that must still be the one the object
// was charged to.
HeapObj::~HeapObj()
{
    if (charged && tlsBudget)
        tlsBudget->used -= charged;
}

// Sets the object's charge to bytes by applying only the difference: going from 100 to 160 adds 60
// to used. A limit of zero or less still counts but never refuses.
void recharge(HeapObj *h, int64_t bytes)
{
    MemoryBudget *budget = tlsBudget;
    if (!budget)
        return;
    // Both totals are updated before the limit is tested, so if this throws, the destructor still
    // gives back exactly what was added.
    budget->used += bytes - h->charged;
    h->charged = bytes;
    if (budget->limit > 0 && budget->used > budget->limit)
        throwScriptError(ScriptError::OutOfMemory, {}, true);
}

// Asks whether bytes more would fit, without recording them. Call it before a large allocation, so
// that the refusal comes before the memory is taken; recharge does the recording later.
void checkAllocation(int64_t bytes)
{
    MemoryBudget *budget = tlsBudget;
    if (budget && budget->limit > 0 && budget->used + bytes > budget->limit)
        throwScriptError(ScriptError::OutOfMemory, {}, true);
}

Value Value::string(const QString &s)
{
    auto *o = new StrObj;
    o->s = s;
    // Adopted before it is charged, so the object already has an owner if charging throws.
    Value v = adopt(VType::String, o);
    rechargeString(o);
    return v;
}

Value Value::string(QString &&s)
{
    auto *o = new StrObj;
    o->s = std::move(s);
    Value v = adopt(VType::String, o);
    rechargeString(o);
    return v;
}

// An exception costs its object and the texts of its class and message.
static int64_t exceptionCost(const ExcObj &e)
{
    // QString holds two bytes per character, and capacity counts what is reserved, not just what
    // is used. An empty text adds nothing.
    const auto text = [](const QString &s) {
        return s.isEmpty() ? 0 : int64_t(s.capacity()) * 2 + 16 + kHeapBlockOverhead;
    };
    return int64_t(sizeof(ExcObj)) + kHeapBlockOverhead + text(e.cls) + text(e.message);
}

// Builds the exception object scripts see; throwScriptError uses it for every error raised in the
// engine's own checks here.
Value makeException(const QString &cls, const QString &message, int64_t number)
{
    auto *e = new ExcObj;
    e->cls = cls;
    e->message = message;
    e->number = number;
    // Counted but never refused here: running out of memory must still be
    // able to make its own exception. New checks the budget afterwards.
    if (MemoryBudget *budget = tlsBudget) {
        // Written directly and not through recharge, which over the limit would call
        // throwScriptError, come back here and recurse without end.
        e->charged = exceptionCost(*e);
        budget->used += e->charged;
    }
    return Value::adopt(VType::Object, e);
}

// Never returns. The enum value becomes the script's ErrorNumber, and fatal, which the memory
// checks set, travels along with the exception.
void throwScriptError(ScriptError error, const QString &detail, bool fatal)
{
    throw ScriptThrow{makeException(scriptErrorClass(error), scriptErrorMessage(error, detail), int(error)),
                      -1, fatal};
}

static const char *const kExceptionClasses[] = {
    "RuntimeException",        "NilObjectException",     "OutOfBoundsException", "TypeMismatchException",
    "DivisionByZeroException", "StackOverflowException", "OutOfMemoryException", "InvalidArgumentException",
};

// Ignores case, as script names do in the class comparison below.
bool isExceptionClass(const QString &name)
{
    for (const char *c : kExceptionClasses)
        if (name.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The hierarchy is flat: RuntimeException matches every class, any other name only itself. A
// NilObjectException is a RuntimeException but not an OutOfBoundsException.
bool exceptionIsA(const QString &cls, const QString &wanted)
{
    return wanted.compare(QLatin1String("RuntimeException"), Qt::CaseInsensitive) == 0 ||
           cls.compare(wanted, Qt::CaseInsensitive) == 0;
}

// Expects the name already in lower case, since it compares exactly. An unknown name returns false
// and leaves out untouched.
bool ExcObj::get(const QString &lowerName, Value &out) const
{
    if (lowerName == QLatin1String("message"))
        out = Value::string(message);
    else if (lowerName == QLatin1String("errornumber"))
        out = Value::integer(number);
    else
        return false;
    return true;
}

// The message must already be a String, while the number goes through coerce, so 3.9 is stored as
// 3. The class name cannot be set and returns false like an unknown name.
bool ExcObj::set(const QString &lowerName, const Value &v)
{
    if (lowerName == QLatin1String("message")) {
        if (v.type() != VType::String)
            throwScriptError(ScriptError::TypeMismatchAtRun);
        message = v.str();
        // The message may outlive the string it came from.
        recharge(this, exceptionCost(*this));
    } else if (lowerName == QLatin1String("errornumber")) {
        // Coerced as a copy, because v belongs to the caller.
        Value n = v;
        coerce(n, Kind::Integer);
        number = n.i();
    } else {
        return false;
    }
    return true;
}

// Date.TotalSeconds counts from the start of 1904, local time.
static const QDateTime &epoch1904()
{
    static const QDateTime epoch(QDate(1904, 1, 1), QTime(0, 0));
    return epoch;
}

// The charge is a fixed amount, which is why DateObj::set has no need to recharge.
Value makeDate(const QDateTime &dt)
{
    auto *d = new DateObj;
    d->dt = dt;
    Value v = Value::adopt(VType::Object, d);
    recharge(d, int64_t(sizeof(DateObj)) + 2 * kHeapBlockOverhead);
    return v;
}

// Names must come in lower case. Qt numbers weekdays from Monday as 1 to Sunday as 7, so the
// remainder by 7 plus 1 turns Sunday into 1, Monday into 2 and Saturday into 7. TotalSeconds holds
// whole seconds although it is a Double.
bool DateObj::get(const QString &n, Value &out) const
{
    const QDate date = dt.date();
    const QTime time = dt.time();
    if (n == QLatin1String("year"))
        out = Value::integer(date.year());
    else if (n == QLatin1String("month"))
        out = Value::integer(date.month());
    else if (n == QLatin1String("day"))
        out = Value::integer(date.day());
    else if (n == QLatin1String("hour"))
        out = Value::integer(time.hour());
    else if (n == QLatin1String("minute"))
        out = Value::integer(time.minute());
    else if (n == QLatin1String("second"))
        out = Value::integer(time.second());
    else if (n == QLatin1String("dayofweek"))
        out = Value::integer(date.dayOfWeek() % 7 + 1); // Sunday is 1
    else if (n == QLatin1String("dayofyear"))
        out = Value::integer(date.dayOfYear());
    else if (n == QLatin1String("totalseconds"))
        out = Value::real(double(epoch1904().secsTo(dt)));
    else if (n == QLatin1String("sqldate"))
        out = Value::string(date.toString(QStringLiteral("yyyy-MM-dd")));
    else if (n == QLatin1String("sqldatetime"))
        out = Value::string(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    else if (n == QLatin1String("shortdate"))
        out = Value::string(date.toString(QStringLiteral("M/d/yyyy")));
    else if (n == QLatin1String("longdate"))
        out = Value::string(date.toString(QStringLiteral("dddd, MMMM d, yyyy")));
    else if (n == QLatin1String("abbreviateddate"))
        out = Value::string(date.toString(QStringLiteral("MMM d, yyyy")));
    else if (n == QLatin1String("shorttime"))
        out = Value::string(time.toString(QStringLiteral("HH:mm")));
    else if (n == QLatin1String("longtime"))
        out = Value::string(time.toString(QStringLiteral("HH:mm:ss")));
    else
        return false;
    return true;
}

// Changes one field and rebuilds dt from it. The derived texts, DayOfWeek and DayOfYear are not
// settable and return false.
bool DateObj::set(const QString &n, const Value &v)
{
    Value x = v;
    if (n == QLatin1String("totalseconds")) {
        coerce(x, Kind::Double);
        const double secs = x.d();
        // Written as a negated less-than so that NaN fails too; it also keeps the cast to int64_t
        // below in range. Fractions of a second are then cut off.
        if (!(std::fabs(secs) < 1e13))
            throwScriptError(ScriptError::InvalidArgument);
        dt = epoch1904().addSecs(int64_t(secs));
        return true;
    }
    // Conversion and range check come before the name is matched, so a String value throws even
    // for a name that does not exist.
    coerce(x, Kind::Integer);
    const int64_t raw = x.i();
    if (raw < -100000 || raw > 100000)
        throwScriptError(ScriptError::InvalidArgument);
    const int k = int(raw);
    // Each field is rebuilt from the first of the month or from zero, then the rest is added.
    // Setting Month to 2 on 31 January 2023 gives 1 February plus 30 days, 3 March; Day 0 is the
    // last day of the previous month; Hour 25 is one o'clock on the next day.
    QDate date = dt.date();
    QTime time = dt.time();
    // Out-of-range fields roll over into the next larger one, as calendar arithmetic does.
    if (n == QLatin1String("year"))
        date = QDate(k, 1, 1).addMonths(date.month() - 1).addDays(date.day() - 1);
    else if (n == QLatin1String("month"))
        date = QDate(date.year(), 1, 1).addMonths(k - 1).addDays(date.day() - 1);
    else if (n == QLatin1String("day"))
        date = QDate(date.year(), date.month(), 1).addDays(k - 1);
    else if (n == QLatin1String("hour"))
        return dt = QDateTime(date, QTime(0, time.minute(), time.second())).addSecs(int64_t(k) * 3600), true;
    else if (n == QLatin1String("minute"))
        return dt = QDateTime(date, QTime(time.hour(), 0, time.second())).addSecs(int64_t(k) * 60), true;
    else if (n == QLatin1String("second"))
        return dt = QDateTime(date, QTime(time.hour(), time.minute(), 0)).addSecs(k), true;
    else
        return false;
    // QDate has no year 0, for example, so setting Year to 0 ends here. dt is assigned only after
    // this test and keeps its old value on failure.
    if (!date.isValid())
        throwScriptError(ScriptError::InvalidArgument);
    dt = QDateTime(date, time);
    return true;
}

// Makes an array of count elements, each starting at the default of its kind. A negative count
// gives an empty array.
Value makeArray(Kind elem, int64_t count)
{
    if (count < 0)
        count = 0;
    auto *a = new ArrObj;
    a->elem = elem;
    Value v = Value::adopt(VType::Array, a);
    // Dividing the limit instead of multiplying the count keeps a huge count from overflowing the
    // product on the next check.
    if (tlsBudget && tlsBudget->limit > 0 && count > tlsBudget->limit / int64_t(sizeof(Value)))
        throwScriptError(ScriptError::OutOfMemory, {}, true);
    checkAllocation(count * int64_t(sizeof(Value)) + kArrayOverhead);
    a->v.assign(size_t(count), defaultValue(elem));
    rechargeArray(a);
    return v;
}

QString kindName(Kind k)
{
    switch (k) {
    case Kind::Variant:
        return QStringLiteral("Variant");
    case Kind::Boolean:
        return QStringLiteral("Boolean");
    case Kind::Integer:
        return QStringLiteral("Integer");
    case Kind::Double:
        return QStringLiteral("Double");
    case Kind::String:
        return QStringLiteral("String");
    case Kind::Color:
        return QStringLiteral("Color");
    case Kind::Object:
        return QStringLiteral("Object");
    case Kind::Array:
        return QStringLiteral("Array");
    }
    return {};
}

// Starting value for a variable or element of the kind. Variant, Object and Array have no value of
// their own to start with and get a default-constructed Value.
Value defaultValue(Kind k)
{
    switch (k) {
    case Kind::Boolean:
        return Value::boolean(false);
    case Kind::Integer:
        return Value::integer(0);
    case Kind::Double:
        return Value::real(0);
    case Kind::String:
        return Value::string(QString());
    case Kind::Color:
        return Value::color(0);
    default:
        return Value();
    }
}

// Cuts towards zero, so -2.7 gives -2. NaN gives 0 and values too large are pinned to the ends of
// the range, because casting them directly is undefined in C++. The bound sits just under 2^63,
// about 9.223e18.
int64_t truncToInteger(double d)
{
    if (std::isnan(d))
        return 0;
    if (d >= 9.2e18)
        return std::numeric_limits<int64_t>::max();
    if (d <= -9.2e18)
        return std::numeric_limits<int64_t>::min();
    return int64_t(d);
}

// Type name for error messages; an object reports its own class.
static QString typeName(const Value &v)
{
    switch (v.type()) {
    case VType::Nil:
        return QStringLiteral("Nil");
    case VType::Boolean:
        return QStringLiteral("Boolean");
    case VType::Integer:
        return QStringLiteral("Integer");
    case VType::Double:
        return QStringLiteral("Double");
    case VType::Color:
        return QStringLiteral("Color");
    case VType::String:
        return QStringLiteral("String");
    case VType::Array:
        return QStringLiteral("Array");
    case VType::Object:
        return v.obj()->className();
    case VType::Ref:
        break;
    }
    return QStringLiteral("Variant");
}

// Converts v in place to what a slot of kind k may hold, or throws and leaves it unchanged.
// Numbers convert both ways, Color and Integer too; Boolean and String accept only themselves.
// Nothing is ever turned into text here.
void coerce(Value &v, Kind k)
{
    const VType t = v.type();
    switch (k) {
    case Kind::Variant:
        return;
    case Kind::Integer:
        if (t == VType::Integer)
            return;
        if (t == VType::Double) {
            v = Value::integer(truncToInteger(v.d()));
            return;
        }
        if (t == VType::Color) {
            v = Value::integer(v.c());
            return;
        }
        break;
    case Kind::Double:
        if (t == VType::Double)
            return;
        if (t == VType::Integer) {
            v = Value::real(double(v.i()));
            return;
        }
        break;
    case Kind::Boolean:
        if (t == VType::Boolean)
            return;
        break;
    case Kind::String:
        if (t == VType::String)
            return;
        break;
    case Kind::Color:
        if (t == VType::Color)
            return;
        if (t == VType::Integer) {
            // Keeps the low 32 bits, so -1 becomes 0xFFFFFFFF. A Double is not accepted for a
            // Color and must become an Integer first.
            v = Value::color(uint32_t(v.i()));
            return;
        }
        break;
    case Kind::Object:
        // Nil is a valid content for object and array variables. Neither the object's class nor
        // the array's element kind is checked here.
        if (t == VType::Object || t == VType::Nil)
            return;
        break;
    case Kind::Array:
        if (t == VType::Array || t == VType::Nil)
            return;
        break;
    }
    throwScriptError(ScriptError::TypeMismatchAtRun, typeName(v) + QStringLiteral(" is not ") + kindName(k));
}

QString doubleToString(double d)
{
    if (std::isnan(d))
        return QStringLiteral("NaN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Seven significant digits: 1234567.8 gives 1234568, and 100000000.0 gives 1e+08.
    return QString::number(d, 'g', 7);
}

QString displayString(const Value &v)
{
    switch (v.type()) {
    case VType::Nil:
        return QString();
    case VType::Boolean:
        return v.b() ? QStringLiteral("True") : QStringLiteral("False");
    case VType::Integer:
        return QString::number(v.i());
    case VType::Double:
        return doubleToString(v.d());
    case VType::Color:
        // The mask drops the top byte, so 0xFF00AB12 shows as &c00AB12. Only the digits are put in
        // upper case, not the prefix.
        return QStringLiteral("&c") +
               QStringLiteral("%1").arg(v.c() & 0xffffff, 6, 16, QLatin1Char('0')).toUpper();
    case VType::String:
        return v.str();
    case VType::Array:
        throwScriptError(ScriptError::TypeMismatchAtRun, QStringLiteral("an array is not text"));
    case VType::Object:
        return v.obj()->className();
    case VType::Ref:
        break;
    }
    return QString();
}

// Conditions take a Boolean and nothing else: an Integer 1 throws instead of counting as True.
bool truthy(const Value &v)
{
    if (v.type() != VType::Boolean)
        throwScriptError(ScriptError::TypeMismatchAtRun, typeName(v) + QStringLiteral(" is not Boolean"));
    return v.b();
}

// Signed overflow is undefined in C++, unsigned is not. Going through uint64_t makes the largest
// Integer plus 1 wrap to the smallest; the two functions below work the same way.
static int64_t wrapAdd(int64_t a, int64_t b)
{
    return int64_t(uint64_t(a) + uint64_t(b));
}
static int64_t wrapSub(int64_t a, int64_t b)
{
    return int64_t(uint64_t(a) - uint64_t(b));
}
static int64_t wrapMul(int64_t a, int64_t b)
{
    return int64_t(uint64_t(a) * uint64_t(b));
}

bool valuesEqual(const Value &a, const Value &b)
{
    const VType ta = a.type(), tb = b.type();
    if (a.isNumber() && b.isNumber()) {
        // Two Integers are compared as such, because a double cannot tell apart neighbours above
        // 2^53, such as 9007199254740992 and 9007199254740993.
        if (ta == VType::Integer && tb == VType::Integer)
            return a.i() == b.i();
        return a.asDouble() == b.asDouble();
    }
    if (ta == VType::String && tb == VType::String)
        return a.str().compare(b.str(), Qt::CaseInsensitive) == 0;
    // Must come before the type check: comparing an array or object with Nil is a legal question
    // and answers False instead of throwing.
    if (ta == VType::Nil || tb == VType::Nil)
        return ta == tb;
    if (ta != tb)
        throwScriptError(ScriptError::TypeMismatchAtRun, typeName(a) + QStringLiteral(" = ") + typeName(b));
    switch (ta) {
    case VType::Boolean:
        return a.b() == b.b();
    case VType::Color:
        return a.c() == b.c();
    default:
        // Arrays and objects are equal only when they are the same one; contents are not compared.
        return a.heap() == b.heap();
    }
}

// Gives -1, 0 or 1. Strings ignore case as in valuesEqual, and False sorts before True. Nil,
// arrays and objects have no order and throw, as do mixed types that are not both numbers.
int compareValues(const Value &a, const Value &b)
{
    if (a.isNumber() && b.isNumber()) {
        if (a.type() == VType::Integer && b.type() == VType::Integer)
            return a.i() < b.i() ? -1 : a.i() > b.i() ? 1 : 0;
        const double x = a.asDouble(), y = b.asDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (a.type() == VType::String && b.type() == VType::String) {
        const int c = a.str().compare(b.str(), Qt::CaseInsensitive);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    if (a.type() == VType::Boolean && b.type() == VType::Boolean)
        return int(a.b()) - int(b.b());
    if (a.type() == VType::Color && b.type() == VType::Color)
        return a.c() < b.c() ? -1 : a.c() > b.c() ? 1 : 0;
    throwScriptError(ScriptError::TypeMismatchAtRun,
                     typeName(a) + QStringLiteral(" compared with ") + typeName(b));
}

// Evaluates one operator on two values that are both already computed, so And and Or cannot skip
// their right side here. Cases are tried from comparisons through logic and text to Integer and
// then Double arithmetic.
Value binarySlow(BinOp op, const Value &a, const Value &b)
{
    switch (op) {
    case BinOp::Eq:
        return Value::boolean(valuesEqual(a, b));
    case BinOp::Ne:
        return Value::boolean(!valuesEqual(a, b));
    case BinOp::Lt:
        return Value::boolean(compareValues(a, b) < 0);
    case BinOp::Le:
        return Value::boolean(compareValues(a, b) <= 0);
    case BinOp::Gt:
        return Value::boolean(compareValues(a, b) > 0);
    case BinOp::Ge:
        return Value::boolean(compareValues(a, b) >= 0);
    case BinOp::And:
    case BinOp::Or:
    case BinOp::Xor:
        if (a.type() == VType::Boolean && b.type() == VType::Boolean) {
            const bool x = a.b(), y = b.b();
            return Value::boolean(op == BinOp::And ? x && y : op == BinOp::Or ? x || y : x != y);
        }
        // Two Integers combine bit by bit: 6 And 3 is 2. A Boolean with an Integer throws.
        if (a.type() == VType::Integer && b.type() == VType::Integer) {
            const int64_t x = a.i(), y = b.i();
            return Value::integer(op == BinOp::And ? x & y : op == BinOp::Or ? x | y : x ^ y);
        }
        throwScriptError(ScriptError::TypeMismatchAtRun,
                         typeName(a) + QStringLiteral(" with ") + typeName(b));
    default:
        break;
    }
    if (op == BinOp::Add && a.type() == VType::String && b.type() == VType::String) {
        // Two bytes per character: joining texts of 2 and 3 characters asks for 10 bytes, before
        // the joined copy is allocated.
        checkAllocation((int64_t(a.str().size()) + b.str().size()) * 2);
        QString s;
        s.reserve(a.str().size() + b.str().size());
        s += a.str();
        s += b.str();
        return Value::string(std::move(s));
    }
    if (!a.isNumber() || !b.isNumber())
        throwScriptError(ScriptError::TypeMismatchAtRun,
                         typeName(a) + QStringLiteral(" with ") + typeName(b));
    // Div and Pow are not handled in this block and fall through to the Double code, so 7 / 2
    // gives 3.5 even for Integers.
    if (a.type() == VType::Integer && b.type() == VType::Integer) {
        const int64_t x = a.i(), y = b.i();
        switch (op) {
        case BinOp::Add:
            return Value::integer(wrapAdd(x, y));
        case BinOp::Sub:
            return Value::integer(wrapSub(x, y));
        case BinOp::Mul:
            return Value::integer(wrapMul(x, y));
        case BinOp::IntDiv:
        case BinOp::Mod:
            if (y == 0)
                throwScriptError(ScriptError::DivisionByZero);
            // The smallest Integer divided by -1 does not fit and can trap the processor, for the
            // remainder as well. Negating with wrapSub gives the smallest Integer again.
            if (y == -1)
                return Value::integer(op == BinOp::Mod ? 0 : wrapSub(0, x));
            // C++ division cuts towards zero and the remainder takes the sign of x: -7 gives -3
            // and -1 for a divisor of 2.
            return Value::integer(op == BinOp::Mod ? x % y : x / y);
        default:
            break;
        }
    }
    const double x = a.asDouble(), y = b.asDouble();
    switch (op) {
    case BinOp::Add:
        return Value::real(x + y);
    case BinOp::Sub:
        return Value::real(x - y);
    case BinOp::Mul:
        return Value::real(x * y);
    case BinOp::Div:
        // No zero check: 1 / 0 gives infinity, which prints as INF, while integer division by zero
        // throws.
        return Value::real(x / y);
    case BinOp::Pow:
        return Value::real(std::pow(x, y));
    case BinOp::IntDiv:
        // Both operands are cut to Integers before dividing, so 7.9 by 2.9 is 7 by 2, giving 3,
        // and a divisor of 0.5 counts as zero. The recursive call ends in the Integer block above.
        if (truncToInteger(y) == 0)
            throwScriptError(ScriptError::DivisionByZero);
        return binarySlow(op, Value::integer(truncToInteger(x)), Value::integer(truncToInteger(y)));
    case BinOp::Mod:
        // Keeps the fraction when either side is a Double: 7.5 Mod 2 is 1.5. A zero divisor gives
        // NaN here, not an exception.
        return Value::real(std::fmod(x, y));
    default:
        break;
    }
    return Value();
}
