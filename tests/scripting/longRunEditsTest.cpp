// Edits the program makes in the shown section that bring a long run of
// letters with no place to break a line: each leaves the characters that a
// plain field given the same edit holds, wherever the run lands.
#include "scriptHostFixture.h"

#include "core/glossaryClass.h"
#include "platform/EditField.h"

#include <QApplication>

#include <functional>
#include <memory>

namespace {

// The phrase has 22 characters, so 20 repeats make 440, with a space every few letters: this
// paragraph can wrap where the run cannot.
const QString kWords = QStringLiteral("a few words that wrap ").repeated(20);
constexpr int kRunInText = 20000;
// The 16 characters of "Some words first" plus its CR. It has to change together with that literal
// in sectionText, or the places worked out from it miss the edges of the run.
constexpr int kRunStart = 17;

// A paragraph of words, a long run and a paragraph of words again.
QString sectionText()
{
    return QStringLiteral("Some words first\r") + QString(kRunInText, QLatin1Char('x')) + QLatin1Char('\r') +
           kWords;
}

} // namespace

class LongRunEditsTest : public ScriptHostTest
{
protected:
    void SetUp() override
    {
        ScriptHostTest::SetUp();
        // The glossary edit below replaces this global list; TearDown puts the entries back before
        // the base fixture is torn down.
        savedGlossary = gGlossaryItems;
        // Shown, as the user has it: the lines of what is shown are laid out.
        w->Show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        gGlossaryItems = savedGlossary;
        ScriptHostTest::TearDown();
    }

    // The Intro section holding text, shown with the caret at at.
    void showWith(const QString &text, int at)
    {
        // The caret can only be placed once the text is there, and saveUndo comes last so that it
        // is called on the state the edit starts from, which the two undo cases go back to.
        w->wpText->setText(text);
        w->wpText->setSelStart(at);
        w->saveUndo();
    }

    QList<std::shared_ptr<glossaryClass>> savedGlossary;
};

TEST_F(LongRunEditsTest, EachProgramEditLeavesWhatAPlainFieldHolds)
{
    const QString text = sectionText();
    // 17 + 20000 + 1 = 20018; the 1 is the CR that ends the run.
    const int wordsStart = kRunStart + kRunInText + 1;
    const struct
    {
        const char *what;
        // Offset in characters from 0. The last place is 20018 + 440 = 20458, just past the final
        // character.
        int at;
    } places[] = {
        {"at a run's start", kRunStart},
        {"in a run's middle", kRunStart + kRunInText / 2},
        {"at a run's end", kRunStart + kRunInText},
        {"at a paragraph's start", wordsStart},
        {"in a paragraph's middle", wordsStart + int(kWords.size()) / 2},
        {"at a paragraph's end", int(text.size())},
    };
    // Each edit, and the same edit made on a plain field.
    using Edit = std::function<void(const QString &letters, int at)>;
    using Plain = std::function<void(EditField &, const QString &letters, int at)>;
    // The caret is not set again between the two insertions: the second goes where the first left
    // it, as with two typeText calls in a row.
    const auto insertTwice = [](EditField &f, const QString &letters, int at) {
        f.setSelStart(at);
        f.setSelText(letters);
        f.setSelText(letters);
    };
    const auto insertOnce = [](EditField &f, const QString &letters, int at) {
        f.setSelStart(at);
        f.setSelText(letters);
    };
    const struct
    {
        const char *what;
        Edit edit;
        Plain plain;
    } edits[] = {
        {"typeText twice",
         [&](const QString &letters, int at) {
             showWith(text, at);
             run(QStringLiteral("typeText(pad(\"t\", %1))\ntypeText(pad(\"t\", %1))").arg(letters.size()));
         },
         insertTwice},
        {"setSectionText of the shown section",
         [&](const QString &letters, int at) {
             showWith(text, 0);
             // The script rebuilds the whole text around the insertion. mid counts from 1, so at
             // 17 left takes 17 characters and mid goes on from the 18th, losing and repeating
             // none; at the text's end mid starts past the last character and has to add nothing.
             run(QStringLiteral("Dim s As String = getSectionText(\"Intro\")\n"
                                "setSectionText \"Intro\", left(s, %1) + pad(\"t\", %2) + mid(s, %3)")
                     .arg(at)
                     .arg(letters.size())
                     .arg(at + 1));
         },
         [](EditField &f, const QString &letters, int at) {
             f.setSelStart(at);
             f.setSelText(letters);
             f.setSelStart(0);
         }},
        {"a glossary entry",
         [&](const QString &letters, int at) {
             // The entries are counted from 1.
             gGlossaryItems = {
                 nullptr, std::make_shared<glossaryClass>(glossaryClass{QStringLiteral("run"), letters})};
             showWith(text, at);
             w->doGlossaryItem(1);
         },
         insertOnce},
        {"Replace All",
         [&](const QString &letters, int at) {
             // The fixed text holds no Q, so a case-sensitive search finds just this marker, and
             // replacing it puts the letters exactly at the wanted offset.
             QString marked = text;
             marked.insert(at, QLatin1Char('Q'));
             showWith(marked, 0);
             gFind = QStringLiteral("Q");
             gReplace = letters;
             gFindPressed = QStringLiteral("Replace All");
             gFindLimit = false;
             gCaseSensitive = true;
             gFindFast = false;
             w->FindAndReplaceIt(false);
         },
         [](EditField &f, const QString &letters, int at) {
             f.setSelStart(at);
             f.setSelText(letters);
         }},
        {"Undo of typeText",
         [&](const QString &letters, int at) {
             showWith(text, at);
             run(QStringLiteral("typeText(pad(\"t\", %1))").arg(letters.size()));
             // One doUndo has to take back the whole typed run, whatever its length, which is why
             // the plain field inserts nothing.
             w->doUndo();
         },
         [](EditField &f, const QString &, int at) { f.setSelStart(at); }},
        {"Undo and Redo of typeText",
         [&](const QString &letters, int at) {
             showWith(text, at);
             run(QStringLiteral("typeText(pad(\"t\", %1))").arg(letters.size()));
             // A second doUndo in a row acts as Redo: the first removes the letters, the next
             // brings them back, so the expected text is that of a single insertion.
             w->doUndo();
             w->doUndo();
         },
         insertOnce},
    };
    // Five lengths, six places and six edits make 180 combinations, each starting again from the
    // same text through showWith.
    for (const int length : {2047, 2048, 2049, 20000, 200000}) {
        const QString letters(length, QLatin1Char('t'));
        for (const auto &place : places) {
            for (const auto &edit : edits) {
                SCOPED_TRACE(testing::Message() << length << " letters, " << edit.what << " " << place.what);
                EditField plain;
                plain.setText(text);
                edit.plain(plain, letters, place.at);
                edit.edit(letters, place.at);
                // The lengths are compared first, so a lost or doubled stretch ends the test with
                // two short numbers before the long texts are compared.
                ASSERT_EQ(w->wpText->TextLength(), plain.TextLength());
                ASSERT_EQ(w->wpText->Text(), plain.Text());
                // The field may be right while the section's saved text is not, so both are
                // checked against the plain field.
                EXPECT_EQ(savedText(QStringLiteral("Intro")), plain.Text());
            }
        }
    }
}
