/*
 * Exercises the round trip between Clipboard objects and the desktop clipboard. What is added to a
 * Clipboard stays with that object until Close puts all of it out at once, while a newly made
 * Clipboard reads whatever the desktop holds. Line ends are converted on the way: CR within the
 * program, LF on the desktop.
 */
#include "platform/Clipboard.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

TEST(Clipboard, BothFlavoursReachTheDesktopTogetherAtClose)
{
    QGuiApplication::clipboard()->setText("before");
    {
        Clipboard clip;
        clip.AddRawData("{\\rtf1 Hello}", "RTF ");
        clip.setText("Hello\rWorld");
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "before") << "nothing leaves before Close";
        EXPECT_EQ(clip.Text(), "Hello\rWorld");
        clip.Close();
    }
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), "Hello\nWorld") << "LF on the desktop";
    // The one "RTF " value goes out under two MIME names, so a program that looks for either finds
    // it.
    EXPECT_EQ(data->data("text/rtf"), "{\\rtf1 Hello}");
    EXPECT_EQ(data->data("application/rtf"), "{\\rtf1 Hello}");

    const Clipboard reader;
    EXPECT_EQ(reader.Text(), "Hello\rWorld");
    EXPECT_TRUE(reader.TextAvailable());
    EXPECT_TRUE(reader.RawDataAvailable("RTF "));
    EXPECT_EQ(reader.RawData("RTF "), "{\\rtf1 Hello}");
    EXPECT_FALSE(reader.RawDataAvailable("styl"));
}

TEST(Clipboard, ReadsWhatOtherProgramsPut)
{
    struct Case
    {
        QString desktop;
        QString expected;
    };
    // CRLF has to become a single CR, not two, and a final line end survives as a final CR.
    const Case cases[] = {{"one\r\ntwo", "one\rtwo"}, {"one\ntwo\n", "one\rtwo\r"}, {"", ""}};
    for (const Case &c : cases) {
        QGuiApplication::clipboard()->setText(c.desktop);
        EXPECT_EQ(Clipboard().Text(), c.expected) << c.desktop.toStdString();
    }
    // QClipboard takes ownership of this object in setMimeData, so the test must not delete it.
    auto *rtfOnly = new QMimeData;
    rtfOnly->setData("application/rtf", "{\\rtf1 x}");
    QGuiApplication::clipboard()->setMimeData(rtfOnly);
    const Clipboard reader;
    EXPECT_FALSE(reader.TextAvailable());
    EXPECT_EQ(reader.RawData("RTF "), "{\\rtf1 x}");
}

} // namespace
