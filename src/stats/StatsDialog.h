#pragma once

#include "core/StatsClass.h"
#include "platform/Window.h"

#include <memory>
#include <QString>
#include <vector>

class BevelButton;
class Listbox;
class QLocale;

// The floating statistics window: the table gStats as the front document
// last gathered it, one row for the selection, one for the whole document
// and one for each counted section. It counts nothing itself; it orders
// the rows (a heading click sorts, Option reverses) and makes the special
// ones bold. Its frame is kept in gStatsWindowPos between runs.
class StatsDialog : public Window
{
    Q_OBJECT
public:
    StatsDialog();
    ~StatsDialog() override;

    // The one window; referring to it makes and opens it when there is none.
    static StatsDialog *instance();
    // Whether the window is open, without making it.
    static bool exists();
    // Registers the window's part of the palette refresh, none of which
    // makes a window that is not open.
    static void registerPaletteHooks();

    static constexpr int kInitialWidth = 400;
    static constexpr int kInitialHeight = 134;
    static constexpr int kMinWidth = 300;
    static constexpr int kMinHeight = 100;
    static constexpr int kMaxSize = 32000;

    Listbox &statList() const { return *m_statList; }
    BevelButton &updateButton() const { return *m_updateButton; }
    BevelButton &updateAllButton() const { return *m_updateAllButton; }

    // Refills the list from gStats: the first row, the last, then the others
    // in order. With a table cut down to one row and a document in front,
    // the document gathers its brief table, which comes back here.
    void update();
    // Sorts the table by column 0 to 5 (titles A to Z, counts largest
    // first; Option held reverses), then puts the selection and the whole
    // document back on top and refills the list in table order.
    void sortColumns(int column);
    void swapStats(int a, int b);
    void moveStatsToTop();
    void boldSpecialItems();
    // Stores the frame in gStatsWindowPos as "left,top,width,height".
    void savePosition();

    bool statList_SortColumn(int column);
    void statList_Open();
    void updateButton_Action();
    void updateAllButton_Action();

    // A count as the list shows it: digits grouped by thousands with the
    // locale's separator, zero as "-".
    static QString formatCount(int count);
    static QString formatCount(int count, const QLocale &locale);

    void onOpen() override;
    void onClose() override;

private:
    void layOutControls();
    void addRow(int element);
    void fitColumns();
    void clearList();
    void clearTable();

    std::unique_ptr<Listbox> m_statList;
    std::unique_ptr<BevelButton> m_updateButton;
    std::unique_ptr<BevelButton> m_updateAllButton;
    // What each listed row stands for, row by row.
    std::vector<StatsClass::Role> m_rowRoles;
};
