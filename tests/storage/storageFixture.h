#pragma once

#include "core/PrintGlobals.h"
#include "docwindow/docWindowFixture.h"
#include "storage/fileModule.h"
#include "storageFiles.h"
#include "tools/documentDump.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <QDir>
#include <QFile>
#include <QPointer>

// Documents on disk and the windows they load into: the application with
// its menu bar, the settings at their defaults, and a home of its own for
// each case, where the documents are written.
class StorageTest : public DocWindowTest, protected storageFiles
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        resetPrintGlobals();
        fileModule = fileModuleState();
    }

    void TearDown() override
    {
        DocWindowTest::TearDown();
        fileModule = fileModuleState();
    }

    // The runs of storageFiles, not the test's own Run.
    using Run = storageFiles::Run;

    // A section of runs in window (w when nil), appended with its row.
    std::shared_ptr<TextClass> addSection(const QString &name, std::initializer_list<Run> runs,
                                          docWindow *window = nullptr)
    {
        auto section = sectionOf(name, runs);
        (window ? window : w.data())->appendSection(section);
        return section;
    }

    QString folderPath() const override { return home->path(); }

    // Saves w (or window) to the file of that name; the driver's answer.
    QString save(const QString &name, docWindow *window = nullptr)
    {
        docWindow *saved = window ? window : w.data();
        return saveTheDocumentXML(saved, &saved->storageHost(), fileOf(name), QString());
    }

    // Loads the file into a new window, which `loaded` watches; the answer.
    QString load(const QString &name, bool asNew = false)
    {
        loaded = Window::create<docWindow>();
        return loadTheDocumentXML(loaded, &loaded->storageHost(), fileOf(name), asNew);
    }

    // A document written as XML text and loaded; the answer.
    QString loadText(const QByteArray &xml)
    {
        writeFile(QStringLiteral("typed.qvx"), xml);
        return load(QStringLiteral("typed.qvx"));
    }

    QPointer<docWindow> loaded;
};
