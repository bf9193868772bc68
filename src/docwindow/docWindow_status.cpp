#include "docwindow/docWindow.h"

#include "app/App.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_dates.h"
#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/Date.h"
#include "platform/EditField.h"
#include "platform/Graphics.h"
#include "platform/Keyboard.h"
#include "platform/Listbox.h"
#include "platform/textFunctions.h"
#include "platform/Timer.h"

#include <QFontMetrics>

namespace {

constexpr int kBaseline = 10;
// The status line runs from the separator above it to the window's bottom
// edge and no further, so no part of it is cut off.
constexpr int kStatusTop = 424;
constexpr int kStatusHeight = docWindow::kDesignHeight - kStatusTop;
constexpr int kSecondsClockPeriod = 1000;
constexpr int kMinutesClockPeriod = 60000;
// The first shortening drops this many characters and appends the ellipsis,
// which the later steps replace: two characters go with each of them.
constexpr int kFirstCut = 5;

QString statusFontName()
{
    return QStringLiteral("SmallSystem");
}

void useStatusFont(Graphics &g)
{
    g.setTextFont(statusFontName());
    g.setTextSize(0);
}

// The info line's text as it fits into width pixels. A display too narrow
// for the ellipsis itself shows nothing rather than cutting for ever.
QString fitToWidth(const QString &text, int width)
{
    const QFontMetrics metrics(drawingFont(statusFontName(), 0));
    const QString ellipsis = QStringLiteral("...");
    QString shown = text;
    while (width < metrics.horizontalAdvance(shown)) {
        qsizetype keep = shown.size() - kFirstCut;
        if (keep <= 0)
            return width < metrics.horizontalAdvance(ellipsis) ? QString() : ellipsis;
        // Never half a character outside the basic plane.
        if (shown.at(keep - 1).isHighSurrogate())
            --keep;
        shown = shown.left(keep) + ellipsis;
    }
    return shown;
}

} // namespace

void docWindow::createStatusLine()
{
    QWidget *content = contentWidget();

    // The clock and the date: each paints what drawClocks last gave it.
    const auto makeClock = [this, content](int left, int width, const QString &hint,
                                           bool (docWindow::*mouseDown)(int, int),
                                           QString docWindow::*shown) {
        auto display = std::make_unique<Canvas>(content);
        display->setBounds(left, kStatusTop, width, kStatusHeight);
        setControlLocks(display->widget(), false, false, true, true);
        display->onMouseExit = [this] { drawInfo(QString()); };
        display->onMouseEnter = [this, hint] { drawInfo(hint); };
        display->onMouseDown = [this, mouseDown](int x, int y) { return (this->*mouseDown)(x, y); };
        display->onPaint = [this, shown](Graphics &g) {
            drawClocks();
            useStatusFont(g);
            g.DrawString(this->*shown, 0, kBaseline);
        };
        return display;
    };
    timeDisplay = makeClock(547, 65,
                            QStringLiteral("Click to insert the time. Alt- or Ctrl+Shift-click to insert the "
                                           "time in your secondary format."),
                            &docWindow::timeDisplay_MouseDown, &docWindow::m_timeText);
    dateDisplay = makeClock(468, 75,
                            QStringLiteral("Click to insert the date. Alt- or Ctrl+Shift-click to insert the "
                                           "date in your secondary format."),
                            &docWindow::dateDisplay_MouseDown, &docWindow::m_dateText);

    infoDisplay = std::make_unique<Canvas>(content);
    infoDisplay->setBounds(3, kStatusTop, 450, kStatusHeight);
    setControlLocks(infoDisplay->widget(), true, false, true, true);
    infoDisplay->onMouseDown = [this](int x, int y) { return infoDisplay_MouseDown(x, y); };
    infoDisplay->onMouseEnter = [this] { infoDisplay_MouseEnter(); };
    // A resized line fits its last text again, so growing the window brings
    // back what was cut.
    infoDisplay->onPaint = [this](Graphics &g) {
        if (infoDisplay->Width() != m_infoFittedWidth) {
            m_infoFittedWidth = infoDisplay->Width();
            m_infoText = fitToWidth(m_infoWanted, m_infoFittedWidth);
        }
        useStatusFont(g);
        g.setForeColor(RGB(0, 0, 0));
        g.DrawString(m_infoText, 0, kBaseline);
    };
}

void docWindow::drawTime(const QString &text)
{
    if (text == m_timeText)
        return;
    m_timeText = text;
    timeDisplay->Invalidate();
}

void docWindow::drawDate(const QString &text)
{
    if (text == m_dateText)
        return;
    m_dateText = text;
    dateDisplay->Invalidate();
}

void docWindow::drawClocks()
{
    if (!gDateClockOn) {
        drawDate(QString());
        drawTime(QString());
        return;
    }
    const Date now;
    const auto timeText = [](const Date &date) { return gSecondsClock ? date.LongTime() : date.ShortTime(); };
    drawTime(timeText(now));
    // The clock ticks as often as what it shows changes: where even the
    // short time has seconds, every second.
    Date otherSecond = now;
    otherSecond.setSecond(now.Second() == 0 ? 1 : 0);
    const bool showsSeconds = gSecondsClock || timeText(otherSecond) != timeText(now);
    if (clockTimer)
        clockTimer->setPeriod(showsSeconds ? kSecondsClockPeriod : kMinutesClockPeriod);
    const QString today = now.ShortDate();
    if (theDate != today)
        theDate = today;
    drawDate(theDate);
}

void docWindow::drawInfo(const QString &text)
{
    // In the background the line stays blank: another program is in front.
    m_infoWanted = isActive ? text : QString();
    m_infoFittedWidth = infoDisplay->Width();
    m_infoText = fitToWidth(m_infoWanted, m_infoFittedWidth);
    // Now rather than later: messages such as the backup's come just before
    // work that keeps events waiting.
    infoDisplay->Refresh();
}

bool docWindow::timeDisplay_MouseDown(int x, int y)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    insertDateOrTime(dateFormatCode(gDefaultDateFormats, Keyboard::OptionGesture() ? 4 : 3));
    return false;
}

bool docWindow::dateDisplay_MouseDown(int x, int y)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    insertDateOrTime(dateFormatCode(gDefaultDateFormats, Keyboard::OptionGesture() ? 2 : 1));
    return false;
}

void docWindow::infoDisplay_MouseEnter()
{
    OkayToDrawInfo = true;
    updateStats();
}

bool docWindow::infoDisplay_MouseDown(int x, int y)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    if (Keyboard::OptionGesture()) {
        if (QuovelleApp *app = theApp())
            app->showHelp(false);
        return true;
    }
    OkayToDrawInfo = true;
    updateStats();
    return false;
}

// Inserts the date or time of a kind at the selection, with undo:
// 0 abbreviated date, 1 long date, 2 short date, 3 long time, 4 short time.
void docWindow::insertDateOrTime(int kind)
{
    // Text typed with no section shown would belong to none.
    if (topicsList->ListIndex() < 0)
        return;
    if (kind >= 5 && kind <= 8) {
        // The entries named in the preferences, the first for kinds 5 and
        // 7, the second for 6 and 8; the entry takes its own undo step.
        const int field = kind == 5 || kind == 7 ? 1 : 2;
        doGlossaryItem(returnGlossaryItem(NthField(gDateTimeGlossaryItem, QStringLiteral("\t"), field)));
        return;
    }
    // Undo comes back to here even when the kind inserts nothing, as after
    // every other insertion.
    saveUndo();
    if (kind < 0 || kind > 4)
        return;
    wpText->setSelText(returnDateOrTime(kind));
}
