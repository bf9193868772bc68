/*
 * Drops all but A to Z, then codes the rest in one pass, comparing each letter's digit with that
 * of the letter before it.
 */
#include "spelling/phoneticCode.h"

namespace spellingModule {

QString cleanString(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 'a' && u <= 'z')
            kept.append(QChar(u - 'a' + 'A'));
        else if (u >= 'A' && u <= 'Z')
            kept.append(c);
    }
    return kept;
}

QString soundexRedefined(const QString &word)
{
    static const char *const mapping = "01360240043788015936020505";
    const QString s = cleanString(word);
    if (s.isEmpty())
        return {};
    QString code(s.at(0));
    char last = '*';
    for (qsizetype i = 1; i < s.size(); ++i) {
        const char d = mapping[s.at(i).unicode() - 'A'];
        if (d == last)
            continue;
        if (d != '0')
            code.append(QLatin1Char(d));
        // An unwritten 0 is remembered too, so a vowel parts equal digits: "Banana" gives B88,
        // "Hanna" H8.
        last = d;
    }
    return code;
}

} // namespace spellingModule
