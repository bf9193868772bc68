/*
 * Reads the resource files of the source tree through the lookup functions and checks that they
 * are there and have the form their users need. The resource root and the sound player are shared
 * state: the fixture sets the root before each test and resets both afterwards, so a test may
 * change them freely. A lookup takes a number, and for texts a type too, and gives null or an
 * empty text when it finds nothing. Masks are pictures with numbers of their own, paired with
 * their icons in one table that several tests walk.
 */
#include "platform/Resources.h"
#include "platform/MouseCursor.h"
#include "platform/Picture.h"
#include "platform/Sound.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QIcon>
#include <QSet>
#include <QTemporaryDir>

namespace {

// The resource files as the repository holds them: this test program does
// not carry the compiled-in copy, which the program's own tests check.
QString sourceResources()
{
    // The build must define this macro as a string literal, since QStringLiteral takes nothing
    // else.
    return QStringLiteral(QV_RESOURCES_DIR);
}

class Resources : public ::testing::Test
{
protected:
    void SetUp() override { setResourceRoot(sourceResources()); }
    void TearDown() override
    {
        // An empty root goes back to the built-in path, which the last test checks.
        setResourceRoot({});
        // A player set by a test may hold references to its local variables, so it must be gone
        // before anything plays again.
        Sound::setPlayer({});
    }
};

struct IconPair
{
    int icon, mask;
};

// The toolbar's pictures and their masks, the kit's arrows and the section looks.
const IconPair kIconPairs[] = {
    {222, 223}, {218, 219}, {220, 221}, {210, 211}, {208, 209}, {224, 225}, {212, 213}, {206, 207},
    {214, 215}, {249, 250}, {239, 240}, {241, 242}, {243, 244}, {245, 246}, {226, 227}, {228, 229},
};

TEST_F(Resources, EveryPictureAndIconResolves)
{
    ASSERT_TRUE(hasResourceFile()) << sourceResources().toStdString();
    QList<int> pictures;
    for (const IconPair &pair : kIconPairs)
        pictures << pair.icon << pair.mask;
    // These pictures stand alone, without an icon and mask pairing in the table.
    pictures << 230 << 232 << 233 << 234 << 235 << 236 << 237 << 238 << 248 << 251 << 252 << 253 << 254 << 255
             << 256 << 261;
    for (int id : pictures) {
        const auto picture = resourcePicture(id);
        ASSERT_NE(picture, nullptr) << "picture " << id;
        EXPECT_GT(picture->Width(), 0) << "picture " << id;
    }
    for (int id : {137, 140, 150, 151, 152, 153, 180, 181})
        EXPECT_NE(resourceColorIcon(id), nullptr) << "colour icon " << id;
    EXPECT_EQ(resourcePicture(137), nullptr) << "colour icons are a kind of their own";
}

TEST_F(Resources, MasksMatchTheirIconsAndShowWhereTheIconIsOpaque)
{
    for (const IconPair &pair : kIconPairs) {
        const auto icon = resourcePicture(pair.icon);
        const auto mask = resourcePicture(pair.mask);
        ASSERT_TRUE(icon && mask) << pair.icon;
        // Equal sizes are required before the loop, which reads the mask at the icon's positions;
        // Pixel throws outside the picture.
        ASSERT_EQ(icon->Width(), mask->Width()) << pair.icon;
        ASSERT_EQ(icon->Height(), mask->Height()) << pair.icon;
        EXPECT_FALSE(mask->hasMask()) << "a mask is opaque black and white, " << pair.mask;
        const QImage drawn = icon->ToQImage();
        int agree = 0;
        for (int y = 0; y < icon->Height(); ++y)
            for (int x = 0; x < icon->Width(); ++x)
                agree += (qAlpha(drawn.pixel(x, y)) > 127) == (mask->Pixel(x, y).Red() < 128);
        EXPECT_EQ(agree, icon->Width() * icon->Height()) << "mask " << pair.mask;
    }
}

TEST_F(Resources, ToolbarIconsHaveADrawn16PixelForm)
{
    for (const IconPair &pair : kIconPairs) {
        if (pair.icon == 226 || pair.icon == 228)
            continue; // the kit's arrows are small already
        const auto icon = resourcePicture(pair.icon);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->Width(), 32) << pair.icon;
        const auto small = icon->SmallForm();
        // The small form has to be asked for directly: ToQIcon offers a 16 by 16 size even without
        // one, by scaling, so the list of sizes below could not prove it was drawn.
        ASSERT_NE(small, nullptr) << pair.icon;
        EXPECT_EQ(small->Width(), 16) << pair.icon;
        EXPECT_EQ(small->Height(), 16) << pair.icon;
        EXPECT_TRUE(small->hasMask()) << pair.icon;
        const QList<QSize> sizes = icon->ToQIcon().availableSizes();
        EXPECT_TRUE(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(32, 32))) << pair.icon;
        EXPECT_EQ(resourcePicture(pair.mask)->SmallForm(), nullptr) << pair.mask;
    }
}

TEST_F(Resources, SectionLooksFitTheButtons)
{
    for (int id = 232; id <= 237; ++id) {
        const auto icon = resourcePicture(id);
        ASSERT_NE(icon, nullptr);
        // The grey copy of a button keeps the top left 16 by 16: the icon fits in it.
        EXPECT_LE(icon->Width(), 16) << id;
        EXPECT_LE(icon->Height(), 16) << id;
    }
    // The mask must be dark at (8, 8), inside the 16 by 16 icon area, and fully white at (20, 21),
    // the last pixel of 21 by 22.
    for (int id : {238, 248}) {
        const auto mask = resourcePicture(id);
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask->Width(), 21) << id;
        EXPECT_EQ(mask->Height(), 22) << id;
        EXPECT_LT(mask->Pixel(8, 8).Red(), 128) << "the icon shows through " << id;
        EXPECT_EQ(mask->Pixel(20, 21).Red(), 255) << "past the icon nothing shows " << id;
    }
    EXPECT_NE(resourcePicture(238)->Pixel(8, 8), resourcePicture(248)->Pixel(8, 8))
        << "the pressed look differs from the normal one";
    const auto about = resourcePicture(230);
    EXPECT_EQ(about->Width(), 400);
    EXPECT_EQ(about->Height(), 350);
}

TEST_F(Resources, CursorsCarryTheirHotSpots)
{
    struct Case
    {
        int id;
        QPoint hotSpot;
    } cases[] = {{168, {11, 2}}, {169, {16, 16}}};
    for (const Case &c : cases) {
        const auto cursor = resourceCursor(c.id);
        ASSERT_NE(cursor, nullptr) << c.id;
        EXPECT_EQ(cursor->hotSpot(), c.hotSpot) << c.id;
        EXPECT_FALSE(cursor->ToQCursor().pixmap().isNull()) << c.id;
    }
    // These two are the system's own shapes and need no resource file.
    EXPECT_EQ(MouseCursor::Watch()->ToQCursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(MouseCursor::Arrow()->ToQCursor().shape(), Qt::ArrowCursor);
}

TEST_F(Resources, TheClickIsAShortWaveThatReachesThePlayer)
{
    // The number 168 also names a cursor in the test above; each kind of resource has its own
    // numbers.
    const auto click = resourceSound(168);
    ASSERT_NE(click, nullptr);
    EXPECT_TRUE(click->data().startsWith("RIFF"));
    // A WAV file opens with RIFF and a four-byte size, so the WAVE mark starts at byte 8.
    EXPECT_EQ(click->data().mid(8, 4), QByteArray("WAVE"));
    EXPECT_LT(click->data().size(), 4096);
    QList<QByteArray> played;
    Sound::setPlayer([&](const QByteArray &wav) { played << wav; });
    click->Play();
    click->Play();
    // Play reaches the player before it returns, so both calls are counted without running an
    // event loop.
    ASSERT_EQ(played.size(), 2);
    EXPECT_EQ(played.at(0), click->data());
}

TEST_F(Resources, HtmlCharacterTableFollowsItsRules)
{
    const QString text = resourceText(QStringLiteral("TEXT"), 300);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_FALSE(text.endsWith(QLatin1Char('\r'))) << "a closing CR would make an empty last row";
    EXPECT_FALSE(text.contains(QLatin1Char('\n')));

    QHash<QString, QString> entityOf;
    // Rows are divided by CR and their three fields by tabs; the entity is the second field and
    // the character the third.
    const QStringList lines = text.split(QLatin1Char('\r'));
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        ASSERT_EQ(fields.size(), 3) << line.toStdString();
        const QString entity = fields.at(1);
        const QString character = fields.at(2);
        // A character beyond the basic plane takes two UTF-16 units, the first a high surrogate;
        // others take one.
        ASSERT_EQ(character.size(), character.at(0).isHighSurrogate() ? 2 : 1) << line.toStdString();
        EXPECT_TRUE(entity.startsWith(QLatin1Char('&')) && entity.endsWith(QLatin1Char(';')))
            << line.toStdString();
        // This has to come before the insertion, which would silently replace an earlier row for
        // the same character.
        EXPECT_FALSE(entityOf.contains(character)) << "one row per character: " << line.toStdString();
        entityOf.insert(character, entity);
    }
    // A replacement that walks the table in order has to deal with & first: if < had already
    // become &lt;, a later & step would turn that into &amp;lt;.
    EXPECT_EQ(lines.first().section(QLatin1Char('\t'), 2), QStringLiteral("&"))
        << "the ampersand comes first";

    struct Case
    {
        QString character;
        QString entity; // empty: no row
    } cases[] = {
        {QStringLiteral("&"), QStringLiteral("&amp;")},
        {QStringLiteral("<"), QStringLiteral("&lt;")},
        {QStringLiteral(">"), QStringLiteral("&gt;")},
        {QStringLiteral("\""), QString()},
        {QString(QChar(0x2022)), QString()},
        {QStringLiteral("a"), QString()},
        {QStringLiteral("'"), QString()},
        {QString(QChar(0xE9)), QStringLiteral("&eacute;")},
        {QString(QChar(0xA0)), QStringLiteral("&nbsp;")},
        {QString(QChar(0x2014)), QStringLiteral("&mdash;")},
        {QString(QChar(0x20AC)), QStringLiteral("&euro;")},
        {QString(QChar(0x201C)), QStringLiteral("&ldquo;")},
    };
    for (const Case &c : cases) {
        if (c.entity.isEmpty()) {
            EXPECT_FALSE(entityOf.contains(c.character)) << c.character.toStdString();
        } else {
            EXPECT_EQ(entityOf.value(c.character), c.entity) << c.character.toStdString();
        }
    }
    // Latin-1 above ASCII has a name for every character.
    for (char16_t code = 0xA0; code <= 0xFF; ++code)
        EXPECT_TRUE(entityOf.contains(QString(QChar(code)))) << int(code);
    // Among the ASCII characters only &, < and > have rows; quotes and control characters have
    // none.
    for (char16_t code = 0; code < 0x80; ++code) {
        const QString c(QChar{code});
        if (c != QLatin1String("&") && c != QLatin1String("<") && c != QLatin1String(">")) {
            EXPECT_FALSE(entityOf.contains(c)) << int(code);
        }
    }
}

TEST_F(Resources, TextsAreReadAsStoredAndMissingOnesAreEmpty)
{
    const QString page = resourceText(QStringLiteral("TEXT"), 1010);
    for (const char *placeholder :
         {"{title}", "{sectiontext}", "{TOCfilename}", "{previousfile}", "{nextfile}"})
        EXPECT_TRUE(page.contains(QLatin1String(placeholder))) << placeholder;
    EXPECT_TRUE(resourceText(QStringLiteral("TEXT"), 1011).contains(QLatin1String("{section}")));
    EXPECT_TRUE(page.contains(QLatin1Char('\r')));
    EXPECT_FALSE(page.contains(QLatin1Char('\n'))) << "line ends as stored";
    // The type is given in lower case here and still finds the text, so its case does not matter.
    EXPECT_TRUE(resourceText(QStringLiteral("text"), 1005).startsWith(QLatin1String("Red#FF0000\t")));
    EXPECT_TRUE(resourceText(QStringLiteral("TEXT"), 4242).isEmpty());
}

// The bytes of a text as stored, and nothing for one that is not there.
TEST_F(Resources, TextBytesAreTheStoredText)
{
    for (const int id : {1005, 1010, 1011}) {
        SCOPED_TRACE(id);
        const QByteArray bytes = resourceTextBytes(QStringLiteral("TEXT"), id);
        // Without this, two empty results would compare equal below and hide a missing text.
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_EQ(QString::fromUtf8(bytes), resourceText(QStringLiteral("text"), id));
    }
    EXPECT_TRUE(resourceTextBytes(QStringLiteral("TEXT"), 4242).isEmpty());
}

TEST_F(Resources, EveryLookupReadsAndMissesGiveNothing)
{
    // The count is compared with its value at the start, because earlier lookups have already
    // raised it.
    const int before = resourceReadCount();
    EXPECT_EQ(resourcePicture(9999), nullptr);
    EXPECT_EQ(resourceColorIcon(9999), nullptr);
    EXPECT_EQ(resourceSound(9999), nullptr);
    EXPECT_EQ(resourceCursor(9999), nullptr);
    resourcePicture(222);
    // Four misses and one hit make five: a lookup counts as a read whether or not it finds
    // anything.
    EXPECT_EQ(resourceReadCount(), before + 5);

    QTemporaryDir dir;
    // QFile does not create folders, so the one that picture lookups read from must exist first.
    QDir(dir.path()).mkpath(QStringLiteral("pictures"));
    QFile junk(dir.filePath(QStringLiteral("pictures/222.png")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    // Closing writes the buffered bytes out before the lookup reads the file.
    junk.close();
    setResourceRoot(dir.path());
    // The root counts as present because its folder exists, even though the one picture in it
    // cannot be decoded.
    EXPECT_TRUE(hasResourceFile());
    EXPECT_EQ(resourcePicture(222), nullptr) << "a damaged picture is no picture";

    setResourceRoot(dir.filePath(QStringLiteral("absent")));
    EXPECT_FALSE(hasResourceFile());
    setResourceRoot({});
    EXPECT_EQ(resourceRoot(), QStringLiteral(":/qv"));
}

} // namespace
