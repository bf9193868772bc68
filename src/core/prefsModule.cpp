/*
 * Holds the preferences in memory as one ordered list with an index by name, and turns that list
 * into file bytes and back. Loading decodes the file and passes each entry to pAddDirective, so it
 * adds to what is held; resetPrefsModule has to come first where a fresh start is wanted. Saving
 * writes the entries in the order of the list. Adding and removing must change list and index
 * together, because the index holds iterators into the list.
 */
#include "core/prefsModule.h"

#include "platform/FolderItem.h"
#include "platform/regularFile.h"
#include "platform/saveFileAtomically.h"
#include "platform/SpecialFolder.h"
#include "platform/TextEncoding.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <iterator>
#include <list>
#include <vector>

namespace {

using Entries = std::list<directiveClass>;

// The entries in the order they were added, and for each name its entries in
// that same order, so that the n-th entry of a name is one step away and
// removing an entry moves nothing else.
struct Store
{
    // A std::list keeps its iterators valid while other entries come and go, which byName depends
    // on; a vector would not.
    Entries entries;
    QHash<QString, std::vector<Entries::iterator>> byName;
};

Store &store()
{
    static Store instance;
    return instance;
}

// The pointer leads into the hash, so it must not be used after a name is added or removed.
std::vector<Entries::iterator> *entriesOf(const QString &name)
{
    auto found = store().byName.find(name.toLower());
    return found == store().byName.end() ? nullptr : &found.value();
}

// The file named in the Preferences folder; empty when the name is not a
// plain file name.
QString preferencesPath(const QString &fileName)
{
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName == QLatin1String(".") ||
        fileName == QLatin1String(".."))
        return {};
    return SpecialFolder::Preferences().Child(fileName).AbsolutePath();
}

bool needsEscape(const QString &name, const QString &text)
{
    auto breaks = [](const QString &s) {
        return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
    };
    // The reader takes a backslash at the end of a name as the sign of an escaped line, so a name
    // that really ends in one has to be escaped itself.
    return breaks(name) || breaks(text) || name.endsWith(QLatin1Char('\\'));
}

void readLine(const QString &line, QList<directiveClass> &out)
{
    if (line.startsWith(QLatin1Char('!'))) {
        // Remarks become entries named "!", so a later save writes them back in their place.
        out.append({QStringLiteral("!"), line.mid(1)});
        return;
    }
    if (!line.startsWith(QLatin1Char('#')))
        return;
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return;
    QString name = line.mid(1, blank - 1);
    QString text = line.mid(blank + 1);
    if (name.endsWith(QLatin1Char('\\'))) {
        name = backslashUnescaped(name.chopped(1));
        text = backslashUnescaped(text);
    }
    out.append({name.toLower(), text});
}

template <typename Text, typename Each> void forEachLine(const Text &text, Each each)
{
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = text.at(i);
        if (c != '\r' && c != '\n')
            continue;
        each(text.mid(start, i - start));
        // CR LF is one line end; without this step each such pair would add an empty line.
        if (c == '\r' && i + 1 < size && text.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        each(text.mid(start));
}

} // namespace

void pAddDirective(const QString &name, const QString &text)
{
    Store &s = store();
    const QString key = name.toLower();
    s.entries.push_back({key, text});
    s.byName[key].push_back(std::prev(s.entries.end()));
}

QString pGetDirective(const QString &name, int index)
{
    const auto *list = entriesOf(name);
    if (!list || index < 1 || size_t(index) > list->size())
        return {};
    return (*list)[size_t(index - 1)]->text;
}

void pSetDirective(const QString &name, const QString &text, int index)
{
    auto *list = entriesOf(name);
    // An index out of range appends: with two entries held, index 5 makes a third, reached as
    // index 3.
    if (list && index >= 1 && size_t(index) <= list->size())
        (*list)[size_t(index - 1)]->text = text;
    else
        pAddDirective(name, text);
}

void pRemoveDirective(const QString &name, int index)
{
    auto *list = entriesOf(name);
    if (!list || index < 1 || size_t(index) > list->size())
        return;
    const auto at = list->begin() + (index - 1);
    // The list entry goes first, as the iterator to it is stored in the slot that the next line
    // erases. The later entries of the name then move down by one index.
    store().entries.erase(*at);
    list->erase(at);
    if (list->empty())
        store().byName.remove(name.toLower());
}

void pRemoveAll(const QString &name)
{
    pKeepFirst(name, 0);
}

void pKeepFirst(const QString &name, int count)
{
    auto *list = entriesOf(name);
    if (!list)
        return;
    const size_t keep = size_t(std::max(count, 0));
    if (keep >= list->size())
        return;
    for (size_t i = keep; i < list->size(); ++i)
        store().entries.erase((*list)[i]);
    list->resize(keep);
    if (list->empty())
        store().byName.remove(name.toLower());
}

int pDirectiveCount(const QString &name)
{
    const auto *list = entriesOf(name);
    return list ? int(list->size()) : 0;
}

QList<directiveClass> decodePreferences(const QByteArray &bytes)
{
    QList<directiveClass> out;
    auto readText = [&out](const QString &text) {
        forEachLine(text, [&out](const QString &line) { readLine(line, out); });
    };

    // UTF-16 is decoded before any split into lines, since a split by bytes would cut its two-byte
    // units apart.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        readText(decodeText(bytes, TextEncoding::UTF16));
        return out;
    }
    // With the mark left in, the first line would not begin with "#" or "!" and readLine would
    // drop it.
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    if (isValidUtf8(body)) {
        readText(QString::fromUtf8(body));
        return out;
    }
    // Not UTF-8 as a whole, so every line is judged by itself: the bytes 63 61 66 C3 A9 and 63 61
    // 66 E9 both read as "café", and one Latin line does not spoil the others.
    forEachLine(body, [&out](const QByteArray &line) {
        readLine(
            decodeText(line, isValidUtf8(line) ? TextEncoding::UTF8 : TextEncoding::WindowsLatin1, false),
            out);
    });
    return out;
}

QByteArray encodePreferences(const QList<directiveClass> &entries)
{
    QString text;
    for (const directiveClass &entry : entries) {
        // Tested before the remark case, so a "!" entry with a line break inside goes out as an
        // escaped "#" line and still reads back as one entry.
        if (needsEscape(entry.name, entry.text)) {
            text += QLatin1Char('#') + backslashEscaped(entry.name, false) + QLatin1String("\\ ") +
                    backslashEscaped(entry.text, false);
        } else if (entry.name == QLatin1String("!")) {
            text += QLatin1Char('!') + entry.text;
        } else {
            text += QLatin1Char('#') + entry.name + QLatin1Char(' ') + entry.text;
        }
        text += QLatin1Char('\n');
    }
    return text.toUtf8();
}

bool pLoadThePreferencesFile(const QString &fileName)
{
    const QString path = preferencesPath(fileName);
    if (path.isEmpty() || QFileInfo(path).isDir())
        return false;
    QFile file(path);
    if (!openRegularFile(file))
        return false;
    const QByteArray bytes = file.readAll();
    for (const directiveClass &entry : decodePreferences(bytes))
        pAddDirective(entry.name, entry.text);
    return true;
}

bool pSaveThePreferencesFile(const QString &fileName, QString *errorText)
{
    const QString path = preferencesPath(fileName);
    QString error = path.isEmpty() ? QStringLiteral("\"%1\" is not a file name.").arg(fileName)
                                   : saveFileAtomically(path, encodePreferences(pAllDirectives()));
    if (error.isEmpty())
        return true;
    if (errorText)
        *errorText = QStringLiteral("Couldn't save the preferences: ") + error;
    return false;
}

QString bstr(bool value)
{
    return value ? QStringLiteral("T") : QStringLiteral("F");
}

QString bFullString(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QList<directiveClass> pAllDirectives()
{
    const Entries &entries = store().entries;
    return QList<directiveClass>(entries.begin(), entries.end());
}

void resetPrefsModule()
{
    // Both are emptied together, or the index would keep iterators to entries that no longer
    // exist.
    store().byName.clear();
    store().entries.clear();
}

QString backslashEscaped(const QString &text, bool tabs)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\t':
            out += tabs ? QLatin1String("\\t") : QLatin1String("\t");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A backslash before anything else stays itself, so a hand-edited line reads
// as close to what was meant as it can.
QString backslashUnescaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash at the very end has no next character; it gets NUL here and is kept as it
        // is.
        const char16_t next = i + 1 < text.size() ? text.at(i + 1).unicode() : u'\0';
        const char16_t meant = next == u'\\'  ? u'\\'
                               : next == u'r' ? u'\r'
                               : next == u'n' ? u'\n'
                               : next == u't' ? u'\t'
                                              : u'\0';
        if (c == QLatin1Char('\\') && meant != u'\0') {
            out += QChar(meant);
            // Steps over the character just used, so two backslashes and an r give one backslash
            // and an r, not a return.
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}
