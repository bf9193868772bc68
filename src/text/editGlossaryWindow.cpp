/*
 * Edits a working copy of the glossary in a modal window, with one list row for each entry and one
 * text field for the selected entry's expansion. onOpen copies gGlossaryItems into glossaryList
 * and the rows. From then on gList_Change drives the editing: it stores the entry being left, then
 * loads the one now selected. currentItem links cell, text field and working entry, so a method
 * that moves it must first store what the field holds. Changes of name rerun the uniqueness test
 * that enables Save, and okButton_Action puts the sorted result into gGlossaryItems.
 */
#include "text/editGlossaryWindow.h"

#include "core/GlobalsModule.h"
#include "platform/BevelButton.h"
#include "platform/Canvas.h"
#include "platform/GroupBox.h"
#include "platform/HotHelpArea.h"
#include "platform/Listbox.h"
#include "platform/MsgBox.h"
#include "platform/PushButton.h"
#include "text/undoEditFieldClass.h"

#include <algorithm>
#include <memory>
#include <QComboBox>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace {

// A QPointer turns null when the window is deleted, so instance() does not meet a dangling
// pointer.
QPointer<editGlossaryWindow> gEditGlossaryWindow;

constexpr int kWidth = 500;
constexpr int kHeight = 350;

// Line breaks are chr(13) in the text field and chr(7) in a stored expansion; the two helpers
// below convert one way each.
const QChar kReturn(13);
const QChar kBell(7);

const QString kNewEntryText = QStringLiteral("Put your expanded glossary text here.");

QString withBells(QString text)
{
    return text.replace(kReturn, kBell);
}

QString withReturns(QString text)
{
    return text.replace(kBell, kReturn);
}

} // namespace

editGlossaryWindow *editGlossaryWindow::instance()
{
    // A closed window may still exist, so a pointer that is not null is not enough to reuse it.
    if (!gEditGlossaryWindow || gEditGlossaryWindow->isClosed())
        gEditGlossaryWindow = Window::create<editGlossaryWindow>();
    return gEditGlossaryWindow;
}

// glossaryList starts with one blank element, so the first entry appended gets index 1 and matches
// row 0.
editGlossaryWindow::editGlossaryWindow() : Window(Kind::MovableModal), glossaryList(1)
{
    setTitle(QStringLiteral("Edit Glossary Items"));
    setFixedSize(kWidth, kHeight);
    QWidget *content = contentWidget();

    // Room for four lines of help in the small font: some run to three.
    m_hotHelp = std::make_unique<HotHelpArea>(content, QRect(10, 276, 300, 66), QRect(14, 280, 292, 60));
    // The help area is built before the other controls because each of them is handed to watch()
    // as it is made.
    const QString boxHelp = QStringLiteral("Point at items to learn what they do.");
    m_hotHelp->watch(m_hotHelp->frame().widget(), boxHelp);
    m_hotHelp->watch(m_hotHelp->canvas().widget(), boxHelp);

    m_gList = std::make_unique<Listbox>(content);
    m_gList->widget()->setGeometry(10, 10, 180, 228);
    m_gList->setHasHeading(true);
    m_gList->setHeading(0, QStringLiteral("Abbreviation"));
    m_gList->onChange = [this] { gList_Change(); };
    m_gList->onCellKeyDown = [this](int row, int column, const QString &key) {
        return gList_CellKeyDown(row, column, key);
    };
    m_gList->onCellTextChange = [this](int row, int column) { gList_CellTextChange(row, column); };
    m_gList->onSortColumn = [this](int column) { return gList_SortColumn(column); };
    // The list's Open: its one column is renamed in place.
    m_gList->setColumnType(0, Listbox::TypeEditable);
    m_hotHelp->watch(m_gList->widget(),
                     QStringLiteral("List of glossary abbreviations. Click to edit. Abbreviations must be "
                                    "unique and cannot contain spaces."));

    // The lambda fills the member passed by reference. It captures the constructor's locals by
    // reference as well, so it must not outlive the constructor.
    const auto smallButton = [&](std::unique_ptr<BevelButton> &made, const QString &caption, int left,
                                 const QString &help) {
        made = std::make_unique<BevelButton>(content);
        made->setCaption(caption);
        made->setBounds(left, 244, 28, 22);
        m_hotHelp->watch(made->widget(), help);
    };
    smallButton(m_newButton, QStringLiteral("+"), 10,
                QStringLiteral("Click here to add a new glossary item."));
    m_newButton->onAction = [this] { newButton_Action(); };
    smallButton(m_delButton, QStringLiteral("-"), 40,
                QStringLiteral("Click here to permanently remove a glossary item."));
    m_delButton->onAction = [this] { delButton_Action(); };

    m_textEdit = std::make_unique<undoEditFieldClass>(content);
    m_textEdit->setMultiLine(true);
    m_textEdit->widget()->setGeometry(200, 10, 290, 228);
    m_textEdit->bindMenuHandlers();
    m_hotHelp->watch(m_textEdit->widget(),
                     QStringLiteral("The expanded text your glossary item inserts when activated."));

    m_dtPopup = std::make_unique<QComboBox>(content);
    m_dtPopup->addItems(
        {QStringLiteral("Insert Date/Time..."), QStringLiteral("Date"), QStringLiteral("Time")});
    m_dtPopup->setCurrentIndex(0);
    m_dtPopup->setGeometry(200, 243, 180, 24);
    // Qt emits activated for the user's choices and not for setCurrentIndex, so the reset at the
    // end of dtPopup_Change does not call the handler again.
    QObject::connect(m_dtPopup.get(), &QComboBox::activated, this, [this] { dtPopup_Change(); });
    m_hotHelp->watch(m_dtPopup.get(), QStringLiteral("Select Date or Time to insert date/time tag."));

    const auto pushButton = [&](std::unique_ptr<PushButton> &made, const QString &caption, int left,
                                const QString &help) {
        made = std::make_unique<PushButton>(content);
        made->setCaption(caption);
        made->widget()->setGeometry(left, 318, 80, 20);
        m_hotHelp->watch(made->widget(), help);
    };
    pushButton(m_cancelButton, QStringLiteral("Cancel"), 320,
               QStringLiteral("Click to exit without saving any changes."));
    m_cancelButton->setCancel(true);
    m_cancelButton->onAction = [this] { cancelButton_Action(); };
    pushButton(m_okButton, QStringLiteral("Save"), 410,
               QStringLiteral("Click to exit and save any changes you've made."));
    m_okButton->setDefault(true);
    m_okButton->onAction = [this] { okButton_Action(); };
}

// Defined here because the header only forward-declares the control classes, and unique_ptr needs
// their full types to delete them.
editGlossaryWindow::~editGlossaryWindow() = default;

void editGlossaryWindow::onOpen()
{
    // Nothing is loaded yet, so there is no expansion to type into and no entry to delete until a
    // row is selected.
    m_textEdit->setEnabled(false);
    m_delButton->setEnabled(false);
    // Element 0 is the empty placeholder that okButton_Action writes, so a list of size 0 or 1
    // gives no rows.
    for (int i = 1; i < gGlossaryItems.size(); ++i) {
        const std::shared_ptr<glossaryClass> &entry = gGlossaryItems[i];
        // A null entry becomes a blank one rather than being skipped. Two such entries share the
        // empty name, which updateSave counts as a duplicate.
        const glossaryClass item = entry ? *entry : glossaryClass{};
        m_gList->AddRow(item.name);
        glossaryList.append(item);
    }
    currentItem = 0;
    updateSave();
}

bool editGlossaryWindow::onKeyDown(const QString &key)
{
    return pushForDialogKey(key, *m_okButton, *m_cancelButton);
}

QString editGlossaryWindow::currentName(int i) const
{
    // The stored name lags behind while a row is being renamed, so the loaded entry is read from
    // its cell. The bound falls back to the stored name when the list has no such row.
    if (i == currentItem && i - 1 < m_gList->ListCount())
        return m_gList->Cell(i - 1, 0);
    return glossaryList[i].name;
}

bool editGlossaryWindow::goodName(const QString &name) const
{
    // The entry at currentItem is passed over so that it cannot clash with itself. With "addr" and
    // "Sig" stored, "SIG" is good while currentItem is 2 but not while it is 0, which tests
    // against both.
    for (int i = 1; i < glossaryList.size(); ++i) {
        if (i != currentItem && name.compare(glossaryList[i].name, Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

void editGlossaryWindow::updateSave()
{
    // Folded names collect in a set and the loop ends at the first repeat: "Addr" and "ADDR" both
    // fold to "addr", so the second disables Save. An empty glossary has no repeat and can be
    // saved.
    QSet<QString> seen;
    bool unique = true;
    for (int i = 1; i < glossaryList.size() && unique; ++i) {
        const QString folded = currentName(i).toCaseFolded();
        unique = !seen.contains(folded);
        seen.insert(folded);
    }
    m_okButton->setEnabled(unique);
}

void editGlossaryWindow::emptyTextField()
{
    // Emptied with its typing history, so that no Undo brings one entry's
    // text into another.
    m_textEdit->clear();
    m_textEdit->setEnabled(false);
}

// currentItem must already name a working entry; gList_Change sets it just before the call.
void editGlossaryWindow::loadNew()
{
    m_textEdit->clear();
    m_textEdit->setText(withReturns(glossaryList[currentItem].text));
    m_textEdit->setEnabled(true);
    m_textEdit->setSelStart(0);
    // The whole expansion is selected, so typing replaces it, which suits the placeholder text of
    // a new entry.
    m_textEdit->setSelLength(m_textEdit->TextLength());
    m_textEdit->SetFocus();
}

// Must run while the entry's row still exists and before currentItem moves on. It empties the
// field, so a second call without loadNew between them would store an empty expansion.
void editGlossaryWindow::saveOld()
{
    glossaryList[currentItem] = {m_gList->Cell(currentItem - 1, 0), withBells(m_textEdit->Text())};
    emptyTextField();
}

void editGlossaryWindow::gList_Change()
{
    // The list already shows the new selection while currentItem still names the entry being left.
    // Going from row 1 to row 4, s is 4 and currentItem is 2: entry 2 is stored, then entry 5 is
    // loaded.
    const int s = m_gList->ListIndex();
    if (currentItem >= 1 && currentItem < glossaryList.size()) {
        // A name another entry bears goes back to the stored one; what was
        // typed for the expansion stays with the entry all the same.
        if (!goodName(m_gList->Cell(currentItem - 1, 0)))
            m_gList->setCell(currentItem - 1, 0, glossaryList[currentItem].name);
        saveOld();
    }
    if (s >= 0) {
        currentItem = s + 1;
        loadNew();
        m_delButton->setEnabled(true);
    } else {
        currentItem = 0;
        m_delButton->setEnabled(false);
    }
    updateSave();
}

bool editGlossaryWindow::gList_CellKeyDown(int, int, const QString &key)
{
    return key == QLatin1String(" ");
}

void editGlossaryWindow::gList_CellTextChange(int row, int column)
{
    QString name = m_gList->Cell(row, column);
    if (name.contains(QLatin1Char(' '))) {
        // Spaces can also arrive in the cell as part of a longer text, such as a paste: "my sig"
        // becomes "my_sig".
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        m_gList->setCell(row, column, name);
    }
    // The test is the loaded entry's: it is the row being renamed.
    const int saved = currentItem;
    // goodName leaves out whatever currentItem names, so it is pointed at the edited row for this
    // one test and put back before updateSave reads it.
    currentItem = row + 1;
    const bool good = goodName(name);
    currentItem = saved;
    updateSave();
    if (!good)
        Beep();
}

// Rows must stay in the order of glossaryList, because a row's index is what finds its entry.
// Sorting is left to okButton_Action, which sorts a copy.
bool editGlossaryWindow::gList_SortColumn(int)
{
    return true;
}

void editGlossaryWindow::newButton_Action()
{
    // Dropping the selection lets gList_Change store the loaded entry before another is added.
    m_gList->setListIndex(-1);
    currentItem = 0;
    QString candidate = QStringLiteral("Untitled");
    // With "Untitled" and "Untitled_01" taken, the result is "Untitled_02". The number is padded
    // to two digits and grows beyond them when needed.
    for (int n = 1; !goodName(candidate); ++n)
        candidate = QStringLiteral("Untitled_%1").arg(n, 2, 10, QLatin1Char('0'));
    // The entry must be in glossaryList before its row is selected, since the selection makes
    // gList_Change load it from there.
    glossaryList.append({candidate, kNewEntryText});
    m_gList->AddRow(candidate);
    m_gList->setListIndex(m_gList->LastIndex());
}

void editGlossaryWindow::delButton_Action()
{
    const int selected = m_gList->ListIndex();
    if (selected < 0 || currentItem < 1)
        return;
    // Called here for its side effect: it empties and disables the text field. The entry it stores
    // is removed next.
    saveOld();
    glossaryList.removeAt(currentItem);
    // Cleared before the row goes, so that gList_Change stores nothing. After deleting entry 2 of
    // 3, the old entry 3 has index 2, and a stale currentItem would overwrite it.
    currentItem = 0;
    // The removed row was the selected one: the list reports no selection,
    // which disables Delete and tests the names that are left.
    m_gList->RemoveRow(selected);
}

void editGlossaryWindow::dtPopup_Change()
{
    const int item = m_dtPopup->currentIndex();
    if (item == 1)
        m_textEdit->setSelText(QStringLiteral("#d"));
    else if (item == 2)
        m_textEdit->setSelText(QStringLiteral("#t"));
    // Back to the caption row, so the popup reads as a command and not as a setting.
    m_dtPopup->setCurrentIndex(0);
}

void editGlossaryWindow::okButton_Action()
{
    // The loaded entry's last edits are still in its cell and the text field. Deselecting stores
    // them, so this must come before the copy is taken.
    m_gList->setListIndex(-1);
    QList<glossaryClass> entries = glossaryList.mid(1);
    std::stable_sort(entries.begin(), entries.end(), [](const glossaryClass &a, const glossaryClass &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    // The null first element keeps entries counted from 1, as onOpen expects.
    QList<std::shared_ptr<glossaryClass>> stored{nullptr};
    for (const glossaryClass &entry : entries)
        stored.append(std::make_shared<glossaryClass>(entry));
    // The new list holds new objects and replaces the old one in a single assignment, so a holder
    // of an old entry's pointer keeps the old values.
    gGlossaryItems = stored;
    Close();
}

void editGlossaryWindow::cancelButton_Action()
{
    Close();
}
