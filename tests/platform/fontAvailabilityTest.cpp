#include "platform/FontAvailability.h"

#include <gtest/gtest.h>

// The set-up installs fonts-liberation, so the three common Windows faces
// resolve to their metric twins on every machine.
TEST(FontAvailability, MetricTwinsCountAsInstalledAndFallbacksDoNot)
{
    setInstalledFontsForTesting({});
    struct Case
    {
        const char *name;
        bool installed;
    };
    const Case cases[] = {
        {"Times New Roman", true},
        {"Arial", true},
        {"Courier New", true},
        {"times new roman", true},
        {" Arial ", true},
        {"Liberation Serif", true},
        // Drawn with whatever sans the desktop prefers: not this font.
        {"No Such Font Anywhere", false},
        {"", false},
    };
    for (int pass = 0; pass < 2; ++pass) // the second pass answers from the cache
        for (const Case &c : cases)
            EXPECT_EQ(isFontInstalled(QString::fromUtf8(c.name)), c.installed) << c.name << " pass " << pass;
    EXPECT_FALSE(installedFontFamilies().isEmpty());
}

TEST(FontAvailability, APinnedListIsTheWholeAnswer)
{
    setInstalledFontsForTesting({QStringLiteral("Geneva"), QStringLiteral("Times")});
    EXPECT_TRUE(isFontInstalled(QStringLiteral("geneva")));
    EXPECT_TRUE(isFontInstalled(QStringLiteral("Times")));
    EXPECT_FALSE(isFontInstalled(QStringLiteral("Times New Roman")));
    EXPECT_EQ(installedFontFamilies(), (QStringList{QStringLiteral("Geneva"), QStringLiteral("Times")}));
    // Unpinned, the desktop answers again, its cache untouched by the pins.
    setInstalledFontsForTesting({});
    EXPECT_TRUE(isFontInstalled(QStringLiteral("Times New Roman")));
    EXPECT_FALSE(isFontInstalled(QStringLiteral("Geneva")));
}

// A document's font table is settled in one go; its answers are those of
// the names asked one by one, across batches and whatever the order.
TEST(FontAvailability, NamesSettledTogetherAnswerAsTheyDoAlone)
{
    setInstalledFontsForTesting({});
    QStringList names;
    for (int i = 0; i < 150; ++i)
        names << QStringLiteral("No Such Face %1").arg(i);
    names.insert(3, QStringLiteral("Times New Roman"));
    names.insert(70, QStringLiteral("arial"));
    names.insert(71, QStringLiteral("Face, With A Comma"));
    names.insert(100, QStringLiteral("Liberation Serif"));
    names << QStringLiteral(" Courier New ") << QStringLiteral("ARIAL") << QString();
    resolveFontNames(names);
    for (const QString &name : names) {
        const QString folded = name.trimmed().toCaseFolded();
        const bool expected = folded == u"times new roman" || folded == u"arial" ||
                              folded == u"courier new" || folded == u"liberation serif";
        EXPECT_EQ(isFontInstalled(name), expected) << name.toStdString();
    }
}
