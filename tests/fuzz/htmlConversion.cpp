// A section of any text through the HTML converter: it always ends, its
// fragment stays within a bound of the text's size, and text the user
// typed never reaches the page as a tag unless it was marked as raw HTML
// or written as a link placeholder.
//
// The first byte chooses the options (bit 0 fonts, bit 1 lower case). Every
// byte after it is one fragment of a small table of codes, markers and
// address pieces (low five bits) in one of four styles (the next two).
#include "documentWindowSetup.h"

#include "core/GlobalsModule.h"
#include "export/htmlConvert.h"
#include "platform/StyleRun.h"

#include <cstdint>
#include <cstdlib>

namespace {

const char16_t *const kFragments[32] = {
    u"<C>",    u"<n>",        u"<h>",    u"</H>",     u"&",      u"<",          u">",     u"@",
    u"jo",     u"http://",    u"ftp://", u"mailto:",  u" ",      u"\r",         u"\t",    u"\u2022",
    u"\"",     u"<center>",   u"<HR>",   u"<script>", u"<link ", u"<bookmark ", u"<tab>", u"<insert c>",
    u"\u00E9", u"\U0001F600", u"x.org",  u"&lt;",     u"<p>",    u"a",          u"\0",    u";"};

QString fragment(uint8_t byte)
{
    const char16_t *chars = kFragments[byte & 31];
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
        run.setUnderline(true);
        break;
    case 3:
        run.setTextColor(RGB(200, 0, 0));
        run.setSize(18);
        break;
    default:
        run.setSize(10);
        break;
    }
    return run;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    prepareHTMLExport();
    if (size < 1)
        return 0;
    StyledText text;
    for (size_t i = 1; i < size; ++i)
        text.AppendStyleRun(styleOf(data[i]).withText(fragment(data[i])));

    const bool keepFonts = data[0] & 1;
    const bool lcase = data[0] & 2;
    StyledText walked = text;
    const std::optional<QString> html =
        HTMLconverter::sectionHTML(walked, HTMLconverter::stripPageCodes, keepFonts, lcase, false);
    check(html.has_value());
    check(html->endsWith(QChar(13)));
    // Each character becomes at most a long entity, each run at most its
    // tags, and each of the three link passes at most doubles a word.
    const qsizetype runs = qsizetype(size);
    check(html->size() <= 80 * (text.Length() + runs) + 100);
    const QString typed = text.Text();
    if (!typed.contains(QStringLiteral("<h>"), Qt::CaseInsensitive) && !typed.contains(QChar(0x2022)))
        check(!html->contains(QStringLiteral("<script"), Qt::CaseInsensitive));
    return 0;
}
