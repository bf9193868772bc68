// The Type and Insert commands, Set All Text to Default Stylesheet, Revert
// to Saved and the commands that pass their work on.
#include "docWindowFixture.h"

#include "app/dynamicMenuItems.h"
#include "core/GlobalsModule_colors.h"
#include "core/GlobalsModule_dates.h"
#include "core/progressWindow.h"
#include "platform/MenuItem.h"
#include "platform/Speech.h"
#include "platform/StaticText.h"
#include "platform/StyleRun.h"
#include "sections/ConfirmDialog.h"
#include "storage/fileModule.h"
#include "text/textLoop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

namespace {

// Calls the commands of the document window directly, not through the menu bar, and checks the
// text area, the stored sections, the undo step and the mark for unsaved changes. The mark is
// cleared shortly before a command so that what is read afterwards is the command's doing.
// Sections are built from short descriptions, and runsOf reads their styles back in a similar
// form. Questions are answered by replies queued in advance, and the speaker and colour picker are
// replaced by functions that record their calls. RevertTest adds a saved file behind the window.
class ForwardCommandsTest : public DocWindowTest
{
protected:
    void TearDown() override
    {
        // The tests install functions that refer to their own local variables, so these are
        // removed before a later test could call them.
        setColorPicker({});
        setTestSpeaker({});
        for (MenuItem *item : colourItems)
            delete item;
        // The list holds the items just deleted, so it is emptied before the base class takes the
        // application down.
        gColorMenuItem.clear();
        DocWindowTest::TearDown();
    }

    // A section of runs, each "text:font:size:bold" with bold "b" or "".
    int addStyledSection(const QString &name, const QStringList &runs)
    {
        const int n = addSection(name);
        StyledText &styled = *w->theText.at(n)->sText;
        // Assigned through the reference, so the section keeps its StyledText object and gets new
        // contents.
        styled = StyledText();
        for (const QString &described : runs) {
            // The trailing colon matters: small:Geneva:10: splits into four parts, the last empty
            // for not bold, and without it part 3 would not exist. A colon can't be part of the
            // text.
            const QStringList parts = described.split(':');
            StyleRun run;
            run.setText(parts.at(0));
            run.setFont(parts.at(1));
            run.setSize(parts.at(2).toInt());
            run.setBold(parts.at(3) == "b");
            styled.AppendStyleRun(run);
        }
        // A section holds its text twice; the plain form is brought in line with the runs.
        w->theText.at(n)->text = styled.Text();
        return n;
    }

    // Answers the next confirmation with OK or Cancel, noting its question.
    void answerConfirm(bool ok, QString *question = nullptr)
    {
        // The question is written when the dialog shows, so the caller's string must outlive the
        // command.
        ModalAnswers::push([ok, question](Window &window) {
            auto &confirm = dynamic_cast<ConfirmDialog &>(window);
            if (question)
                *question = confirm.question().Text();
            (ok ? confirm.okButton() : confirm.cancelButton()).Push();
        });
    }

    // Styles keep the order they are added in, which decides between two names that differ in case
    // alone.
    void addStyle(const QString &name, const QString &font, int size, bool italic, const Color &colour)
    {
        auto style = std::make_shared<styleClass>();
        style->name = name;
        style->textFont = font;
        style->textSize = size;
        style->italic = italic;
        style->textColor = colour;
        w->theStylesheet.append(style);
    }

    // Every run of section n, as "font size italic colour-red".
    QStringList runsOf(int n) const
    {
        QStringList runs;
        const StyledText &styled = *w->theText.at(n)->sText;
        for (int i = 0; i < styled.StyleRunCount(); ++i) {
            const StyleRun run = styled.StyleRun(i);
            // Empty runs are left out, so a section without text gives an empty list.
            if (styled.StyleRunRange(i).Length > 0)
                runs << QStringLiteral("%1 %2 %3 %4")
                            .arg(run.Font())
                            .arg(run.Size())
                            .arg(run.Italic() ? "i" : "-")
                            .arg(run.TextColor().Red());
        }
        return runs;
    }

    // The place of a name here is the index menuColorItem takes: with Black, Red, Custom Color,
    // index 1 is Red.
    void setColourItems(const QStringList &names)
    {
        for (const QString &name : names) {
            colourItems << new MenuItem(QStringLiteral("ColorItem"), name);
            gColorMenuItem.append(colourItems.last());
        }
    }

    QList<MenuItem *> colourItems;
};

TEST_F(ForwardCommandsTest, SizeFromTheMenuCoversAMixedSelectionAndOneUndoRestoresIt)
{
    addStyledSection("One", {"small:Geneva:10:", "large:Geneva:14:b"});
    showSection(1);
    w->textHasChanged(false);
    w->wpText->SelectAll();
    // Index 5 of the size menu gives 24, for both runs although they start at 10 and 14.
    w->menuTypeSize(5);

    const StyledText after = w->wpText->StyledText();
    for (int i = 0; i < after.StyleRunCount(); ++i)
        EXPECT_EQ(after.StyleRun(i).Size(), 24) << i;
    EXPECT_EQ(after.Text(), "smalllarge");
    EXPECT_TRUE(w->textHasChanged());

    w->doUndo();
    const StyledText undone = w->wpText->StyledText();
    // Position 0 is in the first run and 5 is the first character of the second, so both old sizes
    // are seen to return from one undo.
    EXPECT_EQ(undone.styleAt(0).Size(), 10);
    EXPECT_EQ(undone.styleAt(5).Size(), 14);
    EXPECT_TRUE(undone.styleAt(5).Bold());
}

TEST_F(ForwardCommandsTest, FontFromTheMenuCoversTheSelectionAndOneUndoRestoresIt)
{
    buildFontMenu({"Courier", "Times"});
    addStyledSection("One", {"left:Geneva:10:", "right:Monaco:14:"});
    showSection(1);
    w->textHasChanged(false);
    // Covers positions 2 to 6, across the border at 4 between the runs; 1 and 7 are the neighbours
    // that must keep their fonts.
    w->wpText->setSelStart(2);
    w->wpText->setSelLength(5);
    w->menuTypeFont(1);
    const StyledText after = w->wpText->StyledText();
    EXPECT_EQ(after.styleAt(1).Font(), "Geneva");
    EXPECT_EQ(after.styleAt(2).Font(), "Times");
    EXPECT_EQ(after.styleAt(6).Font(), "Times");
    EXPECT_EQ(after.styleAt(7).Font(), "Monaco");
    EXPECT_TRUE(w->textHasChanged());
    w->doUndo();
    EXPECT_EQ(w->wpText->StyledText().styleAt(6).Font(), "Monaco");
}

TEST_F(ForwardCommandsTest, PlainClearsTheStylesAndTheColourInOneUndoStep)
{
    addSection("One", "warning");
    showSection(1);
    w->wpText->SelectAll();
    w->wpText->setSelBold(true);
    w->wpText->setSelUnderline(true);
    w->wpText->setSelTextColor(RGB(200, 0, 0));
    w->textHasChanged(false);
    // Bold, underline and colour go together as one step, so the single undo below brings back
    // both the bold and the red.
    w->menuStylePlain();
    const StyleRun plain = w->wpText->StyledText().styleAt(3);
    EXPECT_FALSE(plain.Bold());
    EXPECT_FALSE(plain.Underline());
    EXPECT_EQ(plain.TextColor(), RGB(0, 0, 0));
    EXPECT_TRUE(w->textHasChanged());
    w->doUndo();
    const StyleRun undone = w->wpText->StyledText().styleAt(3);
    EXPECT_TRUE(undone.Bold());
    EXPECT_EQ(undone.TextColor(), RGB(200, 0, 0));
}

TEST_F(ForwardCommandsTest, ToolbarViewsByNumberAndNothingElse)
{
    // The order matters for the last two: 0 is in force when 3 and -1 come, and has to stay.
    for (const int view : {1, 2, 0, 3, -1}) {
        SCOPED_TRACE(view);
        const int before = w->toolbarCanvasView();
        w->menuToolbarView(view);
        EXPECT_EQ(w->toolbarCanvasView(), view >= 0 && view <= 2 ? view : before);
    }
}

TEST_F(ForwardCommandsTest, ColourItemsAndTheCustomPicker)
{
    buildColorList(QString());
    setColourItems({"Black", "Red", "Custom Color"});
    const Color black = returnColor("Black");
    const Color red = returnColor("Red");
    const Color picked = RGB(10, 20, 30);
    struct Case
    {
        const char *name;
        int index;
        std::optional<Color> answer;
        Color expected;
        bool marks;
    };
    const Case cases[] = {
        {"listed colour", 1, std::nullopt, red, true},
        {"the colour it has", 0, std::nullopt, black, false},
        {"picker cancelled", 2, std::nullopt, black, false},
        {"picker answered", 2, picked, picked, true},
    };
    addSection("One", "some words");
    showSection(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        w->wpText->SelectAll();
        w->wpText->setSelTextColor(black);
        w->textHasChanged(false);
        QStringList prompts;
        // The picker is handed the colour of the selection, black in these cases, and an unset
        // answer means it was cancelled. For a listed colour it isn't called, so the prompts stay
        // empty.
        setColorPicker([&](const Color &initial, const QString &prompt) {
            EXPECT_EQ(initial, black);
            prompts << prompt;
            return c.answer;
        });
        w->menuColorItem(c.index);
        EXPECT_EQ(w->wpText->SelTextColor(), c.expected);
        EXPECT_EQ(w->textHasChanged(), c.marks);
        EXPECT_EQ(prompts, c.index == 2 ? QStringList{"Please select a color."} : QStringList());
    }
}

TEST_F(ForwardCommandsTest, ColourTakesNoSnapshotOfItsOwn)
{
    buildColorList(QString());
    setColourItems({"Black", "Red"});
    addSection("One", "abc");
    showSection(1);
    w->wpText->setSelStart(3);
    w->saveUndo();
    // Stops the typing from taking a snapshot, so the last one is that of saveUndo, with abc in
    // black. If the colour command took its own, the undo would stop at abcdef.
    w->doingUndo = true;
    w->wpText->setSelText("def");
    w->doingUndo = false;
    w->wpText->SelectAll();
    w->menuColorItem(1);
    ASSERT_EQ(w->wpText->SelTextColor(), returnColor("Red"));

    // Undo goes back past the colour to the snapshot before the typing.
    w->doUndo();
    EXPECT_EQ(w->wpText->Text(), "abc");
    EXPECT_EQ(w->wpText->StyledText().styleAt(0).TextColor(), returnColor("Black"));
}

TEST_F(ForwardCommandsTest, DateAndOptionDateFollowTheSwappedCodes)
{
    addSection("One");
    showSection(1);
    // The codes are out of their natural order, so the plain command must take the first, 2, and
    // the one with Option the second, 1. Using the position as the code would fail.
    gDefaultDateFormats = "2,1,4,3";
    w->menuInsertDate();
    EXPECT_EQ(w->wpText->Text(), returnDateOrTime(2));

    w->wpText->setText(QString());
    Keyboard::setTestModifiers(Qt::AltModifier);
    w->menuInsertDate();
    Keyboard::clearTestModifiers();
    EXPECT_EQ(w->wpText->Text(), returnDateOrTime(1));
}

TEST_F(ForwardCommandsTest, CodesGoInFrontOfTheSelectionWhichStays)
{
    struct Case
    {
        const char *code;
        void (docWindow::*insert)();
    };
    for (const Case &c :
         {Case{"<N>", &docWindow::menuInsertPageBreak}, Case{"<C>", &docWindow::menuInsertCenterTag}}) {
        SCOPED_TRACE(c.code);
        addSection(c.code, "one\rword");
        showSection(w->topicsList->ListCount());
        // Selects word, at 4 to 7 behind the return. The code goes in at 4 and the selected text
        // isn't replaced.
        w->wpText->setSelStart(4);
        w->wpText->setSelLength(4);
        w->textHasChanged(false);
        (w.data()->*c.insert)();
        EXPECT_EQ(w->wpText->Text(), QString("one\r") + c.code + "word");
        EXPECT_TRUE(w->textHasChanged());
        w->doUndo();
        EXPECT_EQ(w->wpText->Text(), "one\rword");
    }
}

TEST_F(ForwardCommandsTest, SetAllRestylesEverySectionAndKeepsItsText)
{
    // The default name matches both body and Body when case is ignored. The earlier one wins,
    // though the later is spelled exactly alike, so Times and not Courier is expected.
    addStyle("Heading", "Monaco", 18, false, RGB(0, 0, 0));
    addStyle("body", "Times", 13, true, RGB(200, 0, 0));
    addStyle("Body", "Courier", 9, false, RGB(0, 0, 0));
    w->defaultStyle = "Body";
    addStyledSection("One", {"plain :Geneva:10:", "words:Geneva:10:", "bold:Monaco:14:b"});
    addSection("Empty");
    addStyledSection("Two", {"more:Geneva:12:"});
    showSection(3);
    // Typed behind more into the text area; the command has to take it into section 3 while
    // restyling, or it would be lost.
    w->wpText->setSelStart(4);
    w->wpText->setSelText(" typed");
    w->textHasChanged(false);
    const QStringList before{w->theText.at(1)->text, w->theText.at(2)->text};

    QString question;
    answerConfirm(true, &question);
    EXPECT_TRUE(w->menuSetAllToDefault());
    EXPECT_EQ(question,
              "This option will set ALL the text in ALL Sections of your document to the font and style "
              "settings within stylesheet 'Body'. There is no undo.  Is this what you really want to "
              "do?");

    // The first style of the name, case ignored; typing in the shown section counts.
    EXPECT_EQ(runsOf(1), QStringList{"Times 13 i 200"});
    EXPECT_EQ(runsOf(3), QStringList{"Times 13 i 200"});
    EXPECT_EQ(w->theText.at(3)->sText->Text(), "more typed");
    EXPECT_EQ(w->theText.at(1)->text, before.at(0));
    EXPECT_EQ(w->theText.at(2)->text, before.at(1));
    EXPECT_EQ(w->theText.at(2)->sText->Text(), QString());
    EXPECT_EQ(w->topicsList->ListIndex(), 2);
    EXPECT_EQ(w->wpText->StyledText().styleAt(0).Font(), "Times");
    EXPECT_TRUE(w->textHasChanged());

    // A second pass changes nothing, so marks nothing.
    w->textHasChanged(false);
    answerConfirm(true);
    EXPECT_TRUE(w->menuSetAllToDefault());
    EXPECT_FALSE(w->textHasChanged());
}

TEST_F(ForwardCommandsTest, SetAllAnswersAndMissingStyles)
{
    struct Case
    {
        const char *name;
        bool option;
        std::optional<bool> ok; // no question when unset
        const char *defaultStyle;
        bool result;
        bool restyled;
        bool message;
    };
    // A missing style or an unset default isn't a cancellation: the command still returns true,
    // but restyles nothing, leaves the document unmarked, and beeps with one message. Cancel alone
    // returns false.
    const Case cases[] = {
        {"Option skips the question", true, std::nullopt, "Body", true, true, false},
        {"Cancel", false, false, "Body", false, false, false},
        {"no style of that name", false, true, "Gone", true, false, true},
        {"no default style", true, std::nullopt, "", true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ModalAnswers::clear();
        for (Window *window : Window::allWindows())
            window->closeWithoutAsking();
        w = Window::create<docWindow>();
        addStyle("Body", "Times", 13, true, RGB(0, 0, 0));
        w->defaultStyle = QString::fromLatin1(c.defaultStyle);
        addStyledSection("One", {"words:Geneva:10:"});
        addStyledSection("Two", {"other:Geneva:10:"});
        showSection(2);
        w->textHasChanged(false);
        // Queued in the order of asking, confirmation then message. A reply nobody takes shows up
        // as pending, which catches a question that was skipped.
        if (c.ok)
            answerConfirm(*c.ok);
        if (c.message)
            ModalAnswers::pushAcknowledge();
        if (c.option)
            Keyboard::setTestModifiers(Qt::AltModifier);
        EXPECT_EQ(w->menuSetAllToDefault(), c.result);
        // An Option key left down would skip the question in the next case.
        Keyboard::clearTestModifiers();
        EXPECT_EQ(ModalAnswers::pending(), 0);
        EXPECT_EQ(runsOf(1), QStringList{c.restyled ? "Times 13 i 0" : "Geneva 10 - 0"});
        EXPECT_EQ(w->textHasChanged(), c.restyled);
        EXPECT_EQ(ModalAnswers::beeps(), c.message ? 1 : 0);
        EXPECT_EQ(ModalAnswers::shownTexts().filter("You must have a Default Style").size(),
                  c.message ? 1 : 0);
        EXPECT_EQ(w->topicsList->ListIndex(), 1);
        EXPECT_EQ(w->wpText->Text(), "other");
    }
}

TEST_F(ForwardCommandsTest, SetAllWithNoRowSelectedStillMarksTheDocument)
{
    addStyle("Body", "Times", 13, true, RGB(0, 0, 0));
    w->defaultStyle = "Body";
    addStyledSection("One", {"words:Geneva:10:"});
    // With row -1 no section is shown, so the mark has to come from the change to the stored
    // sections.
    w->topicsList->setListIndex(-1);
    w->textHasChanged(false);
    Keyboard::setTestModifiers(Qt::AltModifier);
    EXPECT_TRUE(w->menuSetAllToDefault());
    EXPECT_EQ(runsOf(1), QStringList{"Times 13 i 0"});
    EXPECT_TRUE(w->textHasChanged());
    EXPECT_EQ(w->topicsList->ListIndex(), -1);
}

TEST_F(ForwardCommandsTest, SetAllShowsProgressAboveFiftySections)
{
    addStyle("Body", "Times", 13, false, RGB(0, 0, 0));
    w->defaultStyle = "Body";
    for (const int sections : {50, 51}) {
        SCOPED_TRACE(sections);
        // Slot 0 of theText isn't a section, hence the minus one. The second round adds just the
        // fifty-first.
        while (w->theText.size() - 1 < sections)
            addStyledSection("S", {"words:Geneva:10:"});
        // Puts the fonts back, so the second round has something to change in every section.
        for (int i = 1; i < w->theText.size(); ++i)
            w->theText.at(i)->sText->setFont(0, 5, "Geneva");
        QString title = "(no turn)";
        int maximum = -1;
        bool held = false;
        // Fires on the first turn of the event loop. Above fifty sections that turn comes inside
        // the command, while the progress window is up; at fifty it comes in processEvents below,
        // when no such window exists, so the title is empty. A title still saying no turn would
        // mean that it never fired.
        QTimer::singleShot(0, [&] {
            // The document's commands, typing and closing wait meanwhile.
            held = TextLoop::running(&w->textHost());
            const class progressWindow *window = progressWindow::current();
            title = window && window->inited ? window->Title() : QString();
            if (title.size())
                maximum = window->ProgressBar1.Maximum();
        });
        Keyboard::setTestModifiers(Qt::AltModifier);
        EXPECT_TRUE(w->menuSetAllToDefault());
        Keyboard::clearTestModifiers();
        // Lets a timer still waiting run now: it refers to variables of this loop body and must
        // not outlive them.
        QCoreApplication::processEvents();
        EXPECT_EQ(title, sections > 50 ? "Changing all to default style..." : "");
        EXPECT_EQ(maximum, sections > 50 ? 51 : -1);
        if (sections > 50) {
            EXPECT_TRUE(held);
        }
        EXPECT_EQ(progressWindow::current(), nullptr);
        EXPECT_EQ(runsOf(sections), QStringList{"Times 13 - 0"});
    }
}

class RevertTest : public ForwardCommandsTest
{
protected:
    void SetUp() override
    {
        ForwardCommandsTest::SetUp();
        addSection("One", "saved text");
        showSection(1);
        path = QDir(home->path()).filePath("Novel.qvx");
        ASSERT_EQ(saveTheDocumentXML(w, &w->storageHost(), FolderItem(path), QString()), QString());
        w->document = FolderItem(path);
        w->setTitle("Novel.qvx");
        w->wpText->SelectAll();
        w->wpText->setSelText("unsaved text");
        ASSERT_TRUE(w->textHasChanged());
    }

    static int documentWindowCount()
    {
        int count = 0;
        for (Window *window : Window::allWindows()) {
            // A closed window can still be listed, so it is checked for.
            if (auto *doc = qobject_cast<docWindow *>(window); doc && !doc->isClosed())
                ++count;
        }
        return count;
    }

    QString path;
};

TEST_F(RevertTest, OKReplacesTheWindowByTheSavedFile)
{
    // Turns null if the old window is deleted, so gone and merely closed are both accepted below.
    const QPointer<docWindow> before = w;
    answerConfirm(true);
    EXPECT_TRUE(before->menuRevertToSaved());
    EXPECT_TRUE(before.isNull() || before->isClosed());
    EXPECT_EQ(ModalAnswers::shownTexts(), QStringList());
    auto *reopened = qobject_cast<docWindow *>(QuovelleApp::returnFrontDoc());
    ASSERT_NE(reopened, nullptr);
    ASSERT_NE(reopened, before.data());
    EXPECT_EQ(reopened->theText.at(1)->text, "saved text");
    EXPECT_FALSE(reopened->textHasChanged());
    EXPECT_FALSE(app->amReverting);
}

TEST_F(RevertTest, AFailedReopenKeepsTheWindowWithItsChanges)
{
    struct Case
    {
        const char *name;
        bool ok;
        std::function<void(const QString &)> spoil;
        bool locked = false;
    };
    // The cases share one window and one path, and each has to leave the window as it was for the
    // next. The file is deleted in the second, written anew with broken contents in the third, and
    // made read-only in the fourth.
    const Case cases[] = {
        {"question cancelled", false, [](const QString &) {}},
        {"file deleted", true, [](const QString &file) { QFile::remove(file); }},
        {"file damaged", true,
         [](const QString &file) {
             QFile out(file);
             ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
             out.write("<?xml version=\"1.0\"?><quovelle><section");
         }},
        // Locked since it was saved, and the offer of a copy declined.
        {"locked file's copy declined", true,
         [](const QString &file) { QFile::setPermissions(file, QFile::ReadOwner); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil(path);
        answerConfirm(c.ok);
        // After the first question, a locked file brings an offer to decline, a deleted or damaged
        // one a message to acknowledge, and a cancelled question nothing.
        if (c.locked)
            ModalAnswers::push(ModalAnswers::CancelButton);
        else if (c.ok)
            ModalAnswers::pushAcknowledge();
        EXPECT_FALSE(w->menuRevertToSaved());
        EXPECT_EQ(ModalAnswers::pending(), 0);
        ASSERT_FALSE(w.isNull());
        EXPECT_FALSE(w->isClosed());
        EXPECT_EQ(w->wpText->Text(), "unsaved text");
        EXPECT_TRUE(w->textHasChanged());
        EXPECT_FALSE(w->dontSave);
        EXPECT_FALSE(app->amReverting);
        EXPECT_EQ(documentWindowCount(), 1);
    }
}

TEST_F(ForwardCommandsTest, SpeakTextSpeaksTheSelectionOrTheSectionAndSaysWhenItCannot)
{
    addSection("One", "whole section");
    showSection(1);
    // With no engine, and with one that cannot play: said once, then a beep.
    for (const QString &problem : {QString(), QStringLiteral("no sound can be played")}) {
        SCOPED_TRACE(problem.toStdString());
        ModalAnswers::clear();
        bool spokeAnyway = false;
        // The first speaker is empty; the second exists but comes with a problem, so it must not
        // be called.
        setTestSpeaker(problem.isEmpty() ? Speaker()
                                         : Speaker([&](const QString &, bool) { spokeAnyway = true; }),
                       problem);
        // One reply for two calls, because the second call beeps without a message.
        ModalAnswers::pushAcknowledge();
        w->menuSpeakText();
        w->menuSpeakText();
        EXPECT_EQ(ModalAnswers::beeps(), 2);
        EXPECT_EQ(ModalAnswers::shownTexts(),
                  QStringList{
                      "Speech is not available: " +
                      (problem.isEmpty() ? QStringLiteral("no speech engine is installed") : problem) + "."});
        EXPECT_EQ(ModalAnswers::pending(), 0);
        EXPECT_FALSE(spokeAnyway);
    }
    ModalAnswers::clear();

    QStringList spoken;
    setTestSpeaker([&](const QString &text, bool interrupt) {
        EXPECT_TRUE(interrupt);
        spoken << text;
    });
    // With nothing selected the whole section is spoken; then 7 characters from 6 on, behind whole
    // and its space, give section.
    w->menuSpeakText();
    w->wpText->setSelStart(6);
    w->wpText->setSelLength(7);
    w->menuSpeakText();
    EXPECT_EQ(spoken, QStringList({"whole section", "section"}));
    EXPECT_EQ(ModalAnswers::beeps(), 0);
    EXPECT_TRUE(ModalAnswers::shownTexts().isEmpty());
}

} // namespace
