#include "text/glossaryDateCodes.h"

#include "core/GlobalsModule_dates.h"
#include "platform/Date.h"
#include "platform/textFunctions.h"

#include <array>

QString replaceGlossaryDateCodes(const QString &text, const QString &formats, const Date &moment)
{
    // All four forms are taken from one moment before any code is replaced,
    // so every code of an entry shows the same time.
    std::array<QString, 4> forms;
    for (int k = 0; k < 4; ++k)
        forms[size_t(k)] =
            returnDateOrTime(valInteger(NthField(formats, QStringLiteral(","), k + 1)), moment);

    // One pass per code, in this order, each over what the passes before it
    // left, so the result is that of replacing code after code.
    static const struct
    {
        const char *code;
        int form;
    } kPasses[] = {
        {"#dd", 1}, {"#DD", 1}, {"#tt", 3}, {"#TT", 3}, {"#d", 0}, {"#D", 0}, {"#t", 2}, {"#T", 2},
    };
    QString result = text;
    for (const auto &pass : kPasses)
        result.replace(QLatin1String(pass.code), forms[size_t(pass.form)], Qt::CaseInsensitive);
    return result;
}
