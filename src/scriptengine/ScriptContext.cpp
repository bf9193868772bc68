/*
 * Keeps the host methods a script can call and finds them by name, argument count and call form.
 * Names are folded to lower case for lookup, and each registration raises a generation number that
 * tells the engine its compiled program is stale. The static functions estimate what text will
 * cost and test it against the budget of the current run.
 */
#include "scriptengine/ScriptContext.h"

#include "scriptengine/ScriptValue.h"

#include <algorithm>
#include <limits>

namespace {

// What chars characters in so many texts cost the script, saturated so that
// an absurd request is refused rather than wrapped round.
int64_t textCost(qint64 chars, qint64 texts)
{
    // A quarter of the range leaves room for the sum below: the characters take at most two
    // quarters and the texts one, so it cannot overflow before it is capped.
    constexpr int64_t kMost = std::numeric_limits<int64_t>::max() / 4;
    // Each text is also an element of the script's array and of the host's list.
    constexpr int64_t kPerText = kStringOverhead + int64_t(sizeof(Value)) + int64_t(sizeof(QString));
    const int64_t c = std::clamp<int64_t>(chars, 0, kMost);
    const int64_t t = std::clamp<int64_t>(texts, 0, kMost / kPerText);
    // Two bytes per UTF-16 unit: 10 characters in no separate text cost 20.
    return std::min(kMost, c * 2 + t * kPerText);
}

} // namespace

void ScriptContext::reserveText(qint64 chars, qint64 texts)
{
    // Only tests the size; nothing is added to the budget here.
    checkAllocation(textCost(chars, texts));
}

void ScriptContext::keepText(qint64 chars)
{
    if (MemoryBudget *budget = tlsBudget) {
        const int64_t bytes = textCost(chars, 0);
        // Checked before it is added, so a refused request leaves the used amount unchanged.
        checkAllocation(bytes);
        budget->used += bytes;
    }
}

void ScriptContext::addMethod(const QString &name, int argCount, Method method)
{
    add(name, argCount, false, std::move(method));
}

void ScriptContext::addSetter(const QString &name, int argCount, Method method)
{
    add(name, argCount, true, std::move(method));
}

void ScriptContext::add(const QString &name, int argCount, bool setter, Method method)
{
    auto &list = methods_[name.toLower()];
    for (Entry &e : list) {
        // The same count and form replaces the earlier method in place, so find() never has two
        // exact matches to choose from.
        if (e.argCount == argCount && e.setter == setter) {
            e.method = std::move(method);
            ++generation_;
            return;
        }
    }
    list.push_back(Entry{name, argCount, setter, std::move(method)});
    ++generation_;
}

ScriptContext::Lookup ScriptContext::find(const QString &name, int argCount, bool setter, Method *out) const
{
    const auto it = methods_.constFind(name.toLower());
    if (it == methods_.constEnd())
        return Lookup::NoSuchName;
    const Entry *any = nullptr;
    for (const Entry &e : *it) {
        if (e.setter != setter)
            continue;
        if (e.argCount == argCount) {
            *out = e.method;
            return Lookup::Found;
        }
        // Only remembered, since an exact count later in the list must win whatever the order of
        // registration.
        if (e.argCount == kAnyCount)
            any = &e;
    }
    if (any) {
        *out = any->method;
        return Lookup::Found;
    }
    // Also the answer when the name exists only in the other form, for example a setter lookup on
    // a name with methods only. out is left untouched.
    return Lookup::WrongCount;
}

QStringList ScriptContext::methodNames() const
{
    QStringList names;
    for (const auto &list : methods_)
        if (!list.empty())
            names << list.front().name;
    // Hash order is arbitrary; sorting makes the list stable.
    names.sort(Qt::CaseInsensitive);
    return names;
}
