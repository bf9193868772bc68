#include "docwindow/docWindow.h"

#include "core/GlobalsModule.h"
#include "core/GlobalsModule_dates.h"
#include "core/progressWindow.h"
#include "core/styledTextModule.h"
#include "platform/Listbox.h"
#include "sections/RangeDialog.h"
#include "sections/sectionStyles.h"
#include "text/myEditClass.h"

#include <optional>
#include <QHash>
#include <QPointer>
#include <QSet>

namespace {

const QString kTab = QString(QChar(9));
// Above this many sections the combining shows its progress.
constexpr int kQuietCombineLimit = 25;
constexpr int kProgressStep = 5;

int countFields(const QString &range)
{
    return range.isEmpty() ? 0 : int(range.count(kTab)) + 1;
}

} // namespace

QList<std::shared_ptr<TextClass>> docWindow::chosenSections() const
{
    QList<std::shared_ptr<TextClass>> chosen;
    if (theText.size() < 2 || gSectionRange.isEmpty())
        return chosen;
    // The records the range dialog was answered with, while they still
    // stand for this range and are all still in the document.
    if (!m_rangeChoice.isEmpty() && m_rangeChoiceText == gSectionRange) {
        bool present = true;
        for (const auto &section : m_rangeChoice)
            present = present && sectionNumberOf(section) > 0;
        if (present)
            return m_rangeChoice;
    }
    // Otherwise each name takes the first section of that name not taken
    // yet, so a name given twice stands for two sections; a name that names
    // none is left out, never stood in for by another section.
    QHash<QString, QList<int>> byName;
    for (int i = theText.size() - 1; i >= 1; --i) {
        if (theText.at(i))
            byName[theText.at(i)->name.toCaseFolded()].append(i);
    }
    for (const QString &name : gSectionRange.split(kTab)) {
        const auto found = byName.find(name.toCaseFolded());
        if (found != byName.end() && !found->isEmpty())
            chosen.append(theText.at(found->takeLast()));
    }
    return chosen;
}

StyleRun docWindow::createSectionDividerStyleRun(const QString &text) const
{
    StyleRun run;
    run.setText(text);
    if (gDefaultDividerStyle.compare(QStringLiteral("<None>"), Qt::CaseInsensitive) == 0)
        return run;
    int index = gDefaultDividerStyle.isEmpty() ? 0 : sectionStyleIndex(theStylesheet, gDefaultDividerStyle);
    if (index < 1)
        index = returnDefaultStyle();
    const std::shared_ptr<styleClass> style = sectionStyleAt(theStylesheet, index);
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

bool docWindow::loadChosenSections(const QString &kind)
{
    const QList<std::shared_ptr<TextClass>> chosen = chosenSections();
    if (chosen.isEmpty())
        return false;
    if (chosen.size() > 1) {
        exportKind = kind;
        if (!combineSections())
            return false;
    } else {
        const auto &section = chosen.first();
        assignStyledText(hiddenEdit4.get(), section->sText ? section->sText : std::make_shared<StyledText>());
    }
    nestedCount = 0;
    HTMLHandleInsert();
    return true;
}

bool docWindow::combineSections()
{
    const QList<std::shared_ptr<TextClass>> chosen = chosenSections();
    auto result = std::make_shared<StyledText>();
    if (chosen.isEmpty()) {
        assignStyledText(hiddenEdit4.get(), result);
        return true;
    }
    const QString endOfLine(QChar(13));
    const QString sectionMark(QChar(0));
    const bool combine = exportKind == QStringLiteral("COMBINE");
    const bool print = exportKind == QStringLiteral("PRINT");
    const int count = countFields(gSectionRange);

    // The progress window lets events run: the timers wait meanwhile.
    std::optional<ProgressScope> progress;
    if (count > kQuietCombineLimit) {
        suspendTimers(true);
        progress.emplace(QStringLiteral("Combining Sections..."), QString(), count);
    }
    const auto finish = [this, &progress] {
        if (progress) {
            progress->stop();
            suspendTimers(false);
        }
    };
    // Stopped, the work field keeps no part of the sections, so that no
    // caller can take half a combination for the whole.
    const auto stopped = [this, &progress, &finish] {
        if (!progress || !progress->stopRequested())
            return false;
        hiddenEdit4->setText(QString());
        finish();
        return true;
    };

    const TextClass &first = *chosen.first();
    QString leading;
    if (print)
        leading = sectionMark;
    else if (!combine)
        leading = returnSectionDivider(first.name);
    if (progress)
        progress->update(first.name, 1);
    if (stopped())
        return false;
    appendStyledText(result, first.sText ? first.sText : std::make_shared<StyledText>(),
                     createSectionDividerStyleRun(leading));

    for (qsizetype i = 1; i < chosen.size(); ++i) {
        const TextClass &section = *chosen.at(i);
        if (progress && (i + 1) % kProgressStep == 0) {
            progress->update(section.name + QStringLiteral("..."), kProgressStep);
            if (stopped())
                return false;
        }
        // An empty section leaves no trace, not even its separator; in
        // print its marker stays, so that each section marker still meets
        // the name the print window gives it.
        if (section.text.isEmpty() && !print)
            continue;
        QString separator;
        if (combine)
            separator = endOfLine;
        else if (print)
            separator = endOfLine + sectionMark + (gNewPageForSection ? QStringLiteral("<N>") : QString());
        else
            separator = returnSectionDivider(section.name);
        appendStyledText(result, section.sText ? section.sText : std::make_shared<StyledText>(),
                         createSectionDividerStyleRun(separator));
    }

    if (progress) {
        progress->update(QStringLiteral("Merging Sections..."), 0);
        if (stopped())
            return false;
        progressWindow()->resetMax(0);
    }
    assignStyledText(hiddenEdit4.get(), result);
    finish();
    return true;
}

void docWindow::loadSelectionRange()
{
    gDialogReturn = false;
    // A document's range can never name more sections than this.
    constexpr int kMostNamesRead = 10000;
    QSet<QString> ticked;
    QString rest = theSectionRange;
    for (int read = 0; !rest.isEmpty() && read <= kMostNamesRead; ++read)
        ticked.insert(nthFieldFast(rest, kTab).toCaseFolded());

    RangeDialog *dialog = RangeDialog::instance();
    dialog->originalList = Dictionary();
    QList<std::shared_ptr<TextClass>> rows;
    rows.reserve(theText.size());
    for (int i = 1; i < theText.size(); ++i) {
        const std::shared_ptr<TextClass> &section = theText.at(i);
        const QString name = section ? section->name : QString();
        const bool on = ticked.contains(name.toCaseFolded());
        dialog->originalList.setValue(name, on);
        dialog->ListBox1().AddRow(on ? QStringLiteral("\u221A") : QStringLiteral(" "));
        dialog->ListBox1().setCell(dialog->ListBox1().LastIndex(), 1, name);
        rows.append(section);
    }
    const QPointer<RangeDialog> shown(dialog);
    dialog->ShowModal();

    m_rangeChoice.clear();
    m_rangeChoiceText.clear();
    if (gDialogReturn) {
        gSectionRange.clear();
        return;
    }
    theSectionRange = gSectionRange;
    // The ticked rows are the sections themselves, namesakes told apart.
    if (shown) {
        for (const int row : shown->chosenRows()) {
            if (row >= 0 && row < rows.size())
                m_rangeChoice.append(rows.at(row));
        }
        m_rangeChoiceText = gSectionRange;
    }
}
