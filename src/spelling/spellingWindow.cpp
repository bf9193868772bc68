/*
 * Keeps one floating palette that walks the front document's text and stops at a word the checker
 * rejects. Buttons and check boxes lead into findNext(), which selects the word in the field,
 * shows it in m_stBadWord and has displaySuggestions() fill the list. From then on the field's
 * selection and the shown word must agree: selectionIsShownWord() decides whether Ignore, Learn
 * and Change may act. linkedEF() looks up the field again at each use, because a walk dispatches
 * events and the document or the palette itself may go meanwhile. The palette's frame travels
 * through gSpellingWindowPosition, written by onResized() and read back by the constructor.
 */
#include "spelling/spellingWindow.h"

#include "core/GlobalsModule.h"
#include "core/GlobalsModule_recent.h"
#include "platform/Application.h"
#include "platform/CheckBox.h"
#include "platform/EditField.h"
#include "platform/GroupBox.h"
#include "platform/Keyboard.h"
#include "platform/Listbox.h"
#include "platform/MouseCursor.h"
#include "platform/MsgBox.h"
#include "platform/ProgressBar.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"
#include "spelling/spellingHost.h"
#include "spelling/spellingModule.h"
#include "spelling/spellingWalk.h"

#include <algorithm>
#include <optional>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QWidget>

namespace {

// Becomes null by itself when the window is deleted, so a stale pointer is not possible; a window
// that is closed but not yet deleted still needs the isClosed() test.
QPointer<spellingWindow> gSpellingWindow;

constexpr Color kProgressGrey = Color::FromInteger(0x666666);

// The stored frame: the palette's own "top left width height", or the
// start-up default "x,y". Nothing when it cannot be read.
std::optional<QRect> storedFrame(const QString &text, int width, int height)
{
    // One comma means the short form, which has no size of its own: "100,60" with a width of 450
    // and a height of 300 gives a frame at x 100, y 60, sized 450 by 300. Trimming lets "100, 60"
    // pass too.
    const QStringList comma = text.split(QLatin1Char(','));
    if (comma.size() == 2) {
        bool okX = false;
        bool okY = false;
        const int x = comma.at(0).trimmed().toInt(&okX);
        const int y = comma.at(1).trimmed().toInt(&okY);
        if (okX && okY)
            return QRect(x, y, width, height);
        // A text with one comma is not tried as the four-number form; a bad number ends the
        // reading here.
        return std::nullopt;
    }
    const QStringList fields = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (fields.size() != 4)
        return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = fields.at(i).toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // The text has top before left, while QRect takes x before y, hence the crossed indexes: "60
    // 100 450 300" becomes x 100, y 60. onResized() writes the same order, so the two must change
    // together.
    return QRect(values[1], values[0], values[2], values[3]);
}

// The text area of the front document; none while none is in front.
EditField *frontTextArea()
{
    spellingHost *front = spellingHost::front();
    return front ? front->spellingTextArea() : nullptr;
}

// Tests a single point against the area left free by task bars, menu bars and docks.
// applyPosition() passes the frame's top left corner, so a frame whose corner lies off the screens
// is dropped even if the rest of it would show.
bool onAScreen(const QPoint &point)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&](const QScreen *screen) { return screen->availableGeometry().contains(point); });
}

} // namespace

// A closed palette counts as none and is replaced by a new one. Since this call can create a
// window, code that only wants to reach an open palette asks exists() first.
spellingWindow *spellingWindow::instance()
{
    if (!gSpellingWindow || gSpellingWindow->isClosed())
        gSpellingWindow = Window::create<spellingWindow>();
    return gSpellingWindow;
}

bool spellingWindow::exists()
{
    return gSpellingWindow && !gSpellingWindow->isClosed();
}

void spellingWindow::registerPalette()
{
    // These callbacks ask exists() before instance(), because instance() alone would create a
    // palette just to show, hide or update it.
    setPaletteWindow(QStringLiteral("spelling"), {[] {
                                                      if (exists())
                                                          instance()->Show();
                                                  },
                                                  [] {
                                                      if (exists())
                                                          instance()->Hide();
                                                  }});
    PaletteHooks hooks;
    hooks.followFrontDocument = [] {
        if (exists())
            instance()->followFrontDocument();
    };
    setPaletteHooks(hooks);
}

void spellingWindow::reopen()
{
    spellingWindow *palette = instance();
    // Linking comes first, so the palette appears with its controls already enabled or disabled to
    // suit the front document.
    palette->followFrontDocument();
    palette->Show();
}

void spellingWindow::followFrontDocument()
{
    // A document on its way out is no longer in front.
    EditField *front = frontTextArea();
    // With no document in front this passes null to init(), which drops the old field, so
    // linkedEF() then has nothing to fall back on.
    if (front != m_linkedEF)
        init(front);
    const bool linked = linkedEF() != nullptr;
    if (!linked) {
        m_stBadWord->setText(QString());
        m_lbSuggestions->DeleteAllRows();
    }
    m_pbFindNext->setEnabled(linked);
    m_lbSuggestions->setEnabled(linked);
    m_ckSkipCaps->setEnabled(linked);
    m_ckSkipCapitalized->setEnabled(linked);
    // Ignore, Learn and Change depend on the selection as well as on the link, so they are settled
    // here, after the shown word may have been emptied.
    updateButtons();
}

spellingWindow::spellingWindow() : Window(Kind::FloatingPalette)
{
    // Read before sizing: every resize writes the frame anew.
    const QString stored = gSpellingWindowPosition;
    setTitle(QStringLiteral("Check Spelling"));
    setWidth(kWidth);
    setHeight(kHeight);
    setMinWidth(64);
    setMinHeight(64);
    setMaxWidth(32000);
    setMaxHeight(32000);
    // The controls are placed by fixed coordinates meant for a window of kWidth by kHeight, so
    // they are laid out before the stored frame may give it another size.
    layOutControls();
    applyPosition(stored);
    widget()->installEventFilter(this);
    // Without tracking, Qt reports mouse moves only while a button is held, and eventFilter()
    // would miss the pointer passing over the palette.
    contentWidget()->setMouseTracking(true);
    contentWidget()->installEventFilter(this);
}

// Defined here rather than in the header, because the unique_ptr members need the complete control
// classes to delete them and the header only declares those by name.
spellingWindow::~spellingWindow() = default;

void spellingWindow::layOutControls()
{
    QWidget *content = contentWidget();
    const QFont system = drawingFont(QStringLiteral("System"), 0);

    m_groupBox1 = std::make_unique<GroupBox>(content);
    m_groupBox1->setCaption(QStringLiteral("Unknown Word"));
    m_groupBox1->setTextFont(QStringLiteral("SmallSystem"));
    m_groupBox1->widget()->setGeometry(20, 6, 269, 60);
    setControlLocks(m_groupBox1->widget(), true, true, true, false);

    // The word is a sibling of the group box, not its child, and lies within the box's bounds. Qt
    // stacks later siblings on top, so it has to be created after the box.
    m_stBadWord = std::make_unique<StaticText>(content);
    m_stBadWord->setBold(true);
    m_stBadWord->setTextColor(Color());
    m_stBadWord->widget()->setGeometry(35, 32, 239, 20);
    setControlLocks(m_stBadWord->widget(), true, true, true, false);

    m_lbSuggestions = std::make_unique<Listbox>(content);
    m_lbSuggestions->setColumnCount(1);
    m_lbSuggestions->setHasHeading(true);
    m_lbSuggestions->setHeading(0, QStringLiteral("Suggestions"));
    m_lbSuggestions->setSelectionType(Listbox::SelectionSingle);
    m_lbSuggestions->widget()->setGeometry(20, 78, 269, 170);
    setControlLocks(m_lbSuggestions->widget(), true, true, true, true);
    m_lbSuggestions->onChange = [this] { lbSuggestions_Change(); };
    m_lbSuggestions->onDoubleClick = [this] { lbSuggestions_DoubleClick(); };

    // The helper borrows content and system by reference, which is fine while this function runs.
    // The action handler outlives it and so copies this and the method pointer. toBottom moves the
    // vertical lock from the top edge to the bottom one.
    auto button = [&](std::unique_ptr<PushButton> &target, const char *caption, int top, bool enabled,
                      bool toBottom, void (spellingWindow::*action)()) {
        target = std::make_unique<PushButton>(content);
        target->setCaption(QString::fromUtf8(caption));
        target->widget()->setFont(system);
        target->widget()->setGeometry(312, top, 120, 20);
        target->setEnabled(enabled);
        setControlLocks(target->widget(), false, !toBottom, true, toBottom);
        target->onAction = [this, action] { (this->*action)(); };
    };
    button(m_pbIgnore, "Ignore All", 14, false, false, &spellingWindow::pbIgnore_Action);
    button(m_pbLearn, "Learn", 46, false, false, &spellingWindow::pbLearn_Action);
    button(m_pbFindNext, "Find Next", 78, true, false, &spellingWindow::pbFindNext_Action);

    m_stProgressLabel = std::make_unique<StaticText>(content);
    m_stProgressLabel->setText(QStringLiteral("Escape to cancel..."));
    m_stProgressLabel->setTextColor(kProgressGrey);
    m_stProgressLabel->setTextFont(QStringLiteral("SmallSystem"));
    m_stProgressLabel->setTextAlign(StaticText::AlignLeft);
    m_stProgressLabel->widget()->setGeometry(312, 188, 120, 16);
    m_stProgressLabel->setVisible(false);
    setControlLocks(m_stProgressLabel->widget(), false, false, true, true);

    m_pBar = std::make_unique<ProgressBar>(content);
    m_pBar->widget()->setGeometry(312, 205, 120, 11);
    m_pBar->setMaximum(100);
    m_pBar->setValue(0);
    m_pBar->setVisible(false);
    setControlLocks(m_pBar->widget(), false, false, true, true);

    button(m_pbChange, "Change", 228, false, true, &spellingWindow::pbChange_Action);
    m_pbChange->setDefault(true);

    auto check = [&](std::unique_ptr<CheckBox> &target, const char *caption, int left, int width,
                     void (spellingWindow::*action)()) {
        target = std::make_unique<CheckBox>(content);
        target->setCaption(QString::fromUtf8(caption));
        target->widget()->setFont(system);
        target->widget()->setGeometry(left, 260, width, 20);
        // The value is set before the handler is attached, so ticking the box here cannot start a
        // walk on a palette still being built.
        target->setValue(true);
        setControlLocks(target->widget(), false, false, true, true);
        target->onAction = [this, action] { (this->*action)(); };
    };
    check(m_ckSkipCaps, "Skip All Caps", 20, 125, &spellingWindow::ckSkipCaps_Action);
    check(m_ckSkipCapitalized, "Skip Capitalized", 157, 132, &spellingWindow::ckSkipCapitalized_Action);
}

// Tries the stored frame, then a place over the owner window, then the middle of the primary
// screen. In the last case an area 1440 wide leaves (1440 - 450) / 2 = 495 to the left of a
// palette 450 wide.
void spellingWindow::applyPosition(const QString &stored)
{
    const std::optional<QRect> frame = storedFrame(stored, kWidth, kHeight);
    if (frame && onAScreen(frame->topLeft())) {
        setLeft(frame->left());
        setTop(frame->top());
        // A stored size is held to the window's own bounds, so a width of 10 comes back as 64.
        setWidth(std::clamp(frame->width(), MinWidth(), MaxWidth()));
        setHeight(std::clamp(frame->height(), MinHeight(), MaxHeight()));
        return;
    }
    // Like the dialogs, over the document it checks.
    if (const QWidget *owner = Window::dialogOwner()) {
        Window::placeDialog(widget(), owner);
        return;
    }
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        setLeft(area.left() + (area.width() - Width()) / 2);
        setTop(area.top() + (area.height() - Height()) / 2);
    }
}

void spellingWindow::init(EditField *field)
{
    m_linkedEF = field;
    m_linkedWidget = field ? field->widget() : nullptr;
    // Remembers that the field had a widget at all. Later a null m_linkedWidget can then be told
    // apart: destroyed if this is true, never there if it is false.
    m_linkedShown = m_linkedWidget != nullptr;
}

EditField *spellingWindow::linkedEF() const
{
    // The palette always checks the front document; the field given last
    // stands in only while no document is in front.
    if (EditField *front = frontTextArea())
        return front;
    // A shown field goes with its window; its widget tells.
    if (m_linkedShown && !m_linkedWidget)
        return nullptr;
    // Reached by a field whose widget still lives, by one that had no widget when it was linked,
    // and by null when nothing is linked.
    return m_linkedEF;
}

void spellingWindow::showProgress(bool shown)
{
    m_pBar->setVisible(shown);
    m_stProgressLabel->setVisible(shown);
    if (!shown)
        Refresh();
}

// Walks from the end of the selection to the next rejected word. There are four ways out: a word
// is found and selected, the user cancels, the text or the palette goes during the walk, or the
// end is reached and noErrors() reports it.
void spellingWindow::findNext()
{
    EditField *field = linkedEF();
    if (!field)
        return;
    m_stBadWord->setText(QString());
    m_lbSuggestions->DeleteAllRows();

    // One snapshot of the text for the whole walk; the caret moves only
    // where the walk stops.
    const QString text = field->Text();
    const int length = int(text.size());
    // Starting at the end of the selection passes the word found last: one at 10 with length 5
    // makes the walk start from 15. The minimum keeps the position inside the snapshot.
    const int s = std::min(field->SelStart() + field->SelLength(), length);
    field->setSelStart(s);
    const int start = spellingWalk::startAfter(text, s);

    WatchCursor watch;
    // While this is set, takesCancelKey() answers true and the palette claims the cancel key. The
    // guard below clears it on whichever return is taken, through a QPointer, since the palette
    // may have been destroyed by then.
    m_walking = true;
    const QPointer<spellingWindow> self(this);
    const auto walked = qScopeGuard([self] {
        if (self)
            self->m_walking = false;
    });
    const bool progress = length > kProgressAbove;
    m_lastProgressMaximum = 0;
    if (progress) {
        m_pBar->setValue(0);
        // Integer division gives the number of full steps: 5200 characters make a maximum of 10.
        // The bar is shown above kProgressAbove only, so the smallest maximum is 3001 / 500 = 6.
        m_pBar->setMaximum(length / kStep);
        m_lastProgressMaximum = length / kStep;
        showProgress(true);
    }
    // Only what is pressed during the walk stops it.
    Keyboard::UserCancelled();

    // The keys and the bar are looked at on the first step and then a few
    // times a second: redrawing and dispatching at every step took most of
    // the walk's time, and Escape is seen as soon.
    QElapsedTimer sinceLook;
    // Cancelled is the starting value because the last return in look, the one for Escape, sets no
    // reason of its own.
    enum class Why { Cancelled, TextWent, PaletteWent } why = Why::Cancelled;
    // Called by the walk as it advances; true makes it stop. The bar's value counts each call, but
    // drawing and event handling are held to one look per kLookInterval. The timer is invalid
    // until first started, so the first call does not wait.
    auto look = [&](int) {
        if (progress)
            m_pBar->setValue(m_pBar->Value() + 1);
        if (sinceLook.isValid() && sinceLook.elapsed() < kLookInterval)
            return false;
        sinceLook.start();
        if (progress)
            m_pBar->Refresh();
        Application::DoEvents(1);
        // The events just dispatched may have deleted this window, so this test must come before
        // linkedEF() or any other use of a member.
        if (!self) {
            why = Why::PaletteWent;
            return true;
        }
        // The order matters: the pointers are compared first, and field is used for its length
        // only if it is still the linked one.
        if (linkedEF() != field || field->TextLength() != length) {
            // The text went, changed or left the front under the walk:
            // what it found would no longer be where it was.
            why = Why::TextWent;
            return true;
        }
        return Keyboard::UserCancelled();
    };
    const spellingWalk::Result result =
        spellingWalk::findNext(text, start, m_ckSkipCaps->Value(), m_ckSkipCapitalized->Value(), kStep, look);
    if (result.end == spellingWalk::Result::Found) {
        const QString candidate = text.mid(result.start, result.length);
        m_stBadWord->setText(candidate);
        field->setSelStart(result.start);
        field->setSelLength(result.length);
        field->SetFocus();
        field->setScrollPosition(field->LineNumAtCharPos(result.start));
        field->Refresh();
        // Comes after both the label and the selection are set, because updateButtons() inside
        // compares the two; called earlier, it would leave Ignore and Learn disabled.
        displaySuggestions(candidate);
        if (progress)
            showProgress(false);
        return;
    }
    // The palette no longer exists here, so the function leaves before touching the bar or any
    // other member.
    if (result.end == spellingWalk::Result::Stopped && why == Why::PaletteWent)
        return;
    if (progress)
        showProgress(false);
    if (result.end == spellingWalk::Result::Stopped) {
        // After Escape the caret goes to where the walk stopped, so the next search resumes there.
        // If the text went instead, the position belongs to the old snapshot and the caret is left
        // alone.
        if (why == Why::Cancelled) {
            if (EditField *still = linkedEF())
                still->setSelStart(std::min(result.start, still->TextLength()));
        }
        return;
    }
    // The walk does not wrap round by itself. Putting the caret at the start lets the next Find
    // Next cover the text before the point where this one began.
    if (EditField *still = linkedEF())
        still->setSelStart(0);
    noErrors();
}

void spellingWindow::displaySuggestions(const QString &word)
{
    m_lbSuggestions->DeleteAllRows();
    // The word is checked again with the present settings; one that is empty or now accepted
    // leaves the list empty, but the buttons are still brought up to date.
    if (!word.isEmpty() &&
        !spellingModule::checkWord(word, m_ckSkipCaps->Value(), m_ckSkipCapitalized->Value())) {
        for (const QString &suggestion : spellingModule::returnSuggestions(word))
            m_lbSuggestions->AddRow(suggestion);
    }
    updateButtons();
    if (EditField *field = linkedEF())
        field->SetFocus();
}

bool spellingWindow::selectionIsShownWord() const
{
    EditField *field = linkedEF();
    // The length test is needed because an empty selection would otherwise match an empty label,
    // and the buttons would be enabled with no word to act on.
    return field && field->SelLength() > 0 &&
           field->SelText().compare(m_stBadWord->Text(), Qt::CaseInsensitive) == 0;
}

void spellingWindow::updateButtons()
{
    const bool matches = selectionIsShownWord();
    m_pbIgnore->setEnabled(matches);
    m_pbLearn->setEnabled(matches);
    lbSuggestions_Change();
}

void spellingWindow::noErrors()
{
    MsgBox(QStringLiteral("There are no mispelled words."));
}

void spellingWindow::pbIgnore_Action()
{
    if (EditField *field = linkedEF()) {
        // If the user has selected something else meanwhile, nothing is added, but the walk still
        // goes on. The word is taken from the field, so it keeps the case it has in the document.
        if (selectionIsShownWord())
            spellingModule::addWord(field->SelText(), false);
        findNext();
    }
}

void spellingWindow::pbLearn_Action()
{
    // Same path as pbIgnore_Action(); the true passed to addWord() is what makes it learning
    // rather than ignoring.
    if (EditField *field = linkedEF()) {
        if (selectionIsShownWord())
            spellingModule::addWord(field->SelText(), true);
        findNext();
    }
}

void spellingWindow::pbFindNext_Action()
{
    findNext();
}

void spellingWindow::pbChange_Action()
{
    EditField *field = linkedEF();
    if (!field)
        return;
    // Only the shown word is changed: a selection the user has moved
    // meanwhile is left alone and the walk goes on.
    const int row = m_lbSuggestions->ListIndex();
    // A negative row means that nothing is selected in the list. The marker row is a notice, not a
    // word, and must not end up in the text.
    if (selectionIsShownWord() && row >= 0 &&
        m_lbSuggestions->List(row) != QLatin1String(spellingModule::kNoSuggestions))
        field->setSelText(m_lbSuggestions->List(row));
    findNext();
}

void spellingWindow::lbSuggestions_Change()
{
    const int row = m_lbSuggestions->ListIndex();
    // The count is tested first, so row 0 is read only when it exists.
    const bool onlyMarker = m_lbSuggestions->ListCount() == 1 &&
                            m_lbSuggestions->List(0) == QLatin1String(spellingModule::kNoSuggestions);
    m_pbChange->setEnabled(row >= 0 && !onlyMarker && linkedEF());
}

void spellingWindow::lbSuggestions_DoubleClick()
{
    // Going through the button keeps its enabled state as the one rule for whether a change is
    // allowed.
    if (m_pbChange->Enabled())
        m_pbChange->Push();
}

void spellingWindow::ckSkipCaps_Action()
{
    // findNext() reads both check boxes itself, so a changed setting takes effect with this new
    // walk.
    findNext();
}

void spellingWindow::ckSkipCapitalized_Action()
{
    findNext();
}

// Notices a selection changed in the document at the moment the pointer reaches the palette. The
// outdated word and its suggestions are cleared, and the buttons disabled, before the user can
// click them.
void spellingWindow::mouseMove()
{
    EditField *field = linkedEF();
    if (!field || m_stBadWord->Text().isEmpty())
        return;
    if (field->SelText().compare(m_stBadWord->Text(), Qt::CaseInsensitive) != 0) {
        m_stBadWord->setText(QString());
        m_lbSuggestions->DeleteAllRows();
        updateButtons();
    }
}

void spellingWindow::onOpen()
{
    gSpellingPaletteOpen = true;
}

bool spellingWindow::onCancelClose(bool appQuitting)
{
    // A palette open at quit stays marked open, to come back at the next start.
    if (!appQuitting)
        gSpellingPaletteOpen = false;
    // Closing is not held up; the hook serves just to record the flag.
    return false;
}

void spellingWindow::onResized()
{
    // Top comes before left, as storedFrame() expects: "60 100 450 300" is a palette at x 100, y
    // 60.
    gSpellingWindowPosition = QStringLiteral("%1 %2 %3 %4").arg(Top()).arg(Left()).arg(Width()).arg(Height());
}

// A palette moved aside comes back there, as one resized does.
void spellingWindow::onMoved()
{
    onResized();
}

bool spellingWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
        mouseMove();
    // The event is only observed and still goes on to the base class, so the controls get their
    // mouse input as usual.
    return Window::eventFilter(watched, event);
}
