#pragma once

#include <QString>
#include <QWidget>

// The About box's credits band: one line of white text on black that moves
// left by two points a step and comes back in at the right edge once it has
// gone past the left one.
class ScrollingCanvasClass2 : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kStep = 2;

    explicit ScrollingCanvasClass2(QWidget *parent);

    // Where the line is drawn at the next step, from the band's left edge.
    int x = 0;

    void setText(const QString &text);
    QString text() const { return m_text; }
    // One step: the line is drawn at x, then x moves.
    void animate();
    // The band starts a pass at its right edge, blank.
    void onOpen();
    int textWidth() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    bool m_showText = false;
    int m_drawnAt = 0;
};
