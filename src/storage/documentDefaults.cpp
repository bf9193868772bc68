/*
 * Fills the gaps of a freshly loaded document from the application's globals, or from fixed values
 * where a global is missing or unusable. completeLoadedDocument drives most of it: it settles
 * print settings, header, footer and HTML settings first, then brings each section's plain and
 * styled text into agreement, and last bounds fileModule.defaultListIndex. It changes the document
 * in place, and a setting that is already there is kept, apart from a line spacing that cannot be
 * used.
 */
#include "storage/documentDefaults.h"

#include "core/docPrintingClass.h"
#include "core/DocumentModel.h"
#include "core/GlobalsModule.h"
#include "core/HTMLPrefsClass.h"
#include "core/MarginClass.h"
#include "core/PrintGlobals.h"
#include "core/pSnippetClass.h"
#include "platform/StyleRun.h"
#include "platform/XmlNode.h"
#include "storage/documentValues.h"
#include "storage/fileModule.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kFallbackLineSpacing = 1.2;

std::shared_ptr<StyledText> plainStyledText(const QString &text)
{
    auto styled = std::make_shared<StyledText>();
    StyleRun run;
    run.setFont(gDefaultFont);
    run.setSize(gDefaultSize);
    run.setText(text);
    styled->AppendStyleRun(run);
    return styled;
}

} // namespace

std::shared_ptr<HTMLPrefsClass> defaultHTMLPrefs()
{
    auto prefs = std::make_shared<HTMLPrefsClass>();
    prefs->oneFile = true;
    prefs->generateTOC = false;
    prefs->lcase = true;
    prefs->keepFonts = false;
    return prefs;
}

double usableLineSpacing(double spacing)
{
    // NaN, infinity, zero and negative values all fail this test. gTheLeading is put to the same
    // test, so with both unusable the result is 1.2.
    if (std::isfinite(spacing) && spacing > 0)
        return spacing;
    if (std::isfinite(gTheLeading) && gTheLeading > 0)
        return gTheLeading;
    return kFallbackLineSpacing;
}

std::shared_ptr<docPrintingClass> currentPrintSettings()
{
    auto settings = std::make_shared<docPrintingClass>();
    const MarginClass margins = gPrintMargins ? *gPrintMargins : MarginClass{72, 72, 72, 72};
    // The nearest whole point, within what a document holds.
    auto whole = [](double points) {
        constexpr double lowest = std::numeric_limits<int>::min();
        constexpr double highest = std::numeric_limits<int>::max();
        // NaN is caught first because clamping lets it through, and clamping comes before rounding
        // so that the result fits an int. 71.6 becomes 72.
        return std::isnan(points) ? 0 : int(std::lround(std::clamp(points, lowest, highest)));
    };
    settings->topMargin = whole(margins.top);
    settings->bottomMargin = whole(margins.bottom);
    settings->leftMargin = whole(margins.left);
    settings->rightMargin = whole(margins.right);
    settings->autoResize = gAutoReduce;
    settings->lineSpacing = usableLineSpacing(gTheLeading);
    settings->sectionsNewPage = gNewPageForSection;
    settings->useFooter = gUseFooter;
    settings->useHeader = gUseHeader;
    return settings;
}

std::shared_ptr<pSnippetClass> defaultHeadFoot(int member)
{
    if (member >= 0 && member < gHeadFoot.size() && gHeadFoot.at(member))
        return std::make_shared<pSnippetClass>(*gHeadFoot.at(member));
    return std::make_shared<pSnippetClass>();
}

void completeLoadedDocument(DocumentModel &w, bool plainSections)
{
    if (!w.docPrint)
        w.docPrint = currentPrintSettings();
    // A spacing that came from the file is checked too: a stored 0 becomes gTheLeading or the
    // fallback.
    w.docPrint->lineSpacing = usableLineSpacing(w.docPrint->lineSpacing);
    for (int member = 0; member < 2; ++member) {
        if (!w.docHeadFoot[size_t(member)])
            w.docHeadFoot[size_t(member)] = defaultHeadFoot(member);
    }
    if (!w.HTMLPrefs)
        w.HTMLPrefs = defaultHTMLPrefs();

    for (qsizetype i = 1; i < w.theText.size(); ++i) {
        const auto &section = w.theText.at(i);
        if (!section)
            continue;
        // Styled text wins when the section has it, and its text overwrites the plain one;
        // otherwise the plain text is the source.
        if (plainSections || !section->sText)
            section->sText = plainStyledText(section->text);
        else
            section->text = section->sText->Text();
    }

    // Slot 0 is not a section, while rows count from 0: with 3 sections an index of 7 becomes 2,
    // and with none it becomes 0.
    const int sections = int(w.theText.size()) - 1;
    fileModule.defaultListIndex = sections > 0 ? qBound(0, fileModule.defaultListIndex, sections - 1) : 0;
}

bool hasStyleElements(const XmlNode &stylesheets)
{
    for (XmlNode child = stylesheets.FirstChild(); child; child = child.NextSibling()) {
        if (isNamed(child, QStringLiteral("Style")))
            return true;
    }
    return false;
}
