#pragma once

#include <functional>
#include <memory>
#include <QPointer>
#include <QString>

class Picture;
class QToolButton;
class QWidget;

// A square button with a caption, an icon or both. Value shows it pressed
// in; a button that Toggles flips its Value with each click before its
// Action runs.
class BevelButton
{
public:
    explicit BevelButton(QWidget *parent);
    ~BevelButton();
    BevelButton(const BevelButton &) = delete;
    BevelButton &operator=(const BevelButton &) = delete;

    QWidget *widget() const;

    QString Caption() const;
    void setCaption(const QString &caption);
    std::shared_ptr<Picture> Icon() const { return m_icon; }
    void setIcon(std::shared_ptr<Picture> icon);
    bool Value() const;
    void setValue(bool pressed);
    bool Toggles() const { return m_toggles; }
    void setToggles(bool toggles) { m_toggles = toggles; }
    bool Enabled() const;
    void setEnabled(bool enabled);
    bool Visible() const;
    void setVisible(bool visible);
    QString HelpTag() const;
    void setHelpTag(const QString &tag);
    void setBounds(int left, int top, int width, int height);

    // Clicks the button as the user would: a disabled button does nothing.
    void Push();

    std::function<void()> onAction;

private:
    QPointer<QToolButton> m_button;
    std::shared_ptr<Picture> m_icon;
    bool m_toggles = false;
};
