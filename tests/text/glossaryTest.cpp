// Glossary entries going into the text area: which word a key expands, the
// two glossaries' letter-case rules, the date and time codes, and each way
// in (keys, toolbar button, Glossary Items submenu, contextual menu, the
// date and time commands).
#include "app/menuItemAccess.h"
#include "core/GlobalsModule_dates.h"
#include "docwindow/docWindowFixture.h"
#include "platform/ContextualMenu.h"
#include "platform/Date.h"
#include "platform/Dictionary.h"
#include "platform/MenuBar.h"
#include "platform/MenuItem.h"
#include "platform/ToolbarItem.h"
#include "support/manualPage.h"
#include "support/spellingLists.h"
#include "text/glossaryDateCodes.h"
#include "textAreaMarks.h"

#include <functional>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

// One key press as Qt reports it: the code, the modifiers held and the text that comes with the
// key.
struct Key
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *text;
};

const Key kBlank{Qt::Key_Space, Qt::NoModifier, " "};
const Key kShiftBlank{Qt::Key_Space, Qt::ShiftModifier, " "};
const Key kReturn{Qt::Key_Return, Qt::NoModifier, "\r"};
// The manual expansion: Ctrl+Shift+Space, since Alt+Tab is the desktop's.
const Key kExpand{Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier, " "};

Key altDigit(int digit)
{
    static const char *const texts[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // Qt numbers the digit keys in a row, so adding the digit to Key_0 gives the key. digit must
    // be 0 to 9, the range of the table.
    return {Qt::Key(Qt::Key_0 + digit), Qt::AltModifier, texts[digit]};
}

class GlossaryTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        addSection(QStringLiteral("One"));
        showSection(1);
    }

    void TearDown() override
    {
        // Menu choices are queued in static state and not in the window, so one that a test left
        // over must not reach the next test.
        ContextualMenu::clear();
        DocWindowTest::TearDown();
    }

    static void addEntry(const QString &name, const QString &text)
    {
        // The order of the calls matters: entries are numbered from 1 as they are appended, and
        // both Alt+digit and the submenu go by that number.
        gGlossaryItems.append(std::make_shared<glossaryClass>(glossaryClass{name, text}));
    }

    static void addSupportEntry(const QString &name, const QString &text)
    {
        // The support glossary may not exist yet; it is made with the first entry.
        if (!gGlobalGlossaryDictionary)
            gGlobalGlossaryDictionary = std::make_shared<Dictionary>();
        gGlobalGlossaryDictionary->setValue(name, text);
    }

    // A key as the desktop delivers it to the text area.
    void press(const Key &key)
    {
        // Press and release are sent straight to the widget and handled before sendEvent returns,
        // so the text can be read right after.
        QWidget *area = w->wpText->widget();
        const QString text = QString::fromUtf8(key.text);
        QKeyEvent down(QEvent::KeyPress, key.key, key.modifiers, text);
        QApplication::sendEvent(area, &down);
        QKeyEvent up(QEvent::KeyRelease, key.key, key.modifiers, text);
        QApplication::sendEvent(area, &up);
    }

    // The text area as marked text after key was pressed on before.
    QString afterKey(const QString &before, const Key &key)
    {
        // In marked text | stands for the caret, and [ and ] enclose the selection.
        setMarked(*w->wpText, before);
        press(key);
        return marked(*w->wpText);
    }
};

TEST_F(GlossaryTest, KeysExpandTheWordBeforeTheCaret)
{
    // Character 7 in an entry becomes a paragraph end when inserted. In these literals a letter
    // from a to f must not directly follow the escape, which would take it in as a further digit.
    addEntry("SIG", "Yours,\x07Me");
    addEntry("", "nameless");
    // At most 51 characters before the caret are looked up. With b and 51 w in front of it the
    // window holds the w alone, so WIDE goes in and b stays; a name of 52 v can never equal a
    // window of 51.
    addEntry(QString(51, 'w'), "WIDE");
    addEntry(QString(52, 'v'), "NEVER");
    addEntry("(x", "paren");
    const QString sig = "Yours,\rMe";
    struct Case
    {
        const char *what;
        QString before;
        Key key;
        QString after;
    };
    const Case cases[] = {
        {"a blank expands, letter case aside, and is typed after", "sig|", kBlank, sig + " |"},
        {"Return expands and the line end follows", "line\rsig|", kReturn, "line\r" + sig + "\r|"},
        {"Shift-blank does not expand", "sig|", kShiftBlank, "sig |"},
        {"punctuation belongs to the word", "(sig|", kBlank, "(sig |"},
        {"so does a tab", "a\tsig|", kBlank, "a\tsig |"},
        {"a word of punctuation and letters", "say (x|", kBlank, "say paren |"},
        {"the manual key takes the blanks after the word", "sig  |", kExpand, sig + "|"},
        {"only the word just before the caret", "sig and sig|", kBlank, "sig and " + sig + " |"},
        {"text after the caret is never read", "si|g", kBlank, "si |g"},
        {"a selection is the word exactly", "x [sig]", kExpand, "x " + sig + "|"},
        {"a selection with its blank is another word", "x [sig ]", kExpand, "x [sig ]"},
        {"an empty word matches no nameless entry", "   |", kExpand, "   |"},
        {"the window is the 51 characters before the caret", "b" + QString(51, 'w') + "|", kBlank, "bWIDE |"},
        {"a longer word is cut to its last 51", QString(52, 'v') + "|", kExpand, QString(52, 'v') + "|"},
        {"nothing matches", "word|", kExpand, "word|"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(afterKey(c.before, c.key), c.after) << c.what;

    // With expansion while typing off a blank is only a blank; the manual
    // key still expands.
    gAutoExpandGlossary = false;
    EXPECT_EQ(afterKey("sig|", kBlank), "sig |");
    EXPECT_EQ(afterKey("sig|", kExpand), sig + "|");
}

// The manual's page on the glossary says which keys expand while typing;
// the text area keeps to it, and a sign typed against the word is part of it.
TEST_F(GlossaryTest, TypingExpandsAsTheManualSays)
{
    const QString said = manualPageText(QStringLiteral("07-glossaries.html"));
    // Stops here if the page came back empty, as the check below for a phrase that must be absent
    // would pass on empty text.
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(
        said.contains("typing an abbreviation followed by a space or Return replaces it with its text as "
                      "you write; Shift+Space types a space without expanding."));
    EXPECT_TRUE(said.contains("\"qv,\" followed by a space stays as it is."));
    EXPECT_FALSE(said.contains("punctuation replaces"));

    addEntry("qv", "Quovelle");
    const Key comma{Qt::Key_Comma, Qt::NoModifier, ","};
    const Key period{Qt::Key_Period, Qt::NoModifier, "."};
    EXPECT_EQ(afterKey("qv|", kBlank), "Quovelle |");
    EXPECT_EQ(afterKey("qv|", kReturn), "Quovelle\r|");
    EXPECT_EQ(afterKey("qv|", kShiftBlank), "qv |");
    EXPECT_EQ(afterKey("qv|", comma), "qv,|");
    EXPECT_EQ(afterKey("qv|", period), "qv.|");
    // The comma counts as part of the word, so the blank looks up "qv," and finds no entry of that
    // name.
    EXPECT_EQ(afterKey("qv,|", kBlank), "qv, |");
}

TEST_F(GlossaryTest, UndoBringsTheWordBackWithoutTheKey)
{
    addEntry("sig", "Yours");
    setMarked(*w->wpText, "Dear Ann, sig|");
    press(kBlank);
    ASSERT_EQ(w->wpText->Text(), "Dear Ann, Yours ");
    // One undo takes back the expansion and the blank together: the word returns, and the blank
    // that set it off does not.
    w->doUndo();
    EXPECT_EQ(w->wpText->Text(), "Dear Ann, sig");
}

TEST_F(GlossaryTest, AltDigitsInsertTheFirstTenEntries)
{
    for (int i = 1; i <= 10; ++i)
        addEntry(QString("e%1").arg(i), QString("<%1>").arg(i));
    EXPECT_EQ(afterKey("a|b", altDigit(1)), "a<1>|b");
    EXPECT_EQ(afterKey("a[xx]b", altDigit(3)), "a<3>|b") << "in place of the selection";
    EXPECT_EQ(afterKey("a|b", altDigit(0)), "a<10>|b") << "0 stands for 10";

    // Beyond the last entry: nothing typed, nothing taken for Undo.
    gGlossaryItems.resize(3);
    // gGlossaryItems begins with a slot that is no entry, so size 3 leaves entries 1 and 2, and
    // Alt+3 points past the end. The undo step is saved while "kept" is in the area and before
    // "now" replaces it; an undo that gives "kept" shows that the key saved no step of its own.
    setMarked(*w->wpText, "kept|");
    w->saveUndo();
    setMarked(*w->wpText, "now|");
    press(altDigit(3));
    EXPECT_EQ(marked(*w->wpText), "now|");
    w->doUndo();
    EXPECT_EQ(w->wpText->Text(), "kept") << "the undo step before the key is still there";
}

TEST_F(GlossaryTest, TheTwoGlossariesKeepTheirOwnCaseRules)
{
    addEntry("sig", "APP");
    addSupportEntry("Sig", "SUPPORT");
    addSupportEntry("Btw", "by the way");
    addSupportEntry("nl", "one\x07two");
    struct Case
    {
        const char *what;
        bool useSupport;
        const char *before;
        const char *after;
    };
    // The name sig is in both glossaries, and APP shows that the application's is asked first. Btw
    // is only in the support glossary, which compares letter case exactly, so btw finds nothing.
    const Case cases[] = {
        {"the application glossary wins", true, "[Sig]", "APP|"},
        {"and ignores letter case", true, "SIG|", "APP|"},
        {"the support glossary in its own case", true, "[Btw]", "by the way|"},
        {"typed before the caret too", true, "so Btw|", "so by the way|"},
        {"not in another case", true, "btw|", "btw|"},
        {"line breaks in support entries", true, "nl|", "one\rtwo|"},
        {"switched off", false, "Btw|", "Btw|"},
        {"the application glossary still works", false, "sig|", "APP|"},
    };
    for (const Case &c : cases) {
        gGlobalGlossaryExpand = c.useSupport;
        setMarked(*w->wpText, QString::fromUtf8(c.before));
        // Called directly and not through a key, so no blank is typed after the text.
        w->processGlossaryItem();
        EXPECT_EQ(marked(*w->wpText), QString::fromUtf8(c.after)) << c.what;
    }
    // The two lookups count differently: the support one starts at 0 and gives -1 for no match,
    // the application one starts at 1 and gives 0.
    EXPECT_EQ(docWindow::returnGlobalGlossaryItem("Btw"), 1);
    EXPECT_EQ(docWindow::returnGlobalGlossaryItem("BTW"), -1);
    EXPECT_EQ(docWindow::returnGlossaryItem("SiG"), 1);
    EXPECT_EQ(docWindow::returnGlossaryItem("none"), 0);
}

TEST_F(GlossaryTest, DateCodesTakeTheFormsTheirFieldsName)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const Date moment(2026, 3, 5, 14, 7, 9, us);
    const QString longDate = "Thursday, March 5, 2026";
    const QString shortDate = "3/5/26";
    const QString abbreviated = moment.AbbreviatedDate();
    const QString shortTime = moment.ShortTime();
    const QString longTime = moment.LongTime();
    // The forms are checked before the table is run, so a failure further down points to the codes
    // and not to Date. The times are checked only by how they begin.
    ASSERT_EQ(moment.LongDate(), longDate);
    ASSERT_EQ(moment.ShortDate(), shortDate);
    ASSERT_TRUE(shortTime.startsWith("2:07")) << shortTime.toStdString();
    ASSERT_TRUE(longTime.startsWith("2:07:09")) << longTime.toStdString();
    const QString error = "[Glossary Error: Nested glossaries not allowed.]";
    struct Case
    {
        const char *formats;
        QString text;
        QString expected;
    };
    // The four fields give the forms for #d, #dd, #t and #tt in that order: 0 is the abbreviated
    // date, 1 the long date, 2 the short date, 3 the long time and 4 the short time. With
    // "1,2,4,3" #tt takes the last field and so the long time. Here 5 and 8 give the error text,
    // while a field that is no number, empty or absent counts as 0, for the time codes too.
    const Case cases[] = {
        {"1,2,4,3", "On #d at #t.", "On " + longDate + " at " + shortTime + "."},
        {"1,2,4,3", "#DD, #dD, #tt, #TT", shortDate + ", " + shortDate + ", " + longTime + ", " + longTime},
        {"1,2,4,3", "#D#T", longDate + shortTime},
        {"1,2,4,3", "#x, # d, #", "#x, # d, #"},
        {"0,1,3,4", "#d|#dd|#t|#tt", abbreviated + "|" + longDate + "|" + longTime + "|" + shortTime},
        {"5,2,4,3", "#d and #dd", error + " and " + shortDate},
        {"1,2,4,8", "#tt", error},
        {"x,,", "#d #dd #t #tt", abbreviated + " " + abbreviated + " " + abbreviated + " " + abbreviated},
    };
    for (const Case &c : cases)
        EXPECT_EQ(replaceGlossaryDateCodes(c.text, QString::fromLatin1(c.formats), moment), c.expected)
            << c.formats << " " << c.text.toStdString();
}

TEST_F(GlossaryTest, AnEntryWithCodesTakesTheDateOfTheInsertion)
{
    addEntry("dt", "on #dd at #t\x07");
    setMarked(*w->wpText, "dt|");
    // The entry's #dd and #t are expected in forms 2 and 4, the short date and the short time.
    const QString before = returnDateOrTime(2) + " at " + returnDateOrTime(4);
    w->processGlossaryItem();
    const QString after = returnDateOrTime(2) + " at " + returnDateOrTime(4);
    const QString text = w->wpText->Text();
    // A minute may turn between the looks.
    EXPECT_TRUE(text == "on " + before + "\r" || text == "on " + after + "\r") << text.toStdString();
}

TEST_F(GlossaryTest, EveryWayInInsertsTheNamedEntry)
{
    w->Show();
    addEntry("one", "FIRST");
    addEntry("R&D", "SECOND");
    // Two entry names with a tab between: the first for dates, taken by codes 5 and 7, the second
    // for times, taken by 6 and 8.
    gDateTimeGlossaryItem = "one\tR&D";
    MenuBar &bar = *app->MenuBar();
    struct Route
    {
        const char *what;
        std::function<void()> run;
        const char *after;
    };
    // Each route starts from "a [x] b", so an insertion replaces x alone and leaves the blanks. Qt
    // menus read & as a shortcut mark, which makes R&D a telling name to send through the menus.
    const Route routes[] = {
        {"the toolbar button", [&] { w->glossaryButton->onChange("R&D", 1); }, "a SECOND| b"},
        {"an empty toolbar choice", [&] { w->glossaryButton->onChange("", 0); }, "a [x] b"},
        {"the Glossary Items submenu",
         [&] {
             bar.EnableMenuItems();
             ASSERT_TRUE(bar.invoke(glossaryMenuItem(2)));
         },
         "a SECOND| b"},
        {"the contextual menu",
         [&] {
             // The click selects the word before the caret, a word by the
             // spelling checker's stop characters.
             startSpelling(home->path() + "/lists", {"x"});
             // Position 3 is right behind x, so the click picks x as its word. The menu choice is
             // queued before the click because the menu is answered during it.
             w->wpText->setSelStart(3);
             ContextualMenu::pushChoice("Glossary: one");
             w->wpText->contextualClick(1, 1);
             // Drops the word lists again, so that the routes after this one run without them.
             spellingModule::resetSpelling();
         },
         "a FIRST| b"},
        {"Insert Date's entry", [&] { w->insertDateOrTime(5); }, "a FIRST| b"},
        {"Insert Time's entry", [&] { w->insertDateOrTime(6); }, "a SECOND| b"},
        {"the Option form of Insert Date", [&] { w->insertDateOrTime(7); }, "a FIRST| b"},
        {"the Option form of Insert Time", [&] { w->insertDateOrTime(8); }, "a SECOND| b"},
    };
    for (const Route &route : routes) {
        setMarked(*w->wpText, "a [x] b");
        route.run();
        EXPECT_EQ(marked(*w->wpText), QString::fromUtf8(route.after)) << route.what;
    }

    // A name that no entry bears any more inserts nothing.
    gDateTimeGlossaryItem = "gone\tR&D";
    setMarked(*w->wpText, "a [x]b");
    w->insertDateOrTime(5);
    EXPECT_EQ(marked(*w->wpText), "a [x]b");
}

TEST_F(GlossaryTest, TheButtonListsTheEntriesAndIsOnlyOnWithSome)
{
    w->buildGlossaryMenu();
    EXPECT_FALSE(w->glossaryButton->Enabled());
    EXPECT_EQ(w->glossaryButton->Menu()->Count(), 0);

    addEntry("sig", "s");
    addEntry("addr", "a");
    // Created after the entries exist, the second window lists both without a call to
    // buildGlossaryMenu here.
    QPointer<docWindow> other = Window::create<docWindow>();
    w->buildGlossaryMenu();
    ASSERT_EQ(w->glossaryButton->Menu()->Count(), 2);
    EXPECT_EQ(w->glossaryButton->Menu()->Item(0)->Text(), "sig");
    EXPECT_EQ(w->glossaryButton->Menu()->Item(1)->Text(), "addr");
    EXPECT_TRUE(w->glossaryButton->Enabled());

    // Rebuilt only where asked: another window's stale item finds no entry.
    gGlossaryItems.resize(2);
    // Size 2, counting the first slot that is no entry, leaves one entry. Only w is rebuilt, so
    // other still lists two.
    w->buildGlossaryMenu();
    EXPECT_EQ(w->glossaryButton->Menu()->Count(), 1);
    EXPECT_EQ(other->glossaryButton->Menu()->Count(), 2);
    other->closeWithoutAsking();
}

} // namespace
