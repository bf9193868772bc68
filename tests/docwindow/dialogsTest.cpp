// What every dialog of the program owes the user alike: its controls take
// the mouse where they show, Tab moves on from a one-line field, and the
// close box answers as Cancel does.
#include "docWindowFixture.h"

#include "app/ConfirmSaveDialog.h"
#include "docwindow/InsertLinkDialog.h"
#include "export/HTMLExportWindow.h"
#include "platform/Mnemonics.h"
#include "prefs/documentPrefs.h"
#include "printing/HeadFootDialog.h"
#include "sections/ConfirmDialog.h"
#include "sections/MoveSectionsDialog.h"
#include "sections/NameSectionDialog.h"
#include "sections/RangeDialog.h"
#include "text/editGlossaryWindow.h"
#include "text/editStyleDialog.h"
#include "text/FindDialog.h"
#include "text/FontSizeDialog.h"
#include "text/NameBookmarkDialog.h"

#include <functional>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

namespace {

// Opens each dialog of a shared table and checks three habits: the mouse reaches the enabled
// controls, Tab leaves a one-line field, and the close box leaves the same answers as Cancel. The
// first two go through forEachDialogPage, which shows a dialog without running it modally and
// calls a check per tab page. The third runs ShowModal with a queued reply, once per way of
// closing, and compares the globals the dialogs answer through. A dialog added to the table gets
// these checks without further code.
struct DialogCase
{
    const char *name;
    std::function<Window *()> open;
};

class DialogsTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        w->Show();
        addSection(QStringLiteral("One"), QStringLiteral("Some text in one."));
        addSection(QStringLiteral("Two"), QStringLiteral("More text."));
        showSection(1);
        gStyle = std::make_shared<styleClass>();
        gStyle->name = QStringLiteral("Body");
    }

    // Every dialog that asks the user something, made as its command makes it.
    static std::vector<DialogCase> dialogs()
    {
        // The openers run later, just before each showing, so the globals they set are fresh
        // whenever a dialog is opened again.
        return {
            {"Font Size", [] { return FontSizeDialog::instance(); }},
            {"Edit Glossary", [] { return editGlossaryWindow::instance(); }},
            {"Find", [] { return FindDialog::instance(); }},
            {"Edit Style", [] { return editStyleDialog::instance(); }},
            {"Name Bookmark",
             [] {
                 gSectionName = QStringLiteral("Taken") + QChar(9);
                 return NameBookmarkDialog::instance();
             }},
            {"Name Section", [] { return NameSectionDialog::instance(); }},
            {"Rearrange Sections",
             [] {
                 MoveSectionsDialog *dialog = MoveSectionsDialog::instance();
                 dialog->ListBox1().AddRow(QStringLiteral("One"));
                 dialog->ListBox1().AddRow(QStringLiteral("Two"));
                 return dialog;
             }},
            {"Section Range", [] { return RangeDialog::instance(); }},
            {"Confirm", [] { return ConfirmDialog::instance(); }},
            {"Confirm Save", [] { return ConfirmSaveDialog::instance(); }},
            {"Insert Link", [] { return InsertLinkDialog::instance(); }},
            {"Document Settings", [] { return documentPrefs::instance(); }},
            {"Header and Footer", [] { return HeadFootDialog::instance(); }},
            {"HTML Export",
             [] {
                 // Several sections and separate files, so every option is
                 // enabled.
                 gSectionRange = QStringLiteral("One\tTwo");
                 gHTMLExport = QStringLiteral("F,T,F,T,");
                 return HTMLExportWindow::instance();
             }},
        };
    }

    // Shows each dialog in front and runs f on every page of its tab panels
    // in turn.
    static void forEachDialogPage(const std::function<void(Window &dialog, QWidget *top)> &f)
    {
        // An ASSERT returns only from the function it stands in: one in f ends that page, one here
        // ends the whole walk.
        for (const DialogCase &c : dialogs()) {
            SCOPED_TRACE(c.name);
            Window *dialog = c.open();
            ASSERT_NE(dialog, nullptr);
            dialog->Show();
            QWidget *top = dialog->widget();
            top->activateWindow();
            // The mouse click needs the native window and the search for visible points a laid-out
            // one, so nothing is checked before the dialog is on screen.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
            // A widget becomes the application's focus widget only in the active window, which the
            // Tab test depends on.
            QApplication::setActiveWindow(top);
            const QList<QTabWidget *> panels = top->findChildren<QTabWidget *>();
            if (panels.isEmpty())
                f(*dialog, top);
            for (QTabWidget *panel : panels) {
                for (int page = 0; page < panel->count(); ++page) {
                    SCOPED_TRACE(panel->tabText(page).toStdString());
                    panel->setCurrentIndex(page);
                    // Lets the newly chosen page appear before f asks which widgets are visible.
                    QApplication::processEvents();
                    f(*dialog, top);
                }
            }
            dialog->closeWithoutAsking();
        }
    }
};

// The controls a user clicks or types into, outermost only: the parts of a
// combo box or a list are its own.
QList<QWidget *> controlsOf(QWidget *top)
{
    QList<QWidget *> controls;
    for (QWidget *widget : top->findChildren<QWidget *>()) {
        const bool control = qobject_cast<QAbstractButton *>(widget) || qobject_cast<QComboBox *>(widget) ||
                             qobject_cast<QAbstractSlider *>(widget) || qobject_cast<QTabBar *>(widget) ||
                             qobject_cast<QLineEdit *>(widget) || qobject_cast<QAbstractScrollArea *>(widget);
        // Controls on the other tab pages are hidden now and get their turn when their page shows.
        // Disabled and empty ones can't take a click.
        if (!control || !widget->isVisible() || !widget->isEnabled() || widget->size().isEmpty())
            continue;
        bool inner = false;
        // Climbs from the parent to just below the dialog. A scroll bar inside a list, or the line
        // edit of a combo box, meets its owner on the way and is dropped, since the owner is
        // looked at in its own right.
        for (QWidget *up = widget->parentWidget(); up && up != top && !inner; up = up->parentWidget())
            inner = qobject_cast<QComboBox *>(up) || qobject_cast<QAbstractScrollArea *>(up);
        if (!inner)
            controls << widget;
    }
    return controls;
}

bool within(const QWidget *widget, const QWidget *control)
{
    // The window finds the deepest widget at a point, often the viewport of a list, so descendants
    // count as the control. A null widget is within nothing.
    return widget && (widget == control || control->isAncestorOf(widget));
}

// Where the mouse reaches control through its window: the middle of the
// points at which the window finds it on top, or none when it is covered.
std::optional<QPoint> visibleCentre(QWidget *control)
{
    QWidget *top = control->window();
    const QRect area(control->mapTo(top, QPoint(0, 0)), control->size());
    QList<QPoint> seen;
    // Samples every second pixel both ways: a control of 100 by 20 gives 50 by 10, or 500 points.
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2)
            if (within(top->childAt(x, y), control))
                seen << QPoint(x, y);
    if (seen.isEmpty())
        return std::nullopt;
    QPoint sum;
    for (const QPoint &p : seen)
        sum += p;
    // The mean itself may be covered, as in the gap between two visible strips, so the nearest
    // point really seen is taken. Points at x 0, 2, 8 and 10 in one row average 5; 2 and 8 both
    // lie 3 away, and the first, 2, wins.
    const QPoint middle = sum / int(seen.size());
    QPoint best = seen.first();
    for (const QPoint &p : seen)
        if ((p - middle).manhattanLength() < (best - middle).manhattanLength())
            best = p;
    return best;
}

// Records which widget a press reaches and keeps it from acting.
class PressCatcher : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window hands the press to the widget it finds there.
        if (!watched->isWidgetType())
            return false;
        // Releases and double clicks are swallowed too, or a button could act and close the dialog
        // under test. The press alone is recorded.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
            event->type() == QEvent::MouseButtonDblClick) {
            if (event->type() == QEvent::MouseButtonPress)
                pressed = static_cast<QWidget *>(watched);
            return true;
        }
        return false;
    }
    // Becomes null if the widget is deleted, and within then says false.
    QPointer<QWidget> pressed;
};

TEST_F(DialogsTest, EveryEnabledControlTakesTheMouseWhereItShows)
{
    forEachDialogPage([](Window &, QWidget *top) {
        const QList<QWidget *> controls = controlsOf(top);
        // Without this a page on which no control was found would pass unchecked.
        EXPECT_FALSE(controls.isEmpty());
        for (QWidget *control : controls) {
            const QString what = QStringLiteral("%1 \"%2\" at %3,%4")
                                     .arg(QLatin1String(control->metaObject()->className()),
                                          control->property("text").toString())
                                     .arg(control->x())
                                     .arg(control->y());
            SCOPED_TRACE(what.toStdString());
            const std::optional<QPoint> at = visibleCentre(control);
            ASSERT_TRUE(at.has_value()) << "covered all over";
            PressCatcher catcher;
            // Installed on the application, so the press is caught whichever widget gets it. The
            // catcher lives for one control and is taken out again before it goes.
            qApp->installEventFilter(&catcher);
            // Sent to the window, not the control, so that Qt picks the receiver by position as it
            // does for a real mouse.
            QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, *at);
            qApp->removeEventFilter(&catcher);
            EXPECT_TRUE(within(catcher.pressed, control))
                << "the press went to "
                << (catcher.pressed ? catcher.pressed->metaObject()->className() : "nothing");
        }
    });
}

TEST_F(DialogsTest, TabMovesOnFromEveryOneLineField)
{
    // Counts the fields tried across the dialogs, so that a run that finds none, or too few, fails
    // at the end.
    int fields = 0;
    forEachDialogPage([&fields](Window &dialog, QWidget *top) {
        // The header and footer texts take a TAB as their alignment marker.
        QList<const EditField *> markers;
        if (auto *headFoot = qobject_cast<HeadFootDialog *>(&dialog))
            markers = {headFoot->TextField[0].get(), headFoot->TextField[1].get()};
        for (QWidget *widget : top->findChildren<QWidget *>()) {
            EditField *field = EditField::fromWidget(widget);
            // Comparing with the field's own widget keeps a field from being counted again through
            // one of its parts.
            if (!field || field->widget() != widget || field->MultiLine() || !widget->isVisible() ||
                !widget->isEnabled())
                continue;
            SCOPED_TRACE(QStringLiteral("field at %1,%2").arg(widget->x()).arg(widget->y()).toStdString());
            // Digits, which even the size field takes.
            field->setText(QStringLiteral("12"));
            field->setSelStart(0);
            // With both digits selected, a TAB that is typed instead of moving on replaces them,
            // which tells the two outcomes below apart.
            field->setSelLength(2);
            widget->setFocus();
            QApplication::processEvents();
            if (QApplication::focusWidget() != widget)
                GTEST_SKIP() << "no keyboard focus under this platform";
            QTest::keyClick(widget, Qt::Key_Tab);
            ++fields;
            if (markers.contains(field)) {
                EXPECT_EQ(field->Text(), "<TAB>");
                EXPECT_EQ(QApplication::focusWidget(), widget);
            } else {
                EXPECT_EQ(field->Text(), "12");
                EXPECT_NE(QApplication::focusWidget(), widget);
            }
        }
    });
    // Find and Replace, the size, the style, bookmark and section names and
    // both header texts.
    EXPECT_GE(fields, 8);
}

// A dialog without a visible Cancel button gives null, and the caller then ends it by Close.
QPushButton *cancelOf(const Window &dialog)
{
    for (QPushButton *button : dialog.widget()->findChildren<QPushButton *>())
        if (Mnemonics::givenText(button) == QLatin1String("Cancel") && button->isVisible())
            return button;
    return nullptr;
}

// What the dialogs hand back to the command that showed them.
QStringList answers(const QuovelleApp &app)
{
    return {gDialogReturn ? "yes" : "no",
            gSectionName,
            gFindPressed,
            gMoveSectionList,
            gTheResult,
            app.theResult,
            gDialogString};
}

TEST_F(DialogsTest, TheCloseBoxOfEveryDialogAnswersAsCancelDoes)
{
    // Left over as if the last user had said yes. A way of closing that writes no answer leaves
    // these standing and so differs from a Cancel that clears them.
    const auto staleAnswers = [] {
        gDialogReturn = true;
        gFindPressed = QStringLiteral("Replace");
        gMoveSectionList = QStringLiteral("Two\tOne");
        gTheResult = QStringLiteral("OK");
        gDialogString = QStringLiteral("stale");
    };
    for (const DialogCase &c : dialogs()) {
        SCOPED_TRACE(c.name);
        QStringList byCancel;
        QStringList byCloseBox;
        for (QStringList *result : {&byCancel, &byCloseBox}) {
            staleAnswers();
            app->theResult = QStringLiteral("Save");
            Window *dialog = c.open();
            ASSERT_NE(dialog, nullptr);
            const bool closeBox = result == &byCloseBox;
            // Queued before ShowModal, which gives control back only after the dialog has ended.
            ModalAnswers::push([closeBox](Window &shown) {
                if (closeBox) {
                    // The event a window gets when its close box is pressed, handled before
                    // sendEvent returns.
                    QCloseEvent event;
                    QApplication::sendEvent(shown.widget(), &event);
                } else if (QPushButton *cancel = cancelOf(shown)) {
                    cancel->click();
                } else {
                    shown.Close();
                }
            });
            dialog->ShowModal();
            EXPECT_TRUE(dialog->isClosed());
            *result = answers(*app);
        }
        // The two are compared with each other, not with fixed words, so a dialog is free in how
        // it says Cancel.
        EXPECT_EQ(byCloseBox, byCancel);
    }
}

} // namespace
