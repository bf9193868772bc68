/*
 * Joins a document's chosen sections into one styled text and hands it back, leaving the caller to
 * show or discard it. chosenText is the entry for exports and copies: it takes a lone section as
 * stored, sends several through combine, then expands insert codes in the result. combine appends
 * section after section, each with a separator run built by dividerStyleRun from the model's
 * stylesheet. An empty optional means stopped or, from chosenText, nothing chosen.
 */
#include "sections/sectionCombiner.h"

#include "core/DocumentModel.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_dates.h"
#include "core/progressWindow.h"
#include "core/styledTextModule.h"
#include "core/TextClass.h"
#include "platform/StyleRun.h"
#include "sections/sectionStyles.h"
#include "text/inlineCodes.h"

namespace {

// Above this many sections the combining shows its progress.
constexpr int kQuietCombineLimit = 25;
constexpr int kProgressStep = 5;

} // namespace

namespace sectionCombiner {

StyleRun dividerStyleRun(const DocumentModel &model, const QString &text)
{
    StyleRun run;
    run.setText(text);
    if (gDefaultDividerStyle.compare(QStringLiteral("<None>"), Qt::CaseInsensitive) == 0)
        return run;
    // A divider style name missing from the stylesheet gives 0, just as an empty name does, so
    // both fall through to the document's default style.
    int index =
        gDefaultDividerStyle.isEmpty() ? 0 : sectionStyleIndex(model.theStylesheet, gDefaultDividerStyle);
    // An empty name means the document has no default style, even when a
    // style has no name either.
    if (index < 1)
        index = model.defaultStyle.isEmpty() ? 0 : sectionStyleIndex(model.theStylesheet, model.defaultStyle);
    const std::shared_ptr<styleClass> style = sectionStyleAt(model.theStylesheet, index);
    if (!style) {
        // No style to take: a plain run in the default font.
        run.setFont(gDefaultFont);
        run.setSize(gDefaultSize);
        return run;
    }
    run.setBold(style->bold);
    run.setItalic(style->italic);
    run.setUnderline(style->underline);
    run.setSize(style->textSize);
    run.setFont(style->textFont);
    run.setTextColor(style->textColor);
    return run;
}

std::optional<StyledText> combine(const DocumentModel &model, const QList<std::shared_ptr<TextClass>> &chosen,
                                  const QString &kind, int names, const std::function<void(bool)> &holdTimers)
{
    auto result = std::make_shared<StyledText>();
    // Nothing chosen yields an empty text, not the empty optional that means stopped; it also
    // keeps chosen.first() below from running on an empty list.
    if (chosen.isEmpty())
        return std::move(*result);
    const QString endOfLine(QChar(13));
    const QString sectionMark(QChar(0));
    const bool combined = kind == QStringLiteral("COMBINE");
    const bool print = kind == QStringLiteral("PRINT");

    // The progress window lets events run: the timers wait meanwhile.
    std::optional<ProgressScope> progress;
    // names counts the range's names, not the records found, so 26 names show progress even if
    // fewer sections match.
    if (names > kQuietCombineLimit) {
        if (holdTimers)
            holdTimers(true);
        progress.emplace(QStringLiteral("Combining Sections..."), QString(), names);
    }
    // Releases the timers only if they were held above. Every return after the hold must come
    // through here, or the timers stay held.
    const auto finish = [&holdTimers, &progress] {
        if (progress) {
            progress->stop();
            if (holdTimers)
                holdTimers(false);
        }
    };
    // A true answer has already closed the progress and released the timers, so the caller only
    // has to return.
    const auto stopped = [&progress, &finish] {
        if (!progress || !progress->stopRequested())
            return false;
        finish();
        return true;
    };

    const TextClass &first = *chosen.first();
    QString leading;
    if (print)
        leading = sectionMark;
    else if (!combined)
        leading = returnSectionDivider(first.name);
    if (progress)
        progress->update(first.name, 1);
    if (stopped())
        return std::nullopt;
    appendStyledText(result, first.sText ? first.sText : std::make_shared<StyledText>(),
                     dividerStyleRun(model, leading));

    for (qsizetype i = 1; i < chosen.size(); ++i) {
        const TextClass &section = *chosen.at(i);
        // Progress moves, and a stop is noticed, at the 5th, 10th, 15th section and so on (i = 4,
        // 9, 14). This comes before the skip below, so empty sections count too.
        if (progress && (i + 1) % kProgressStep == 0) {
            progress->update(section.name + QStringLiteral("..."), kProgressStep);
            if (stopped())
                return std::nullopt;
        }
        if (section.text.isEmpty() && !print)
            continue;
        QString separator;
        if (combined)
            separator = endOfLine;
        else if (print)
            separator = endOfLine + sectionMark + (gNewPageForSection ? QStringLiteral("<N>") : QString());
        else
            separator = returnSectionDivider(section.name);
        appendStyledText(result, section.sText ? section.sText : std::make_shared<StyledText>(),
                         dividerStyleRun(model, separator));
    }

    // A stop asked for after the last check still discards the whole text.
    if (progress) {
        progress->update(QStringLiteral("Merging Sections..."), 0);
        if (stopped())
            return std::nullopt;
        progressWindow()->resetMax(0);
    }
    finish();
    return std::move(*result);
}

std::optional<StyledText> chosenText(const DocumentModel &model,
                                     const QList<std::shared_ptr<TextClass>> &chosen, const QString &kind,
                                     int names, const std::function<void(bool)> &holdTimers, int &count)
{
    if (chosen.isEmpty())
        return std::nullopt;
    std::optional<StyledText> text;
    if (chosen.size() > 1)
        text = combine(model, chosen, kind, names, holdTimers);
    else if (chosen.first()->sText)
        text = *chosen.first()->sText;
    else
        text.emplace();
    // Stopped, count keeps the caller's earlier value.
    if (!text)
        return std::nullopt;
    count = 0;
    // Expansion works on the copy in text, not on the section's own record.
    inlineCodes::expandInserts(*text, model, count);
    return text;
}

} // namespace sectionCombiner
