#include "docwindow/docWindow.h"

#include "core/appServices.h"
#include "core/GlobalsModule.h"
#include "core/infoClass.h"
#include "core/styledTextModule.h"
#include "platform/Canvas.h"
#include "platform/EditField.h"
#include "platform/Keyboard.h"
#include "platform/Listbox.h"
#include "platform/MouseCursor.h"
#include "platform/RuntimeException.h"
#include "sections/sectionStyles.h"
#include "stats/InfoPalette.h"
#include "text/canvasIconClass.h"

#include <QFont>
#include <QSet>
#include <QWidget>

namespace {

// The busy pointer for as long as a switch runs, on every way out of it.
class BusyPointer
{
public:
    BusyPointer() { setApplicationCursor(MouseCursor::Watch()); }
    ~BusyPointer() { setApplicationCursor(nullptr); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
};

QString foldedName(const QString &name)
{
    return name.toCaseFolded();
}

// The empty text area takes the default style, as a new section's first
// typing should; showing an empty section in place of one shown thereby
// marks the document (marks says whether one was shown).
void applyDefaultStyleToTextArea(docWindow &w, bool marks)
{
    const bool wasChanged = w.textHasChanged();
    w.applyStyle(w.returnDefaultStyle());
    if (!marks)
        w.textHasChanged(wasChanged);
}

} // namespace

// ---- The section store ---------------------------------------------------

int docWindow::appendSection(const std::shared_ptr<TextClass> &section)
{
    theText.append(section);
    topicsList->AddRow(section ? section->name : QString());
    return int(theText.size()) - 1;
}

// The new section's number, 0 (and nothing changed) for an empty name.
int docWindow::addTopic(const QString &name)
{
    if (name.isEmpty())
        return 0;
    auto section = std::make_shared<TextClass>();
    section->name = name;
    section->sText = std::make_shared<StyledText>();
    // The attributes go onto the empty text's own style, which its first
    // typed characters take.
    if (const auto style = sectionStyleAt(theStylesheet, returnDefaultStyle())) {
        StyledText &styled = *section->sText;
        styled.setFont(0, 100, style->textFont);
        styled.setSize(0, 100, style->textSize);
        styled.setTextColor(0, 100, style->textColor);
        styled.setBold(0, 100, style->bold);
        styled.setItalic(0, 100, style->italic);
        styled.setUnderline(0, 100, style->underline);
    }
    textHasChanged(true);

    const int row = topicsList->ListIndex();
    if (gAlwaysAddAtEnd || row == -1 || row == topicsList->ListCount() - 1) {
        theText.append(section);
        topicsList->AddRow(name);
        topicsList->setListIndex(topicsList->LastIndex());
        return int(theText.size()) - 1;
    }
    // Inserting the row (rather than rewriting the rows below) keeps each
    // row's own marks with its section.
    const int selected = row + 1;
    theText.insert(selected + 1, section);
    topicsList->InsertRow(selected, name);
    topicsList->setListIndex(selected);
    return selected + 1;
}

void docWindow::delTopic()
{
    const int row = topicsList->ListIndex();
    if (row < 0 || row + 1 >= theText.size())
        throw RuntimeException(QStringLiteral("There is no selected section to delete."));
    // The section goes, so the switches below must store the text area nowhere.
    oldCategory = 0;
    const std::shared_ptr<TextClass> gone = theText.at(row + 1);
    const bool hadBookmark = gone && gone->text.contains(QStringLiteral("<bookmark "), Qt::CaseInsensitive);
    theText.removeAt(row + 1);
    topicsList->RemoveRow(row);
    topicsList->setListIndex(row - 1);
    // Undo takes back the shown text, never a section gone.
    dropUndo();
    textHasChanged(true);
    if (hadBookmark)
        buildNamedBookmarks();
}

void docWindow::swap(int a, int b)
{
    if (a < 1 || b < 1 || a >= theText.size() || b >= theText.size())
        throw OutOfBoundsException(QStringLiteral("swap: no such section."));
    // Records move whole: a section keeps its identity wherever it goes.
    theText.swapItemsAt(a, b);
    for (const int n : {a, b}) {
        std::shared_ptr<TextClass> &section = theText[n];
        if (!section)
            section = std::make_shared<TextClass>();
        if (!section->sText)
            section->sText = std::make_shared<StyledText>();
        if (!section->info)
            section->info = std::make_shared<infoClass>();
    }
}

int docWindow::returnSectionNumber(const QString &name) const
{
    for (int i = 1; i < theText.size(); ++i) {
        if (theText.at(i) && theText.at(i)->name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return 1;
}

QString docWindow::returnValidName(const QString &name) const
{
    QSet<QString> taken;
    taken.reserve(theText.size());
    for (int i = 1; i < theText.size(); ++i) {
        if (theText.at(i))
            taken.insert(foldedName(theText.at(i)->name));
    }
    if (!taken.contains(foldedName(name)))
        return name;
    // Each number is tried once, and only n names can be taken.
    for (int counter = 1;; ++counter) {
        const QString candidate = name + QLatin1Char(' ') + QString::number(counter);
        if (!taken.contains(foldedName(candidate)))
            return candidate;
    }
}

int docWindow::returnRow(int x, int y) const
{
    Q_UNUSED(x)
    const int rows = topicsList->ListCount();
    if (rows == 0)
        return 0;
    int textSize = topicsList->TextSize();
    if (textSize < 1) {
        const QFont font = topicsList->widget()->font();
        textSize = font.pointSize() > 0 ? font.pointSize() : font.pixelSize();
    }
    const int row = y / (textSize + 3);
    return qBound(1, row, rows);
}

int docWindow::sectionNumberOf(const std::shared_ptr<TextClass> &section) const
{
    if (!section)
        return 0;
    const qsizetype at = theText.indexOf(section, 1);
    return at < 1 ? 0 : int(at);
}

// ---- The section switch --------------------------------------------------

// The one way the shown section's text, styles, selection and scroll
// position go from the text area into its record.
void docWindow::storeShownSection(StoreShown when)
{
    if (when == StoreShown::WhenEdited && !textHasChanged())
        return;
    if (when != StoreShown::Always) {
        const int row = topicsList->ListIndex();
        const bool shownIsSelected = row >= 0 && oldCategory == row + 1;
        if (when == StoreShown::WhenTextDiffers) {
            if (!shownIsSelected || oldCategory >= theText.size() || !theText.at(oldCategory) ||
                theText.at(oldCategory)->text == wpText->Text())
                return;
        } else if (!shownIsSelected) {
            // Selecting the row again would reload the section and lose the
            // command's undo, so it is only the way out when the text area
            // shows another section.
            topicsList->setListIndex(row);
            return;
        }
    }
    if (oldCategory < 1 || oldCategory >= theText.size() || !theText.at(oldCategory))
        return;
    TextClass &shown = *theText[oldCategory];
    shown.text = wpText->Text();
    shown.sText = std::make_shared<StyledText>(wpText->StyledText());
    shown.selStart = wpText->SelStart();
    shown.selLength = wpText->SelLength();
    shown.scrollPosition = wpText->ScrollPosition();
}

void docWindow::topicsList_Change()
{
    const BusyPointer busy;
    updateSectionIcons(false);
    const int row = topicsList->ListIndex();
    const int shown = row + 1;
    const bool valid = row >= 0 && shown < theText.size() && theText.at(shown);

    if (!valid) {
        storeShownSection();
        loadInfo(oldCategory);
        m_showingSection = true;
        wpText->setEnabled(false);
        wpText->setText(QString());
        wpText->setSelStart(0);
        wpText->setScrollPosition(0);
        m_showingSection = false;
        oldCategory = 0;
        updateDisplay();
        lastSection = -1;
        return;
    }

    // Escape in the text area goes back and forth between the two sections
    // shown last.
    if (previousSection == -1)
        previousSection = row;
    else if (row != previousSection && previousSection != lastSection && row != lastSection)
        previousSection = lastSection;
    wpText->setEnabled(true);

    const TextClass &section = *theText.at(shown);
    // Selecting the shown row again with its text unchanged keeps everything,
    // style-only edits included, in the text area.
    if (oldCategory == shown && section.text == wpText->Text()) {
        lastSection = row;
        return;
    }

    doingUndo = true;
    // A window's first display (a new or just-opened document) leaves no
    // section, so styling its empty text area is no edit of the document.
    const bool leavingSection = oldCategory != 0;
    // The section left has its counts brought up to date.
    storeShownSection();
    loadInfo(oldCategory);
    m_showingSection = true;
    wpText->setText(QString());
    wpText->setSelStart(0);
    // One pass over the runs; the field lays itself out once.
    if (section.sText)
        styleTheEditfield(wpText.get(), QString(), section.sText);
    else if (!section.text.isEmpty())
        wpText->setText(section.text);
    if (section.text.isEmpty())
        applyDefaultStyleToTextArea(*this, leavingSection);
    wpText->setSelStart(section.selStart);
    wpText->setSelLength(section.selLength);
    wpText->setScrollPosition(section.scrollPosition != 0 ? section.scrollPosition
                                                          : wpText->LineNumAtCharPos(wpText->SelStart()));
    wpTextState.changed = true;
    m_showingSection = false;
    oldCategory = shown;
    wpText->SetFocus();
    doingUndo = false;
    // The undo state belongs to the section now shown.
    saveUndo();
    updateDisplay();
    lastSection = row;
}

// ---- The section list's other handlers -------------------------------------

void docWindow::bindSectionList()
{
    topicsList->onDoubleClick = [this] { topicsList_DoubleClick(); };
    topicsList->onKeyDown = [this](const QString &key) { return topicsList_KeyDown(key); };
    topicsList->onMouseDown = [this](int x, int y) { return topicsList_MouseDown(x, y); };
    topicsList->onMouseUp = [this](int x, int y) { topicsList_MouseUp(x, y); };
    topicsList->onMouseMove = [this](int x, int y) { topicsList_MouseMove(x, y); };
    topicsList->onMouseEnter = [this] { topicsList_MouseEnter(); };
    topicsList->onMouseExit = [this] { topicsList_MouseExit(); };
    topicsList_Open();
}

void docWindow::topicsList_Open()
{
    // What rows carry when dragged out, and the drops the list takes, are
    // the drag handling's.
    topicsList->setEnableDragReorder(true);
    topicsList->setTextFont(gSectionListFont);
    topicsList->setTextSize(gSectionListFontSize);
    bindSectionDragAndMenu();
}

bool docWindow::topicsList_KeyDown(const QString &key)
{
    if (key == QString(QChar(5))) {
        appServices().showHelp(false);
        return true;
    }
    return false;
}

bool docWindow::topicsList_MouseDown(int x, int y)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    return false;
}

void docWindow::topicsList_MouseUp(int x, int y)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    clipDragging = false;
}

void docWindow::topicsList_DoubleClick()
{
    const int row = topicsList->ListIndex();
    // Below the last row there is no section to act on.
    if (row < 0)
        return;
    const bool viewOpen = topicsList->CellItalic(row, 0);
    // Ctrl+Shift is Option here, not Command with Shift: only Ctrl without
    // that stand-in opens a view window whatever the row shows.
    const bool option = Keyboard::OptionGesture();
    const bool command = Keyboard::CommandKey() && (Keyboard::OptionKey() || !Keyboard::ShiftKey());
    if (command || (option && !viewOpen)) {
        // The view window shows the record, so it gets the latest text.
        storeShownSection();
        doOpenViewWindow(row + 1);
        return;
    }
    doRenameSection();
}

void docWindow::topicsList_MouseEnter()
{
    drawInfo(QStringLiteral(
        "Section List. Double-click to rename, Alt- or Ctrl+Shift-double-click to open in a View Window, "
        "drag into the text to link."));
}

void docWindow::topicsList_MouseMove(int x, int y)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    if (!dragging) {
        theOriginalDragSection = topicsList->ListIndex();
        return;
    }
    dragging = false;
    topicsList->setListIndex(theOriginalDragSection);
    for (const int index : {2, 5}) {
        if (sectionCanvas[size_t(index)])
            sectionCanvas[size_t(index)]->Refresh();
    }
}

void docWindow::topicsList_MouseExit()
{
    InfoPalette::instance()->setS(QString());
    drawInfo(QString());
    topicsList->widget()->unsetCursor();
}

// ---- Menus -----------------------------------------------------------------

void docWindow::addSectionMenuHandlers()
{
    const auto bind = [this](const char *name, auto command) {
        bindMenuHandler(QString::fromLatin1(name), [command](int index) {
            Q_UNUSED(index)
            command();
            return true;
        });
    };
    const auto selected = [this] { return topicsList->ListIndex() >= 0; };
    bind("AddSection", [this] { menuAddSection(); });
    bind("RenameSection", [this, selected] {
        if (selected())
            doRenameSection();
    });
    bind("DuplicateSection", [this, selected] {
        if (selected())
            menuDuplicateSection();
    });
    bind("RemoveSection", [this, selected] {
        if (selected() && topicsList->ListCount() > 1)
            // Its key is Ctrl+Shift+R, so only Alt asks for no question here.
            menuDeleteSection(Keyboard::OptionKey());
    });
    bind("UtilitiesMergeSections", [this] {
        if (topicsList->ListCount() > 1)
            menuMergeSections();
    });
    bind("UtilitiesRearrangeSections", [this] {
        if (topicsList->ListCount() > 1)
            menuRearrangeSections();
    });
}
