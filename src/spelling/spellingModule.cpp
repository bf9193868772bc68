#include "spelling/spellingModule.h"

#include "spelling/inPlaceWordList.h"

#include "core/GlobalsModule_recent.h"
#include "core/GlobalsModule_support.h"
#include "platform/MsgBox.h"
#include "platform/regularFile.h"
#include "platform/saveFileAtomically.h"
#include "platform/TextEncoding.h"
#include "platform/textFunctions.h"

#include <algorithm>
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
    // The main list and the phonetic index as their files hold them; each
    // line's first field is its key, letter case ignored.
    inPlaceWordList mainList;
    inPlaceWordList phoneticIndex;
    // The words filed since: the user list and whatever was learned or
    // ignored, keyed case-folded, to the spelling filed last. They win over
    // the main list's, as they were filed after it.
    QHash<QString, QString> filedWords;
    // Phonetic code to the words filed since, joined by "|" in their order;
    // they follow the index's own.
    QHash<QString, QString> filedSoundAlikes;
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

const QChar kApostrophe = QLatin1Char('\'');
const QChar kRightSingleQuote = QChar(0x2019);

// Smart quotes turn every apostrophe typed into a right single quotation
// mark; the lists hold the apostrophe, so a word is checked and learned with it.
QString asListed(const QString &word)
{
    if (!word.contains(kRightSingleQuote))
        return word;
    QString listed = word;
    listed.replace(kRightSingleQuote, kApostrophe);
    return listed;
}

QString key(QStringView word)
{
    return word.toString().toCaseFolded();
}

// The file's text, decoded as every outside text file is (a byte-order mark,
// else UTF-8, else Windows-1252); nothing for a file that cannot be read or
// holds no text, so a list is never written back without the words it held.
std::optional<QString> readWhole(const FolderItem &file)
{
    QFile f(file.NativePath());
    if (!openRegularFile(f))
        return std::nullopt;
    const QByteArray bytes = f.readAll();
    if (looksBinary(bytes))
        return std::nullopt;
    return decodeText(bytes, detectTextEncoding(bytes));
}

// Whether a main list holds a word: one without would reject every word.
bool holdsAWord(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c != QLatin1Char('\r') && c != QLatin1Char('\n') && c != QLatin1Char('\t') && !c.isSpace();
    });
}

// The lines of a text, split at CR, LF or CR LF, a line end after the last
// line giving one last, empty line.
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

void fileWord(const QString &word)
{
    Store &s = store();
    s.filedWords.insert(key(word), word);
    const QString code = key(soundexRedefined(word));
    QString &entry = s.filedSoundAlikes[code];
    if (entry.isEmpty())
        entry = word;
    else
        entry += kWordSeparator + word;
}

// One word a line, the last one ended too, so that a word another editor
// appends starts a line of its own.
QString userListText(const QStringList &words)
{
    QString text;
    for (const QString &word : words)
        text += word + QLatin1Char('\n');
    return text;
}

void saveUserList()
{
    Store &s = store();
    if (!s.userDictionaryFile)
        return;
    QString error;
    if (s.userListUnreadable)
        error = QStringLiteral("The file \"%1\" could not be read, so it is left as it is.")
                    .arg(s.userDictionaryFile->Name());
    else
        error = saveFileAtomically(s.userDictionaryFile->NativePath(), userListText(s.userDict).toUtf8());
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
    const Store &s = store();
    const auto filed = s.filedWords.constFind(key(word));
    if (filed != s.filedWords.constEnd())
        return *filed;
    const QStringView listed = s.mainList.find(word);
    return listed.isNull() ? word : inPlaceWordList::firstField(listed).toString();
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
        // An empty line holds no word: the line end after the last word
        // gives one, and a list emptied by hand is one.
        forEachLine(*userWords, [&](QStringView line) {
            if (line.isEmpty())
                return;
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
    if (!words || !index || !holdsAWord(*words)) {
        fileUserWords();
        return false;
    }
    s.mainList = inPlaceWordList(std::move(*words));
    s.phoneticIndex = inPlaceWordList(std::move(*index));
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

void addWord(const QString &typed, bool save)
{
    const QString word = asListed(typed);
    fileWord(word);
    if (save && !word.isEmpty()) {
        store().userDict.append(word);
        saveUserList();
    }
}

bool checkWord(const QString &typed, bool skipCaps, bool skipCapitalized)
{
    const QString word = asListed(typed);
    if (skipCaps && isUppercase(word))
        return true;
    if (skipCapitalized && isCapitalized(word))
        return true;
    const Store &s = store();
    if (s.filedWords.contains(key(word)) || !s.mainList.find(word).isNull() || IsNumeric(word))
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
    const Store &s = store();
    const QString code = soundexRedefined(word);
    QString entry = inPlaceWordList::secondField(s.phoneticIndex.find(code)).toString();
    const QString filed = s.filedSoundAlikes.value(key(code));
    if (!filed.isEmpty())
        entry = entry.isEmpty() ? filed : entry + kWordSeparator + filed;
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
    // A suggestion goes into the text in the text's own apostrophes.
    else if (word.contains(kRightSingleQuote))
        for (QString &item : list)
            item.replace(kApostrophe, kRightSingleQuote);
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
