// A shown field holding runs far longer than a line with no place to break
// them, as a pasted Base64 block or a long URL makes them: the widget lays
// them out in one pass and wraps them as the text alone wraps, and holds
// exactly the characters the user has, so the text, positions, keys and
// the clipboard see nothing else.
#include "editFieldHomes.h"
#include "support/styledRuns.h"

#include <gtest/gtest.h>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QWidget>

#include <memory>

namespace {

using styledRuns::describe;
using styledRuns::run;
using styledRuns::styled;

const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");
// Far longer than the widget lays out line by line at typing speed.
constexpr int kRun = 20000;
// The longest paragraph the widget is given whole, and a run that fits in it.
constexpr int kLongestShownParagraph = 16384;
constexpr int kShownRun = 16000;

// Letters and digits in turn, with no place to break a line.
QString unbroken(int length)
{
    static const QString alphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString text;
    while (text.size() < length)
        text += alphabet.left(length - text.size());
    return text;
}

// A long run with a character 0, a TAB, a line feed and pairs in it, then a
// paragraph of words, then a run of pairs alone.
QString mixedText()
{
    QString pairs;
    while (pairs.size() < 6000)
        pairs += kEmoji;
    return unbroken(kRun / 2) + QChar(0) + QLatin1Char('\t') + unbroken(5000) + QChar(0x0A) + kEmoji +
           unbroken(kRun / 2) + QLatin1Char('\r') + QStringLiteral("a few words that wrap ").repeated(30) +
           QLatin1Char('\r') + pairs;
}

class LongRunField : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        field = makeField(Home::Shown, &window);
        field->widget()->setGeometry(0, 0, 400, 300);
        window.show();
    }
    QPlainTextEdit *edit() const { return qobject_cast<QPlainTextEdit *>(field->widget()); }
    // The widget holds the field's characters, and of its own only the
    // paragraph breaks that show a paragraph of the text far longer than a
    // screen as paragraphs it lays out quickly, each followed by as many
    // characters of the text as a paragraph's start and end make.
    void expectTheTextsCharactersInShortParagraphs(const QString &text, int paragraphs) const
    {
        QTextDocument *doc = edit()->document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            ASSERT_LE(b.length() - 1, kLongestShownParagraph) << b.position();
        EXPECT_EQ(doc->characterCount() - 1 - (doc->blockCount() - paragraphs), text.size());
    }
    // The positions where the lines shown start.
    static std::vector<int> lineStarts(QPlainTextEdit &edit)
    {
        std::vector<int> starts;
        QTextDocument *doc = edit.document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            doc->documentLayout()->blockBoundingRect(b);
            for (int i = 0; i < b.layout()->lineCount(); ++i)
                starts.push_back(b.position() + b.layout()->lineAt(i).textStart());
        }
        return starts;
    }
    void press(int key, const QString &text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(field->widget(), &event);
    }
    // Every reading of the text agrees with expected, character by character.
    void expectText(const QString &expected) const
    {
        ASSERT_EQ(field->Text(), expected);
        EXPECT_EQ(field->StyledText().Text(), expected);
        ASSERT_EQ(field->TextLength(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            ASSERT_EQ(field->CharacterAt(i), expected.at(i)) << i;
    }

    QWidget window;
    std::unique_ptr<EditField> field;
};

TEST_F(LongRunField, KeepsEachParagraphWholeAndReadsAsItWasGiven)
{
    const QString text = mixedText();
    // Each way of putting text in.
    const std::function<void()> fills[] = {
        [&] { field->setText(text); },
        [&] {
            field->setStyledText(styled({run(text.left(7000)), run(text.mid(7000), true)}));
        },
        [&] {
            field->setText(QStringLiteral("<>"));
            field->setSelStart(1);
            field->setSelText(text);
            field->setSelStart(0);
            field->setSelLength(1);
            field->setSelText(QString());
            field->setSelStart(field->TextLength() - 1);
            field->setSelLength(1);
            field->setSelText(QString());
        },
        [&] {
            field->setText(QString());
            field->AppendText(text.left(12345));
            field->AppendText(text.mid(12345));
        },
    };
    for (const auto &fill : fills) {
        fill();
        expectTheTextsCharactersInShortParagraphs(text, 3);
        expectText(text);
        EXPECT_EQ(field->CodePointCount(0, field->TextLength()), text.size() - 3001);
        // A selection reads back its characters wherever it starts and ends.
        for (int start = 0; start < text.size(); start += 997) {
            field->setSelStart(start);
            field->setSelLength(1500);
            EXPECT_EQ(field->SelStart(), start);
            EXPECT_EQ(field->SelText(), text.mid(start, 1500)) << start;
        }
    }
}

// A snapshot taken before a long run came in reads, and comes back, exactly.
TEST_F(LongRunField, ASnapshotBeforeALongRunReadsAndComesBackExactly)
{
    field->setText(QStringLiteral("before"));
    field->TakeSnapshot();
    field->setSelStart(3);
    field->setSelText(unbroken(kRun));
    const QString pasted = QStringLiteral("bef") + unbroken(kRun) + QStringLiteral("ore");
    EXPECT_EQ(field->SnapshotText(), QStringLiteral("before"));
    expectText(pasted);
    EXPECT_EQ(field->SelStart(), kRun + 3);
    expectTheTextsCharactersInShortParagraphs(pasted, 1);
    field->RestoreSnapshot();
    expectText(QStringLiteral("before"));
    EXPECT_EQ(edit()->document()->blockCount(), 1);
}

TEST_F(LongRunField, AOneLineFieldKeepsTheRunOnItsLine)
{
    field->setMultiLine(false);
    field->setText(unbroken(kRun));
    EXPECT_EQ(edit()->document()->blockCount(), 1);
    expectText(unbroken(kRun));
}

TEST_F(LongRunField, StillWrapsAtWordsAndAnywhereInARun)
{
    const QString words = QStringLiteral("a few words that wrap ").repeated(30);
    field->setText(unbroken(kRun) + QLatin1Char('\r') + words);
    // The run is broken to the field's width on every line, wherever it
    // is, a piece's end included: a line holds some 40 of its characters.
    for (int at = 0; at + 1000 < kRun; at += 1900) {
        const int lines = field->LineNumAtCharPos(at + 1000) - field->LineNumAtCharPos(at);
        EXPECT_GE(lines, 10) << at;
        EXPECT_LE(lines, 100) << at;
    }
    const int wordsStart = kRun + 1;
    const int firstLine = field->LineNumAtCharPos(wordsStart);
    EXPECT_EQ(field->CharPosAtLineNum(firstLine), wordsStart);
    // The words break only after a blank, as before.
    const int lastLine = field->LineNumAtCharPos(field->TextLength());
    EXPECT_GT(lastLine, firstLine + 3);
    for (int line = firstLine + 1; line <= lastLine; ++line) {
        const int start = field->CharPosAtLineNum(line);
        EXPECT_EQ(field->CharacterAt(start - 1), QLatin1Char(' ')) << line;
        EXPECT_EQ(field->LineNumAtCharPos(start), line);
    }
}

// Where a line of a run ends is one place in the text: each key acts on the
// characters there as it would anywhere else.
TEST_F(LongRunField, KeysActOnCharactersAcrossTheLineEndsOfARun)
{
    QString text = unbroken(kRun);
    field->setText(text);
    field->TakeSnapshot();
    // The second line's start, where the widget's second paragraph starts,
    // a middle line's start and one near the end.
    const int last = field->LineNumAtCharPos(kRun);
    ASSERT_GT(last, 10);
    ASSERT_GT(edit()->document()->blockCount(), 1);
    const int shownSecond = edit()->document()->begin().next().position() - 1;
    const std::vector<int> pieces{field->CharPosAtLineNum(1), field->CharPosAtLineNum(last / 3), shownSecond,
                                  field->CharPosAtLineNum(2 * last / 3), field->CharPosAtLineNum(last - 3)};
    for (int piece : pieces) {
        field->setSelStart(piece - 3);
        for (int step = 1; step <= 6; ++step) {
            press(Qt::Key_Right);
            ASSERT_EQ(field->SelStart(), piece - 3 + step) << piece;
        }
        for (int step = 1; step <= 6; ++step) {
            press(Qt::Key_Left);
            ASSERT_EQ(field->SelStart(), piece + 3 - step) << piece;
        }
        for (int step = 1; step <= 6; ++step) {
            press(Qt::Key_Right, {}, Qt::ShiftModifier);
            ASSERT_EQ(field->SelLength(), step) << piece;
        }
        EXPECT_EQ(field->SelText(), text.mid(piece - 3, 6));
    }
    // Backspace, Delete and typing at each end of a piece and beside it,
    // from the last, so that the places found still hold.
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        for (int at = *it + 1; at >= *it - 1; --at) {
            field->setSelStart(at);
            press(Qt::Key_Backspace, QString(QChar(8)));
            ASSERT_EQ(field->SelStart(), at - 1);
            press(Qt::Key_Delete, QString(QChar(127)));
            press(Qt::Key_Z, QStringLiteral("z"));
            ASSERT_EQ(field->SelStart(), at);
            text.replace(at - 1, 2, QStringLiteral("z"));
        }
    }
    expectText(text);
    field->RestoreSnapshot();
    expectText(unbroken(kRun));
}

TEST_F(LongRunField, WhatLeavesTheWidgetIsTheText)
{
    const QString text = unbroken(kRun) + QLatin1Char('\r') + unbroken(kRun);
    field->setStyledText(styled({run(text.left(100)), run(text.mid(100), false, true)}));
    field->setSelStart(50);
    field->setSelLength(int(text.size()) - 100);
    edit()->copy();
    EXPECT_EQ(QApplication::clipboard()->text(),
              text.mid(50, text.size() - 100).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    EXPECT_EQ(describe(field->StyledText()),
              text.left(100) + QLatin1Char('|') + QLatin1Char('/') + text.mid(100) + QLatin1Char('/'));
}

// Every edit the program makes puts the characters a plain field would
// hold, whatever the length of the run it brings and wherever it lands: at
// each end and in the middle of a long run, and of a paragraph of words.
TEST_F(LongRunField, ProgramEditsLeaveWhatAPlainFieldHolds)
{
    const QString words = QStringLiteral("a few words that wrap ").repeated(20);
    const QString base = QStringLiteral("Some words first\r") + unbroken(kRun) + QLatin1Char('\r') + words;
    const int runStart = 17;
    const int wordsStart = runStart + kRun + 1;
    const struct
    {
        const char *what;
        int at;
    } places[] = {
        {"at a run's start", runStart},
        {"in a run's middle", runStart + kRun / 2},
        {"at a run's end", runStart + kRun},
        {"at a paragraph's start", wordsStart},
        {"in a paragraph's middle", wordsStart + int(words.size()) / 2},
        {"at a paragraph's end", int(base.size())},
    };
    using Edit = std::function<void(EditField &, const QString &)>;
    const struct
    {
        const char *what;
        Edit edit;
    } edits[] = {
        {"inserted twice",
         [](EditField &f, const QString &letters) {
             f.setSelText(letters);
             f.setSelText(letters);
         }},
        {"over a selection",
         [](EditField &f, const QString &letters) {
             f.setSelStart(std::max(0, f.SelStart() - 5));
             f.setSelLength(10);
             f.setSelText(letters);
         }},
        {"as styled text",
         [](EditField &f, const QString &letters) {
             f.InsertStyledText(styled({run(QStringLiteral("<")), run(letters, true)}));
         }},
        {"pasted",
         [](EditField &f, const QString &letters) {
             QApplication::clipboard()->setText(letters);
             f.Paste();
         }},
        {"appended", [](EditField &f, const QString &letters) { f.AppendText(letters); }},
    };
    QWidget plainWindow;
    for (const int length : {2047, 2048, 2049, 20000, 200000}) {
        const QString letters(length, QLatin1Char('t'));
        for (const auto &place : places) {
            for (const auto &edit : edits) {
                SCOPED_TRACE(testing::Message() << length << " letters " << edit.what << " " << place.what);
                const std::unique_ptr<EditField> plain = makeField(Home::Hidden, &plainWindow);
                for (EditField *f : {field.get(), plain.get()}) {
                    f->setText(base);
                    f->setSelStart(place.at);
                    edit.edit(*f, letters);
                }
                ASSERT_EQ(field->TextLength(), plain->TextLength());
                ASSERT_EQ(field->Text(), plain->Text());
                EXPECT_EQ(field->SelStart(), plain->SelStart());
                EXPECT_EQ(field->SelLength(), plain->SelLength());
                EXPECT_EQ(describe(field->StyledText()), describe(plain->StyledText()));
                // Every line of what is shown can be reached.
                const int last = field->LineNumAtCharPos(field->TextLength());
                EXPECT_EQ(field->LineNumAtCharPos(field->CharPosAtLineNum(last)), last);
            }
        }
    }
}

// Once a long run is shown, nothing of the field's keeps running while no
// input comes: no timer, and no repaint.
TEST_F(LongRunField, NothingRunsOnceTheRunIsShown)
{
    const int flashTime = QApplication::cursorFlashTime();
    // The caret's blink is the desktop's, not the field's.
    QApplication::setCursorFlashTime(0);
    QWidget *shown = field->widget();
    const auto timers = [shown] {
        QList<QObject *> objects = shown->findChildren<QObject *>();
        objects.append(shown);
        qsizetype count = 0;
        for (QObject *o : objects)
            count += QAbstractEventDispatcher::instance()->registeredTimers(o).size();
        return count;
    };
    struct Paints : QObject
    {
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            count += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } paints;
    edit()->viewport()->installEventFilter(&paints);
    for (const int length : {200000, 2000000}) {
        SCOPED_TRACE(length);
        field->setText(unbroken(length));
        field->setSelStart(length / 2);
        shown->setFocus();
        // The rest of a long text goes in from the event loop; then it is drawn.
        QTRY_COMPARE(timers(), 0);
        QTRY_VERIFY(paints.count > 0);
        QApplication::processEvents();
        paints.count = 0;
        for (int turn = 0; turn < 20; ++turn)
            QApplication::processEvents();
        EXPECT_EQ(paints.count, 0);
        EXPECT_EQ(timers(), 0);
        EXPECT_EQ(field->TextLength(), length);
    }
    edit()->viewport()->removeEventFilter(&paints);
    QApplication::setCursorFlashTime(flashTime);
}

// Where the widget breaks the lines of a run, or of a paragraph far longer
// than a screen, is where it breaks the text alone, in the run's typeface,
// also after typing in it, for every paragraph it is given whole.
TEST_F(LongRunField, WrapsAsTheTextAloneWrapsInTheRunsTypeface)
{
    QString pairs;
    while (pairs.size() < 6000)
        pairs += kEmoji;
    struct Case
    {
        const char *what;
        QString text;
        QString font;
        int typedAt;
        QString typed;
    };
    const Case cases[] = {
        {"words, then a run, then words",
         QStringLiteral("a few words ") + unbroken(kShownRun) + QStringLiteral(" and more"), QString(),
         12 + kShownRun / 2, QStringLiteral("x")},
        {"a run in a monospaced face", unbroken(kShownRun), QStringLiteral("Monaco"), 3000,
         QStringLiteral("wide")},
        {"a blank typed into a run", unbroken(kShownRun), QString(), kShownRun / 2, QStringLiteral(" ")},
        {"a run of pairs", pairs + QStringLiteral(" end"), QString(), 4000, kEmoji},
        {"a paragraph of words", QStringLiteral("a few words that wrap ").repeated(700),
         QStringLiteral("Geneva"), 9000, QStringLiteral("yes ")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StyleRun style = run(c.text);
        if (!c.font.isEmpty())
            style.setFont(c.font);
        field->setStyledText(styled({style}));
        edit()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        const QTextCharFormat face = edit()->document()->begin().begin().fragment().charFormat();
        for (QTextBlock b = edit()->document()->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it)
                ASSERT_EQ(it.fragment().charFormat().font(), face.font()) << it.fragment().position();
        }

        for (const bool typed : {false, true}) {
            SCOPED_TRACE(typed ? "typed" : "as given");
            QString text = c.text;
            if (typed) {
                field->setSelStart(c.typedAt);
                for (const QChar ch : c.typed) {
                    if (ch.isLowSurrogate())
                        continue;
                    const QString key =
                        ch.isHighSurrogate() ? c.typed.mid(c.typed.indexOf(ch), 2) : QString(ch);
                    press(Qt::Key_unknown, key);
                }
                text.insert(c.typedAt, c.typed);
                ASSERT_EQ(field->Text(), text);
            }
            QPlainTextEdit alone;
            alone.setFrameStyle(edit()->frameStyle());
            alone.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            alone.setWordWrapMode(edit()->wordWrapMode());
            alone.document()->setDocumentMargin(edit()->document()->documentMargin());
            alone.document()->setDefaultFont(edit()->document()->defaultFont());
            alone.resize(edit()->size());
            alone.show();
            QTextCursor(alone.document()).insertText(text, face);
            ASSERT_EQ(alone.viewport()->width(), edit()->viewport()->width());
            EXPECT_EQ(lineStarts(*edit()), lineStarts(alone));
            // Lines as high as the text's alone.
            for (QTextBlock b = edit()->document()->begin(), a = alone.document()->begin();
                 b.isValid() && a.isValid(); b = b.next(), a = a.next())
                EXPECT_EQ(b.layout()->boundingRect().height(), a.layout()->boundingRect().height());
        }
    }
}

} // namespace
