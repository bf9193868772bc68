// The markup that has to survive the entities: centre and page-break codes
// written as tags before the escaping and turned back into tags after it,
// the link placeholders of separate pages, the raw-HTML passages the user
// marked, and addresses made into links.
//
// A section may hold a whole book and thousands of addresses, so each
// conversion is one forward scan into a new text: a marker once converted
// is never looked at again, which is where searching again after each
// change would have found the next one.
#include "export/htmlLinks.h"

#include "export/htmlSpans.h"

#include "platform/StyledText.h"
#include "platform/StyleRun.h"

#include <QHash>
#include <QStringMatcher>

#include <vector>

namespace {

const QChar kReturn(13);
constexpr QLatin1StringView kCentreMarker("&lt;center&gt;");
constexpr QLatin1StringView kRuleMarker("&lt;HR&gt;");
constexpr QLatin1StringView kParagraphMark("<p>");
constexpr QStringView kLinkOpener(u"&lt;\u2022");
constexpr QStringView kLinkCloser(u"&lt;/\u2022&gt;");
constexpr QStringView kRawOpener(u"&lt;h&gt;");
constexpr QStringView kRawCloser(u"&lt;/h&gt;");

// Searches that ignore case, made once: a book-length fragment is searched
// for each marker from end to end.
const QStringMatcher &matcher(QStringView pattern)
{
    static thread_local QHash<QString, QStringMatcher> made;
    const QString key = pattern.toString();
    auto found = made.find(key);
    if (found == made.end())
        found = made.insert(key, QStringMatcher(key, Qt::CaseInsensitive));
    return found.value();
}

qsizetype findIgnoringCase(QStringView text, QStringView pattern, qsizetype from)
{
    return matcher(pattern).indexIn(text, from);
}

template <typename Marker> bool markerAt(QStringView text, qsizetype at, Marker marker)
{
    return at + marker.size() <= text.size() &&
           text.mid(at, marker.size()).compare(marker, Qt::CaseInsensitive) == 0;
}

QString tag(const char *lower, bool lcase)
{
    const QString text = QString::fromLatin1(lower);
    return lcase ? text : text.toUpper();
}

// The word around at, bounded as a mail or web address is: to the left up
// to a blank, Return or ">" (the text before floor has been made a link,
// which ends in ">"), to the right from the character after at up to a
// blank, Return or "<". False when either side holds fewer than two
// characters.
bool addressAround(QStringView text, qsizetype floor, qsizetype at, qsizetype &start, qsizetype &end)
{
    start = at;
    while (start > floor) {
        const QChar c = text[start - 1];
        if (c == QLatin1Char(' ') || c == kReturn || c == QLatin1Char('>'))
            break;
        --start;
    }
    if (at - start < 2)
        return false;
    end = at + 1;
    while (end < text.size()) {
        const QChar c = text[end];
        if (c == QLatin1Char(' ') || c == kReturn || c == QLatin1Char('<'))
            break;
        ++end;
    }
    return end - at >= 2;
}

// The first scheme ("@", or letters ending in "://", any letter case) from
// from on. The "://" or "@" is found first, as a plain search finds it fast
// however long the text, and the letters before it are checked after.
qsizetype findScheme(QStringView s, QStringView scheme, qsizetype from)
{
    if (scheme.size() == 1)
        return s.indexOf(scheme.front(), from);
    static constexpr QStringView kSeparator(u"://");
    const qsizetype letters = scheme.size() - kSeparator.size();
    // Prose holds few colons: each is found by a search for the one
    // character, far faster than a search for the three.
    const auto separatorFrom = [s](qsizetype at) {
        for (at = s.indexOf(kSeparator.front(), at); at >= 0; at = s.indexOf(kSeparator.front(), at + 1)) {
            if (s.mid(at).startsWith(kSeparator))
                return at;
        }
        return qsizetype(-1);
    };
    for (qsizetype at = separatorFrom(from + letters); at >= 0; at = separatorFrom(at + 1)) {
        const qsizetype start = at - letters;
        if (s.mid(start, letters).compare(scheme.first(letters), Qt::CaseInsensitive) == 0)
            return start;
    }
    return -1;
}

enum class AddressKind { Mail, Web };

// One link pass: every occurrence of scheme found, the word around the
// character offset after its start taken as the address.
QString linkPass(const QString &s, QStringView scheme, qsizetype offset, AddressKind kind, bool lcase)
{
    QString out;
    qsizetype emitted = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype found = findScheme(s, scheme, from);
        if (found < 0)
            break;
        qsizetype start = 0;
        qsizetype end = 0;
        if (!addressAround(s, emitted, found + offset, start, end)) {
            // The mail pass looks again two characters on, the others
            // after the scheme.
            from = found + (kind == AddressKind::Mail ? 2 : scheme.size());
            continue;
        }
        if (emitted == 0)
            out.reserve(s.size() + s.size() / 4);
        QString word = s.mid(start, end - start);
        if (word.size() >= 8 && word.startsWith(QLatin1StringView("&lt;"), Qt::CaseInsensitive) &&
            word.endsWith(QLatin1StringView("&gt;"), Qt::CaseInsensitive))
            word = word.mid(4, word.size() - 8);
        QString target = word;
        if (kind == AddressKind::Mail && !word.contains(QLatin1StringView("mailto:"), Qt::CaseInsensitive))
            target.prepend(tag("mailto:", lcase));
        target.replace(QLatin1Char('"'), QLatin1StringView("%22"));
        out += QStringView(s).mid(emitted, start - emitted);
        out += tag("<a href=", lcase) + QLatin1Char('"') + target + QLatin1Char('"') + QLatin1Char('>') +
               word + tag("</a>", lcase);
        emitted = end;
        from = end;
    }
    if (emitted == 0)
        return s;
    out += QStringView(s).mid(emitted);
    return out;
}

} // namespace

void HTMLlinks::changeCtoCenter(StyledText &styled)
{
    const QString text = styled.Text();
    std::vector<Replacement> replacements;
    for (qsizetype at = text.indexOf(QLatin1Char('<')); at >= 0; at = text.indexOf(QLatin1Char('<'), at)) {
        if (markerAt(text, at, QLatin1StringView("<C>"))) {
            replacements.push_back({at, 3, QStringLiteral("<CENTER>")});
            at += 3;
        } else if (markerAt(text, at, QLatin1StringView("<N>"))) {
            replacements.push_back({at, 3, QStringLiteral("<HR>")});
            at += 3;
        } else {
            ++at;
        }
    }
    if (!replacements.empty())
        styled = replaceSpans(styled, replacements);
}

QString HTMLlinks::HTMLConvertCentertags(const QString &s, bool lcase)
{
    const QString open = tag("<center>", lcase);
    const QString close = tag("</center>", lcase);
    const QString rule = tag("<hr>", lcase);
    QString out;
    out.reserve(s.size());
    // Centred passages opened since the last paragraph mark: each ends with
    // its line, before the mark.
    int openPassages = 0;
    qsizetype copied = 0;
    for (qsizetype at = 0; at < s.size(); ++at) {
        // Only "&lt;" opens a marker, and "<" a paragraph mark only while
        // a passage is open: every other tag and entity is passed at once,
        // and outside a passage the search goes straight to the next "&".
        if (openPassages == 0 && (at = s.indexOf(QLatin1Char('&'), at)) < 0)
            break;
        const QChar c = s[at];
        if (c == QLatin1Char('&')) {
            if (at + 1 >= s.size() || (s[at + 1] != QLatin1Char('l') && s[at + 1] != QLatin1Char('L')))
                continue;
        } else if (c != QLatin1Char('<') || openPassages == 0) {
            continue;
        }
        QString replacement;
        qsizetype length = 0;
        if (markerAt(s, at, kCentreMarker)) {
            replacement = open;
            length = kCentreMarker.size();
            ++openPassages;
        } else if (markerAt(s, at, kRuleMarker)) {
            replacement = rule;
            length = kRuleMarker.size();
        } else if (openPassages > 0 && markerAt(s, at, kParagraphMark)) {
            for (; openPassages > 0; --openPassages)
                replacement += close;
            replacement += QStringView(s).mid(at, kParagraphMark.size());
            length = kParagraphMark.size();
        } else {
            continue;
        }
        out += QStringView(s).mid(copied, at - copied);
        out += replacement;
        at += length - 1;
        copied = at + 1;
    }
    out += QStringView(s).mid(copied);
    return out;
}

QString HTMLlinks::HTMLConvertBookmarks(const QString &s, bool lcase)
{
    QString out;
    qsizetype copied = 0;
    for (;;) {
        const qsizetype opener = findIgnoringCase(s, kLinkOpener, copied);
        if (opener < 0)
            break;
        const qsizetype closer = findIgnoringCase(s, kLinkCloser, opener + kLinkOpener.size());
        // Without a closer no later opener has one either: they all stay.
        if (closer < 0)
            break;
        if (copied == 0)
            out.reserve(s.size());
        QString span = s.mid(opener, closer + kLinkCloser.size() - opener);
        span.replace(QLatin1StringView("&lt;"), QLatin1StringView("<"), Qt::CaseInsensitive);
        span.replace(QLatin1StringView("&gt;"), QLatin1StringView(">"), Qt::CaseInsensitive);
        span.replace(QChar(0x2022), lcase ? QLatin1Char('a') : QLatin1Char('A'));
        span.replace(QLatin1StringView("href"), tag("href", lcase), Qt::CaseInsensitive);
        out += QStringView(s).mid(copied, opener - copied);
        out += span;
        copied = closer + kLinkCloser.size();
    }
    if (copied == 0)
        return s;
    out += QStringView(s).mid(copied);
    return out;
}

QString HTMLlinks::HTMLMakeLinksHot(const QString &s, bool lcase)
{
    // The offsets put the word's split just after "@", and on the second
    // "/" of the web scheme and the last "/" of the file-transfer one, so a
    // bare "ftp://" has too little after the split to be a word.
    QString result = linkPass(s, u"@", 0, AddressKind::Mail, lcase);
    result = linkPass(result, u"http://", 5, AddressKind::Web, lcase);
    return linkPass(result, u"ftp://", 5, AddressKind::Web, lcase);
}

QString HTMLlinks::HTMLMakeMarkedLinksHot(const QString &html, bool lcase)
{
    qsizetype opener = findIgnoringCase(html, kRawOpener, 0);
    if (opener < 0)
        return HTMLMakeLinksHot(html, lcase);
    QString out = HTMLMakeLinksHot(html.left(opener), lcase);
    out.reserve(html.size() + html.size() / 4);
    while (opener >= 0) {
        const qsizetype closer = findIgnoringCase(html, kRawCloser, opener + kRawOpener.size());
        if (closer < 0) {
            out += QStringView(html).mid(opener);
            break;
        }
        const qsizetype after = closer + kRawCloser.size();
        const qsizetype next = findIgnoringCase(html, kRawOpener, after);
        const qsizetype stretchEnd = next < 0 ? html.size() : next;
        out += QStringView(html).mid(opener, after - opener);
        out += HTMLMakeLinksHot(html.mid(after, stretchEnd - after), lcase);
        opener = next;
    }
    return out;
}

QString HTMLlinks::HTMLUnconvertMarkedHTML(const QString &html)
{
    QString out;
    qsizetype copied = 0;
    for (;;) {
        const qsizetype opener = findIgnoringCase(html, kRawOpener, copied);
        if (opener < 0)
            break;
        const qsizetype closer = findIgnoringCase(html, kRawCloser, opener);
        const qsizetype end = closer < 0 ? html.size() : closer + kRawCloser.size();
        if (copied == 0)
            out.reserve(html.size());
        QString passage = html.mid(opener, end - opener);
        passage.remove(kRawOpener.toString(), Qt::CaseInsensitive);
        passage.remove(kRawCloser.toString(), Qt::CaseInsensitive);
        passage.replace(QLatin1StringView("&lt;"), QLatin1StringView("<"), Qt::CaseInsensitive);
        passage.replace(QLatin1StringView("&gt;"), QLatin1StringView(">"), Qt::CaseInsensitive);
        out += QStringView(html).mid(copied, opener - copied);
        out += passage;
        copied = end;
    }
    if (copied == 0)
        return html;
    out += QStringView(html).mid(copied);
    return out;
}

StyledText replaceSpans(const StyledText &styled, const std::vector<Replacement> &replacements)
{
    const QString text = styled.Text();
    StyledText result;
    size_t next = 0;
    qsizetype pos = 0;
    for (int i = 0; i < styled.StyleRunCount(); ++i) {
        const Range range = styled.StyleRunRange(i);
        StyleRun run = styled.StyleRunStyle(i);
        QString chars;
        pos = std::max<qsizetype>(pos, range.StartPos);
        while (pos < range.EndPos()) {
            if (next < replacements.size() && replacements[next].start < range.EndPos()) {
                const Replacement &r = replacements[next++];
                chars += QStringView(text).mid(pos, r.start - pos);
                chars += r.text;
                pos = r.start + r.length;
            } else {
                chars += QStringView(text).mid(pos, range.EndPos() - pos);
                pos = range.EndPos();
            }
        }
        run.setText(chars);
        result.AppendStyleRun(run);
    }
    return result;
}
