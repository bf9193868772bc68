/*
 * Builds a fixed-size window of plain child widgets and drives it with one repeating timer. The
 * constructor lays out picture, texts and credit canvas; onOpen then fills in what depends on the
 * application, centres the window and decides whether the credits move. The application's splash
 * flag governs both that choice and whether a key or click may close the window. Closing clears
 * the flag, and the next call to instance() makes a fresh box.
 */
#include "app/AboutBox.h"

#include "app/App.h"
#include "app/ScrollingCanvasClass2.h"
#include "core/applicationResources.h"
#include "core/GlobalsModule.h"
#include "platform/Picture.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/StaticText.h"
#include "platform/Timer.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace {

// A QPointer turns null by itself when the box is deleted, so a box that is gone reads as none.
QPointer<AboutBox> gAboutBox;

void placeText(StaticText &text, int left, int top, int width, int height, int alignment)
{
    text.setTextFont(QStringLiteral("SmallSystem"));
    text.setTextSize(0);
    text.setMultiLine(true);
    text.setTextAlign(alignment);
    text.widget()->setGeometry(left, top, width, height);
    text.widget()->setFocusPolicy(Qt::NoFocus);
}

} // namespace

AboutBox *AboutBox::instance()
{
    // A closed box may still exist as an object, so the pointer alone does not show that it can be
    // used.
    if (!gAboutBox || gAboutBox->isClosed())
        gAboutBox = Window::create<AboutBox>();
    return gAboutBox;
}

AboutBox *AboutBox::existing()
{
    return gAboutBox && !gAboutBox->isClosed() ? gAboutBox.data() : nullptr;
}

AboutBox::AboutBox() : Window(Kind::PlainBox)
{
    setTitle(QStringLiteral("About Quovelle"));
    setFixedSize(kWidth, kHeight);
    QWidget *content = contentWidget();

    // Made first, so the widgets created after it stack above the picture. Without a resource file
    // or picture the label stays blank.
    m_backdrop = new QLabel(content);
    m_backdrop->setGeometry(0, 0, kWidth, kHeight);
    if (hasResourceFile()) {
        if (const std::shared_ptr<Picture> picture = AboutBoxNew())
            m_backdrop->setPixmap(picture->ToQPixmap());
    }

    m_version = std::make_unique<StaticText>(content);
    placeText(*m_version, 16, 29, 130, 20, StaticText::AlignLeft);
    m_copyright = std::make_unique<StaticText>(content);
    placeText(*m_copyright, 16, 284, 258, 53, StaticText::AlignLeft);
    m_copyright->setText(QStringLiteral("Quovelle, a word processor for writers.\r"
                                        "Written by Vendaro Software.\r"
                                        "Copyright \u00A9 Vendaro Software. All rights reserved.\r") +
                         QuovelleApp::webSite());
    m_creditCanvas = new ScrollingCanvasClass2(content);
    m_creditCanvas->setGeometry(0, 0, kWidth, 16);
    m_creditCanvas->setFocusPolicy(Qt::NoFocus);
    m_creditTimer = new Timer(this);
    // The timer is a child of the box, so the captured pointer stays valid as long as the timer
    // can fire.
    m_creditTimer->onAction = [this] { creditTimer_Action(); };
    m_status = std::make_unique<StaticText>(content);
    placeText(*m_status, 274, 29, 111, 62, StaticText::AlignCenter);
}

AboutBox::~AboutBox() = default;

void AboutBox::onOpen()
{
    m_version->setText(QStringLiteral("Version ") + QuovelleApp::LongVersion());
    // QuovelleApp::onOpen sets creditString before it makes the box, so the text is ready here.
    m_creditCanvas->setText(creditString);
    m_creditCanvas->onOpen();
    m_creditTimer->setPeriod(kCreditPeriod);
    // Running is the normal case, also where theApp() is null; the check below switches it off
    // again.
    m_creditTimer->setMode(Timer::ModeMultiple);
    const QuovelleApp *app = theApp();
    // Start-up is still under way: the splash stands still.
    if (app && (app->splash || !app->readyToOpen))
        m_creditTimer->setMode(Timer::ModeOff);
    const Screen main(0);
    // Centres in the working area, with whole-number division: a top of 25 and a height of 875
    // give 25 + (875 - 350) / 2 = 287.
    setLeft(main.AvailableLeft() + (main.AvailableWidth() - kWidth) / 2);
    setTop(main.AvailableTop() + (main.AvailableHeight() - kHeight) / 2);
}

void AboutBox::onClose()
{
    if (QuovelleApp *app = theApp()) {
        app->EnableMenuItems();
        // However the box closes, the splash state ends with it. Documents are still queued until
        // readyToOpen is set too.
        app->splash = false;
    }
}

bool AboutBox::closeUnlessSplash()
{
    // Returns whether the box was closed. With no application object there is no splash to
    // protect, so it closes.
    const QuovelleApp *app = theApp();
    if (app && app->splash)
        return false;
    Close();
    return true;
}

bool AboutBox::onKeyDown(const QString &key)
{
    Q_UNUSED(key)
    return closeUnlessSplash();
}

bool AboutBox::onMouseDown(int x, int y)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    return closeUnlessSplash();
}

void AboutBox::updateStatus(const QString &text)
{
    m_status->setText(text);
    // Start-up steps run back to back within one event-loop call, so the repaint is asked for here
    // instead of being left to the loop.
    m_status->Refresh();
}

QString AboutBox::statusText() const
{
    return m_status->Text();
}

QString AboutBox::versionText() const
{
    return m_version->Text();
}

void AboutBox::creditTimer_Action()
{
    m_creditCanvas->animate();
}
