// A shown field holding runs far longer than a line with no place to break
// them, as a pasted Base64 block or a long URL makes them: the widget lays
// them out in pieces short enough to type in, while the text, positions,
// keys and the clipboard see exactly the characters the user has.
#include "editFieldHomes.h"
#include "support/styledRuns.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QWidget>

#include <memory>

namespace {

using styledRuns::describe;
using styledRuns::run;
using styledRuns::styled;

const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");
// Longer than any paragraph the widget may lay out at typing speed.
constexpr int kRun = 20000;
constexpr int kLongestPiece = 16384;
// Each line of a run with no place to break costs the widget a pass over the
// rest of its paragraph, so such a run lies in far shorter pieces.
constexpr int kLongestUnbrokenPiece = 4096;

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
    int longestLaidOutParagraph() const
    {
        int longest = 0;
        for (QTextBlock b = edit()->document()->begin(); b.isValid(); b = b.next())
            longest = std::max(longest, b.length() - 1);
        return longest;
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

TEST_F(LongRunField, IsLaidOutInPiecesAndReadsAsItWasGiven)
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
        EXPECT_LE(longestLaidOutParagraph(), kLongestPiece);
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

// The way back to a snapshot steps over the pieces as the text had them.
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
    EXPECT_LE(longestLaidOutParagraph(), kLongestUnbrokenPiece);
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

// The two sides of a piece's end are one place in the text: each key acts
// on the characters there as it would anywhere else.
TEST_F(LongRunField, KeysActOnCharactersAcrossThePieces)
{
    QString text = unbroken(kRun * 2);
    field->setText(text);
    field->TakeSnapshot();
    // Where the pieces after the first start, as positions of the text.
    std::vector<int> pieces;
    for (QTextBlock b = edit()->document()->begin().next(); b.isValid(); b = b.next())
        pieces.push_back(b.position() - b.blockNumber());
    ASSERT_FALSE(pieces.empty());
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
    expectText(unbroken(kRun * 2));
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

} // namespace
