// File > Export as HTML through its dialogs: the range, the options window,
// the file; what the options window hands on, and what a Cancel leaves.
#include "docwindow/docWindowFixture.h"

#include "app/htmlCharacterTable.h"
#include "app/menuItemAccess.h"
#include "core/HTMLPrefsClass.h"
#include "export/HTMLExportWindow.h"
#include "platform/CheckBox.h"
#include "platform/Keyboard.h"
#include "platform/MenuBar.h"
#include "platform/Resources.h"
#include "support/rangeAnswers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Runs the export command from the menu, with a scripted answer waiting for each dialog it opens.
// SetUp builds a two-section document. A test then queues its answers in the order the dialogs
// appear: range, options, file. Next it invokes the menu item and checks that no answer is left
// over. The options answer copies gHTMLExport into handed, which is how a test sees what the
// command passed to that window.
class HTMLExportCommandTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        gHTMLSpecialCharTable =
            parseHTMLSpecialChars(resourceText(QStringLiteral("TEXT"), kHTMLSpecialCharsResource));
        ASSERT_TRUE(out.isValid());
        w->Show();
        w->setTitle(QStringLiteral("Book"));
        addSection(QStringLiteral("Opening"), QStringLiteral("Call me Ishmael & friends."));
        addSection(QStringLiteral("Ending"), QStringLiteral("The end."));
        showSection(1);
    }

    bool choose(MenuItem *item) { return item && app->MenuBar()->invoke(item); }

    // Answers the options window: what it was handed, then OK or Cancel.
    void answerOptions(bool ok, std::function<void(HTMLExportWindow &)> set = {})
    {
        // The answer runs later, when the window opens, so ok and set are captured by value. The
        // global is copied before set or a button can change anything.
        ModalAnswers::push([this, ok, set](Window &window) {
            auto &options = dynamic_cast<HTMLExportWindow &>(window);
            handed = gHTMLExport;
            if (set)
                set(options);
            ok ? options.okButton_Action() : options.cancelButton_Action();
        });
    }

    QString read(const QString &name) const
    {
        QFile file(QDir(out.path()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir out;
    QString handed;
};

TEST_F(HTMLExportCommandTest, TheChosenSectionsGoThroughTheOptionsIntoOnePage)
{
    // The four flags reach the options window as T or F in this order, followed by the template
    // name. The comma inside "a,b" shows that the name is not split as a fifth and sixth field.
    w->HTMLPrefs =
        std::make_shared<HTMLPrefsClass>(HTMLPrefsClass{true, false, true, false, QStringLiteral("a,b")});
    ModalAnswers::clear();
    answerRangeWithRows({0, 1});
    answerOptions(true);
    ModalAnswers::pushPath(QDir(out.path()).filePath(QStringLiteral("book.html")));
    ASSERT_TRUE(choose(ExportasHTML()));
    EXPECT_EQ(ModalAnswers::pending(), 0);

    // The document's options in their order, the template name whole.
    EXPECT_EQ(handed, QStringLiteral("T,F,T,F,a,b"));
    const QString page = read(QStringLiteral("book.html"));
    EXPECT_TRUE(page.contains(QStringLiteral("Call me Ishmael &amp; friends."))) << qPrintable(page);
    EXPECT_TRUE(page.contains(QStringLiteral("The end."))) << qPrintable(page);
}

TEST_F(HTMLExportCommandTest, ACancelWritesNothingAndKeepsTheDocumentsOptions)
{
    w->HTMLPrefs = std::make_shared<HTMLPrefsClass>(HTMLPrefsClass{false, false, false, false, QString()});
    ModalAnswers::clear();
    answerRangeWithRows({0, 1});
    // The box is ticked before Cancel, so lcase staying false below shows that a cancelled window
    // does not write back to the document. No path is queued, because the file dialog must not
    // open.
    answerOptions(false, [](HTMLExportWindow &options) { options.caseCheck().setValue(true); });
    ASSERT_TRUE(choose(ExportasHTML()));
    EXPECT_EQ(ModalAnswers::pending(), 0);
    EXPECT_EQ(handed, QStringLiteral("F,F,F,F,"));
    EXPECT_FALSE(w->HTMLPrefs->lcase);
    EXPECT_TRUE(QDir(out.path()).isEmpty());
}

TEST_F(HTMLExportCommandTest, NoSectionChosenOrAltHeldAsksNothingMore)
{
    ModalAnswers::clear();
    answerRangeWithRows({});
    ASSERT_TRUE(choose(ExportasHTML()));
    EXPECT_EQ(ModalAnswers::pending(), 0);
    // An empty range ends the command before the options window opens, so its answer never ran and
    // handed kept its initial empty value.
    EXPECT_TRUE(handed.isEmpty());

    ModalAnswers::clear();
    Keyboard::setTestModifiers(Qt::AltModifier);
    choose(ExportasHTML());
    // The modifier is test-wide state, so it is cleared before the check, and a later test does
    // not start with Alt held.
    Keyboard::clearTestModifiers();
    EXPECT_TRUE(ModalAnswers::shown().isEmpty());
}

} // namespace
