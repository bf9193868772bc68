#include "storage/loadedSections.h"

#include "core/GlobalsModule.h"
#include "core/TextClass.h"
#include "docwindow/docWindow.h"
#include "platform/Listbox.h"
#include "platform/StyledText.h"
#include "storage/fileModule.h"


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

void addSectionWhenNone(docWindow &w)
{
    if (w.theText.size() > 1)
        return;
    auto section = std::make_shared<TextClass>();
    section->name = gDefaultSectionName;
    section->sText = std::make_shared<StyledText>();
    w.appendSection(section);
}
