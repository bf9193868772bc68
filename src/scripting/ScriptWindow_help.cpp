/*
 * Finds the word under the mouse and shows its command help in the strip. The mouse point becomes
 * a text offset, then a line and a position within that line, from which grabWordFast() searches
 * both ways for a boundary character. The boundary set is built at the first lookup and kept for
 * later ones.
 */
#include "scripting/ScriptWindow.h"

#include "scripting/CustomEditField.h"
#include "scripting/scriptTables.h"
#include "scripting/SimpleEditFieldControls.h"

void ScriptWindow::initWordBoundary()
{
    wordBoundaryList.emplace();
    const QString boundaries =
        QStringLiteral(" ()<>[].-,/?=+_*&^%$#@!|\\{}'") + QLatin1Char('"') + QLatin1Char('\n');
    for (const QChar c : boundaries)
        wordBoundaryList->insert(c);
}

QString ScriptWindow::grabWordFast(const QString &line, int position)
{
    if (!wordBoundaryList)
        initWordBoundary();
    const int n = int(line.size());
    if (position < 0 || position > n)
        return {};
    // With "foo(bar)" and position 5, the bracket at 3 sets start to 4 and the bracket at 7 sets
    // end to 7, which gives "bar".
    int start = 0;
    for (int i = position - 1; i >= 0; --i) {
        if (wordBoundaryList->contains(line.at(i))) {
            // A boundary that opens the line belongs to the word.
            start = i > 0 ? i + 1 : 0;
            break;
        }
    }
    int end = n;
    for (int i = position; i < n; ++i) {
        if (wordBoundaryList->contains(line.at(i))) {
            end = i;
            break;
        }
    }
    if (end < start)
        return {};
    return line.mid(start, end - start).trimmed();
}

void ScriptWindow::TestField_MouseMove(int x, int y)
{
    const int offset = TestField->CharPosAtXY(x, y);
    const int line = TestField->LineNumAtCharPos(offset);
    const int lineStart = TestField->CharPosAtLineNum(line);
    const QString word = grabWordFast(TestField->GetLine(line), offset - lineStart);
    fieldInfo->setText(scriptCommandHelp(word));
}
