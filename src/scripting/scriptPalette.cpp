/*
 * Keeps one floating palette that shows a folder of scripts as a tree and enables its buttons to
 * suit the selection. init sets the source folder and updateList reads it, so a new source shows
 * only at the next showing, activation or explicit rebuild. A rebuild adds the top-level rows,
 * expands the folders that were open and ends in scriptLB_Change, which sets the buttons. Rows
 * inside a folder are read when it expands. The window's frame is kept as text in a global,
 * rewritten on moves and resizes once a stored frame has been applied.
 */
#include "scripting/scriptPalette.h"

#include "core/appPreferences.h"
#include "core/appServices.h"
#include "core/brixLibrary.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_recent.h"
#include "platform/BevelButton.h"
#include "platform/EditField.h"
#include "platform/Listbox.h"
#include "platform/textFunctions.h"
#include "platform/titleBarButtons.h"

#include <algorithm>
#include <any>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QWidget>

namespace {

// Turns null by itself when the window is destroyed. A window can also be closed and not yet
// destroyed, which is why isClosed is tested beside it.
QPointer<scriptPalette> gScriptPaletteWindow;

const QString kScriptEnding = QStringLiteral(".qvsc");
const QString kUnusedScripts = QStringLiteral("Unused Scripts");

// The list fills 0 to 280 and the buttons 281 to 299, which fits the initial height of 300. A
// change to one of these needs the others checked.
constexpr int kListHeight = 280;
constexpr int kButtonTop = 281;
constexpr int kButtonWidth = 32;
constexpr int kButtonHeight = 18;

// Folder names compare as the expansion memory keeps them: without regard
// to case.
QString nameKey(const QString &name)
{
    return name.toCaseFolded();
}

// The scripts and folders of folder as the palette lists them: visible items
// whose names end in ".qvsc", and folders, in name order. A link to a folder
// counts as a folder, named as the link: links are followed for reading. One
// reading of the folder, so a rebuild grows with the number of items.
std::vector<FolderItem> scriptItems(const FolderItem &folder)
{
    // QDir::Hidden is left out, so hidden items are not listed. QDir::System also lets in broken
    // links, which AllEntries alone would drop. Sorting is done below.
    QStringList names = QDir(folder.NativePath())
                            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    // Names that differ only in case are ordered by their exact text, "Build.qvsc" before
    // "build.qvsc", so the order does not depend on how the folder was read.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    std::vector<FolderItem> items;
    items.reserve(size_t(names.size()));
    for (const QString &name : std::as_const(names)) {
        FolderItem item = folder.Child(name);
        if (name.endsWith(kScriptEnding, Qt::CaseInsensitive) || item.Directory())
            items.push_back(std::move(item));
    }
    return items;
}

// Hidden entries count here though they are not listed. A folder that holds only those is
// therefore not empty to updateList, which clears the rows for it.
bool holdsAnything(const FolderItem &folder)
{
    return !QDir(folder.NativePath())
                .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

std::optional<FolderItem> rowItem(const Listbox &list, int row)
{
    if (row < 0 || row >= list.ListCount())
        return std::nullopt;
    const std::any tag = list.RowTag(row);
    // The pointer form of any_cast gives null for an empty tag or one of another type, where the
    // value form would throw.
    if (const FolderItem *item = std::any_cast<FolderItem>(&tag))
        return *item;
    return std::nullopt;
}

void addItemRow(Listbox &list, const FolderItem &item)
{
    if (item.Directory())
        list.AddFolder(item.Name());
    else
        list.AddRow(item.Name());
    // LastIndex has to be read straight after the row is added, before another row can take that
    // place.
    list.setRowTag(list.LastIndex(), item);
}

QString realPath(const FolderItem &item)
{
    const QString canonical = QFileInfo(item.NativePath()).canonicalFilePath();
    return canonical.isEmpty() ? item.NativePath() : canonical;
}

} // namespace

// Replaces a palette that was closed as well as one that was destroyed. Because it creates, code
// that must not open a palette asks exists first.
scriptPalette *scriptPalette::instance()
{
    if (!gScriptPaletteWindow || gScriptPaletteWindow->isClosed())
        gScriptPaletteWindow = Window::create<scriptPalette>();
    return gScriptPaletteWindow;
}

bool scriptPalette::exists()
{
    return gScriptPaletteWindow && !gScriptPaletteWindow->isClosed();
}

void scriptPalette::registerPalette()
{
    // Hiding and showing the palettes with the program, and the frame the
    // preferences keep, reach the palette through the shared bookkeeping.
    setPaletteWindow(QStringLiteral("scripts"), {[] {
                                                     if (exists())
                                                         instance()->Show();
                                                 },
                                                 [] {
                                                     if (exists())
                                                         instance()->Hide();
                                                 }});
    // A palette reopened before any document, or left when the last one
    // closes, offers its commands as the documents come and go.
    PaletteHooks hooks;
    hooks.offerScriptCommands = [] {
        if (exists())
            instance()->scriptLB_Change();
    };
    setPaletteHooks(hooks);
    setScriptPaletteFrame([]() -> std::optional<QRect> {
        if (!exists())
            return std::nullopt;
        const scriptPalette *palette = instance();
        return QRect(palette->Left(), palette->Top(), palette->Width(), palette->Height());
    });
}

scriptPalette::scriptPalette() : Window(Kind::FloatingPalette)
{
    setTitle(QStringLiteral("Scripts"));
    setWidth(kInitialWidth);
    setHeight(kInitialHeight);
    setMinWidth(kMinWidth);
    setMinHeight(kMinHeight);
    setMaxWidth(kMaxSize);
    setMaxHeight(kMaxSize);
    setTitleBarButtons(widget(), true, true, false);
    layOutControls();

    // The list opens empty: the source folder comes with init.
    updateList();
}

scriptPalette::~scriptPalette() = default;

// Builds the list and the five buttons. It must run before anything that touches m_scriptLB or
// m_tinyButtons, since both hold null pointers until then.
void scriptPalette::layOutControls()
{
    QWidget *content = contentWidget();
    m_scriptLB = std::make_unique<Listbox>(content);
    m_scriptLB->widget()->setGeometry(0, 0, kInitialWidth, kListHeight);
    m_scriptLB->setTextFont(QStringLiteral("SmallSystem"));
    m_scriptLB->onExpandRow = [this](int row) { scriptLB_ExpandRow(row); };
    m_scriptLB->onChange = [this] { scriptLB_Change(); };
    m_scriptLB->onDoubleClick = [this] { scriptLB_DoubleClick(); };
    m_scriptLB->onConstructContextualMenu = [this](MenuItem &base, int x, int y) {
        return scriptLB_ConstructContextualMenu(base, x, y);
    };
    m_scriptLB->onContextualMenuAction = [this](MenuItem &item) {
        return scriptLB_ContextualMenuAction(item);
    };
    setControlLocks(m_scriptLB->widget(), true, true, true, true);

    // From left to right: Run, New, Edit, Dup, Hide.
    struct ButtonPlace
    {
        const char *caption;
        int left;
    };
    // The array position is the button's index, not its place on screen: Run stands leftmost but
    // is 4. tinyButton_Action maps the same indexes to commands and scriptLB_Change relies on New
    // being 0 and Edit being 1, so the three must change together. The left edges lie 35 apart, a
    // width of 32 and a gap of 3.
    const ButtonPlace places[] = {{"New", 37}, {"Edit", 72}, {"Dup", 107}, {"Hide", 142}, {"Run", 2}};
    for (int i = 0; i < int(m_tinyButtons.size()); ++i) {
        auto button = std::make_unique<BevelButton>(content);
        button->setCaption(QString::fromLatin1(places[i].caption));
        button->setBounds(places[i].left, kButtonTop, kButtonWidth, kButtonHeight);
        button->widget()->setFont(drawingFont(QStringLiteral("SmallSystem"), 0));
        // A click on a button leaves the keyboard focus where it was.
        button->widget()->setFocusPolicy(Qt::NoFocus);
        button->setEnabled(i == 0);
        // The index is captured by value; a reference to the loop variable would be dead when the
        // button is pressed.
        button->onAction = [this, i] { tinyButton_Action(i); };
        setControlLocks(button->widget(), true, false, false, true);
        m_tinyButtons[size_t(i)] = std::move(button);
    }
}

// An absent, missing or non-folder argument leaves the earlier source in place.
void scriptPalette::init(const std::optional<FolderItem> &folder)
{
    if (folder && folder->Exists() && folder->Directory())
        sourceFolder = folder;
}

// Works in three steps: notes the open folders, rebuilds the top level, then walks down the rows
// to reopen what was open deeper. The guard comes before DeleteAllRows, so a source that has gone
// missing does not cost the user the rows on display.
void scriptPalette::updateList()
{
    if (!sourceFolder || !sourceFolder->Exists() || !sourceFolder->Directory() ||
        !holdsAnything(*sourceFolder))
        return;
    Listbox &list = *m_scriptLB;
    // Names are kept because the row numbers mean nothing once the rows are deleted.
    QSet<QString> wasOpen;
    for (int row = list.ListCount() - 1; row >= 0; --row) {
        if (list.Expanded(row))
            wasOpen.insert(nameKey(list.List(row)));
    }
    list.DeleteAllRows();

    for (const FolderItem &item : scriptItems(*sourceFolder)) {
        const bool folder = item.Directory();
        // Files must carry the script header to stand at the top level. Rows inside a folder come
        // from scriptLB_ExpandRow, which goes by scriptItems alone. "Unused Scripts" is left out
        // because hideSelected moves items into a folder of that name.
        const bool listable = folder ? item.Name().compare(kUnusedScripts, Qt::CaseInsensitive) != 0
                                     : carriesScriptHeader(item);
        if (!listable)
            continue;
        addItemRow(list, item);
        if (folder && wasOpen.contains(nameKey(item.Name())))
            list.setExpanded(list.LastIndex(), true);
    }

    // Reopens the open folders inside open folders, one walk down the rows as
    // they grow. The real paths of the open folders above the row stand on a
    // stack by depth; a folder found there again is a link back up the tree
    // and stays closed.
    QStringList openAbove;
    // ListCount is asked again on each turn, because expanding a row adds rows that this same walk
    // must still visit.
    for (int row = 0; row < list.ListCount(); ++row) {
        if (!list.RowIsFolder(row))
            continue;
        const int depth = list.RowDepth(row);
        // Drops the folders that do not lie above this row. After A at depth 0 and B inside it,
        // the stack is A, B; a next folder C at depth 0 cuts it to nothing, and one at depth 1 to
        // A. qMin keeps resize from padding the stack with empty paths.
        openAbove.resize(qMin(int(openAbove.size()), depth));
        const std::optional<FolderItem> item = rowItem(list, row);
        const QString path = item ? realPath(*item) : QString();
        // Say folder A holds a link L to A, and both names were open. A's real path is on the
        // stack when L is reached, so L stays closed; opened, it would show another L inside, and
        // the walk would not end.
        if (!list.Expanded(row) && wasOpen.contains(nameKey(list.List(row))) && !openAbove.contains(path))
            list.setExpanded(row, true);
        if (list.Expanded(row)) {
            openAbove.resize(depth);
            openAbove.append(path);
        }
    }
    // The rebuild dropped the selection, and the buttons follow.
    scriptLB_Change();
}

// Fills a folder's rows when it opens. A folder deleted since it was listed adds nothing.
void scriptPalette::scriptLB_ExpandRow(int row)
{
    const std::optional<FolderItem> folder = rowItem(*m_scriptLB, row);
    if (!folder || !folder->Exists() || !folder->Directory())
        return;
    for (const FolderItem &item : scriptItems(*folder))
        addItemRow(*m_scriptLB, item);
}

// Both the marker and the API value must be on the first line: a line with the marker but
// API="1.1" is refused. Folders are turned away before any reading.
bool scriptPalette::carriesScriptHeader(const FolderItem &file)
{
    if (file.Directory())
        return false;
    const QString line = getFirstLine(file);
    return contains(line, QStringLiteral("// ZEZavure")) &&
           returnDirective(line, QStringLiteral("API")) == QLatin1String("1.0");
}

// Stops at the first line that is not a comment, and a blank or indented line is not one. The
// lines "// a", "' b", "", "// c" give the first two only.
QString scriptPalette::returnFirstCommentLines(const QString &text)
{
    const QString lineEnd = EndOfLine();
    const QStringList lines = text.split(lineEnd);
    QStringList comments;
    for (const QString &line : lines) {
        if (!line.startsWith(QLatin1String("//")) && !line.startsWith(QLatin1Char('\'')))
            return comments.join(lineEnd);
        comments.append(line);
    }
    return text;
}

bool scriptPalette::isLibrary(const FolderItem &item)
{
    return item.Name().compare(QStringLiteral("library.qvsc"), Qt::CaseInsensitive) == 0;
}

std::optional<FolderItem> scriptPalette::selectedItem() const
{
    return rowItem(*m_scriptLB, m_scriptLB->ListIndex());
}

// Sets every button from the front document and the selection, and loads the help tag. It reads
// the selected file each time, so the tag follows edits on disk once the row is selected again or
// the list is rebuilt.
void scriptPalette::scriptLB_Change()
{
    if (!appServices().frontDocument()) {
        for (const auto &button : m_tinyButtons)
            button->setEnabled(false);
        return;
    }
    m_tinyButtons[0]->setEnabled(true);
    for (int i = 1; i < int(m_tinyButtons.size()); ++i)
        m_tinyButtons[size_t(i)]->setEnabled(false);
    if (m_scriptLB->ListIndex() < 0)
        return;
    const std::optional<FolderItem> item = selectedItem();
    // A folder, or a file deleted since it was listed, leaves only New enabled.
    if (!item || !item->Exists() || item->Directory()) {
        m_scriptLB->setHelpTag(QString());
        return;
    }
    m_scriptLB->setHelpTag(
        ReplaceLineEndings(returnFirstCommentLines(readText(*item)), QStringLiteral("\n")));
    const bool library = isLibrary(*item);
    // For a library only Edit, index 1, passes; any other file enables all four.
    for (int i = 1; i < int(m_tinyButtons.size()); ++i)
        m_tinyButtons[size_t(i)]->setEnabled(!library || i == 1);
}

void scriptPalette::onOpen()
{
    gScriptPalette = true;
}

// A palette shows without taking the focus, so it is listed on showing as
// well as on activation.
void scriptPalette::onShown()
{
    updateList();
}

void scriptPalette::onActivate()
{
    updateList();
}

bool scriptPalette::onCancelClose(bool appQuitting)
{
    // Quitting leaves the flag set, so it still says that the palette was open; a close by the
    // user clears it.
    if (!appQuitting)
        gScriptPalette = false;
    return false;
}

void scriptPalette::onResized()
{
    // Size changes made by the constructor, or halfway through applyLocation, must not overwrite
    // the stored frame; m_framed is false during both.
    if (m_framed)
        saveLocation();
}

void scriptPalette::onMoved()
{
    if (m_framed)
        saveLocation();
}

// The stored text "40 60 150 500" gives top 40, left 60, width 150 raised to the minimum of 200,
// and height 500. An empty text gives the smallest size at 0, 0.
void scriptPalette::applyLocation(const QString &location)
{
    const auto field = [&location](int n) { return valInteger(NthField(location, QStringLiteral(" "), n)); };
    const int top = field(1);
    const int left = field(2);
    const int width = qBound(MinWidth(), field(3), MaxWidth());
    const int height = qBound(MinHeight(), field(4), MaxHeight());
    // Held off while the setters run one by one, since a store between them would mix old and new
    // values. The single save at the end records the clamped result.
    m_framed = false;
    if (canPlaceWindows()) {
        setTop(top);
        setLeft(left);
    }
    setWidth(width);
    setHeight(height);
    m_framed = true;
    saveLocation();
}

void scriptPalette::saveLocation()
{
    int top = Top();
    int left = Left();
    // With "40 60 200 300" stored and the palette resized to 250 by 400, the result is "40 60 250
    // 400". With nothing stored yet, the window's own top and left are used.
    if (!canPlaceWindows() && !gScriptPaletteLocation.isEmpty()) {
        top = valInteger(NthField(gScriptPaletteLocation, QStringLiteral(" "), 1));
        left = valInteger(NthField(gScriptPaletteLocation, QStringLiteral(" "), 2));
    }
    gScriptPaletteLocation = QStringLiteral("%1 %2 %3 %4").arg(top).arg(left).arg(Width()).arg(Height());
}
