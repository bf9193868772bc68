#pragma once

#include <functional>
#include <QString>

// The Check Spelling walk over one text, apart from any window: from a start
// offset to the end, then once round from the top, it stops at the first
// word the checker rejects. Whoever shows the walk looks in at fixed steps
// and may stop it there.
//
//     const int from = spellingWalk::startAfter(text, caret);
//     const spellingWalk::Result r = spellingWalk::findNext(text, from, true, true);
//     if (r.end == spellingWalk::Result::Found)
//         select(r.start, r.length);
namespace spellingWalk {

struct Result
{
    enum End { Found, NoErrors, Stopped };
    End end = NoErrors;
    // Found: the rejected word. Stopped: the offset where the word being
    // examined starts, with length 0.
    int start = 0;
    int length = 0;
};

// Where a walk from the caret starts: the rest of the word around it is
// skipped, so the walk starts after the next space or line end from the
// character before the caret, else at the top.
int startAfter(const QString &text, int caret);

// Words are the runs between stop characters, without their outer quotes,
// checked with the skip options; each different word is checked once. look
// is asked after every step characters examined, given the offset where the
// word being examined starts; returning true stops the walk there.
Result findNext(const QString &text, int start, bool skipCaps, bool skipCapitalized, int step = 500,
                const std::function<bool(int wordStart)> &look = {});

} // namespace spellingWalk
