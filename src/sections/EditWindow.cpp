/*
 * Shows a read-only copy of one document section and searches within it. w and sectionName must be
 * set before the first activation, which has the document store its shown text, finds the section
 * by name and copies it into wpText. Later activations renew only the title. Access to the
 * document goes through document(), which is null once that window has closed. Searches use gFind,
 * which the find dialog and other windows share.
 */
#include "sections/EditWindow.h"

#include "core/DocumentModel.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_recent.h"
#include "core/menuItems.h"
#include "core/TextClass.h"
#include "platform/BevelButton.h"
#include "platform/Canvas.h"
#include "platform/EditField.h"
#include "platform/Listbox.h"
#include "platform/MenuItem.h"
#include "platform/MsgBox.h"
#include "platform/PushButton.h"
#include "platform/RadioButton.h"
#include "platform/StaticText.h"
#include "text/FindDialog.h"
#include "text/FindReplaceModule.h"
#include "text/TextHost.h"

#include <QWidget>

EditWindow::EditWindow() : Window(Kind::Document)
{
    setTitle(QStringLiteral("Untitled"));
    // Height counts the frame and contentHeight does not. If the frame takes 22, the window is
    // made 322 high to leave the content its 300.
    const int frame = Height() - contentHeight();
    setWidth(kDesignWidth);
    setHeight(kDesignHeight + frame);

    QWidget *content = contentWidget();
    wpText = std::make_unique<EditField>(content);
    wpText->setMultiLine(true);
    wpText->setAcceptTabs(true);
    wpText->setReadOnly(true);
    wpText->setTextFont(QStringLiteral("Monaco"));
    wpText->setTextSize(12);
    wpText->setTextColor(Color());
    wpText->setBackColor(RGB(255, 255, 255));
    // Reaches one pixel past the content's left, top and right edges (-1 + 502 = 501 against 500)
    // and ends at 286. The mark starts at 284 and so overlaps it by two pixels.
    wpText->widget()->setGeometry(-1, -1, 502, 287);
    setControlLocks(wpText->widget(), true, true, true, true);

    Canvas1 = std::make_unique<Canvas>(content);
    Canvas1->setBounds(0, 284, 16, 16);
    setControlLocks(Canvas1->widget(), true, false, false, true);

    StaticText1 = std::make_unique<StaticText>(content);
    StaticText1->widget()->setGeometry(22, 286, 100, 13);
    StaticText1->setTextFont(QStringLiteral("SmallSystem"));
    StaticText1->setText(QStringLiteral("View Only"));
    setControlLocks(StaticText1->widget(), true, false, false, true);

    // The mark and the words lie over the text area's bottom edge.
    Canvas1->widget()->raise();
    StaticText1->widget()->raise();
    Canvas1_Open();
    AddMenuHandlers();
}

EditWindow::~EditWindow() = default;

QString EditWindow::viewTitle(const Window &document, const QString &section)
{
    return document.Title() + QLatin1Char(':') + section;
}

// The QPointer turns null only on deletion, so isClosed is asked as well. Callers must test the
// result for null.
TextHost *EditWindow::document() const
{
    return w && !w->isClosed() ? TextHost::ofWindow(w.data()) : nullptr;
}

void EditWindow::retitle()
{
    if (document())
        setTitle(viewTitle(*w, sectionName));
}

int EditWindow::sectionRow() const
{
    TextHost *doc = document();
    if (!doc)
        return -1;
    // An exact match has to win. With sections "Notes" and "notes", a search that ignored case
    // from the start would give the first one's row for both names.
    const Listbox &list = doc->sectionList();
    // Names are unique in a document, but letter case may tell two apart.
    for (int row = 0; row < list.ListCount(); ++row) {
        if (list.List(row) == sectionName)
            return row;
    }
    for (int row = 0; row < list.ListCount(); ++row) {
        if (list.List(row).compare(sectionName, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

// Needs an open document; onActivate checks that before calling.
void EditWindow::loadSection()
{
    // The document's text area may hold newer text than the section's record.
    TextHost *doc = document();
    doc->storeShownText();
    const DocumentModel &model = doc->hostDocument();
    // The model's sections are counted from 1, so row 0 is theText[1]. A missing row, -1, becomes
    // 0 and is turned away by the test below.
    const int n = sectionRow() + 1;
    if (n < 1 || n >= model.theText.size() || !model.theText.at(n))
        return;
    showSection(*model.theText.at(n));
}

// The text goes in first, because the selection and scroll position are places in it. A section
// without styled text is shown from its plain text.
void EditWindow::showSection(const TextClass &section)
{
    if (section.sText)
        wpText->setStyledText(*section.sText);
    else
        wpText->setText(section.text);
    wpText->setSelStart(section.selStart);
    wpText->setSelLength(section.selLength);
    // A stored position of 0 leaves the field wherever setting the selection has put it.
    if (section.scrollPosition != 0)
        wpText->setScrollPosition(section.scrollPosition);
}

void EditWindow::Canvas1_Open()
{
    Canvas1->setBackdrop(iCantEdit);
}

void EditWindow::onOpen()
{
    firstOpen = true;
}

void EditWindow::onActivate()
{
    // A document that has closed keeps nothing this window could show.
    if (!document())
        return;
    retitle();
    if (firstOpen) {
        // Cleared before loading, so a further activation during the load cannot start a second
        // one. From then on the copy stays as it was taken.
        firstOpen = false;
        loadSection();
    }
}

void EditWindow::onClose()
{
    removeWindowMenu(this);
    // A closed document gives row -1, so document() is not null when the row's italic is taken
    // off.
    const int row = sectionRow();
    if (row >= 0)
        document()->sectionList().setCellItalic(row, 0, false);
}

void EditWindow::onEnableMenuItems()
{
    if (MenuItem *item = FileClose())
        item->setEnabled(true);
    // Select All is offered only while it would change something: not for an empty text, nor when
    // all of it is selected already.
    if (MenuItem *item = EditSelectAll()) {
        const int length = int(wpText->Text().size());
        item->setEnabled(length > 0 && wpText->SelLength() != length);
    }
    if (MenuItem *item = UtilitiesFind())
        item->setEnabled(true);
    // Find Again stays untouched here until there is something to find.
    if (!gFind.isEmpty()) {
        if (MenuItem *item = UtilitiesFindAgain()) {
            item->setText(QStringLiteral("Find Again"));
            item->setEnabled(true);
        }
    }
}

void EditWindow::AddMenuHandlers()
{
    bindMenuHandler(QStringLiteral("FileClose"), [this](int) { return _FileClose_Action(); });
    bindMenuHandler(QStringLiteral("EditSelectAll"), [this](int) { return _EditSelectAll_Action(); });
    bindMenuHandler(QStringLiteral("UtilitiesFind"), [this](int) { return _UtilitiesFind_Action(); });
    bindMenuHandler(QStringLiteral("UtilitiesFindAgain"),
                    [this](int) { return _UtilitiesFindAgain_Action(); });
}

bool EditWindow::_FileClose_Action()
{
    Close();
    return true;
}

bool EditWindow::_EditSelectAll_Action()
{
    wpText->setSelStart(0);
    wpText->setSelLength(int(wpText->Text().size()));
    return true;
}

bool EditWindow::_UtilitiesFind_Action()
{
    // Asked once and kept, so the conversions before and after the search stay paired.
    const bool inDocument = document();
    if (inDocument)
        FindReplaceModule::convertFindCodes(false);
    // Only finding in this one section is offered here.
    FindDialog *dialog = FindDialog::instance();
    dialog->ReplaceEdit->setEnabled(false);
    dialog->Label[1]->widget()->setEnabled(false);
    dialog->InsertMenu[1]->setEnabled(false);
    dialog->RadioAll->setEnabled(false);
    dialog->ButtonReplaceAll->setEnabled(false);
    dialog->RadioLimit->setValue(true);
    dialog->ShowModal();
    // The dialog leaves its answer in globals. Cancel, or an empty find text, ends the command
    // without a search, and true still reports the menu item as handled.
    if (gFindPressed.compare(QStringLiteral("Cancel"), Qt::CaseInsensitive) == 0 || gFind.isEmpty())
        return true;
    // The codes stand for their characters while the search runs, and rest
    // as codes again afterwards.
    if (inDocument)
        FindReplaceModule::convertFindCodes(true);
    find();
    if (inDocument)
        FindReplaceModule::convertFindCodes(false);
    return true;
}

bool EditWindow::_UtilitiesFindAgain_Action()
{
    // The find text as it stands: after a search in a document window its
    // "^p" and "^t" are searched for as they are.
    find();
    return true;
}

// Starting one past the selection lets repeated calls step onward. In "abcabc" with "abc" selected
// at 0, the search from 1 finds 3; the next, from 4, finds nothing and goes round to 0. A sole
// occurrence is thus found again, and a miss leaves the selection alone.
void EditWindow::find()
{
    if (gFind.isEmpty())
        return;
    const QString text = wpText->Text();
    // From the character after the one at the selection's start.
    qsizetype found = text.indexOf(gFind, qsizetype(wpText->SelStart()) + 1, Qt::CaseInsensitive);
    if (found < 0)
        found = text.indexOf(gFind, 0, Qt::CaseInsensitive);
    if (found < 0) {
        MsgBox(QStringLiteral("Sorry, the text was not found."));
        return;
    }
    wpText->setSelStart(int(found));
    wpText->setSelLength(int(gFind.size()));
}
