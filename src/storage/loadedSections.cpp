#include "storage/loadedSections.h"

#include "core/GlobalsModule.h"
#include "core/TextClass.h"
#include "docwindow/docWindow.h"
#include "platform/Listbox.h"
#include "platform/StyledText.h"
#include "storage/fileModule.h"

#include <QSet>

void replaceSections(docWindow &w, const QList<std::shared_ptr<TextClass>> &sections)
{
    w.theText.resize(1);
    w.topicsList->DeleteAllRows();
    fileModule.sectionFileNames.clear();
    QSet<QString> taken;
    for (const auto &section : sections) {
        fileModule.sectionFileNames.append(section->name);
        QString name = section->name;
        for (int clash = 1; taken.contains(name.toCaseFolded()); ++clash)
            name = section->name + QLatin1Char(' ') + QString::number(clash);
        taken.insert(name.toCaseFolded());
        section->name = name;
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
