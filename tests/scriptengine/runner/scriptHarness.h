// A small host for running test scripts: its methods print their calls, and the
// whole run (printed text, host calls, errors with their lines) comes back as
// one transcript, so a script's expected output is a plain text file beside it.
//
// A script may set the engine's limits on a comment line of its own:
//   // options: memory=BYTES steps=N recursion=N poll=N cancel-after-polls=N
#pragma once

#include "scriptengine/ScriptContext.h"
#include "scriptengine/ScriptEngine.h"

#include <functional>
#include <QRegularExpression>
#include <QStringList>
#include <stdexcept>

// What the host throws; it must pass out of Run untouched.
struct HostFailure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Renders one argument for a "host:" line so that types stay distinguishable: the text 5 shows as
// "5" in quotes, the number as 5, and a list of One and Two as [One|Two]. The invalid value is
// tested first, as toString would turn it into an empty text.
inline QString describeArg(const QVariant &v)
{
    if (!v.isValid())
        return QStringLiteral("Nil");
    if (v.typeId() == QMetaType::QStringList)
        return QLatin1Char('[') + v.toStringList().join(QLatin1Char('|')) + QLatin1Char(']');
    if (v.typeId() == QMetaType::QString)
        return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

// Host methods and engine callbacks all report through add, which builds the transcript in out.
// The methods registered in the constructor hold this object's address, so a copied or moved
// harness would still write to the original.
class ScriptHarness
{
public:
    ScriptHarness()
    {
        // Builds a handler that logs its call and gives back a fixed result. Name and result are
        // captured by value because the handler outlives the constructor. Both texts go into one
        // arg call, so a %2 inside an argument is not taken for a placeholder.
        auto logged = [this](const QString &name, QVariant result) {
            return [this, name, result](const QVariantList &args) {
                QStringList shown;
                for (const QVariant &a : args)
                    shown << describeArg(a);
                add(QStringLiteral("host: %1(%2)").arg(name, shown.join(QStringLiteral(", "))));
                return result;
            };
        };
        // A fixed date keeps expected transcripts the same from day to day.
        context.addMethod(QStringLiteral("today"), 0,
                          [](const QVariantList &) { return QVariant(QStringLiteral("2024-05-06")); });
        context.addMethod(QStringLiteral("typeText"), 1, logged(QStringLiteral("typeText"), QVariant()));
        context.addMethod(QStringLiteral("updateStatus"), 1,
                          logged(QStringLiteral("updateStatus"), QVariant()));
        context.addMethod(QStringLiteral("switchToSection"), 1,
                          logged(QStringLiteral("switchToSection"), true));
        context.addMethod(QStringLiteral("newSection"), 2, logged(QStringLiteral("newSection"), true));
        context.addMethod(QStringLiteral("rearrangeSections"), 1,
                          logged(QStringLiteral("rearrangeSections"), true));
        context.addMethod(QStringLiteral("getSectionList"), 0, [](const QVariantList &) {
            return QVariant(
                QStringList{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
        });
        // No document: no array at all.
        context.addMethod(QStringLiteral("getNoList"), 0, [](const QVariantList &) { return QVariant(); });
        // An array of a and b with the separator "-" gives "a-b".
        context.addMethod(QStringLiteral("joinArray"), 2, [](const QVariantList &a) {
            return QVariant(a.value(0).toStringList().join(a.value(1).toString()));
        });
        // One name with three argument counts; each result tells which overload the call reached,
        // so pick(7) gives "one:7".
        context.addMethod(QStringLiteral("pick"), 0,
                          [](const QVariantList &) { return QVariant(QStringLiteral("none")); });
        context.addMethod(QStringLiteral("pick"), 1, [](const QVariantList &a) {
            return QVariant(QStringLiteral("one:") + a.value(0).toString());
        });
        context.addMethod(QStringLiteral("pick"), 2, [](const QVariantList &a) {
            return QVariant(QStringLiteral("two:") + a.value(0).toString() + QLatin1Char(',') +
                            a.value(1).toString());
        });
        context.addMethod(QStringLiteral("selStart"), 0,
                          [this](const QVariantList &) { return QVariant(selStart); });
        // Assignment is logged but reading is not. A value that does not convert to a number is
        // stored as 0.
        context.addSetter(QStringLiteral("selStart"), 1, [this](const QVariantList &a) {
            selStart = a.value(0).toLongLong();
            add(QStringLiteral("host: selStart = %1").arg(selStart));
            return QVariant();
        });
        context.addMethod(QStringLiteral("failNil"), 0,
                          [](const QVariantList &) -> QVariant { throw HostFailure("NilObjectException"); });
    }

    void add(const QString &line)
    {
        out << line;
        if (onLine)
            onLine(line);
    }

    // Runs one source and returns its transcript. Text and selection are reset and the engine is
    // new, so limits and state from an earlier run do not carry over; the registered methods do.
    QString run(const QString &source)
    {
        out.clear();
        selStart = 0;
        ScriptEngine engine;
        int cancelAfterPolls = 0;
        int polls = 0;
        static const QRegularExpression optionLine(QStringLiteral("^\\s*//\\s*options:(.*)$"),
                                                   QRegularExpression::MultilineOption);
        // Only the first options line counts. Without one, captured(1) is empty, the loop has no
        // items and the engine keeps its defaults.
        const QRegularExpressionMatch m = optionLine.match(source);
        for (const QString &item : m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString key = item.section(QLatin1Char('='), 0, 0);
            // For "steps=500" the key is steps and the value 500. A value that is no number
            // becomes 0, and an unknown key is skipped.
            const qint64 value = item.section(QLatin1Char('='), 1).toLongLong();
            if (key == QLatin1String("memory"))
                engine.setMemoryLimit(value);
            else if (key == QLatin1String("steps"))
                engine.setStepLimit(value);
            else if (key == QLatin1String("recursion"))
                engine.setRecursionLimit(int(value));
            else if (key == QLatin1String("poll"))
                engine.setPollInterval(int(value));
            else if (key == QLatin1String("cancel-after-polls"))
                cancelAfterPolls = int(value);
        }
        engine.setContext(&context);
        engine.setSource(source);
        engine.onPrint = [this](const QString &text) { add(text); };
        // The message is filled in last, so a percent sign and digit within it stay as they are.
        engine.onCompilerError = [this](int line, int number, const QString &message) {
            add(QStringLiteral("CompilerError line %1 #%2: %3").arg(line).arg(number).arg(message));
        };
        engine.onRuntimeError = [this](int line, const ScriptException &e) {
            add(QStringLiteral("RuntimeError line %1 %2 #%3: %4")
                    .arg(line)
                    .arg(e.className)
                    .arg(e.errorNumber)
                    .arg(e.message));
        };
        // With cancel-after-polls=3 the third poll cancels the run; 0, the default, lets it go on.
        engine.onYield = [&] {
            ++polls;
            if (cancelAfterPolls && polls >= cancelAfterPolls)
                engine.Cancel();
        };
        // Compile and run-time errors are already logged by their callbacks, so only a cancelled
        // run needs a line here. Exceptions other than HostFailure pass on to the caller.
        try {
            if (engine.Run() == ScriptEngine::RunResult::Cancelled)
                add(QStringLiteral("Cancelled after %1 polls").arg(polls));
        } catch (const HostFailure &e) {
            add(QStringLiteral("Host exception out of Run: %1").arg(QString::fromUtf8(e.what())));
        }
        // The transcript ends in a line end even when nothing was logged: an empty run gives a
        // single "\n".
        return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }

    // Each line of the transcript as it happens, before the run ends.
    std::function<void(const QString &line)> onLine;
    ScriptContext context;
    QStringList out;
    qint64 selStart = 0;
};
