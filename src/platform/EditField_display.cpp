#include "platform/EditField_p.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>

#include <climits>

namespace {

// A word running on this many characters past where a line broken
// anywhere ends cannot end on that line: the line is the one the widget's
// own way would come to after laying the whole word out and finding it
// too wide.
constexpr int kWordPastLine = 8;

// The widget lays out a paragraph line by line, and a line that starts in
// a word wider than the line costs it a pass over the whole rest of that
// word before it breaks the word where it no longer fits: a run of a
// million letters with no place to break costs a pass over the rest of the
// run for each of its lines. This layout lays such a line out broken
// anywhere at once, which is where the widget's own way ends it, and every
// other line the widget's own way; the lines are the same, found in one
// pass over the paragraph (the field shows no paragraph longer than
// kLongestShownParagraph whole, see EditField_p.h).
class FieldDocumentLayout : public QPlainTextDocumentLayout
{
public:
    explicit FieldDocumentLayout(QTextDocument *document)
        : QPlainTextDocumentLayout(document), m_blockCount(document->blockCount())
    {
    }

    QRectF blockBoundingRect(const QTextBlock &block) const override
    {
        if (block.isValid() && block.layout()->lineCount() == 0 && laysOut(block))
            const_cast<FieldDocumentLayout *>(this)->layOut(block);
        return QPlainTextDocumentLayout::blockBoundingRect(block);
    }

protected:
    void documentChanged(int from, int removed, int added) override
    {
        QTextDocument *doc = document();
        const QTextBlock first = doc->findBlock(from);
        const QTextBlock last = doc->findBlock(std::max(0, from + removed + added - 1));
        // An edit inside one paragraph is laid out at once, as the base
        // layout does; every other edit leaves the paragraphs to be laid out
        // when they are asked for.
        if (first == last && doc->blockCount() == m_blockCount && first.isValid() && laysOut(first)) {
            const bool laidOut = first.layout()->lineCount() > 0;
            const qreal before = laidOut ? QPlainTextDocumentLayout::blockBoundingRect(first).height() : -1;
            layOut(first);
            if (QPlainTextDocumentLayout::blockBoundingRect(first).height() == before)
                emit updateBlock(first);
            else
                emit update(QRectF(0., -doc->documentMargin(), 1000000000., 1000000000.));
            return;
        }
        m_blockCount = doc->blockCount();
        QPlainTextDocumentLayout::documentChanged(from, removed, added);
    }

private:
    // A short paragraph costs the widget's own way nothing worth saving.
    bool laysOut(const QTextBlock &block) const
    {
        return block.length() > kLongestLaidOutByTheWidget &&
               document()->defaultTextOption().wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere &&
               !(document()->defaultTextOption().flags() &
                 QTextOption::AddSpaceForLineAndParagraphSeparators);
    }

    // The base layout's steps, with each line that starts in a word
    // wider than itself broken anywhere directly.
    void layOut(const QTextBlock &block)
    {
        QTextDocument *doc = document();
        const qreal margin = doc->documentMargin();
        QTextLayout *layout = block.layout();
        const QTextOption option = doc->defaultTextOption();
        QTextOption anywhere = option;
        anywhere.setWrapMode(QTextOption::WrapAnywhere);
        const QString text = block.text();
        const int length = int(text.size());
        // Where the word that a line starts with ends: the next place to
        // break or the next blank, whichever comes first. Lines only go
        // forward, and so do both.
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
        int nextBreak = 0;
        int nextBlank = 0;
        auto wordEnd = [&](int from) {
            if (nextBreak <= from) {
                breaks.setPosition(from);
                const qsizetype at = breaks.toNextBoundary();
                nextBreak = at < 0 ? length : int(at);
            }
            nextBlank = std::max(nextBlank, from);
            while (nextBlank < length && !text.at(nextBlank).isSpace())
                ++nextBlank;
            return std::min(nextBreak, nextBlank);
        };

        // The width the widget last gave: the frame is as wide, unless a
        // line was ever wider than that, which only a character wider than
        // the whole line makes.
        qreal width = frameBoundingRect(nullptr).width();
        if (width <= 0)
            width = qreal(INT_MAX);
        width -= 2 * margin;
        qreal height = 0;
        layout->setTextOption(option);
        // Drawing a paragraph whose shaping was let go shapes it again
        // first, whole: each blink of the caret in a long one would cost
        // that.
        layout->setCacheEnabled(true);
        layout->beginLayout();
        for (;;) {
            QTextLine line = layout->createLine();
            if (!line.isValid())
                break;
            line.setLeadingIncluded(true);
            const int from = line.textStart();
            layout->setTextOption(anywhere);
            line.setLineWidth(width);
            layout->setTextOption(option);
            if (wordEnd(from) < from + line.textLength() + kWordPastLine)
                line.setLineWidth(width);
            line.setPosition(QPointF(margin, height));
            height += line.height();
            if (line.leading() < 0)
                height += qCeil(line.leading());
        }
        layout->endLayout();

        const int linesBefore = doc->lineCount();
        const_cast<QTextBlock &>(block).setLineCount(block.isVisible() ? layout->lineCount() : 0);
        if (doc->lineCount() != linesBefore)
            emit documentSizeChanged(documentSize());
    }

    int m_blockCount;
};

} // namespace

void EditField::Private::useFieldLayout()
{
    // The widget keeps a layout of its own kind that the document has.
    auto *doc = new QTextDocument(edit);
    doc->setDocumentLayout(new FieldDocumentLayout(doc));
    edit->setDocument(doc);
}

void EditField::Private::noteDisplayBreaksChange(int position, int removed, int added)
{
    editedFrom = editedFrom < 0 ? position : std::min(editedFrom, position);
    editedTo = std::max(editedTo, position + added);
    // Those in the changed stretch are found again in what it holds now
    // (one edit block reports its edits as one); those after it move with it.
    const auto first = std::lower_bound(displayBreaks.begin(), displayBreaks.end(), position);
    const auto last = std::lower_bound(first, displayBreaks.end(), position + removed);
    const auto after = displayBreaks.erase(first, last);
    for (auto it = after; it != displayBreaks.end(); ++it)
        *it += added - removed;
    if (!displayBreaksMade)
        return;
    std::vector<int> found;
    const int end = position + added;
    for (QTextBlock block = document()->findBlock(position).next();
         block.isValid() && block.position() <= end; block = block.next()) {
        if (block.charFormat().hasProperty(kDisplayBreakMark))
            found.push_back(block.position() - 1);
    }
    const auto at = std::lower_bound(displayBreaks.begin(), displayBreaks.end(), position);
    displayBreaks.insert(at, found.begin(), found.end());
}

void EditField::Private::splitLongBlocks(int from, int to)
{
    editedFrom = editedTo = -1;
    // A one-line field wraps nothing, and holds no book.
    if (!multiLine)
        return;
    QTextDocument *doc = document();
    std::vector<int> breaks;
    for (QTextBlock block = doc->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        const int length = block.length() - 1;
        if (length <= kLongestShownParagraph)
            continue;
        const QString text = block.text();
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
        // Each piece ends after a blank near its length where it has one, so
        // that words stay whole, and never in a character.
        for (int start = 0; length - start > kLongestShownParagraph;) {
            int at = start + kShownParagraph;
            for (int blank = at; blank > at - kShownParagraph / 8; --blank) {
                if (text.at(blank - 1).isSpace()) {
                    at = blank;
                    break;
                }
            }
            graphemes.setPosition(at);
            if (!graphemes.isAtBoundary())
                at = int(graphemes.toNextBoundary());
            breaks.push_back(block.position() + at);
            start = at;
        }
    }
    if (breaks.empty())
        return;
    Busy busyScope(*this, true);
    displayBreaksMade = true;
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (auto it = breaks.rbegin(); it != breaks.rend(); ++it) {
        cursor.setPosition(*it);
        QTextCharFormat mark = cursor.charFormat();
        mark.setProperty(kDisplayBreakMark, true);
        cursor.insertBlock(cursor.blockFormat(), mark);
    }
    cursor.endEditBlock();
    editedFrom = editedTo = -1;
}

void EditField::Private::splitLongBlocksEdited()
{
    const int from = editedFrom;
    const int to = editedTo;
    if (from >= 0)
        splitLongBlocks(from, to);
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
