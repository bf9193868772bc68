// A document as imports and old files leave them: bookmark codes never
// closed, names holding ">" or TAB, thousands of bookmarks and styles, styles
// sharing a name or keyed outside 0 to 9, and no colours listed. The menus
// are brought up to date over it and the commands run from them, and no
// command loses a word of the writer's text.
#include "docWindowFixture.h"

#include "app/menuItemAccess.h"
#include "core/GlobalsModule_colors.h"
#include "docwindow/InsertLinkDialog.h"
#include "platform/MenuBar.h"
#include "platform/PushButton.h"

#include <functional>
#include <QComboBox>
#include <QRegularExpression>

namespace {

const QChar CR(13);
const QChar TAB(9);
// Large enough that the menus, the scan and the clearing run over thousands of entries.
constexpr int kMarks = 2000;
constexpr int kStyles = 2000;

class BadInputCommandsTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        w->Show();

        // The code's name "First" starts at index 18, which a later case relies on when it selects
        // across the ">".
        addSection(QStringLiteral("Intro>Part"), QStringLiteral("Opening <bookmark First> words."));
        QString marks;
        for (int i = 1; i <= kMarks; ++i)
            marks += QStringLiteral("Scene %1 <bookmark Mark %1> ends.").arg(i) + CR;
        addSection(QStringLiteral("Tab") + TAB + QStringLiteral("Name"), marks);
        // Holds one closed code with a TAB in its name and one that never closes; only the first
        // counts as a bookmark.
        addSection(QStringLiteral("Loose"), QStringLiteral("Keep <bookmark Tab") + TAB +
                                                QStringLiteral("Mark> this <bookmark never closed"));

        // Every third style is "Body"; the keys run from -3 to 14.
        for (int i = 1; i <= kStyles; ++i) {
            auto style = std::make_shared<styleClass>();
            style->name = i % 3 == 0 ? QStringLiteral("Body") : QStringLiteral("Style %1").arg(i);
            // For example, 3 gives key 0 and 12 gives 9, while 13 gives 10 and 18 gives -3, which
            // are no digit keys.
            style->fkey = i % 18 - 3;
            style->textFont = QStringLiteral("Serif");
            style->textSize = 10 + i % 5;
            w->theStylesheet.append(style);
        }
        // Written in other letter case than the styles' "Body", so finding the default has to
        // ignore case.
        w->defaultStyle = QStringLiteral("BODY");
        // Both lookups share one empty dictionary, so no colour is listed by name or by value.
        gColorByName = gColorByValue = std::make_shared<Dictionary>();

        showSection(1);
        // Runs after the sections are added, since the list is gathered from their texts.
        w->buildNamedBookmarks();
    }

    MenuBar &bar() { return *app->MenuBar(); }
    bool choose(MenuItem *item) { return item && bar().invoke(item); }

    // The writer's words: every section's stored text with its closed
    // bookmark codes taken out, the shown section committed first.
    QStringList prose()
    {
        // Without this, edits still in the editor would be absent from the records read below.
        w->storeShownSection(docWindow::StoreShown::Selected);
        // The name may hold neither ">" nor a return, so an unclosed code does not match and
        // counts as the writer's words.
        static const QRegularExpression code(QStringLiteral("<bookmark [^>\\r]*>"),
                                             QRegularExpression::CaseInsensitiveOption);
        QStringList texts;
        for (int i = 1; i < w->theText.size(); ++i) {
            // The plain and the styled copy of a section must agree after each command.
            EXPECT_EQ(w->theText[i]->text, w->theText[i]->sText->Text()) << i;
            texts << QString(w->theText[i]->text).remove(code);
        }
        return texts;
    }

    void select(int start, int length)
    {
        w->wpText->setSelStart(start);
        w->wpText->setSelLength(length);
    }
};

TEST_F(BadInputCommandsTest, MenusAndCommandsCopeAndLoseNoText)
{
    const QStringList words = prose();
    // Entry 0 is no bookmark. Then come one from the first section, 2000 from the second and one
    // from the third, 2003 entries in all.
    ASSERT_EQ(w->namedBookmarks.size(), 1 + 1 + kMarks + 1);

    struct Case
    {
        const char *what;
        std::function<void()> arrange;
        // A function rather than a pointer, so that the item is looked up after the menus have
        // been brought up to date.
        std::function<MenuItem *()> item;
        bool option;
        std::function<void()> check;
    };
    // The cases run in order on one document and each inherits what the last one left. The rescan
    // needs all the codes, so the cases that clear them come after it.
    const QList<Case> cases{
        {"a bookmark whose name holds a TAB", [] {}, [this] { return bookmarkMenuItem(kMarks + 2); }, false,
         [this] {
             // Item 2002 is the last bookmark, in the third section, which is row 2. The TAB must
             // not cut its name short.
             EXPECT_EQ(ModalAnswers::beeps(), 0);
             EXPECT_EQ(w->topicsList->ListIndex(), 2);
             EXPECT_EQ(w->wpText->SelText(), QStringLiteral("<bookmark Tab") + TAB + QStringLiteral("Mark>"));
         }},
        {"the last of thousands of bookmarks", [] {}, [this] { return bookmarkMenuItem(kMarks + 1); }, false,
         [this] {
             EXPECT_EQ(ModalAnswers::beeps(), 0);
             EXPECT_EQ(w->topicsList->ListIndex(), 1);
             EXPECT_EQ(w->wpText->SelText(), QStringLiteral("<bookmark Mark %1>").arg(kMarks));
         }},
        {"the next bookmark past the unclosed code",
         [this] {
             showSection(3);
             // Index 5 is the "<" of the closed code, so from 6 only the unclosed one lies ahead
             // in this section.
             select(6, 0);
         },
         [] { return JumptoBookmark(); }, false, [] {}},
        {"a style sharing its name, keyed outside 0 to 9", [this] { select(0, 4); },
         [] { return stylesheetItem(kStyles - 1 - (kStyles - 1) % 3); }, false,
         [this] {
             // 1999 less its remainder of 1 is 1998, the last multiple of 3 below 2000 and so a
             // "Body". Its key is -3, hence no command key.
             const int n = kStyles - 1 - (kStyles - 1) % 3;
             EXPECT_EQ(w->theStylesheet.at(n)->name, QStringLiteral("Body"));
             EXPECT_EQ(stylesheetItem(n)->CommandKey(), QString());
             EXPECT_EQ(w->wpText->SelTextSize(), w->theStylesheet.at(n)->textSize);
         }},
        {"Black from an empty colour list", [this] { select(0, 4); }, [] { return ColorItem(0); }, false,
         [this] {
             // With no colours listed, the menu holds just Black and this item.
             EXPECT_EQ(ColorItem(1)->Text(), QStringLiteral("Custom Color"));
             EXPECT_EQ(ColorItem(2), nullptr);
             EXPECT_EQ(w->wpText->SelTextColor(), RGB(0, 0, 0));
         }},
        {"a link to the section named with \">\"",
         [this] {
             select(0, 0);
             // Row 0 is "Intro>Part", whose ">" would end the link code early, so the command
             // beeps and inserts nothing.
             ModalAnswers::push([](Window &window) {
                 auto &dialog = static_cast<InsertLinkDialog &>(window);
                 dialog.listPopup().setCurrentIndex(0);
                 dialog.PushButton1().Push();
             });
         },
         [] { return InsertLink(); }, false, [] { EXPECT_EQ(ModalAnswers::beeps(), 1); }},
        {"a bookmark over a selection holding \">\"",
         [this] {
             showSection(1);
             select(18, 8);
             ASSERT_EQ(w->wpText->SelText(), QStringLiteral("First> w"));
         },
         [] { return InsertBookmark(); }, false, [] { EXPECT_EQ(ModalAnswers::beeps(), 1); }},
        {"a rescan of thousands of codes", [this] { w->namedBookmarks.resize(1); },
         [] { return UtilitiesRescan(); }, false,
         [this] { EXPECT_EQ(w->namedBookmarks.size(), 1 + 1 + kMarks + 1); }},
        {"the shown section's codes, up to the unclosed one", [this] { showSection(3); },
         [] { return ClearSectionBookmarks(); }, false,
         [this] { EXPECT_EQ(w->wpText->Text(), QStringLiteral("Keep  this <bookmark never closed")); }},
        {"every section to the default style of a shared name, with Option", [] {},
         [] { return TypeSetAllDefault(); }, true,
         [this] {
             // Option asks nothing; the first "Body" is the default.
             EXPECT_EQ(ModalAnswers::pending(), 0);
             // Style 3 is the first "Body", with size 10 + 3 = 13.
             EXPECT_EQ(w->theText[2]->sText->styleAt(0).Size(), w->theStylesheet.at(3)->textSize);
         }},
        {"every bookmark of the document", [] {}, [] { return ClearAllBookmarks(); }, false,
         [this] {
             // Only entry 0 is left.
             EXPECT_EQ(w->namedBookmarks.size(), 1);
             EXPECT_EQ(w->theText[3]->text, QStringLiteral("Keep  this <bookmark never closed"));
             EXPECT_FALSE(w->theText[2]->text.contains(QStringLiteral("<bookmark")));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Drops answers and beeps of the previous case, so the counts in check belong to this one.
        // It has to come before arrange, which may queue an answer.
        ModalAnswers::clear();
        c.arrange();
        if (c.option)
            Keyboard::setTestModifiers(Qt::AltModifier);
        bar().EnableMenuItems();
        MenuItem *item = c.item();
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(choose(item));
        // Released before the checks, so that Option does not carry over into later cases.
        Keyboard::clearTestModifiers();
        c.check();
        const QStringList after = prose();
        // Stops here on a changed section count, since the loop below indexes both lists.
        ASSERT_EQ(after.size(), words.size());
        for (int i = 0; i < words.size(); ++i)
            EXPECT_TRUE(after[i] == words[i])
                << "section " << i + 1 << " now begins " << after[i].left(60).toStdString();

        // The menus come up again over whatever the command left.
        bar().EnableMenuItems();
        ASSERT_NE(stylesheetItem(kStyles), nullptr);
        EXPECT_EQ(stylesheetItem(kStyles + 1), nullptr);
        // Covers both edges of the key range: 3 and 12 give 0 and 9, while 2 and 13 give -1 and 10
        // and show no key.
        for (const int j : {1, 2, 3, 12, 13, 17, 18})
            EXPECT_EQ(stylesheetItem(j)->CommandKey(),
                      j % 18 - 3 >= 0 && j % 18 - 3 <= 9 ? QString::number(j % 18 - 3) : QString())
                << j;
        // Items run from 1 to size - 1, so the menu must have dropped those of bookmarks now
        // cleared.
        EXPECT_EQ(bookmarkMenuItem(int(w->namedBookmarks.size())), nullptr);
    }
}

} // namespace
