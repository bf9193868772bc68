// Every caption of the program's windows fits its control at the desktop's
// default fonts: labels, check boxes and buttons, as each window is built,
// here and with the sizes other desktops give their fonts.
#include "app/AboutBox.h"
#include "app/App.h"
#include "app/ConfirmSaveDialog.h"
#include "app/Menu.h"
#include "core/appPreferences.h"
#include "core/GlobalsModule.h"
#include "core/progressWindow.h"
#include "docwindow/docWindow.h"
#include "platform/EditField.h"
#include "platform/ModalAnswers.h"
#include "platform/Window.h"
#include "sections/ConfirmDialog.h"
#include "sections/EditWindow.h"
#include "sections/MoveSectionsDialog.h"
#include "sections/NameSectionDialog.h"
#include "sections/RangeDialog.h"
#include "support/tempHome.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

namespace {

// What of a caption would be cut off, or nothing when all of it shows.
QString clipped(const QWidget &control)
{
    const QString name = QString::fromLatin1(control.metaObject()->className());
    if (const auto *label = qobject_cast<const QLabel *>(&control)) {
        if (label->text().isEmpty())
            return {};
        const QRect room = label->contentsRect();
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect needed =
            QFontMetrics(label->font()).boundingRect(QRect(0, 0, room.width(), 100000), flags, label->text());
        if (needed.width() > room.width() || needed.height() > room.height())
            return QStringLiteral("%1 \"%2\" needs %3x%4 in %5x%6")
                .arg(name, label->text())
                .arg(needed.width())
                .arg(needed.height())
                .arg(room.width())
                .arg(room.height());
        return {};
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(&control)) {
        if (button->text().isEmpty())
            return {};
        QSize needed = button->sizeHint();
        // A push button's hint has a style's minimum width; its caption
        // needs only the text, the margin and the frame.
        if (qobject_cast<const QPushButton *>(button)) {
            const QFontMetrics metrics(button->font());
            QString text = button->text();
            text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
            const QStyle *style = button->style();
            const int frame = 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
            needed =
                QSize(metrics.horizontalAdvance(text) + style->pixelMetric(QStyle::PM_ButtonMargin) + frame,
                      metrics.height() + frame);
        }
        if (needed.width() > button->width() || needed.height() > button->height())
            return QStringLiteral("%1 \"%2\" needs %3x%4 in %5x%6")
                .arg(name, button->text())
                .arg(needed.width())
                .arg(needed.height())
                .arg(button->width())
                .arg(button->height());
    }
    return {};
}

class CaptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = std::make_unique<TempHome>();
        ModalAnswers::clear();
        app = std::make_unique<QuovelleApp>();
        Menu();
        app->addMenuHandlers();
        assignPreferenceDefaults();
    }
    void TearDown() override
    {
        for (Window *window : Window::allWindows())
            window->closeWithoutAsking();
        clearTestDesktopFonts();
        app.reset();
        resetGlobalsModule();
        ModalAnswers::clear();
        home.reset();
    }

    std::unique_ptr<TempHome> home;
    std::unique_ptr<QuovelleApp> app;
};

TEST_F(CaptionsTest, NoCaptionOfAnyWindowIsCutOff)
{
    struct Case
    {
        const char *window;
        std::function<Window *()> open;
    };
    const Case cases[] = {
        {"About box", [] { return AboutBox::instance(); }},
        {"document window", [] { return Window::create<docWindow>(); }},
        {"view window", [] { return Window::create<EditWindow>(); }},
        {"section name", [] { return NameSectionDialog::instance(); }},
        {"rename section",
         [] {
             NameSectionDialog *dialog = NameSectionDialog::instance();
             dialog->Label().setText(QStringLiteral("Rename Section:"));
             return dialog;
         }},
        {"rearrange sections", [] { return MoveSectionsDialog::instance(); }},
        {"select sections", [] { return RangeDialog::instance(); }},
        {"confirm", [] { return ConfirmDialog::instance(); }},
        {"save changes", [] { return ConfirmSaveDialog::instance(); }},
        {"progress", [] { return progressWindow(); }},
    };
    // The general and smallest readable fonts of desktops that size them
    // otherwise: none given keeps this platform's own.
    struct Desktop
    {
        const char *what;
        double general;
        double smallest;
    };
    const Desktop desktops[] = {
        {"this platform", 0, 0},
        {"larger general font, no smaller one", 11, 12},
        {"small font of its own", 10, 9},
        {"large fonts", 12, 11},
    };
    int checked = 0;
    for (const Desktop &desktop : desktops) {
        SCOPED_TRACE(desktop.what);
        if (desktop.general > 0) {
            QFont general(QStringLiteral("Sans Serif"));
            general.setPointSizeF(desktop.general);
            QFont smallest(QStringLiteral("Sans Serif"));
            smallest.setPointSizeF(desktop.smallest);
            setTestDesktopFonts(general, smallest);
        }
        for (const Case &c : cases) {
            SCOPED_TRACE(c.window);
            Window *window = c.open();
            ASSERT_NE(window, nullptr);
            QWidget *top = window->widget();
            top->ensurePolished();
            for (QWidget *control : top->findChildren<QWidget *>()) {
                if (!control->isVisibleTo(top))
                    continue;
                control->ensurePolished();
                const QString cut = clipped(*control);
                EXPECT_TRUE(cut.isEmpty()) << cut.toStdString();
                checked += qobject_cast<QLabel *>(control) || qobject_cast<QAbstractButton *>(control);
            }
            window->closeWithoutAsking();
        }
        clearTestDesktopFonts();
    }
    EXPECT_GT(checked, 30) << "the windows hold their captions";
}

} // namespace
