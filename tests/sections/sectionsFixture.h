#pragma once

#include "docwindow/docWindowFixture.h"

#include <QStringList>

// A document window with sections made from names and texts, and the checks
// that every section operation must leave true.
class SectionsTest : public DocWindowTest
{
protected:
    // A fresh application, settings and window, for the next case of a table.
    void restart()
    {
        TearDown();
        SetUp();
    }

    // Sections named after names, each holding its name as text unless
    // texts gives one.
    void makeSections(const QStringList &names, const QStringList &texts = {})
    {
        for (qsizetype i = 0; i < names.size(); ++i)
            addSection(names.at(i), i < texts.size() ? texts.at(i) : names.at(i));
    }

    QStringList sectionNames() const
    {
        QStringList names;
        for (qsizetype i = 1; i < w->theText.size(); ++i)
            names << w->theText.at(i)->name;
        return names;
    }

    QStringList rowTexts() const
    {
        QStringList rows;
        for (int r = 0; r < w->topicsList->ListCount(); ++r)
            rows << w->topicsList->List(r);
        return rows;
    }

    // The array and the list say the same.
    void expectInStep() const
    {
        EXPECT_EQ(w->theText.size() - 1, w->topicsList->ListCount());
        EXPECT_EQ(sectionNames(), rowTexts());
    }
};
