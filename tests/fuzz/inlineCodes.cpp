// A few sections of any text through the inline-code passes of an export:
// every pass ends, the expansion stays within what its limits allow, and on
// small inputs each pass gives what the literal select-and-replace gives,
// character for character and style for style, with no run holding half a
// surrogate pair.
//
// The first byte names the four sections (two bits each). Every byte after
// it is one fragment of a small table of code pieces (low five bits) in one
// of four styles (the next two); a byte with the top bit set starts the
// next text: the one the passes work on first, then the sections'.
#include "documentWindowSetup.h"

#include "../text/inlineCodesReference.h"

#include "core/DocumentModel.h"
#include "platform/textFunctions.h"
#include "text/inlineCodes.h"

#include <cstdint>
#include <cstdlib>

namespace {

const char16_t *const kFragments[32] = {
    u"<insert ", u"<INSERT ", u"<insert a>", u"<insert b>", u"<insert c>", u">",          u"<",    u"ins",
    u"ert ",     u"a",        u"\u0301",     u" ",          u"\r",         u"\U0001F600", u"\0",   u"\u212A",
    u"<tab>",    u"<TaB>",    u"<ta",        u"b>",         u"<bookmark ", u"<Bookmark>", u"book", u"mark ",
    u"<link ",   u"<n>",      u"<C>",        u"<h>",        u"</H>",       u"</",         u"h>",   u"\u00DF"};
const char16_t *const kNames[4] = {u"a", u"B", u"A", u"ss"};
constexpr int kSections = 4;
constexpr qsizetype kLargestOutput = 4'000'000;

QString fragment(uint8_t byte)
{
    const char16_t *chars = kFragments[byte & 31];
    // The character 0 is a fragment of its own.
    return chars[0] == 0 ? QString(QChar(0)) : QString::fromUtf16(chars);
}

StyleRun styleOf(uint8_t byte)
{
    StyleRun run;
    switch ((byte >> 5) & 3) {
    case 1:
        run.setBold(true);
        break;
    case 2:
        run.setItalic(true);
        run.setFont(QStringLiteral("Monaco"));
        break;
    case 3:
        run.setTextColor(RGB(200, 0, 0));
        run.setSize(18);
        break;
    default:
        break;
    }
    return run;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// No run holds half a surrogate pair.
bool wellFormed(const StyledText &styled)
{
    for (int i = 0; i < styled.StyleRunCount(); ++i) {
        if (hasLoneSurrogate(styled.StyleRun(i).Text()))
            return false;
    }
    return true;
}

bool sameStyledText(const StyledText &a, const StyledText &b)
{
    return a.Text() == b.Text() &&
           inlineCodesReference::styleOfEachCharacter(a) == inlineCodesReference::styleOfEachCharacter(b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    prepareDocumentReaders();
    if (size < 1)
        return 0;
    StyledText texts[kSections + 1];
    int part = 0;
    for (size_t i = 1; i < size; ++i) {
        if ((data[i] & 0x80) && part < kSections)
            ++part;
        texts[part].AppendStyleRun(styleOf(data[i]).withText(fragment(data[i])));
    }

    // Each expansion puts in at most the longest section. Every code is
    // opened by a "<" of the text it stands in, and no chain repeats a
    // section, so the expansions are at most c0 (1 + c + c^2 + c^3) for c0
    // "<" in the field and at most c in a section, and at most the limit.
    // Inputs that could outgrow memory are left out.
    qsizetype longest = 0;
    qsizetype total = 0;
    qsizetype opens = 0;
    for (int t = 1; t <= kSections; ++t) {
        longest = std::max<qsizetype>(longest, texts[t].Length());
        opens = std::max<qsizetype>(opens, texts[t].Text().count(u'<'));
    }
    for (const StyledText &text : texts)
        total += text.Length();
    const qsizetype expansions = std::min<qsizetype>(inlineCodesReference::kMostExpansions,
                                                     texts[0].Text().count(u'<') *
                                                         (1 + opens + opens * opens + opens * opens * opens));
    const qsizetype bound = texts[0].Length() + expansions * longest;
    if (bound > kLargestOutput)
        return 0;

    DocumentModel doc;
    for (int s = 1; s <= kSections; ++s) {
        auto section = std::make_shared<TextClass>();
        section->name = QString::fromUtf16(kNames[(data[0] >> (2 * (s - 1))) & 3]);
        section->sText = std::make_shared<StyledText>(texts[s]);
        section->text = texts[s].Text();
        doc.theText.append(section);
    }
    StyledText work = texts[0];
    int count = 0;
    inlineCodes::expandInserts(work, doc, count);
    check(count <= inlineCodesReference::kMostExpansions);
    check(work.Length() <= bound);
    check(wellFormed(work));

    // The literal way costs a search of the whole text per code.
    const bool compare = total <= 400 && count <= 40;
    inlineCodesReference::Field reference;
    if (compare) {
        reference.set(texts[0]);
        int referenceCount = 0;
        inlineCodesReference::HTMLHandleInsert(reference, doc.theText, referenceCount);
        check(referenceCount == count);
        check(sameStyledText(reference.edit.StyledText(), work));
    }
    struct Step
    {
        bool (*engine)(StyledText &);
        void (*reference)(inlineCodesReference::Field &);
    };
    const Step steps[] = {{inlineCodes::removeCodes, inlineCodesReference::removeCodes},
                          {inlineCodes::removeBookmarkCodes, inlineCodesReference::removeBookmarkCodes},
                          {inlineCodes::removeInsertCodes, inlineCodesReference::removeInsertCodes},
                          {inlineCodes::removeHCodes, inlineCodesReference::removeHCodes}};
    for (const Step &step : steps) {
        const int before = work.Length();
        step.engine(work);
        check(work.Length() <= before);
        check(wellFormed(work));
        if (compare) {
            step.reference(reference);
            check(sameStyledText(reference.edit.StyledText(), work));
        }
    }
    return 0;
}
