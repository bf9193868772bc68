#pragma once

#include "platform/Window.h"

class CustomEditField;
class QCheckBox;
class QLineEdit;

// The script editor's one find and replace window. Its commands act on the
// editing field of the frontmost script window, with the options as they
// stand in the window.
class FindWindow : public Window
{
    Q_OBJECT
public:
    FindWindow();
    // The one instance, made on first use.
    static FindWindow &shared();

    QString findText() const;
    void setFindText(const QString &text);
    QString replaceText() const;
    void setReplaceText(const QString &text);
    bool matchCase() const;
    void setMatchCase(bool on);
    bool wholeWord() const;
    void setWholeWord(bool on);
    bool wrap() const;
    void setWrap(bool on);

    // Selects the next occurrence after the selection; beeps when there is none.
    bool findNext();
    // Replaces the selection when it is an occurrence, as one undo step;
    // beeps otherwise.
    bool replace();
    bool replaceAndFind();

    // Where the commands act: the frontmost script window's field.
    static CustomEditField *target();
    static bool findIn(CustomEditField &field, const QString &what, bool matchCase, bool wholeWord,
                       bool wrap);
    static bool replaceIn(CustomEditField &field, const QString &what, const QString &with, bool matchCase);

private:
    QLineEdit *m_find;
    QLineEdit *m_replace;
    QCheckBox *m_matchCase;
    QCheckBox *m_wholeWord;
    QCheckBox *m_wrap;
};
