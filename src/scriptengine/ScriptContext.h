// The host side of a script: the methods a script calls as bare global names.
// Names ignore case; one name may have several methods told apart by their
// number of arguments, and a setter form that "name = value" calls.
#pragma once

#include <functional>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class ScriptContext
{
public:
    // Arguments arrive as Boolean, qlonglong, double, QString, uint (Color) or
    // QStringList (any array); Nil arrives as an invalid QVariant. A method returns
    // the same kinds; an invalid QVariant is Nil, a QStringList a String array.
    using Method = std::function<QVariant(const QVariantList &args)>;
    static constexpr int kAnyCount = -1;

    void addMethod(const QString &name, int argCount, Method method);
    // The assignment form: "name = v" passes v; "name(a) = v" passes a, v.
    void addSetter(const QString &name, int argCount, Method method);

    enum class Lookup { NoSuchName, WrongCount, Found };
    Lookup find(const QString &name, int argCount, bool setter, Method *out) const;
    QStringList methodNames() const;
    // Changes whenever a method is added, so a compiled script knows to compile again.
    quint64 generation() const { return generation_; }

    // For a method, before it makes what it makes: past the running script's
    // memory budget the run ends with the budget's error, so nothing that
    // large is ever made. Outside a run they do nothing.
    // A result of chars characters in so many texts, which the script will hold.
    static void reserveText(qint64 chars, qint64 texts = 1);
    // Text the host keeps for the script beyond the call (a section grown):
    // it counts against the budget for the rest of the run.
    static void keepText(qint64 chars);

private:
    struct Entry
    {
        QString name;
        int argCount;
        bool setter;
        Method method;
    };
    void add(const QString &name, int argCount, bool setter, Method method);
    QHash<QString, std::vector<Entry>> methods_;
    quint64 generation_ = 0;
};
