/*
 * Builds the find and replace palette and runs its commands on the field that target() returns.
 * The text boxes and check boxes are the only store of the search state: the getters and setters
 * go straight to them, and each command reads them anew. findNext() and replace() hand that state
 * to the static findIn() and replaceIn(), which take it all as arguments and so work on a given
 * field without the window. A replace acts on the current selection alone, so a find or a matching
 * selection has to come first.
 */
#include "scripting/FindWindow.h"

#include "core/scriptModuleSettings.h"
#include "platform/MsgBox.h"
#include "scripting/CustomEditField.h"
#include "scripting/ScriptWindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FindWindow::FindWindow() : Window(Kind::FloatingPalette)
{
    setTitle(QStringLiteral("Find"));
    QWidget *content = contentWidget();
    // The widgets and the layout belong to the content widget through Qt's parent links, so the
    // raw member pointers are never deleted here.
    auto *grid = new QGridLayout(content);
    m_find = new QLineEdit(content);
    m_replace = new QLineEdit(content);
    grid->addWidget(new QLabel(QStringLiteral("Find:"), content), 0, 0);
    grid->addWidget(m_find, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Replace:"), content), 1, 0);
    grid->addWidget(m_replace, 1, 1);
    auto *options = new QHBoxLayout;
    m_matchCase = new QCheckBox(QStringLiteral("Match case"), content);
    m_wholeWord = new QCheckBox(QStringLiteral("Whole word"), content);
    m_wrap = new QCheckBox(QStringLiteral("Wrap around"), content);
    m_wrap->setChecked(true);
    options->addWidget(m_matchCase);
    options->addWidget(m_wholeWord);
    options->addWidget(m_wrap);
    grid->addLayout(options, 2, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    auto *next = new QPushButton(QStringLiteral("Find Next"), content);
    auto *replaceButton = new QPushButton(QStringLiteral("Replace"), content);
    // Qt takes a single ampersand in a button caption as a shortcut marker; the doubled one shows
    // as one plain ampersand.
    auto *both = new QPushButton(QStringLiteral("Replace && Find"), content);
    next->setDefault(true);
    buttons->addWidget(replaceButton);
    buttons->addWidget(both);
    buttons->addWidget(next);
    grid->addLayout(buttons, 3, 0, 1, 2);
    connect(next, &QPushButton::clicked, this, [this] { findNext(); });
    connect(replaceButton, &QPushButton::clicked, this, [this] { replace(); });
    connect(both, &QPushButton::clicked, this, [this] { replaceAndFind(); });
    setWidth(420);
    setHeight(130);
}

FindWindow &FindWindow::shared()
{
    // QPointer turns null when the window is destroyed, so the next call builds a new one instead
    // of returning a dangling reference.
    static QPointer<FindWindow> window;
    if (!window)
        window = Window::create<FindWindow>();
    return *window;
}

QString FindWindow::findText() const
{
    return m_find->text();
}
void FindWindow::setFindText(const QString &text)
{
    m_find->setText(text);
}
QString FindWindow::replaceText() const
{
    return m_replace->text();
}
void FindWindow::setReplaceText(const QString &text)
{
    m_replace->setText(text);
}
bool FindWindow::matchCase() const
{
    return m_matchCase->isChecked();
}
void FindWindow::setMatchCase(bool on)
{
    m_matchCase->setChecked(on);
}
bool FindWindow::wholeWord() const
{
    return m_wholeWord->isChecked();
}
void FindWindow::setWholeWord(bool on)
{
    m_wholeWord->setChecked(on);
}
bool FindWindow::wrap() const
{
    return m_wrap->isChecked();
}
void FindWindow::setWrap(bool on)
{
    m_wrap->setChecked(on);
}

CustomEditField *FindWindow::target()
{
    // Null when no script window is in front; both commands test for it and beep.
    ScriptWindow *window = scriptModule.frontmostWindow();
    return window ? window->TestField : nullptr;
}

bool FindWindow::findIn(CustomEditField &field, const QString &what, bool matchCase, bool wholeWord,
                        bool wrap)
{
    if (what.isEmpty())
        return false;
    // The search starts after the selection, so a found occurrence is passed
    // by the next search.
    int line = 0;
    int index = 0;
    // Scintilla counts the selection's end in bytes, while findFirst() wants a line and an index
    // in that line, so the position is converted first. With "ab ab" and the first "ab" selected,
    // the search starts at 2 and finds the one at 3.
    field.lineIndexFromPosition(int(field.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND)), &line,
                                &index);
    // The fixed arguments mean plain text rather than a regular expression, searching forward, and
    // unfolding the found text if needed.
    return field.findFirst(what, false, matchCase, wholeWord, wrap, true, line, index, true);
}

bool FindWindow::replaceIn(CustomEditField &field, const QString &what, const QString &with, bool matchCase)
{
    // The selection must equal the search text as a whole. With "foo" sought and case ignored,
    // "Foo" is replaced but "foo " is left alone. An empty replacement is accepted.
    const QString selected = field.SelText();
    if (what.isEmpty() || selected.isEmpty() ||
        selected.compare(what, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) != 0)
        return false;
    field.setSelText(with);
    return true;
}

bool FindWindow::findNext()
{
    CustomEditField *field = target();
    if (field && findIn(*field, findText(), matchCase(), wholeWord(), wrap()))
        return true;
    Beep();
    return false;
}

bool FindWindow::replace()
{
    CustomEditField *field = target();
    if (field && replaceIn(*field, findText(), replaceText(), matchCase()))
        return true;
    Beep();
    return false;
}

bool FindWindow::replaceAndFind()
{
    // The replace result is kept first and findNext() stands left of the &&, so the search runs
    // even when nothing was replaced. With no match selected yet, this beeps, moves to the first
    // occurrence and returns false.
    const bool replaced = replace();
    return findNext() && replaced;
}
