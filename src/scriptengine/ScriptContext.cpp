#include "scriptengine/ScriptContext.h"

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
        if (e.argCount == kAnyCount)
            any = &e;
    }
    if (any) {
        *out = any->method;
        return Lookup::Found;
    }
    return Lookup::WrongCount;
}

QStringList ScriptContext::methodNames() const
{
    QStringList names;
    for (const auto &list : methods_)
        if (!list.empty())
            names << list.front().name;
    names.sort(Qt::CaseInsensitive);
    return names;
}
