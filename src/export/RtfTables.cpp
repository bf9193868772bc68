/*
 * Reads, looks up and writes the two tables that an RTF document's text refers to by number, fonts
 * and colours. Both parsers consume bytes from the shared RtfInput until their table's closing
 * brace, and index 0 of the vectors stays outside count(), so loops run from 1 to count(). The
 * font table keeps four parallel vectors that must grow together, plus two lookup caches that have
 * to be emptied whenever an entry is added. Font lookups go from number to entry, then to the
 * entry's own name, a substitute for its family, or a last default. Colour numbers are simply
 * positions in the vector.
 */
#include "export/RtfTables.h"

#include "export/RtfModule.h"
#include "export/RtfState.h"
#include "platform/FontAvailability.h"

using namespace RtfModule;

namespace {

bool isFamilyWord(const QByteArray &word)
{
    static const char *const kFamilies[] = {"froman", "fswiss", "fmodern", "fscript",
                                            "fdecor", "ftech",  "fnil"};
    for (const char *family : kFamilies) {
        if (word.compare(family, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The table has no row for "fnil", so that word, an empty family and an unknown one all end at
// Geneva.
QString substituteFor(const QString &family)
{
    static const struct
    {
        const char16_t *family;
        const char16_t *font;
    } kSubstitutes[] = {{u"froman", u"Times"},   {u"fswiss", u"Helvetica"},     {u"fmodern", u"Courier"},
                        {u"fscript", u"Script"}, {u"fdecor", u"Zapf Chancery"}, {u"ftech", u"Symbol"}};
    for (const auto &entry : kSubstitutes) {
        if (family.compare(QStringView(entry.family), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(entry.font);
    }
    return QStringLiteral("Geneva");
}

// Holds a component to one byte: 300 becomes 255 and -5 becomes 0.
int clampComponent(qint32 value)
{
    return qBound(0, value, 255);
}

} // namespace

RtfFont::RtfFont() : name(1), id(1, 0), family(1), charset(1, 0)
{
}

// Appends to the entries already held rather than replacing them, unlike RtfColor::parse. Depth 1
// is the table itself and depth 2 an entry's group, so entries are accepted with or without braces
// of their own. Words that come before the first "f" land in placeholder 0.
bool RtfFont::parse(RtfInput &input, int documentEncoding)
{
    int depth = 1;
    int current = 0;
    // A name is gathered across the labels and escapes of its entry and
    // given to the entry when it ends, so "Caf\'e9 Sans" stays one name and
    // the blanks between entry groups name nothing.
    QByteArray pendingName;
    QString pendingText;
    // Bytes are decoded only when the name ends or a Unicode escape interrupts it, by which time
    // the entry's character set is normally known. The document's encoding is set first so that
    // the character set can override it.
    const auto decodePending = [&]() {
        RtfState decoding;
        decoding.encoding = documentEncoding;
        decoding.SetEncoding(QStringLiteral("fcharset"), charset[current]);
        pendingText += rtfDecodeBytes(decoding.encoding, pendingName);
        pendingName.clear();
    };
    // An empty result leaves the entry's name alone, so the closing brace after "Arial;" does not
    // erase the name the semicolon just gave.
    const auto giveName = [&]() {
        decodePending();
        const QString given = pendingText.trimmed();
        if (!given.isEmpty())
            name[current] = given;
        pendingText.clear();
    };

    QByteArray word;
    qint32 parameter = 0;
    while (!input.EndOfFile()) {
        const int c = input.ReadByte();
        if (c == '{') {
            ++depth;
            // A group inside an entry is skipped whole, its closing brace included, so the depth
            // is put back by hand.
            if (depth > 2) {
                RtfIgnoreGroup(input);
                depth = 2;
            }
        } else if (c == '}') {
            giveName();
            --depth;
        } else if (c == '\\') {
            RtfParseCommand(input, word, parameter);
            if (word == "'") {
                pendingName.append(char(parameter));
            } else if (word == "u") {
                // Bytes gathered so far are decoded first, or they would end up behind this
                // character.
                decodePending();
                pendingText += RtfState().DecodeUnicode(parameter);
                // The one substitute that follows, as a font name's writer puts it.
                const int next = input.PeekByte();
                // The substitute may be an escape such as \'e9, which must be consumed whole.
                // Braces and the semicolon are left unread because the loop needs them to track
                // depth and end the name.
                if (next == '\\') {
                    input.ReadByte();
                    RtfParseCommand(input, word, parameter);
                } else if (next >= 0 && next != '{' && next != '}' && next != ';') {
                    input.ReadByte();
                }
            } else if (word.compare("f", Qt::CaseInsensitive) == 0) {
                // Closes a name that had no semicolon while current still points at the previous
                // entry.
                giveName();
                m_index.clear();
                m_chosen.clear();
                name.emplace_back();
                id.push_back(parameter);
                family.emplace_back();
                charset.push_back(-1);
                current = count();
            } else if (word.compare("fcharset", Qt::CaseInsensitive) == 0) {
                charset[current] = parameter;
            } else if (isFamilyWord(word)) {
                family[current] = QString::fromLatin1(word).toLower();
            } else if (word.compare("bin", Qt::CaseInsensitive) == 0) {
                // Binary data may contain brace bytes, which would upset the depth count if they
                // were read as RTF.
                input.Skip(parameter);
            }
        } else if (c == 13 || c == 10) {
            // Line ends between the parts of the table mean nothing.
        } else {
            // The byte just read is the label's first character, so it goes back before the label
            // is read.
            input.GiveBack();
            bool endedBySemicolon = false;
            pendingName += RtfParseLabel(input, &endedBySemicolon);
            if (endedBySemicolon)
                giveName();
        }
        if (depth == 0) {
            resolveNames();
            return true;
        }
    }
    // The document ended inside the table: entries read so far stay usable, but a name still being
    // gathered is dropped.
    resolveNames();
    return false;
}

void RtfFont::resolveNames() const
{
    // The table's names and their substitutes asked of the desktop at once:
    // one by one, a table of thousands of names not installed here would
    // cost seconds.
    QStringList names;
    names.reserve(qsizetype(name.size()) + 7);
    for (const QString &entry : name)
        names << entry;
    for (const char *entry : {"froman", "fswiss", "fmodern", "fscript", "fdecor", "ftech", "fnil"})
        names << substituteFor(QString::fromLatin1(entry));
    resolveFontNames(names);
}

int RtfFont::indexOf(int fontnumber) const
{
    if (m_index.isEmpty()) {
        // Runs backwards because insert replaces an earlier value: if entries 1 and 3 both have
        // number 5, 3 goes in first and 1 then overwrites it.
        for (int k = count(); k >= 1; --k)
            m_index.insert(id[k], k);
    }
    return m_index.value(fontnumber, -1);
}

// The answer is remembered even when it is the System fallback for an unknown number.
QString RtfFont::getfont(int fontnumber) const
{
    const auto known = m_chosen.constFind(fontnumber);
    if (known != m_chosen.constEnd())
        return known.value();
    QString chosen = QStringLiteral("System");
    const int k = indexOf(fontnumber);
    if (k >= 0) {
        const QString substitute = substituteFor(family[k]);
        if (!name[k].isEmpty() && isFontInstalled(name[k]))
            chosen = name[k];
        else if (isFontInstalled(substitute))
            chosen = substitute;
    }
    m_chosen.insert(fontnumber, chosen);
    return chosen;
}

int RtfFont::getcharset(int fontnumber) const
{
    const int k = indexOf(fontnumber);
    return k < 0 ? 0 : charset[k];
}

// Returns the font's number, not its position in the vectors; the first match wins.
int RtfFont::getid(const QString &fontname) const
{
    for (int k = 1; k <= count(); ++k) {
        if (name[k].compare(fontname, Qt::CaseInsensitive) == 0)
            return id[k];
    }
    return 0;
}

// The new number equals the entry's position, so fonts added to an empty table get 1, 2, 3.
void RtfFont::addfont(const QString &fontname)
{
    const int newId = count() + 1;
    QString familyWord = QStringLiteral("fnil");
    if (fontname.compare(u"Times", Qt::CaseInsensitive) == 0)
        familyWord = QStringLiteral("froman");
    else if (fontname.compare(u"Helvetica", Qt::CaseInsensitive) == 0)
        familyWord = QStringLiteral("fswiss");
    else if (fontname.compare(u"Courier", Qt::CaseInsensitive) == 0)
        familyWord = QStringLiteral("fmodern");
    m_index.clear();
    m_chosen.clear();
    name.push_back(fontname);
    id.push_back(newId);
    family.push_back(familyWord);
    charset.push_back(0);
}

// Character sets 0 and -1 are both left out. After addfont("Times") on a new table the result is
// {\fonttbl{\f1\froman Times;}}.
QString RtfFont::getstring() const
{
    QString out = QStringLiteral("{\\fonttbl");
    for (int k = 1; k <= count(); ++k) {
        out += QStringLiteral("{\\f") + QString::number(id[k]);
        if (charset[k] > 0)
            out += QStringLiteral("\\fcharset") + QString::number(charset[k]);
        if (!family[k].isEmpty())
            out += u'\\' + family[k];
        out += u' ' + name[k] + QStringLiteral(";}");
    }
    return out + u'}';
}

RtfColor::RtfColor() : c(1)
{
}

Color RtfColor::getcolor(int index) const
{
    if ((index >= 1 || (index == 0 && m_firstEntryNamed)) && index <= count())
        return c[index];
    return Color();
}

bool RtfColor::parse(RtfInput &input)
{
    // The vector is empty only until the first entry ends, which is how that entry is recognised
    // below; both ways out leave at least one entry, so count() cannot go negative.
    c.clear();
    m_firstEntryNamed = false;
    int red = 0;
    int green = 0;
    int blue = 0;
    bool named = false;
    QByteArray word;
    qint32 parameter = 0;
    while (!input.EndOfFile()) {
        const int ch = input.ReadByte();
        if (ch == '{') {
            // Nested groups are skipped whole, so a closing brace seen here belongs to the table.
            RtfIgnoreGroup(input);
        } else if (ch == '}' || ch == ';') {
            if (c.empty())
                m_firstEntryNamed = named;
            // Components carry over from one entry to the next, and the closing brace adds an
            // entry just as a semicolon does. Reading ;\red255;} gives black at 0, red at 1 and
            // red again at 2.
            c.push_back(RGB(red, green, blue));
            if (ch == '}')
                return true;
        } else if (ch == '\\') {
            RtfParseCommand(input, word, parameter);
            if (word.compare("red", Qt::CaseInsensitive) == 0) {
                red = clampComponent(parameter);
                named = true;
            } else if (word.compare("green", Qt::CaseInsensitive) == 0) {
                green = clampComponent(parameter);
                named = true;
            } else if (word.compare("blue", Qt::CaseInsensitive) == 0) {
                blue = clampComponent(parameter);
                named = true;
            } else if (word.compare("bin", Qt::CaseInsensitive) == 0) {
                input.Skip(parameter);
            }
        }
    }
    if (c.empty())
        c.emplace_back();
    return true;
}

// Returns the colour's position, the number getcolor takes; 0 means not found, since entry 0 is
// not searched.
int RtfColor::getid(Color color) const
{
    for (int k = 1; k <= count(); ++k) {
        if (c[k] == color)
            return k;
    }
    return 0;
}

void RtfColor::addcolor(Color color)
{
    c.push_back(color);
}

QString RtfColor::getstring() const
{
    // The leading semicolon writes entry 0 as an empty one, which keeps the colours that follow at
    // numbers 1 and up.
    QString out = QStringLiteral("{\\colortbl;");
    for (int k = 1; k <= count(); ++k) {
        out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c[k].Red()).arg(c[k].Green()).arg(c[k].Blue());
    }
    return out + u'}';
}
