// The application preferences window: its attributes and the 73 controls in
// the order they are built, each at its place in window coordinates, on its
// page, with its caption and its events bound to the window's handlers.
#include "prefs/applicationPrefs.h"

#include "core/GlobalsModule.h"
#include "core/pSnippetClass.h"
#include "platform/BevelButton.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/Date.h"
#include "platform/EditField.h"
#include "platform/HoverWatch.h"
#include "platform/Placard.h"
#include "platform/PushButton.h"
#include "platform/RadioButton.h"
#include "platform/TabPanel.h"

#include <QPointer>
#include <QWidget>

namespace {

// A QPointer turns null by itself when the window is destroyed, so this never dangles. It doesn't
// own the window either: assigning a new one here deletes nothing.
QPointer<applicationPrefs> gApplicationPrefs;

// Font names, handed either to drawingFont through setFont below or straight to a control's own
// setTextFont.
const QString kSystem = QStringLiteral("System");
const QString kSmallSystem = QStringLiteral("SmallSystem");

// Places are in window coordinates; a control held by a frame of its own
// counts from that frame's origin.
void place(QWidget *control, int left, int top, int width, int height, QPoint origin = {})
{
    // Only left and top are shifted by the origin; width and height pass unchanged. The default
    // origin is (0, 0), which leaves window coordinates as they are.
    control->setGeometry(left - origin.x(), top - origin.y(), width, height);
}

// The calls in this file leave size out, so drawingFont gets 0 together with the font name.
void setFont(QWidget *control, const QString &font, int size = 0)
{
    control->setFont(drawingFont(font, size));
}

// Turns a list of numbers into menu rows in the given order. A row's position is not its number
// once the list has gaps: in savePopup's list 0, 1, 2, 3, 4, 5, 8, 10 and so on, position 6 holds
// "8". Code that reads or sets a choice has to go by the row's text or convert between the two.
QStringList numberRows(std::initializer_list<int> numbers)
{
    QStringList rows;
    for (int n : numbers)
        rows.append(QString::number(n));
    return rows;
}

} // namespace

applicationPrefs *applicationPrefs::instance()
{
    // Two cases call for a new window: the pointer is null (none made yet, or the last one
    // destroyed), or the object still exists but has been closed. The null test must come first,
    // as isClosed is called through the pointer. While a window is open, each call returns that
    // same one, so the preferences can't be open twice through here.
    if (!gApplicationPrefs || gApplicationPrefs->isClosed())
        gApplicationPrefs = Window::create<applicationPrefs>();
    return gApplicationPrefs;
}

// m_hover is made in the initialiser list, so it exists before the body starts building controls.
// The body only builds; the Open handlers wait for onOpen.
applicationPrefs::applicationPrefs() : Window(Kind::MovableModal), m_hover(std::make_unique<HoverWatch>())
{
    // Two separate objects, not one shared twice, so a change to one leaves the other alone and
    // neither entry is null.
    headerBackup = {std::make_shared<pSnippetClass>(), std::make_shared<pSnippetClass>()};
    Layout();
    CreateControls();
}

// Defaulted here, where the headers of the held types are included, because a unique_ptr needs the
// complete type to delete what it owns.
applicationPrefs::~applicationPrefs() = default;

void applicationPrefs::Layout()
{
    setTitle(QStringLiteral("Application Preferences"));
    // The width of 600 is the limit for visible controls: splashCheck and GroupBox1 are placed to
    // the right of it.
    setFixedSize(600, 420);
}

void applicationPrefs::CreateControls()
{
    // The order of the two halves matters. The first makes TabPanel1, which registerControl needs
    // for any control on a page, and the second half uses it without making it.
    _CreateControls0();
    _CreateControls1();
    // Group boxes are built after some of the controls they frame; they lie
    // beneath every control, and the tab panel beneath them, so that no
    // frame takes a click meant for a control.
    for (auto it = m_controls.crbegin(); it != m_controls.crend(); ++it) {
        // lower() puts a widget beneath its siblings, so the last one lowered ends up deepest.
        // Walking the list backwards therefore keeps the frames in their building order among
        // themselves: a frame made earlier stays under one made later. The test goes by Qt class
        // name, so it also finds classes derived from QGroupBox.
        if (it->second->inherits("QGroupBox"))
            it->second->lower();
    }
    // This has to follow the loop. Lowered before it, the panel would end up above the frames that
    // the loop then sends to the bottom.
    TabPanel1->widget()->lower();
}

// Enters a control in the window's books: its name and order in m_controls, its page in m_pages,
// and its place on the tab panel. Pages count from 1, and 0 means the control belongs to no tab.
// The control must already have its parent, and TabPanel1 must exist before a control with a page
// above 0 that sits directly on the content widget is registered.
void applicationPrefs::registerControl(const QString &name, QWidget *control, int page)
{
    // The list keeps plain pointers in order of registration; the objects belong to the window's
    // unique_ptr members. CreateControls relies on this order when it stacks the frames.
    m_controls.append({name, control});
    m_pages.insert(control, page);
    // The panel counts tabs from 0, so page 3 (Launch) attaches to index 2. A control held by a
    // frame, such as the launch choices in openGroup, is not attached: its frame is, and a Qt
    // child is shown and hidden with its parent.
    if (page > 0 && control->parentWidget() == contentWidget())
        TabPanel1->attach(page - 1, control);
}

// Gives -1 for a widget that was never registered, which differs from 0, a registered control
// outside the tabs.
int applicationPrefs::pageOf(const QWidget *control) const
{
    return m_pages.value(control, -1);
}

// The indexes have gaps (there is no label 3 or 13, for example), so a caller must be ready for
// null. find is used because the subscript operator would add an empty entry for an unknown index.
// The map keeps ownership of the label returned.
applicationPrefs::label *applicationPrefs::labelAt(int index) const
{
    const auto found = labels.find(index);
    return found == labels.end() ? nullptr : found->second.get();
}

// Builds, registers and places a frame on the content widget. Controls that appear inside it are
// usually its siblings rather than its children, which is why CreateControls has to lower the
// frames afterwards.
void applicationPrefs::makeGroup(std::unique_ptr<GroupBox> &box, const char *name, const QString &caption,
                                 int page, int left, int top, int width, int height, const QString &help)
{
    box = std::make_unique<GroupBox>(contentWidget());
    registerControl(QString::fromLatin1(name), box->widget(), page);
    box->setCaption(caption);
    place(box->widget(), left, top, width, height);
    // With empty help nothing is bound, and the caller may bind it afterwards, as _CreateControls0
    // does for updateGroupBox.
    if (!help.isEmpty())
        bindHelp(box->widget(), help);
}

// The font is a parameter because the checks differ: most are drawn in kSmallSystem, but
// splashCheck, autoUpdateCheck and saveCopyCheck use kSystem.
void applicationPrefs::makeCheck(std::unique_ptr<CheckBox> &box, const char *name, const QString &caption,
                                 int page, int left, int top, int width, int height, const QString &font,
                                 const QString &help)
{
    box = std::make_unique<CheckBox>(contentWidget());
    registerControl(QString::fromLatin1(name), box->widget(), page);
    box->setCaption(caption);
    place(box->widget(), left, top, width, height);
    setFont(box->widget(), font);
    if (!help.isEmpty())
        bindHelp(box->widget(), help);
}

// Does the part of building a menu that comes after its construction. It is separate from
// makePopup so that the date and time menus, whose types are constructed with an index, go through
// the same steps.
void applicationPrefs::placePopup(PopupMenu &menu, const QString &name, int page, int left, int top,
                                  int width, int height, const QStringList &rows)
{
    registerControl(name, menu.widget(), page);
    place(menu.widget(), left, top, width, height);
    setFont(menu.widget(), kSystem);
    for (const QString &row : rows)
        menu.AddRow(row);
    // The first row is chosen only if rows were given, so autoBakPopup starts at "0" and
    // AutoBackMaxPopup at "1". A menu passed without rows gets no selection here.
    if (!rows.isEmpty())
        menu.setListIndex(0);
}

void applicationPrefs::makePopup(std::unique_ptr<PopupMenu> &menu, const char *name, int page, int left,
                                 int top, int width, int height, const QStringList &rows)
{
    menu = std::make_unique<PopupMenu>(contentWidget());
    placePopup(*menu, QString::fromLatin1(name), page, left, top, width, height, rows);
}

// Labels are kept by index instead of each having a member of its own. Use an index once only: a
// second label with the same index would replace the first in labels, while m_controls and m_pages
// would keep the entry for the first one's widget.
void applicationPrefs::makeLabel(int index, const QString &text, int page, int left, int top, int width,
                                 int height, int align, bool multiLine)
{
    auto made = std::make_unique<label>(contentWidget(), index);
    registerControl(QStringLiteral("label(%1)").arg(index), made->widget(), page);
    made->setText(text);
    made->setTextAlign(align);
    made->setMultiLine(multiLine);
    made->setTextFont(kSmallSystem);
    place(made->widget(), left, top, width, height);
    // Must stay the last step, since made is null once the map has taken the label over.
    labels[index] = std::move(made);
}

// Sets up looks and place only. The action and the help are bound by the caller after this
// returns, because made holds no button before it.
void applicationPrefs::makeButton(std::unique_ptr<PushButton> &made, const char *name, const QString &caption,
                                  int page, int left, int top, int width, int height)
{
    made = std::make_unique<PushButton>(contentWidget());
    registerControl(QString::fromLatin1(name), made->widget(), page);
    made->setCaption(caption);
    place(made->widget(), left, top, width, height);
    setFont(made->widget(), kSystem);
}

// The parent decides which radio buttons exclude one another, so it is chosen per call:
// openGroup's widget for the launch choices, the content widget for the divider lines.
void applicationPrefs::makeRadio(std::unique_ptr<RadioButton> &made, QWidget *parent, const char *name,
                                 const QString &caption, int page, int left, int top, int width, int height)
{
    made = std::make_unique<RadioButton>(parent);
    registerControl(QString::fromLatin1(name), made->widget(), page);
    made->setCaption(caption);
    // left and top are given in window coordinates even for a button inside a frame. With
    // openGroup at (34, 59), doNothingRadio's 47, 88 becomes 13, 29 within the frame. The frame
    // must be placed before its buttons, and must lie directly on the content widget, because
    // pos() is relative to the frame's own parent.
    place(made->widget(), left, top, width, height, parent == contentWidget() ? QPoint() : parent->pos());
    setFont(made->widget(), kSmallSystem);
}

// Changing the order of the calls here changes the Tab order. Two orders are also needed for the
// code to work: TabPanel1 comes first because registerControl uses it, and openGroup comes before
// the radio buttons that are built inside it.
void applicationPrefs::_CreateControls0()
{
    QWidget *content = contentWidget();

    // The controls are made in the order Tab moves through them, which is
    // not the order of the pages, so each group below mixes pages.

    // The tab panel, the first frames of its pages, the help line and the
    // Save and Don't Save buttons below it.
    TabPanel1 = std::make_unique<TabPanel>(content);
    // Page 0 keeps registerControl from attaching the panel to itself.
    registerControl(QStringLiteral("TabPanel1"), TabPanel1->widget(), 0);
    // The order of these titles fixes the page numbers used throughout: General 1, Section 2,
    // Launch 3, Saving 4, HTML 5. Moving a title means changing the page argument of the controls
    // on the pages that shift.
    TabPanel1->setTabDefinition({QStringLiteral("General"), QStringLiteral("Section"),
                                 QStringLiteral("Launch"), QStringLiteral("Saving"), QStringLiteral("HTML")});
    place(TabPanel1->widget(), 15, 14, 565, 314);
    setFont(TabPanel1->widget(), kSystem);
    bindHelp(TabPanel1->widget(), QStringLiteral("The tab panel allows you to choose between several sets of "
                                                 "Preferences. Click the tab name to switch between sets."));
    makeGroup(updateGroupBox, "updateGroupBox", QStringLiteral("Software Update"), 3, 293, 59, 269, 94);
    bindHelp(
        updateGroupBox->widget(),
        QStringLiteral("Controls automatic checking the VDS website for Quovelle updates. No information "
                       "about your machine is transferred. This feature requires an Internet connection."));
    nullGroup0 = std::make_unique<nullGroup>(content, 0);
    registerControl(QStringLiteral("nullGroup(0)"), nullGroup0->widget(), 0);
    // Surrounds hotHelp, which is placed at 19, 338 with size 361 by 59, leaving a margin of 4 on
    // the left and 3 on the other sides. The two have to be moved together.
    place(nullGroup0->widget(), 15, 335, 368, 65);
    nullGroup0->setTextFont(QStringLiteral("Geneva"));
    nullGroup0->setTextSize(10);
    makeGroup(TabGroupBox, "TabGroupBox", QStringLiteral("Tab Key Inserts"), 1, 28, 56, 140, 60);
    bindHelp(TabGroupBox->widget(),
             QStringLiteral("Set the number of spaces inserted when you press the \"tab\" key."));
    makeGroup(AutosaveGroupBox, "AutosaveGroupBox", QStringLiteral("Automatic Document Save"), 4, 34, 59, 375,
              60);
    bindHelp(AutosaveGroupBox->widget(),
             QStringLiteral("Set the number of minutes between automatic saves. If set "
                            "to zero, autosave is off."));
    hotHelp = std::make_unique<Canvas>(content);
    registerControl(QStringLiteral("hotHelp"), hotHelp->widget(), 0);
    hotHelp->setBounds(19, 338, 361, 59);
    hotHelp->setEraseBackground(true);
    // Keeps the help area out of the Tab order, as it only shows text.
    hotHelp->widget()->setFocusPolicy(Qt::NoFocus);
    // Capturing this is sound because the window owns the canvas through a member; the same holds
    // for the other handlers bound in these two methods.
    hotHelp->onPaint = [this](Graphics &g) { hotHelp_Paint(g); };
    bindHelp(hotHelp->widget(), QStringLiteral("Point at items to learn about what they do."));
    makeButton(ButtonOK, "ButtonOK", QStringLiteral("Save"), 0, 510, 377, 72, 20);
    ButtonOK->setDefault(true);
    ButtonOK->onAction = [this] { ButtonOK_Action(); };
    bindHelp(ButtonOK->widget(), QStringLiteral("Save all changes made within this dialog."));
    makeButton(ButtonCancel, "ButtonCancel", QStringLiteral("Don't Save"), 0, 408, 377, 90, 20);
    ButtonCancel->setCancel(true);
    ButtonCancel->onAction = [this] { ButtonCancel_Action(); };
    bindHelp(ButtonCancel->widget(), QStringLiteral("Don't save any changes made within this dialog."));

    // The Tab key's spaces, the clock's seconds, the autosave interval, the
    // launch choices, the typing features, the date and time formats, the
    // export creator and glossary expansion.
    makePopup(tabPopup, "tabPopup", 1, 42, 85, 50, 20,
              numberRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) << QStringLiteral("<tab>"));
    makeLabel(1, QStringLiteral("spaces"), 1, 109, 87, 40, 16, StaticText::AlignLeft);
    makeCheck(secondsCheck, "secondsCheck", QStringLiteral("Clock with Seconds"), 1, 418, 109, 130, 20,
              kSmallSystem);
    // The time is taken as the pointer comes, and stays while it rests.
    bindHelp(secondsCheck->widget(), [] {
        return QStringLiteral("Check this box if you want the on-screen clock to show seconds: ") +
               Date().LongTime() +
               QStringLiteral(". (Updating the clock every second can slow down slower Macs.)");
    });
    makeLabel(16, QStringLiteral("minutes."), 4, 334, 88, 60, 16, StaticText::AlignLeft);
    // The first row, "0", is the initial choice, and by the help of AutosaveGroupBox above it
    // means that autosave is off.
    makePopup(savePopup, "savePopup", 4, 219, 86, 100, 20,
              numberRows({0, 1, 2, 3, 4, 5, 8, 10, 12, 15, 20, 25, 30}));
    makeGroup(openGroup, "openGroup", QStringLiteral("When Quovelle opens:"), 3, 34, 59, 233, 151);
    // The launch choices lie in their group, so that they exclude one
    // another and only one another.
    makeRadio(doNothingRadio, openGroup->widget(), "doNothingRadio", QStringLiteral("Do nothing"), 3, 47, 88,
              200, 20);
    bindHelp(doNothingRadio->widget(),
             QStringLiteral("With this checked, Quovelle opens no blank or default document upon launch."));
    makeRadio(doBlankRadio, openGroup->widget(), "doBlankRadio", QStringLiteral("Open blank document"), 3, 47,
              113, 200, 20);
    bindHelp(doBlankRadio->widget(),
             QStringLiteral("This option opens a blank, untitled document when you launch Quovelle."));
    makeRadio(doLastFileRadio, openGroup->widget(), "doLastFileRadio",
              QStringLiteral("Open last frontmost file"), 3, 47, 140, 200, 20);
    bindHelp(doLastFileRadio->widget(),
             QStringLiteral("This option allows Quovelle to reopen the last used file "
                            "the next time you launch the program."));
    makeGroup(specialGroup, "specialGroup", QStringLiteral("Special Features"), 1, 183, 56, 200, 138);
    makeCheck(quoteCheck, "quoteCheck", QStringLiteral("Automatic \"Smart\" Quotes"), 1, 199, 85, 170, 20,
              kSmallSystem);
    bindHelp(quoteCheck->widget(),
             QStringLiteral("Turns automatic generation of smart (curly) quotes on or off. "
                            "If on, quotes will be converted as you type."));
    makeGroup(dateGroup, "dateGroup", QStringLiteral("Date and Time Formats"), 1, 27, 213, 355, 95);
    bindHelp(dateGroup->widget(),
             QStringLiteral("The date/time insert commands use the primary format by default. You may use a "
                            "glossary entry as a secondary date or time format."));
    makeLabel(11, QStringLiteral("Primary:"), 1, 32, 245, 65, 16, StaticText::AlignRight);
    makeLabel(12, QStringLiteral("Secondary:"), 1, 32, 276, 65, 16, StaticText::AlignRight);
    // Index 0 is the primary format and 1 the secondary, beside labels 11 and 12. The menus are
    // built without rows, so they have no selection until onOpen calls datePopup_Open and
    // timePopup_Open for each index.
    for (int index : {0, 1}) {
        datePopups[size_t(index)] = std::make_unique<datePopup>(content, index);
        placePopup(*datePopups[size_t(index)], QStringLiteral("datePopup(%1)").arg(index), 1, 105,
                   index ? 276 : 243, 125, 22, {});
    }
    // A loop of its own, so that both date menus are made before either time menu and Tab visits
    // them in that order.
    for (int index : {0, 1}) {
        timePopups[size_t(index)] = std::make_unique<timePopup>(content, index);
        placePopup(*timePopups[size_t(index)], QStringLiteral("timePopup(%1)").arg(index), 1, 243,
                   index ? 276 : 243, 125, 22, {});
    }
    makeGroup(GroupBox2, "GroupBox2", QStringLiteral("Export File Creator"), 5, 28, 62, 260, 75);
    bindHelp(GroupBox2->widget(),
             QStringLiteral("This sets the Creator type used for documents exported as HTML. "
                            "You may add your own applications to the list."));
    // Built empty and without a change handler; onOpen binds the handler and then calls
    // HTMLFileTypePopup_Open.
    makePopup(HTMLFileTypePopup, "HTMLFileTypePopup", 5, 44, 97, 225, 22, {});
    bindHelp(*HTMLFileTypePopup, QStringLiteral("Choose an existing type or add a type of your own (by "
                                                "specifying the creating application)."));
    makeCheck(AutoGlossaryCheck, "AutoGlossaryCheck", QStringLiteral("Auto-Expand Glossary"), 1, 199, 111,
              170, 20, kSmallSystem);
    bindHelp(AutoGlossaryCheck->widget(),
             QStringLiteral("Checking this will cause glossary items to expand "
                            "automatically as you type them. Enabling can slow typing."));

    // The backup settings.
    makeGroup(AutoBackGroup, "AutoBackGroup", QStringLiteral("Automatic Document Backup"), 4, 34, 143, 377,
              172);
    bindHelp(AutoBackGroup->widget(),
             QStringLiteral(
                 "Quovelle can automatically save backups of your documents to a particular folder. Set "
                 "frequency to 0 to turn off this feature."));
    makePopup(autoBakPopup, "autoBakPopup", 4, 234, 172, 100, 20, numberRows({0, 15, 30, 45, 60}));
    bindHelp(*autoBakPopup,
             QStringLiteral(
                 "Set the number of minutes between automatic backups. If set to zero, autobackup is off."),
             false);
    // The backdrop for autoBackFolderLabel, which is made later and therefore lies above it. The
    // label's 340 by 36 at 53, 271 fits inside this 350 by 40 at 49, 269, so a change to one place
    // needs the same change to the other.
    Placard1 = std::make_unique<Placard>(content);
    registerControl(QStringLiteral("Placard1"), Placard1->widget(), 4);
    place(Placard1->widget(), 49, 269, 350, 40);
    Placard1->setEnabled(false);
    bindHelp(Placard1->widget(), QStringLiteral("The backup folder location."));
    makeButton(AutoBackLocButton, "AutoBackLocButton", QStringLiteral("Select Backup Folder:"), 4, 50, 237,
               160, 20);
    AutoBackLocButton->onAction = [this] { AutoBackLocButton_Action(); };
    bindHelp(AutoBackLocButton->widget(),
             QStringLiteral("Click to choose a folder where backup documents will be saved."));
    makeLabel(15, QStringLiteral("Maximum number of Backups:"), 4, 49, 206, 165, 16, StaticText::AlignLeft);
    // Unlike the two interval menus this list has no 0, so the smallest number of backups that can
    // be chosen is 1. The steps widen after 10: position 9 is "10", position 10 is "20" and
    // position 12 is "100".
    makePopup(AutoBackMaxPopup, "AutoBackMaxPopup", 4, 227, 204, 100, 20,
              numberRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 50, 100}));
    bindHelp(
        *AutoBackMaxPopup,
        QStringLiteral("This will save this many backup versions of each document before overwriting the "
                       "oldest backup."),
        false);
    autoBackFolderLabel = std::make_unique<StaticText>(content);
    registerControl(QStringLiteral("autoBackFolderLabel"), autoBackFolderLabel->widget(), 4);
    autoBackFolderLabel->setText(QStringLiteral("Label:"));
    autoBackFolderLabel->setMultiLine(true);
    autoBackFolderLabel->setTextAlign(StaticText::AlignLeft);
    autoBackFolderLabel->setTextFont(kSmallSystem);
    place(autoBackFolderLabel->widget(), 53, 271, 340, 36);
    makeLabel(17, QStringLiteral("Save current document every"), 4, 48, 88, 160, 16, StaticText::AlignLeft);
    // Has the same text as label 16 but belongs to the backup interval beside autoBakPopup, while
    // 16 stands beside savePopup. Only the index tells them apart.
    makeLabel(18, QStringLiteral("minutes."), 4, 345, 174, 60, 16, StaticText::AlignLeft);
    makeLabel(19, QStringLiteral("Backup current document every"), 4, 49, 174, 175, 16,
              StaticText::AlignLeft);

    // The section list's divider lines, the text between merged sections,
    // the last launch choice, the hidden splash setting and the frame of the
    // section list's font.
    makeCheck(displayLinesCheck, "displayLinesCheck", QStringLiteral("Display Lines"), 2, 50, 89, 170, 20,
              kSmallSystem);
    displayLinesCheck->onAction = [this] { displayLinesCheck_Action(); };
    bindHelp(displayLinesCheck->widget(),
             QStringLiteral("Displays dotted divider lines between Sections in List."));
    // Made after displayLinesCheck, which lies within its area, so it covers that check until
    // CreateControls lowers the frames.
    makeGroup(linesGroup, "linesGroup", QStringLiteral("Section List Divider Lines"), 2, 34, 59, 200, 135);
    bindHelp(linesGroup->widget(),
             QStringLiteral("Use this to display lines between items in the Section List."));
    // These three are children of the content widget, not of linesGroup, so they need no shift of
    // origin and are attached to page 2 themselves. They are the only radio buttons made with that
    // parent; another one added to it for a different question would join their set of choices.
    makeRadio(thinDotRadio, content, "thinDotRadio", QStringLiteral("Thin Dotted"), 2, 69, 115, 140, 20);
    makeRadio(thinSolidRadio, content, "thinSolidRadio", QStringLiteral("Thin Solid"), 2, 69, 139, 140, 20);
    makeRadio(thickSolidRadio, content, "thickSolidRadio", QStringLiteral("Thick Solid"), 2, 69, 163, 140,
              20);
    makeGroup(sectionTextDividerGroupBox, "sectionTextDividerGroupBox",
              QStringLiteral("Section Text Divider"), 2, 264, 59, 301, 251);
    bindHelp(
        sectionTextDividerGroupBox->widget(),
        QStringLiteral("This is where you control what text Quovelle inserts between Sections when you merge "
                       "them during exporting."));
    sectionDividerEdit = std::make_unique<EditField>(content);
    registerControl(QStringLiteral("sectionDividerEdit"), sectionDividerEdit->widget(), 2);
    place(sectionDividerEdit->widget(), 280, 189, 270, 22);
    sectionDividerEdit->setTextFont(kSystem);
    sectionDividerEdit->setMultiLine(false);
    sectionDividerEdit->setAcceptTabs(false);
    // The starting text uses both markers that StaticText3 explains. They are put in as plain
    // characters, and nothing is replaced here.
    sectionDividerEdit->setText(QStringLiteral("Section: <Name><r>"));
    // The handler's result goes back to the field, so this lambda must return it, unlike the
    // onAction ones.
    sectionDividerEdit->onKeyDown = [this](const QString &key) { return sectionDividerEdit_KeyDown(key); };
    bindHelp(
        sectionDividerEdit->widget(),
        QStringLiteral("This is the text that will appear between Sections when they are merged for export. "
                       "Leave blank for no division."));
    StaticText3 = std::make_unique<StaticText>(content);
    registerControl(QStringLiteral("StaticText3"), StaticText3->widget(), 2);
    StaticText3->setText(QStringLiteral(
        "This is the text that separates Sections when Sections are combined when exporting. Leave blank for "
        "no "
        "text between Sections. Use <Name> for the current Section name and <r> to insert blank lines."));
    StaticText3->setMultiLine(true);
    StaticText3->setTextAlign(StaticText::AlignLeft);
    StaticText3->setTextFont(kSmallSystem);
    place(StaticText3->widget(), 280, 89, 269, 70);
    // The fourth launch choice. It is built this late for its place in the Tab order, yet it
    // excludes the other three because it shares their parent. Its top of 167 becomes 108 inside
    // openGroup.
    makeRadio(doAllRadio, openGroup->widget(), "doAllRadio", QStringLiteral("Open all previously open files"),
              3, 47, 167, 200, 20);
    bindHelp(doAllRadio->widget(),
             QStringLiteral("With this checked, Quovelle reopens every document that was open "
                            "when you last quit."));
    // Page 0 keeps it off the tab panel, so it is registered by name but attached to no tab.
    makeCheck(splashCheck, "splashCheck", QStringLiteral("Don't Display Splash Screen"), 0, 669, 69, 220, 20,
              kSystem);
    bindHelp(splashCheck->widget(),
             QStringLiteral("Turns off Quovelle's opening 'splash' screen during launch."));
    // Beyond the window's right edge: it holds its setting, and nobody sees it.
    splashCheck->widget()->hide();
    makeGroup(sectionFontSizeGroupBox, "sectionFontSizeGroupBox", QStringLiteral("Section List Font/Size"), 2,
              34, 210, 200, 100);
    bindHelp(sectionFontSizeGroupBox->widget(),
             QStringLiteral("This sets the font and text size of the Section List."));
}

// Continues the Tab order where _CreateControls0 stops and depends on the TabPanel1 made there.
// Several controls here also lie inside frames built in the first half, such as the font menus in
// sectionFontSizeGroupBox.
void applicationPrefs::_CreateControls1()
{
    QWidget *content = contentWidget();

    // The section list's font and size, what document windows display, the
    // outside glossaries and the style of the text between sections.
    makeLabel(8, QStringLiteral("Font:"), 2, 43, 240, 50, 20, StaticText::AlignLeft);
    makeLabel(9, QStringLiteral("Size:"), 2, 43, 278, 50, 20, StaticText::AlignLeft);
    // No rows are passed for the font and size menus, so placePopup leaves both without a
    // selection.
    makePopup(sectionFontPopup, "sectionFontPopup", 2, 90, 240, 130, 20);
    makePopup(sectionSizePopup, "sectionSizePopup", 2, 90, 277, 130, 20);
    makeCheck(
        dateClockCheck, "dateClockCheck", QStringLiteral("Date/Clock"), 1, 418, 84, 130, 20, kSmallSystem,
        QStringLiteral(
            "Check to display the date and clock items in the lower right corner of document windows."));
    dateClockCheck->onAction = [this] { dateClockCheck_Action(); };
    // Frames secondsCheck from the first half as well as dateClockCheck just above, both made
    // before it. On screen secondsCheck comes second in this frame, but Tab reaches it first
    // because it was built earlier.
    makeGroup(GroupBox6, "GroupBox6", QStringLiteral("Display"), 1, 402, 56, 165, 138);
    makeCheck(
        styleInfoCheck, "styleInfoCheck", QStringLiteral("Text Styling Info"), 1, 418, 135, 130, 20,
        kSmallSystem,
        QStringLiteral(
            "This displays the font, size, and other characteristics of the selected text at the bottom "
            "of document windows."));
    makeCheck(infoDisplayCheck, "infoDisplayCheck", QStringLiteral("Live Stats"), 1, 418, 161, 130, 20,
              kSmallSystem,
              QStringLiteral(
                  "This displays character, word, and paragraph count of the current text at the bottom of "
                  "document windows when you pause typing."));
    makeCheck(
        externalGlossariesCheck, "externalGlossariesCheck", QStringLiteral("Use External Glossaries"), 1, 199,
        137, 170, 20, kSmallSystem,
        QStringLiteral("Checking this enables any glossary files in your Glossaries Folder. You must restart "
                       "Quovelle for new files to function."));
    makeLabel(10, QStringLiteral("Format Divider Using Stylesheet:"), 2, 280, 220, 270, 20,
              StaticText::AlignLeft);
    makePopup(dividerStylePopup, "dividerStylePopup", 2, 280, 245, 270, 20);
    bindHelp(*dividerStylePopup,
             QStringLiteral(
                 "Select a stylesheet that will be used to format the divider text. If you set this to a "
                 "stylesheet that isn't in the current document, the document's default style will be "
                 "used."));
    // The only makeLabel call that passes multiLine: the sentence is long for a width of 270, and
    // the height of 28 leaves room for it to wrap.
    makeLabel(20,
              QStringLiteral(
                  "(If this is set to a stylesheet that isn't in your document, the Default Stylesheet is "
                  "used.)"),
              2, 280, 273, 270, 28, StaticText::AlignLeft, true);

    // The page estimate, automatic naming of sections, the update check, the
    // variables of the text between sections and the copy made on save.
    makeGroup(pageGroupBox, "pageGroupBox", QStringLiteral("Page Calculations"), 1, 402, 210, 165, 100,
              QStringLiteral(
                  "For page count estimates, Quovelle divides the number of words in your document by the "
                  "number of words per page you enter here."));
    // Index 0 is an ordinary label, so test the result of labelAt against null and never the index
    // against 0.
    makeLabel(0, QStringLiteral("Words Per Page:"), 1, 418, 240, 130, 16, StaticText::AlignLeft);
    // No text is set here, so the field is empty after construction, in contrast to
    // sectionDividerEdit.
    pageEdit = std::make_unique<EditField>(content);
    registerControl(QStringLiteral("pageEdit"), pageEdit->widget(), 1);
    place(pageEdit->widget(), 418, 261, 130, 22);
    pageEdit->setTextFont(kSystem);
    pageEdit->setMultiLine(false);
    pageEdit->setAcceptTabs(false);
    bindHelp(pageEdit->widget(), QStringLiteral("Enter how many words (on average) are on a page. A typical "
                                                "letter-size page has about 250 words."));
    makeLabel(2, QStringLiteral("(250 is standard)"), 1, 418, 287, 130, 16, StaticText::AlignCenter);
    makeCheck(autoNameCheck, "autoNameCheck", QStringLiteral("Auto-Name New Sections"), 1, 199, 163, 170, 20,
              kSmallSystem,
              QStringLiteral(
                  "If checked, Quovelle will automatically name new Sections. Otherwise, it will prompt you "
                  "for the name."));
    makeCheck(
        autoUpdateCheck, "autoUpdateCheck", QStringLiteral("Automatically check for updates"), 3, 306, 87,
        242, 20, kSystem,
        QStringLiteral(
            "If checked, Quovelle checks for updates on launch. You should only enable this if you have "
            "a full-time Internet connection. You can manually check for updates via the 'Check for "
            "Updates' command on the Help menu."));
    // Repeats the steps of makeButton written out, so a change to makeButton does not reach this
    // button.
    checkNowButton = std::make_unique<PushButton>(content);
    registerControl(QStringLiteral("checkNowButton"), checkNowButton->widget(), 3);
    checkNowButton->setCaption(QStringLiteral("Check Now"));
    place(checkNowButton->widget(), 377, 119, 100, 20);
    setFont(checkNowButton->widget(), kSystem);
    checkNowButton->onAction = [this] { checkNowButton_Action(); };
    bindHelp(checkNowButton->widget(), QStringLiteral("This will check for new versions right now."));
    makeGroup(GroupBox1, "GroupBox1", QStringLiteral("Misc"), 0, 645, 28, 269, 140);
    // The frame starts at 645, beyond the window's width of 600, and surrounds the place of
    // splashCheck, which is hidden too. It still stands in m_controls, so CreateControls lowers it
    // with the other frames.
    GroupBox1->widget()->hide();
    sectionInsertVariableButton = std::make_unique<BevelButton>(content);
    registerControl(QStringLiteral("sectionInsertVariableButton"), sectionInsertVariableButton->widget(), 2);
    sectionInsertVariableButton->setCaption(QStringLiteral("Insert Variable:"));
    // Fits the gap between StaticText3, which ends at 159, and sectionDividerEdit, which starts at
    // 189: the button takes 161 to 183. Its right edge, 549, lines up with that of StaticText3.
    sectionInsertVariableButton->setBounds(439, 161, 110, 22);
    setFont(sectionInsertVariableButton->widget(), kSmallSystem);
    sectionInsertVariableButton->setHasMenu(true);
    sectionInsertVariableButton->onAction = [this] { sectionInsertVariableButton_Action(); };
    bindHelp(sectionInsertVariableButton->widget(),
             QStringLiteral("Use this menu to insert blank lines or the Section Name."));
    makeGroup(docSaveGroup, "docSaveGroup", QStringLiteral("On Document Save"), 4, 421, 59, 144, 60,
              QStringLiteral(
                  "For security, saves a backup copy of the file before each save. The drawback is saving "
                  "files takes longer."));
    makeCheck(saveCopyCheck, "saveCopyCheck", QStringLiteral("Save Copy"), 4, 432, 86, 117, 18, kSystem);
    // Starts checked from construction, before onOpen runs any handler.
    saveCopyCheck->setValue(true);
}

// Relies on the constructor having built every control, since the handlers are called and the menu
// is used without null tests.
void applicationPrefs::onOpen()
{
    // The controls' own Open events come before the window's.
    for (int index : {0, 1}) {
        // The calls run by pairs: date 0, time 0, date 1, time 1.
        datePopup_Open(index);
        timePopup_Open(index);
    }
    // The one handler bound here and not while building. It comes before HTMLFileTypePopup_Open,
    // so a change reported while the menu opens already reaches it, while anything done to the
    // menu during construction does not.
    HTMLFileTypePopup->onChange = [this] { HTMLFileTypePopup_Change(); };
    HTMLFileTypePopup_Open();
    sectionInsertVariableButton_Open();
    // Kept last, so that the window's own handler runs after those of the menus and the insert
    // button and has the final word on what they set.
    Event_Open();
}
