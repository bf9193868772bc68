// makeSpellingLists SOURCE WORDLIST INDEX
// Makes the spelling checker's shipped lists from a system word list (one
// word a line, such as Debian's wamerican): WORDLIST holds one line a word,
// the word, a TAB and its phonetic code; INDEX one line a code, the code, a
// TAB and its words joined by "|". A word the source gives in several
// capitalisations is listed once, in lower case where the source has that
// spelling, so a stored "Bill" cannot reject "bill". The code is the
// checker's own, so list, index and checker agree. Both files end in LF and
// replace their targets whole.
#include "spelling/phoneticCode.h"

#include <QFile>
#include <QHash>
#include <QStringList>

#include <cstdio>

namespace {

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        std::fprintf(stderr, "makeSpellingLists: cannot write %s\n", qPrintable(part));
        return false;
    }
    file.close();
    QFile::remove(path);
    if (!QFile::rename(part, path)) {
        std::fprintf(stderr, "makeSpellingLists: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: makeSpellingLists SOURCE WORDLIST INDEX\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "makeSpellingLists: cannot read %s\n", argv[1]);
        return 1;
    }
    QString text = QString::fromUtf8(source.readAll());
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    QStringList words;
    QHash<QString, qsizetype> seen;
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString word = line.trimmed().toString();
        if (word.isEmpty())
            continue;
        const QString key = word.toCaseFolded();
        const auto found = seen.constFind(key);
        if (found == seen.constEnd()) {
            seen.insert(key, words.size());
            words.append(word);
        } else if (word == word.toLower()) {
            words[*found] = word;
        }
    }

    QByteArray list;
    QStringList codes;
    QHash<QString, QStringList> index;
    for (const QString &word : std::as_const(words)) {
        const QString code = spellingModule::soundexRedefined(word);
        list += word.toUtf8() + '\t' + code.toUtf8() + '\n';
        auto entry = index.find(code);
        if (entry == index.end()) {
            codes.append(code);
            entry = index.insert(code, {});
        }
        entry->append(word);
    }
    QByteArray dx;
    for (const QString &code : std::as_const(codes))
        dx += code.toUtf8() + '\t' + index.value(code).join(QLatin1Char('|')).toUtf8() + '\n';

    return writeWhole(QString::fromLocal8Bit(argv[2]), list) &&
                   writeWhole(QString::fromLocal8Bit(argv[3]), dx)
               ? 0
               : 1;
}
