#pragma once

#include <QString>
#include <utility>

class Window;

// A question with up to three buttons. ShowModal returns the button the user
// pressed, so callers compare it with ActionButton(), CancelButton() and
// AlternateActionButton().
class MessageDialog
{
public:
    enum MessageIcon { NoIcon = -1, Note = 0, Caution = 1, Stop = 2, Question = 3 };

    class Button
    {
    public:
        Button(QString caption, bool visible, bool isDefault, bool isCancel)
            : m_caption(std::move(caption)), m_visible(visible), m_default(isDefault), m_cancel(isCancel)
        {
        }
        QString Caption() const { return m_caption; }
        void setCaption(const QString &caption) { m_caption = caption; }
        bool Visible() const { return m_visible; }
        void setVisible(bool visible) { m_visible = visible; }
        // Return presses the default button, Escape the cancel button.
        bool Default() const { return m_default; }
        void setDefault(bool isDefault) { m_default = isDefault; }
        bool Cancel() const { return m_cancel; }
        void setCancel(bool isCancel) { m_cancel = isCancel; }

    private:
        QString m_caption;
        bool m_visible;
        bool m_default;
        bool m_cancel;
    };

    MessageDialog();

    MessageIcon Icon() const { return m_icon; }
    void setIcon(MessageIcon icon) { m_icon = icon; }
    QString Title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QString Message() const { return m_message; }
    void setMessage(const QString &message) { m_message = message; }
    QString Explanation() const { return m_explanation; }
    void setExplanation(const QString &explanation) { m_explanation = explanation; }

    Button &ActionButton() { return m_action; }
    Button &CancelButton() { return m_cancel; }
    Button &AlternateActionButton() { return m_alternate; }
    const Button &ActionButton() const { return m_action; }
    const Button &CancelButton() const { return m_cancel; }
    const Button &AlternateActionButton() const { return m_alternate; }

    // Blocks until a button is pressed. Null only when the dialog was
    // dismissed with no visible cancel button to stand for.
    Button *ShowModal();
    // The same, shown over the given window (Linux has no sheets).
    Button *ShowModalWithin(Window *parent);

private:
    Button *run(Window *parent);

    MessageIcon m_icon = Note;
    QString m_title;
    QString m_message;
    QString m_explanation;
    Button m_action{QStringLiteral("OK"), true, true, false};
    Button m_cancel{QStringLiteral("Cancel"), false, false, true};
    Button m_alternate{QStringLiteral("Don't Save"), false, false, false};
};
