/*
 * Checks the line of style and counts that a document window draws, by reading back the text it
 * last drew. A test fills a section, shows it, sets a selection and calls drawn, which asks for a
 * draw, updates the statistics and returns the line. The fixture switches both parts of the line
 * on and fixes the locale, because digit grouping follows the default locale; tests then switch
 * off what they do not need.
 */
#include "docwindow/docWindowFixture.h"
#include "platform/Color.h"

#include <QLocale>

namespace {

class InfoLineTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        showHintsWhole();
        gInfoDisplay = true;
        gDisplayStyleinfo = true;
    }
    void TearDown() override
    {
        QLocale::setDefault(m_locale);
        DocWindowTest::TearDown();
    }
    QString drawn()
    {
        // Set before every update, since updateStats is expected to draw only when a draw has been
        // asked for.
        w->OkayToDrawInfo = true;
        w->updateStats();
        return w->infoText();
    }

private:
    // Takes the default locale when the fixture is constructed, which is before SetUp changes it,
    // so TearDown can put it back.
    const QLocale m_locale;
};

} // namespace

TEST_F(InfoLineTest, TheStyleTextNamesMixedAndSetAttributes)
{
    addSection(QStringLiteral("S"), QStringLiteral("abcdef"));
    showSection(1);
    StyledText styled;
    StyleRun first;
    first.setText(QStringLiteral("abc"));
    first.setFont(QStringLiteral("Courier"));
    first.setSize(10);
    // Copied from the first run, so the two differ in font and size only and just those are
    // reported as mixed.
    StyleRun second = first;
    second.setText(QStringLiteral("def"));
    second.setFont(QStringLiteral("Times"));
    second.setSize(14);
    styled.AppendStyleRun(first);
    styled.AppendStyleRun(second);
    w->wpText->setStyledText(styled);
    w->wpText->SelectAll();
    EXPECT_TRUE(drawn().startsWith(QStringLiteral("Mixed fonts, Mixed sizes, Black     Chars: 6 (6)")))
        << w->infoText().toStdString();

    // Selects "abc", which lies wholly in the first run, so one font and one size can be named
    // again.
    w->wpText->setSelStart(0);
    w->wpText->setSelLength(3);
    w->wpText->setSelBold(true);
    w->wpText->setSelItalic(true);
    w->wpText->setSelUnderline(true);
    w->wpText->setSelTextColor(RGB(1, 2, 3));
    EXPECT_TRUE(drawn().startsWith(
        QStringLiteral("Courier, 10 pt, Bold, Italic, Underline, Custom Color     Chars: ")))
        << w->infoText().toStdString();

    // Restyling the same selection shows at the next draw.
    w->wpText->setSelBold(false);
    w->wpText->setSelTextSize(12);
    EXPECT_TRUE(
        drawn().startsWith(QStringLiteral("Courier, 12 pt, Italic, Underline, Custom Color     Chars: ")))
        << w->infoText().toStdString();
}

TEST_F(InfoLineTest, CountsAreCodePointsAndNothingIsDrawnWhenTheCountsAreOff)
{
    gDisplayStyleinfo = false;
    const QString face = QStringLiteral("\U0001F600");
    // 12 faces, a space and a letter are 14 code points but 26 QChars.
    addSection(QStringLiteral("S"), face.repeated(12) + QStringLiteral(" x"));
    showSection(1);
    w->wpText->setSelStart(0);
    // Selection lengths are in QChars: 12 of them cover 6 faces, shown as (6).
    w->wpText->setSelLength(2 * 6);
    EXPECT_EQ(drawn(), QStringLiteral("     Chars: 14 (6)  Words: 2 (1)"));

    // A character typed in is counted on the next draw.
    w->wpText->setSelStart(0);
    w->wpText->setSelLength(0);
    w->wpText->setSelText(face);
    // The face joins the first word, so the characters grow by one and the words stay at 2. With
    // nothing selected the brackets are left out.
    EXPECT_EQ(drawn(), QStringLiteral("     Chars: 15  Words: 2"));

    gInfoDisplay = false;
    w->drawInfo(QStringLiteral("before"));
    w->wpText->SelectAll();
    EXPECT_EQ(drawn(), QStringLiteral("before"));
    // The request for a draw is not used up while the display is off.
    EXPECT_TRUE(w->OkayToDrawInfo);
}

TEST_F(InfoLineTest, ATimerTickAfterADrawWithNoChangeDrawsNothing)
{
    gDisplayStyleinfo = false;
    addSection(QStringLiteral("S"), QStringLiteral("some text"));
    showSection(1);
    w->typingTime = -10000;
    w->wpTextState.changed = true;
    w->statsTimer_Action();
    ASSERT_EQ(w->infoText(), QStringLiteral("     Chars: 9  Words: 1"));
    // Writes a marker over the line, so that a needless second draw would be seen.
    w->drawInfo(QStringLiteral("kept"));
    w->statsTimer_Action();
    EXPECT_EQ(w->infoText(), QStringLiteral("kept"));
}

TEST_F(InfoLineTest, DigitsAreGroupedAsTheLocaleGroupsThem)
{
    gDisplayStyleinfo = false;
    addSection(QStringLiteral("S"), QString(1234567, u'x'));
    showSection(1);
    // The words are the characters divided by six and rounded down, 1,234,567 / 6 = 205,761, and
    // not the 1 that a count of this unbroken run would give.
    EXPECT_EQ(drawn(), QStringLiteral("     Chars: 1,234,567  Words: 205,761"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The text has not changed, so the numbers must be formatted again for the new locale at each
    // draw.
    EXPECT_EQ(drawn(), QStringLiteral("     Chars: 1.234.567  Words: 205.761"));
}
