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
#include "core/StatsClass.h"
#include "docwindow/docWindow.h"
#include "export/HTMLExportWindow.h"
#include "platform/Canvas.h"
#include "platform/EditField.h"
#include "platform/HotHelpArea.h"
#include "platform/ModalAnswers.h"
#include "platform/Window.h"
#include "platform/wordWrap.h"
#include "sections/ConfirmDialog.h"
#include "sections/EditWindow.h"
#include "sections/MoveSectionsDialog.h"
#include "sections/NameSectionDialog.h"
#include "sections/RangeDialog.h"
#include "stats/StatsDialog.h"
#include "support/tempHome.h"
#include "text/editGlossaryWindow.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <QAbstractButton>
#include <QApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTreeWidget>
#include <QWidget>

namespace {

// What of a caption would be cut off, or nothing when all of it shows.
QString clipped(const QWidget &control)
{
    const QString name = QString::fromLatin1(control.metaObject()->className());
    if (const auto *label = qobject_cast<const QLabel *>(&control)) {
        if (label->text().isEmpty())
            return {};
        // Only the inside of the label's frame counts as room; the frame itself is taken off
        // first.
        const QRect room = label->contentsRect();
        // With word wrap on, a text too long for the label grows downwards and fails by its
        // height; without it, the text keeps its line and fails by its width. Both are compared
        // for that reason.
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        // The width passed in is the label's own, so a wrapped text breaks where the label breaks
        // it. The 100000 leaves the height open. The alignment only moves the rectangle, and its
        // position is not used.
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
        // For a check box the hint is the right measure, since it counts the indicator and the gap
        // beside the caption as well as the text.
        QSize needed = button->sizeHint();
        // A push button's hint has a style's minimum width; its caption
        // needs only the text, the margin and the frame.
        if (qobject_cast<const QPushButton *>(button)) {
            const QFontMetrics metrics(button->font());
            QString text = button->text();
            // Drops the ampersand that marks a shortcut key, which takes no width on the button.
            // An ampersand followed by another one stays, so "&Save" measures as "Save" and "A &&
            // B" as "A & B".
            text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
            const QStyle *style = button->style();
            const int frame = 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
            // The button margin is added to the width alone; the height asks for one line of text
            // and the frame at top and bottom.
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
    // Reached by a button whose caption fits and by a control that is neither label nor button, so
    // an empty answer does not mean that something was measured.
    return {};
}

// What of a list would be cut off: a heading, or a cell that shows a
// number, narrower than its column. Titles may be shortened; counts not.
QStringList clippedColumns(const QTreeWidget &list)
{
    QStringList cut;
    const QStyle *style = list.style();
    // A cell's text is drawn inset on both sides by the style's focus margin and one more pixel: a
    // focus margin of 2 takes 2 * (2 + 1) = 6 pixels from the column.
    const int margin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
    // Matches digits with their separators, plain or non-breaking spaces and hyphens, and asks for
    // at least one digit or hyphen. "4,219,487" and a lone "-" are measured; "Chapter 1" and an
    // empty cell are not.
    static const QRegularExpression number(QStringLiteral("^[0-9.,\\s\u00a0\u202f-]*[0-9-][0-9.,\\s\u00a0\u202f-]*$"));
    for (int column = 0; column < list.columnCount(); ++column) {
        const int room = list.columnWidth(column);
        if (!list.isHeaderHidden() && list.header()->sectionSizeHint(column) > room)
            cut << QStringLiteral("heading \"%1\" needs %2 in %3")
                       .arg(list.headerItem()->text(column))
                       .arg(list.header()->sectionSizeHint(column))
                       .arg(room);
        for (int row = 0; row < list.topLevelItemCount(); ++row) {
            const QTreeWidgetItem *item = list.topLevelItem(row);
            const QString text = item->text(column);
            if (!number.match(text).hasMatch())
                continue;
            // An item without a font of its own answers font() with a default QFont, not with the
            // font of the list, so the role is asked first and the list's font stands in.
            const QFont font = item->data(column, Qt::FontRole).isValid() ? item->font(column) : list.font();
            const int needed = QFontMetrics(font).horizontalAdvance(text) + margin;
            if (needed > room)
                cut << QStringLiteral("\"%1\" needs %2 in %3").arg(text).arg(needed).arg(room);
        }
    }
    return cut;
}

// The help of each control of the window, as the pointer resting on it puts
// it into the help area: every line of it inside the area, and in this
// desktop's keys.
QStringList unreadableHelp(QWidget &top, HotHelpArea &area)
{
    QStringList faults;
    const QFont font = drawingFont(QStringLiteral("SmallSystem"), 0);
    const QFontMetrics metrics(font);
    const QWidget &canvas = *area.canvas().widget();
    // "Control" is a key only as one ("Control-click", "the Control key"),
    // not as the verb of "Control the appearance".
    static const QRegularExpression otherDesktopsKeys(
        QStringLiteral("\\b(Option|Command|Cmd)\\b|\\bControl(?=[-+]| key| click)"));
    for (QWidget *control : top.findChildren<QWidget *>()) {
        // Asks whether the control would show once its window does. isVisible would be false for
        // every control of a window that is not on the screen, and the check would pass without
        // looking at anything.
        if (!control->isVisibleTo(&top))
            continue;
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        // sendEvent delivers at once, so the area can be read on the next line. The leave event
        // follows before the next control is entered, so that one control's help is not taken for
        // another's.
        QApplication::sendEvent(control, &enter);
        const QString help = area.Text();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(control, &leave);
        if (help.isEmpty())
            continue;
        int lines = 0;
        for (const QString &paragraph : help.split(QChar(13)))
            lines += int(wrapWords(paragraph, metrics, canvas.width() - 10).size());
        // The first baseline 16 pixels down, one line spacing to the next.
        const int needed = 16 + (lines - 1) * metrics.lineSpacing() + metrics.descent();
        // With a line spacing of 14 and a descent of 3, three lines end at 16 + 2 * 14 + 3 = 47
        // pixels: a canvas 47 high holds them, one of 46 does not.
        if (needed > canvas.height())
            faults << QStringLiteral("\"%1\" needs %2 lines, %3 pixels in %4")
                          .arg(help)
                          .arg(lines)
                          .arg(needed)
                          .arg(canvas.height());
        if (help.contains(otherDesktopsKeys))
            faults << QStringLiteral("\"%1\" names another desktop's keys").arg(help);
    }
    return faults;
}

// A statistics table of a long document, its counts as wide as they come.
void fillLongDocumentStatistics()
{
    const auto row = [](const char *name, StatsClass::Role role, int chars, int words, int lines, int sentences,
                        int pages) {
        auto made = std::make_shared<StatsClass>();
        made->name = QString::fromLatin1(name);
        made->role = role;
        made->chars = chars;
        made->words = words;
        made->lines = lines;
        made->sentences = sentences;
        made->pages = pages;
        return made;
    };
    // Replaces the whole list. The widest count has seven digits, 4219487, so the number columns
    // are measured near the width a very long document needs.
    gStats = {row("Selection", StatsClass::Role::Selection, 1234567, 205761, 9876, 12345, 823),
              row("Chapter One", StatsClass::Role::Section, 2984920, 614239, 22512, 48210, 2457),
              row("All Sections", StatsClass::Role::AllSections, 4219487, 820000, 31245, 65432, 3280)};
}

// Sets up a program with default preferences in a temporary home. What is built first is taken
// down last: windows close while the program still exists, and the home goes after everything that
// may use it.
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
        // A failed ASSERT leaves the test body before it clears the fonts itself, so they are
        // cleared here too; otherwise later tests would measure with them.
        clearTestDesktopFonts();
        app.reset();
        resetGlobalsModule();
        ModalAnswers::clear();
        home.reset();
    }

    // Declared before the program, so that it is also destroyed after it if TearDown does not get
    // that far.
    std::unique_ptr<TempHome> home;
    std::unique_ptr<QuovelleApp> app;
};

// Opens 13 windows under each of four font settings, 52 in all, and measures the controls of each.
// Misfits are reported with EXPECT, so one run lists them all.
TEST_F(CaptionsTest, NoCaptionOfAnyWindowIsCutOff)
{
    struct Case
    {
        const char *window;
        std::function<Window *()> open;
        // The window's help area, when it has one.
        std::function<HotHelpArea *(Window *)> help = nullptr;
    };
    const Case cases[] = {
        {"About box", [] { return AboutBox::instance(); }},
        {"document window", [] { return Window::create<docWindow>(); }},
        {"view window", [] { return Window::create<EditWindow>(); }},
        {"section name", [] { return NameSectionDialog::instance(); }},
        {"rename section",
         [] {
             // The same dialog as in the case before, with another caption set from outside: the
             // label must have room for this text too.
             NameSectionDialog *dialog = NameSectionDialog::instance();
             dialog->Label().setText(QStringLiteral("Rename Section:"));
             return dialog;
         }},
        {"rearrange sections", [] { return MoveSectionsDialog::instance(); },
         [](Window *w) { return &static_cast<MoveSectionsDialog *>(w)->helpArea(); }},
        {"select sections", [] { return RangeDialog::instance(); },
         [](Window *w) { return &static_cast<RangeDialog *>(w)->helpArea(); }},
        {"glossary editor", [] { return editGlossaryWindow::instance(); },
         [](Window *w) { return &static_cast<editGlossaryWindow *>(w)->hotHelp(); }},
        {"statistics",
         [] {
             // The counts must be in place before the dialog is shown and updated, or its columns
             // would be measured without them.
             fillLongDocumentStatistics();
             StatsDialog *stats = StatsDialog::instance();
             stats->Show();
             stats->update();
             return stats;
         }},
        {"HTML export", [] { return HTMLExportWindow::instance(); },
         [](Window *w) { return &static_cast<HTMLExportWindow *>(w)->hotHelp(); }},
        {"confirm", [] { return ConfirmDialog::instance(); }},
        {"save changes", [] { return ConfirmSaveDialog::instance(); }},
        {"progress", [] { return progressWindow(); }},
    };
    // The general and smallest readable fonts of desktops that size them
    // otherwise: none given keeps this platform's own.
    struct Desktop
    {
        const char *what;
        // Both sizes are in points. Only the general one is tested for zero, so a zero there
        // leaves the smallest unused as well.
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
            // Set before the round opens its windows, since these are to be built with the fonts.
            setTestDesktopFonts(general, smallest);
        }
        for (const Case &c : cases) {
            SCOPED_TRACE(c.window);
            Window *window = c.open();
            ASSERT_NE(window, nullptr);
            QWidget *top = window->widget();
            // A widget gets its final font and style only when it is polished, normally at its
            // first show. Without this and the same call on each control, an unshown window could
            // be measured in the wrong font.
            top->ensurePolished();
            for (QWidget *control : top->findChildren<QWidget *>()) {
                if (!control->isVisibleTo(top))
                    continue;
                control->ensurePolished();
                const QString cut = clipped(*control);
                EXPECT_TRUE(cut.isEmpty()) << cut.toStdString();
                // Adds one for a label or button and nothing for other controls; those with an
                // empty caption count too.
                checked += qobject_cast<QLabel *>(control) || qobject_cast<QAbstractButton *>(control);
                if (const auto *list = qobject_cast<const QTreeWidget *>(control)) {
                    const QStringList cut = clippedColumns(*list);
                    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("; ")).toStdString();
                }
            }
            if (c.help) {
                const QStringList faults = unreadableHelp(*top, *c.help(window));
                EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("; ")).toStdString();
            }
            // Closed before the next case, since two cases use the same section name dialog and
            // each round of fonts opens the same windows again.
            window->closeWithoutAsking();
        }
        clearTestDesktopFonts();
    }
    // Without controls to look at, the checks above would pass on nothing. The count runs over all
    // four rounds together.
    EXPECT_GT(checked, 30) << "the windows hold their captions";
}

} // namespace
