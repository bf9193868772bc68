#pragma once

// The setting of the HTML export tests: the shipped entity table, a
// temporary output folder and support folder, and the export run as the
// command runs it once its dialogs are answered.
#include "docwindow/docWindowFixture.h"
#include "export/htmlTemplateFiles.h"

#include "app/htmlCharacterTable.h"
#include "platform/Resources.h"

#include <QTemporaryDir>

class HTMLExportTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        gHTMLSpecialCharTable =
            parseHTMLSpecialChars(resourceText(QStringLiteral("TEXT"), kHTMLSpecialCharsResource));
        ASSERT_TRUE(out.isValid());
        folder = templatesFolder();
        w->setTitle(QStringLiteral("Book"));
    }

    // Runs the export as the command does once the options window said
    // Export..., the file named name in the output folder.
    void exportAs(const QString &range, const QString &options, const QString &name)
    {
        gSectionRange = range;
        gHTMLExport = options;
        ModalAnswers::pushPath(path(name));
        w->exportHTMLRoutine();
        EXPECT_EQ(ModalAnswers::pending(), 0);
    }

    QString path(const QString &name) const { return QDir(out.path()).filePath(name); }
    QStringList written() const
    {
        return QDir(out.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }

    QTemporaryDir out;
    QString folder;
};
