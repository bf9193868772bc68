#pragma once

#include <QWidget>

class QLabel;

// The information strip of a script window: the caret's position at the
// left, then the message.
class SimpleEditFieldControls : public QWidget
{
    Q_OBJECT
public:
    explicit SimpleEditFieldControls(QWidget *parent = nullptr);

    QString TextSelectionInfo() const { return m_position; }
    void setTextSelectionInfo(const QString &text);
    QString text() const { return m_text; }
    void setText(const QString &text);

private:
    QLabel *m_label;
    QString m_position;
    QString m_text;
};
