// The case-folded search must find exactly what Qt's case-insensitive search
// finds, from every start, whatever side of a vector block a match falls on.
#include "scriptengine/scriptTextSearch.h"

#include <gtest/gtest.h>
#include <vector>

TEST(FoldedFinder, FindsWhatQtsCaseInsensitiveSearchFinds)
{
    // The Kelvin sign folds to the ASCII letter k and the long s to s, so an ASCII needle can
    // match text outside ASCII. The Deseret capital folds to U+10428; each of the two takes two
    // UTF-16 units.
    const QString kelvin(QChar(0x212A)), longS(QChar(0x017F)), deseret = QString::fromUcs4(U"\U00010400");
    const QString deseretSmall = QString::fromUcs4(U"\U00010428");
    QString filler;
    // 40 times 13 units puts a needle after the filler at index 520.
    for (int k = 0; k < 40; ++k)
        filler += QStringLiteral("The lazy Dog ");
    struct Case
    {
        QString text, needle;
    };
    const Case cases[] = {
        {QStringLiteral("Hello World"), QStringLiteral("world")},
        {QStringLiteral("Hello World"), QStringLiteral("O")},
        {QStringLiteral("Hello World"), QStringLiteral("hello world!")},
        {QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab"), QStringLiteral("AAB")},
        {filler + QStringLiteral("NEEDLE") + filler, QStringLiteral("needle")},
        {filler + QStringLiteral("needl"), QStringLiteral("Needle")},
        {filler, QStringLiteral("dOG t")},
        {QStringLiteral("Der ") + kelvin + QStringLiteral("ater und das Ma") + longS + longS,
         QStringLiteral("kater")},
        {QStringLiteral("Mass MASS ma") + longS + QStringLiteral("s"), QStringLiteral("SS")},
        {QStringLiteral("Ärger über ÖL ärger"), QStringLiteral("äRGER")},
        {QStringLiteral("ΣΊΣΥΦΟΣ σίσυφος"), QStringLiteral("ΣΊΣΥΦΟΣ")},
        {filler + deseret + QStringLiteral("x"), deseretSmall + QStringLiteral("X")},
        {QStringLiteral("a") + deseret + QStringLiteral("b"), QStringLiteral("b")},
        {QString(33, QLatin1Char('x')) + QStringLiteral("y"), QStringLiteral("Y")},
        {QStringLiteral("short"), QStringLiteral("a much longer needle")},
        {QString(), QStringLiteral("x")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.left(40).toStdString() + " / " + c.needle.toStdString());
        const FoldedFinder finder(c.needle);
        // The last start equals the text's length, where nothing is left to match. Starts also
        // fall inside surrogate pairs: in the text of a, Deseret letter and b, start 2 is the
        // pair's second half.
        for (qsizetype from = 0; from <= c.text.size(); ++from)
            ASSERT_EQ(finder.indexIn(c.text, from), c.text.indexOf(c.needle, from, Qt::CaseInsensitive))
                << "from " << from;
        // All matches at once: the same as searching on after each one.
        std::vector<qsizetype> expected, got(c.text.size() + 1);
        // Stepping by the needle's length keeps matches from overlapping. It also needs a needle
        // that is not empty, or the loop would stand still.
        for (qsizetype at = 0; (at = c.text.indexOf(c.needle, at, Qt::CaseInsensitive)) >= 0;
             at += c.needle.size())
            expected.push_back(at);
        // The buffer has one slot more than the text has units, so its capacity cannot cut the
        // list short. The returned count then trims it for the comparison.
        got.resize(size_t(finder.matchesIn(c.text, 0, c.text.size(), got.data(), int(got.size()))));
        EXPECT_EQ(got, expected);
        // A window ends where a start may go, not where a match must end.
        const qsizetype at = c.text.indexOf(c.needle, 0, Qt::CaseInsensitive);
        // For "world" in "Hello World" the match is at 6: an end of 7 still finds it, though the
        // match runs to 11, while an end of 6 shuts that start out.
        if (at >= 0) {
            EXPECT_EQ(finder.indexIn(c.text, 0, at + 1), at);
            EXPECT_EQ(finder.indexIn(c.text, 0, at), -1);
        }
    }
}
