#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// A word list kept as the text of its file, searched where it lies: the
// lines are found by their first TAB-separated field, letter case ignored,
// through a table of line offsets, so a list of 100,000 words costs its own
// text and four bytes a slot rather than two strings and a node a word.
//
//     inPlaceWordList list(QStringLiteral("Paris\tP62\nthe\tT\n"));
//     list.find(u"PARIS")      // "Paris\tP62"
//     list.find(u"london")     // empty, and isNull()
//
// When two lines share a key the later one is found.
class inPlaceWordList
{
public:
    inPlaceWordList() = default;
    explicit inPlaceWordList(QString text);

    // The whole line whose first field is key; a null view when none is.
    QStringView find(QStringView key) const;
    qsizetype lineCount() const { return m_lines; }

    static QStringView firstField(QStringView line);
    static QStringView secondField(QStringView line);
    // Equality and hash of texts with their letter case folded, code point by
    // code point, as QString::toCaseFolded folds them.
    static bool foldedEqual(QStringView a, QStringView b);
    static size_t foldedHash(QStringView text);

private:
    QStringView lineAt(quint32 slot) const;
    QStringView keyAt(quint32 slot) const;
    void insert(qsizetype lineStart, QStringView key);

    QString m_text;
    // Offset of a line's start plus one; 0 marks an empty slot.
    std::vector<quint32> m_slots;
    qsizetype m_lines = 0;
};
