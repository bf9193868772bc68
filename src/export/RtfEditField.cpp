/*
 * Builds styled text out of a stream of text pieces and formatting states, and plays a field's
 * content back into another target in the same form. Preprocess empties everything, SetState and
 * Write then alternate, and Postprocess hands the finished text to the field in one step. Text
 * waits in buffer until the next state or the end, because it belongs to the state that was in
 * force when it came. From there insert joins equally styled pieces into one growing run and notes
 * changes of extras and alignment in two ascending lists. GetState and Export look these lists up
 * by position, as long as the field's length is still that of the text read.
 */
#include "export/RtfEditField.h"

#include "core/appPreferences.h"
#include "platform/Keyboard.h"
#include "platform/ProgressBar.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr QChar kCR(13);

// Small capitals draw a lower-case letter as its capital at four fifths of
// the size, rounded up to a whole point.
int smallCapitalSize(int size)
{
    // Adding 4 before the division rounds up: 12 points give 52 / 5 = 10, and 10 points give 44 /
    // 5 = 8.
    return (size * 4 + 4) / 5;
}

// Whole points, as the field keeps them. A size under one point stays the
// smallest there is: dropped to 0 it would read as the field's default size.
int wholePoints(double size)
{
    // Written as a negation so that a NaN also ends here and never reaches the conversion to int.
    if (!(size > 0))
        return 0;
    // The fraction is cut off, not rounded: 11.9 gives 11, while 0.5 is first raised to 1.
    return int(std::clamp(size, 1.0, double(kMaxFontSize)));
}

// One character, a surrogate pair kept whole, from position i.
qsizetype characterLength(const QString &text, qsizetype i)
{
    // A high surrogate at the very end, or one with no low surrogate after it, counts as a single
    // unit, so the callers' loops still move forward.
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
}

// The order and rules by which a state differs from the field's style: the
// first difference decides.
bool differs(const RtfState &field, const RtfState &state)
{
    if (field.font.compare(state.font, Qt::CaseInsensitive) != 0)
        return true;
    // Only the field's side is cut to whole points, so the two arguments cannot be swapped: a
    // state of 10.5 points differs from every field size.
    if (double(wholePoints(field.textsize)) != state.textsize)
        return true;
    if (!(field.foregroundcolor == state.foregroundcolor))
        return true;
    if (field.bold != state.bold || field.italic != state.italic || field.underline != state.underline ||
        field.outline != state.outline || field.shadow != state.shadow)
        return true;
    const bool extended = field.expanded > 0;
    const bool condensed = field.expanded < 0;
    // Only the widths 3, 0 and -3 are compared. With another width in the state, such as 5, the
    // width decides nothing and the alignment is looked at next.
    switch (int(state.expanded)) {
    case 3:
        if (!extended)
            return true;
        break;
    case 0:
        if (extended || condensed)
            return true;
        break;
    case -3:
        if (!condensed)
            return true;
        break;
    default:
        break;
    }
    // A justified state matches a left-aligned field, in line with SetState, which stores 4 as
    // kLeft.
    if (state.alignment == 4)
        return field.alignment != RtfEditField::kLeft;
    return state.alignment != field.alignment;
}

} // namespace

RtfEditField::RtfEditField() = default;

bool RtfEditField::Preprocess()
{
    setText(QString());
    currentstate = RtfState();
    buffer.clear();
    m_reading = true;
    m_built = ::StyledText();
    m_pending = StyleRun();
    m_pendingText.clear();
    m_length = 0;
    m_paragraph = 0;
    m_extrasFrom.clear();
    m_alignmentFrom.clear();
    // With -1 here extrasKept is false for the whole reading, so the old lists cannot describe the
    // new text.
    m_readLength = -1;

    // Text before the first state takes the field's own style.
    m_point = PointStyle();
    m_point.run.setFont(TextFont());
    // The font now comes from the field, not from a state, so the first SetState must set it even
    // if its name equals that of the fresh currentstate.
    m_pointFontIsState = false;
    m_point.run.setSize(TextSize());
    m_point.run.setTextColor(TextColor());
    m_alignmentFrom.emplace_back(0, kDefaultAlignment);
    return true;
}

void RtfEditField::SetState(const RtfState &state)
{
    // This has to come first: WriteBuffer formats the waiting text by currentstate and m_point,
    // and both are about to change.
    WriteBuffer();
    // Most states carry the font name the point already has.
    const bool fontKept = m_pointFontIsState && currentstate.font.isSharedWith(state.font);
    // The font comparison above needs the old state, so the assignment follows it. It compares
    // shared string data, not letters; an equal name held in another string is simply set again.
    currentstate = state;

    StyleRun &run = m_point.run;
    if (!fontKept)
        run.setFont(state.font);
    m_pointFontIsState = true;
    run.setSize(wholePoints(state.textsize));
    run.setTextColor(state.foregroundcolor);
    run.setBold(state.bold);
    run.setItalic(state.italic);
    run.setUnderline(state.underline);
    m_point.extras.extended = state.expanded > 0;
    m_point.extras.condensed = state.expanded < 0;
    m_point.extras.outline = state.outline;
    m_point.extras.shadow = state.shadow;
    // Our text has no justified paragraphs; they read as left-aligned.
    m_point.alignment = state.alignment < 4 ? state.alignment : int(kLeft);

    // The alignment belongs to the paragraph the insertion point is in.
    if (m_alignmentFrom.empty() || m_alignmentFrom.back().first < m_paragraph) {
        // A new entry is made only for a different alignment, so neighbours in the list never hold
        // the same value.
        if (m_alignmentFrom.empty() || m_alignmentFrom.back().second != m_point.alignment)
            m_alignmentFrom.emplace_back(m_paragraph, m_point.alignment);
    } else {
        // A second state within the same paragraph replaces the first, so the last one counts for
        // the whole paragraph. With entries (0, left) and (2, centred), a left state in paragraph
        // 2 makes the second entry equal to the first, and it is removed.
        m_alignmentFrom.back().second = m_point.alignment;
        if (m_alignmentFrom.size() > 1 &&
            m_alignmentFrom[m_alignmentFrom.size() - 2].second == m_point.alignment)
            m_alignmentFrom.pop_back();
    }
}

void RtfEditField::Write(const QString &text)
{
    buffer += text;
}

void RtfEditField::WriteBuffer()
{
    if (buffer.isEmpty())
        return;
    // Small capitals win when a state asks for both kinds of capitals.
    if (currentstate.smallcapitals) {
        const StyleRun full = m_point.run;
        StyleRun reduced = full;
        reduced.setSize(smallCapitalSize(full.Size()));
        // Stretches of one kind go in together; the runs come out the same
        // as one insertion per character would make them.
        QString stretch;
        bool stretchReduced = false;
        for (qsizetype i = 0; i < buffer.size();) {
            const qsizetype length = characterLength(buffer, i);
            const QString character = buffer.mid(i, length);
            const QString upper = character.toUpper();
            // A character counts as lower case when its capital differs from it, so digits, spaces
            // and capitals keep the full size. At 12 points "Ab 1" goes in as "A" at 12, "B" at 10
            // and " 1" at 12.
            const bool lower = upper != character;
            if (!stretch.isEmpty() && lower != stretchReduced) {
                insert(stretch, stretchReduced ? reduced : full);
                stretch.clear();
            }
            stretchReduced = lower;
            stretch += upper;
            i += length;
        }
        if (!stretch.isEmpty())
            insert(stretch, stretchReduced ? reduced : full);
    } else if (currentstate.capitals) {
        insert(buffer.toUpper(), m_point.run);
    } else {
        insert(buffer, m_point.run);
    }
    buffer.clear();
}

void RtfEditField::insert(const QString &text, const StyleRun &style)
{
    if (text.isEmpty())
        return;
    if (!m_reading) {
        // Outside a reading the text goes where the caret is, as typing would.
        setSelTextFont(style.Font());
        setSelTextSize(style.Size());
        setSelTextColor(style.TextColor());
        setSelBold(style.Bold());
        setSelItalic(style.Italic());
        setSelUnderline(style.Underline());
        setSelText(text);
        return;
    }
    // An empty list stands for plain extras from the start, so text without any adds no entry. The
    // entry takes m_length before it grows, which is the position of this text's first character.
    if (m_extrasFrom.empty() ? !(m_point.extras == Extras())
                             : !(m_extrasFrom.back().second == m_point.extras))
        m_extrasFrom.emplace_back(m_length, m_point.extras);
    if (m_pendingText.isEmpty() || !m_pending.sameStyle(style)) {
        flushPending();
        m_pending = style;
    }
    m_pendingText += text;
    // Both counters follow the text as inserted, not as received, since capitals can lengthen it:
    // "ß" becomes "SS". m_paragraph is the paragraph that the next character will fall in.
    m_length += int(text.size());
    m_paragraph += int(text.count(kCR));
}

void RtfEditField::flushPending()
{
    if (m_pendingText.isEmpty())
        return;
    // The run's style stays in m_pending, but the empty text left behind makes the next insert
    // take its own style.
    m_built.AppendStyleRun(m_pending.withText(m_pendingText));
    m_pendingText.clear();
}

bool RtfEditField::Postprocess()
{
    // The order matters: WriteBuffer may still add to the pending run, which flushPending then
    // closes. Both must come while m_reading is set, or insert would put the text at the caret
    // instead.
    WriteBuffer();
    flushPending();
    if (m_reading) {
        m_reading = false;
        setStyledText(m_built);
        m_built = ::StyledText();
        // Taken from the field after filling, so extrasKept later compares two lengths measured in
        // the same way.
        m_readLength = TextLength();
        setSelStart(m_readLength);
    }
    return true;
}

int RtfEditField::paragraphAlignment(int paragraph) const
{
    // During a reading the list is used as it grows; afterwards it counts only while extrasKept
    // holds.
    if (m_alignmentFrom.empty() || (!m_reading && !extrasKept()))
        return kDefaultAlignment;
    // The search finds the first entry beyond the paragraph, and the one before it applies. With
    // entries (0, default) and (3, centred), paragraph 2 is default and paragraph 5 centred.
    const auto after =
        std::upper_bound(m_alignmentFrom.begin(), m_alignmentFrom.end(), paragraph,
                         [](int p, const std::pair<int, int> &from) { return p < from.first; });
    return after == m_alignmentFrom.begin() ? kDefaultAlignment : std::prev(after)->second;
}

bool RtfEditField::extrasKept() const
{
    // One typed character is enough to drop outline, shadow, width and alignment for the whole
    // field, since the lists are indexed by position and are not shifted by edits.
    return m_readLength >= 0 && m_readLength == TextLength();
}

RtfEditField::Extras RtfEditField::extrasAt(int position) const
{
    if (m_extrasFrom.empty() || !extrasKept())
        return {};
    const auto after =
        std::upper_bound(m_extrasFrom.begin(), m_extrasFrom.end(), position,
                         [](int p, const std::pair<int, Extras> &from) { return p < from.first; });
    return after == m_extrasFrom.begin() ? Extras() : std::prev(after)->second;
}

RtfState RtfEditField::stateOf(const StyleRun &run, int position, int paragraph) const
{
    RtfState state;
    state.font = run.Font();
    state.textsize = run.Size();
    state.foregroundcolor = run.TextColor();
    state.bold = run.Bold();
    state.italic = run.Italic();
    state.underline = run.Underline();
    const Extras extras = extrasAt(position);
    // Only the direction of the width is kept, so any extended text comes back as 3 and any
    // condensed text as -3.
    state.expanded = extras.extended ? 3 : extras.condensed ? -3 : 0;
    state.outline = extras.outline;
    state.shadow = extras.shadow;
    state.alignment = paragraphAlignment(paragraph);
    return state;
}

RtfState RtfEditField::GetState() const
{
    if (m_reading) {
        RtfState state = stateOf(m_point.run, m_length, m_paragraph);
        // stateOf finds no extras while a reading runs, because extrasKept is false then, so they
        // are taken from the insertion point.
        const Extras &extras = m_point.extras;
        state.expanded = extras.extended ? 3 : extras.condensed ? -3 : 0;
        state.outline = extras.outline;
        state.shadow = extras.shadow;
        state.alignment = m_point.alignment;
        return state;
    }
    // The style typing would take at the caret is the character's before it.
    StyleRun run;
    run.setFont(SelTextFont());
    run.setSize(SelTextSize());
    run.setTextColor(SelTextColor());
    run.setBold(SelBold());
    run.setItalic(SelItalic());
    run.setUnderline(SelUnderline());
    const int character = std::max(0, SelStart() - 1);
    int paragraph = 0;
    // Only returns before the character count. In "a", CR, "b" with the caret at 2, the character
    // is the CR itself, which still belongs to paragraph 0.
    for (int i = 0; i < character && i < TextLength(); ++i)
        paragraph += CharacterAt(i) == kCR ? 1 : 0;
    return stateOf(run, character, paragraph);
}

bool RtfEditField::StyleChanged(const RtfState &state) const
{
    return differs(GetState(), state);
}

void RtfEditField::Export(RtfTarget *target)
{
    if (!target)
        return;
    if (progress)
        progress->setMaximum(100);
    // A target that declines gets no further calls, Postprocess included.
    if (!target->Preprocess())
        return;
    const ::StyledText styled = StyledText();
    const QString text = styled.Text();
    const int length = int(text.size());

    // The first state goes out without a comparison, so the target has one before any text comes,
    // even when the text is empty.
    RtfState sent = stateOf(styled.styleAt(0), 0, 0);
    target->SetState(sent);
    target->Write(text.left(length > 0 ? characterLength(text, 0) : 0));

    // Stretches end where a run, the extras or a paragraph end, so each
    // stretch has one state throughout; a state goes only where it changes.
    Keyboard::UserCancelled();
    int paragraph = 0;
    int position = length > 0 ? int(characterLength(text, 0)) : 0;
    if (position == 1 && text.at(0) == kCR)
        ++paragraph;
    while (position < length) {
        // Leaving the loop still reaches Postprocess, so the target can finish with the text it
        // has received.
        if (Keyboard::UserCancelled())
            break;
        int end = length;
        const int run = styled.RunIndexAt(position);
        if (run >= 0)
            end = std::min(end, styled.StyleRunRange(run).EndPos());
        const auto nextExtras =
            std::upper_bound(m_extrasFrom.begin(), m_extrasFrom.end(), position,
                             [](int p, const std::pair<int, Extras> &from) { return p < from.first; });
        // Once the extras no longer count, stateOf ignores them, so their borders must not split
        // the text either.
        if (extrasKept() && nextExtras != m_extrasFrom.end())
            end = std::min(end, nextExtras->first);
        const qsizetype cr = text.indexOf(kCR, position);
        // The CR stays with the paragraph it ends. "ab", CR, "cd" in one style is written as "a",
        // "b" with the CR, then "cd".
        if (cr >= 0 && cr + 1 < end)
            end = int(cr) + 1;

        const RtfState state = stateOf(styled.styleAt(position), position, paragraph);
        if (differs(state, sent)) {
            target->SetState(state);
            sent = state;
        }
        target->Write(text.mid(position, end - position));
        if (text.at(end - 1) == kCR)
            ++paragraph;
        // The bar is touched only when a stretch crosses a multiple of 100 characters. The product
        // is 64 bits wide because end * 100 exceeds an int beyond about 21 million characters.
        if (progress && position / 100 != end / 100)
            progress->setValue(int(qint64(end) * 100 / length));
        position = end;
    }
    target->Postprocess();
}
