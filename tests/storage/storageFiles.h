#pragma once

#include "core/DocumentModel.h"
#include "core/styleClass.h"
#include "core/TextClass.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"
#include "platform/XmlDocument.h"
#include "storage/documentDefaults.h"
#include "storage/documentHost.h"
#include "storage/fileModule.h"
#include "storage/qvFileFormatQVLight_1p0.h"
#include "storage/ResourceFork.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// What the storage tests write, read and compare, whether the document goes
// into a window or into a model that no window shows: files in the case's
// own folder, documents typed as XML, sections of styled runs.
class storageFiles
{
protected:
    virtual ~storageFiles() = default;
    // The case's own folder, where its documents are written.
    virtual QString folderPath() const = 0;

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

    // A section of runs, not yet in any document.
    static std::shared_ptr<TextClass> sectionOf(const QString &name, std::initializer_list<Run> runs)
    {
        auto section = std::make_shared<TextClass>();
        section->name = name;
        section->sText = std::make_shared<StyledText>();
        for (const Run &run : runs)
            section->sText->AppendStyleRun(styleRun(run));
        section->text = section->sText->Text();
        return section;
    }

    QString pathOf(const QString &name) const { return QDir(folderPath()).filePath(name); }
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

    // A classic document of those resources: its data fork is empty, as the
    // classic format kept it, and the fork stands in the companion file a
    // Mac copy leaves beside it.
    void writeClassic(const QString &name, const QList<ResourceFork::Resource> &resources) const
    {
        writeFile(name, QByteArray());
        writeFile("._" + name, ResourceFork::appleDouble(ResourceFork::write(resources), "Qvel", "QVLE"));
    }

    // A root holding one element of a version 1.3 document.
    static QByteArray document13(const QByteArray &inside)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><Version platform=\"Mac\" version=\"1.3\" "
               "product=\"Quovelle\"/>" +
               inside + "</root>";
    }

    // A Misc element of those attributes.
    static QByteArray misc(const QByteArray &attributes) { return "<Misc " + attributes + "/>"; }

    // A Light document holding inside.
    static QByteArray lightDocument(const QByteArray &inside)
    {
        return "<root><Version platform=\"Mac\" version=\"1.0\" product=\"Quovelle Light\"/>" + inside +
               "</root>";
    }

    // What the document driver does around the Light format: the parsed
    // tree of xml read into doc by the format's sequence.
    static void readLightInto(DocumentModel &doc, documentHost &host, const QByteArray &xml)
    {
        fileModule = fileModuleState();
        fileModule.theDoc = hostedDocument(&doc, &host);
        fileModule.xmlDoc = XmlDocument();
        fileModule.xmlDoc.LoadXml(convertXML2Entity(stripBadXMLChars(xml)));
        readVersionXML(findNode(QStringLiteral("Version"), true));
        qvFileFormatQVLight_1p0 format;
        format.fileReadSequence(format);
        completeLoadedDocument(doc, format.storesPlainSections());
    }

    static std::shared_ptr<styleClass> makeStyle(const QString &name,
                                                 const QString &font = QStringLiteral("Monaco"))
    {
        auto style = std::make_shared<styleClass>();
        style->name = name;
        style->textFont = font;
        style->textSize = 12;
        style->fkey = -1;
        return style;
    }

    static QStringList styleNames(const DocumentModel &doc)
    {
        QStringList names;
        for (qsizetype i = 1; i < doc.theStylesheet.size(); ++i)
            names << doc.theStylesheet.at(i)->name;
        return names;
    }
};
