/*
 * Comments, uncomments and indents the lines the selection touches. Each command first turns the
 * selection into a block of line numbers, since character positions shift as soon as text is added
 * or removed. Commenting edits through the field's selection, while indenting rebuilds the whole
 * text; neither changes the number of lines, so the block can be selected again afterwards from
 * the same line numbers.
 */
#include "scripting/ScriptWindow.h"

#include "scripting/CustomEditField.h"

#include <QStringList>

namespace {

const QChar kCommentMark = QLatin1Char('\'');
const QLatin1String kIndentUnit("   ");
const QChar kLineEnd = QLatin1Char('\n');

struct Block
{
    int first;
    int last;
};

Block blockOf(const CustomEditField &field)
{
    const int start = field.SelStart();
    return {field.LineNumAtCharPos(start), field.LineNumAtCharPos(start + field.SelLength())};
}

// From the start of the first line to the end of the last, its line end left out.
void selectBlock(CustomEditField &field, const Block &block)
{
    const int start = field.CharPosAtLineNum(block.first);
    QString last = field.GetLine(block.last);
    if (last.endsWith(kLineEnd))
        last.chop(1);
    const int end = field.CharPosAtLineNum(block.last) + int(last.size());
    field.setSelStart(start);
    field.setSelLength(end - start);
}

} // namespace

bool ScriptWindow::_EditComment_Action()
{
    CustomEditField &field = *TestField;
    const Block block = blockOf(field);
    // On a single line the first character decides: a comment mark is deleted, anything else is
    // put back with a mark before it.
    if (block.first == block.last) {
        field.setSelStart(field.CharPosAtLineNum(block.first));
        field.setSelLength(1);
        const QString selected = field.SelText();
        if (selected == kCommentMark)
            field.setSelText(QString());
        else
            field.setSelText(kCommentMark + selected);
        field.SelectLine(block.first, true);
        return true;
    }
    const int firstStart = field.CharPosAtLineNum(block.first);
    const int lastStart = field.CharPosAtLineNum(block.last);
    field.setSelStart(firstStart);
    // The first line alone decides for the whole block. When marks are added, a line that already
    // has one gets a second, so uncommenting later takes off just one.
    if (!field.GetLine(block.first).startsWith(kCommentMark)) {
        // The selection stops at the start of the last line, so it includes the line end before
        // it. For lines a, b and c it holds "a\nb\n", and the mark added after the second line end
        // lands in front of c.
        field.setSelLength(lastStart - firstStart);
        QString text = field.SelText();
        text.replace(kLineEnd, QString(kLineEnd) + kCommentMark);
        field.setSelText(kCommentMark + text);
    } else {
        // One character more than above, to take in the last line's own mark; the replacement
        // needs to see it right after the line end.
        field.setSelLength(lastStart - firstStart + 1);
        QString text = field.SelText();
        text.replace(QString(kLineEnd) + kCommentMark, QString(kLineEnd));
        field.setSelText(text);
        // The block's first mark has no line end before it in the selected text, so the
        // replacement misses it and it is removed separately.
        field.setSelStart(firstStart);
        field.setSelLength(1);
        if (field.SelText() == kCommentMark)
            field.setSelText(QString());
    }
    selectBlock(field, block);
    return true;
}

bool ScriptWindow::_EditIndentLeft_Action()
{
    indentLeftOrRight(true);
    return true;
}

bool ScriptWindow::_EditIndentRight_Action()
{
    indentLeftOrRight(false);
    return true;
}

void ScriptWindow::indentLeftOrRight(bool left)
{
    CustomEditField &field = *TestField;
    // Read before the text is replaced and put back last, after the new selection.
    const int scroll = field.ScrollPosition();
    const Block block = blockOf(field);
    QStringList lines = field.Text().split(kLineEnd);
    for (int i = block.first; i <= block.last && i < lines.size(); ++i) {
        QString &line = lines[i];
        if (left) {
            // Three, then two, then one: up to six blanks go in one command.
            for (const int blanks : {3, 2, 1}) {
                // Each test sees what the one before it left: five blanks lose three and then two,
                // while seven lose six and keep one.
                if (line.startsWith(QString(blanks, QLatin1Char(' '))))
                    line.remove(0, blanks);
            }
        } else {
            line.prepend(kIndentUnit);
        }
    }
    // The whole text is replaced, so nothing is left to undo; the field still
    // counts as changed, so the edit is saved or asked about.
    field.replaceAllTextKeepingDirty(lines.join(kLineEnd));
    selectBlock(field, block);
    field.setScrollPosition(scroll);
}
