#include "core/GlobalsModule.h"
#include "core/GlobalsModule_colors.h"
#include "docwindow/docWindow.h"
#include "platform/EditField.h"
#include "platform/Listbox.h"
#include "platform/textFunctions.h"

#include <QLocale>

namespace {

// The "C" count of a stretch of the text area: its characters without the
// white space at either end. Only the ends are read and the field knows
// whether it holds any surrogate pair, so a book-length text costs what its
// blanks cost.
int trimmedCharacters(const EditField &field, int start, int length)
{
    int from = start;
    int to = start + length;
    while (from < to && field.CharacterAt(from).isSpace())
        ++from;
    while (to > from && field.CharacterAt(to - 1).isSpace())
        --to;
    return field.CodePointCount(from, to - from);
}

// The "QW" count: one word for every six characters.
int quickWords(const EditField &field, int start, int length)
{
    return field.CodePointCount(start, length) / 6;
}

// Digits grouped as the user's locale groups them. The pattern has no
// mandatory digit, and an empty section still counts.
QString formatCount(int count)
{
    return count == 0 ? QStringLiteral("0") : Format(double(count), QStringLiteral("#,###,###"), QLocale());
}

} // namespace

void docWindow::updateStats()
{
    if (topicsList->ListIndex() == -1)
        return;
    QString style;
    if (gDisplayStyleinfo) {
        QStringList parts;
        const QString font = wpText->SelTextFont();
        parts << (font.isEmpty() ? QStringLiteral("Mixed fonts") : font);
        const int size = wpText->SelTextSize();
        parts << (size < 0 ? QStringLiteral("Mixed sizes") : QString::number(size) + QStringLiteral(" pt"));
        if (wpText->SelBold())
            parts << QStringLiteral("Bold");
        if (wpText->SelItalic())
            parts << QStringLiteral("Italic");
        if (wpText->SelUnderline())
            parts << QStringLiteral("Underline");
        parts << returnColorName(wpText->SelTextColor());
        style = parts.join(QStringLiteral(", "));
    }
    if (!gInfoDisplay || !OkayToDrawInfo)
        return;
    // Both counts come from lengths and the ends of the text, never from a
    // copy of it, so they are made fresh every time.
    const int length = wpText->TextLength();
    QString chars = QStringLiteral("     Chars: ") + formatCount(trimmedCharacters(*wpText, 0, length));
    QString words = QStringLiteral("  Words: ") + formatCount(quickWords(*wpText, 0, length));
    const int selected = wpText->SelLength();
    if (selected > 0) {
        const int start = wpText->SelStart();
        chars += QStringLiteral(" (") + formatCount(trimmedCharacters(*wpText, start, selected)) +
                 QLatin1Char(')');
        words += QStringLiteral(" (") + formatCount(quickWords(*wpText, start, selected)) + QLatin1Char(')');
    }
    bufferedInfo = chars + words;
    drawInfo(style + bufferedInfo);
    OkayToDrawInfo = false;
    wpTextState.changed = false;
}
