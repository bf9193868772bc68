#pragma once

#include <QPointer>
#include <QString>

class QGroupBox;
class QWidget;

// A frame round controls that belong together, with a caption at its top
// edge; without one it is a plain frame. Controls framed by it stay children
// of the window, placed in the window's coordinates, and are made after it so
// that they lie on top.
class GroupBox
{
public:
    explicit GroupBox(QWidget *parent);
    ~GroupBox();
    GroupBox(const GroupBox &) = delete;
    GroupBox &operator=(const GroupBox &) = delete;

    QWidget *widget() const;

    QString Caption() const;
    void setCaption(const QString &caption);
    // Stored names as the rest of the program keeps them ("Geneva",
    // "System"); a size of 0 is the font's own size.
    QString TextFont() const { return m_font; }
    void setTextFont(const QString &font);
    int TextSize() const { return m_size; }
    void setTextSize(int size);
    bool Visible() const;
    void setVisible(bool visible);

private:
    QPointer<QGroupBox> m_box;
    QString m_font = QStringLiteral("System");
    int m_size = 0;
};
