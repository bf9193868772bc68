/*
 * Feeds addresses to ShowURL and watches two outputs: the opener installed by the fixture, which
 * records URLs instead of launching anything, and the beep counter in ModalAnswers. An accepted
 * address must reach the opener once, in normalised form and without a beep. A refused one must
 * reach nothing and beep once.
 */
#include "platform/ShowURL.h"

#include "platform/ModalAnswers.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <QUrl>

namespace {

class ShowURLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ModalAnswers::clear();
        // The lambda captures this, so TearDown has to replace it before the fixture is destroyed.
        setTestUrlOpener([this](const QUrl &url) {
            opened << url.toString(QUrl::FullyEncoded);
            return true;
        });
    }
    void TearDown() override { setTestUrlOpener({}); }

    QStringList opened;
};

TEST_F(ShowURLTest, OpensOnlyWebAndMailAddresses)
{
    struct Case
    {
        QString address;
        QString opened; // empty: refused with a beep
    };
    const Case cases[] = {
        {"http://example.org/a?b=c#d", "http://example.org/a?b=c#d"},
        {"https://example.org", "https://example.org"},
        {"HTTPS://Example.org/x", "https://example.org/x"},
        {"  https://example.org/  ", "https://example.org/"},
        {"mailto:a@b.c", "mailto:a@b.c"},
        {"www.x.org", "https://www.x.org"},
        {"www.x.org:8080/page", "https://www.x.org:8080/page"},
        {"example.com/path", "https://example.com/path"},
        {"a@b.c", "mailto:a@b.c"},
        {"a@b.c?attach=/etc/passwd", "mailto:a@b.c"},
        {"www.x.org.", "https://www.x.org"},
        {"a@b.c,", "mailto:a@b.c"},
        {"https://x.org/page.", "https://x.org/page."},
        {"mailto:a@b.c?subject=Hi&attach=/etc/passwd", "mailto:a@b.c"},
        {"mailto:a@b.c,x@y.z", ""},
        {"file:///etc/passwd", ""},
        {"file:run.sh", ""},
        {"run.sh", ""},
        {"notes.md", ""},
        {"x.desktop", ""},
        {"smb://server/share", ""},
        {"javascript:alert(1)", ""},
        {"localhost:631", ""},
        {"http:/no-host", ""},
        {"https://exa mple.org", ""},
        {"mailto:not-an-address", ""},
        {"a@b", ""},
        {"a@@b.c", ""},
        {"", ""},
        {"word", ""},
    };
    for (const Case &c : cases) {
        // Both records accumulate, so without this reset a second refused row would count two
        // beeps.
        opened.clear();
        ModalAnswers::clear();
        const bool result = ShowURL(c.address);
        if (c.opened.isEmpty()) {
            EXPECT_FALSE(result) << c.address.toStdString();
            EXPECT_TRUE(opened.isEmpty()) << c.address.toStdString();
            EXPECT_EQ(ModalAnswers::beeps(), 1) << c.address.toStdString();
        } else {
            EXPECT_TRUE(result) << c.address.toStdString();
            EXPECT_EQ(opened, QStringList{c.opened}) << c.address.toStdString();
            EXPECT_EQ(ModalAnswers::beeps(), 0) << c.address.toStdString();
        }
    }
}

TEST_F(ShowURLTest, NothingReachesTheDesktopWhileTestsRunWithoutAStandIn)
{
    // With no opener the call fails, but silently: the beep count separates "could not open" from
    // "refused".
    setTestUrlOpener({});
    EXPECT_FALSE(ShowURL("https://example.org"));
    EXPECT_EQ(ModalAnswers::beeps(), 0) << "a good address is not refused";
}

} // namespace
