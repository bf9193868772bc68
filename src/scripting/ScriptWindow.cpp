/*
 * Lays out a script window as an information strip, a run button and an editing field, and ties
 * the field's signals and callbacks to the TestField_ methods. The constructor builds and
 * connects; onOpen() then settles the font and calls TestField_Open(), which loads the completion
 * words, the settings and the syntax definition. Font and highlight settings live in scriptModule
 * and the menu bar is shared, so neither belongs to one window. The field's dirty state drives
 * both the modified mark and the question asked on closing.
 */
#include "scripting/ScriptWindow.h"

#include "core/applicationResources.h"
#include "core/brixLibrary.h"
#include "core/scriptModuleSettings.h"
#include "platform/FontAvailability.h"
#include "platform/MessageDialog.h"
#include "platform/MsgBox.h"
#include "platform/Picture.h"
#include "scripting/CustomEditField.h"
#include "scripting/HighlightDefinition.h"
#include "scripting/PaTrie.h"
#include "scripting/ScriptMenuBar.h"
#include "scripting/scriptTables.h"
#include "scripting/scriptWindowWidth.h"
#include "scripting/SimpleEditFieldControls.h"

#include <QColor>
#include <QFont>
#include <QMainWindow>
#include <QPixmap>
#include <QToolButton>

namespace {

constexpr int kHeight = 600;
constexpr int kStripHeight = 18;
constexpr int kButtonWidth = 100;

const QColor kCaretLineColour(0xEE, 0xEE, 0xEE);
const QColor kAlternateLineColour(0xED, 0xF3, 0xFF);

// Script keywords, then the names of script commands; "return" is there
// twice and held once.
const char kCompletionWords[] =
    "loop array boolean module byref byval call next case nil catch not class object color const private "
    "declare protected dim public raise double redim downto return else return elseif select end self "
    "exception single exit static false step finally string function then handles true implements until "
    "wend inherits while integer assigns extends paramarray appendText askSaveFile contains "
    "deleteAllSections deleteSection duplicateSection findAndReplace getClipboard getSectionList "
    "getSectionText getSelectedText isNumber joinSections joinArray newDocument newSection pad "
    "rearrangeSections renameSection returnChar setClipboard setSectionText splitString switchSection "
    "tabChar today typeText";

} // namespace

ScriptWindow::ScriptWindow() : Window(Kind::Document)
{
    setMenuBar(&ScriptMenuBar::shared());
    setTitle(QStringLiteral("Untitled Script 1.qvsc"));
    setMinWidth(64);
    setMinHeight(64);
    setMaxWidth(32000);
    setMaxHeight(32000);
    setWidth(kScriptWindowWidth);
    setHeight(kHeight);

    QWidget *content = contentWidget();
    fieldInfo = new SimpleEditFieldControls(content);
    fieldInfo->setGeometry(0, 0, kScriptWindowWidth - kButtonWidth, kStripHeight);
    setControlLocks(fieldInfo, true, true, true, false);

    TestField = new CustomEditField(content);
    TestField->setObjectName(QStringLiteral("TestField"));
    // The field starts below the 18-unit strip and is 600 - 18 = 582 high, so the two fill the
    // window's height exactly.
    TestField->setGeometry(0, kStripHeight, kScriptWindowWidth, kHeight - kStripHeight);
    setControlLocks(TestField, true, true, true, true);

    runScriptButton = new QToolButton(content);
    runScriptButton->setText(QStringLiteral("Run Script"));
    // A click on the button leaves the focus in the field, so typing can go on and the field's
    // menu handlers stay in force.
    runScriptButton->setFocusPolicy(Qt::NoFocus);
    runScriptButton->setGeometry(kScriptWindowWidth - kButtonWidth, 0, kButtonWidth, kStripHeight);
    QFont small = runScriptButton->font();
    // Two points smaller, but never below 7: 11 gives 9 and 8 gives 7. A font sized in pixels
    // reports -1 and also ends at 7.
    small.setPointSizeF(qMax(7.0, small.pointSizeF() - 2));
    runScriptButton->setFont(small);
    setControlLocks(runScriptButton, false, true, true, false);

    TestField->backgroundForLine = [this](int line, QColor &colour) {
        return TestField_UseBackgroundColorForLine(line, colour);
    };
    TestField->ruleBelowLine = [this](int line) { return TestField_PaintBelowLine(line); };
    connect(TestField, &CustomEditField::selChanged, this, &ScriptWindow::TestField_SelChanged);
    // Both signals are needed: the dirty state can change without a change of text, as when
    // clearDirty() marks it saved, and the text can change while the field is already dirty. The
    // argument is ignored because the slot asks the field itself.
    connect(TestField, &CustomEditField::dirtyChanged, this, [this](bool) { TestField_TextChanged(); });
    connect(TestField, &QsciScintilla::textChanged, this, &ScriptWindow::TestField_TextChanged);
    connect(TestField, &CustomEditField::gutterClicked, this, &ScriptWindow::TestField_GutterClicked);
    connect(TestField, &CustomEditField::mouseMovedAt, this, &ScriptWindow::TestField_MouseMove);
    connect(runScriptButton, &QToolButton::clicked, this, &ScriptWindow::runScriptButton_Action);
    setControlEnableMenuItems(TestField, [this] { TestField_EnableMenuItems(); });

    // Cut, Copy, Paste, Clear and Select All are the field's own while it
    // has the focus.
    bindControlMenuHandler(TestField, QStringLiteral("EditCut"),
                           [this](int) { return TestField->cut(), true; });
    // copy() returns nothing, so the comma operator supplies the handler's true result; cut and
    // paste do the same.
    bindControlMenuHandler(TestField, QStringLiteral("EditCopy"),
                           [this](int) { return TestField->copy(), true; });
    bindControlMenuHandler(TestField, QStringLiteral("EditPaste"),
                           [this](int) { return TestField->paste(), true; });
    bindControlMenuHandler(TestField, QStringLiteral("EditClear"), [this](int) {
        TestField->removeSelectedText();
        return true;
    });
    bindControlMenuHandler(TestField, QStringLiteral("EditSelectAll"), [this](int) {
        TestField->selectAll();
        return true;
    });
    AddMenuHandlers();
}

// Defined here, where PaTrie is a complete type, as std::unique_ptr needs for deleting it.
ScriptWindow::~ScriptWindow() = default;

void ScriptWindow::onOpen()
{
    // Each window makes this call, but the shared bar takes the list only once.
    ScriptMenuBar::shared().fillFontMenu(installedFontFamilies());
    // An empty name and a size of 0 mean not chosen yet. The defaults go into scriptModule, so
    // later windows find them set and a choice already made is kept. This must precede
    // TestField_Open(), whose applySettings() reads both values.
    if (scriptModule.fontName.isEmpty())
        scriptModule.fontName = pickAvailableFont(defaultFontList());
    if (scriptModule.fontSize == 0)
        scriptModule.fontSize = 14;
    TestField_Open();
}

void ScriptWindow::TestField_Open()
{
    MyAutocomplete = std::make_unique<PaTrie>();
    // The split keeps empty parts, so the words must be parted by exactly one space. Adjacent
    // literals join without one, hence the space closing each line of the list but the last:
    // without it, "private" and "declare" would become a single word.
    for (const QString &word : QString::fromLatin1(kCompletionWords).split(QLatin1Char(' ')))
        MyAutocomplete->addKey(word.trimmed());
    // The field keeps only this raw pointer, while the window owns the words. Replacing
    // MyAutocomplete therefore calls for setting the pointer again before the field next completes
    // a word.
    TestField->setAutocomplete(MyAutocomplete.get());
    applySettings();

    HighlightDefinition definition;
    // A failed load leaves the definition at its defaults, with no words and a double quote as the
    // string delimiter. The window still opens with that after the message.
    if (!definition.loadFromXml(ZEZavuredefinition()))
        MsgBox(QStringLiteral("Error loading syntax definition!"));
    TestField->setSyntaxDefinition(definition);

    TestField->setFocus();
    TestField->ClearDirtyLines();
    SetWindowModified(TestField->IsDirty());
}

void ScriptWindow::applySettings()
{
    TestField->setDisplayInvisibleCharacters(scriptModule.showInvisibles);
    TestField->setTextFont(scriptModule.fontName, scriptModule.fontSize);
    // The line highlight options are not handed to the field; the callbacks read them from
    // scriptModule when asked about a line. Invalidating the lines makes a changed option show.
    TestField->InvalidateAllLines();
}

void ScriptWindow::SetWindowModified(bool modified)
{
    setModified(modified);
}

// True keeps the window open, false lets it close. A clean field closes without a question.
bool ScriptWindow::onCancelClose(bool appQuitting)
{
    Q_UNUSED(appQuitting)
    if (!TestField->IsDirty())
        return false;
    MessageDialog d;
    d.setIcon(MessageDialog::Caution);
    d.setMessage(QStringLiteral("Do you want to save changes to this document before closing?"));
    d.setExplanation(QStringLiteral("If you don't save, your changes will be lost."));
    d.ActionButton().setCaption(QStringLiteral("Save"));
    d.AlternateActionButton().setCaption(QStringLiteral("Don't Save"));
    d.AlternateActionButton().setVisible(true);
    d.CancelButton().setVisible(true);
    const MessageDialog::Button *pressed = d.ShowModalWithin(this);
    // Saving lets the window close only if save() reports success and the field is clean
    // afterwards. If save() returns false, the result is true and the text stays open.
    if (pressed == &d.ActionButton())
        return !(save() && !TestField->IsDirty());
    if (pressed == &d.AlternateActionButton())
        return false;
    // Cancel, or any result other than the two buttons above, keeps the window.
    return true;
}

void ScriptWindow::TestField_SelChanged(int line, int column, int length)
{
    QString position = QString::number(line) + QLatin1Char(':') + QString::number(column);
    if (length > 0)
        position += QStringLiteral(" (") + QString::number(length) + QLatin1Char(')');
    fieldInfo->setTextSelectionInfo(position);
    lastLine = line;
}

void ScriptWindow::TestField_TextChanged()
{
    // A change of text may also leave the field clean, as setting the whole text does, so the mark
    // follows IsDirty() instead of being switched on.
    SetWindowModified(TestField->IsDirty());
}

bool ScriptWindow::TestField_UseBackgroundColorForLine(int lineIndex, QColor &colour) const
{
    // The caret line is tested first and so wins over the alternate colour. Line indexes count
    // from 0, so shading falls on the first, third and fifth lines; with both options on and the
    // caret on index 4, that line gets the caret colour. On false, colour is left untouched.
    if (scriptModule.currentLineHighlight && lineIndex == TestField->CaretLine()) {
        colour = kCaretLineColour;
        return true;
    }
    if (scriptModule.alternateLineHighlight && lineIndex % 2 == 0) {
        colour = kAlternateLineColour;
        return true;
    }
    return false;
}

bool ScriptWindow::TestField_PaintBelowLine(int lineIndex) const
{
    // The same condition as the caret line's background, so the rules and the shade appear
    // together.
    return scriptModule.currentLineHighlight && lineIndex == TestField->CaretLine();
}

void ScriptWindow::TestField_GutterClicked(int lineIndex)
{
    if (!errorList)
        return;
    // Errors are keyed by line index from 0, and 0 as the value means the line has none; the strip
    // then keeps its text.
    const int number = errorList->value(lineIndex, 0);
    if (number > 0)
        fieldInfo->setText(scriptErrorMessage(number));
}

void ScriptWindow::TestField_EnableMenuItems()
{
    MenuItem *comment = item("EditComment");
    if (!comment)
        return;
    // The whole line at the selection's start is fetched, so an apostrophe in its first column
    // counts even when the selection begins further right. Later lines are caught by a line feed
    // followed by an apostrophe: selecting from "x = 1" down through "'y" offers Uncomment. An
    // indented apostrophe doesn't count.
    const QString line = TestField->GetLine(TestField->LineNumAtCharPos(TestField->SelStart()));
    const bool commented =
        line.startsWith(QLatin1Char('\'')) || contains(TestField->SelText(), QStringLiteral("\n'"));
    comment->setText(commented ? QStringLiteral("Uncomment") : QStringLiteral("Comment"));
}

QString ScriptWindow::fieldInfoPosition() const
{
    return fieldInfo->TextSelectionInfo();
}

QString ScriptWindow::fieldInfoText() const
{
    return fieldInfo->text();
}

// The type needs the leading :: because MenuBar alone names the function called here. Without a
// menu bar the result is null, which callers must check.
MenuItem *ScriptWindow::item(const char *name, int index) const
{
    ::MenuBar *bar = MenuBar();
    return bar ? bar->Lookup(QString::fromLatin1(name), index) : nullptr;
}
