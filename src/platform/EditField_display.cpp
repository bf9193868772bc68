#include "platform/EditField_p.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// More display breaks to add or take than this, and the fragments they lie
// in are written again whole: a fragment for each break would cost the
// layout more than the breaks save.
constexpr size_t kMostSingleBreakEdits = 64;

// Where display breaks go in a paragraph of the text: before each character,
// by its position, that they stand in front of.
std::vector<int> displayBreaksIn(const QString &paragraph)
{
    std::vector<int> breaks;
    if (paragraph.size() <= kLongestUnbrokenRun)
        return breaks;
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, paragraph);
    int runStart = 0;
    for (qsizetype next = lines.toNextBoundary(); next > 0; next = lines.toNextBoundary()) {
        int runEnd = int(next);
        // Blanks hang at a line's end, where the text alone keeps them.
        while (runEnd > runStart && paragraph.at(runEnd - 1).isSpace())
            --runEnd;
        if (runEnd - runStart > kLongestUnbrokenRun) {
            QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, paragraph.constData() + runStart,
                                           runEnd - runStart);
            characters.setPosition(kLongestUnbrokenRun);
            qsizetype at = characters.isAtBoundary() ? kLongestUnbrokenRun : characters.toNextBoundary();
            for (; at > 0 && at < runEnd - runStart; at = characters.toNextBoundary())
                breaks.push_back(runStart + int(at));
        }
        runStart = int(next);
    }
    return breaks;
}

} // namespace

void EditField::Private::noteDisplayBreaksChange(int position, int removed, int added)
{
    editedFrom = editedFrom < 0 ? position : std::min(editedFrom, position);
    editedTo = std::max(editedTo, position + added);
    if (!displayBreaksMade)
        return;
    // Those in the changed stretch are found again in what it holds now;
    // those after it move with it.
    const auto first = std::lower_bound(displayBreaks.begin(), displayBreaks.end(), position);
    const auto last = std::lower_bound(first, displayBreaks.end(), position + removed);
    const auto after = displayBreaks.erase(first, last);
    for (auto it = after; it != displayBreaks.end(); ++it)
        *it += added - removed;
    std::vector<int> found;
    const int end = position + added;
    for (QTextBlock block = document()->findBlock(position); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(position, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from >= to || fragment.charFormat().hasProperty(kOriginalChar))
                continue;
            const QString chars = fragment.text();
            for (int i = from; i < to; ++i) {
                if (chars.at(i - fragment.position()) == kDisplayBreak)
                    found.push_back(i);
            }
        }
    }
    const auto at = std::lower_bound(displayBreaks.begin(), displayBreaks.end(), position);
    displayBreaks.insert(at, found.begin(), found.end());
}

void EditField::Private::breakLongBlocks(int from, int to, QTextCursor *keep)
{
    // A one-line field wraps nothing.
    if (!multiLine)
        return;
    QTextDocument *doc = document();
    const int firstBlock = doc->findBlock(from).blockNumber();
    const int lastBlock = doc->findBlock(to).blockNumber();
    for (int n = firstBlock; n >= 0 && n <= lastBlock; ++n)
        breakLongRunsOf(doc->findBlockByNumber(n), keep);
}

void EditField::Private::breakLongBlocksEdited()
{
    const int from = std::exchange(editedFrom, -1);
    const int to = std::exchange(editedTo, -1);
    if (from < 0 || !multiLine)
        return;
    const QTextBlock block = document()->findBlock(from);
    const bool marked = std::lower_bound(displayBreaks.begin(), displayBreaks.end(), block.position()) !=
                        std::lower_bound(displayBreaks.begin(), displayBreaks.end(), to);
    if (block.length() > kLongestUnbrokenRun || marked ||
        block.blockNumber() != document()->findBlock(to).blockNumber())
        breakLongBlocks(from, to);
    editedFrom = editedTo = -1;
}

void EditField::Private::breakLongRunsOf(const QTextBlock &block, QTextCursor *keep)
{
    if (!block.isValid() || (block.length() - 1 <= kLongestUnbrokenRun && !displayBreaksMade))
        return;
    const int start = block.position();
    const QString shown = block.text();
    // The text's own zero-width spaces are in fragments of their own.
    std::vector<std::pair<int, int>> own;
    if (shown.contains(kDisplayBreak)) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().hasProperty(kOriginalChar))
                own.emplace_back(fragment.position() - start,
                                 fragment.position() - start + fragment.length());
        }
    }
    auto isBreak = [&shown, &own](int i) {
        if (shown.at(i) != kDisplayBreak)
            return false;
        for (const auto &[from, to] : own) {
            if (i >= from && i < to)
                return false;
        }
        return true;
    };
    // The block's text, and the positions in it of the breaks it has.
    QString plain;
    plain.reserve(shown.size());
    std::vector<int> have;
    for (int i = 0; i < int(shown.size()); ++i) {
        if (isBreak(i))
            have.push_back(int(plain.size()));
        else
            plain += shown.at(i);
    }
    if (have.empty() && plain.size() <= kLongestUnbrokenRun)
        return;
    const std::vector<int> wanted = displayBreaksIn(plain);
    if (have == wanted)
        return;
    displayBreaksMade = true;
    std::vector<int> extra;
    std::vector<int> missing;
    std::set_difference(have.begin(), have.end(), wanted.begin(), wanted.end(), std::back_inserter(extra));
    std::set_difference(wanted.begin(), wanted.end(), have.begin(), have.end(), std::back_inserter(missing));
    QTextCursor cursor(document());
    // The block's position of the character at textPos, after any breaks before it.
    auto shownAt = [&have](int textPos) {
        return textPos + int(std::upper_bound(have.begin(), have.end(), textPos) - have.begin());
    };
    auto breakFormat = [](QTextCharFormat format) {
        format.clearProperty(kOriginalChar);
        return format;
    };
    if (extra.size() + missing.size() <= kMostSingleBreakEdits) {
        // From the last, so that each position still holds when its turn
        // comes; one by one, so that every cursor keeps its place.
        std::vector<std::pair<int, bool>> edits;
        // The second break of one place is the one before the first.
        for (size_t i = 0, same = 0; i < extra.size(); ++i) {
            same = i > 0 && extra[i] == extra[i - 1] ? same + 1 : 0;
            edits.emplace_back(shownAt(extra[i]) - 1 - int(same), false);
        }
        for (int textPos : missing)
            edits.emplace_back(shownAt(textPos), true);
        std::sort(edits.begin(), edits.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        cursor.beginEditBlock();
        for (const auto &[at, adds] : edits) {
            cursor.setPosition(start + at);
            if (adds) {
                cursor.insertText(QString(kDisplayBreak), breakFormat(cursor.charFormat()));
            } else {
                cursor.setPosition(start + at + 1, QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
            }
        }
        cursor.endEditBlock();
        return;
    }

    // Many: each fragment is written again whole with the breaks it should
    // hold, a break going with the character before it, and the cursors in
    // the paragraph are put back at their places in the text.
    const int end = start + int(shown.size());
    auto textAt = [&](int docPos) {
        const int at = docPos - start;
        int breaks = 0;
        for (int i = 0; i < at; ++i)
            breaks += isBreak(i) ? 1 : 0;
        return at - breaks;
    };
    auto shownAfter = [&wanted, start](int textPos) {
        return start + textPos +
               int(std::upper_bound(wanted.begin(), wanted.end(), textPos) - wanted.begin());
    };
    struct Kept
    {
        QTextCursor *cursor;
        std::optional<int> anchor, position;
    };
    QTextCursor widgetCursor = edit ? edit->textCursor() : QTextCursor();
    std::vector<Kept> kept;
    for (QTextCursor *c : {keep, &widgetCursor}) {
        if (!c || c->isNull())
            continue;
        Kept k{c, {}, {}};
        if (c->anchor() >= start && c->anchor() <= end)
            k.anchor = textAt(c->anchor());
        if (c->position() >= start && c->position() <= end)
            k.position = textAt(c->position());
        if (k.anchor || k.position)
            kept.push_back(k);
    }

    struct Piece
    {
        int position, length, textStart;
        QTextCharFormat format;
        bool own;
    };
    std::vector<Piece> pieces;
    int textPos = 0;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const bool isOwn = fragment.charFormat().hasProperty(kOriginalChar);
        pieces.push_back({fragment.position(), fragment.length(), textPos, fragment.charFormat(), isOwn});
        for (int i = fragment.position() - start; i < fragment.position() - start + fragment.length(); ++i)
            textPos += isBreak(i) ? 0 : 1;
    }
    cursor.beginEditBlock();
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        if (it->own)
            continue;
        const int from = it->position - start;
        QString rewritten;
        rewritten.reserve(it->length);
        auto next = std::upper_bound(wanted.begin(), wanted.end(), it->textStart);
        int at = it->textStart;
        for (int i = from; i < from + it->length; ++i) {
            if (isBreak(i))
                continue;
            rewritten += shown.at(i);
            ++at;
            if (next != wanted.end() && *next == at) {
                rewritten += kDisplayBreak;
                ++next;
            }
        }
        if (QStringView(rewritten) == QStringView(shown).mid(from, it->length))
            continue;
        cursor.setPosition(it->position);
        cursor.setPosition(it->position + it->length, QTextCursor::KeepAnchor);
        cursor.insertText(rewritten, breakFormat(it->format));
    }
    cursor.endEditBlock();
    for (const Kept &k : kept) {
        const int anchor = k.anchor ? shownAfter(*k.anchor) : k.cursor->anchor();
        const int position = k.position ? shownAfter(*k.position) : k.cursor->position();
        k.cursor->setPosition(anchor);
        k.cursor->setPosition(position, QTextCursor::KeepAnchor);
    }
    if (!widgetCursor.isNull() &&
        std::any_of(kept.begin(), kept.end(), [&](const Kept &k) { return k.cursor == &widgetCursor; }))
        edit->setTextCursor(widgetCursor);
}

void EditField::Private::stepOverDisplayBreak(const QKeyEvent *event)
{
    if (displayBreaks.empty() ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return;
    const int key = event->key();
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool deletes = key == Qt::Key_Backspace || key == Qt::Key_Delete;
    const bool back = key == Qt::Key_Left || key == Qt::Key_Backspace;
    const bool forward = key == Qt::Key_Right || key == Qt::Key_Delete;
    QTextCursor cursor = edit->textCursor();
    // A selection is deleted, or collapsed, whole; Shift only extends it.
    if ((!back && !forward) || (deletes && extend) || (cursor.hasSelection() && (deletes || !extend)))
        return;
    const int at = cursor.position();
    if (!isDisplayBreak(back ? at - 1 : at))
        return;
    cursor.setPosition(back ? at - 1 : at + 1, extend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    edit->setTextCursor(cursor);
}

int EditField::LineNumAtCharPos(int pos) const
{
    const int at = std::clamp(pos, 0, d->length());
    if (!d->edit) {
        const QString &t = d->text.Text();
        return int(std::count(t.begin(), t.begin() + at, kCR));
    }
    d->fillThrough(at);
    QTextDocument *doc = d->document();
    const int docAt = d->toDoc(at);
    const QTextBlock block = doc->findBlock(docAt);
    doc->documentLayout()->blockBoundingRect(block);
    const QTextLine line = block.layout()->lineForTextPosition(docAt - block.position());
    return block.firstLineNumber() + (line.isValid() ? line.lineNumber() : 0);
}

int EditField::ParagraphLengthAt(int pos) const
{
    const int at = std::clamp(pos, 0, d->length());
    if (!d->edit) {
        const QString &t = d->text.Text();
        const qsizetype end = t.indexOf(kCR, at);
        const qsizetype start = at > 0 ? t.lastIndexOf(kCR, at - 1) + 1 : 0;
        return int((end < 0 ? t.size() : end) - start);
    }
    d->fillThrough(at);
    return d->document()->findBlock(d->toDoc(at)).length() - 1;
}

int EditField::CharPosAtLineNum(int line) const
{
    if (line <= 0)
        return 0;
    if (!d->edit) {
        const QString &t = d->text.Text();
        int seen = 0;
        for (int i = 0; i < t.size(); ++i) {
            if (t.at(i) == kCR && ++seen == line)
                return i + 1;
        }
        return int(t.size());
    }
    // Lines are numbered as the scroll bar numbers them: a paragraph not
    // laid out yet counts one line, so nothing above the line is laid out
    // to find it, however long the text.
    QTextDocument *doc = d->document();
    QTextBlock block = doc->findBlockByLineNumber(line);
    if (d->unfilled && (!block.isValid() || !block.next().isValid())) {
        d->fillRest();
        block = doc->findBlockByLineNumber(line);
    }
    if (!block.isValid())
        return d->length();
    doc->documentLayout()->blockBoundingRect(block);
    const int count = block.layout()->lineCount();
    if (count == 0)
        return d->toText(block.position());
    const int within = std::min(line - block.firstLineNumber(), count - 1);
    return d->toText(block.position() + block.layout()->lineAt(within).textStart());
}

int EditField::ScrollPosition() const
{
    if (!d->edit)
        return d->scrollPosition;
    // A line scrolled exactly to the top still owns the pixel row above its
    // first one, so the test point lies a little inside it.
    const QTextCursor top = d->edit->cursorForPosition(QPoint(0, 2));
    return LineNumAtCharPos(d->toText(top.position()));
}

void EditField::setScrollPosition(int line)
{
    d->scrollPosition = std::max(0, line);
    if (!d->edit)
        return;
    // The scroll bar counts lines, so the lines above are laid out first.
    const int pos = CharPosAtLineNum(d->scrollPosition);
    d->edit->verticalScrollBar()->setValue(LineNumAtCharPos(pos));
}
