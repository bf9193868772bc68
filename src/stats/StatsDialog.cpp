/*
 * Lists the counts kept in gStats, one row per element, and lets the user sort them or gather them
 * anew. update() fills the list from the table, while sortColumns() reorders the table itself and
 * then lists it again through moveStatsToTop(). m_rowRoles runs beside the list and records what
 * each row stands for, so rows are added through addRow() and removed through clearList() to keep
 * the two in step. The buttons hand the current document to the gathering, which comes back
 * through update().
 */
#include "stats/StatsDialog.h"

#include "stats/statisticsHooks.h"

#include "core/appServices.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_recent.h"
#include "core/StatsClass.h"
#include "platform/BevelButton.h"
#include "platform/Keyboard.h"
#include "platform/Listbox.h"
#include "platform/textFunctions.h"
#include "stats/statisticsSource.h"

#include <QFont>
#include <QLocale>
#include <QPointer>
#include <QWidget>

namespace {

QPointer<StatsDialog> gStatsDialog;

// Room for the small font's captions with the buttons' frame.
constexpr int kButtonHeight = 20;

// The field of a row that a number column shows.
int field(const StatsClass &row, int column)
{
    // Column 0 holds the title and has no number; outOfOrder() lets only 1 to 5 through, so the
    // default stands for column 5.
    switch (column) {
    case 1:
        return row.chars;
    case 2:
        return row.words;
    // The column headed "Paras" shows this field.
    case 3:
        return row.lines;
    case 4:
        return row.sentences;
    default:
        return row.pages;
    }
}

// Whether rows a and b, in this order, stand the wrong way round for the
// column. Equal keys never do, so a sort keeps their order.
bool outOfOrder(const StatsClass &a, const StatsClass &b, int column, bool reversed)
{
    // Titles run from A to Z and counts from large to small unless reversed. So 5 before 9 is out
    // of order in a number column, and in order when reversed.
    if (column == 0) {
        const int c = QString::compare(a.name, b.name, Qt::CaseInsensitive);
        return reversed ? c < 0 : c > 0;
    }
    // An unknown column finds nothing to swap, so the sort ends after its first pass.
    if (column < 1 || column > 5)
        return false;
    const int x = field(a, column);
    const int y = field(b, column);
    return reversed ? x > y : x < y;
}

void smallFont(QWidget *widget)
{
    QFont font = widget->font();
    // Scales the widget's own font instead of setting a fixed size: 10 points become 8.5.
    font.setPointSizeF(font.pointSizeF() * 0.85);
    widget->setFont(font);
}

} // namespace

StatsDialog *StatsDialog::instance()
{
    // A closed window counts as none and is replaced, which is why the hooks ask exists() before
    // they come here.
    if (!gStatsDialog || gStatsDialog->isClosed())
        gStatsDialog = Window::create<StatsDialog>();
    return gStatsDialog;
}

bool StatsDialog::exists()
{
    return gStatsDialog && !gStatsDialog->isClosed();
}

void StatsDialog::registerPaletteHooks()
{
    // The palette refresh knows nothing of this room; it reaches the window
    // through these, and none of them makes a window that is not open.
    PaletteHooks hooks;
    hooks.statsWindowIsOpen = [] { return exists(); };
    hooks.setStatsTitle = [](const QString &title) {
        if (exists())
            instance()->setTitle(title);
    };
    hooks.updateStats = [] {
        if (exists())
            instance()->update();
    };
    setPaletteHooks(hooks);
    setPaletteWindow(QStringLiteral("stats"), {[] {
                                                   if (exists())
                                                       instance()->Show();
                                               },
                                               [] {
                                                   if (exists())
                                                       instance()->Hide();
                                               }});
}

StatsDialog::StatsDialog() : Window(Kind::FloatingPalette)
{
    setWidth(kInitialWidth);
    setHeight(kInitialHeight);
    setMinWidth(kMinWidth);
    setMinHeight(kMinHeight);
    setMaxWidth(kMaxSize);
    setMaxHeight(kMaxSize);
    layOutControls();
}

StatsDialog::~StatsDialog() = default;

void StatsDialog::layOutControls()
{
    QWidget *content = contentWidget();
    m_statList = std::make_unique<Listbox>(content);
    m_statList->widget()->setGeometry(-1, -1, 400, 105);
    m_statList->setColumnCount(6);
    m_statList->setHasHeading(true);
    // The title takes 40 percent and the five counts 12 each, 100 in all.
    m_statList->setColumnWidths(QStringLiteral("40%,12%,12%,12%,12%, 12%"));
    smallFont(m_statList->widget());
    m_statList->onSortColumn = [this](int column) { return statList_SortColumn(column); };
    setControlLocks(m_statList->widget(), true, true, true, true);

    m_updateButton = std::make_unique<BevelButton>(content);
    m_updateButton->setCaption(QStringLiteral("Update Brief"));
    m_updateButton->setBounds(7, 110, 85, kButtonHeight);
    smallFont(m_updateButton->widget());
    m_updateButton->onAction = [this] { updateButton_Action(); };
    setControlLocks(m_updateButton->widget(), true, false, false, true);

    m_updateAllButton = std::make_unique<BevelButton>(content);
    m_updateAllButton->setCaption(QStringLiteral("Update for All Sections"));
    m_updateAllButton->setBounds(105, 110, 150, kButtonHeight);
    smallFont(m_updateAllButton->widget());
    m_updateAllButton->onAction = [this] { updateAllButton_Action(); };
    setControlLocks(m_updateAllButton->widget(), true, false, false, true);

    statList_Open();
}

void StatsDialog::statList_Open()
{
    const QStringList headings{QStringLiteral("Section Title"), QStringLiteral("Chars"),
                               QStringLiteral("Words"),         QStringLiteral("Paras"),
                               QStringLiteral("Sentences"),     QStringLiteral("Pages")};
    for (int column = 0; column < headings.size(); ++column)
        m_statList->setHeading(column, headings.at(column));
    for (int column = 1; column <= 5; ++column)
        m_statList->setColumnAlignment(column, Listbox::AlignRight);
}

bool StatsDialog::statList_SortColumn(int column)
{
    // The order is made in gStats and the rows are filled again from it. Sorting the list's rows
    // by themselves would put them out of step with m_rowRoles.
    sortColumns(column);
    return true;
}

QString StatsDialog::formatCount(int count)
{
    return formatCount(count, QLocale::system());
}

QString StatsDialog::formatCount(int count, const QLocale &locale)
{
    return Format(double(count), QStringLiteral(",###;,###;\\-"), locale);
}

void StatsDialog::addRow(int element)
{
    // Stands in for a null element, which is listed as an empty row instead of being dereferenced.
    // It is static, so it is built once and shared by later calls.
    static const StatsClass blank;
    const std::shared_ptr<StatsClass> &stored = gStats.at(element);
    const StatsClass &row = stored ? *stored : blank;
    Listbox &list = *m_statList;
    list.AddRow(row.name);
    // Pushed together with the row, so the role's index equals the row's.
    m_rowRoles.push_back(row.role);
    const int at = list.LastIndex();
    list.setCell(at, 1, formatCount(row.chars));
    list.setCell(at, 2, formatCount(row.words));
    list.setCell(at, 3, formatCount(row.lines));
    list.setCell(at, 4, formatCount(row.sentences));
    list.setCell(at, 5, formatCount(row.pages));
}

void StatsDialog::fitColumns()
{
    // A long document's counts and every heading show whole; the titles
    // give up the room they take.
    Listbox &list = *m_statList;
    // Starts at 1 because the title column gets no minimum and is the one that may shrink.
    for (int column = 1; column < list.ColumnCount(); ++column)
        list.setColumnMinWidth(column, list.ColumnContentWidth(column));
}

void StatsDialog::clearList()
{
    m_statList->DeleteAllRows();
    m_rowRoles.clear();
}

// Lists the first element, then the last, then those between: with five elements the order is 0,
// 4, 1, 2, 3. An empty table leaves the list empty.
void StatsDialog::update()
{
    clearList();
    const int n = int(gStats.size()) - 1;
    if (n < 0)
        return;
    // A single element is taken as a table still to be gathered. With a document the rows are
    // filled by the nested call, so this one must return without adding its own; without a
    // document the list stays empty.
    if (n == 0) {
        // The gathering lists its new table through this again.
        if (gCurrentDoc)
            gatherStatsOf(*gCurrentDoc, false);
        return;
    }
    addRow(0);
    addRow(n);
    for (int i = 1; i < n; ++i)
        addRow(i);
    boldSpecialItems();
    fitColumns();
}

void StatsDialog::swapStats(int a, int b)
{
    if (a < 0 || b < 0 || a >= gStats.size() || b >= gStats.size())
        return;
    // Null elements are filled first because the swap copies contents through both pointers. A
    // shared_ptr held elsewhere keeps its place in the table and shows other contents afterwards.
    if (!gStats.at(a))
        gStats[a] = std::make_shared<StatsClass>();
    if (!gStats.at(b))
        gStats[b] = std::make_shared<StatsClass>();
    // The elements stay in place; their contents move.
    const StatsClass temporary = *gStats.at(a);
    *gStats[a] = *gStats.at(b);
    *gStats[b] = temporary;
}

void StatsDialog::sortColumns(int column)
{
    // Read once, so letting go of the key during the sort cannot change its direction halfway.
    const bool reversed = Keyboard::OptionKey();
    const int n = int(gStats.size()) - 1;
    const StatsClass blank;
    const auto at = [&blank](int i) -> const StatsClass & { return gStats.at(i) ? *gStats.at(i) : blank; };
    // A bubble sort over elements 1 to n; element 0 takes no part. Each pass carries the row that
    // belongs last to the end, so the next stops one pair earlier: with n = 4 the first compares
    // 1-2, 2-3 and 3-4, the second 1-2 and 2-3. A pass without a swap ends it, as does one with no
    // pairs left, so n = 1 stops at once.
    for (int pass = 1; n > 0; ++pass) {
        bool clean = true;
        for (int i = 1; i <= n - pass; ++i) {
            if (outOfOrder(at(i), at(i + 1), column, reversed)) {
                swapStats(i, i + 1);
                clean = false;
            }
        }
        if (clean)
            break;
    }
    moveStatsToTop();
}

void StatsDialog::moveStatsToTop()
{
    // The special rows are known by what they stand for: a section may be
    // titled "Selection" or "All Sections".
    const auto bringTo = [this](StatsClass::Role role, int target) {
        for (int k = 0; k < gStats.size(); ++k) {
            if (gStats.at(k) && gStats.at(k)->role == role) {
                // Moving by neighbouring swaps keeps the sorted order of the rest: bringing X to 1
                // in A B C X gives A X B C. A single swap of 3 and 1 would throw B behind C.
                for (int j = k; j > target; --j)
                    swapStats(j, j - 1);
                return;
            }
        }
    };
    // Selection has to go first. Moved to 0 afterwards, it would push the all-sections row from 1
    // to 2.
    bringTo(StatsClass::Role::Selection, 0);
    bringTo(StatsClass::Role::AllSections, 1);
    clearList();
    // Rows follow the table's own order here, since the special ones have just been brought to the
    // front.
    for (int i = 0; i < gStats.size(); ++i)
        addRow(i);
    boldSpecialItems();
    fitColumns();
}

void StatsDialog::boldSpecialItems()
{
    Listbox &list = *m_statList;
    if (list.ListCount() < 2)
        return;
    QString selectedTitle;
    // True means there is no section left to look for. It turns false only when a selected section
    // has a name, and true again at the first match, so of several sections with the same title
    // just the first becomes bold.
    bool sectionFound = true;
    if (const std::optional<QString> name = gCurrentDoc ? selectedSectionName(*gCurrentDoc) : std::nullopt) {
        selectedTitle = *name;
        sectionFound = false;
    }
    for (int row = 0; row < list.ListCount() && row < int(m_rowRoles.size()); ++row) {
        const StatsClass::Role role = m_rowRoles.at(size_t(row));
        bool bold = role == StatsClass::Role::Selection || role == StatsClass::Role::AllSections;
        // The role is tested as well as the title, so a special row does not use up the match.
        if (!sectionFound && role == StatsClass::Role::Section &&
            QString::compare(list.List(row), selectedTitle, Qt::CaseInsensitive) == 0) {
            bold = true;
            sectionFound = true;
        }
        if (!bold)
            continue;
        for (int column = 0; column < list.ColumnCount(); ++column)
            list.setCellBold(row, column, true);
    }
}

void StatsDialog::clearTable()
{
    // Both buttons come here while no document is current. update() then meets a table of one
    // element, has nothing to gather from and leaves the list empty.
    gStats = {std::make_shared<StatsClass>()};
    update();
}

void StatsDialog::updateButton_Action()
{
    if (gCurrentDoc)
        gatherStatsOf(*gCurrentDoc, false);
    else
        clearTable();
}

void StatsDialog::updateAllButton_Action()
{
    // The flag alone sets this apart from updateButton_Action(): true asks for the sections, while
    // the brief update and update() pass false.
    if (gCurrentDoc)
        gatherStatsOf(*gCurrentDoc, true);
    else
        clearTable();
}

void StatsDialog::onOpen()
{
    // Without a remembered frame the palette goes to the bottom left corner. The size is adjusted
    // after either choice, because a restored frame may bring its own.
    if (gStatsWindowPos.isEmpty())
        appServices().placePalette(this, Qt::BottomLeftCorner);
    else
        applyFrameText(gStatsWindowPos);
    appServices().adjustWindowSize(this);
    gStatsWindowOpen = true;
}

void StatsDialog::onClose()
{
    // The frame is taken while the window is still closing, so that onOpen() finds it in
    // gStatsWindowPos next time.
    savePosition();
    gStatsWindowOpen = false;
}

void StatsDialog::savePosition()
{
    gStatsWindowPos = frameText(gStatsWindowPos);
}
