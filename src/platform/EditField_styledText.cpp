#include "platform/EditField_p.h"

#include <QDataStream>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

QTextCharFormat EditField::Private::formatAt(int pos) const
{
    const int at = toDoc(pos);
    const QTextBlock block = document()->findBlock(at);
    if (!block.isValid())
        return {};
    if (at == block.position() + block.length() - 1)
        return block.next().isValid() ? block.next().charFormat() : block.charFormat();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (at < fragment.position() + fragment.length())
            return fragment.charFormat();
    }
    return block.charFormat();
}

void EditField::Private::insertSystemText(QTextCursor &cursor, const QString &systemText,
                                          const QTextCharFormat &textFormat)
{
    qsizetype from = 0;
    const qsizetype n = systemText.size();
    // The widget's own insertion makes a paragraph of each CR, in the
    // paragraph format of the cursor's block, so whole paragraphs go in at once.
    // The format of a display break's paragraph is never the text's.
    QTextCharFormat format = textFormat;
    format.clearProperty(kDisplayBreakMark);
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = systemText.at(i);
        if (!needsStandIn(c))
            continue;
        if (i > from)
            cursor.insertText(systemText.mid(from, i - from), format);
        QTextCharFormat marked = format;
        marked.setProperty(kOriginalChar, int(c.unicode()));
        cursor.insertText(QString(kStandIn), marked);
        from = i + 1;
    }
    if (n > from)
        cursor.insertText(from == 0 ? systemText : systemText.mid(from), format);
}

template <typename Fill> void EditField::Private::appendShown(Fill fill)
{
    // Copies of a cursor share its position, so the numbers are kept, as
    // positions of the text: display breaks may come before them.
    const int anchor = toText(edit->textCursor().anchor());
    const int position = toText(edit->textCursor().position());
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    const int from = cursor.position();
    cursor.beginEditBlock();
    fill(cursor);
    cursor.endEditBlock();
    splitLongBlocks(from, cursor.position());
    QTextCursor now = edit->textCursor();
    if (toText(now.anchor()) != anchor || toText(now.position()) != position) {
        now.setPosition(toDoc(anchor));
        now.setPosition(toDoc(position), QTextCursor::KeepAnchor);
        edit->setTextCursor(now);
    }
}

QString EditField::Private::shownText(int textFrom, int textTo) const
{
    QTextDocument *doc = document();
    const int from = toDoc(textFrom);
    const int to = toDoc(textTo);
    QString raw;
    if (textFrom == 0 && textTo == length()) {
        raw = doc->toRawText();
    } else {
        QTextCursor cursor(doc);
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        raw = cursor.selectedText();
    }
    raw.replace(QChar::ParagraphSeparator, kCR);
    restoreStandIns(raw, from, to);
    // The display breaks go; they are at their places in raw until then.
    const auto first = std::lower_bound(displayBreaks.begin(), displayBreaks.end(), from);
    const auto last = std::lower_bound(first, displayBreaks.end(), to);
    if (first != last) {
        QString kept;
        kept.reserve(raw.size() - (last - first));
        int start = 0;
        for (auto it = first; it != last; ++it) {
            kept.append(QStringView(raw).mid(start, *it - from - start));
            start = *it - from + 1;
        }
        kept.append(QStringView(raw).mid(start));
        raw = std::move(kept);
    }
    return raw;
}

void EditField::Private::restoreStandIns(QString &raw, int from, int to) const
{
    if (!raw.contains(kStandIn))
        return;
    QTextDocument *doc = document();
    for (QTextBlock block = doc->findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.hasProperty(kOriginalChar))
                continue;
            const QChar original(format.intProperty(kOriginalChar));
            const int first = std::max(fragment.position(), from);
            const int last = std::min(fragment.position() + fragment.length(), to);
            for (int i = first; i < last; ++i) {
                if (raw.at(i - from) == kStandIn)
                    raw[i - from] = original;
            }
        }
    }
}

void EditField::Private::insertRuns(QTextCursor &cursor, const ::StyledText &styled, int from, int to) const
{
    const QString &all = styled.Text();
    for (int i = from > 0 ? styled.RunIndexAt(from) : 0; i >= 0 && i < styled.StyleRunCount(); ++i) {
        const Range range = styled.StyleRunRange(i);
        if (range.StartPos >= to)
            break;
        const int start = std::max(range.StartPos, from);
        const int end = std::min(range.EndPos(), to);
        if (end > start)
            insertSystemText(cursor, all.mid(start, end - start), formatOf(styled.styleAt(range.StartPos)));
    }
}

namespace {

// A text of more characters than this goes into the shown home a piece at a
// time. Each piece takes the document about as long as a frame or two of
// the event loop, whatever the machine: filling a document costs it a few
// microseconds a paragraph however the text comes.
constexpr int kLongestFilledAtOnce = 4 * 1000 * 1000;
constexpr int kFillPiece = 500 * 1000;

// Puts the next piece of the waiting text in, out of the listeners' sight:
// to them the field held it already.
void putPieceIn(EditField::Private &p, int upTo)
{
    EditField::Private::Busy busyScope(p, true);
    QTextDocument *doc = p.document();
    // The document records no edit while pieces wait, so the pieces go in
    // unrecorded and no snapshot loses its way back.
    const bool recording = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    p.filling = true;
    // A caret at the end of the pieces in, where a key may have left it,
    // stands before the rest: it stays there as the piece goes in.
    const QTextCursor now = p.edit->textCursor();
    const int anchor = p.toText(now.anchor());
    const int position = p.toText(now.position());
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    p.fillPiece(cursor, upTo);
    cursor.endEditBlock();
    QTextCursor after = p.edit->textCursor();
    if (p.toText(after.anchor()) != anchor || p.toText(after.position()) != position) {
        after.setPosition(p.toDoc(anchor));
        after.setPosition(p.toDoc(position), QTextCursor::KeepAnchor);
        p.edit->setTextCursor(after);
    }
    p.filling = false;
    doc->setUndoRedoEnabled(recording);
}

} // namespace

void EditField::Private::fillPiece(QTextCursor &cursor, int upTo)
{
    const QString &all = unfilled->Text();
    // A piece ends with a paragraph, so that a long one is broken once.
    int end = int(all.size());
    if (upTo < end) {
        const qsizetype paragraphEnd = all.indexOf(kCR, std::max(filledTo, upTo - 1));
        end = paragraphEnd < 0 ? end : int(paragraphEnd) + 1;
    }
    const int from = cursor.position();
    insertRuns(cursor, *unfilled, filledTo, end);
    filledTo = end;
    splitLongBlocks(from, cursor.position());
    // The pieces' breaks are made; the next key looks at its own edit alone.
    editedFrom = editedTo = -1;
    if (filledTo >= unfilled->Length()) {
        unfilled.reset();
        filledTo = 0;
    }
}

void EditField::Private::fillNextPiece()
{
    if (!unfilled)
        return;
    putPieceIn(*this, filledTo + kFillPiece);
    if (unfilled)
        fillTimer->start();
}

void EditField::Private::fillRest()
{
    if (!unfilled)
        return;
    fillTimer->stop();
    putPieceIn(*this, unfilled->Length());
}

QString EditField::Text() const
{
    if (!d->edit)
        return d->text.Text();
    if (d->shownRuns)
        return d->shownRuns->Text();
    d->fillRest();
    return d->shownText(0, d->length());
}

template <typename Read> void EditField::Private::readAtSnapshot(Read read)
{
    QTextDocument *doc = document();
    Busy busyScope(*this, true);
    const bool updates = edit->updatesEnabled();
    edit->setUpdatesEnabled(false);
    const QTextCursor now = edit->textCursor();
    const int anchor = now.anchor();
    const int position = now.position();
    int steps = 0;
    while (doc->isUndoAvailable()) {
        doc->undo();
        ++steps;
    }
    read();
    for (; steps > 0; --steps)
        doc->redo();
    QTextCursor back(doc);
    back.setPosition(anchor);
    back.setPosition(position, QTextCursor::KeepAnchor);
    edit->setTextCursor(back);
    edit->setUpdatesEnabled(updates);
}

void EditField::Private::forgetEdits()
{
    // Off and on again empties the record.
    document()->setUndoRedoEnabled(false);
}

void EditField::Private::takeSnapshotCopy()
{
    if (snapshot != Snapshot::Lazy)
        return;
    if (document()->isUndoAvailable())
        readAtSnapshot([this] { snapshotText = q->StyledText(); });
    else
        snapshotText = q->StyledText();
    snapshot = Snapshot::Taken;
    forgetEdits();
}

void EditField::TakeSnapshot()
{
    d->charsEditedSinceSnapshot = false;
    d->snapshotLength = d->length();
    d->snapshotText = ::StyledText();
    if (!d->edit) {
        d->snapshotText = d->text;
        d->snapshot = Private::Snapshot::Taken;
        return;
    }
    // While pieces of the text wait, the document's record would have to
    // keep the edits apart from the pieces going in between them, so the
    // snapshot is a copy: free while the text is still the one set, whose
    // runs are kept; else the pieces in are read, and the rest as it waits.
    if (d->unfilled) {
        if (d->shownRuns) {
            d->snapshotText = *d->shownRuns;
        } else {
            const QScopedValueRollback<bool> reading(d->readingWithRest, true);
            d->snapshotText = StyledText();
        }
        d->snapshot = Private::Snapshot::Taken;
        d->forgetEdits();
        return;
    }
    QTextDocument *doc = d->document();
    d->forgetEdits();
    doc->setUndoRedoEnabled(true);
    d->snapshot = Private::Snapshot::Lazy;
}

void EditField::DropSnapshot()
{
    if (d->edit && d->snapshot == Private::Snapshot::Lazy)
        d->forgetEdits();
    d->snapshot = Private::Snapshot::None;
    d->snapshotText = ::StyledText();
}

bool EditField::HasSnapshot() const
{
    return d->snapshot != Private::Snapshot::None;
}

int EditField::SnapshotLength() const
{
    return HasSnapshot() ? d->snapshotLength : d->length();
}

::StyledText EditField::SnapshotStyledText() const
{
    switch (d->snapshot) {
    case Private::Snapshot::None:
        return StyledText();
    case Private::Snapshot::Taken:
        return d->snapshotText;
    case Private::Snapshot::Lazy:
        break;
    }
    if (!d->document()->isUndoAvailable())
        return StyledText();
    ::StyledText result;
    d->readAtSnapshot([&] { result = StyledText(); });
    return result;
}

QString EditField::SnapshotText() const
{
    if (d->snapshot == Private::Snapshot::Lazy && d->document()->isUndoAvailable()) {
        QString result;
        d->readAtSnapshot([&] { result = Text(); });
        return result;
    }
    return SnapshotStyledText().Text();
}

void EditField::RestoreSnapshot()
{
    if (d->snapshot == Private::Snapshot::None)
        return;
    if (d->snapshot == Private::Snapshot::Taken) {
        const ::StyledText back = d->snapshotText;
        DropSnapshot();
        setStyledText(back);
        return;
    }
    // Stepping back through the edits costs what they cost, not the text;
    // with none made, the text is the snapshot's already.
    {
        // Stepping back reports as one change, and as none when only styles
        // were changed since.
        Private::Busy busy(*d, true);
        QTextDocument *doc = d->document();
        while (doc->isUndoAvailable())
            doc->undo();
        DropSnapshot();
        d->edit->setTextCursor(QTextCursor(doc));
        d->caretStyled = false;
        d->textPending = d->charsEditedSinceSnapshot;
    }
    d->settle();
}

int EditField::TextLength() const
{
    return d->length();
}

QChar EditField::CharacterAt(int pos) const
{
    if (pos < 0 || pos >= d->length())
        return {};
    if (!d->edit)
        return d->text.Text().at(pos);
    d->fillThrough(pos);
    const QChar c = d->document()->characterAt(d->toDoc(pos));
    if (c == QChar::ParagraphSeparator)
        return kCR;
    if (c == kStandIn) {
        const QTextCharFormat format = d->formatAt(pos);
        if (format.hasProperty(kOriginalChar))
            return QChar(format.intProperty(kOriginalChar));
    }
    return c;
}

void EditField::setText(const QString &text)
{
    ::StyledText styled;
    styled.AppendStyleRun(d->fieldStyle().withText(text));
    {
        // Setting the text is a change of the text to its listeners, the
        // same text included, as windows re-check what they hold on it.
        Private::Busy busy(*d);
        setStyledText(styled);
        d->textPending = true;
    }
    d->settle();
}

namespace {

// Whether the runs are already as reading them back would make them: none
// empty, none holding text of its own, no two neighbours of one style.
bool compactRuns(const ::StyledText &styled)
{
    const int count = styled.StyleRunCount();
    if (count == 0)
        return false;
    StyleRun previous;
    for (int i = 0; i < count; ++i) {
        const Range range = styled.StyleRunRange(i);
        if (range.Length <= 0)
            return false;
        // A run with characters holds its own first one.
        StyleRun style = styled.StyleRunStyle(i);
        if (!style.Text().isEmpty() || (i > 0 && style.sameStyle(previous)))
            return false;
        previous = std::move(style);
    }
    return true;
}

} // namespace

::StyledText EditField::StyledText() const
{
    if (d->edit && d->shownRuns)
        return *d->shownRuns;
    const bool withRest = d->edit && d->readingWithRest && d->unfilled;
    if (!d->edit && compactRuns(d->text))
        return d->text;
    ::StyledText result;
    StyleRun current;
    QString pending;
    bool have = false;
    auto add = [&](const QString &chars, const StyleRun &style) {
        if (have && !style.sameStyle(current)) {
            result.AppendStyleRun(current.withText(pending));
            pending.clear();
        }
        if (!have || !style.sameStyle(current))
            current = style;
        have = true;
        pending += chars;
    };
    if (!d->edit) {
        for (int i = 0; i < d->text.StyleRunCount(); ++i) {
            const Range range = d->text.StyleRunRange(i);
            if (range.Length > 0)
                add(d->text.Text().mid(range.StartPos, range.Length), d->text.styleAt(range.StartPos));
        }
        if (!have)
            add(QString(), d->text.styleAt(0));
    } else {
        if (!withRest)
            d->fillRest();
        QTextDocument *doc = d->document();
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const QTextCharFormat format = fragment.charFormat();
                QString chars = fragment.text();
                if (format.hasProperty(kOriginalChar))
                    chars.replace(kStandIn, QChar(format.intProperty(kOriginalChar)));
                add(chars, d->styleOf(format));
            }
            if (block.next().isValid() && !block.next().charFormat().hasProperty(kDisplayBreakMark))
                add(QString(kCR), d->styleOf(block.next().charFormat()));
        }
        // The rest goes in run by run, each in its run's format, which its
        // paragraph breaks take too.
        if (withRest) {
            const ::StyledText &rest = *d->unfilled;
            for (int i = rest.RunIndexAt(d->filledTo); i >= 0 && i < rest.StyleRunCount(); ++i) {
                const Range range = rest.StyleRunRange(i);
                const int start = std::max(range.StartPos, d->filledTo);
                if (range.EndPos() > start)
                    add(rest.Text().mid(start, range.EndPos() - start),
                        d->styleOf(d->formatOf(rest.styleAt(range.StartPos))));
            }
        }
        if (!have)
            add(QString(), d->styleOf(doc->begin().charFormat()));
    }
    result.AppendStyleRun(current.withText(pending));
    if (d->edit && !withRest)
        d->shownRuns = result;
    return result;
}

void EditField::setStyledText(const ::StyledText &styled)
{
    // Restyling the same characters is no change of the text.
    const bool sameCharacters = d->length() == styled.Length() && Text() == styled.Text();
    {
        Private::Busy busy(*d, sameCharacters);
        if (d->edit) {
            FieldTextEdit *edit = d->edit;
            // Clearing forgets the edits, and with them the way back.
            d->takeSnapshotCopy();
            const bool updates = edit->updatesEnabled();
            edit->setUpdatesEnabled(false);
            QTextDocument *doc = d->document();
            QTextCursor cursor(doc);
            // A document cleared and filled in one edit is a new text to the
            // layout, which then lays it out lazily, a screenful at a time,
            // instead of all at once; a change after the filling, while that
            // goes on, may leave a paragraph unlaid. The widget's own cursor
            // is set aside meanwhile: left in the text it would ride to the
            // end, and moving it back from there lays out the whole text.
            edit->setTextCursor(QTextCursor());
            d->caretStyled = false;
            cursor.beginEditBlock();
            doc->clear();
            d->fillTimer->stop();
            d->unfilled.reset();
            d->filledTo = 0;
            d->displayBreaks.clear();
            d->displayBreaksMade = false;
            // Typing into an empty first paragraph takes this format.
            const QTextCharFormat first = d->formatOf(styled.styleAt(0));
            cursor.setBlockCharFormat(first);
            if (styled.Length() > kLongestFilledAtOnce) {
                d->unfilled = styled;
                d->filledTo = 0;
                d->fillPiece(cursor, kFillPiece);
                if (d->unfilled)
                    d->fillTimer->start();
            } else {
                d->insertRuns(cursor, styled);
            }
            cursor.endEditBlock();
            d->splitLongBlocks(0, cursor.position());
            edit->setTextCursor(QTextCursor(doc));
            if (styled.Length() == 0)
                edit->setCurrentCharFormat(first);
            edit->setUpdatesEnabled(updates);
            // Runs as reading them back would make them are what the field
            // now holds: kept, they answer Text and StyledText until the
            // next change, so a novel is not read back out of the widget.
            if (compactRuns(styled))
                d->shownRuns = styled;
        } else {
            d->text = styled;
            if (d->text.StyleRunCount() == 0)
                d->text.setText(QString());
            d->selStart = 0;
            d->selLength = 0;
            d->caretStyle.reset();
        }
        if (!sameCharacters)
            d->charactersChanged();
    }
    d->settle();
}

void EditField::AppendText(const QString &text)
{
    if (text.isEmpty())
        return;
    {
        Private::Busy busy(*d);
        if (d->edit) {
            d->fillRest();
            d->appendShown([&text](QTextCursor &cursor) {
                const QTextCharFormat format = cursor.charFormat();
                Private::insertSystemText(cursor, text, format);
            });
        } else {
            const int end = d->text.Length();
            d->text.replaceText(end, 0, text, d->insertionStyleAt(end));
        }
        d->charactersChanged();
    }
    d->settle();
}

void EditField::AppendStyleRun(const StyleRun &run)
{
    ::StyledText one;
    one.AppendStyleRun(run);
    AppendStyledText(one);
}

void EditField::AppendStyledText(const ::StyledText &styled)
{
    if (styled.StyleRunCount() == 0)
        return;
    {
        Private::Busy busy(*d);
        if (d->edit) {
            d->fillRest();
            d->appendShown([this, &styled](QTextCursor &cursor) { d->insertRuns(cursor, styled); });
        } else {
            if (d->text.Length() == 0)
                d->text = styled;
            else
                d->text.AppendStyledText(styled);
        }
        if (styled.Length() > 0)
            d->charactersChanged();
    }
    d->settle();
}

void EditField::InsertStyledText(const ::StyledText &styled)
{
    const int start = SelStart();
    const int removed = SelLength();
    {
        Private::Busy busy(*d);
        if (d->edit) {
            d->fillRest();
            QTextCursor cursor = d->edit->textCursor();
            cursor.beginEditBlock();
            cursor.removeSelectedText();
            const int from = cursor.position();
            d->insertRuns(cursor, styled);
            cursor.endEditBlock();
            d->splitLongBlocks(from, cursor.position());
            d->edit->setTextCursor(cursor);
        } else {
            if (removed > 0)
                d->text.replaceText(start, removed, QString(), d->text.styleAt(start));
            d->text.insertStyledText(start, styled);
            d->selStart = start + styled.Length();
            d->selLength = 0;
            d->caretStyle.reset();
        }
        if (removed > 0 || styled.Length() > 0)
            d->charactersChanged();
    }
    d->settle();
}

namespace {

// The serialised runs: a tag and a count, then per run its offset, font
// name, size, face bits and colour, big-endian.
constexpr quint32 kStyleDataTag = 0x51565354; // "QVST"
constexpr quint8 kFaceBold = 1;
constexpr quint8 kFaceItalic = 2;
constexpr quint8 kFaceUnderline = 4;

} // namespace

QByteArray styleDataOf(const ::StyledText &styled)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kStyleDataTag << quint32(styled.StyleRunCount());
    for (int i = 0; i < styled.StyleRunCount(); ++i) {
        const StyleRun run = styled.styleAt(styled.StyleRunRange(i).StartPos);
        const quint8 face = (run.Bold() ? kFaceBold : 0) | (run.Italic() ? kFaceItalic : 0) |
                            (run.Underline() ? kFaceUnderline : 0);
        out << qint32(styled.StyleRunRange(i).StartPos) << run.Font() << qint32(run.Size()) << face
            << run.TextColor().ToInteger();
    }
    return data;
}

// The runs of style data laid over text by offset (see TextStyleData);
// fallback styles text that data which cannot be read leaves unstyled.
::StyledText styledFromStyleData(const QString &text, const QByteArray &styleData, const StyleRun &fallback)
{
    struct Placed
    {
        qint32 start;
        StyleRun style;
    };
    std::vector<Placed> runs;
    QDataStream in(styleData);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 tag = 0;
    quint32 count = 0;
    in >> tag >> count;
    // Each run takes at least 17 bytes, so a count the data cannot hold
    // marks it as damaged before anything is reserved for it.
    constexpr qsizetype kSmallestRun = 17;
    if (in.status() == QDataStream::Ok && tag == kStyleDataTag && count > 0 &&
        qsizetype(count) <= (styleData.size() - 8) / kSmallestRun) {
        for (quint32 i = 0; i < count; ++i) {
            qint32 start = 0;
            QString font;
            qint32 size = 0;
            quint8 face = 0;
            quint32 color = 0;
            in >> start >> font >> size >> face >> color;
            if (in.status() != QDataStream::Ok) {
                runs.clear();
                break;
            }
            StyleRun style;
            style.setFont(font);
            style.setSize(std::max(0, int(size)));
            style.setBold(face & kFaceBold);
            style.setItalic(face & kFaceItalic);
            style.setUnderline(face & kFaceUnderline);
            style.setTextColor(Color::FromInteger(color));
            // Offsets only go forward; a later run at one offset wins.
            const qint32 previous = runs.empty() ? 0 : runs.back().start;
            start = std::clamp<qint32>(start, previous, qint32(text.size()));
            if (!runs.empty() && runs.back().start == start)
                runs.back().style = style;
            else
                runs.push_back({start, style});
        }
    }
    if (runs.empty())
        runs.push_back({0, fallback});
    runs.front().start = 0;
    ::StyledText styled;
    for (size_t i = 0; i < runs.size(); ++i) {
        const qint32 end = i + 1 < runs.size() ? runs[i + 1].start : qint32(text.size());
        if (end > runs[i].start || (text.isEmpty() && i == 0))
            styled.AppendStyleRun(runs[i].style.withText(text.mid(runs[i].start, end - runs[i].start)));
    }
    return styled;
}

QByteArray EditField::TextStyleData() const
{
    return styleDataOf(StyledText());
}

void EditField::SetTextAndStyle(const QString &text, const QByteArray &styleData)
{
    const ::StyledText styled = styledFromStyleData(text, styleData, d->fieldStyle());
    // The selection stays where it was, as far as the new text reaches.
    const int selStart = SelStart();
    const int selLength = SelLength();
    {
        Private::Busy busy(*d);
        setStyledText(styled);
        setSelStart(selStart);
        setSelLength(selLength);
    }
    d->settle();
}
