/*
 * Drives a help page viewer over a small folder of real pages and checks which links it shows,
 * hands to the desktop or refuses. The fixture writes the pages, makes that folder the viewer's
 * link folder and records titles, status texts and opened addresses through callbacks. A link goes
 * in through followLink and shows its result as a new title, an entry in the opened list or a
 * beep. The URL opener and the beep count live outside the fixture, so they are reset around each
 * test.
 */
#include "platform/HTMLViewer.h"
#include "platform/FolderItem.h"
#include "platform/ModalAnswers.h"
#include "platform/ShowURL.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>

namespace {

// Makes the folders on the way first, so writing "sub/b c.html" is also what creates "sub".
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray page(const char *title, const char *body = "")
{
    return QByteArray("<html><head><title>") + title + "</title></head><body>" + body + "</body></html>";
}

class HTMLViewerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        help = m_dir.filePath(QStringLiteral("help"));
        // The link is percent-encoded while the file name holds a real space, so following it only
        // works if the viewer decodes the path.
        writeFile(help + "/a.html", page("Alpha", "<a href='sub/b%20c.html'>b</a>"));
        writeFile(help + "/sub/b c.html", page("Bravo"));
        writeFile(help + "/pic.png", QByteArray("not really a picture"));
        writeFile(m_dir.filePath("outside.html"), page("Outside"));
        // The link's name lies inside the help folder and its target outside, which a comparison
        // of names alone would let through.
        ASSERT_TRUE(QFile::link(m_dir.filePath("outside.html"), help + "/escape.html"));
        viewer = std::make_unique<HTMLViewer>(&m_parent);
        viewer->setLinkFolder(FolderItem(help));
        viewer->onTitleChanged = [this](const QString &title) { titles << title; };
        viewer->onStatusChanged = [this](const QString &text) { statuses << text; };
        // Web and mail addresses are recorded here and no browser starts. The opener captures this
        // fixture, so TearDown has to remove it before the fixture is gone.
        setTestUrlOpener([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
        ModalAnswers::clear();
    }

    void TearDown() override
    {
        setTestUrlOpener({});
        ModalAnswers::clear();
    }

    QTemporaryDir m_dir;
    // Declared before the viewer, so the viewer is destroyed first, while its parent widget still
    // exists.
    QWidget m_parent;
    QString help;
    std::unique_ptr<HTMLViewer> viewer;
    QStringList titles, statuses, opened;
};

} // namespace

TEST_F(HTMLViewerTest, ReportsTheTitleOfEveryPageShownAndFollowsLinksInsideTheFolder)
{
    viewer->LoadPage(FolderItem(help + "/a.html"));
    EXPECT_EQ(titles, QStringList{"Alpha"});
    viewer->followLink(QStringLiteral("sub/b%20c.html"));
    EXPECT_EQ(titles, (QStringList{"Alpha", "Bravo"}));
    EXPECT_EQ(viewer->Title(), "Bravo");
    EXPECT_EQ(QFileInfo(viewer->currentPath()).fileName(), "b c.html");
    // No way back that would change the page unreported.
    viewer->browser()->backward();
    EXPECT_EQ(viewer->Title(), "Bravo");
    // A place within the page moves the view only.
    viewer->followLink(QStringLiteral("#top"));
    // Still two titles: a fragment loads no page, so no title is reported again.
    EXPECT_EQ(titles.size(), 2);
}

TEST_F(HTMLViewerTest, OpensOnlyPagesOfItsFolderAndSendsWebAndMailAddressesToTheDesktop)
{
    struct Case
    {
        const char *href;
        const char *shownTitle; // the page in view afterwards
        const char *desktop;    // what the desktop was handed, if anything
    };
    // "Alpha" as the shown title means that the page did not change. "sub/../../outside.html"
    // starts inside the folder but climbs out again: into "sub", back to the help folder, then one
    // above it, where the file really exists.
    const Case cases[] = {
        {"sub/b%20c.html", "Bravo", nullptr},
        {"../outside.html", "Alpha", nullptr},
        // Inside the folder by its name, outside once the link is resolved.
        {"escape.html", "Alpha", nullptr},
        {"sub/../../outside.html", "Alpha", nullptr},
        {"sub", "Alpha", nullptr},
        {"missing.html", "Alpha", nullptr},
        {"https://example.com/a?b=1", "Alpha", "https://example.com/a?b=1"},
        {"http://example.com/", "Alpha", "http://example.com/"},
        {"mailto:someone@example.com", "Alpha", "mailto:someone@example.com"},
        {"ftp://example.com/file", "Alpha", nullptr},
        {"javascript:alert(1)", "Alpha", nullptr},
        {"file:///etc/passwd", "Alpha", nullptr},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.href);
        opened.clear();
        // Each case starts again from the same page, because relative links are resolved against
        // the page in view and the first case leaves "Bravo" there.
        viewer->LoadPage(FolderItem(help + "/a.html"));
        viewer->followLink(QString::fromLatin1(test.href));
        EXPECT_EQ(viewer->Title(), test.shownTitle);
        EXPECT_EQ(opened, test.desktop ? QStringList{test.desktop} : QStringList{});
        // A link that goes nowhere says so.
        const bool refused = QString(test.shownTitle) == "Alpha" && !test.desktop;
        // One beep is due when the page stayed and nothing went to the desktop, as with the ftp
        // link. The https link also leaves "Alpha" in view but was handed on, so it is silent.
        EXPECT_EQ(ModalAnswers::beeps(), refused ? 1 : 0);
        // The beeps are counted per case, so the count has to go back to zero here.
        ModalAnswers::clear();
    }
}

TEST_F(HTMLViewerTest, LoadsNothingRemoteAndNothingFromOutsideItsFolder)
{
    // A page must be in view first, since the relative names below are resolved against it.
    viewer->LoadPage(FolderItem(help + "/a.html"));
    QTextBrowser *browser = viewer->browser();
    // The bytes are no real picture; what counts is that a file inside the folder is handed over
    // at all, as the control for the refusals that follow.
    EXPECT_FALSE(browser->loadResource(QTextDocument::ImageResource, QUrl("pic.png")).isNull());
    EXPECT_TRUE(
        browser->loadResource(QTextDocument::ImageResource, QUrl("http://example.com/x.png")).isNull());
    EXPECT_TRUE(
        browser->loadResource(QTextDocument::StyleSheetResource, QUrl("https://example.com/s.css")).isNull());
    EXPECT_TRUE(browser->loadResource(QTextDocument::ImageResource, QUrl("../outside.html")).isNull());
    EXPECT_TRUE(browser->loadResource(QTextDocument::HtmlResource, QUrl("escape.html")).isNull());
}

TEST_F(HTMLViewerTest, TheStatusIsTheAddressOfTheLinkUnderThePointer)
{
    viewer->LoadPage(FolderItem(help + "/a.html"));
    // Stands in for the pointer moving onto a link and off again; QTextBrowser reports the second
    // with an empty address. The relative link has to come out as a full file address, the empty
    // one as empty text.
    emit viewer->browser()->highlighted(QUrl("sub/b%20c.html"));
    emit viewer->browser()->highlighted(QUrl());
    ASSERT_EQ(statuses.size(), 2);
    EXPECT_EQ(statuses[0], QUrl::fromLocalFile(help + "/sub/b c.html").toString(QUrl::FullyEncoded));
    EXPECT_TRUE(statuses[0].endsWith("/sub/b%20c.html"));
    EXPECT_EQ(statuses[1], QString());
}

TEST_F(HTMLViewerTest, ReadsPagesAsUtf8ElseWindows1252)
{
    // Both pages hold the same text in two encodings. A lone byte E9 followed by a space is not
    // valid UTF-8, so the second page must fall back to Windows-1252, where E9 is the accented e
    // and 97 the long dash. Both titles therefore come out equal.
    writeFile(help + "/utf8.html", page("caf\xC3\xA9 \xE2\x80\x94"));
    writeFile(help + "/latin.html", page("caf\xE9 \x97"));
    viewer->LoadPage(FolderItem(help + "/utf8.html"));
    viewer->LoadPage(FolderItem(help + "/latin.html"));
    EXPECT_EQ(titles, (QStringList{QString::fromUtf8("caf\xC3\xA9 \xE2\x80\x94"),
                                   QString::fromUtf8("caf\xC3\xA9 \xE2\x80\x94")}));
}

TEST_F(HTMLViewerTest, CopiesTheSelectionAndSelectsAll)
{
    writeFile(help + "/hello.html", page("Hello", "<p>Hello there</p>"));
    viewer->LoadPage(FolderItem(help + "/hello.html"));
    EXPECT_FALSE(viewer->hasSelection());
    viewer->SelectAll();
    EXPECT_TRUE(viewer->hasSelection());
    viewer->Copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Hello there");
    EXPECT_TRUE(viewer->browser()->isReadOnly());
}
