#pragma once

#include "platform/DragItem.h"

#include <functional>
#include <memory>
#include <QPointer>
#include <QString>

class Graphics;
class MouseCursor;
class Picture;
class QWidget;

// A control the program draws itself: status displays, buttons of its own
// look, the splitter. It is drawn only in its Paint event, so what it shows
// comes back whenever the desktop repaints; code that has something new to
// show stores it and asks for a Refresh or an Invalidate.
//
// A press that onMouseDown answers true holds the mouse: the moves until the
// release go to onMouseDrag, the release to onMouseUp. Moves without a
// button held go to onMouseMove. Coordinates are pixels from the canvas's
// top left. A turn of the wheel goes to onMouseWheel in lines, positive
// away from the user (down, or right), as the framework's MouseWheel gives
// it; answering true keeps it from the window.
class Canvas
{
public:
    explicit Canvas(QWidget *parent);
    ~Canvas();
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    QWidget *widget() const;

    // In the parent's coordinates.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int left);
    void setTop(int top);
    void setWidth(int width);
    void setHeight(int height);
    void setBounds(int left, int top, int width, int height);

    bool Visible() const;
    void setVisible(bool visible);
    bool Enabled() const;
    void setEnabled(bool enabled);
    QString HelpTag() const;
    void setHelpTag(const QString &tag);
    // The element number of a control array; -1 for a lone control.
    int Index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

    // Before each paint: the window's background, then the backdrop at the
    // top left, then onPaint.
    bool EraseBackground() const { return m_eraseBackground; }
    void setEraseBackground(bool erase) { m_eraseBackground = erase; }
    std::shared_ptr<Picture> Backdrop() const { return m_backdrop; }
    void setBackdrop(std::shared_ptr<Picture> backdrop);
    // The pointer over the canvas; null gives the window's own.
    std::shared_ptr<::MouseCursor> MouseCursor() const { return m_cursor; }
    void setMouseCursor(std::shared_ptr<::MouseCursor> cursor);

    // Draws the canvas now, even inside a loop that keeps events waiting.
    void Refresh();
    // Draws it again when events next run; several asks draw once.
    void Invalidate();

    std::function<void(Graphics &g)> onPaint;
    std::function<bool(int x, int y)> onMouseDown;
    std::function<void(int x, int y)> onMouseDrag;
    std::function<void(int x, int y)> onMouseUp;
    std::function<void(int x, int y)> onMouseMove;
    std::function<void()> onMouseEnter;
    std::function<void()> onMouseExit;
    std::function<bool(int x, int y, int deltaX, int deltaY)> onMouseWheel;

    // Drops the canvas takes: data of a type (public or private), text,
    // files of a file type. onDropObject gets them with the drop point.
    void AcceptMacDataDrop(const QString &type);
    void AcceptTextDrop();
    void AcceptFileDrop(const QString &fileType);
    std::function<void(DragItem &obj, int action)> onDropObject;

private:
    friend class CanvasWidget;

    QPointer<QWidget> m_widget;
    std::shared_ptr<Picture> m_backdrop;
    std::shared_ptr<::MouseCursor> m_cursor;
    DragItem::AcceptedTypes m_accepted;
    int m_index = -1;
    bool m_eraseBackground = true;
};
