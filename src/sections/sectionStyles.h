#pragma once

#include "core/styleClass.h"

#include <memory>
#include <QList>
#include <QString>

// Looking styles up in a document's stylesheet (element 0 holds nothing), for
// the section room: new sections and separators take their attributes from it.

// The first style of that name, case ignored, from 1; 0 when there is none.
inline int sectionStyleIndex(const QList<std::shared_ptr<styleClass>> &stylesheet, const QString &name)
{
    for (int i = 1; i < stylesheet.size(); ++i) {
        if (stylesheet.at(i) && stylesheet.at(i)->name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return 0;
}

// The style itself, or nil for 0 and for an index past the stylesheet.
inline std::shared_ptr<styleClass> sectionStyleAt(const QList<std::shared_ptr<styleClass>> &stylesheet,
                                                  int index)
{
    if (index < 1 || index >= stylesheet.size())
        return nullptr;
    return stylesheet.at(index);
}
