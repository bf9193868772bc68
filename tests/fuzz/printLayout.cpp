// Any text with any styles on any page: the layout must end, and the pages it
// makes are bounded by the text. The preview, the counting pass and the
// printing pass agree on the number of pages, and nothing drawn holds half a
// surrogate pair.
#include "core/GlobalsModule.h"
#include "core/PrintGlobals.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"
#include "platform/textFunctions.h"
#include "printing/printJob.h"
#include "printing/printMeasure.h"
#include "printing/PrintSurface.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

class NullSurface : public PrintSurface
{
public:
    int Width() const override { return 612; }
    int Height() const override { return 792; }
    void setStyle(const QString &, int, bool, bool, bool, const Color &) override {}
    // What is drawn never holds half a surrogate pair.
    void drawString(const QString &text, int, int) override
    {
        if (hasLoneSurrogate(text))
            __builtin_trap();
    }
    void drawRule(int, int, int, int, const Color &) override {}
    void clear() override {}
    void NextPage() override { ++sheets; }
    int FirstPage() const override { return first; }
    int LastPage() const override { return last; }
    int sheets = 0;
    int first = 1;
    int last = 9999;
};

struct Reader
{
    const uint8_t *data;
    size_t size;
    size_t at = 0;
    int byte() { return at < size ? data[at++] : 0; }
    int signedWord() { return int(int16_t(uint16_t(byte() << 8 | byte()))); }
};

int sizeFrom(int code)
{
    switch (code % 8) {
    case 0:
        return 0;
    case 1:
        return -code;
    case 2:
        return INT_MAX - code;
    case 3:
        return INT_MIN + code;
    default:
        return code % 100;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Longer texts only add the progress window, which needs a screen.
    if (size > 16000)
        return 0;
    Reader in{data, size};
    FixedAdvanceMeasurer measurer(0.5);
    PrintJob job(measurer);
    job.leftMargin = in.byte() - 64;
    job.topMargin = in.byte() - 64;
    job.pageWidth = in.signedWord();
    job.pageHeight = in.signedWord();
    const double leadings[] = {1.2, 0, -1, 0.5, 5, 1e300, 0.49, 100};
    gTheLeading = leadings[in.byte() % 8];
    gAutoReduce = sizeFrom(in.byte());
    gSectionRange = QStringLiteral("One\tTwo");
    gUseHeader = gUseFooter = true;
    gPrintHeadFoot = {std::make_shared<pSnippetClass>(), std::make_shared<pSnippetClass>()};
    gPrintHeadFoot[0]->s[0] = QStringLiteral("#s");
    gPrintHeadFoot[1]->s[0] = QStringLiteral("#p of ##");
    NullSurface surface;
    surface.first = in.byte() % 8;
    surface.last = surface.first + in.byte() % 8;

    static const char16_t alphabet[16] = {u'a', u'b', u' ', u'.', u'-', u',', u')', 13,
                                          9,    0,    u'<', u'N', u'>', u'n', u'"', u'\u201D'};
    // Bytes from 0x80: a letter, a character outside the BMP or a combining mark.
    static const char16_t *const beyond[4] = {u"x", u"x", u"\U0001F600", u"\u0301"};
    auto styled = std::make_shared<StyledText>();
    while (in.at < in.size && styled->StyleRunCount() < 250) {
        const int head = in.byte();
        StyleRun run;
        run.setSize(sizeFrom(in.byte()));
        run.setBold(head & 1);
        run.setItalic(head & 2);
        QString text;
        for (int k = head >> 2; k > 0 && in.at < in.size; --k) {
            const int c = in.byte();
            if (c >= 0xF0)
                text += QStringLiteral("<N>");
            else if (c & 0x80)
                text += QString::fromUtf16(beyond[(c >> 5) & 3]);
            else
                text += QChar(alphabet[c % 16]);
        }
        run.setText(text);
        styled->AppendStyleRun(run);
    }
    gTheStyledText = styled;
    gTheText = styled->Text() + QChar(13);
    const qsizetype length = gTheText.size();

    job.buildDoc();
    const int previewed = job.totalPages;
    // Each page needs a character of its own, or the return of an empty
    // paragraph on a page too narrow for anything.
    if (previewed < 1 || previewed > 2 * length + 1)
        __builtin_trap();
    for (int p = 1; p <= previewed; ++p)
        if (!job.pages.at(p) || job.pages.at(p)->lines.size() < 2)
            __builtin_trap(); // every page has a line
    // The layout ends on its last page that holds text, or on its one page.
    if (previewed > 1) {
        bool text = false;
        for (const auto &line : job.pages.at(previewed)->lines)
            for (qsizetype k = 1; line && k < line->s.size(); ++k)
                for (QChar c : line->s[k])
                    text = text || c != QChar(13);
        if (!text)
            __builtin_trap();
    }

    job.printDoc(surface, false);
    if (job.totalPages != previewed)
        __builtin_trap(); // printing breaks where the preview does
    job.printDoc(surface, true);
    if (surface.sheets > previewed)
        __builtin_trap();

    resetPrintGlobals();
    return 0;
}
