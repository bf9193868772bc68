#include "core/applicationResources.h"
#include "docwindow/docWindowFixture.h"
#include "platform/Application.h"
#include "textAreaMarks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

namespace {

struct Key
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *text;
};

const Key kDouble{Qt::Key_QuoteDbl, Qt::ShiftModifier, "\""};
const Key kSingle{Qt::Key_Apostrophe, Qt::NoModifier, "'"};
const Key kReturn{Qt::Key_Return, Qt::NoModifier, "\r"};

// Keys reach the text area as the desktop delivers them, so the field's own
// handling of whatever the window passes on is part of each case.
class TextKeys : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        addSection(QStringLiteral("One"));
        showSection(1);
    }

    void press(const Key &key)
    {
        QWidget *area = w->wpText->widget();
        const QString text = QString::fromUtf8(key.text);
        QKeyEvent down(QEvent::KeyPress, key.key, key.modifiers, text);
        QApplication::sendEvent(area, &down);
        QKeyEvent up(QEvent::KeyRelease, key.key, key.modifiers, text);
        QApplication::sendEvent(area, &up);
    }

    // The handler alone, with the modifiers held, for what it answers.
    bool handled(const QString &key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Keyboard::setTestModifiers(modifiers);
        const bool consumed = w->wpText_KeyDown(key);
        Keyboard::clearTestModifiers();
        return consumed;
    }

    struct Case
    {
        const char *before;
        Key key;
        const char *after;
    };

    void check(const Case &c)
    {
        setMarked(*w->wpText, QString::fromUtf8(c.before));
        press(c.key);
        EXPECT_EQ(marked(*w->wpText), QString::fromUtf8(c.after)) << c.before << " + " << c.key.text;
    }
};

TEST_F(TextKeys, TypedQuotesCurlByTheCharacterBeforeThem)
{
    gSmartQuotes = true;
    const Case cases[] = {
        {"|", kDouble, "“|"},
        {"a |", kDouble, "a “|"},
        {"a\r|", kDouble, "a\r“|"},
        {"a|", kDouble, "a”|"},
        {"(|", kDouble, "(”|"},
        {"\t|", kDouble, "\t”|"},
        {"a“|", kDouble, "a”|"},
        {"a\"|", kDouble, "a”|"},
        {"a”|", kDouble, "a“|"},
        {"|", kSingle, "‘|"},
        {"a\r|", kSingle, "a\r‘|"},
        {"it|", kSingle, "it’|"},
        {"a ‘|", kSingle, "a ’|"},
        {"a'|", kSingle, "a’|"},
        {"a’|", kSingle, "a‘|"},
        {"a ’|", kSingle, "a ‘|"},
        // A selection is replaced by the quote; a quote to toggle before it
        // is toggled and the selection kept out of it.
        {"a [bc]", kDouble, "a “|"},
        {"x[yz]", kSingle, "x’|"},
        {"a“[bc]", kDouble, "a”|bc"},
        // A double quote key never toggles a single quote, nor the other way.
        {"a‘|", kDouble, "a‘”|"},
        {"a”|", kSingle, "a”’|"},
    };
    for (const Case &c : cases)
        check(c);
}

TEST_F(TextKeys, RepeatedQuoteKeyTogglesInPlace)
{
    gSmartQuotes = true;
    setMarked(*w->wpText, QStringLiteral("He said |"));
    const char *expected[] = {"He said “|", "He said ”|", "He said “|", "He said ”|"};
    for (const char *text : expected) {
        press(kDouble);
        EXPECT_EQ(marked(*w->wpText), QString::fromUtf8(text));
    }
}

TEST_F(TextKeys, QuotesStayStraightWithSmartQuotesOff)
{
    gSmartQuotes = false;
    check({"a “|", kDouble, "a “\"|"});
    check({"it|", kSingle, "it'|"});
    setMarked(*w->wpText, QStringLiteral("it’|"));
    EXPECT_FALSE(handled(QStringLiteral("'"), Qt::ControlModifier)) << "nothing to straighten";
}

TEST_F(TextKeys, EditingAndMovementKeys)
{
    gSmartQuotes = true;
    gTabWidth = QStringLiteral("     ");
    const Key altBackspace{Qt::Key_Backspace, Qt::AltModifier, ""};
    const Key ctrlBackspace{Qt::Key_Backspace, Qt::ControlModifier, ""};
    const Key altShiftBackspace{Qt::Key_Backspace, Qt::AltModifier | Qt::ShiftModifier, ""};
    const Key ctrlDelete{Qt::Key_Delete, Qt::ControlModifier, ""};
    const Key shiftBackspace{Qt::Key_Backspace, Qt::ShiftModifier, ""};
    const Key shiftDelete{Qt::Key_Delete, Qt::ShiftModifier, ""};
    const Key ctrlUp{Qt::Key_Up, Qt::ControlModifier, ""};
    const Key ctrlShiftUp{Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier, ""};
    const Key ctrlDown{Qt::Key_Down, Qt::ControlModifier, ""};
    const Key ctrlShiftDown{Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier, ""};
    const Key ctrlHome{Qt::Key_Home, Qt::ControlModifier, ""};
    const Key ctrlShiftHome{Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, ""};
    const Key ctrlEnd{Qt::Key_End, Qt::ControlModifier, ""};
    const Key ctrlShiftEnd{Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, ""};
    const Key ctrlQuote{Qt::Key_Apostrophe, Qt::ControlModifier, "'"};
    const Key ctrlDoubleQuote{Qt::Key_QuoteDbl, Qt::ControlModifier | Qt::ShiftModifier, "\""};
    const Key tab{Qt::Key_Tab, Qt::NoModifier, "\t"};
    const Case cases[] = {
        // Word deletes: back to the stop before the word, or forward over
        // the word and the stop after it.
        {"one two|", altBackspace, "one |"},
        {"one two|", ctrlBackspace, "one |"},
        {"one two.|", altBackspace, "one |"},
        {"one two a|", ctrlBackspace, "one |"},
        {"|one two", altShiftBackspace, "|two"},
        {"|one two", ctrlDelete, "|two"},
        {"one|", altShiftBackspace, "one|"},
        {"a [bc] d", altBackspace, "a | d"},
        {"a [bc] d", ctrlDelete, "a | d"},
        // Shift+Backspace deletes forward; Shift+Delete stays Cut.
        {"a|bc", shiftBackspace, "a|c"},
        {"abc|", shiftBackspace, "abc|"},
        {"a[b]c", shiftBackspace, "a|c"},
        {"a[b]c", shiftDelete, "a|c"},
        // A character outside the BMP goes whole.
        {"|😀b", shiftBackspace, "|b"},
        {"|😀😀", shiftBackspace, "|😀"},
        {"one two 😀|", altBackspace, "one |"},
        {"a😀|", {Qt::Key_Backspace, Qt::NoModifier, ""}, "a|"},
        {"a😀|b", {Qt::Key_Left, Qt::NoModifier, ""}, "a|😀b"},
        {"a|😀b", {Qt::Key_Right, Qt::NoModifier, ""}, "a😀|b"},
        {"ab|", {Qt::Key_Backspace, Qt::NoModifier, ""}, "a|"},
        // The paragraph and text boundaries.
        {"one\rtw|o", ctrlUp, "one\r|two"},
        {"one\r|two", ctrlUp, "one\r|two"},
        {"one\rtw[o]", ctrlShiftUp, "one\r[two]"},
        {"o|ne\rtwo", ctrlDown, "one\r|two"},
        {"one\rt|wo", ctrlDown, "one\rtwo|"},
        {"[on]e\rtwo", ctrlDown, "one\r|two"},
        {"o|ne\rtwo", ctrlShiftDown, "o[ne\r]two"},
        {"ab\rc|d", ctrlHome, "|ab\rcd"},
        {"ab\rc[d]", ctrlShiftHome, "[ab\rc]d"},
        {"a|b\rcd", ctrlEnd, "ab\rcd|"},
        {"a|b\rcd", ctrlShiftEnd, "a[b\rcd]"},
        // Ctrl+' straightens the curly quote before the selection, and only
        // that key does: Ctrl+Up after one still moves.
        {"say “|", ctrlDoubleQuote, "say \"|"},
        {"say ”|", ctrlQuote, "say \"|"},
        {"it’|", ctrlQuote, "it'|"},
        {"‘[x]", ctrlQuote, "'|x"},
        {"a|", ctrlQuote, "a’|"},
        {"x\ra’|", ctrlUp, "x\r|a’"},
        // Glossary keys are taken, never typed.
        {"ab|", {Qt::Key_3, Qt::AltModifier, "3"}, "ab|"},
        {"ab|", {Qt::Key_0, Qt::AltModifier, "0"}, "ab|"},
        {"ab|", {Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier, " "}, "ab|"},
        // Tab types the tab text over the selection.
        {"a|b", tab, "a     |b"},
        {"a[xx]b", tab, "a     |b"},
        // What the handler passes on, the field types.
        {"a|", {Qt::Key_B, Qt::NoModifier, "b"}, "ab|"},
        {"ab|", {Qt::Key_Enter, Qt::KeypadModifier, "\r"}, "ab\r|"},
        {"a|", kReturn, "a\r|"},
        {"a|", {Qt::Key_Space, Qt::NoModifier, " "}, "a |"},
    };
    for (const Case &c : cases)
        check(c);
}

// Every key that deletes or steps over a character takes what a reader sees
// as one: an emoji with its skin tone, a flag's two letters, a letter with
// its combining accent; none is left in halves or without its mark.
TEST_F(TextKeys, KeysTakeWholeCharactersAsAReaderSeesThem)
{
    const Key backspace{Qt::Key_Backspace, Qt::NoModifier, ""};
    const Key shiftBackspace{Qt::Key_Backspace, Qt::ShiftModifier, ""};
    const Key del{Qt::Key_Delete, Qt::NoModifier, ""};
    const Key left{Qt::Key_Left, Qt::NoModifier, ""};
    const Key right{Qt::Key_Right, Qt::NoModifier, ""};
    const Key altBackspace{Qt::Key_Backspace, Qt::AltModifier, ""};
    const Key ctrlDelete{Qt::Key_Delete, Qt::ControlModifier, ""};
    const Case cases[] = {
        {"q👍🏽|r", backspace, "q|r"},
        {"f🇸🇪|g", backspace, "f|g"},
        {"fe\u0301|d", backspace, "f|d"},
        {"x👨\u200D👩\u200D👧|", backspace, "x|"},
        {"🇸🇪🇸🇪|🇸🇪", backspace, "🇸🇪|🇸🇪"},
        {"|r", backspace, "|r"},
        {"q|👍🏽r", shiftBackspace, "q|r"},
        {"f|🇸🇪g", shiftBackspace, "f|g"},
        {"|e\u0301d", shiftBackspace, "|d"},
        {"q|👍🏽r", del, "q|r"},
        {"|e\u0301d", del, "|d"},
        {"q👍🏽|r", left, "q|👍🏽r"},
        {"f|🇸🇪g", right, "f🇸🇪|g"},
        {"e\u0301|d", left, "|e\u0301d"},
        // The word deletes: the character before the caret goes whole even
        // when it starts with a stop, and the stop after a word goes with
        // its accent.
        {"one two .\u0301|", altBackspace, "one |"},
        {"|one.\u0301 two", ctrlDelete, "| two"},
        {"one 👍🏽|", altBackspace, "|"},
    };
    for (const Case &c : cases) {
        check(c);
        EXPECT_TRUE(w->wpText->Text().isValidUtf16()) << c.before;
    }
}

// Through the desktop's way in, where the menu bar's shortcuts see every
// chord first: none of these belongs to a menu or to the field's own keys.
TEST_F(TextKeys, ChordsReachTheHandlerPastTheMenuShortcuts)
{
    gSmartQuotes = true;
    w->Show();
    w->widget()->activateWindow();
    QWidget *area = w->wpText->widget();
    area->setFocus();
    QApplication::processEvents();
    if (QApplication::focusWidget() != area)
        GTEST_SKIP() << "no keyboard focus under this platform";
    struct Chord
    {
        const char *before;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *after;
    };
    const Chord chords[] = {
        {"one\rtw|o", Qt::Key_Up, Qt::ControlModifier, "one\r|two"},
        {"one\rtw|o", Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier, "one\r[tw]o"},
        {"one two|", Qt::Key_Backspace, Qt::AltModifier, "one |"},
        {"one two|", Qt::Key_Backspace, Qt::ControlModifier, "one |"},
        {"|one two", Qt::Key_Delete, Qt::ControlModifier, "|two"},
        {"|one two", Qt::Key_Backspace, Qt::AltModifier | Qt::ShiftModifier, "|two"},
        {"o|ne", Qt::Key_Backspace, Qt::ShiftModifier, "o|e"},
        {"it’|", Qt::Key_Apostrophe, Qt::ControlModifier, "it'|"},
        {"ab|", Qt::Key_3, Qt::AltModifier, "ab|"},
        {"ab|", Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier, "ab|"},
    };
    for (const Chord &c : chords) {
        setMarked(*w->wpText, QString::fromUtf8(c.before));
        QTest::keyClick(area, c.key, c.modifiers);
        QApplication::processEvents();
        EXPECT_EQ(marked(*w->wpText), QString::fromUtf8(c.after)) << c.before;
    }
}

TEST_F(TextKeys, TabTypesTheInlineTabCodeForTheRealTabSetting)
{
    // What the "tabs" preference 13 leaves in gTabWidth.
    gTabWidth = QStringLiteral("<tab>");
    check({"a|b", {Qt::Key_Tab, Qt::NoModifier, "\t"}, "a<tab>|b"});
    EXPECT_FALSE(w->wpText->Text().contains(QChar(9)));
}

TEST_F(TextKeys, EscapeSwapsWithThePreviousSectionAndPassesWithoutOne)
{
    addSection(QStringLiteral("Two"), QStringLiteral("second"));
    showSection(2);
    ASSERT_EQ(w->previousSection, 0);
    const QString escape(QChar(27));
    EXPECT_TRUE(handled(escape));
    EXPECT_EQ(w->topicsList->ListIndex(), 0);
    EXPECT_EQ(w->previousSection, 1);
    EXPECT_TRUE(handled(escape));
    EXPECT_EQ(w->topicsList->ListIndex(), 1);
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("second"));

    for (const int previous : {-1, 2}) {
        w->previousSection = previous;
        EXPECT_FALSE(handled(escape)) << previous;
        EXPECT_EQ(w->topicsList->ListIndex(), 1);
        EXPECT_TRUE(w->wpText->Enabled());
    }
}

TEST_F(TextKeys, OptionUpAndDownGoRoundTheSectionList)
{
    addSection(QStringLiteral("Two"));
    addSection(QStringLiteral("Three"));
    const Key up{Qt::Key_Up, Qt::AltModifier, ""};
    const Key down{Qt::Key_Down, Qt::AltModifier, ""};
    press(up);
    EXPECT_EQ(w->topicsList->ListIndex(), 2);
    press(up);
    EXPECT_EQ(w->topicsList->ListIndex(), 1);
    press(down);
    press(down);
    EXPECT_EQ(w->topicsList->ListIndex(), 0);
}

TEST_F(TextKeys, ControlShiftBackspaceDeletesTheSection)
{
    addSection(QStringLiteral("Two"));
    showSection(2);
    press({Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier, ""});
    EXPECT_EQ(w->topicsList->ListCount(), 1);
    EXPECT_EQ(w->theText.size() - 1, 1);
}

TEST_F(TextKeys, HelpKeyIsTaken)
{
    ModalAnswers::pushAcknowledge();
    setMarked(*w->wpText, QStringLiteral("ab|"));
    EXPECT_TRUE(handled(QString(QChar(5))));
    EXPECT_EQ(marked(*w->wpText), QStringLiteral("ab|"));
}

TEST_F(TextKeys, ReturnAfterTheTriggerAloneTellsTheStory)
{
    setMarked(*w->wpText, QStringLiteral("Mqsf hpssp |"));
    press(kReturn);
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("Mqsf hpssp \r"))
        << "a space after the phrase types the Return";

    w->textHasChanged(false);
    setMarked(*w->wpText, QStringLiteral("mQSF HPSSP|"));
    w->textHasChanged(false);
    press(kReturn);
    const QString story = laugh();
    ASSERT_GE(story.size(), 88);
    EXPECT_EQ(w->wpText->Text(), story);
    EXPECT_TRUE(w->wpText->Visible());
    EXPECT_TRUE(w->textHasChanged());

    struct Span
    {
        int start, length;
        bool bold, italic;
        int size;
    };
    const Span spans[] = {{0, 1, true, false, 18},
                          {1, 58, true, true, 18},
                          {60, 28, false, true, -1},
                          {90, 5, false, false, -1}};
    for (const Span &s : spans) {
        w->wpText->setSelStart(s.start);
        w->wpText->setSelLength(s.length);
        EXPECT_EQ(w->wpText->SelBold(), s.bold) << s.start;
        EXPECT_EQ(w->wpText->SelItalic(), s.italic) << s.start;
        if (s.size > 0)
            EXPECT_EQ(w->wpText->SelTextSize(), s.size) << s.start;
        else
            EXPECT_NE(w->wpText->SelTextSize(), 18) << s.start;
    }
}

TEST_F(TextKeys, KeyEditsFollowTheTypingUndoRules)
{
    gSmartQuotes = true;
    // Within a burst of typing a key's edit takes no snapshot of its own.
    setMarked(*w->wpText, QStringLiteral("a|"));
    w->saveUndo();
    press({Qt::Key_B, Qt::NoModifier, "b"});
    press(kDouble);
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("ab”"));
    EXPECT_EQ(w->undoText(), QStringLiteral("a"));

    // After a pause the first key's edit keeps the text from before it, so
    // one Undo takes back the quote or the deleted word.
    struct Case
    {
        const char *before;
        Key key;
        const char *after;
    };
    const Case cases[] = {
        {"say |", kDouble, "say “|"},
        {"say “|", kDouble, "say ”|"},
        {"one two|", {Qt::Key_Backspace, Qt::AltModifier, ""}, "one |"},
        {"a|bc", {Qt::Key_Backspace, Qt::ShiftModifier, ""}, "a|c"},
        {"a👍🏽|b", {Qt::Key_Backspace, Qt::NoModifier, ""}, "a|b"},
        {"a|b", {Qt::Key_Tab, Qt::NoModifier, "\t"}, "a     |b"},
    };
    gTabWidth = QStringLiteral("     ");
    for (const Case &c : cases) {
        setMarked(*w->wpText, QString::fromUtf8(c.before));
        const QString before = w->wpText->Text();
        w->typingTime = Application::Ticks() - 90;
        press(c.key);
        ASSERT_EQ(marked(*w->wpText), QString::fromUtf8(c.after));
        w->doUndo();
        EXPECT_EQ(w->wpText->Text(), before) << c.before;
    }
}

} // namespace
