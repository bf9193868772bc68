#pragma once

#include "platform/Window.h"

#include <memory>

class QLabel;
class ScrollingCanvasClass2;
class StaticText;
class Timer;

// The splash screen while the program starts, and the About box after: the
// About picture, the version, the notice, a status line for the start-up
// steps and, once start-up is over, the scrolling credits. A key or a click
// closes it, but not while it stands as the splash.
class AboutBox : public Window
{
    Q_OBJECT
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 350;
    static constexpr int kCreditPeriod = 20; // milliseconds a step of the credits

    AboutBox();
    ~AboutBox() override;

    // The one instance, made (and shown) when there is none.
    static AboutBox *instance();
    // The instance if there is one.
    static AboutBox *existing();

    void updateStatus(const QString &text);
    QString statusText() const;
    QString versionText() const;
    ScrollingCanvasClass2 *creditCanvas() const { return m_creditCanvas; }
    Timer *creditTimer() const { return m_creditTimer; }

    void onOpen() override;
    void onClose() override;
    bool onKeyDown(const QString &key) override;
    bool onMouseDown(int x, int y) override;

private:
    // Keys and clicks close the About box, never the splash.
    bool closeUnlessSplash();
    void creditTimer_Action();

    QLabel *m_backdrop = nullptr;
    std::unique_ptr<StaticText> m_version;
    std::unique_ptr<StaticText> m_copyright;
    ScrollingCanvasClass2 *m_creditCanvas = nullptr;
    Timer *m_creditTimer = nullptr;
    std::unique_ptr<StaticText> m_status;
};
