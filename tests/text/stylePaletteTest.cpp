// The stylesheet palette: its list, its frame, its open, hidden and closed
// states, the front document it follows, and the information strip.
#include "stylePaletteSupport.h"

#include "platform/ContextualMenu.h"
#include "platform/Graphics.h"
#include "platform/MenuItem.h"
#include "platform/Screen.h"
#include "platform/textFunctions.h"
#include "support/appSession.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QTreeWidget>

namespace {

TEST_F(StylePaletteTest, TheListShowsEachStyleItsKeyAndEveryDefaultNameUnderlined)
{
    // Key -1 means no key and shows as "-", while 0 is a real key and shows as "0".
    setStyles(
        {paletteStyle("Normal"), paletteStyle("Body", 3), paletteStyle("Wide", 12), paletteStyle("body", 0)});
    // "BODY" differs in case from both "Body" and "body", so the match has to ignore case and must
    // not stop at the first hit.
    w->defaultStyle = "BODY";
    palette()->loadStyles();
    EXPECT_EQ(shownRows(), (QStringList{"Normal:-", "_Body_:3", "Wide:12", "_body_:0"}));
    EXPECT_EQ(list().Cell(0, 0), "");
    EXPECT_EQ(list().RowPicture(0), iStylePict);

    // A refill leaves no row selected, whatever was before.
    list().setListIndex(2);
    w->defaultStyle = "Nobody";
    palette()->loadStyles();
    EXPECT_EQ(list().ListIndex(), -1);
    EXPECT_EQ(shownRows(), (QStringList{"Normal:-", "Body:3", "Wide:12", "body:0"}));

    // No default style: a style without a name is not underlined either.
    setStyles({paletteStyle(""), paletteStyle("Body", 3)});
    w->defaultStyle.clear();
    palette()->loadStyles();
    EXPECT_EQ(shownRows(), (QStringList{":-", "Body:3"}));

    // With no front document the rows of the last one must go, not linger.
    gCurrentDoc = nullptr;
    palette()->loadStyles();
    EXPECT_EQ(list().ListCount(), 0);
}

TEST_F(StylePaletteTest, TheListFollowsTheFrontDocumentExceptWhileThePaletteAsks)
{
    setStyles({paletteStyle("Alpha")});
    auto *other = Window::create<docWindow>();
    setStyles(other, {paletteStyle("Other one"), paletteStyle("Other two")});
    palette()->loadStyles();
    ASSERT_TRUE(gStylePaletteOpen);

    gCurrentDoc = other;
    updatePalettes();
    EXPECT_EQ(shownRows(), (QStringList{"Other one:-", "Other two:-"}));

    // While this flag is set an update leaves the rows alone, so they still belong to the other
    // document although gCurrentDoc is w again.
    gDontHideStyle = true;
    gCurrentDoc = w;
    updatePalettes();
    EXPECT_EQ(shownRows(), (QStringList{"Other one:-", "Other two:-"}));
    // The flag is global. Left on, it would also hold back the update below, and the list would
    // not empty.
    gDontHideStyle = false;

    // The last document closing leaves the list empty.
    gCurrentDoc = nullptr;
    updatePalettes();
    EXPECT_EQ(list().ListCount(), 0);
}

TEST_F(StylePaletteTest, TheStoredFrameIsAppliedInsideThePalettesLimits)
{
    const Screen main(0);
    // One stored string and the frame the palette should open with. A left of -1 in expected means
    // that the position is not checked, just the size.
    struct Case
    {
        const char *stored;
        bool canPlace;
        QRect expected; // left, top, width, height
    };
    // Width is held between 170 and 275 and height to at least 150: 10 by 10 opens as 170 by 150,
    // and 900 by 200 as 275 by 200. An empty string gives 193 by 158.
    const Case cases[] = {
        {"40,80,193,158", true, QRect(40, 80, 193, 158)},
        {"40,80,10,10", true, QRect(40, 80, 170, 150)},
        {"40,80,900,200", true, QRect(40, 80, 275, 200)},
        // Not numbers: at 0,0, which lies above the screen's working area.
        {"x,y,z,w", true, QRect(main.Left() + 10, main.Top() + 50, 170, 150)},
        {"", true, QRect(-1, -1, 193, 158)},
        // A desktop that places windows itself: the size alone.
        {"40,80,250,300", false, QRect(-1, -1, 250, 300)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        // This and the stored string must be in place before palette() is called, because the
        // frame is applied as the palette is made.
        Window::setTestCanPlaceWindows(c.canPlace);
        gStylePalettePosition = c.stored;
        styleDialog *p = palette();
        if (c.expected.left() >= 0) {
            EXPECT_EQ(p->Left(), c.expected.left());
            EXPECT_EQ(p->Top(), c.expected.top());
        }
        EXPECT_EQ(p->Width(), c.expected.width());
        EXPECT_EQ(p->Height(), c.expected.height());
        // Closing ends this instance, so the next round's palette() makes a new one that reads the
        // next stored string.
        p->closeWithoutAsking();
    }
}

TEST_F(StylePaletteTest, MovingOrResizingStoresTheFrame)
{
    gStylePalettePosition = "100,120,193,158";
    styleDialog *p = palette();
    p->setLeft(40);
    p->setTop(80);
    p->savePosition();
    EXPECT_EQ(gStylePalettePosition, "40,80,193,158");
    // No savePosition call follows this, so the resize has to store the frame by itself.
    p->setWidth(220);
    EXPECT_EQ(gStylePalettePosition, "40,80,220,158");

    // Where no program places windows, the stored place stays as it was.
    Window::setTestCanPlaceWindows(false);
    p->setLeft(300);
    // The new height is stored with the old left of 40, not the 300 just asked for: size and place
    // are kept separately here.
    p->setHeight(200);
    EXPECT_EQ(gStylePalettePosition, "40,80,220,200");
}

TEST_F(StylePaletteTest, ShowingThePaletteUsesTheStoredFrameOrWithOptionTheDefault)
{
    const Screen main(0);
    // 250 by 300 lies within the palette's limits, so showing it must leave the stored string
    // exactly as it is.
    gStylePalettePosition = "40,80,250,300";
    app->showStylePalette();
    EXPECT_TRUE(palette()->Visible());
    EXPECT_EQ(gStylePalettePosition, "40,80,250,300");
    EXPECT_EQ(palette()->Left(), 40);

    // Option puts it back in the bottom right corner of the main screen,
    // wholly inside its working area.
    Keyboard::setTestModifiers(Qt::AltModifier);
    app->showStylePalette();
    // The default frame is 200 by 300 and stays 5 away from both edges. In a working area of 1000
    // by 800 at 0,0 that gives left 795 and top 495.
    const int left = main.AvailableLeft() + main.AvailableWidth() - 200 - 5;
    const int top = main.AvailableTop() + main.AvailableHeight() - 300 - 5;
    EXPECT_EQ(palette()->Left(), left);
    EXPECT_EQ(palette()->Top(), top);
    EXPECT_EQ(palette()->Height(), 300);
    EXPECT_EQ(gStylePalettePosition, QStringLiteral("%1,%2,200,300").arg(left).arg(top));
    // With Option still down, the next showStylePalette would go to the default corner again and
    // ignore the stored place.
    Keyboard::clearTestModifiers();

    // A stored place partly off the screen moves back onto it.
    palette()->Close();
    // Stored after Close, since closing writes the palette's own frame here and would replace this
    // one. The frame starts 50 before the right edge and 100 above the bottom, so 200 of its 250
    // width and 200 of its 300 height hang outside.
    gStylePalettePosition = QStringLiteral("%1,%2,250,300")
                                .arg(main.AvailableLeft() + main.AvailableWidth() - 50)
                                .arg(main.AvailableTop() + main.AvailableHeight() - 100);
    app->showStylePalette();
    // The palette is moved just far enough that its right and bottom edges meet those of the
    // working area; its size is kept.
    EXPECT_EQ(palette()->Left() + palette()->Width(), main.AvailableLeft() + main.AvailableWidth());
    EXPECT_EQ(palette()->Top() + palette()->Height(), main.AvailableTop() + main.AvailableHeight());
}

TEST_F(StylePaletteTest, TheWindowMenuOpensAndClosesThePaletteAndHidingKeepsItOpen)
{
    setStyles({paletteStyle("Alpha")});
    // Cleared so that the check below can tell that the menu command itself puts w in front.
    gCurrentDoc = nullptr;
    ASSERT_FALSE(styleDialog::exists());

    w->menuWindowStylesheet();
    ASSERT_TRUE(styleDialog::exists());
    EXPECT_TRUE(gStylePaletteOpen);
    EXPECT_EQ(gCurrentDoc, w.data());
    EXPECT_TRUE(palette()->Visible());
    EXPECT_EQ(shownRows(), QStringList{"Alpha:-"});
    // Shown for the first time at its default place, bottom right.
    EXPECT_EQ(palette()->Width(), 200);
    EXPECT_EQ(palette()->Height(), 300);

    // Hiding differs from closing: the instance and gStylePaletteOpen survive, which is how
    // showPalettes knows to bring the palette back.
    hidePalettes();
    EXPECT_FALSE(palette()->Visible());
    EXPECT_TRUE(gStylePaletteOpen);
    showPalettes();
    EXPECT_TRUE(palette()->Visible());

    // The same command is a toggle. On an open palette it removes the instance, clears the open
    // flag and leaves no front document.
    w->menuWindowStylesheet();
    EXPECT_FALSE(styleDialog::exists());
    EXPECT_FALSE(gStylePaletteOpen);
    EXPECT_EQ(gCurrentDoc, nullptr);

    // Closed by its close box, the palette stores its frame and stays closed.
    palette()->setLeft(60);
    // The old instance is gone, so the palette() call above made a new one; its close is tested
    // apart from the menu's.
    palette()->setTop(90);
    EXPECT_TRUE(palette()->Close());
    EXPECT_FALSE(gStylePaletteOpen);
    EXPECT_TRUE(gStylePalettePosition.startsWith("60,90,"));
}

TEST_F(StylePaletteTest, DeleteKeysAndDoubleClicksReachTheCommands)
{
    // The double-click further down applies a style to text, so a section has to be on show.
    addSection("One", "some words");
    showSection(1);
    setStyles({paletteStyle("Alpha", -1, "Courier", 17), paletteStyle("Beta"), paletteStyle("Gamma")});
    palette()->loadStyles();
    Keyboard::setTestModifiers(Qt::AltModifier);

    // Every key goes on to the list; Delete with no row deletes nothing.
    EXPECT_FALSE(palette()->styleListBox_KeyDown(QString(QChar(8))));
    EXPECT_EQ(styleNames(), (QStringList{"Alpha", "Beta", "Gamma"}));
    // Row 1 is "Beta". The "x" passes without effect and character 127 deletes, yet both calls
    // return false, so the result does not tell whether a style was removed.
    list().setListIndex(1);
    EXPECT_FALSE(palette()->styleListBox_KeyDown("x"));
    EXPECT_FALSE(palette()->styleListBox_KeyDown(QString(QChar(127))));
    EXPECT_EQ(styleNames(), (QStringList{"Alpha", "Gamma"}));
    // Ctrl+Backspace is Option-Delete too.
    Keyboard::setTestModifiers(Qt::ControlModifier);
    // With "Beta" gone, row 1 is now "Gamma".
    list().setListIndex(1);
    EXPECT_FALSE(palette()->styleListBox_KeyDown(QString(QChar(8))));
    EXPECT_EQ(styleNames(), QStringList{"Alpha"});
    Keyboard::setTestModifiers(Qt::AltModifier);

    // Option-double-click edits the style.
    list().setListIndex(0);
    bool edited = false;
    // The answer must be queued before the double-click, because it runs while the editor is up
    // and closes it.
    ModalAnswers::push([&](Window &editor) {
        // gStyle is the style being edited. The null check turns a missing one into a failed
        // expectation instead of a crash.
        edited = gStyle && gStyle->name == "Alpha";
        gDialogReturn = false;
        editor.Close();
    });
    palette()->styleListBox_DoubleClick();
    EXPECT_TRUE(edited);

    // A plain one applies it to the text.
    Keyboard::clearTestModifiers();
    // Row 0 is still selected, so "Alpha" is applied; its Courier 17 differs from the other
    // styles' Helvetica 12 and shows which row was used.
    palette()->styleListBox_DoubleClick();
    EXPECT_EQ(w->wpText->SelTextFont(), "Courier");
    EXPECT_EQ(w->wpText->SelTextSize(), 17);
    EXPECT_TRUE(w->Modified());

    // Without a document a double-click does nothing.
    gCurrentDoc = nullptr;
    palette()->styleListBox_DoubleClick();
    // Zero means that the one queued answer was used up by the editor.
    EXPECT_EQ(ModalAnswers::pending(), 0);
}

TEST_F(StylePaletteTest, AContextualClickSelectsTheRowUnderThePointerBeforeItsMenu)
{
    setStyles({paletteStyle("Alpha"), paletteStyle("Beta")});
    palette()->Show();
    // No row is selected at first, so index 1 at the end can come from nothing but the click.
    list().setListIndex(-1);
    auto *tree = static_cast<QTreeWidget *>(list().widget());
    QWidget *viewport = tree->viewport();
    // visualItemRect answers in the viewport's coordinates, which is why the events below go to
    // the viewport and not to the tree.
    const QPoint onBeta = tree->visualItemRect(tree->topLevelItem(1)).center();

    QStringList offered;
    // Records the texts of the menu's items and returns null to choose none of them, so no command
    // runs.
    ContextualMenu::push([&](MenuItem &base) -> MenuItem * {
        for (int i = 0; i < base.Count(); ++i)
            offered << base.Item(i)->Text();
        return nullptr;
    });
    // Events sent by hand do not give rise to one another: a right press brings no context menu
    // event with it, so both are sent, in the order a user's click would cause.
    QMouseEvent press(QEvent::MouseButtonPress, onBeta, viewport->mapToGlobal(onBeta), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, onBeta, viewport->mapToGlobal(onBeta));
    QApplication::sendEvent(viewport, &menu);

    EXPECT_EQ(list().ListIndex(), 1);
    EXPECT_EQ(offered, (QStringList{"New Style...", "Edit Style...", "-", "Import Styles...", "-",
                                    "Delete Style..."}));

    // The triangle opens the same menu on any click.
    ContextualMenu::pushChoice("Nothing of the kind");
    // The queued choice matches no item, so nothing is carried out. That it is no longer pending
    // shows that the menu did open.
    EXPECT_TRUE(palette()->triangleCanvas_MouseDown(3, 3));
    EXPECT_EQ(ContextualMenu::pending(), 0);
}

TEST_F(StylePaletteTest, TheDescriptionNamesFontSizeAndEmphasisInOrder)
{
    // Colour and key are set as well, to show that neither finds its way into the description.
    auto style = [](bool bold, bool italic, bool underline) {
        auto s = paletteStyle("S", -1, "Geneva", 12);
        s->bold = bold;
        s->italic = italic;
        s->underline = underline;
        s->textColor = RGB(255, 0, 0);
        s->fkey = 4;
        return s;
    };
    setStyles({style(false, false, false), style(true, false, true), style(true, true, true),
               style(false, true, false)});
    palette();
    // Rows count from 0 here, and -1, no selected row, gives an empty description.
    EXPECT_EQ(palette()->returnStyleString(-1), "");
    EXPECT_EQ(palette()->returnStyleString(0), "Geneva, 12");
    EXPECT_EQ(palette()->returnStyleString(1), "Geneva, 12, Bold, Underline");
    EXPECT_EQ(palette()->returnStyleString(2), "Geneva, 12, Bold, Italic, Underline");
    EXPECT_EQ(palette()->returnStyleString(3), "Geneva, 12, Italic");
}

TEST_F(StylePaletteTest, TheStripDrawsTheDescriptionInTheStyleShortenedToFit)
{
    auto bold = paletteStyle("Bold", -1, "Helvetica", 12);
    bold->bold = true;
    bold->textColor = RGB(0, 0, 200);
    setStyles({bold, paletteStyle("Huge", -1, "Helvetica", 5000), paletteStyle("Zero", -1, "Helvetica", 0)});
    styleDialog *p = palette();
    const QString whole = p->returnStyleString(0);

    // Measured with the pen the strip sets.
    Picture probe(10, 10);
    Graphics &pen = *probe.Graphics();
    pen.setTextFont("Helvetica");
    pen.setTextSize(12);
    pen.setBold(true);
    // The narrowest strip that still takes the whole description; one less must shorten it.
    const int fits = pen.StringWidth(whole);

    const int dots = pen.StringWidth("...");
    // From a full fit, through the first cut and a deep one, to a strip just as wide as the dots
    // and one narrower than they are.
    for (const int width : {fits, fits - 1, fits / 2, dots, 1}) {
        SCOPED_TRACE(width);
        Picture strip(width, 34);
        const QString drawn = p->drawInfo(*strip.Graphics(), 0);
        // The strip's pen keeps the style's settings after drawing, so they can be read from it.
        EXPECT_EQ(strip.Graphics()->ForeColor(), RGB(0, 0, 200));
        EXPECT_TRUE(strip.Graphics()->Bold());
        if (width == fits) {
            EXPECT_EQ(drawn, whole);
            continue;
        }
        // Two characters go at each step, and one "..." stands for them all.
        ASSERT_TRUE(drawn.endsWith("...")) << drawn.toStdString();
        const QString kept = drawn.chopped(3);
        EXPECT_TRUE(whole.startsWith(kept));
        // The whole is "Helvetica, 12, Bold", 19 characters, so cutting by twos keeps 17, 15 and
        // so on down to 1. The last cut has one character left to take, so an empty rest is 19
        // short and would fail the even test.
        if (!kept.isEmpty()) {
            EXPECT_EQ((whole.size() - kept.size()) % 2, 0);
        }
        // Once the strip is narrower than the dots, they are drawn although they do not fit.
        if (width >= dots)
            EXPECT_LE(pen.StringWidth(drawn), width);
        else
            EXPECT_EQ(drawn, "...");
    }

    // No cut parts a character outside the BMP.
    setStyles({paletteStyle("Emoji", -1, "😀😀😀😀", 5)});
    for (int width = 1; width <= pen.StringWidth(p->returnStyleString(0)); ++width) {
        Picture narrow(width, 34);
        const QString drawn = p->drawInfo(*narrow.Graphics(), 0);
        EXPECT_FALSE(hasLoneSurrogate(drawn)) << width;
    }
    // Back to the three styles, whose rows 1 and 2 are drawn next.
    setStyles({bold, paletteStyle("Huge", -1, "Helvetica", 5000), paletteStyle("Zero", -1, "Helvetica", 0)});

    // Sizes beyond what can be drawn are drawn at the nearest bound.
    Picture strip(174, 34);
    p->drawInfo(*strip.Graphics(), 1);
    EXPECT_EQ(strip.Graphics()->TextSize(), 1000);
    p->drawInfo(*strip.Graphics(), 2);
    EXPECT_EQ(strip.Graphics()->TextSize(), 1);
    // The bound applies to the drawing alone; the style keeps its 0. Row 2 is at(3) because slot 0
    // is the null entry.
    EXPECT_EQ(gCurrentDoc->theStylesheet.at(3)->textSize, 0);

    // Blank without a row, a document or the program in front.
    EXPECT_EQ(p->drawInfo(*strip.Graphics(), -1), "");
    isActive = false;
    EXPECT_EQ(p->drawInfo(*strip.Graphics(), 0), "");
    // Active again, so that the last blank is due to the missing document alone.
    isActive = true;
    gCurrentDoc = nullptr;
    EXPECT_EQ(p->drawInfo(*strip.Graphics(), 0), "");
}

} // namespace

namespace {

TEST(StylePaletteRestartTest, ThePaletteOpenAtQuitIsBackWithItsFrame)
{
    // Each round runs two sessions on one home folder: the first leaves its settings there, the
    // second starts from them. A new TempHome per round keeps the rounds apart.
    for (const bool closeFirst : {false, true}) {
        SCOPED_TRACE(closeFirst ? "closed before quitting" : "open at quit");
        TempHome home;
        ModalAnswers::clear();
        runSession([closeFirst](QuovelleApp &) {
            auto *doc = Window::create<docWindow>();
            doc->Show();
            doc->menuWindowStylesheet();
            ASSERT_TRUE(styleDialog::exists());
            styleDialog *palette = styleDialog::instance();
            palette->setLeft(40);
            palette->setTop(80);
            // 210 is within the width limits, so it must come back unaltered. The height is not
            // touched and stays at the default 300.
            palette->setWidth(210);
            if (closeFirst)
                doc->menuWindowStylesheet();
        });
        // The first session's palette must be gone, or finding one in the second session would
        // prove nothing about the stored state.
        EXPECT_FALSE(styleDialog::exists());
        runSession([closeFirst](QuovelleApp &) {
            EXPECT_EQ(gStylePaletteOpen, !closeFirst);
            ASSERT_EQ(styleDialog::exists(), !closeFirst);
            // instance() makes a palette where there is none, so it must not be reached in the
            // closed case.
            if (closeFirst)
                return;
            styleDialog *palette = styleDialog::instance();
            EXPECT_TRUE(palette->Visible());
            EXPECT_EQ(palette->Left(), 40);
            EXPECT_EQ(palette->Top(), 80);
            EXPECT_EQ(palette->Width(), 210);
            EXPECT_EQ(palette->Height(), 300);
        });
        ModalAnswers::clear();
    }
}

} // namespace
