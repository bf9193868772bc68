// A section's styled text as an HTML fragment: the inline codes converted
// or stripped and the entities written while the text is still styled, so
// every run already counts its entities; then each run as font and style
// tags around its text, and last the markup the entities hid (links,
// placeholders, centring, raw passages) turned back into tags.
#include "export/htmlConvert.h"

#include "core/GlobalsModule.h"
#include "core/GlobalsModule_dates.h"
#include "core/progressWindow.h"
#include "export/htmlCharacters.h"
#include "export/htmlLinks.h"
#include "export/RTFexporter.h"
#include "platform/EditField.h"
#include "platform/RuntimeException.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"
#include "text/inlineCodes.h"

#include <cmath>

namespace {

const QChar kReturn(13);
// What a run without a face or size of its own is taken for: no attribute.
const QString kDefaultFace = QStringLiteral("Geneva");
constexpr int kDefaultHTMLSize = 2;
constexpr int kFallbackPoints = 12;
// The progress bar moves one step for this many characters written.
constexpr double kCharactersPerStep = 500.0;
constexpr int kStepsPerReport = 16;

QString twoHexDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

// The HTML size of a run of points, after the print adjustment: half the
// points less three, truncated, within 1 to 7.
int htmlSize(int points)
{
    const int size = int(std::trunc((points + gAutoReduce) / 2.0 - 3.0));
    return qBound(1, size, 7);
}

// The runs as a work field keeps them: none empty, neighbours of one style
// joined. The run walk writes a tag pair for every run it is given.
StyledText asAFieldKeepsIt(const StyledText &styled)
{
    EditField work;
    work.setStyledText(styled);
    return work.StyledText();
}

} // namespace

void HTMLconverter::stripPageCodes(StyledText &styled)
{
    inlineCodes::removeCodes(styled);
    inlineCodes::removeBookmarkCodes(styled);
    inlineCodes::removeInsertCodes(styled);
}

QString HTMLconverter::HTMLFromRuns(const StyledText &styled, bool keepFonts, bool lcase, bool showProgress)
{
    const auto named = [lcase](const char *upper) {
        const QString text = QString::fromLatin1(upper);
        return lcase ? text.toLower() : text;
    };
    const QString paragraphMark = named("<P>") + kReturn;
    const QString fontOpen = named("<FONT");
    const QString fontClose = named("</FONT>");
    const QString colourName = named(" COLOR=#");
    const QString sizeName = named(" SIZE=");
    const QString faceName = named(" FACE=");
    // The style tags of each of the eight bit sets, opened in the order of
    // their letters and closed the other way round.
    QString opening[8];
    QString closing[8];
    for (int bits = 0; bits < 8; ++bits) {
        const QString letterList = getStyle(bits);
        const QStringList letters = letterList.isEmpty() ? QStringList() : letterList.split(QLatin1Char(','));
        for (const QString &letter : letters) {
            const QString name = lcase ? letter.toLower() : letter;
            opening[bits] += QLatin1Char('<') + name + QLatin1Char('>');
            closing[bits].prepend(QStringLiteral("</") + name + QLatin1Char('>'));
        }
    }
    // Classic font numbers name no face, so pages carry none and keep the
    // reader's own font.
    QString face = RTFexporter::NumToFont2(0);
    if (face.isEmpty())
        face = kDefaultFace;
    const QString faceAttribute = face.compare(kDefaultFace, Qt::CaseInsensitive) == 0
                                      ? QString()
                                      : faceName + QLatin1Char('"') + face + QLatin1Char('"');

    const QString text = styled.Text();
    QString out;
    out.reserve(text.size() + text.size() / 4);
    QString attributes;
    int steps = 0;
    int unreported = 0;
    for (int i = 0; i < styled.StyleRunCount(); ++i) {
        const Range range = styled.StyleRunRange(i);
        // The attributes only: the characters are read from the text.
        const StyleRun run = styled.StyleRunStyle(i);
        attributes.clear();
        if (keepFonts) {
            // The runs keep 8-bit channels; as 16-bit components (each byte
            // twice) they scale back to the same bytes.
            const Color colour = run.TextColor();
            const int red = RTFexporter::normalizeColor(colour.Red() * 257);
            const int green = RTFexporter::normalizeColor(colour.Green() * 257);
            const int blue = RTFexporter::normalizeColor(colour.Blue() * 257);
            if (red != 0 || green != 0 || blue != 0)
                attributes += colourName + twoHexDigits(red) + twoHexDigits(green) + twoHexDigits(blue);
            const int points =
                run.Size() > 0 ? run.Size() : (gDefaultSize > 0 ? gDefaultSize : kFallbackPoints);
            const int size = htmlSize(points);
            if (size != kDefaultHTMLSize)
                attributes += sizeName + QString::number(size);
            attributes += faceAttribute;
        }
        if (!attributes.isEmpty())
            out += fontOpen + attributes + QLatin1Char('>');
        const int bits = (run.Bold() ? 1 : 0) | (run.Italic() ? 2 : 0) | (run.Underline() ? 4 : 0);
        out += opening[bits];
        const QStringView chars = QStringView(text).mid(range.StartPos, range.Length);
        qsizetype copied = 0;
        for (qsizetype at = chars.indexOf(kReturn); at >= 0; at = chars.indexOf(kReturn, copied)) {
            out += chars.mid(copied, at - copied);
            out += paragraphMark;
            copied = at + 1;
        }
        out += chars.mid(copied);
        out += closing[bits];
        if (!attributes.isEmpty())
            out += fontClose;
        // One step per run at most, while fewer steps were made than the
        // output's length allows; the steps reach the window a bunch at a
        // time, as a window redrawn for every step would cost more than the
        // conversion.
        if (showProgress && steps < out.size() / kCharactersPerStep) {
            ++steps;
            if (++unreported >= kStepsPerReport) {
                progressWindow()->updateProgress(QString(), unreported);
                unreported = 0;
            }
        }
    }
    if (unreported > 0)
        progressWindow()->updateProgress(QString(), unreported);
    return out;
}

std::optional<QString> HTMLconverter::sectionHTML(StyledText &styled, const CodeStripper &stripCodes,
                                                  bool keepFonts, bool lcase, bool showProgress)
{
    try {
        styled = asAFieldKeepsIt(styled);
        HTMLlinks::changeCtoCenter(styled);
        if (stripCodes)
            stripCodes(styled);
        HTMLcharacters::replaceSpecialChars(styled);
        styled = asAFieldKeepsIt(styled);
        // An empty section has no run with characters to write.
        QString html =
            styled.Length() == 0 ? QString() : HTMLFromRuns(styled, keepFonts, lcase, showProgress);
        html = HTMLlinks::HTMLMakeMarkedLinksHot(html, lcase);
        html = HTMLlinks::HTMLConvertBookmarks(html, lcase);
        html = HTMLlinks::HTMLConvertCentertags(html, lcase);
        html = HTMLlinks::HTMLUnconvertMarkedHTML(html);
        html += kReturn;
        return html;
    } catch (const RuntimeException &) {
        return std::nullopt;
    }
}
