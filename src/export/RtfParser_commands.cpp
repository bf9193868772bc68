/*
 * Carries out RTF control words: a word is looked up in a table that gives synonyms one shared
 * action, and a switch performs that action. Formatting words change the state on top of the
 * stack, character words add text through Write, writeByte or writeUnicode, and words that head a
 * table or a skipped group read the input on to that group's end. Whatever the word did, the state
 * is handed over afterwards. Replayed style words take the same path but leave the input alone,
 * because it then stands in the running text.
 */
#include "export/RtfModule.h"
#include "export/RtfParser.h"
#include "export/RtfStylesheet.h"
#include "export/RtfTables.h"
#include "platform/Date.h"

#include <QHash>

using namespace RtfModule;

namespace {

// Words that act alike share one value. The switch in DoCommand has no default, so a new value
// needs a case there as well as a row in wordTable, or its words would do nothing but hand the
// state over.
enum class Word {
    Rtf,
    CodePage,
    AnsiCodePage,
    DefLang,
    Deff,
    FontTable,
    ColorTable,
    Stylesheet,
    Info,
    SkippedGroup,
    Pard,
    Ql,
    Qc,
    Qr,
    Qj,
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineOn,
    UnderlineNone,
    Caps,
    SmallCaps,
    Outline,
    Shadow,
    FontSize,
    Expand,
    Font,
    ForeColor,
    BackColor,
    Style,
    Return,
    Space,
    Literal,
    NoBreakSpace,
    NoBreakHyphen,
    EmDash,
    EnDash,
    Bullet,
    LeftQuote,
    RightQuote,
    LeftDoubleQuote,
    RightDoubleQuote,
    HexByte,
    LongDate,
    ShortDate,
    ShortTime,
    Unicode,
    UnicodeSkip,
};

// Keys must be lower case. DoCommand lowers a word before the lookup, so a key with a capital in
// it could never be found. A word missing from the table is ignored without an error.
const QHash<QByteArray, Word> &wordTable()
{
    // Built on the first call and shared by every parser after that; it is const, so lookups need
    // no copy.
    static const QHash<QByteArray, Word> table = {
        {"rtf", Word::Rtf},
        {"ansi", Word::CodePage},
        {"mac", Word::CodePage},
        {"pc", Word::CodePage},
        {"pca", Word::CodePage},
        {"ansicpg", Word::AnsiCodePage},
        {"deflang", Word::DefLang},
        {"deff", Word::Deff},
        {"fonttbl", Word::FontTable},
        {"colortbl", Word::ColorTable},
        {"stylesheet", Word::Stylesheet},
        {"info", Word::Info},
        // Pictures, headers, footers, index and contents entries, objects
        // and a field's instructions leave nothing in the text; a field's
        // result is read as text.
        {"pict", Word::SkippedGroup},
        {"macpict", Word::SkippedGroup},
        {"pmmetafile", Word::SkippedGroup},
        {"wmetafile", Word::SkippedGroup},
        {"dibitmap", Word::SkippedGroup},
        {"wbitmap", Word::SkippedGroup},
        {"header", Word::SkippedGroup},
        {"headerl", Word::SkippedGroup},
        {"headerr", Word::SkippedGroup},
        {"headerf", Word::SkippedGroup},
        {"footer", Word::SkippedGroup},
        {"footerl", Word::SkippedGroup},
        {"footerr", Word::SkippedGroup},
        {"footerf", Word::SkippedGroup},
        {"fldinst", Word::SkippedGroup},
        {"xe", Word::SkippedGroup},
        {"tc", Word::SkippedGroup},
        {"object", Word::SkippedGroup},
        {"*", Word::SkippedGroup},
        {"pard", Word::Pard},
        {"ql", Word::Ql},
        {"qc", Word::Qc},
        {"qr", Word::Qr},
        {"qj", Word::Qj},
        {"plain", Word::Plain},
        {"b", Word::Bold},
        {"i", Word::Italic},
        {"ul", Word::Underline},
        {"uld", Word::UnderlineOn},
        {"uldb", Word::UnderlineOn},
        {"ulw", Word::UnderlineOn},
        {"ulnone", Word::UnderlineNone},
        {"caps", Word::Caps},
        {"smcaps", Word::SmallCaps},
        {"outl", Word::Outline},
        {"shad", Word::Shadow},
        {"fs", Word::FontSize},
        {"expnd", Word::Expand},
        {"f", Word::Font},
        {"cf", Word::ForeColor},
        {"cb", Word::BackColor},
        {"s", Word::Style},
        {"par", Word::Return},
        {"line", Word::Return},
        {"\n", Word::Return},
        {"\r", Word::Return},
        {"\x03", Word::Return},
        // Breaks between pages, sections, columns and table rows end a
        // paragraph, and cells are set apart, so no words run together.
        {"page", Word::Return},
        {"sect", Word::Return},
        {"column", Word::Return},
        {"row", Word::Return},
        {"cell", Word::Space},
        {"tab", Word::Space},
        {"{", Word::Literal},
        {"}", Word::Literal},
        {"\\", Word::Literal},
        {"~", Word::NoBreakSpace},
        {"_", Word::NoBreakHyphen},
        {"emdash", Word::EmDash},
        {"endash", Word::EnDash},
        {"bullet", Word::Bullet},
        {"lquote", Word::LeftQuote},
        {"rquote", Word::RightQuote},
        {"ldblquote", Word::LeftDoubleQuote},
        {"rdblquote", Word::RightDoubleQuote},
        {"'", Word::HexByte},
        {"chdate", Word::LongDate},
        {"chdpl", Word::LongDate},
        {"chdpa", Word::ShortDate},
        {"chtime", Word::ShortTime},
        {"u", Word::Unicode},
        {"uc", Word::UnicodeSkip},
    };
    return table;
}

// Spares the lowered copy for the usual word, which has no capitals. Only A to Z count, as control
// words are ASCII.
bool hasUpperCase(const QByteArray &word)
{
    for (const char c : word) {
        if (c >= 'A' && c <= 'Z')
            return true;
    }
    return false;
}

// Whether the group marked ignorable goes on with a field's result, which
// some writers mark so although it is the field's visible text. The input
// stays where it was.
bool marksFieldResult(RtfInput &input)
{
    const qint64 start = input.Position();
    // Line ends and blanks may stand between the mark and the next word, so they are passed over
    // before looking for a backslash.
    while (input.PeekByte() == 13 || input.PeekByte() == 10 || input.PeekByte() == ' ')
        input.ReadByte();
    bool result = false;
    // For "{\*\fldrslt text}" the input stands just behind the star. This takes the backslash, and
    // RtfParseCommand then reads "fldrslt", which gives true.
    if (input.ReadByte() == '\\') {
        QByteArray word;
        qint32 parameter = 0;
        RtfParseCommand(input, word, parameter);
        result = word.compare("fldrslt", Qt::CaseInsensitive) == 0;
    }
    // The byte read above may have been a brace. Going back lets a group skip that follows see it
    // and pair the braces correctly, and lets the main reading meet the field's result word
    // itself.
    input.setPosition(start);
    return result;
}

} // namespace

void RtfParser::DoCommand(const QByteArray &word, qint32 parameter)
{
    const QHash<QByteArray, Word> &table = wordTable();
    const auto found = hasUpperCase(word) ? table.constFind(word.toLower()) : table.constFind(word);
    // Words that read the document on are left out of a style's replay: a
    // style replays recorded words, and the input then is the text.
    const bool reading = m_replaying == 0 && m_input;
    if (found != table.constEnd()) {
        // A reference into the stack's vector. It must not be used after a call that may push or
        // pop states, which is why the font table case calls state() again once its group has
        // ended.
        RtfState &current = state();
        // The toggles built on this turn on only at exactly 1: "\b1" sets bold and "\b0" clears
        // it.
        const bool on = parameter == 1;
        switch (found.value()) {
        case Word::Rtf:
            m_rtfversion = parameter;
            break;
        case Word::CodePage:
            // The word goes on with its original capitals, which does no harm because SetEncoding
            // compares without regard to case.
            current.SetEncoding(QString::fromLatin1(word), 0);
            break;
        case Word::AnsiCodePage:
            current.SetEncoding(QStringLiteral("ansicpg"), parameter);
            break;
        case Word::DefLang:
            current.SetEncoding(QStringLiteral("deflang"), 0);
            break;
        case Word::Deff:
            // Only remembered here. The font itself is looked up when the font table has been
            // read, so this number has to arrive before the table to choose the starting font.
            m_defaultfontid = parameter;
            break;
        case Word::FontTable:
            if (reading) {
                // Parsed into a local first, so that m_fonttable never holds a half-read table.
                // Font names are decoded in the code page in force at this point.
                auto fonts = std::make_unique<RtfFont>();
                const bool complete = fonts->parse(*m_input, current.encoding);
                // The table's reader has already taken the closing brace, so the main reading will
                // not see it. This call settles the group's end in its place; the other cases that
                // consume a group need it for the same reason.
                endConsumedGroup();
                if (complete) {
                    m_fonttable = std::move(fonts);
                    state().font = m_fonttable->getfont(m_defaultfontid);
                } else {
                    // Without a table, later font words change neither the font nor the code page,
                    // since their case tests this pointer.
                    m_fonttable.reset();
                }
            }
            break;
        case Word::ColorTable:
            if (reading) {
                // Unlike the font table, this one is installed before it is read and has no
                // completeness test, so the colours read before an early end remain usable.
                m_colortable = std::make_unique<RtfColor>();
                m_colortable->parse(*m_input);
                endConsumedGroup();
            }
            break;
        case Word::Stylesheet:
            if (reading) {
                ParseStylesheet();
                endConsumedGroup();
            }
            break;
        case Word::Info:
            if (reading) {
                ParseInfo();
                endConsumedGroup();
            }
            break;
        case Word::SkippedGroup:
            // A star before a field's result skips nothing: the result word is read next, matches
            // no table entry, and the text behind it comes through. All other words of this kind
            // drop their group.
            if (reading && !(word == "*" && marksFieldResult(*m_input))) {
                RtfIgnoreGroup(*m_input);
                endConsumedGroup();
            }
            break;
        case Word::Pard:
        case Word::Ql:
            // "\pard" resets the alignment alone; character formatting is left as it was.
            current.alignment = 1;
            break;
        case Word::Qc:
            current.alignment = 2;
            break;
        case Word::Qr:
            current.alignment = 3;
            break;
        case Word::Qj:
            current.alignment = 4;
            break;
        case Word::Plain:
            current.SetPlain();
            break;
        case Word::Bold:
            current.bold = on;
            break;
        case Word::Italic:
            current.italic = on;
            break;
        case Word::Underline:
            current.underline = on;
            break;
        case Word::UnderlineOn:
            current.underline = true;
            break;
        case Word::UnderlineNone:
            current.underline = false;
            break;
        case Word::Caps:
            current.capitals = on;
            break;
        case Word::SmallCaps:
            current.smallcapitals = on;
            break;
        case Word::Outline:
            current.outline = on;
            break;
        case Word::Shadow:
            current.shadow = on;
            break;
        case Word::FontSize:
            // The parameter counts half points: "\fs24" gives 12.0 and "\fs21" gives 10.5.
            current.textsize = parameter / 2.0;
            break;
        case Word::Expand:
            // The parameter counts quarter points: "\expnd8" gives 2.0, and "\expnd-4" gives -1.0,
            // which condenses.
            current.expanded = parameter / 4.0;
            break;
        case Word::Font:
            if (m_fonttable) {
                current.font = m_fonttable->getfont(parameter);
                // The bytes that follow are written in the font's character set, so the code page
                // changes with the font. A character set SetEncoding does not know keeps the code
                // page already in force.
                current.SetEncoding(QStringLiteral("fcharset"), m_fonttable->getcharset(parameter));
            }
            break;
        case Word::ForeColor:
            if (m_colortable)
                current.foregroundcolor = m_colortable->getcolor(parameter);
            break;
        case Word::BackColor:
            if (m_colortable)
                current.backgroundcolor = m_colortable->getcolor(parameter);
            break;
        case Word::Style:
            // The recorded words come back into DoCommand through RtfStylesheet::Apply. They hold
            // no "\s" of their own, because RtfStylesheet::Parse keeps that word as the style's
            // number.
            ApplyStyle(parameter);
            break;
        case Word::Return:
            Write(QStringLiteral("\r"));
            break;
        case Word::Space:
            Write(QStringLiteral(" "));
            break;
        case Word::Literal:
            // Through the code page: writers escape a trail byte that is a
            // brace or a backslash ("\x95\\" is one character of 932).
            writeByte(static_cast<unsigned char>(word[0]));
            break;
        case Word::NoBreakSpace:
            Write(QString(QChar(0x00A0)));
            break;
        case Word::NoBreakHyphen:
            Write(QStringLiteral("-"));
            break;
        case Word::EmDash:
            Write(QString(QChar(0x2014)));
            break;
        case Word::EnDash:
            Write(QString(QChar(0x2013)));
            break;
        case Word::Bullet:
            Write(QString(QChar(0x2022)));
            break;
        case Word::LeftQuote:
            Write(QString(QChar(0x2018)));
            break;
        case Word::RightQuote:
            Write(QString(QChar(0x2019)));
            break;
        case Word::LeftDoubleQuote:
            Write(QString(QChar(0x201C)));
            break;
        case Word::RightDoubleQuote:
            Write(QString(QChar(0x201D)));
            break;
        case Word::HexByte:
            // The mask keeps the value within 0 to 255, even for a negative parameter. Going
            // through writeByte rather than Write lets a lead byte wait for its trail byte:
            // "\'83\'5c" is one character in code page 932.
            writeByte(parameter & 0xFF);
            break;
        case Word::LongDate:
            Write(Date().LongDate());
            break;
        case Word::ShortDate:
            Write(Date().ShortDate());
            break;
        case Word::ShortTime:
            Write(Date().ShortTime());
            break;
        case Word::Unicode:
            writeUnicode(parameter);
            if (reading)
                skipUnicodeSubstitutes();
            break;
        case Word::UnicodeSkip:
            // A negative count becomes 0, meaning that no substitutes follow. The count lives in
            // the state, so closing the group brings the outer one back.
            current.unicodeSkip = qMax(0, parameter);
            break;
        }
    }
    // Reached for unknown words too, and once for each word of a replayed style.
    handOverState();
}
