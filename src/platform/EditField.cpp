/*
 * Builds a text field and handles its look, its named menu commands and its contextual menu.
 * Private holds the state for both kinds of field: with a widget, setters store the value and pass
 * it on to the widget, while without one the stored value is all there is. Font, size and colour
 * setters all end in fieldStyleChanged, which turns stored names into real fonts through
 * drawingFont. Signals connected in the widget constructor carry document and selection changes
 * back into Private.
 */
#include "platform/EditField_p.h"

#include "platform/Application.h"
#include "platform/ContextualMenu.h"
#include "platform/MenuItem.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

namespace {

// While these are empty the desktop is asked afresh at each call. Setting them restyles no
// existing field; only fonts worked out afterwards differ.
std::optional<QFont> gTestGeneralFont;
std::optional<QFont> gTestSmallestFont;

QFont desktopGeneralFont()
{
    return gTestGeneralFont ? *gTestGeneralFont : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

QFont desktopSmallestFont()
{
    return gTestSmallestFont ? *gTestSmallestFont
                             : QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
}

// What the windows leave a small caption, in pixels: letters of this size
// on a line of this height, as the labels beside and under controls and the
// About box's four-line notice were laid out for.
constexpr int kSmallCaptionEm = 10;
constexpr int kSmallCaptionLine = 13;

bool outgrowsSmallCaption(const QFont &font)
{
    // QFontInfo measures the font actually matched, which may differ from the one requested.
    // Exceeding either limit is enough, since a font with small letters can still have a tall
    // line.
    return QFontInfo(font).pixelSize() > kSmallCaptionEm || QFontMetrics(font).height() > kSmallCaptionLine;
}

// The desktop's small font is meant for labels under and beside controls,
// but some desktops give a "smallest readable" font larger than the general
// one (the generic theme: 12 points against 9). A small label is then drawn
// a step below the general font, as small and system fonts relate. Whatever
// the desktop's sizes, the small font keeps to the line the windows leave it,
// or its captions lose their lower part.
QFont smallSystemFont()
{
    constexpr qreal kSmallToGeneral = 10.0 / 12.0;
    const QFont general = desktopGeneralFont();
    QFont small = desktopSmallestFont();
    // A font sized in pixels reports a point size of -1, so points are compared only when both
    // fonts have them. With a general font in points and a small one in pixels neither branch
    // applies, and the small font is returned unchanged.
    if (general.pointSizeF() > 0 && small.pointSizeF() > 0) {
        if (small.pointSizeF() >= general.pointSizeF()) {
            small = general;
            // With a general font of 9 points and a smallest of 12, this gives 9 * 10 / 12 = 7.5
            // points, which the loop below may lower further.
            small.setPointSizeF(general.pointSizeF() * kSmallToGeneral);
        }
        // The floor of one point ends the loop even for a font whose line never fits.
        while (small.pointSizeF() > 1 && outgrowsSmallCaption(small))
            small.setPointSizeF(small.pointSizeF() - 0.5);
    } else if (general.pixelSize() > 0) {
        small = general;
        // The smallest font's own size plays no part here: a general font of 15 pixels gives 12.5,
        // rounded to 13, before the loop shrinks it to fit.
        small.setPixelSize(qMax(1, qRound(general.pixelSize() * kSmallToGeneral)));
        while (small.pixelSize() > 1 && outgrowsSmallCaption(small))
            small.setPixelSize(small.pixelSize() - 1);
    }
    return small;
}

} // namespace

void setTestDesktopFonts(const QFont &general, const QFont &smallest)
{
    gTestGeneralFont = general;
    gTestSmallestFont = smallest;
}

void clearTestDesktopFonts()
{
    gTestGeneralFont.reset();
    gTestSmallestFont.reset();
}

QFont drawingFont(const QString &storedName, int size)
{
    QFont font;
    if (storedName.isEmpty() || storedName.compare(QLatin1String("Geneva"), Qt::CaseInsensitive) == 0 ||
        storedName.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0) {
        font = desktopGeneralFont();
    } else if (storedName.compare(QLatin1String("Monaco"), Qt::CaseInsensitive) == 0) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    } else if (storedName.compare(QLatin1String("SmallSystem"), Qt::CaseInsensitive) == 0) {
        font = smallSystemFont();
    } else {
        font = desktopGeneralFont();
        // Starting from the general font keeps its size for a stored name that comes with size 0.
        font.setFamilies({storedName});
    }
    // An explicit size also overrides the fitted size of SmallSystem, so that fitting holds only
    // when size is 0 or less.
    if (size > 0)
        font.setPointSize(size);
    return font;
}

int EditField::Private::length() const
{
    // Text may enter the widget in pieces, so what is still waiting counts as part of the length.
    return edit ? filledLength() + unfilledLength() : text.Length();
}

int EditField::Private::filledLength() const
{
    // Qt counts a closing paragraph separator even in an empty document, and display breaks are no
    // part of the field's text. "abc" with one display break counts 5, giving 5 - 1 - 1 = 3.
    return document()->characterCount() - 1 - int(displayBreaks.size());
}

QTextDocument *EditField::Private::document() const
{
    // Needs a widget; callers test edit first.
    return edit->document();
}

EditField::EditField() : d(std::make_unique<Private>())
{
    d->q = this;
    d->fieldStyleChanged();
}

EditField::EditField(QWidget *parent) : d(std::make_unique<Private>())
{
    d->q = this;
    auto *edit = new FieldTextEdit(*d, parent);
    d->edit = edit;
    edit->setTabChangesFocus(!d->takesTabs());
    edit->viewport()->setMouseTracking(true);
    d->useFieldLayout();
    QTextDocument *doc = edit->document();
    doc->setUndoRedoEnabled(false);
    // Comes before the connections below, so the first styling does not reach their handlers as a
    // change.
    d->fieldStyleChanged();
    d->fillTimer = new QTimer(edit);
    // Each timeout runs fillNextPiece once; the timer must be started again for another piece.
    d->fillTimer->setSingleShot(true);
    QObject::connect(d->fillTimer, &QTimer::timeout, edit, [this] { d->fillNextPiece(); });
    // Breaks and pairs are noted for every change, pieces of a fill included, because length()
    // depends on displayBreaks. Only the cached styles and the change report wait for a real edit.
    QObject::connect(doc, &QTextDocument::contentsChange, edit, [this](int position, int removed, int added) {
        d->noteDisplayBreaksChange(position, removed, added);
        d->notePairsChange(position, removed, added);
        // A piece of the text going in is no change of it.
        if (d->filling)
            return;
        d->shownRuns.reset();
        d->shownSelectionStyle.reset();
        d->documentChanged();
    });
    // The caret can move without a selection changing, so both signals are needed; one action may
    // therefore run checkSelection twice.
    QObject::connect(edit, &QPlainTextEdit::cursorPositionChanged, edit, [this] { d->checkSelection(); });
    QObject::connect(edit, &QPlainTextEdit::selectionChanged, edit, [this] { d->checkSelection(); });
}

EditField::~EditField()
{
    // The widget's handlers point back here, so it goes first.
    delete d->edit.data();
}

QWidget *EditField::widget() const
{
    return d->edit.data();
}

void EditField::contextualClick(int x, int y)
{
    if (!onConstructContextualMenu)
        return;
    // The chosen item is used after the popup closes, so base has to live until the action has
    // run.
    MenuItem base;
    runGuarded([this, &base, x, y] { return ConstructContextualMenu(base, x, y); });
    // The handler's result is not looked at: whether the menu opens depends only on base holding
    // items, including those the hook added.
    if (base.Count() == 0)
        return;
    QWidget *parent = d->edit ? d->edit->viewport() : nullptr;
    const QPoint global = parent ? parent->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
    MenuItem *chosen =
        runGuarded([&base, parent, global] { return ContextualMenu::Popup(base, parent, global); });
    if (chosen)
        runGuarded([this, chosen] { return ContextualMenuAction(*chosen); });
}

bool EditField::ConstructContextualMenu(MenuItem &base, int x, int y)
{
    if (m_hook)
        m_hook->AddContextualItems(base, x, y);
    return onConstructContextualMenu ? onConstructContextualMenu(base, x, y) : false;
}

bool EditField::ContextualMenuAction(MenuItem &hitItem)
{
    if (m_hook && m_hook->ContextualItemChosen(hitItem))
        return true;
    return onContextualMenuAction ? onContextualMenuAction(hitItem) : false;
}

void EditField::Private::fieldStyleChanged()
{
    // Runs without a stored font or size read as the field's.
    shownRuns.reset();
    shownSelectionStyle.reset();
    if (edit)
        document()->setDefaultFont(drawingFont(textFont, textSize));
    // Existing text is left alone, and text still waiting to be filled in counts as existing.
    if (length() > 0)
        return;
    // An empty field types in its own style.
    Busy busyScope(*this, true);
    if (edit) {
        const QTextCharFormat format = formatOf(fieldStyle());
        QTextCursor cursor(document());
        // An empty paragraph has no characters to carry a format, so both the paragraph and the
        // caret are given it.
        cursor.setBlockCharFormat(format);
        edit->setCurrentCharFormat(format);
    } else {
        text = ::StyledText();
        // An empty run keeps the style for the next text. The caret's own style is dropped as
        // well, as it would otherwise take precedence over the field's.
        text.AppendStyleRun(fieldStyle());
        caretStyle.reset();
    }
}

QString EditField::TextFont() const
{
    return d->textFont;
}

void EditField::setTextFont(const QString &font)
{
    d->textFont = font;
    d->fieldStyleChanged();
}

int EditField::TextSize() const
{
    return d->textSize;
}

void EditField::setTextSize(int size)
{
    // Negative sizes become 0, which drawingFont takes as the mapped font's own size.
    d->textSize = std::max(0, size);
    d->fieldStyleChanged();
}

Color EditField::TextColor() const
{
    return d->textColor;
}

void EditField::setTextColor(const Color &color)
{
    d->textColor = color;
    d->fieldStyleChanged();
}

bool EditField::ReadOnly() const
{
    return d->edit ? d->edit->isReadOnly() : d->readOnly;
}

void EditField::setReadOnly(bool readOnly)
{
    d->readOnly = readOnly;
    if (d->edit)
        d->edit->setReadOnly(readOnly);
}

Color EditField::BackColor() const
{
    return d->backColor;
}

void EditField::setBackColor(const Color &color)
{
    d->backColor = color;
    if (d->edit) {
        QPalette palette = d->edit->palette();
        palette.setColor(QPalette::Base, color.ToQColor());
        d->edit->setPalette(palette);
    }
}

bool EditField::Visible() const
{
    // isHidden tells only whether the widget itself was hidden; isVisible would also be false
    // while its window is not yet shown.
    return d->edit ? !d->edit->isHidden() : d->visible;
}

void EditField::setVisible(bool visible)
{
    d->visible = visible;
    if (d->edit)
        d->edit->setVisible(visible);
}

bool EditField::Enabled() const
{
    // A widget inside a disabled parent reads as disabled, even after setEnabled(true) here.
    return d->edit ? d->edit->isEnabled() : d->enabled;
}

void EditField::setEnabled(bool enabled)
{
    d->enabled = enabled;
    if (d->edit)
        d->edit->setEnabled(enabled);
}

bool EditField::MultiLine() const
{
    return d->multiLine;
}

void EditField::setMultiLine(bool multiLine)
{
    d->multiLine = multiLine;
    if (d->edit) {
        d->edit->setLineWrapMode(multiLine ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        d->edit->setVerticalScrollBarPolicy(multiLine ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        d->edit->setHorizontalScrollBarPolicy(multiLine ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        // Whether Tab is text can depend on multiLine, so this is worked out again after the new
        // value is stored.
        d->edit->setTabChangesFocus(!d->takesTabs());
    }
}

bool EditField::AcceptTabs() const
{
    return d->takesTabs();
}

void EditField::setAcceptTabs(bool accept)
{
    d->acceptTabs = accept;
    if (d->edit)
        d->edit->setTabChangesFocus(!accept);
}

int EditField::LimitText() const
{
    return d->limitText;
}

void EditField::setLimitText(int limit)
{
    // A negative limit becomes 0, meaning none; text already in the field is not cut.
    d->limitText = std::max(0, limit);
}

void EditField::SetFocus()
{
    if (d->edit)
        d->edit->setFocus(Qt::OtherFocusReason);
}

void EditField::Refresh()
{
    // The text is painted on the viewport, so updating the outer widget would not redraw it.
    if (d->edit)
        d->edit->viewport()->update();
}

void EditField::AddMenuHandler(const QString &name, std::function<bool(int index)> handler)
{
    // Names are case-folded here and in both lookups, so "Copy" and "COPY" share one entry and a
    // later handler replaces the earlier one.
    d->menuHandlers.insert(name.toCaseFolded(), std::move(handler));
}

bool EditField::HasMenuHandler(const QString &name) const
{
    return d->menuHandlers.contains(name.toCaseFolded());
}

bool EditField::RunMenuHandler(const QString &name, int index)
{
    const auto found = d->menuHandlers.constFind(name.toCaseFolded());
    // False can also come from a handler that declined; HasMenuHandler tells the two apart.
    if (found == d->menuHandlers.constEnd())
        return false;
    // A handler may replace the field's handlers while it runs.
    const std::function<bool(int)> handler = *found;
    return handler(index);
}

EditField *EditField::fromWidget(const QWidget *widget)
{
    // Only the text widget itself matches: its viewport, another widget or a null pointer gives
    // nullptr.
    const auto *edit = dynamic_cast<const FieldTextEdit *>(widget);
    return edit ? &edit->field() : nullptr;
}
