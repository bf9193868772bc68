#pragma once

#include "../storageFiles.h"
#include "core/appPreferences.h"
#include "core/DocumentModel.h"
#include "core/GlobalsModule.h"
#include "core/PrintGlobals.h"
#include "storage/documentHost.h"
#include "storage/fileModule.h"
#include "tools/documentDump.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A document that no window shows, with the host that stands in for one.
// Where a window would count a section the reader names, this host counts
// it on the model the way the window does, so counts read from a file can
// be checked without a window.
struct hostedModel : DocumentModel
{
    class countingHost : public modelOnlyHost
    {
    public:
        explicit countingHost(DocumentModel &model);
        void countSections() override;
        void countSection(int number) override;

    private:
        DocumentModel &m_counted;
    };

    countingHost host{*this};

    // Appends section with its number, as a reader does.
    int appendSection(const std::shared_ptr<TextClass> &section) { return host.appendSection(section); }
};

// Documents on disk and the models they read into, with the settings at
// their defaults and a folder of its own for each case, where the documents
// are written.
class StorageModelTest : public ::testing::Test, protected storageFiles
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        resetPrintGlobals();
        assignPreferenceDefaults();
        fileModule = fileModuleState();
    }

    void TearDown() override
    {
        fileModule = fileModuleState();
        resetGlobalsModule();
    }

    // The runs of storageFiles, not the test's own Run.
    using Run = storageFiles::Run;

    // A section of runs in doc (w when nil), appended with its number.
    std::shared_ptr<TextClass> addSection(const QString &name, std::initializer_list<Run> runs,
                                          hostedModel *doc = nullptr)
    {
        auto section = sectionOf(name, runs);
        (doc ? doc : w.get())->appendSection(section);
        return section;
    }

    QString folderPath() const override { return folder.path(); }

    // Saves w (or doc) to the file of that name; the driver's answer.
    QString save(const QString &name, hostedModel *doc = nullptr)
    {
        hostedModel *saved = doc ? doc : w.get();
        return saveTheDocumentXML(saved, &saved->host, fileOf(name), QString());
    }

    // Reads the file into a new model, which `loaded` holds; the answer.
    QString load(const QString &name, bool asNew = false)
    {
        loaded = std::make_unique<hostedModel>();
        return loadTheDocumentXML(loaded.get(), &loaded->host, fileOf(name), asNew);
    }

    // A document written as XML text and read; the answer.
    QString loadText(const QByteArray &xml)
    {
        writeFile(QStringLiteral("typed.qvx"), xml);
        return load(QStringLiteral("typed.qvx"));
    }

    QTemporaryDir folder;
    std::unique_ptr<hostedModel> w = std::make_unique<hostedModel>();
    std::unique_ptr<hostedModel> loaded;
};
