#pragma once

#include "export/RtfState.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class BinaryStream;
class CodePageDecoder;
class ProgressBar;
class RtfColor;
class RtfFont;
class RtfInput;
class RtfStylesheet;
class RtfTarget;

// Reads one RTF document into an RtfTarget: splits the bytes into group
// marks, control words and text, keeps the stack of character states that
// groups open and close, and the document's font table, colour table and
// stylesheet. Made for one import and used once:
//
//     RtfParser parser;
//     parser.SetProgressBar(bar);
//     parser.Parse(stream, &target);
class RtfParser
{
public:
    // Every this many bytes of the document the stop check is asked whether
    // the user wants the reading to end.
    static constexpr int kStopPollBytes = 4096;
    // Deeper groups than this are still counted, so their braces pair up,
    // but share the state of the deepest one.
    static constexpr int kMaxDepth = 10000;
    // Events run at most this often while the default stop check waits for
    // Escape or Ctrl+.
    static constexpr int kEventPassMilliseconds = 30;

    using StopCheck = std::function<bool()>;

    RtfParser();
    ~RtfParser();
    RtfParser(const RtfParser &) = delete;
    RtfParser &operator=(const RtfParser &) = delete;

    // The bar gets the maximum 100 and the share of the document read.
    void SetProgressBar(ProgressBar *progress);
    // Replaces the default check, which lets events run every
    // kEventPassMilliseconds and answers whether Escape or Ctrl+. was
    // pressed. True ends the reading; the target keeps what it got.
    void setStopCheck(StopCheck check);

    // Reads the stream from its position to the end into the target, then
    // leaves the stream behind the last byte read.
    void Parse(BinaryStream &stream, RtfTarget *target);
    void Parse(const QByteArray &bytes, RtfTarget *target);

    // Carries out one control word, then hands the target a copy of the
    // current state.
    void DoCommand(const QByteArray &word, qint32 parameter);
    // Applies the numbered style after the styles it is based on.
    void ApplyStyle(int number);
    // Text for the target; decoded characters, never raw bytes.
    void Write(const QString &text);
    // A listing of the tables and the stylesheet, written to the target.
    void Test();
    void Version() const {}

    // What the document set up, for those who look after a parse.
    const RtfState &currentState() const { return m_state.back(); }
    int stateDepth() const { return int(m_state.size()); }
    int rtfversion() const { return m_rtfversion; }
    int defaultfontid() const { return m_defaultfontid; }
    const RtfFont *fonttable() const { return m_fonttable.get(); }
    const RtfColor *colortable() const { return m_colortable.get(); }
    const std::vector<std::unique_ptr<RtfStylesheet>> &stylesheets() const { return m_stylesheets; }

private:
    void run();
    void ParseStylesheet();
    void ParseInfo();
    void openGroup();
    void endConsumedGroup();
    void handOverState();
    void writeRawText();
    void writeByte(int byte);
    void writeUnicode(int code);
    void skipUnicodeSubstitutes();
    void flushPending();
    void flushText();
    bool stopRequested();
    void advanceProgress();
    const std::array<QString, 256> &byteTable(int encoding);

    RtfState &state() { return m_state.back(); }

    QString m_encoding = QStringLiteral("ansi");
    // The top of the stack is the current state.
    std::vector<RtfState> m_state;
    // Groups opened past kMaxDepth that still wait for their brace.
    qint64 m_overDepth = 0;
    int m_rtfversion = 0;
    std::unique_ptr<RtfInput> m_input;
    std::vector<std::unique_ptr<RtfStylesheet>> m_stylesheets;
    std::unique_ptr<RtfColor> m_colortable;
    std::unique_ptr<RtfFont> m_fonttable;
    int m_defaultfontid = 0;
    RtfTarget *m_currenttarget = nullptr;
    ProgressBar *m_progress = nullptr;
    StopCheck m_stopCheck;

    // Text collected for the target until the next state hand-over.
    QString m_text;
    // A lead byte of a double-byte code page waiting for its trail byte.
    int m_leadByte = -1;
    int m_leadEncoding = 0;
    // A high surrogate of a Unicode escape waiting for its low half.
    char16_t m_highSurrogate = 0;
    // Styles are replayed from recorded words, never read from the input.
    int m_replaying = 0;
    qint64 m_replayBudget = 0;
    qint64 m_progressInterval = 0;
    qint64 m_nextProgress = 0;
    qint64 m_nextPoll = 0;
    bool m_stopped = false;

    // The text of each byte, per code page met, so documents that switch
    // code pages with every font change decode each byte once.
    std::unordered_map<int, std::array<QString, 256>> m_byteTables;
    int m_lastTableEncoding = -1;
    const std::array<QString, 256> *m_lastTable = nullptr;
    // Style number to the first entry of that number.
    std::unordered_map<int, int> m_styleIndex;
    bool m_styleIndexValid = false;
};
