#include "docwindow/docWindow.h"

#include "core/GlobalsModule.h"
#include "platform/EditField.h"
#include "platform/textFunctions.h"

#include <algorithm>
#include <array>
#include <QStringView>

namespace {

constexpr QChar kReturn(13);
constexpr QChar kBlank(32);

// A sentence's first letter may stand behind one of these: the capital goes
// to the letter after it.
bool isOpeningMark(QChar c)
{
    static const QString marks = QStringLiteral("().?!-'\u201C\u201D\u2018\u2019\"\r");
    return marks.contains(c);
}

bool endsSentence(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char('?') || c == QLatin1Char('!') || c == kReturn;
}

// The kind a toolbar entry's text names, case ignored; fallback when it names none.
template <size_t N> int kindNamed(const QString &name, const std::array<const char *, N> &names, int fallback)
{
    for (size_t i = 0; i < N; ++i) {
        if (name.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return fallback;
}

// Replaces the paragraph tools' block by what build makes of its text, in
// one edit; a block built unchanged is left alone, selection and all.
template <typename Build> void replaceParagraphBlock(docWindow &w, Build build)
{
    EditField &field = *w.wpText;
    const int selStart = field.SelStart();
    const int selLength = field.SelLength();
    const int end = selStart + selLength;
    int start = selStart;
    while (start > 0 && field.CharacterAt(start - 1) != kReturn)
        --start;
    field.setSelStart(start);
    field.setSelLength(end - start);
    const QString block = field.SelText();
    const QString built = build(block);
    if (built == block) {
        // Nothing to do: the selection stays as the user left it.
        field.setSelStart(selStart);
        field.setSelLength(selLength);
        return;
    }
    field.setSelText(built);
    w.textHasChanged(true);
    w.updateDisplay();
}

} // namespace

// ---- Case tools --------------------------------------------------------------

// 0 upper case, 1 lower case, 2 word case, 3 sentence case, on the
// selection as one piece (its runs collapse into the first one's style).
void docWindow::doCase(int kind)
{
    saveUndo();
    if (kind < 0 || kind > 3)
        return;
    const QString selected = wpText->SelText();
    if (selected.isEmpty())
        return;
    QString converted;
    switch (kind) {
    case 0:
        converted = Uppercase(selected);
        break;
    case 1:
        converted = Lowercase(selected);
        break;
    case 2:
        converted = Titlecase(selected);
        break;
    default:
        converted = sentenceCase2(Lowercase(selected));
        break;
    }
    // The selection goes as one piece, styles and all: the new text takes
    // the style of its first character.
    const bool held = doingUndo;
    doingUndo = true;
    wpText->setSelText(converted);
    doingUndo = held;
    // A text whose letters kept their case still lost its runs.
    textHasChanged(true);
    updateDisplay();
}

// By a toolbar entry's text ("Uppercase" ... "Sentencecase", case
// ignored); any other name gives upper case.
void docWindow::doCase(const QString &name)
{
    static constexpr std::array<const char *, 4> names{"uppercase", "lowercase", "wordcase", "sentencecase"};
    doCase(kindNamed(name, names, 0));
}

QString docWindow::sentenceCase2(const QString &text)
{
    // Words are what lies between blanks, so a return without a blank after
    // it joins two lines into one word: only its own last character decides
    // whether the next word starts a sentence.
    QString result;
    result.reserve(text.size());
    bool startsSentence = true;
    qsizetype from = 0;
    for (;;) {
        qsizetype to = text.indexOf(kBlank, from);
        const bool last = to < 0;
        if (last)
            to = text.size();
        const QStringView word = QStringView(text).mid(from, to - from);
        if (!word.isEmpty()) {
            if (startsSentence) {
                if (isOpeningMark(word.front()))
                    result += word.front() + Titlecase(word.mid(1).toString());
                else
                    result += Titlecase(word.toString());
            } else {
                result += word;
            }
            startsSentence = endsSentence(word.back());
        }
        // An empty word (two blanks in a row) passes a pending sentence start on.
        if (last)
            break;
        result += kBlank;
        from = to + 1;
    }
    return result;
}

// ---- Paragraph tools ---------------------------------------------------------

// 0 bullets, 1 numbers, 2 sort, 3 reverse sort, on the block from the
// start of the selection's first paragraph to the selection's end. The
// caller takes the undo snapshot.
void docWindow::doParagraph(int kind)
{
    const bool held = doingUndo;
    doingUndo = true;
    switch (kind) {
    case 0:
        bulletReplace(QStringLiteral("\u2022"));
        break;
    case 1:
        bulletReplace(QStringLiteral("#"));
        break;
    case 2:
        paragraphSort(false);
        break;
    case 3:
        paragraphSort(true);
        break;
    default:
        break;
    }
    doingUndo = held;
}

// By a toolbar entry's text ("Bullet Paragraphs" ... "Reverse Sort
// Paragraphs", case ignored); any other name gives bullets.
void docWindow::doParagraph(const QString &name)
{
    static constexpr std::array<const char *, 4> names{"Bullet Paragraphs", "Number Paragraphs",
                                                       "Sort Paragraphs", "Reverse Sort Paragraphs"};
    doParagraph(kindNamed(name, names, 0));
}

void docWindow::bulletReplace(const QString &marker)
{
    const bool numbers = marker == QLatin1String("#");
    replaceParagraphBlock(*this, [numbers](const QString &block) {
        const QList<QStringView> lines = QStringView(block).split(kReturn);
        // A block of returns alone has no paragraph to mark, and rebuilding
        // it would only add a return.
        if (std::all_of(lines.begin(), lines.end(), [](QStringView line) { return line.isEmpty(); }))
            return block;
        const QString bullet = QStringLiteral("\u2022") + gTabWidth;
        QString out;
        out.reserve(block.size() + lines.size() * (bullet.size() + 8));
        int k = 1;
        for (const QStringView line : lines) {
            if (line.isEmpty()) {
                out += kReturn;
                continue;
            }
            if (k > 1)
                out += kReturn;
            out += numbers ? QString::number(k) + gTabWidth : bullet;
            out += line;
            ++k;
        }
        return out;
    });
}

void docWindow::paragraphSort(bool reverse)
{
    replaceParagraphBlock(*this, [reverse](const QString &block) {
        QList<QStringView> lines = QStringView(block).split(kReturn);
        const bool closed = block.endsWith(kReturn);
        if (closed)
            lines.removeLast();
        std::stable_sort(lines.begin(), lines.end(),
                         [](QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        if (reverse)
            std::reverse(lines.begin(), lines.end());
        QString out;
        out.reserve(block.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                out += kReturn;
            out += lines.at(i);
        }
        if (closed)
            out += kReturn;
        return out;
    });
}
