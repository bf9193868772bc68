/*
 * Reads an RTF document in one pass and passes it to a target as text and formatting states. A
 * brace pushes or pops a copy of the state, a control word goes to DoCommand, and anything else is
 * text in the state's encoding. Decoded text gathers in m_text, while half a character, a lead
 * byte or a high surrogate, waits beside it for its other half. The order of flushing carries the
 * formatting: first the half character, then the text, and only then the new state. Styles are
 * kept as recorded commands, which ApplyStyle replays on the parser itself.
 */
#include "export/RtfParser.h"

#include "export/RtfModule.h"
#include "export/RtfStylesheet.h"
#include "export/RtfTables.h"
#include "export/RtfTarget.h"
#include "platform/Application.h"
#include "platform/BinaryStream.h"
#include "platform/CodePages.h"
#include "platform/Keyboard.h"
#include "platform/ProgressBar.h"

#include <QElapsedTimer>

#include <unordered_set>

using namespace RtfModule;

namespace {

// However a stylesheet is built, replaying styles costs at most this many
// words per byte of the document (and never less than kMinReplayBudget), so
// a small file cannot keep the reader busy for hours.
constexpr qint64 kReplayWordsPerByte = 8;
// The floor counts for documents under 12500 bytes: one of 1000 bytes would otherwise get only
// 8000 words.
constexpr qint64 kMinReplayBudget = 100000;

RtfParser::StopCheck defaultStopCheck()
{
    // The timer lives inside the returned function, so it keeps its value from call to call and
    // each check made here has its own.
    return [sinceEvents = QElapsedTimer()]() mutable {
        // An unstarted timer lets the first call handle events at once; after that the interval
        // holds, while the keyboard is asked at every call.
        if (!sinceEvents.isValid() || sinceEvents.elapsed() >= RtfParser::kEventPassMilliseconds) {
            Application::DoEvents(1);
            sinceEvents.start();
        }
        return Keyboard::UserCancelled();
    };
}

} // namespace

// The stack starts with one state that run and endConsumedGroup never pop, so back() is valid also
// for text outside any group.
RtfParser::RtfParser() : m_state(1), m_stopCheck(defaultStopCheck())
{
}

RtfParser::~RtfParser() = default;

void RtfParser::SetProgressBar(ProgressBar *progress)
{
    m_progress = progress;
}

void RtfParser::setStopCheck(StopCheck check)
{
    m_stopCheck = check ? std::move(check) : defaultStopCheck();
}

void RtfParser::Parse(BinaryStream &stream, RtfTarget *target)
{
    const qint64 start = stream.Position();
    Parse(stream.Read(qMax<qint64>(0, stream.Length() - start)), target);
    // The stream is left right behind the last byte parsed, not at its end: started at 100 and
    // stopped after 40 bytes, it stands at 140.
    stream.setPosition(start + m_input->Position());
}

void RtfParser::Parse(const QByteArray &bytes, RtfTarget *target)
{
    m_input = std::make_unique<RtfInput>(bytes);
    m_currenttarget = target;
    if (m_progress)
        m_progress->setMaximum(100);
    // Under 100 bytes this is 0, which switches the progress steps off and keeps advanceProgress
    // from dividing by zero.
    m_progressInterval = m_input->Length() / 100;
    m_nextProgress = m_progressInterval;
    m_nextPoll = kStopPollBytes;
    m_replayBudget = qMax(kMinReplayBudget, kReplayWordsPerByte * m_input->Length());
    m_stopped = false;
    if (m_currenttarget && !m_currenttarget->Preprocess())
        return;
    run();
    // A half character left at the end goes into m_text first, so that flushText still delivers
    // it. This also runs after a stop, so the target gets the text read up to there.
    flushPending();
    flushText();
    if (m_currenttarget)
        m_currenttarget->Postprocess();
}

void RtfParser::run()
{
    RtfInput &input = *m_input;
    QByteArray word;
    qint32 parameter = 0;
    while (!input.EndOfFile()) {
        if (input.Position() >= m_nextPoll) {
            m_nextPoll = input.Position() + kStopPollBytes;
            if (stopRequested())
                return;
        }
        const int c = input.ReadByte();
        switch (c) {
        case '{':
            // A character never spans a brace: a lead byte before one has
            // lost its trail byte.
            flushPending();
            openGroup();
            break;
        case '}':
            flushPending();
            // Groups beyond the depth limit are the innermost ones, so they close first and leave
            // the stack alone.
            if (m_overDepth > 0) {
                --m_overDepth;
            } else if (m_state.size() > 1) {
                m_state.pop_back();
                // Closing a group brings the outer formatting back, and the target learns of it
                // here; the text of the group is written before that.
                handOverState();
            } else {
                // A closing brace with no open group ends the document, and the bytes after it
                // stay unread.
                return;
            }
            break;
        case '\\':
            RtfParseCommand(input, word, parameter);
            // The data of "\bin" is jumped over, since its bytes would otherwise be read as
            // braces, commands or text.
            if (word.compare("bin", Qt::CaseInsensitive) == 0)
                input.Skip(parameter);
            else
                DoCommand(word, parameter);
            break;
        // Line breaks in the file are not text. They leave a waiting half character alone, so one
        // may be split across two lines.
        case 13:
        case 10:
        case 3:
            break;
        default:
            // The byte belongs to the text, so it is given back and writeRawText starts on it.
            input.GiveBack();
            writeRawText();
            break;
        }
        if (m_progressInterval > 0 && input.Position() >= m_nextProgress)
            advanceProgress();
    }
}

bool RtfParser::stopRequested()
{
    // Once a stop is seen it holds until the next Parse, and the check is not asked again.
    if (!m_stopped && m_stopCheck && m_stopCheck())
        m_stopped = true;
    return m_stopped;
}

void RtfParser::advanceProgress()
{
    const qint64 position = m_input->Position();
    // Only a position that lands on a step moves the bar; steps passed over
    // inside a word or a skipped group are not caught up.
    if (position == m_nextProgress && m_progress)
        m_progress->setValue(int(position / m_progressInterval));
    // The next step is the first multiple beyond the position. With an interval of 10, position
    // 370 sets the bar to 37 and waits for 380; a jump from there to 395 moves nothing and waits
    // for 400.
    m_nextProgress = (position / m_progressInterval + 1) * m_progressInterval;
}

void RtfParser::openGroup()
{
    // Deeper groups are only counted, which bounds the memory. They share the deepest state on the
    // stack, so what they set lasts until that state is popped.
    if (int(m_state.size()) >= kMaxDepth) {
        ++m_overDepth;
        return;
    }
    // The new group starts with a copy of the outer formatting, and changes to the copy vanish
    // when it is popped.
    m_state.push_back(m_state.back());
}

void RtfParser::endConsumedGroup()
{
    // The reader of a destination consumed the brace that closes its group,
    // so the state pushed for that group ends here, and what the group set
    // stays inside it.
    if (m_overDepth > 0)
        --m_overDepth;
    else if (m_state.size() > 1)
        m_state.pop_back();
}

void RtfParser::handOverState()
{
    // The gathered text was read under the earlier formatting, so it must reach the target before
    // the new state does.
    flushText();
    if (m_currenttarget)
        m_currenttarget->SetState(m_state.back());
}

void RtfParser::flushText()
{
    if (m_text.isEmpty())
        return;
    if (m_currenttarget)
        m_currenttarget->Write(m_text);
    // Unlike clear(), this keeps the memory for the next piece of text.
    m_text.resize(0);
}

void RtfParser::Write(const QString &text)
{
    // A waiting half character stands before this text in the document and must come out before
    // it.
    flushPending();
    m_text += text;
}

void RtfParser::flushPending()
{
    // At most one of the two halves waits at a time, as whoever stores one flushes the other
    // first. A lone lead byte is decoded by itself, and a lone high surrogate becomes the
    // replacement character.
    if (m_leadByte >= 0) {
        const int lead = m_leadByte;
        m_leadByte = -1;
        if (const CodePageDecoder *decoder = CodePageDecoder::forEncoding(m_leadEncoding))
            m_text += decoder->decode(QByteArray(1, char(lead)));
    }
    if (m_highSurrogate) {
        m_highSurrogate = 0;
        m_text += QChar(QChar::ReplacementCharacter);
    }
}

const std::array<QString, 256> &RtfParser::byteTable(int encoding)
{
    // Text mostly stays in one encoding, so the last table is tried before the map. The pointer
    // relies on map entries staying in place when others are added.
    if (m_lastTable && m_lastTableEncoding == encoding)
        return *m_lastTable;
    auto [found, made] = m_byteTables.try_emplace(encoding);
    if (made) {
        RtfState decoding;
        decoding.encoding = encoding;
        // Bytes below 128 stand for themselves in every encoding here; the others are decoded once
        // per encoding through a temporary state.
        for (int b = 0; b < 256; ++b)
            found->second[b] = b < 128 ? QString(QChar(b)) : decoding.Decode(b);
    }
    m_lastTableEncoding = encoding;
    m_lastTable = &found->second;
    return found->second;
}

void RtfParser::writeByte(int byte)
{
    const int encoding = qMax(0, state().encoding);
    if (m_leadByte >= 0) {
        // Whatever byte follows a lead byte completes the pair, even one below 128. If the
        // encoding changed in between, the two do not belong together, and the lead byte is
        // written alone.
        if (m_leadEncoding == encoding) {
            const char pair[2] = {char(m_leadByte), char(byte)};
            m_leadByte = -1;
            if (const CodePageDecoder *decoder = CodePageDecoder::forEncoding(encoding))
                m_text += decoder->decode(QByteArray(pair, 2));
            return;
        }
        flushPending();
    }
    if (byte >= 128) {
        const CodePageDecoder *decoder = CodePageDecoder::forEncoding(encoding);
        if (decoder && decoder->isDoubleByte() && decoder->isLeadByte(static_cast<unsigned char>(byte))) {
            flushPending();
            m_leadByte = byte;
            m_leadEncoding = encoding;
            return;
        }
    }
    Write(byteTable(encoding)[byte]);
}

void RtfParser::writeRawText()
{
    RtfInput &input = *m_input;
    const char *data = input.data();
    const qint64 start = input.Position();
    // A run ends at the next mark, and also where the stop check or the bar
    // is due, so both keep their pace inside a long paragraph.
    qint64 limit = qMin(input.Length(), m_nextPoll);
    if (m_progressInterval > 0)
        limit = qMin(limit, qMax(m_nextProgress, start + 1));
    // At least one byte is always taken; without that, run would give back the same byte and call
    // again for ever.
    limit = qMax(limit, start + 1);
    qint64 end = start;
    while (end < limit) {
        const char c = data[end];
        if (c == '{' || c == '}' || c == '\\' || c == 13 || c == 10 || c == 3)
            break;
        ++end;
    }
    input.setPosition(end);
    // ASCII stretches go in whole, and only the other bytes one at a time. For "ab", a byte of 233
    // and "cd", "ab" is written, 233 goes through writeByte, and "cd" is appended after the loop.
    qint64 plain = start;
    for (qint64 i = start; i < end; ++i) {
        const unsigned char byte = static_cast<unsigned char>(data[i]);
        // After a lead byte even an ASCII byte goes to writeByte, where it is the second half of
        // the pair.
        if (byte < 128 && m_leadByte < 0)
            continue;
        if (i > plain)
            Write(QString::fromLatin1(data + plain, i - plain));
        writeByte(byte);
        plain = i + 1;
    }
    if (end > plain) {
        flushPending();
        m_text.append(QLatin1StringView(data + plain, end - plain));
    }
}

void RtfParser::writeUnicode(int code)
{
    // Writers give the code as a signed 16-bit number: -10179 is 55357 (D83D), a high surrogate,
    // and -8704 is 56832 (DE00), a low one. Together they form one character, so the first is held
    // back until the second comes.
    const int unit = code < 0 ? code + 65536 : code;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        flushPending();
        m_highSurrogate = char16_t(unit);
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
        if (m_highSurrogate && m_leadByte < 0) {
            m_text += QChar(m_highSurrogate);
            m_text += QChar(char16_t(unit));
            m_highSurrogate = 0;
        } else {
            // A low surrogate without its partner becomes the replacement character.
            Write(QString(QChar(QChar::ReplacementCharacter)));
        }
    } else {
        Write(state().DecodeUnicode(code));
    }
}

void RtfParser::skipUnicodeSubstitutes()
{
    // The substitutes a writer puts after a Unicode escape for readers that
    // lack it: a "\'hh", a control word or one character each, never past
    // the end of the group.
    RtfInput &input = *m_input;
    QByteArray word;
    qint32 parameter = 0;
    int remaining = state().unicodeSkip;
    while (remaining > 0 && !input.EndOfFile()) {
        const int c = input.PeekByte();
        // The brace is only looked at, so run still sees it and the groups stay balanced.
        if (c == '{' || c == '}')
            return;
        input.ReadByte();
        // Line breaks are passed over without being counted as substitutes.
        if (c == 13 || c == 10)
            continue;
        if (c == '\\') {
            RtfParseCommand(input, word, parameter);
            if (word.compare("bin", Qt::CaseInsensitive) == 0)
                input.Skip(parameter);
        }
        --remaining;
    }
}

void RtfParser::ParseStylesheet()
{
    RtfInput &input = *m_input;
    // The count starts at 1 for the group already open and is never raised: each opening brace
    // hands over to an entry's Parse, and this loop relies on it to take the matching closing
    // brace.
    int depth = 1;
    while (!input.EndOfFile()) {
        const int c = input.ReadByte();
        if (c == '{') {
            auto entry = std::make_unique<RtfStylesheet>();
            entry->Parse(input, state().encoding);
            m_stylesheets.push_back(std::move(entry));
            // The index is rebuilt at the next ApplyStyle, once for all the entries added before
            // it.
            m_styleIndexValid = false;
        } else if (c == '}') {
            if (--depth == 0)
                return;
        }
    }
}

void RtfParser::ParseInfo()
{
    // None of this group reaches the target; its closing brace is consumed here, as in
    // ParseStylesheet.
    RtfIgnoreGroup(*m_input);
}

void RtfParser::ApplyStyle(int number)
{
    if (!m_styleIndexValid) {
        m_styleIndex.clear();
        // Of several entries with the same id the first one counts, since try_emplace leaves an
        // existing key alone.
        for (std::size_t i = 0; i < m_stylesheets.size(); ++i)
            m_styleIndex.try_emplace(m_stylesheets[i]->id, int(i));
        m_styleIndexValid = true;
    }
    const auto find = [this](int id) -> int {
        const auto found = m_styleIndex.find(id);
        return found == m_styleIndex.end() ? -1 : found->second;
    };

    // The chain from the selected style to its farthest base, ending at a
    // style based on none, on itself, on a number no entry has, or at the
    // first style met twice.
    std::vector<int> chain;
    std::unordered_set<int> seen;
    // If style 3 is based on 2 and 2 on 3, the chain is 3, 2 and ends when 3 turns up again.
    for (int k = find(number); k >= 0 && seen.insert(k).second;) {
        chain.push_back(k);
        const RtfStylesheet &entry = *m_stylesheets[k];
        if (entry.sbasedon == RtfStylesheet::kNoStyle || entry.sbasedon == entry.id)
            break;
        k = find(entry.sbasedon);
    }

    // A counter and not a flag, so that an inner replay ending does not mark the outer one as
    // finished.
    ++m_replaying;
    // The farthest base goes first, so each style overrides what it inherits.
    for (auto k = chain.rbegin(); k != chain.rend(); ++k) {
        const RtfStylesheet &entry = *m_stylesheets[*k];
        // The budget is shared by the whole document, not renewed per call. The extra 1 makes
        // empty styles cost something too, so long chains of them are also bounded.
        m_replayBudget -= qint64(entry.commands.size()) + 1;
        if (m_replayBudget < 0)
            break;
        entry.Apply(*this);
    }
    --m_replaying;
}

// Lists the tables as tab-separated lines through the normal text path, so they arrive in the
// target as document text.
void RtfParser::Test()
{
    Write(QStringLiteral("Fonttable\r"));
    if (m_fonttable) {
        for (int k = 1; k <= m_fonttable->count(); ++k) {
            Write(QString::number(m_fonttable->id[k]) + u'\t' + m_fonttable->family[k] + u'\t' +
                  QString::number(m_fonttable->charset[k]) + u'\t' + m_fonttable->name[k] + u'\r');
        }
    }
    Write(QStringLiteral("Colortable\r"));
    if (m_colortable) {
        // Colours run from 0 up to and including count(), while the fonts above start at 1.
        for (int k = 0; k <= m_colortable->count(); ++k) {
            const Color color = m_colortable->c[k];
            // Two digits per component keep the columns fixed: red 255, green 0 and blue 10 give
            // FF000A.
            Write(QString::number(k) + u'\t' + Hex2(color.Red()) + Hex2(color.Green()) + Hex2(color.Blue()) +
                  u'\r');
        }
    }
    Write(QStringLiteral("Stylesheets\r"));
    for (const auto &entry : m_stylesheets) {
        QString line =
            QString::number(entry->id) + u'\t' + QString::number(entry->sbasedon) + u'\t' + entry->label;
        // Each recorded command is shown as it would stand in RTF, so "b" with the parameter 1
        // adds " \b1".
        for (std::size_t i = 0; i < entry->commands.size(); ++i)
            line += QStringLiteral(" \\") + QString::fromLatin1(entry->commands[i]) +
                    QString::number(entry->parameters[i]);
        Write(line + u'\r');
    }
    Write(QStringLiteral("Encoding ") + m_encoding + u'\r');
    // Sends the listing on at once instead of leaving it in m_text until the next change of state.
    handOverState();
}
