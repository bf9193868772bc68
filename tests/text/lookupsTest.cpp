/*
 * Drives a document window's word lookups and date insertion through the shared window fixture.
 * Lookups go to a recording opener in place of the real one, so the tests can take each URL apart
 * after lookupDef and lookupSyn have run in that order. The date tests act on the wpText field and
 * use doUndo to see which state was kept.
 */
#include "core/GlobalsModule_dates.h"
#include "docwindow/docWindowFixture.h"
#include "platform/ShowURL.h"

#include <QList>
#include <QUrl>
#include <QUrlQuery>

namespace {

class LookupsTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        // Returning true reports the URL as opened.
        setTestUrlOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }
    void TearDown() override
    {
        // The opener captures this fixture, so it is dropped before the fixture goes away.
        setTestUrlOpener({});
        DocWindowTest::TearDown();
    }

    QList<QUrl> opened;
};

using Items = QList<std::pair<QString, QString>>;

TEST_F(LookupsTest, TheLastWordTravelsAsOneEncodedQueryValue)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    struct Case
    {
        QString text;
        QString word;
    };
    // The expected word is what follows the last blank, so a trailing blank gives an empty one and
    // a carriage return does not split. It is cut at 200 UTF-16 units without halving a surrogate
    // pair: 199 letters and an emoji make 201 units, and the whole emoji goes, leaving 199.
    const Case cases[] = {
        {"one two three", "three"},
        {"trailing blank ", ""},
        {"x&config=evil&words=more", "x&config=evil&words=more"},
        {"tea#time", "tea#time"},
        {"c+d", "c+d"},
        {"100%", "100%"},
        {QString::fromUtf8("caf\xC3\xA9"), QString::fromUtf8("caf\xC3\xA9")},
        {"line\rbreak", "line\rbreak"},
        {QString(250, QLatin1Char('x')), QString(200, QLatin1Char('x'))},
        {QString(199, QLatin1Char('y')) + emoji, QString(199, QLatin1Char('y'))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.left(40).toStdString());
        opened.clear();
        w->lookupDef(c.text);
        w->lookupSyn(c.text);
        // Stops here on a wrong count, since at(0) and at(1) below need both entries.
        ASSERT_EQ(opened.size(), 2);

        const QUrl &def = opened.at(0);
        EXPECT_EQ(def.scheme(), "https");
        EXPECT_EQ(def.host(), "www.dict.org");
        EXPECT_EQ(def.path(), "/cgi-bin/dict.pl");
        EXPECT_FALSE(def.hasFragment());
        // Comparing the whole item list also catches an "&" in the word that would start a second
        // parameter.
        EXPECT_EQ(QUrlQuery(def).queryItems(QUrl::FullyDecoded), (Items{{"term", c.word}}));

        const QUrl &syn = opened.at(1);
        EXPECT_EQ(syn.host(), "www.thesaurus.com");
        EXPECT_EQ(syn.path(), "/cgi-bin/search");
        EXPECT_FALSE(syn.hasFragment());
        EXPECT_EQ(QUrlQuery(syn).queryItems(QUrl::FullyDecoded),
                  (Items{{"config", "roget"}, {"words", c.word}}));
        // A "+" left as it is would reach the site as a blank.
        EXPECT_FALSE(syn.query(QUrl::FullyEncoded).contains(QLatin1Char('+')));
    }
}

TEST_F(LookupsTest, TheSitesAreSettingsThatStayHttps)
{
    gDictionaryAddress = "https://dict.example.net";
    gThesaurusAddress = "http://words.example.net";
    w->lookupDef("word");
    w->lookupSyn("word");
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.at(0).toString(), "https://dict.example.net/cgi-bin/dict.pl?term=word");
    EXPECT_EQ(opened.at(1).toString(), "https://www.thesaurus.com/cgi-bin/search?config=roget&words=word")
        << "a plain-http site is not used";
}

TEST_F(LookupsTest, EachDateKindReplacesTheSelectionAndUndoBringsItBack)
{
    addSection("One", "Due: soon.");
    showSection(1);
    // Kinds 0 to 4 insert; -1 and 5 to 9 try both sides of that range.
    for (int kind = -1; kind <= 9; ++kind) {
        SCOPED_TRACE(kind);
        w->wpText->setText("Due: soon.");
        // Start 5 and length 4 select "soon", leaving the period to follow the date.
        w->wpText->setSelStart(5);
        w->wpText->setSelLength(4);
        const bool inserts = kind >= 0 && kind <= 4;
        // The clock may move on during the insertion, so the text is read before and after it and
        // either reading is accepted.
        const QString before = inserts ? returnDateOrTime(kind) : QString();
        w->insertDateOrTime(kind);
        const QString after = inserts ? returnDateOrTime(kind) : QString();
        if (!inserts) {
            // The glossary kinds insert the date and time entries, of which
            // there are none here; every other kind inserts nothing.
            EXPECT_EQ(w->wpText->Text(), "Due: soon.");
            continue;
        }
        const QString text = w->wpText->Text();
        EXPECT_TRUE(text == "Due: " + before + "." || text == "Due: " + after + ".") << text.toStdString();
        EXPECT_EQ(w->wpText->SelStart(), text.size() - 1) << "the caret stands after the date";
        EXPECT_EQ(w->wpText->SelLength(), 0);
        w->doUndo();
        EXPECT_EQ(w->wpText->Text(), "Due: soon.");
    }
}

TEST_F(LookupsTest, ADateKindThatInsertsNothingStillTakesTheUndoStep)
{
    addSection("One", "Due: soon.");
    showSection(1);
    for (const int kind : {-1, 9, 42}) {
        SCOPED_TRACE(kind);
        // Changes that take no undo step of their own.
        w->doingUndo = true;
        w->wpText->setText("Kept.");
        w->doingUndo = false;
        w->insertDateOrTime(kind);
        EXPECT_EQ(w->wpText->Text(), "Kept.");
        w->doingUndo = true;
        w->wpText->setText("Changed.");
        w->doingUndo = false;
        w->doUndo();
        EXPECT_EQ(w->wpText->Text(), "Kept.");
    }
}

} // namespace
