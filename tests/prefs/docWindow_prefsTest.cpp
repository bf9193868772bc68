/*
 * Plays the user of the document settings window. A test gives the document a docPrintingClass,
 * queues a callback with ModalAnswers and runs the fileDocumentPreferences menu handler; the
 * callback then edits the window and closes it. The answer has to be queued first, because the
 * window is answered while the handler is still running. Afterwards the tests read the document,
 * its text background, its timers and the preferences file to see what Save or Don't Save left
 * behind. Margins are points in the document and inches in the window, 72 points to the inch.
 */
#include "core/docPrintingClass.h"
#include "core/GlobalsModule_colors.h"
#include "core/PrintGlobals.h"
#include "docwindow/docWindowFixture.h"
#include "platform/CheckBox.h"
#include "platform/EditField.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/Timer.h"
#include "prefs/documentPrefs.h"

#include <climits>
#include <functional>
#include <QFile>
#include <QStandardPaths>

namespace {

class DocumentSettingsTest : public DocWindowTest
{
protected:
    void TearDown() override
    {
        // An empty function takes away the picker a test installed, so its answer cannot reach a
        // later test.
        setColorPicker({});
        DocWindowTest::TearDown();
    }

    // Margins are in points, in the order left, right, top, bottom, which MarginEdit(0) to
    // MarginEdit(3) follow too. Fields not set here keep what docPrintingClass starts them with.
    static docPrintingClass settings(int left, int right, int top, int bottom, int resize, double spacing)
    {
        docPrintingClass print;
        print.leftMargin = left;
        print.rightMargin = right;
        print.topMargin = top;
        print.bottomMargin = bottom;
        print.autoResize = resize;
        print.lineSpacing = spacing;
        return print;
    }

    // Finds a line such as "#usefooter true" and gives back "true": mid(9 + 2) skips the hash
    // sign, the nine letters and the blank. The blank in the prefix keeps a name from matching a
    // longer one that begins with it. A file that won't open and a line that isn't there both give
    // an empty string.
    static QString prefsLine(const QString &name)
    {
        QFile file(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                   QStringLiteral("/Quovelle Prefs.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1Char('#') + name + QLatin1Char(' ')))
                return line.mid(name.size() + 2).trimmed();
        }
        return {};
    }
};

// Document Settings shows this document's settings, and "Save" gives back
// to it exactly what the user changed, out-of-range values left alone
// included.
TEST_F(DocumentSettingsTest, SaveGivesTheDocumentWhatTheWindowShowsAndChanged)
{
    struct Case
    {
        const char *name;
        docPrintingClass in;
        QStringList shownMargins;
        int shownRow;
        // Left empty where the window is saved just as it opened; the callback tests it first,
        // since calling an empty std::function throws.
        std::function<void(documentPrefs &)> edit;
        docPrintingClass out;
    };
    // On the way back 0.3333 * 72 = 23.9976 is stored as 24, and 99999999999 * 72, too large for
    // an int, ends at INT_MAX. A spacing of 0 or -1 matches no row of the popup, so row 0 is shown
    // and Save stores its 1.2 though nobody touched the popup.
    const Case cases[] = {
        {"untouched",
         settings(72, 54, 108, 36, -2, 1.5),
         {"1", "0.75", "1.5", "0.5"},
         1,
         {},
         settings(72, 54, 108, 36, -2, 1.5)},
        {"1.5 inches beside Top:",
         settings(72, 72, 72, 72, 0, 1.2),
         {"1", "1", "1", "1"},
         0,
         [](documentPrefs &p) { p.MarginEdit(2)->setText(QStringLiteral("1.5")); },
         settings(72, 72, 108, 72, 0, 1.2)},
        {"a third of an inch to whole points",
         settings(72, 72, 72, 72, 0, 2),
         {"1", "1", "1", "1"},
         2,
         [](documentPrefs &p) { p.MarginEdit(0)->setText(QStringLiteral("0.3333")); },
         settings(24, 72, 72, 72, 0, 2)},
        {"bad input",
         settings(0, 10000, 0, 10000, -1000, 0),
         {"0", "138.88888888888889", "0", "138.88888888888889"},
         0,
         {},
         settings(0, 10000, 0, 10000, -1000, 1.2)},
        {"a negative leading",
         settings(72, 72, 72, 72, 0, -1),
         {"1", "1", "1", "1"},
         0,
         {},
         settings(72, 72, 72, 72, 0, 1.2)},
        {"a margin past what a document holds",
         settings(72, 72, 72, 72, 0, 3),
         {"1", "1", "1", "1"},
         3,
         [](documentPrefs &p) { p.MarginEdit(3)->setText(QStringLiteral("99999999999")); },
         settings(72, 72, 72, INT_MAX, 0, 3)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        w->docPrint = std::make_shared<docPrintingClass>(c.in);
        w->textHasChanged(false);
        ModalAnswers::push([&c](Window &window) {
            // Casting to a reference throws if some other window came up in place of the expected
            // one.
            auto &p = dynamic_cast<documentPrefs &>(window);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(p.MarginEdit(i)->Text(), c.shownMargins[i]) << i;
            EXPECT_EQ(p.PopupLineSpacing->ListIndex(), c.shownRow);
            EXPECT_EQ(p.AutoResizeEdit->Text(), QString::number(c.in.autoResize));
            if (c.edit)
                c.edit(p);
            p.ButtonOK->Push();
        });
        EXPECT_TRUE(w->runMenuHandler(QStringLiteral("fileDocumentPreferences"), -1));
        // Had the callback never run, its expectations would have been skipped unnoticed; an empty
        // queue rules that out.
        EXPECT_EQ(ModalAnswers::pending(), 0);
        const docPrintingClass &out = *w->docPrint;
        EXPECT_EQ(out.leftMargin, c.out.leftMargin);
        EXPECT_EQ(out.rightMargin, c.out.rightMargin);
        EXPECT_EQ(out.topMargin, c.out.topMargin);
        EXPECT_EQ(out.bottomMargin, c.out.bottomMargin);
        EXPECT_EQ(out.autoResize, c.out.autoResize);
        EXPECT_EQ(out.lineSpacing, c.out.lineSpacing);
        // Save marks the document as changed even in the cases that edit nothing.
        EXPECT_TRUE(w->textHasChanged());
    }
}

TEST_F(DocumentSettingsTest, SaveTakesFlagsAndBackgroundAndWritesThePreferences)
{
    docPrintingClass print = settings(72, 72, 72, 72, 0, 1.2);
    print.useHeader = true;
    w->docPrint = std::make_shared<docPrintingClass>(print);
    const Color paper = RGB(255, 250, 240);
    const Color picked = RGB(0, 0, 80);
    w->wpText->setBackColor(paper);
    setColorPicker([picked](const Color &, const QString &) -> std::optional<Color> { return picked; });
    gAutosave = 5;
    gAutoBackup = 0;
    // Both timers start in the opposite mode to the one expected at the end, so the checks fail if
    // Save leaves them alone.
    w->autosaveTimer->setMode(Timer::ModeOff);
    w->AutoBackTimer->setMode(Timer::ModeMultiple);
    w->textHasChanged(false);

    ModalAnswers::push([paper](Window &window) {
        auto &p = dynamic_cast<documentPrefs &>(window);
        EXPECT_EQ(p.tempColor, paper);
        EXPECT_TRUE(p.CheckUseHeader->Value());
        EXPECT_FALSE(p.CheckUseFooter->Value());
        EXPECT_FALSE(p.CheckSectionNewPage->Value());
        // Push flips a box: the header flag goes from true to false, the other two from false to
        // true.
        p.CheckUseHeader->Push();
        p.CheckUseFooter->Push();
        p.CheckSectionNewPage->Push();
        p.MarginEdit(2)->setText(QStringLiteral("1.5"));
        p.bgColorCanvas_MouseUp(10, 10);
        p.ButtonOK->Push();
    });
    EXPECT_TRUE(w->runMenuHandler(QStringLiteral("fileDocumentPreferences"), -1));

    EXPECT_EQ(w->wpText->BackColor(), picked);
    EXPECT_FALSE(w->docPrint->useHeader);
    EXPECT_TRUE(w->docPrint->useFooter);
    EXPECT_TRUE(w->docPrint->sectionsNewPage);
    EXPECT_TRUE(w->textHasChanged());
    // The document's settings become the defaults the preferences keep.
    EXPECT_EQ(prefsLine(QStringLiteral("printmargins")), "72,72,108,72");
    EXPECT_EQ(prefsLine(QStringLiteral("usefooter")), "true");
    // The timers restart on the intervals in force.
    EXPECT_EQ(w->autosaveTimer->Mode(), Timer::ModeMultiple);
    // gAutosave counts minutes and Period() milliseconds, so 5 becomes 300000. A gAutoBackup of 0
    // switches off the backup timer that was running.
    EXPECT_EQ(w->autosaveTimer->Period(), 5 * 60 * 1000);
    EXPECT_EQ(w->AutoBackTimer->Mode(), Timer::ModeOff);
}

TEST_F(DocumentSettingsTest, DontSaveLeavesTheDocumentAsItWas)
{
    // Four different margins, so that a mix-up between sides would show as well as an unwanted
    // save.
    docPrintingClass print = settings(50, 60, 70, 80, -3, 2);
    print.useFooter = true;
    w->docPrint = std::make_shared<docPrintingClass>(print);
    const Color paper = RGB(200, 220, 240);
    w->wpText->setBackColor(paper);
    setColorPicker([](const Color &, const QString &) -> std::optional<Color> { return RGB(1, 1, 1); });
    w->textHasChanged(false);

    ModalAnswers::push([](Window &window) {
        auto &p = dynamic_cast<documentPrefs &>(window);
        // Saved, each of these would be 2 * 72 = 144 points.
        for (int i = 0; i < 4; ++i)
            p.MarginEdit(i)->setText(QStringLiteral("2"));
        p.CheckAutoResize->Push();
        p.CheckUseFooter->Push();
        p.PopupLineSpacing->setListIndex(0);
        p.bgColorCanvas_MouseUp(10, 10);
        p.ButtonCancel->Push();
    });
    EXPECT_TRUE(w->runMenuHandler(QStringLiteral("fileDocumentPreferences"), -1));

    const docPrintingClass &out = *w->docPrint;
    EXPECT_EQ(out.leftMargin, 50);
    EXPECT_EQ(out.rightMargin, 60);
    EXPECT_EQ(out.topMargin, 70);
    EXPECT_EQ(out.bottomMargin, 80);
    EXPECT_EQ(out.autoResize, -3);
    EXPECT_EQ(out.lineSpacing, 2);
    EXPECT_TRUE(out.useFooter);
    EXPECT_EQ(w->wpText->BackColor(), paper);
    EXPECT_FALSE(w->textHasChanged());
    EXPECT_TRUE(prefsLine(QStringLiteral("printmargins")).isEmpty());
}

} // namespace
