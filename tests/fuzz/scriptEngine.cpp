// Any script text either gives a compile error with its line or runs, within
// the step, memory and recursion budgets, without crashing.
#include "scriptengine/ScriptEngine.h"
#include "scriptengine/ScriptContext.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The context is built once, on the first input, and shared by the later ones, while the
    // engine below is new for each input. The inner static outlives the lambda, so the returned
    // pointer stays valid.
    static ScriptContext *context = [] {
        static ScriptContext c;
        c.addMethod(QStringLiteral("today"), 0,
                    [](const QVariantList &) { return QVariant(QStringLiteral("2024-01-01")); });
        c.addMethod(QStringLiteral("getSectionList"), 0, [](const QVariantList &) {
            return QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")});
        });
        // An empty QVariant where getSectionList gives a list, so scripts can meet both results.
        c.addMethod(QStringLiteral("getNoList"), 0, [](const QVariantList &) { return QVariant(); });
        c.addMethod(QStringLiteral("typeText"), 1, [](const QVariantList &) { return QVariant(); });
        c.addMethod(QStringLiteral("joinArray"), 2, [](const QVariantList &a) {
            return QVariant(a.value(0).toStringList().join(a.value(1).toString()));
        });
        // The getter answers 3 whatever a script has assigned through the setter below, so no
        // state passes from one input to the next.
        c.addMethod(QStringLiteral("selStart"), 0, [](const QVariantList &) { return QVariant(3); });
        c.addSetter(QStringLiteral("selStart"), 1, [](const QVariantList &) { return QVariant(); });
        return &c;
    }();
    ScriptEngine engine;
    engine.setContext(context);
    engine.setSource(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    engine.setStepLimit(200000);
    engine.setMemoryLimit(int64_t(16) << 20);
    engine.setRecursionLimit(150);
    // An upper bound for reported lines: a text of n characters has at most n + 1 lines, and one
    // more is allowed. For "a", a newline and "b" the bound is 3 + 2 = 5.
    const int lines =
        int(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).size()) + 2;
    engine.onCompilerError = [lines](int line, int number, const QString &) {
        if (line < 0 || line > lines || number <= 0)
            std::abort();
    };
    engine.onRuntimeError = [lines](int line, const ScriptException &) {
        if (line < 0 || line > lines)
            std::abort();
    };
    engine.onPrint = [](const QString &) {};
    engine.Run();
    return 0;
}
