#pragma once

#include "platform/Dictionary.h"
#include "platform/Window.h"

#include <memory>
#include <QList>
#include <QString>

class Canvas;
class Graphics;
class HotHelpArea;
class Listbox;
class PushButton;
class QFrame;

// "Select Sections": the user ticks the sections a command that works on
// several at once is to use. It knows nothing of documents: the caller adds
// one row per section, in section order (mark "√" or " " in column 0, the
// name in column 1), records the opening ticks in originalList and clears
// gDialogReturn. OK leaves the ticked names in gSectionRange, TAB between
// them; Cancel sets gDialogReturn and leaves gSectionRange alone.
class RangeDialog : public Window
{
    Q_OBJECT
public:
    RangeDialog();
    ~RangeDialog() override;

    // The shared dialog, built from its layout when none is open; OK and
    // Cancel close it, so every choice starts from a fresh one.
    static RangeDialog *instance();

    // Whether each section was ticked when the dialog opened, by name, in
    // section order; Revert restores the ticks from it.
    Dictionary originalList;
    // The line the hot-help area shows; empty when the dialog opens.
    QString helpText() const;

    // The rows ticked when OK closed the dialog, 0-based, top to bottom.
    // Rows stand for sections in order, so a caller takes row r as section
    // r + 1 and never has to look a name up again, which would find the
    // wrong one of two sections of one name. Read it right after the modal
    // show returns, through a QPointer: the closed dialog ends when events
    // run next.
    const QList<int> &chosenRows() const { return m_chosenRows; }

    Listbox &ListBox1() const { return *m_listBox1; }
    PushButton &CheckAllButton() const { return *m_checkAllButton; }
    PushButton &UncheckAllButton() const { return *m_uncheckAllButton; }
    PushButton &InvertButton() const { return *m_invertButton; }
    PushButton &OKButton() const { return *m_okButton; }
    PushButton &revertButton() const { return *m_revertButton; }
    PushButton &cancelButton() const { return *m_cancelButton; }
    Canvas &hotHelp() const;
    HotHelpArea &helpArea() const { return *m_hotHelp; }

    void ListBox1_Change();
    void ListBox1_DoubleClick();
    bool ListBox1_SortColumn(int column);
    void OKButton_Action();
    void revertButton_Action();
    void cancelButton_Action();

    void checkAll();
    void invertAll();
    void unCheckAll();

    bool onKeyDown(const QString &key) override;

private:
    // A row's mark in the On column: a box, ticked or empty.
    static bool drawMark(Graphics &g, bool ticked);
    void toggleSelectedRow();
    void setMarks(const std::function<QString(const QString &mark)> &newMark);

    std::unique_ptr<Listbox> m_listBox1;
    std::unique_ptr<PushButton> m_checkAllButton;
    std::unique_ptr<PushButton> m_uncheckAllButton;
    std::unique_ptr<PushButton> m_invertButton;
    std::unique_ptr<PushButton> m_okButton;
    std::unique_ptr<PushButton> m_revertButton;
    std::unique_ptr<HotHelpArea> m_hotHelp;
    std::unique_ptr<PushButton> m_cancelButton;
    QList<int> m_chosenRows;
};
