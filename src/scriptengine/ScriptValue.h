// The engine's run-time values: a tagged 16-byte value whose strings, arrays and
// objects live on a reference-counted heap. Counts are not atomic: a running
// script and its values belong to one thread.
#pragma once

#include "scriptengine/scriptErrors.h"

#include <cstdint>
#include <QDateTime>
#include <QString>
#include <vector>

enum class VType : uint8_t { Nil, Boolean, Integer, Double, Color, Ref, String, Array, Object };

// What a declared variable may hold; Single is held as Double.
enum class Kind : uint8_t { Variant, Boolean, Integer, Double, String, Color, Object, Array };

struct HeapObj
{
    int32_t refs = 1;
    int64_t charged = 0; // bytes counted against the memory budget
    virtual ~HeapObj();
};

class Value
{
public:
    Value() : t_(VType::Nil) { u_.i = 0; }
    static Value boolean(bool b)
    {
        Value v;
        v.t_ = VType::Boolean;
        v.u_.b = b;
        return v;
    }
    static Value integer(int64_t i)
    {
        Value v;
        v.t_ = VType::Integer;
        v.u_.i = i;
        return v;
    }
    static Value real(double d)
    {
        Value v;
        v.t_ = VType::Double;
        v.u_.d = d;
        return v;
    }
    static Value color(uint32_t c)
    {
        Value v;
        v.t_ = VType::Color;
        v.u_.c = c;
        return v;
    }
    static Value ref(Value *target)
    {
        Value v;
        v.t_ = VType::Ref;
        v.u_.ref = target;
        return v;
    }
    // Takes over the caller's reference.
    static Value adopt(VType t, HeapObj *h)
    {
        Value v;
        v.t_ = t;
        v.u_.h = h;
        return v;
    }
    static Value string(const QString &s);
    static Value string(QString &&s);

    Value(const Value &o) : t_(o.t_), u_(o.u_)
    {
        if (isHeap())
            ++u_.h->refs;
    }
    Value(Value &&o) noexcept : t_(o.t_), u_(o.u_) { o.t_ = VType::Nil; }
    Value &operator=(const Value &o)
    {
        if (o.isHeap())
            ++o.u_.h->refs;
        release();
        t_ = o.t_;
        u_ = o.u_;
        return *this;
    }
    Value &operator=(Value &&o) noexcept
    {
        if (this != &o) {
            release();
            t_ = o.t_;
            u_ = o.u_;
            o.t_ = VType::Nil;
        }
        return *this;
    }
    ~Value() { release(); }

    void setInteger(int64_t i)
    {
        release();
        t_ = VType::Integer;
        u_.i = i;
    }

    VType type() const { return t_; }
    bool isHeap() const { return t_ >= VType::String; }
    bool isNil() const { return t_ == VType::Nil; }
    bool isNumber() const { return t_ == VType::Integer || t_ == VType::Double; }
    bool b() const { return u_.b; }
    int64_t i() const { return u_.i; }
    double d() const { return u_.d; }
    uint32_t c() const { return u_.c; }
    Value *target() const { return u_.ref; }
    HeapObj *heap() const { return u_.h; }
    double asDouble() const { return t_ == VType::Integer ? double(u_.i) : u_.d; }

    const QString &str() const;
    struct ArrObj *arr() const;
    struct ObjObj *obj() const;

private:
    void release()
    {
        if (isHeap() && --u_.h->refs == 0)
            delete u_.h;
    }
    VType t_;
    union {
        bool b;
        int64_t i;
        double d;
        uint32_t c;
        Value *ref;
        HeapObj *h;
    } u_;
};

struct StrObj : HeapObj
{
    QString s;
};

// Arrays may hold arrays, even themselves. Freeing a long chain of them goes
// by a work list, not by recursion, and the arrays a run leaves in cycles are
// emptied when the run ends (sweepArrays).
struct ArrObj : HeapObj
{
    Kind elem = Kind::Variant;
    std::vector<Value> v;
    struct ArrayRegistry *owner = nullptr;
    ArrObj *prevLive = nullptr;
    ArrObj *nextLive = nullptr;
    ArrObj();
    ~ArrObj() override;
};

// The arrays alive in the run on this thread.
struct ArrayRegistry
{
    ArrObj *head = nullptr;
};
extern thread_local ArrayRegistry *tlsArrays;
void sweepArrays(ArrayRegistry &registry);

// Script-visible objects: exceptions and dates.
struct ObjObj : HeapObj
{
    virtual QString className() const = 0;
    // False when the object has no such member.
    virtual bool get(const QString &lowerName, Value &out) const = 0;
    virtual bool set(const QString &lowerName, const Value &v) = 0;
};

struct ExcObj : ObjObj
{
    QString cls;
    QString message;
    int64_t number = 0;
    QString className() const override { return cls; }
    bool get(const QString &lowerName, Value &out) const override;
    bool set(const QString &lowerName, const Value &v) override;
};

struct DateObj : ObjObj
{
    QDateTime dt;
    QString className() const override { return QStringLiteral("Date"); }
    bool get(const QString &lowerName, Value &out) const override;
    bool set(const QString &lowerName, const Value &v) override;
};

inline const QString &Value::str() const
{
    return static_cast<StrObj *>(u_.h)->s;
}
inline ArrObj *Value::arr() const
{
    return static_cast<ArrObj *>(u_.h);
}
inline ObjObj *Value::obj() const
{
    return static_cast<ObjObj *>(u_.h);
}

// A script failure on its way up the stack. Fatal ones (budgets, stop) pass
// every Try so a script cannot keep itself alive by catching them.
struct ScriptThrow
{
    Value exception;
    int line = -1;
    bool fatal = false;
};

// The memory budget of the run on this thread; heap objects charge it as they grow.
struct MemoryBudget
{
    int64_t used = 0;
    int64_t limit = 0; // 0: no limit
};
extern thread_local MemoryBudget *tlsBudget;
// Sets the object's charge to bytes, throwing OutOfMemory past the limit.
void recharge(HeapObj *h, int64_t bytes);
// Beyond its characters or elements a string or an array costs its object, the
// header of its storage and the bookkeeping of two heap blocks: for the short
// strings of a split text that is most of what they take.
constexpr int64_t kHeapBlockOverhead = 16;
constexpr int64_t kStringOverhead = int64_t(sizeof(StrObj)) + 16 + 2 * kHeapBlockOverhead;
constexpr int64_t kArrayOverhead = int64_t(sizeof(ArrObj)) + 2 * kHeapBlockOverhead;
inline void rechargeString(StrObj *s)
{
    recharge(s, int64_t(s->s.capacity()) * 2 + kStringOverhead);
}
inline void rechargeArray(ArrObj *a)
{
    recharge(a, int64_t(a->v.capacity()) * int64_t(sizeof(Value)) + kArrayOverhead);
}

// Refuses, before it happens, an allocation that would break the budget.
void checkAllocation(int64_t bytes);
[[noreturn]] void throwScriptError(ScriptError error, const QString &detail = {}, bool fatal = false);
Value makeException(const QString &cls, const QString &message, int64_t number);
bool exceptionIsA(const QString &cls, const QString &wanted);
bool isExceptionClass(const QString &name);
Value makeArray(Kind elem, int64_t count);
Value makeDate(const QDateTime &dt);

QString kindName(Kind k);
Value defaultValue(Kind k);
// Converts v in place to what a variable of kind k holds; TypeMismatch when it cannot.
void coerce(Value &v, Kind k);
int64_t truncToInteger(double d);

// Text of a value as Str and Print show it.
QString displayString(const Value &v);
QString doubleToString(double d);
bool truthy(const Value &v); // Boolean only; TypeMismatch otherwise

enum class BinOp : uint8_t { Add, Sub, Mul, Div, IntDiv, Mod, Pow, Eq, Ne, Lt, Le, Gt, Ge, And, Or, Xor };
Value binarySlow(BinOp op, const Value &a, const Value &b);
// Equality as "=" sees it: numbers by value, strings ignoring case.
bool valuesEqual(const Value &a, const Value &b);
// Ordering for <, >, Select ranges and Sort; TypeMismatch for values without one.
int compareValues(const Value &a, const Value &b);
