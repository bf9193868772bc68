#pragma once

#include "platform/Color.h"
#include "platform/StyledText.h"

#include <functional>
#include <memory>
#include <QByteArray>
#include <QString>

class MenuItem;
class QFont;
class QWidget;

// A layer that another part of the program puts around a field's
// contextual menu without deriving from it: its items come first, and the
// items it added come back to it, so the field's handlers see the rest.
class EditFieldHook
{
public:
    virtual ~EditFieldHook() = default;
    // Runs on the empty base before onConstructContextualMenu fills it.
    virtual void AddContextualItems(MenuItem &base, int x, int y) = 0;
    // True when the item was the layer's own and has been carried out;
    // any other goes on to onContextualMenuAction.
    virtual bool ContextualItemChosen(MenuItem &hitItem) = 0;
};

// A styled text field with one interface and two homes. A field made with a
// parent widget is shown: it edits in a text widget owned by that parent. A
// field made without one is a work field: it keeps its text and runs in a
// StyledText, so passes over a whole book never fill or lay out a widget.
//
// Both homes speak the system's text model: CR ends a paragraph, and every
// other character (TAB, LF, character 0) is kept as it is. Positions and
// lengths are QString indexes of Text(), 0-based.
//
// Events fire in both homes, for the user's edits and for the program's alike:
// onTextChange once per operation that changes characters, and for each
// setText (style-only changes do not count, nor styled text or style data
// put over the same characters: whoever restyles says so itself),
// onSelChange whenever the selection's start or length ends up different
// from what it was.
class EditField
{
public:
    // A work field, with no widget.
    EditField();
    // A shown field inside parent.
    explicit EditField(QWidget *parent);
    virtual ~EditField();
    EditField(const EditField &) = delete;
    EditField &operator=(const EditField &) = delete;

    // The widget of a shown field, for the window's layout; nullptr in a work field.
    QWidget *widget() const;

    QString Text() const;
    // The length of Text() and one of its characters, without making the
    // text: a glance at a book-length field costs no copy of it. A position
    // outside the text gives QChar().
    int TextLength() const;
    QChar CharacterAt(int pos) const;
    // The characters from start for length positions counted as code points:
    // a pair of surrogates is one character. A field that holds no pair
    // answers from the length alone; the range is clipped to the text.
    int CodePointCount(int start, int length) const;
    // The position one character after pos, and one before it, a character
    // being what a reader sees as one (a grapheme: a letter with its
    // accents, an emoji with its skin tone, a flag); both stay within the text.
    int NextCharacterPos(int pos) const;
    int PreviousCharacterPos(int pos) const;
    // Discards the styles: the text takes the field's own font, size and
    // colour. Reports a text change even when the characters are the same.
    void setText(const QString &text);
    // The style runs alone, serialised: each run's character offset and its
    // attributes, in order. SetTextAndStyle puts a text in and lays such runs
    // back over it by offset (clipped to the text; text before the first run
    // takes its style), in one change that keeps the selection as far as the
    // text reaches; data that cannot be read leaves the text in the field's
    // own style. Made for edits that keep the text's length, so the runs
    // fall where they were.
    QByteArray TextStyleData() const;
    void SetTextAndStyle(const QString &text, const QByteArray &styleData);
    // A copy of the field's runs; neighbouring runs of one style read as one
    // and empty runs are left out (an empty field gives one empty run in the
    // style it was last given). Changes to the copy reach the field only
    // through setStyledText.
    ::StyledText StyledText() const;
    // Replaces text and styles in one pass; the selection goes to the start.
    void setStyledText(const ::StyledText &styled);
    // Appending keeps the selection where it is.
    void AppendText(const QString &text);
    void AppendStyleRun(const StyleRun &run);
    void AppendStyledText(const ::StyledText &styled);

    // A snapshot of the text and its styles that costs nothing to take,
    // however long the text: a shown field keeps the way back from the
    // present instead of a copy, and makes the copy only when it is asked
    // for. Taking one ends the one before; replacing the whole text keeps it.
    void TakeSnapshot();
    void DropSnapshot();
    bool HasSnapshot() const;
    // The length, text and runs at the snapshot; the present's without one.
    int SnapshotLength() const;
    QString SnapshotText() const;
    ::StyledText SnapshotStyledText() const;
    // Puts the text and styles of the snapshot back, as one change, and ends
    // it; the caret goes to the start.
    void RestoreSnapshot();

    int SelStart() const;
    // Moves the caret to start, with nothing selected.
    void setSelStart(int start);
    int SelLength() const;
    // Selects length characters from SelStart (clipped to the text).
    void setSelLength(int length);
    QString SelText() const;
    // The selection with its runs, as a copy takes it; nothing selected
    // gives an empty text in the style there.
    ::StyledText SelStyledText() const;
    // Replaces the selection, or inserts at the caret, leaving the caret after
    // the new text. The new text takes the style of the first replaced
    // character; with nothing selected, the style last given to the caret,
    // else that of the character before it (a paragraph break included),
    // else, at the very start, that of the first character.
    void setSelText(const QString &text);
    // The same with styled text, which keeps its own runs.
    void InsertStyledText(const ::StyledText &styled);
    void SelectAll();

    // The selection's style. On an empty selection: the style typing would
    // take (setting it changes that style only). On a mixed selection: the
    // font is "" and the size -1; bold, italic and underline are true only
    // when every character has them; the colour is the first character's.
    // Paragraph breaks do not count. Writing the mixed signals back ("" or a
    // negative size) leaves fonts or sizes as they are.
    bool SelBold() const;
    void setSelBold(bool value);
    bool SelItalic() const;
    void setSelItalic(bool value);
    bool SelUnderline() const;
    void setSelUnderline(bool value);
    Color SelTextColor() const;
    void setSelTextColor(const Color &value);
    QString SelTextFont() const;
    void setSelTextFont(const QString &value);
    int SelTextSize() const;
    void setSelTextSize(int value);
    // Unless every character already has it, all get it; otherwise none.
    void ToggleSelectionBold();
    void ToggleSelectionItalic();
    void ToggleSelectionUnderline();

    // The field's own style, taken by text set through setText and by runs
    // without a font (or with size 0).
    QString TextFont() const;
    void setTextFont(const QString &font);
    int TextSize() const;
    void setTextSize(int size);
    Color TextColor() const;
    void setTextColor(const Color &color);

    bool ReadOnly() const;
    void setReadOnly(bool readOnly);
    Color BackColor() const;
    void setBackColor(const Color &color);
    bool Visible() const;
    void setVisible(bool visible);
    bool Enabled() const;
    void setEnabled(bool enabled);
    // A one-line field leaves Return and Enter to its window (after KeyDown).
    bool MultiLine() const;
    void setMultiLine(bool multiLine);
    // Without AcceptTabs, Tab moves the focus and never reaches KeyDown. A
    // field takes Tab as text when it has several lines and moves on from
    // one line, as dialogs do, unless set otherwise.
    bool AcceptTabs() const;
    void setAcceptTabs(bool accept);
    // Typing and pasting stop at this many characters, text the program
    // sets is kept whole; 0 = no limit.
    int LimitText() const;
    void setLimitText(int limit);
    void SetFocus();
    void Refresh();

    void Cut();
    void Copy();
    void Paste();
    void Clear();

    // Lines: a shown field counts the lines as laid out on screen; a work
    // field counts paragraphs. Both are 0-based, and both agree whenever no
    // paragraph wraps. A line past the last gives the end of the text.
    int LineNumAtCharPos(int pos) const;
    int CharPosAtLineNum(int line) const;
    // The characters of the paragraph that holds pos, its break not counted:
    // what text put there joins. A shown field counts its display breaks,
    // which are laid out with the paragraph.
    int ParagraphLengthAt(int pos) const;
    // The top visible line; a work field only remembers it.
    int ScrollPosition() const;
    void setScrollPosition(int line);

    std::function<void()> onTextChange;
    std::function<void()> onSelChange;
    // Raised in a shown field just before the user's typing, deleting,
    // pasting or dropping changes the text, while the old text is still
    // there to keep; the program's own edits do not raise it.
    std::function<void()> onBeforeUserEdit;
    // The key as text: Return chr(13), Enter chr(3), Escape chr(27) (also
    // Ctrl+.), Tab chr(9), Backspace chr(8), forward Delete chr(127), arrows
    // left, right, up, down chr(28) to chr(31), Home chr(1), End chr(4), Page
    // Up chr(11), Page Down chr(12), Help (F1) chr(5); other keys as typed
    // (with Ctrl held, the key's own character). Returning true swallows it.
    std::function<bool(const QString &key)> onKeyDown;
    // Text pasted or dropped into the field passes through this first, as
    // plain text, so a field that refuses keys takes none of them by paste.
    std::function<QString(const QString &text)> pasteFilter;
    // Field coordinates; returning true keeps the click from the field.
    std::function<bool(int x, int y)> onMouseDown;
    // The pointer moved over the field, a button held or not (field coordinates).
    std::function<void(int x, int y)> onMouseMove;
    // The pointer came over the field; a disabled field reports it too.
    std::function<void()> onMouseEnter;

    // The character position nearest to a point in field coordinates (those
    // of onMouseDown), clipped to the text. A work field lays nothing out: 0.
    int CharPosAtXY(int x, int y) const;
    // A press in the field (one that onMouseDown kept included) that has not
    // been released yet, and whether it began on the selected text: moving
    // on from there carries the selected text away.
    bool MouseHeld() const;
    bool DraggingSelection() const;
    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;

    // Menu commands of the field itself, by item name (any case): while it
    // has the keyboard focus they are asked before its window's handlers,
    // and one that returns false lets the command go on to them.
    // onEnableMenuItems runs while it has the focus whenever the menus are
    // enabled, after the menu bar's own pass and before the window's rule.
    void AddMenuHandler(const QString &name, std::function<bool(int index)> handler);
    bool HasMenuHandler(const QString &name) const;
    // False when the field has no handler of that name.
    bool RunMenuHandler(const QString &name, int index = -1);
    std::function<void()> onEnableMenuItems;
    // The field a widget is the text area of; nullptr for any other widget.
    static EditField *fromWidget(const QWidget *widget);

    // The contextual menu. A field with onConstructContextualMenu bound
    // builds its own afresh at each contextual click, in place of the
    // desktop's: the handler fills an empty base item, the menu shows when
    // the base holds items, and the chosen item goes to
    // onContextualMenuAction. x and y are field coordinates.
    std::function<bool(MenuItem &base, int x, int y)> onConstructContextualMenu;
    std::function<bool(MenuItem &hitItem)> onContextualMenuAction;
    // Opens the menu as a contextual click at the point does.
    void contextualClick(int x, int y);
    // A field class adds its own layer around the handlers by overriding
    // these; by default they raise the two events.
    virtual bool ConstructContextualMenu(MenuItem &base, int x, int y);
    virtual bool ContextualMenuAction(MenuItem &hitItem);
    // The field owns its hook, which goes with it; a new hook replaces the
    // one before. The hook acts only where a contextual menu is bound.
    void setHook(std::unique_ptr<EditFieldHook> hook);
    EditFieldHook *hook() const;

    struct Private;

private:
    std::unique_ptr<Private> d;
    // After d, so it goes first: a hook may speak of the field as it ends.
    std::unique_ptr<EditFieldHook> m_hook;
};

// The font this desktop draws a stored font name with: Geneva, System and no
// name as the desktop's sans font, Monaco as its monospace font, SmallSystem
// as its small font; other names as they are. A size of 0 or less keeps the
// mapped font's own size.
QFont drawingFont(const QString &storedName, int size);

// Lets tests stand in for the desktop's general and smallest readable fonts,
// as another desktop would give them; clearTestDesktopFonts ends it.
void setTestDesktopFonts(const QFont &general, const QFont &smallest);
void clearTestDesktopFonts();
