#pragma once

#include <functional>
#include <memory>
#include <QPointer>
#include <QString>
#include <QStringList>

class Picture;
class QMenu;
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

    // A button with a menu opens its rows when pressed; choosing one sets
    // MenuValue to its number, counted from 0, and raises Action. Closing
    // the menu without a choice raises nothing. The rows show access letters
    // of their own, as every menu does; a row's text is shown as given, "&"
    // and all, and MenuRow answers it so.
    bool HasMenu() const;
    void setHasMenu(bool hasMenu);
    void AddRow(const QString &text);
    int MenuCount() const;
    QString MenuRow(int row) const;
    int MenuValue() const { return m_menuValue; }
    void setMenuValue(int row) { m_menuValue = row; }
    // Chooses a row of the menu as the user would: a disabled button, or a
    // row that is not there, does nothing.
    void chooseMenuRow(int row);

    std::function<void()> onAction;

private:
    QPointer<QToolButton> m_button;
    std::shared_ptr<Picture> m_icon;
    bool m_toggles = false;
    QPointer<QMenu> m_menu;
    QStringList m_rows;
    int m_menuValue = 0;
};
