#include "storage/loadedSections.h"

#include "core/GlobalsModule.h"
#include "core/TextClass.h"
#include "docwindow/docWindow.h"
#include "platform/Listbox.h"
#include "platform/StyledText.h"
#include "storage/documentValues.h"
#include "storage/fileModule.h"

#include <climits>

QString uniqueName(const QString &name, QSet<QString> &taken)
{
    QString candidate = name;
    for (int clash = 1; taken.contains(candidate.toCaseFolded()); ++clash)
        candidate = name + QLatin1Char(' ') + QString::number(clash);
    taken.insert(candidate.toCaseFolded());
    return candidate;
}

void replaceSections(docWindow &w, const QList<std::shared_ptr<TextClass>> &sections)
{
    w.theText.resize(1);
    w.topicsList->DeleteAllRows();
    fileModule.sectionFileNames.clear();
    QSet<QString> taken;
    for (const auto &section : sections) {
        fileModule.sectionFileNames.append(section->name);
        section->name = uniqueName(section->name, taken);
        w.appendSection(section);
    }
}

void setStoredSelection(TextClass &section, int start, int length)
{
    start = qMax(0, start);
    length = qMax(0, length);
    section.selStart = memoryPosition(section.text, start);
    section.selLength =
        memoryPosition(section.text, int(qMin<qint64>(qint64(start) + length, INT_MAX))) - section.selStart;
}

void addSectionWhenNone(docWindow &w)
{
    if (w.theText.size() > 1)
        return;
    auto section = std::make_shared<TextClass>();
    section->name = gDefaultSectionName;
    section->sText = std::make_shared<StyledText>();
    w.appendSection(section);
}
