#pragma once

#include <memory>
#include <QRect>
#include <QString>

class Canvas;
class GroupBox;
class HoverWatch;
class QWidget;

// A line of help at the foot of a dialog: a captionless frame round a canvas
// that shows what the control under the pointer does. Each watched control
// puts its text there when the pointer enters it and empties the line when
// the pointer leaves; the canvas's own pointer events are left to the dialog.
// The text is drawn in black from 5 pixels in, its first baseline 16 pixels
// down, wrapped at the canvas's width less 10.
class HotHelpArea
{
public:
    // Both places in the parent's coordinates; the canvas lies on the frame.
    HotHelpArea(QWidget *parent, const QRect &frame, const QRect &canvas);
    ~HotHelpArea();
    HotHelpArea(const HotHelpArea &) = delete;
    HotHelpArea &operator=(const HotHelpArea &) = delete;

    GroupBox &frame() const { return *m_frame; }
    Canvas &canvas() const { return *m_canvas; }

    QString Text() const { return m_text; }
    // Erases the canvas and draws the new line at once.
    void setText(const QString &text);
    // Stored names as the rest of the program keeps them; 0 is the font's
    // own size.
    void setTextFont(const QString &font) { m_font = font; }
    void setTextSize(int size) { m_size = size; }

    void watch(QWidget *control, const QString &help);

private:
    std::unique_ptr<GroupBox> m_frame;
    std::unique_ptr<Canvas> m_canvas;
    std::unique_ptr<HoverWatch> m_hover;
    QString m_text;
    QString m_font = QStringLiteral("SmallSystem");
    int m_size = 0;
};
