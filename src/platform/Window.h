#pragma once

#include "platform/MenuItem.h"

#include <functional>
#include <memory>
#include <optional>
#include <QHash>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <vector>

class MenuBar;
class QEventLoop;
class QMainWindow;
class QWidget;

// A window of the program: document windows, dialogs, palettes, the splash.
// Subclasses override the on* events. The window keeps the order in which
// the user brought windows to the front, which the desktop does not give.
class Window : public QObject
{
    Q_OBJECT
public:
    enum class Kind {
        Document,        // a QMainWindow with the menu bar
        MovableModal,    // a dialog that blocks the other windows while shown
        FloatingPalette, // a tool window above the documents
        Sheet,           // a question about one window; application-modal here
        PlainBox         // no frame or title bar: the splash and About box
    };

    explicit Window(Kind kind = Kind::Document);
    ~Window() override;
    Window(const Window &) = delete;
    Window &operator=(const Window &) = delete;

    // A window owned by the application, its Open event already run, as the
    // accessors of single-instance windows expect. It ends when closed.
    template <typename T, typename... Args> static T *create(Args &&...args)
    {
        auto window = std::make_unique<T>(std::forward<Args>(args)...);
        T *made = window.get();
        adopt(std::move(window));
        made->runOpen();
        return made;
    }

    Kind kind() const { return m_kind; }
    QWidget *widget() const { return m_widget.get(); }
    // The document window's QMainWindow; null for the other kinds.
    QMainWindow *mainWindow() const;
    // Where controls go, and what mouse positions are measured from.
    QWidget *contentWidget() const;

    QString Title() const { return m_title; }
    void setTitle(const QString &title);
    // The frame's inside, in screen coordinates.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int left);
    void setTop(int top);
    void setWidth(int width);
    void setHeight(int height);
    int MinWidth() const;
    int MinHeight() const;
    int MaxWidth() const;
    int MaxHeight() const;
    void setMinWidth(int width);
    void setMinHeight(int height);
    void setMaxWidth(int width);
    void setMaxHeight(int height);
    // Whether the desktop lets a program place its windows; where it does
    // not (Wayland), only sizes are worth setting and positions read back
    // mean nothing.
    static bool canPlaceWindows();
    // Tests: what canPlaceWindows answers; no value asks the desktop again.
    static void setTestCanPlaceWindows(std::optional<bool> can);
    // Tests: the frame the desktop puts round a window; no value asks it again.
    static void setTestFrameMargins(std::optional<QMargins> frame);
    // The frame as the text "left,top,width,height" that palettes keep
    // between runs. Where the desktop places windows itself, the left and
    // top of stored (when there is one) stay, as the window's own mean
    // nothing there.
    QString frameText(const QString &stored) const;
    // Puts such a text back: the size brought inside the window's limits,
    // the place only where the desktop lets programs place windows. Fields
    // that are not numbers read as 0; an empty text changes nothing.
    void applyFrameText(const QString &frame);
    // A window that keeps the one size it is laid out for.
    void setFixedSize(int width, int height);
    // Moves a window that has no place of its own to the first free step of
    // a cascade down and to the right from the top left of the main screen's
    // working area, so that a new window never lies exactly over another
    // window of its kind. A step is taken when another such window's top
    // left is within half a step of it.
    void cascade();
    static constexpr int kCascadeStep = 25;
    // The room for controls: the frame's inside less the menu bar.
    int contentWidth() const;
    int contentHeight() const;
    // The edges of the content a control keeps its distance to when the
    // window is resized: locked to two opposite edges it stretches, to the
    // right or bottom edge alone it moves. Applied before onResized.
    void setControlLocks(QWidget *control, bool left, bool top, bool right, bool bottom);

    bool Visible() const;
    void setVisible(bool visible);
    // The mark of unsaved changes in the title.
    bool Modified() const;
    void setModified(bool modified);

    // Shows the window and brings it to the front. A closed window stays
    // closed. A window that was hidden opens with its whole frame, title
    // bar included, inside the working area of its screen, made smaller
    // where it would not fit.
    void Show();
    // Shows the window and returns once it is hidden or closed; the other
    // windows wait meanwhile.
    // A dialog opens over the window in front, whose command asked for it.
    void ShowModal();
    // ShowModal over the given window (none: where it stands): centred
    // across it, at its top, kept on its screen, and given to it as its
    // dialog, so that the desktop keeps the two together and offers no
    // minimise or maximise of its own for it.
    void ShowModalWithin(Window *parent);
    // Where every dialog and message opens over owner's window: centred
    // across it, its own title bar just below owner's, and wholly on
    // owner's screen. Nothing without an owner.
    static void placeDialog(QWidget *dialog, const QWidget *owner);
    // What the desktop's own dialogs open over: the window commands go to,
    // else the active one; null when there is neither.
    static QWidget *dialogOwner();
    void Hide();
    // Asks onCancelClose, then runs onClose and ends the window. False when
    // the close was cancelled.
    bool Close();
    // Ends the window without asking, as quitting does once every window agreed.
    void closeWithoutAsking();
    void Refresh();
    void UpdateNow();

    bool isClosed() const { return m_closed; }
    // Inside ShowModal.
    bool isModal() const { return m_modalLoop != nullptr; }
    // Runs onOpen once; Show and ShowModal do it for a window made directly.
    void runOpen();

    // Document windows show this model; the application's unless set.
    ::MenuBar *MenuBar() const;
    void setMenuBar(::MenuBar *bar);
    void bindMenuHandler(const QString &name, MenuHandler handler);
    // The window itself has bound a handler for the items called name (any
    // case); its controls' handlers are not asked.
    bool hasMenuHandler(const QString &name) const;
    // Handlers of a control, asked first while it has the focus.
    void bindControlMenuHandler(QWidget *control, const QString &name, MenuHandler handler);
    void setControlEnableMenuItems(QWidget *control, std::function<void()> rule);
    bool runMenuHandler(const QString &name, int index);
    bool runControlMenuHandler(const QString &name, int index);
    // The focused control, or a control around it, has a handler for name:
    // one bound here or a text field's own.
    bool focusedControlHandles(const QString &name) const;
    void runControlEnableMenuItems();

    // Windows front to back; closed windows and the application's own
    // window are left out, hidden ones are not.
    static QList<Window *> frontToBack();
    // The window commands go to: the running modal window, else the
    // frontmost visible window that is not a palette.
    static Window *frontWindow();
    static Window *fromWidget(const QWidget *widget);
    // Every open window, listed or not.
    static QList<Window *> allWindows();

    virtual void onOpen() {}
    virtual void onClose() {}
    // True keeps the window open.
    virtual bool onCancelClose(bool appQuitting)
    {
        Q_UNUSED(appQuitting)
        return false;
    }
    // The window has come into sight, whether or not it takes the focus.
    virtual void onShown() {}
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    // True when the key was used; see Keyboard::keyText for its form.
    virtual bool onKeyDown(const QString &key)
    {
        Q_UNUSED(key)
        return false;
    }
    // A press on the window's background, in content coordinates.
    virtual bool onMouseDown(int x, int y)
    {
        Q_UNUSED(x)
        Q_UNUSED(y)
        return false;
    }
    virtual void onResized() {}
    // A palette at work that lets events run takes Escape as the cancel key
    // of that work while this is true; otherwise Escape closes a palette.
    virtual bool takesCancelKey() const { return false; }
    virtual void onMoved() {}
    virtual void onEnableMenuItems() {}

    // False for windows that the program's window list should not see.
    virtual bool isListed() const { return true; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct ControlBinding
    {
        QPointer<QWidget> control;
        QHash<QString, MenuHandler> handlers;
        std::function<void()> enableRule;
    };

    struct ControlLocks
    {
        QPointer<QWidget> control;
        bool left, top, right, bottom;
    };

    static void adopt(std::unique_ptr<Window> window);
    // Gives every palette to the document window in front (none: to no
    // window), so the desktop keeps them over it as tool windows.
    static void keepPalettesOverFrontDocument();
    void belongTo(const Window *document);
    void resized();
    void bringToFront();
    void showModal(Window *parent);
    void placeOver(const Window &parent);
    void setGeometryPart(int left, int top, int width, int height);
    void keepFrameInsideWorkingArea();
    ControlBinding &bindingFor(QWidget *control);
    // The focused control and the controls around it, innermost first.
    std::vector<QWidget *> controlsAroundFocus() const;
    const ControlBinding *bindingOf(const QWidget *control) const;

    Kind m_kind;
    std::unique_ptr<QWidget> m_widget;
    QString m_title;
    bool m_opened = false;
    bool m_closed = false;
    QEventLoop *m_modalLoop = nullptr;
    QPointer<::MenuBar> m_menuBar;
    QHash<QString, MenuHandler> m_handlers;
    std::vector<ControlBinding> m_controls;
    std::vector<ControlLocks> m_locks;
    QSize m_laidOutSize;
};
