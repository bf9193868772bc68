#include "docwindow/docWindow.h"

#include "core/GlobalsModule.h"
#include "core/GlobalsModule_dates.h"
#include "platform/Listbox.h"
#include "sections/RangeDialog.h"
#include "sections/sectionCombiner.h"
#include "text/myEditClass.h"

#include <optional>
#include <QHash>
#include <QPointer>
#include <QSet>

namespace {

const QString kTab = QString(QChar(9));

int countFields(const QString &range)
{
    return range.isEmpty() ? 0 : int(range.count(kTab)) + 1;
}

} // namespace

// The sections gSectionRange names, in its order; a name that names no
// further section is left out.
QList<std::shared_ptr<TextClass>> docWindow::chosenSections() const
{
    QList<std::shared_ptr<TextClass>> chosen;
    if (theText.size() < 2)
        return chosen;
    // The records the range dialog was answered with, while they still
    // stand for this range and are all still in the document. They tell a
    // choice of one section with an empty name from no choice, which read
    // the same as a range of names.
    if (!m_rangeChoice.isEmpty() && m_rangeChoiceText == gSectionRange) {
        bool present = true;
        for (const auto &section : m_rangeChoice)
            present = present && sectionNumberOf(section) > 0;
        if (present)
            return m_rangeChoice;
    }
    if (gSectionRange.isEmpty())
        return chosen;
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

bool docWindow::rangeChosen() const
{
    return !gSectionRange.isEmpty() || (!m_rangeChoice.isEmpty() && m_rangeChoiceText == gSectionRange);
}

StyleRun docWindow::createSectionDividerStyleRun(const QString &text) const
{
    return sectionCombiner::dividerStyleRun(*this, text);
}

bool docWindow::loadChosenSections(const QString &kind)
{
    const QList<std::shared_ptr<TextClass>> chosen = chosenSections();
    if (chosen.size() > 1)
        exportKind = kind;
    const std::optional<StyledText> text = sectionCombiner::chosenText(
        *this, chosen, kind, countFields(gSectionRange), [this](bool hold) { suspendTimers(hold); },
        nestedCount);
    if (!text) {
        // Stopped, the work field keeps no part of the sections, so that no
        // caller can take half a combination for the whole.
        if (!chosen.isEmpty())
            hiddenEdit4->setText(QString());
        return false;
    }
    hiddenEdit4->setStyledText(*text);
    return true;
}

bool docWindow::combineSections()
{
    const std::optional<StyledText> combined =
        sectionCombiner::combine(*this, chosenSections(), exportKind, countFields(gSectionRange),
                                 [this](bool hold) { suspendTimers(hold); });
    if (!combined) {
        hiddenEdit4->setText(QString());
        return false;
    }
    hiddenEdit4->setStyledText(*combined);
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
