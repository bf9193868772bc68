#pragma once

#include "core/glossaryClass.h"
#include "platform/Window.h"

#include <memory>
#include <QList>
#include <QString>

class BevelButton;
class HotHelpArea;
class Listbox;
class PushButton;
class QComboBox;
class undoEditFieldClass;

// "Edit Glossary Items": the writer renames, adds and deletes the entries of
// the application glossary and edits their expansions. The dialog works on a
// copy of gGlossaryItems; only Save puts the copy back, sorted by
// abbreviation, and Cancel leaves the glossary as it was.
//
// Row r of the list is working entry r + 1. The loaded entry's name lives in
// its cell while it is being renamed and reaches the working copy when its
// row is left; its expansion lives in the text field, with real returns,
// until then.
class editGlossaryWindow : public Window
{
    Q_OBJECT
public:
    editGlossaryWindow();
    ~editGlossaryWindow() override;

    // The shared dialog, made afresh when none is open: both buttons close
    // it, so each opening starts again from gGlossaryItems.
    static editGlossaryWindow *instance();

    // The entry whose expansion is in the text field, from 1; 0 for none.
    int currentItem = 0;
    // The working copy from element 1; element 0 holds nothing. Names and
    // expansions are kept apart, so an expansion may hold a TAB; returns
    // are chr(7), as in glossaryClass.
    QList<glossaryClass> glossaryList;

    Listbox &gList() const { return *m_gList; }
    undoEditFieldClass &textEdit() const { return *m_textEdit; }
    QComboBox &dtPopup() const { return *m_dtPopup; }
    BevelButton &newButton() const { return *m_newButton; }
    BevelButton &delButton() const { return *m_delButton; }
    PushButton &okButton() const { return *m_okButton; }
    PushButton &cancelButton() const { return *m_cancelButton; }
    HotHelpArea &hotHelp() const { return *m_hotHelp; }

    void loadNew();
    void saveOld();
    // No other working entry bears name (case ignored).
    bool goodName(const QString &name) const;
    // Save is enabled exactly while every name is unique, the loaded
    // entry's taken from its cell.
    void updateSave();

    void gList_Change();
    bool gList_CellKeyDown(int row, int column, const QString &key);
    void gList_CellTextChange(int row, int column);
    bool gList_SortColumn(int column);
    void newButton_Action();
    void delButton_Action();
    void dtPopup_Change();
    void okButton_Action();
    void cancelButton_Action();

    void onOpen() override;
    bool onKeyDown(const QString &key) override;

private:
    // The name of working entry i as it stands now: the cell's for the
    // loaded entry, else the stored one.
    QString currentName(int i) const;
    void emptyTextField();

    std::unique_ptr<Listbox> m_gList;
    std::unique_ptr<undoEditFieldClass> m_textEdit;
    std::unique_ptr<QComboBox> m_dtPopup;
    std::unique_ptr<BevelButton> m_newButton;
    std::unique_ptr<BevelButton> m_delButton;
    std::unique_ptr<PushButton> m_okButton;
    std::unique_ptr<PushButton> m_cancelButton;
    std::unique_ptr<HotHelpArea> m_hotHelp;
};
