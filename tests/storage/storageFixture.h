#pragma once

#include "core/PrintGlobals.h"
#include "docwindow/docWindowFixture.h"
#include "platform/StyleRun.h"
#include "storage/fileModule.h"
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
class StorageTest : public DocWindowTest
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

    struct Run
    {
        QString text;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        QString font = QStringLiteral("Geneva");
        int size = 12;
        Color color = Color();
    };

    static StyleRun styleRun(const Run &run)
    {
        StyleRun style;
        style.setText(run.text);
        style.setBold(run.bold);
        style.setItalic(run.italic);
        style.setUnderline(run.underline);
        style.setFont(run.font);
        style.setSize(run.size);
        style.setTextColor(run.color);
        return style;
    }

    // A section of runs in window (w when nil), appended with its row.
    std::shared_ptr<TextClass> addSection(const QString &name, std::initializer_list<Run> runs,
                                          docWindow *window = nullptr)
    {
        auto section = std::make_shared<TextClass>();
        section->name = name;
        section->sText = std::make_shared<StyledText>();
        for (const Run &run : runs)
            section->sText->AppendStyleRun(styleRun(run));
        section->text = section->sText->Text();
        (window ? window : w.data())->appendSection(section);
        return section;
    }

    QString pathOf(const QString &name) const { return QDir(home->path()).filePath(name); }
    FolderItem fileOf(const QString &name) const { return FolderItem(pathOf(name)); }

    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(pathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readFile(const QString &name) const
    {
        QFile file(pathOf(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QByteArray fixture(const QString &name)
    {
        QFile file(QStringLiteral(QV_STORAGE_TEST_DATA "/") + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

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

    // A root holding one element of a version 1.3 document.
    static QByteArray document13(const QByteArray &inside)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><Version platform=\"Mac\" version=\"1.3\" "
               "product=\"Quovelle\"/>" +
               inside + "</root>";
    }

    QPointer<docWindow> loaded;
};
