/*
 * Looks for the first word checkWord rejects, from an offset to the end and then through the whole
 * text again. A word is judged when the stop after it is reached, and its verdict is kept by exact
 * spelling, so the second pass mostly looks verdicts up.
 */
#include "spelling/spellingWalk.h"

#include "spelling/spellingModule.h"

#include <QHash>

namespace spellingWalk {

int startAfter(const QString &text, int caret)
{
    const int length = int(text.size());
    if (caret <= 0)
        return 0;
    // Searching from one character back keeps a caret already at a word's start: in "ab cd", caret
    // 3 finds the space at 2 and returns 3.
    const int from = caret - 1;
    const int sp = int(text.indexOf(QLatin1Char(' '), from));
    int eol = -1;
    for (int i = from; i < length; ++i) {
        if (text.at(i) == QLatin1Char('\r') || text.at(i) == QLatin1Char('\n')) {
            eol = i;
            break;
        }
    }
    if (sp >= 0 && (eol < 0 || sp < eol))
        return sp + 1;
    if (eol >= 0)
        return eol + 1;
    return 0;
}

Result findNext(const QString &text, int start, bool skipCaps, bool skipCapitalized, int step,
                const std::function<bool(int wordStart)> &look)
{
    const int length = int(text.size());
    QHash<QString, bool> verdicts;
    // Positions are 1-based: p is the character examined, w the offset
    // where the current word starts.
    int w = start;
    int p = start;
    int n = 0;
    int wraps = 0;
    for (;;) {
        ++n;
        if (look && n % step == 0 && look(w))
            return {Result::Stopped, w, 0};
        // Position length + 1 counts as a stop, so a last word with nothing after it is judged
        // too.
        if (p > length || (p >= 1 && spellingModule::isStopCharacter(text.at(p - 1)))) {
            int wordStart = w;
            int wordLength = p - w - 1;
            if (wordLength > 0)
                spellingModule::trimQuotes(text, wordStart, wordLength);
            if (wordLength > 0) {
                const QString candidate = text.mid(wordStart, wordLength);
                auto found = verdicts.constFind(candidate);
                if (found == verdicts.constEnd())
                    found = verdicts.insert(candidate,
                                            spellingModule::checkWord(candidate, skipCaps, skipCapitalized));
                if (!*found)
                    return {Result::Found, wordStart, wordLength};
            }
            // The 1-based position of a stop is also the 0-based offset of the character after it.
            w = p;
        }
        ++p;
        if (p > length + 1) {
            p = 1;
            w = 0;
            ++wraps;
        }
        // The first wrap starts the full pass from the top; the second ends the walk.
        if (wraps > 1)
            return {Result::NoErrors, 0, 0};
    }
}

} // namespace spellingWalk
