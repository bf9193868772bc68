#pragma once

#include <QPointer>

class QProgressBar;
class QWidget;

// A progress bar. A maximum of 0 means the extent of the work is unknown and
// shows the busy form. Value keeps what it was given, even outside 0 to the
// maximum; the bar draws it held to that range.
class ProgressBar
{
public:
    explicit ProgressBar(QWidget *parent);
    ~ProgressBar();
    ProgressBar(const ProgressBar &) = delete;
    ProgressBar &operator=(const ProgressBar &) = delete;

    QWidget *widget() const;

    int Maximum() const { return m_maximum; }
    void setMaximum(int maximum);
    int Value() const { return m_value; }
    void setValue(int value);
    // True while the bar shows the busy form.
    bool Indeterminate() const { return m_maximum == 0; }
    // What the bar draws: the value held to 0..Maximum (0 in the busy form).
    int shownValue() const;
    bool Visible() const;
    void setVisible(bool visible);
    // Draws the bar now, even inside a loop that keeps the event loop waiting.
    void Refresh();

private:
    void sync();

    QPointer<QProgressBar> m_bar;
    int m_maximum = 100;
    int m_value = 0;
};
