#include "app/App.h"

#include "app/htmlCharacterTable.h"
#include "app/sectionButtonIcons.h"
#include "core/directiveClass.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_recent.h"
#include "core/GlobalsModule_support.h"
#include "core/glossaryFiles.h"
#include "core/PrintGlobals.h"
#include "docwindow/docWindow.h"
#include "platform/EditField.h"
#include "platform/Keyboard.h"
#include "platform/Listbox.h"
#include "platform/MsgBox.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/textFunctions.h"
#include "platform/Toolbar.h"
#include "platform/Window.h"
#include "scripting/rbsClass.h"
#include "scripting/scriptPalette.h"
#include "scripting/scriptPalette_editor.h"
#include "stats/StatsDialog.h"
#include "text/styleDialog.h"

#include <algorithm>
#include <optional>
#include <QMainWindow>
#include <QMenuBar>
#include <QRect>
#include <vector>

namespace {

// Room the desktop keeps above a window for its title bar.
constexpr int kTitleBarRoom = 25;
// A palette's distance from the edges of the working area.
constexpr int kPaletteMargin = 5;
// The Scripts palette stands this far above the bottom of the working area.
constexpr int kScriptPaletteBottomMargin = 25;
// The style palette's frame when none is stored.
constexpr int kStylePaletteWidth = 200;
constexpr int kStylePaletteHeight = 300;

// A palette's frame with the title bar the desktop puts above it, as one
// palette covers another.
QRect withTitleBar(const QRect &frame)
{
    return frame.adjusted(0, -kTitleBarRoom, 0, 0);
}

// Where a palette that has no place of its own goes, given the place it
// would take: there when no shown palette lies under it, else the nearest
// place beside, above or below a shown palette that lies inside the working
// area and clear of them all, as a new document steps aside from the one
// already in its place. Where no such place is, it stays where it would go.
QRect asideFromShownPalettes(const ::Window *palette, const QRect &frame)
{
    if (!::Window::canPlaceWindows())
        return frame;
    std::vector<QRect> shown;
    for (const ::Window *other : ::Window::allWindows()) {
        if (other != palette && other->kind() == ::Window::Kind::FloatingPalette && !other->isClosed() &&
            other->Visible())
            shown.push_back(
                withTitleBar(QRect(other->Left(), other->Top(), other->Width(), other->Height())));
    }
    const auto isClear = [&shown](const QRect &place) {
        return std::none_of(shown.begin(), shown.end(),
                            [&place](const QRect &other) { return withTitleBar(place).intersects(other); });
    };
    if (isClear(frame))
        return frame;
    const Screen main(0);
    const QRect area(main.AvailableLeft(), main.AvailableTop(), main.AvailableWidth(),
                     main.AvailableHeight());
    std::optional<QRect> nearest;
    const auto distance = [&frame](const QRect &place) {
        return std::abs(place.left() - frame.left()) + std::abs(place.top() - frame.top());
    };
    for (const QRect &other : shown) {
        const QRect sides[] = {
            frame.translated(other.left() - kPaletteMargin - frame.right() - 1, 0),
            frame.translated(other.right() + 1 + kPaletteMargin - frame.left(), 0),
            frame.translated(0, other.top() - kPaletteMargin - frame.bottom() - 1),
            frame.translated(0, other.bottom() + 1 + kPaletteMargin + kTitleBarRoom - frame.top()),
        };
        for (const QRect &place : sides) {
            if (area.contains(withTitleBar(place)) && isClear(place) &&
                (!nearest || distance(place) < distance(*nearest)))
                nearest = place;
        }
    }
    return nearest.value_or(frame);
}

void cannotReadResources()
{
    Beep();
    MsgBox(QStringLiteral("Severe error! Can't read my own Resource file. Must quit."));
    if (Application *app = Application::instance())
        app->Quit(0);
}

} // namespace

void QuovelleApp::initPictureButtons()
{
    if (!makeSectionButtonIcons())
        cannotReadResources();
}

void QuovelleApp::initHTMLSpecialChars()
{
    if (!hasResourceFile()) {
        cannotReadResources();
        return;
    }
    const QString text = resourceText(QStringLiteral("TEXT"), kHTMLSpecialCharsResource);
    if (text.isEmpty())
        return;
    gHTMLSpecialCharTable = parseHTMLSpecialChars(text);
}

void QuovelleApp::loadGlossaries()
{
    ::loadGlossaries(gDirectives);
}

bool QuovelleApp::extractDirectives(const QString &path)
{
    return ::extractDirectives(path, gDirectives);
}

void QuovelleApp::addWindow(const QString &title)
{
    Q_UNUSED(title)
    ++gNumWindowsOpen;
}

void QuovelleApp::adjustWindowSize(::Window *w)
{
    if (!w)
        return;
    int chosen = -1;
    const int screens = ScreenCount();
    for (int i = 0; i < screens; ++i) {
        const Screen screen(i);
        if (screen.Left() <= w->Left() && w->Left() <= screen.Left() + screen.AvailableWidth() &&
            screen.Top() + kTitleBarRoom <= w->Top() &&
            w->Top() <= screen.Top() + kTitleBarRoom + screen.AvailableHeight())
            chosen = i;
    }
    if (chosen < 0) {
        const Screen main(0);
        w->setLeft(main.Left() + 10);
        w->setTop(main.Top() + 50);
        chosen = 0;
    }
    const Screen screen(chosen);
    if (screen.AvailableWidth() < w->Width())
        w->setWidth(screen.AvailableWidth() - 20);
    if (screen.AvailableHeight() - 30 < w->Height())
        w->setHeight(screen.AvailableHeight() - 50);
    // A palette reaching past the working area's right or bottom edge moves
    // back onto it, its title bar kept inside; a document stays where the
    // writer put it.
    if (w->kind() != ::Window::Kind::FloatingPalette)
        return;
    const int right = screen.AvailableLeft() + screen.AvailableWidth();
    const int bottom = screen.AvailableTop() + screen.AvailableHeight();
    if (w->Left() + w->Width() > right)
        w->setLeft(std::max(screen.AvailableLeft(), right - w->Width()));
    if (w->Top() + w->Height() > bottom)
        w->setTop(std::max(screen.AvailableTop() + kTitleBarRoom, bottom - w->Height()));
}

void QuovelleApp::placePalette(::Window *palette, Qt::Corner corner)
{
    if (!palette || !::Window::canPlaceWindows())
        return;
    const Screen main(0);
    const QRect area(main.AvailableLeft(), main.AvailableTop(), main.AvailableWidth(),
                     main.AvailableHeight());
    const bool right = corner == Qt::TopRightCorner || corner == Qt::BottomRightCorner;
    const bool bottom = corner == Qt::BottomLeftCorner || corner == Qt::BottomRightCorner;
    int left =
        right ? area.left() + area.width() - palette->Width() - kPaletteMargin : area.left() + kPaletteMargin;
    int top = bottom ? area.top() + area.height() - palette->Height() - kPaletteMargin
                     : area.top() + kTitleBarRoom + kPaletteMargin;
    // Over the front document's menu bar it goes below the bar instead.
    if (::Window *front = returnFrontDoc()) {
        const QMainWindow *document = front->mainWindow();
        const QMenuBar *bar = document ? document->menuBar() : nullptr;
        if (bar && bar->isVisible() && !bar->isNativeMenuBar()) {
            const QRect menus(bar->mapToGlobal(QPoint(0, 0)), bar->size());
            const QRect frame(left, top - kTitleBarRoom, palette->Width(), palette->Height() + kTitleBarRoom);
            if (frame.intersects(menus))
                top = menus.bottom() + 1 + kTitleBarRoom;
        }
    }
    left =
        std::clamp(left, area.left(), std::max(area.left(), area.left() + area.width() - palette->Width()));
    top = std::clamp(top, area.top() + kTitleBarRoom,
                     std::max(area.top() + kTitleBarRoom, area.top() + area.height() - palette->Height()));
    const QRect place =
        asideFromShownPalettes(palette, QRect(left, top, palette->Width(), palette->Height()));
    palette->setLeft(place.left());
    palette->setTop(place.top());
}

void QuovelleApp::suspendDocTimers(bool suspend)
{
    for (::Window *window : ::Window::frontToBack()) {
        if (auto *document = qobject_cast<docWindow *>(window))
            document->suspendTimers(suspend);
    }
}

bool QuovelleApp::statsWindowIsOpen() const
{
    for (::Window *window : ::Window::allWindows()) {
        if (qobject_cast<StatsDialog *>(window) && !window->isClosed())
            return true;
    }
    return false;
}

::Window *QuovelleApp::returnFrontDoc()
{
    const QList<::Window *> documents = returnDocWindows();
    return documents.isEmpty() ? nullptr : documents.first();
}

QList<::Window *> QuovelleApp::returnDocWindows()
{
    QList<::Window *> documents;
    // A document closing is gone already for whatever its close brings up
    // to date.
    for (::Window *window : ::Window::frontToBack()) {
        if (qobject_cast<docWindow *>(window) && !window->isClosed())
            documents.append(window);
    }
    return documents;
}

void QuovelleApp::showScriptPalette()
{
    if (gScriptPaletteLocation.isEmpty() || Keyboard::OptionKey()) {
        // The lower right of the main screen's working area.
        const Screen main(0);
        const QRect corner(main.AvailableLeft() + main.AvailableWidth() - scriptPalette::kInitialWidth -
                               kPaletteMargin,
                           main.AvailableTop() + main.AvailableHeight() - scriptPalette::kInitialHeight -
                               kScriptPaletteBottomMargin,
                           scriptPalette::kInitialWidth, scriptPalette::kInitialHeight);
        const QRect place =
            asideFromShownPalettes(scriptPalette::exists() ? scriptPalette::instance() : nullptr, corner);
        gScriptPaletteLocation = QStringLiteral("%1 %2 %3 %4")
                                     .arg(place.top())
                                     .arg(place.left())
                                     .arg(place.width())
                                     .arg(place.height());
    }
    scriptPalette *palette = scriptPalette::instance();
    palette->init(paletteScriptsLocation());
    palette->applyLocation(gScriptPaletteLocation);
    // A stored place that would leave part of it off the screen moves on.
    if (::Window::canPlaceWindows())
        adjustWindowSize(palette);
    palette->Show();
}

void QuovelleApp::showStylePalette()
{
    styleDialog *palette = styleDialog::instance();
    if (gStylePalettePosition.isEmpty() || Keyboard::OptionKey()) {
        // The bottom right corner of the main screen's working area, the
        // whole palette inside it.
        const Screen main(0);
        const QRect corner(main.AvailableLeft() + main.AvailableWidth() - kStylePaletteWidth - kPaletteMargin,
                           main.AvailableTop() + main.AvailableHeight() - kStylePaletteHeight -
                               kPaletteMargin,
                           kStylePaletteWidth, kStylePaletteHeight);
        const QRect place = asideFromShownPalettes(palette, corner);
        gStylePalettePosition = QStringLiteral("%1,%2,%3,%4")
                                    .arg(place.left())
                                    .arg(place.top())
                                    .arg(place.width())
                                    .arg(place.height());
    }
    // Read whole before any is applied: each move or resize stores the
    // frame again.
    const QString frame = gStylePalettePosition;
    const auto field = [&frame](int n) { return valInteger(NthField(frame, QStringLiteral(","), n)); };
    const int left = field(1);
    const int top = field(2);
    const int width = qBound(palette->MinWidth(), field(3), palette->MaxWidth());
    const int height = qBound(palette->MinHeight(), field(4), palette->MaxHeight());
    if (::Window::canPlaceWindows()) {
        palette->setLeft(left);
        palette->setTop(top);
    }
    palette->setWidth(width);
    palette->setHeight(height);
    // A stored place that would leave part of it off the screen moves on.
    if (::Window::canPlaceWindows())
        adjustWindowSize(palette);
    palette->Show();
}

void QuovelleApp::runScript(const QString &name, const QString &source)
{
    rbsClass runner;
    runner.executeScript(source, name, false);
}

void QuovelleApp::openSampleDoc()
{
    const std::optional<FolderItem> support = returnSupportFileLocation({});
    if (!support)
        return;
    const FolderItem extras = support->Child(QStringLiteral("Extras"));
    if (!extras.Exists())
        return;
    const FolderItem sample = extras.Child(QStringLiteral("The Great American Novel (Sample Document).qvx"));
    if (sample.Exists())
        openFile(sample);
}
