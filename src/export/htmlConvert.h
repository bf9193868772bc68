#pragma once

#include <QString>

#include <functional>
#include <optional>

class StyledText;

// A section's styled text as an HTML fragment: the codes and entities
// first, while the text is still styled, then the runs as tags.
struct HTMLconverter
{
    // Takes the inline codes a page does not show out of a section's styled
    // text.
    using CodeStripper = std::function<void(StyledText &)>;

    // The stripper of every export of a document's sections: page breaks and
    // centring, bookmarks and tabs, links and inserts go; the marked-HTML
    // markers stay for the page to show the passages as written.
    static void stripPageCodes(StyledText &styled);

    // The run walk: each run of styled as font and style tags around its text,
    // returns as paragraph marks. With showProgress the open progress window
    // moves at most once a run, one step per 500 characters written.
    static QString HTMLFromRuns(const StyledText &styled, bool keepFonts, bool lcase, bool showProgress);

    // A section's styled text as an HTML fragment ending in a return: centring
    // and rules marked, the codes stripped (by stripCodes when given), the
    // entities written, the runs walked and the hidden markup made tags again.
    // styled is left as the text the runs were walked over. Nothing when a
    // step fails: the caller leaves the section out and says so.
    static std::optional<QString> sectionHTML(StyledText &styled, const CodeStripper &stripCodes,
                                              bool keepFonts, bool lcase, bool showProgress);
};
