#pragma once

#include "platform/StyledText.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DocumentModel;
class StyleRun;
class TextClass;

// The chosen sections of a document as one styled text, for an export, a
// copy, a merge or a print, with no window. The window gathers the choice
// (its range and the records the range dialog was answered with) and shows
// the result in its work field.
//
//     const std::optional<StyledText> all =
//         sectionCombiner::combine(model, chosen, QStringLiteral("TEXT"), names, holdTimers);
//     if (!all)
//         return; // stopped: leave the document as it was
namespace sectionCombiner {

// A divider's run: text in the style gDefaultDividerStyle names, else the
// document's default style, else the default font and size; plain under
// "<None>".
StyleRun dividerStyleRun(const DocumentModel &model, const QString &text);

// The chosen sections in order, joined by kind: "COMBINE" a return between
// them; "PRINT" each after a section marker (character 0), a page break
// "<N>" after it too with gNewPageForSection; any other kind each under its
// divider line. A section with no text leaves no trace, not even its
// separator, except in print, where its marker stays so that each marker
// meets the name the print gives it. Past 25 names in the range (names),
// the progress window shows the combining, holdTimers(true) before it and
// holdTimers(false) after it, as the window's timers wait meanwhile; when
// the user stops it, nothing.
std::optional<StyledText> combine(const DocumentModel &model, const QList<std::shared_ptr<TextClass>> &chosen,
                                  const QString &kind, int names,
                                  const std::function<void(bool)> &holdTimers);

// What an export or copy of the chosen sections starts from: one section's
// stored styled text, or several combined by kind, with their insert codes
// expanded (counted in count, set to 0 first). Nothing when none is chosen
// or the combining was stopped.
std::optional<StyledText> chosenText(const DocumentModel &model,
                                     const QList<std::shared_ptr<TextClass>> &chosen, const QString &kind,
                                     int names, const std::function<void(bool)> &holdTimers, int &count);

} // namespace sectionCombiner
