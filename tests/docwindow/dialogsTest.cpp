// What every dialog of the program owes the user alike: Tab moves on from a
// one-line field, and the close box answers as Cancel does.
#include "docWindowFixture.h"

#include "app/ConfirmSaveDialog.h"
#include "docwindow/InsertLinkDialog.h"
#include "printing/documentPrefs.h"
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
#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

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
        };
    }
};

// Each page of a dialog's tab panels in turn, the dialog shown.
void forEachPage(QWidget *top, const std::function<void(const QString &page)> &f)
{
    const QList<QTabWidget *> tabs = top->findChildren<QTabWidget *>();
    if (tabs.isEmpty()) {
        f(QString());
        return;
    }
    for (QTabWidget *panel : tabs) {
        for (int page = 0; page < panel->count(); ++page) {
            panel->setCurrentIndex(page);
            QApplication::processEvents();
            f(panel->tabText(page));
        }
    }
}

TEST_F(DialogsTest, TabMovesOnFromEveryOneLineField)
{
    int fields = 0;
    for (const DialogCase &c : dialogs()) {
        SCOPED_TRACE(c.name);
        Window *dialog = c.open();
        ASSERT_NE(dialog, nullptr);
        dialog->Show();
        QWidget *top = dialog->widget();
        top->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
        QApplication::setActiveWindow(top);
        // The header and footer texts take a TAB as their alignment marker.
        QList<const EditField *> markers;
        if (auto *headFoot = qobject_cast<HeadFootDialog *>(dialog))
            markers = {headFoot->TextField[0].get(), headFoot->TextField[1].get()};
        forEachPage(top, [&](const QString &page) {
            SCOPED_TRACE(page.toStdString());
            for (QWidget *widget : top->findChildren<QWidget *>()) {
                EditField *field = EditField::fromWidget(widget);
                if (!field || field->widget() != widget || field->MultiLine() || !widget->isVisible() ||
                    !widget->isEnabled())
                    continue;
                SCOPED_TRACE(
                    QStringLiteral("field at %1,%2").arg(widget->x()).arg(widget->y()).toStdString());
                // Digits, which even the size field takes.
                field->setText(QStringLiteral("12"));
                field->setSelStart(0);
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
        dialog->closeWithoutAsking();
    }
    // Find and Replace, the size, the style, bookmark and section names and
    // both header texts.
    EXPECT_GE(fields, 8);
}

QPushButton *cancelOf(const Window &dialog)
{
    for (QPushButton *button : dialog.widget()->findChildren<QPushButton *>())
        if (button->text() == QLatin1String("Cancel") && button->isVisible())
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
            ModalAnswers::push([closeBox](Window &shown) {
                if (closeBox) {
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
        EXPECT_EQ(byCloseBox, byCancel);
    }
}

} // namespace
