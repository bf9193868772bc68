// Any styled text, search text and replacement through the styled
// replace-all, in both case modes: the text comes out as a plain replace-all
// makes it, the runs tile it, and every character outside the occurrences
// keeps its style; no run holds half a surrogate pair.
#include "documentWindowSetup.h"

#include "core/GlobalsModule.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"
#include "platform/textFunctions.h"
#include "text/FindReplaceModule.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Few letters, so that occurrences abound, and some whose case folding is
// not plain ASCII: among them a letter pair outside the BMP, an emoji and a
// combining mark, so that runs meet surrogate pairs.
const char16_t *const kAlphabet[16] = {
    u"a",      u"A",      u"b",      u"\U00010400", u" ",      u"\r", u"x",      u"\U00010428",
    u"\u00e9", u"\u00c9", u"\u0301", u"\U0001F600", u"\u212a", u"k",  u"\u03c3", u"\u03c2"};

QString characterOf(uint8_t byte)
{
    return QString::fromUtf16(kAlphabet[byte & 15]);
}

QString lettersOf(const uint8_t *data, size_t size)
{
    QString text;
    for (size_t i = 0; i < size; ++i)
        text.append(characterOf(data[i]));
    return text;
}

// Each byte gives one character (low bits) and may start a run (bit 4) in a
// style of its own (bits 5, 6), with an empty run before it (bit 7).
StyledText styledFrom(const uint8_t *data, size_t size)
{
    StyledText text;
    StyleRun run;
    QString pending;
    auto flush = [&] {
        run.setText(pending);
        text.AppendStyleRun(run);
        pending.clear();
    };
    for (size_t i = 0; i < size; ++i) {
        const uint8_t b = data[i];
        if ((b & 0x10) && !pending.isEmpty()) {
            flush();
            run.setBold(b & 0x20);
            run.setSize(b & 0x40 ? 18 : 0);
        }
        if (b & 0x80) {
            if (!pending.isEmpty())
                flush();
            flush();
        }
        pending.append(characterOf(b));
    }
    flush();
    return text;
}

// The occurrences as doInStr steps through them, 0-based.
std::vector<int> occurrences(const QString &text, const QString &search)
{
    std::vector<int> found;
    for (int pos = FindReplaceModule::doInStr(text, search); pos > 0;
         pos = FindReplaceModule::doInStr(pos + int(search.size()), text, search))
        found.push_back(pos - 1);
    return found;
}

// Case respected: the text edited hit by hit, each search resuming after
// the replacement just made.
QString exactReplaceAll(QString text, const QString &search, const QString &replacement)
{
    int pos = FindReplaceModule::inStrCaseSensitive(1, text, search);
    while (pos > 0) {
        text = Left(text, pos - 1) + replacement + Mid(text, pos + int(search.size()));
        pos = FindReplaceModule::inStrCaseSensitive(pos + int(replacement.size()), text, search);
    }
    return text;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkOne(const StyledText &before, const QString &search, const QString &replacement, bool quiet)
{
    const QString text = before.Text();
    const std::vector<int> hits = occurrences(text, search);
    StyledText after = before;
    const int result = quiet ? FindReplaceModule::fastFindReplaceQuietly(after, search, replacement)
                             : FindReplaceModule::fastFindReplace(after, search, replacement, text, false);
    check(result == int(hits.size()));
    if (hits.empty()) {
        check(after == before);
        return;
    }
    const QString expected =
        gCaseSensitive ? exactReplaceAll(text, search, replacement) : ReplaceAll(text, search, replacement);
    check(after.Text() == expected);

    // The runs tile the text; only an empty text has an empty run.
    check(after.StyleRunCount() >= 1);
    int end = 0;
    for (int i = 0; i < after.StyleRunCount(); ++i) {
        const Range range = after.StyleRunRange(i);
        check(range.StartPos == end);
        check(range.Length > 0 || after.Length() == 0);
        end = range.EndPos();
    }
    check(end == after.Length());
    // No run starts or ends inside a surrogate pair.
    for (int i = 0; i < after.StyleRunCount(); ++i)
        check(!hasLoneSurrogate(after.StyleRun(i).Text()));

    // Outside the occurrences every character keeps its style.
    const int delta = int(replacement.size()) - int(search.size());
    size_t passed = 0;
    for (int pos = 0; pos < int(text.size()); ++pos) {
        while (passed < hits.size() && hits[passed] + int(search.size()) <= pos)
            ++passed;
        if (passed < hits.size() && hits[passed] <= pos)
            continue;
        const int moved = pos + delta * int(passed);
        check(after.styleAt(moved).sameStyle(before.styleAt(pos)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    prepareDocumentReaders();
    if (size < 3)
        return 0;
    // Two bytes give the search text's and the replacement's lengths.
    const size_t searchLength = qMin<size_t>(data[0] % 6, size - 2);
    const size_t replacementLength = qMin<size_t>(data[1] % 9, size - 2 - searchLength);
    const uint8_t *rest = data + 2;
    const QString search = lettersOf(rest, searchLength);
    const QString replacement = lettersOf(rest + searchLength, replacementLength);
    const size_t used = 2 + searchLength + replacementLength;
    const StyledText before = styledFrom(data + used, size - used);

    // The progress window costs far more than the work; a text that would
    // show it goes through the shown form only when the input asks.
    const bool shown = before.StyleRunCount() <= 101 || (data[1] & 0x80);
    for (const bool caseSensitive : {false, true}) {
        gCaseSensitive = caseSensitive;
        checkOne(before, search, replacement, true);
        if (shown)
            checkOne(before, search, replacement, false);
    }
    gCaseSensitive = false;
    drainPostedEvents();
    return 0;
}
