#include "spelling/spellingModule.h"

#include "core/GlobalsModule_recent.h"
#include "core/GlobalsModule_support.h"
#include "platform/MsgBox.h"
#include "platform/regularFile.h"
#include "platform/saveFileAtomically.h"
#include "platform/textFunctions.h"

#include <array>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringView>

namespace spellingModule {

bool initialized = false;

namespace {

const QChar kWordSeparator = QLatin1Char('|');
// The platform's line end in files (LF), the text model's paragraph break
// (CR) and the straight double quote end a word as well.
const QString kStopCharacters = QStringLiteral(" .,!?:;/<>=+_*()|\\[]{}\u201C\u201D\u2018\r\n\"");

struct Store
{
    // Every known word, keyed case-folded, to its stored spelling (with its
    // capitals; the spelling filed last wins). Membership answers whatever
    // the case; the spelling decides the case rule.
    QHash<QString, QString> mainDict;
    // Phonetic code to the words that share it, joined by "|" in the order
    // they were filed.
    QHash<QString, QString> soundxDict;
    QStringList userDict;
    std::optional<FolderItem> userDictionaryFile;
    QString stopCharset;
    bool mainLoaded = false;
    // A user list that exists but could not be read is never written over:
    // the words it holds would be lost.
    bool userListUnreadable = false;
    bool reportedSaveFailure = false;
};

Store &store()
{
    static Store s;
    return s;
}

QString key(QStringView word)
{
    return word.toString().toCaseFolded();
}

// The file's lines, split at CR, LF or CR LF, a line end after the last line
// giving one last, empty line; nothing for a file that cannot be read.
std::optional<QString> readWhole(const FolderItem &file)
{
    QFile f(file.NativePath());
    if (!openRegularFile(f))
        return std::nullopt;
    return QString::fromUtf8(f.readAll());
}

template <typename F> void forEachLine(const QString &text, F &&line)
{
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        line(QStringView(text).mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    line(QStringView(text).mid(start));
}

qsizetype lineCount(const QString &text)
{
    return text.count(QLatin1Char('\n')) + text.count(QLatin1Char('\r')) + 1;
}

QStringView firstField(QStringView line)
{
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    return tab < 0 ? line : line.left(tab);
}

QStringView secondField(QStringView line)
{
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return {};
    const QStringView rest = line.mid(tab + 1);
    const qsizetype next = rest.indexOf(QLatin1Char('\t'));
    return next < 0 ? rest : rest.left(next);
}

void fileWord(const QString &word)
{
    Store &s = store();
    s.mainDict.insert(key(word), word);
    const QString code = key(soundexRedefined(word));
    QString &entry = s.soundxDict[code];
    if (entry.isEmpty())
        entry = word;
    else
        entry += kWordSeparator + word;
}

void saveUserList()
{
    Store &s = store();
    if (!s.userDictionaryFile)
        return;
    QString error;
    if (s.userListUnreadable)
        error = QStringLiteral("the list there could not be read, so it is left as it is.");
    else
        error = saveFileAtomically(s.userDictionaryFile->NativePath(),
                                   s.userDict.join(QLatin1Char('\n')).toUtf8());
    if (error.isEmpty() || s.reportedSaveFailure)
        return;
    s.reportedSaveFailure = true;
    MsgBox(QStringLiteral("Couldn't save the user dictionary: ") + error);
}

// Capitals before lower case where two spellings differ only in case;
// otherwise letters in alphabetical order.
int compare(const QString &a, const QString &b)
{
    const int folded = a.compare(b, Qt::CaseInsensitive);
    if (folded != 0)
        return folded < 0 ? -1 : 1;
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar x = a.at(i);
        const QChar y = b.at(i);
        if (x != y)
            return x.isUpper() || (!x.isLower() && y.isLower()) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

QString storedSpelling(const QString &word)
{
    const auto found = store().mainDict.constFind(key(word));
    return found == store().mainDict.constEnd() ? word : *found;
}

QString titleCase(const QString &lower)
{
    if (lower.isEmpty())
        return lower;
    const int first = lower.at(0).isHighSurrogate() && lower.size() > 1 ? 2 : 1;
    return lower.left(first).toUpper() + lower.mid(first);
}

} // namespace

bool loadDictionaries(const std::optional<FolderItem> &mainList,
                      const std::optional<FolderItem> &phoneticIndex,
                      const std::optional<FolderItem> &userList)
{
    Store &s = store();
    s.userListUnreadable = false;
    std::optional<QString> userWords;
    if (userList && userList->Exists()) {
        userWords = readWhole(*userList);
        s.userListUnreadable = !userWords;
    }
    // The user's own words are filed last, after the main lists or without
    // them, so the first Learn after a damaged install keeps them.
    auto fileUserWords = [&] {
        if (!userWords)
            return;
        forEachLine(*userWords, [&](QStringView line) {
            const QString word = line.toString();
            fileWord(word);
            s.userDict.append(word);
        });
    };
    std::optional<QString> words;
    std::optional<QString> index;
    if (mainList && phoneticIndex && mainList->Exists() && phoneticIndex->Exists()) {
        words = readWhole(*mainList);
        index = readWhole(*phoneticIndex);
    }
    if (!words || !index) {
        fileUserWords();
        return false;
    }
    s.mainDict.reserve(s.mainDict.size() + lineCount(*words));
    forEachLine(*words, [&](QStringView line) {
        const QStringView word = firstField(line);
        s.mainDict.insert(key(word), word.toString());
    });
    s.soundxDict.reserve(s.soundxDict.size() + lineCount(*index));
    forEachLine(*index, [&](QStringView line) {
        s.soundxDict.insert(key(firstField(line)), secondField(line).toString());
    });
    fileUserWords();
    s.mainLoaded = true;
    return true;
}

void initSpellingSystem(const std::optional<FolderItem> &mainList,
                        const std::optional<FolderItem> &phoneticIndex,
                        const std::optional<FolderItem> &userList)
{
    Store &s = store();
    // A second start (after a failed first) begins from an empty store, so
    // the user list is not filed twice.
    s = Store{};
    if (!loadDictionaries(mainList, phoneticIndex, userList))
        MsgBox(QStringLiteral(
            "Error: Couldn't load the dictionary files. I can't check spelling without them!"));
    initialized = true;
    s.userDictionaryFile = userList;
    s.stopCharset = kStopCharacters;
}

bool mainListsLoaded()
{
    return store().mainLoaded;
}

void registerSpellingStart()
{
    setSpellingStart([](const SpellingFiles &files) {
        initSpellingSystem(files.wordList, files.phoneticIndex, files.userDictionary);
    });
    PaletteHooks hooks;
    hooks.spellingInitialized = [] { return initialized; };
    setPaletteHooks(hooks);
}

void addWord(const QString &word, bool save)
{
    fileWord(word);
    if (save) {
        store().userDict.append(word);
        saveUserList();
    }
}

bool checkWord(const QString &word, bool skipCaps, bool skipCapitalized)
{
    if (skipCaps && isUppercase(word))
        return true;
    if (skipCapitalized && isCapitalized(word))
        return true;
    if (store().mainDict.contains(key(word)) || IsNumeric(word))
        return isDictLowercase(word) || caseMatches(word);
    return false;
}

bool isUppercase(const QString &word)
{
    return compare(word, word.toUpper()) == 0;
}

bool isCapitalized(const QString &word)
{
    return compare(word, titleCase(word.toLower())) == 0;
}

bool isDictLowercase(const QString &word)
{
    const QString stored = storedSpelling(word);
    return compare(stored, stored.toLower()) != -1;
}

bool caseMatches(const QString &word)
{
    return compare(storedSpelling(word), word) != -1;
}

QString stopCharset()
{
    return store().stopCharset;
}

bool isStopCharacter(QChar c)
{
    if (store().stopCharset.isEmpty())
        return false;
    const char16_t u = c.unicode();
    if (u < 128) {
        static const auto table = [] {
            std::array<bool, 128> t{};
            for (QChar stop : kStopCharacters)
                if (stop.unicode() < 128)
                    t[stop.unicode()] = true;
            return t;
        }();
        return table[u];
    }
    return u == 0x201C || u == 0x201D || u == 0x2018;
}

int findBackward(int position, const QString &text, const QString &stops)
{
    if (text.size() < position || stops.isEmpty())
        return 0;
    for (int i = position; i >= 1; --i)
        if (stops.contains(text.at(i - 1)))
            return i;
    return 0;
}

int findForward(int position, const QString &text, const QString &stops)
{
    if (position < 1 || text.size() < position || stops.isEmpty())
        return 0;
    for (int i = position; i <= text.size(); ++i)
        if (stops.contains(text.at(i - 1)))
            return i;
    return int(text.size()) + 1;
}

QString grabWord(const QString &text, int &position)
{
    const QString &stops = store().stopCharset;
    const int b = findBackward(position, text, stops);
    const int f = findForward(position, text, stops);
    position = b;
    return f - b - 1 > 0 ? text.mid(b, f - b - 1) : QString();
}

void trimQuotes(const QString &text, int &start, int &length)
{
    auto isQuote = [&](int i) {
        const QChar c = text.at(i);
        return c == QLatin1Char('\'') || c == QChar(0x2018) || c == QChar(0x2019);
    };
    while (length > 0 && isQuote(start)) {
        ++start;
        --length;
    }
    while (length > 0 && isQuote(start + length - 1))
        --length;
}

QStringList returnSuggestions(const QString &word)
{
    const QString entry = store().soundxDict.value(key(soundexRedefined(word)));
    QStringList list;
    if (!entry.isEmpty())
        list = entry.split(kWordSeparator);
    if (list.size() > 21) {
        const QString start = word.left(2);
        list.removeIf(
            [&](const QString &item) { return item.left(2).compare(start, Qt::CaseInsensitive) != 0; });
    }
    if (list.isEmpty())
        list.append(QLatin1String(kNoSuggestions));
    return list;
}

QStringList unknownWords(const QString &text, bool skipCaps, bool skipCapitalized)
{
    QStringList unknown;
    QHash<QString, bool> verdicts;
    const int n = int(text.size());
    int w = 0;
    for (int p = 0; p <= n; ++p) {
        if (p < n && !isStopCharacter(text.at(p)))
            continue;
        int start = w;
        int length = p - w;
        w = p + 1;
        trimQuotes(text, start, length);
        if (length <= 0)
            continue;
        const QString candidate = text.mid(start, length);
        auto found = verdicts.find(candidate);
        if (found == verdicts.end()) {
            const bool known = checkWord(candidate, skipCaps, skipCapitalized);
            verdicts.insert(candidate, known);
            if (!known)
                unknown.append(candidate);
        }
    }
    return unknown;
}

void resetSpelling()
{
    store() = Store{};
    initialized = false;
}

} // namespace spellingModule
