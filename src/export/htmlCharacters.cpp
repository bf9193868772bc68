// The characters of an HTML page: entities from the character table, and
// page names that any folder accepts.
//
// The table's rows apply one after another, each to the text the rows before
// it left, so a row for "<" placed before the row for "&" would escape its
// own "&lt;" again. Each row maps one character to a text, so the rows
// together still map each character to one final text: composing them once
// into that text gives the same page as applying the rows in turn, in one
// pass over the section however long the table is.
#include "export/htmlCharacters.h"

#include "core/GlobalsModule.h"
#include "core/HTMLSpecialCharClass.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"
#include "platform/textFunctions.h"

#include <QHash>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int kPageNameLength = 26;
constexpr char16_t kPlaceholder = u'_';

// The code point at i of s and the units it takes (a broken surrogate is a
// character of its own).
char32_t codePointAt(QStringView s, qsizetype i, qsizetype &units)
{
    const QChar c = s[i];
    if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(c, s[i + 1]);
    }
    units = 1;
    return c.unicode();
}

// Control characters other than tabs and line ends have no place in a page:
// browsers show them as boxes or stop reading at a NUL.
bool leftOutOfPages(char32_t point)
{
    const bool c0 = point < 32 && point != u'\t' && point != u'\n' && point != u'\r';
    return c0 || (point >= 0x7F && point < 0xA0);
}

// Not through a decoder, which would drop U+FEFF as a byte-order mark.
QString fromCodePoint(char32_t point)
{
    return Chr(int(point));
}

// The table as it was when the maps were made, and the maps: the entity of
// a row's whole character text (first row wins), and the final text of
// every character that some row names (BMP characters by index).
class EntityMaps
{
public:
    static const EntityMaps &current()
    {
        static EntityMaps maps;
        if (!maps.matches(gHTMLSpecialCharTable))
            maps.rebuild(gHTMLSpecialCharTable);
        return maps;
    }

    QString entity(const QString &c) const
    {
        const auto found = m_entity.constFind(c);
        return found == m_entity.constEnd() ? c : found.value();
    }

    // The final text of point, or nullptr when it stays itself.
    const QString *composed(char32_t point) const
    {
        if (point < 0x10000) {
            const int at = m_bmpIndex.empty() ? -1 : m_bmpIndex[point];
            return at < 0 ? nullptr : &m_texts[size_t(at)];
        }
        const auto found = m_wide.constFind(point);
        return found == m_wide.constEnd() ? nullptr : &m_texts[size_t(found.value())];
    }

private:
    bool matches(const QList<std::shared_ptr<HTMLSpecialCharClass>> &table) const
    {
        if (table.size() != qsizetype(m_rows.size()))
            return false;
        for (qsizetype i = 0; i < table.size(); ++i) {
            const auto &row = table[i];
            const std::pair<QString, QString> seen =
                row ? std::pair(row->macChar, row->HTMLChar) : std::pair(QString(), QString());
            if (seen != m_rows[size_t(i)])
                return false;
        }
        return true;
    }

    void rebuild(const QList<std::shared_ptr<HTMLSpecialCharClass>> &table)
    {
        m_rows.clear();
        m_entity.clear();
        m_bmpIndex.clear();
        m_wide.clear();
        m_texts.clear();
        std::vector<char32_t> passes;
        for (qsizetype i = 0; i < table.size(); ++i) {
            const auto &row = table[i];
            m_rows.emplace_back(row ? row->macChar : QString(), row ? row->HTMLChar : QString());
            // Element 0 holds no row.
            if (i == 0 || !row)
                continue;
            if (!m_entity.contains(row->macChar))
                m_entity.insert(row->macChar, row->HTMLChar);
            // A row of several characters makes a pass for each of them.
            const QString &chars = row->macChar;
            for (qsizetype at = 0, units = 0; at < chars.size(); at += units)
                passes.push_back(codePointAt(chars, at, units));
        }
        if (passes.empty())
            return;
        // From the last pass back to the first: what a character becomes is
        // what the later passes make of the text its own pass writes.
        QHash<char32_t, QString> after;
        for (auto pass = passes.rbegin(); pass != passes.rend(); ++pass) {
            const QString written = entity(fromCodePoint(*pass));
            QString result;
            for (qsizetype at = 0, units = 0; at < written.size(); at += units) {
                const char32_t point = codePointAt(written, at, units);
                const auto found = after.constFind(point);
                if (found == after.constEnd())
                    result += QStringView(written).mid(at, units);
                else
                    result += found.value();
            }
            after.insert(*pass, result);
        }
        m_bmpIndex.assign(0x10000, -1);
        for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
            const int index = int(m_texts.size());
            m_texts.push_back(it.value());
            if (it.key() < 0x10000)
                m_bmpIndex[it.key()] = index;
            else
                m_wide.insert(it.key(), index);
        }
    }

    std::vector<std::pair<QString, QString>> m_rows;
    QHash<QString, QString> m_entity;
    std::vector<int> m_bmpIndex;
    QHash<char32_t, int> m_wide;
    std::vector<QString> m_texts;
};

// chars with every character the table names in its final text, written
// into out (whose earlier contents go). A run holds an entity every few
// words, so the text is copied straight into the string's own buffer, which
// grows only when an entity does not fit.
void composeEntities(const EntityMaps &maps, QStringView chars, QString &out)
{
    qsizetype written = 0;
    out.resize(chars.size() + chars.size() / 4 + 16);
    const auto put = [&out, &written](QStringView part) {
        if (written + part.size() > out.size())
            out.resize(std::max(out.size() * 2, written + part.size()));
        std::copy(part.begin(), part.end(), out.data() + written);
        written += part.size();
    };
    // Characters that stay go over in whole stretches.
    qsizetype copied = 0;
    for (qsizetype at = 0, units = 0; at < chars.size(); at += units) {
        const char32_t point = codePointAt(chars, at, units);
        const bool dropped = leftOutOfPages(point);
        const QString *text = dropped ? nullptr : maps.composed(point);
        if (!text && !dropped)
            continue;
        put(chars.mid(copied, at - copied));
        if (text)
            put(*text);
        copied = at + units;
    }
    put(chars.mid(copied));
    out.truncate(written);
}

} // namespace

QString HTMLcharacters::HTMLSpecialChar(const QString &c)
{
    return EntityMaps::current().entity(c);
}

void HTMLcharacters::replaceSpecialChars(StyledText &styled)
{
    const EntityMaps &maps = EntityMaps::current();
    // A character's text stays in its run, so every run keeps its style
    // and only grows by the entities written in it.
    const QString text = styled.Text();
    StyledText result;
    QString chars;
    for (int i = 0; i < styled.StyleRunCount(); ++i) {
        const Range range = styled.StyleRunRange(i);
        StyleRun run = styled.StyleRunStyle(i);
        composeEntities(maps, QStringView(text).mid(range.StartPos, range.Length), chars);
        run.setText(chars);
        result.AppendStyleRun(run);
    }
    styled = std::move(result);
}

QString HTMLcharacters::HTMLReplaceSpecialCharsString(const QString &s)
{
    const EntityMaps &maps = EntityMaps::current();
    QString out;
    out.reserve(s.size());
    for (qsizetype at = 0, units = 0; at < s.size(); at += units) {
        if (!leftOutOfPages(codePointAt(s, at, units)))
            out += maps.entity(s.mid(at, units));
    }
    return out;
}

QString HTMLcharacters::HTMLSpecialCharFilename(const QString &c)
{
    if (c.isEmpty())
        return c;
    qsizetype units = 0;
    const char32_t point = codePointAt(c, 0, units);
    const bool unsafe = point < 32 || point > 126 || point == u'/' || point == u'\\' || point == u':';
    return unsafe ? QString(QChar(kPlaceholder)) : c;
}

QString HTMLcharacters::HTMLokayFilename(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (qsizetype at = 0, units = 0; at < name.size(); at += units) {
        codePointAt(name, at, units);
        out += HTMLSpecialCharFilename(name.mid(at, units));
    }
    if (out.startsWith(QLatin1Char('.')))
        out[0] = QChar(kPlaceholder);
    return out;
}

QString HTMLcharacters::HTMLPageFilename(const QString &base)
{
    // A page needs a name before its extension, or it would be hidden.
    if (base.isEmpty())
        return HTMLPageFilename(QString(QChar(kPlaceholder)));
    // Whole characters: a cut never splits a surrogate pair.
    qsizetype cut = 0;
    for (int taken = 0; cut < base.size() && taken < kPageNameLength; ++taken) {
        qsizetype units = 0;
        codePointAt(base, cut, units);
        cut += units;
    }
    QString name = base.left(cut) + QStringLiteral(".html");
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return HTMLokayFilename(name.toLower());
}
