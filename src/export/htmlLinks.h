#pragma once

#include <QString>

class StyledText;

// The markup of a page that has to survive the entities: centring and rules,
// the link placeholders of separate pages, addresses made links and the
// raw-HTML passages the user marked.
struct HTMLlinks
{
    // Every "<C>" becomes "<CENTER>" and every "<N>" "<HR>", in the style of the
    // code, before the entities are written.
    static void changeCtoCenter(StyledText &styled);
    // The escaped centre markers become "<center>", closed before the next
    // paragraph mark; the escaped rule markers become "<hr>".
    static QString HTMLConvertCentertags(const QString &s, bool lcase);
    // The escaped link placeholders ("&lt;• href=...&lt;/•&gt;") become links.
    static QString HTMLConvertBookmarks(const QString &s, bool lcase);
    // Mail, web and file-transfer addresses become links; a '"' in a target is
    // written "%22", so an address cannot end its attribute.
    static QString HTMLMakeLinksHot(const QString &s, bool lcase);
    // HTMLMakeLinksHot outside the marked raw-HTML passages only.
    static QString HTMLMakeMarkedLinksHot(const QString &html, bool lcase);
    // The marked passages lose their markers and their escaped angle brackets,
    // so they reach the page as the HTML the user wrote.
    static QString HTMLUnconvertMarkedHTML(const QString &html);
};
