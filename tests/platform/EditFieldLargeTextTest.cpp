// A shown field given a text of millions of characters, as a whole imported
// novel or a log is: its start shows at once and the rest goes into the
// widget from the event loop, while every reader, edit and snapshot sees
// the whole text from the moment it was given.
#include "editFieldHomes.h"
#include "support/styledRuns.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

using styledRuns::describe;
using styledRuns::run;
using styledRuns::styled;

const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");

// Longer than a field takes into its widget at once: paragraphs of words
// with pairs among them, a line feed and a zero-width space of the text's
// own, and near the end a run with no place to break, far wider than a line.
const QString &largeText()
{
    static const QString text = [] {
        QString t;
        t.reserve(4300000);
        for (int n = 0; t.size() < 4200000; ++n) {
            t += QStringLiteral("the manuscript grows word by word until a chapter ends ");
            if (n % 50 == 0)
                t += kEmoji + QChar(0x0A) + QChar(0x200B);
            t += QLatin1Char('\r');
        }
        for (int i = 0; i < 400; ++i)
            t += QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        t += QStringLiteral("\rthe last paragraph");
        return t;
    }();
    return text;
}

// The large text in three runs, the middle one bold, the last italic.
StyledText largeStyled()
{
    const QString &t = largeText();
    return styled(
        {run(t.left(1000000)), run(t.mid(1000000, 2500000), true), run(t.mid(3500000), false, true)});
}

class LargeTextField : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        field = shownField();
        window.show();
        field->onTextChange = [this] { ++textChanges; };
    }
    std::unique_ptr<EditField> shownField()
    {
        auto made = makeField(Home::Shown, &window);
        made->widget()->setGeometry(0, 0, 400, 300);
        // Shown as the first one is, so that both wrap at one width.
        made->widget()->show();
        return made;
    }
    static QTextDocument *document(const EditField &f)
    {
        return qobject_cast<QPlainTextEdit *>(f.widget())->document();
    }
    // The widget's document read as the text: its paragraph breaks and
    // stand-ins as the characters they hold.
    static QString shown(const EditField &f)
    {
        QString raw = document(f)->toRawText();
        raw.replace(QChar::ParagraphSeparator, QLatin1Char('\r'));
        raw.replace(QChar::LineSeparator, QChar(0x0A));
        return raw;
    }
    // Gives the field the large text; the widget holds only its start yet.
    void giveLargeText(EditField &f)
    {
        f.setStyledText(largeStyled());
        ASSERT_LT(document(f)->characterCount(), largeText().size() / 2);
    }
    // Lets the event loop put the rest in, a bounded number of turns.
    static void drain(const EditField &f)
    {
        for (int turn = 0; turn < 1000 && document(f)->characterCount() - 1 < f.TextLength(); ++turn)
            QApplication::processEvents();
    }
    void press(int key, const QString &text = {})
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(field->widget(), &event);
    }
    // The field reads as expected, sampled across the whole text and at its end.
    void expectText(const QString &expected) const
    {
        ASSERT_EQ(field->TextLength(), expected.size());
        for (int i = 0; i < expected.size(); i += 99991)
            ASSERT_EQ(field->CharacterAt(i), expected.at(i)) << i;
        for (int i = std::max(0, int(expected.size()) - 3000); i < expected.size(); ++i)
            ASSERT_EQ(field->CharacterAt(i), expected.at(i)) << i;
        ASSERT_TRUE(field->Text() == expected);
    }

    QWidget window;
    std::unique_ptr<EditField> field;
    int textChanges = 0;
};

// Each reader answers while the rest waits as it answers once all is in.
TEST_F(LargeTextField, ReadersAnswerForTheWholeTextWhileItGoesIn)
{
    const int length = int(largeText().size());
    struct Case
    {
        const char *reader;
        std::function<QString(EditField &)> answer;
    };
    const Case cases[] = {
        {"length", [](EditField &f) { return QString::number(f.TextLength()); }},
        {"last character", [&](EditField &f) { return QString(f.CharacterAt(length - 1)); }},
        {"character past the start", [](EditField &f) { return QString(f.CharacterAt(2000003)); }},
        {"text", [](EditField &f) { return f.Text(); }},
        {"runs", [](EditField &f) { return describe(f.StyledText()).right(200); }},
        {"characters", [&](EditField &f) { return QString::number(f.CodePointCount(0, length)); }},
        {"start of the last line",
         [&](EditField &f) { return QString::number(f.CharPosAtLineNum(f.LineNumAtCharPos(length))); }},
        {"position of a line past the end",
         [](EditField &f) { return QString::number(f.CharPosAtLineNum(1 << 30)); }},
        {"selection near the end",
         [&](EditField &f) {
             f.setSelStart(length - 2700);
             f.setSelLength(2650);
             return QString::number(f.SelStart()) + f.SelText() + describe(f.SelStyledText());
         }},
        {"everything selected",
         [](EditField &f) {
             f.SelectAll();
             return QString::number(f.SelLength());
         }},
    };
    auto reference = shownField();
    reference->setStyledText(largeStyled());
    drain(*reference);
    // The widget holds the text's own characters, its zero-width spaces
    // among them, and none of its own.
    ASSERT_TRUE(shown(*reference) == largeText());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reader);
        giveLargeText(*field);
        EXPECT_EQ(c.answer(*field), c.answer(*reference));
    }
    // Putting the rest in is no change of the text.
    field->setText(QString());
    const int changes = textChanges;
    giveLargeText(*field);
    drain(*field);
    EXPECT_EQ(textChanges, changes + 1);
    EXPECT_TRUE(shown(*field) == largeText());
    expectText(largeText());
    EXPECT_EQ(describe(field->StyledText()), describe(largeStyled()));
}

// An edit made before the rest is in acts on the whole text, once.
TEST_F(LargeTextField, EditsWhileItGoesInActOnTheWholeText)
{
    const QString &text = largeText();
    struct Case
    {
        const char *edit;
        std::function<void()> act;
        QString expected;
        int changes;
    };
    const Case cases[] = {
        {"a key typed at the start", [this] { press(Qt::Key_X, QStringLiteral("x")); },
         QStringLiteral("x") + text, 1},
        {"a character deleted at the start", [this] { press(Qt::Key_Delete); }, text.mid(1), 1},
        {"the program's text at the start", [this] { field->setSelText(kEmoji); }, kEmoji + text, 1},
        {"text appended", [this] { field->AppendText(QStringLiteral("\rafter")); },
         text + QStringLiteral("\rafter"), 1},
        {"the start made bold",
         [this] {
             field->setSelLength(3);
             field->setSelBold(true);
         },
         text, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.edit);
        giveLargeText(*field);
        const int before = textChanges;
        c.act();
        drain(*field);
        EXPECT_EQ(textChanges - before, c.changes);
        expectText(c.expected);
        EXPECT_TRUE(shown(*field) == c.expected);
    }
    EXPECT_TRUE(field->SelBold());
    EXPECT_TRUE(describe(field->StyledText()).startsWith(QStringLiteral("*the*| manuscript grows")));
}

// Keys typed before the rest is in go in where they were typed without
// waiting for it, and the rest follows them: the field then holds what a
// field given the whole text first holds after the same keys, its runs,
// selection and snapshot with it.
TEST_F(LargeTextField, KeysTypedWhileItGoesInLeaveWhatTheWholeTextWouldHold)
{
    const QString &text = largeText();
    struct Key
    {
        int key;
        QString text;
    };
    const Key x{Qt::Key_X, QStringLiteral("x")};
    const Key emoji{Qt::Key_unknown, kEmoji};
    const Key back{Qt::Key_Backspace, {}};
    const Key del{Qt::Key_Delete, {}};
    const Key left{Qt::Key_Left, {}};
    const Key right{Qt::Key_Right, {}};
    const Key ret{Qt::Key_Return, {}};
    // From the end of the pieces in: a negative start counts back from it.
    struct Case
    {
        const char *name;
        int start;
        int length;
        std::vector<Key> keys;
        bool waits;
        // Presses of the pointer near the top left before the keys.
        int clicks = 0;
    };
    const Case cases[] = {
        {"a letter typed", 1000, 0, {x}, false},
        {"a pair typed", 1000, 0, {emoji, emoji}, false},
        {"a paragraph break typed", 1000, 0, {ret, x}, false},
        {"characters deleted either way", 1000, 0, {back, del, back, x}, false},
        {"a selection typed over", 1000, 10, {x}, false},
        {"a selection deleted", 1000, 10, {del}, false},
        {"steps and a letter", 1000, 0, {left, left, x, right, x}, false},
        {"a letter typed in the last paragraph in", -5, 0, {x, back, x}, false},
        {"the last break in deleted, then a letter", -1, 0, {del, x}, true},
        {"a step to the end of the pieces in", -1, 0, {right}, false},
        {"a letter typed where the rest begins", 0, 0, {x}, true},
        {"a click, then a letter", 1000, 0, {x}, false, 1},
        {"a word chosen by a double click, then typed over", 1000, 0, {x}, false, 2},
        {"a click from a selection", 1000, 10, {x}, true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto reference = shownField();
        reference->setStyledText(largeStyled());
        drain(*reference);
        giveLargeText(*field);
        const int in = document(*field)->characterCount() - 1;
        const int start = c.start > 0 ? c.start : in + c.start;
        for (EditField *f : {field.get(), reference.get()}) {
            f->setSelStart(start);
            f->setSelLength(c.length);
            f->TakeSnapshot();
            f->widget()->setFocus();
            QWidget *viewport = qobject_cast<QPlainTextEdit *>(f->widget())->viewport();
            const QPointF at(60, 20);
            for (int click = 0; click < c.clicks; ++click) {
                const auto type = click == 0 ? QEvent::MouseButtonPress : QEvent::MouseButtonDblClick;
                QMouseEvent down(type, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                                 Qt::NoModifier);
                QApplication::sendEvent(viewport, &down);
                QMouseEvent up(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton,
                               Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(viewport, &up);
            }
            for (const Key &key : c.keys) {
                QKeyEvent event(QEvent::KeyPress, key.key, Qt::NoModifier, key.text);
                QApplication::sendEvent(f->widget(), &event);
            }
        }
        // Keys inside the pieces in took effect there, the rest still out.
        EXPECT_EQ(document(*field)->characterCount() - 1 == field->TextLength(), c.waits);
        EXPECT_EQ(field->TextLength(), reference->TextLength());
        EXPECT_EQ(field->SelStart(), reference->SelStart());
        EXPECT_TRUE(field->SnapshotText() == text);
        // A second snapshot while the rest still waits, as a burst of
        // typing takes one a second, and a key after it, which waits only
        // where the rest begins.
        const bool atRest = field->SelStart() == document(*field)->characterCount() - 1;
        for (EditField *f : {field.get(), reference.get()}) {
            f->TakeSnapshot();
            QKeyEvent event(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
            QApplication::sendEvent(f->widget(), &event);
        }
        EXPECT_EQ(document(*field)->characterCount() - 1 == field->TextLength(), c.waits || atRest);
        drain(*field);
        EXPECT_EQ(field->SelStart(), reference->SelStart());
        EXPECT_EQ(field->SelLength(), reference->SelLength());
        EXPECT_TRUE(field->Text() == reference->Text());
        EXPECT_TRUE(shown(*field) == reference->Text());
        EXPECT_EQ(describe(field->StyledText()), describe(reference->StyledText()));
        EXPECT_EQ(describe(field->SnapshotStyledText()), describe(reference->SnapshotStyledText()));
        field->RestoreSnapshot();
        reference->RestoreSnapshot();
        drain(*field);
        EXPECT_TRUE(field->Text() == reference->Text());
        EXPECT_EQ(describe(field->StyledText()), describe(reference->StyledText()));
    }
}

// A snapshot taken before the rest is in holds the whole text, and a new
// text given meanwhile ends the old one's pieces.
TEST_F(LargeTextField, ASnapshotOrANewTextWhileItGoesInKeepsToTheWholeText)
{
    const QString &text = largeText();
    giveLargeText(*field);
    field->TakeSnapshot();
    press(Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(field->SnapshotLength(), text.size());
    EXPECT_TRUE(field->SnapshotText() == text);
    drain(*field);
    expectText(QStringLiteral("x") + text);
    field->RestoreSnapshot();
    drain(*field);
    expectText(text);

    giveLargeText(*field);
    field->setText(QStringLiteral("a short text \U0001F600"));
    for (int turn = 0; turn < 20; ++turn)
        QApplication::processEvents();
    EXPECT_EQ(document(*field)->toRawText(), QStringLiteral("a short text \U0001F600"));
    expectText(QStringLiteral("a short text \U0001F600"));
}

} // namespace
