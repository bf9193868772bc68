#pragma once

#include "platform/Dictionary.h"
#include "platform/Window.h"

#include <memory>
#include <QString>
#include <QStringList>

class Canvas;
class Graphics;
class HotHelpArea;
class Listbox;
class PushButton;
class StaticText;

// "Rearrange Sections": the user puts the section names in a new order with
// the buttons, the arrow keys or by dragging. It changes no section: the
// caller fills the rows with the names in document order and
// gMoveSectionList with the same names joined by TAB (the order Revert goes
// back to), and reads the new order from gMoveSectionList after Done, every
// name followed by a TAB. Rows are known by their text, so the names must be
// unique, as section names are.
class MoveSectionsDialog : public Window
{
    Q_OBJECT
public:
    MoveSectionsDialog();
    ~MoveSectionsDialog() override;

    // The shared dialog, built from its layout when none is open; Done
    // closes it, so each rearranging starts from a fresh one.
    static MoveSectionsDialog *instance();

    // The line the hot-help area shows; empty when the dialog opens.
    QString helpText() const;
    // The rows' texts during a move, one empty element past the last row.
    QStringList theList;
    // The names of the selected rows in elements 1 to k; element 0 is empty.
    QStringList selectionList;
    // Each section's colour tag by name; black is no tag. None until the
    // caller sets it, and then no row has a colour.
    std::shared_ptr<Dictionary> bgColorList;

    Listbox &ListBox1() const { return *m_listBox1; }
    PushButton &UpButton() const { return *m_upButton; }
    PushButton &DownButton() const { return *m_downButton; }
    PushButton &OKButton() const { return *m_okButton; }
    PushButton &sortButton() const { return *m_sortButton; }
    PushButton &revertButton() const { return *m_revertButton; }
    PushButton &topButton() const { return *m_topButton; }
    PushButton &botButton() const { return *m_botButton; }
    Canvas &hotHelp() const;
    HotHelpArea &helpArea() const { return *m_hotHelp; }

    void createList();
    void rebuildList();
    void buildSelectionList();
    void deselectAll();
    void swap(int i, int j);
    int returnRow(const QString &name) const;
    void reselectList();
    void moveUp(int index);
    void moveDown(int index);
    void moveTop(int index);
    void moveBottom(int index);
    void doMoveUp();
    void doMoveDown();
    void doTop();
    void doBottom();

    void ListBox1_Change();
    bool ListBox1_KeyDown(const QString &key);
    bool ListBox1_DragReorderRows(int newPosition, int parentRow);
    bool ListBox1_SortColumn(int column);
    bool ListBox1_CellBackgroundPaint(Graphics &g, int row, int column);
    void sortButton_Action();
    void revertButton_Action();
    void OKButton_Action();

    void onOpen() override;
    bool onKeyDown(const QString &key) override;

private:
    void doMove(void (MoveSectionsDialog::*move)(int));

    std::unique_ptr<Listbox> m_listBox1;
    std::unique_ptr<PushButton> m_upButton;
    std::unique_ptr<PushButton> m_downButton;
    std::unique_ptr<PushButton> m_okButton;
    std::unique_ptr<HotHelpArea> m_hotHelp;
    std::unique_ptr<PushButton> m_sortButton;
    std::unique_ptr<PushButton> m_revertButton;
    std::unique_ptr<PushButton> m_topButton;
    std::unique_ptr<PushButton> m_botButton;
    std::unique_ptr<StaticText> m_staticText1;
};
