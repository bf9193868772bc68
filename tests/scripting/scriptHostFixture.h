#pragma once

#include "core/GlobalsModule.h"
#include "core/scriptModuleSettings.h"
#include "docwindow/docWindowFixture.h"
#include "scripting/rbsClass.h"

#include <QList>
#include <utility>

// The application with one document of three sections, Intro shown. A
// script's printed text is collected in printed, one entry per Print.
class ScriptHostTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        w->closeWithoutAsking();
        w = makeDocument({{"Intro", "Once upon\ra time"}, {"Body", "the body text"}, {"End", "The end"}});
        rbsClass::printHandler = [this](const QString &text) { printed << text; };
    }

    void TearDown() override
    {
        rbsClass::printHandler = nullptr;
        rbsClass::reportHandler = nullptr;
        DocWindowTest::TearDown();
    }

    // A new document window in front holding the sections, the first shown
    // and nothing marked changed.
    QPointer<docWindow> makeDocument(const QList<std::pair<QString, QString>> &sections)
    {
        const QPointer<docWindow> shown = w;
        w = Window::create<docWindow>();
        for (const auto &[name, text] : sections)
            addSection(name, text);
        if (!sections.isEmpty())
            showSection(1);
        w->textHasChanged(false);
        return std::exchange(w, shown);
    }

    void run(const QString &source, bool fromEditor = false)
    {
        rbsClass runner;
        runner.executeScript(source, QStringLiteral("Test Script"), fromEditor);
    }

    QStringList names() const
    {
        QStringList list;
        for (int i = 1; i < w->theText.size(); ++i)
            list << w->theText.at(i)->name;
        return list;
    }

    // A section's text as the document will save it: the record, or the
    // text area for the shown one.
    QString savedText(const QString &name) const
    {
        w->storeShownSection(docWindow::StoreShown::Selected);
        for (int i = 1; i < w->theText.size(); ++i)
            if (w->theText.at(i)->name == name)
                return w->theText.at(i)->text;
        return QStringLiteral("<none>");
    }

    QString current() const
    {
        const int row = w->topicsList->ListIndex();
        return row < 0 ? QString() : w->topicsList->List(row);
    }

    QStringList printed;
};
