/*
 * Hands what a format reader has parsed to the open document and its host. replaceSections drops
 * the old sections and passes the new ones to the host, sending their names through uniqueName.
 * Stored selections and window figures are brought into range before use, and addSectionWhenNone
 * belongs after the sections are read.
 */
#include "storage/loadedSections.h"

#include "core/DocumentModel.h"
#include "core/GlobalsModule.h"
#include "core/TextClass.h"
#include "platform/StyledText.h"
#include "storage/documentHost.h"
#include "storage/documentValues.h"
#include "storage/fileModule.h"

#include <climits>

QString uniqueName(const QString &name, QSet<QString> &taken)
{
    QString candidate = name;
    // Names "Notes", "notes", "Notes" become "Notes", "notes 1", "Notes 2": the case-folded form
    // is compared, the given spelling kept.
    for (int clash = 1; taken.contains(candidate.toCaseFolded()); ++clash)
        candidate = name + QLatin1Char(' ') + QString::number(clash);
    taken.insert(candidate.toCaseFolded());
    return candidate;
}

void replaceSections(DocumentModel &doc, documentHost &host,
                     const QList<std::shared_ptr<TextClass>> &sections)
{
    // Slot 0 stays, as sections are counted from 1.
    doc.theText.resize(1);
    host.removeSectionRows();
    fileModule.sectionFileNames.clear();
    QSet<QString> taken;
    for (const auto &section : sections) {
        // Recorded before the renaming below, which would otherwise lose the file's own name.
        fileModule.sectionFileNames.append(section->name);
        section->name = uniqueName(section->name, taken);
        host.appendSection(section);
    }
}

void setStoredSelection(TextClass &section, int start, int length)
{
    start = qMax(0, start);
    length = qMax(0, length);
    section.selStart = memoryPosition(section.text, start);
    // The sum is made in 64 bits and capped, so a huge stored length cannot overflow int. The end
    // is converted by itself, and the length is the distance between both converted positions.
    section.selLength =
        memoryPosition(section.text, int(qMin<qint64>(qint64(start) + length, INT_MAX))) - section.selStart;
}

void readStoredWindowInfo(documentHost &host, const QString &windowInfo)
{
    constexpr int kMaxSize = documentHost::kMaxSize;
    auto field = [&windowInfo](int n) { return wholeNumber(fieldOf(windowInfo, QLatin1Char('\t'), n)); };
    std::optional<QPoint> topLeft;
    if (!fileModule.newFile)
        topLeft = QPoint(qBound(-kMaxSize, field(1), kMaxSize), qBound(-kMaxSize, field(2), kMaxSize));
    // A window smaller than its own minimum hides its controls.
    const QSize smallest = host.minimumWindowSize();
    host.setWindowFrame(topLeft, QSize(qBound(smallest.width(), field(3), kMaxSize),
                                       qBound(smallest.height(), field(4), kMaxSize)));
    host.setListColumnWidth(qBound(0, field(5), kMaxSize));
    fileModule.defaultListIndex = field(6);
}

void addSectionWhenNone(DocumentModel &doc, documentHost &host)
{
    if (doc.theText.size() > 1)
        return;
    auto section = std::make_shared<TextClass>();
    section->name = gDefaultSectionName;
    section->sText = std::make_shared<StyledText>();
    host.appendSection(section);
}
