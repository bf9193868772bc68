/*
 * Fetches the application's pictures, sounds, cursors and texts from its resource file by number,
 * and holds each one after its first successful read. The named functions mostly just pass a fixed
 * id to held, by way of picture for the pictures, or to heldResourceText. Both look in the shared
 * store first and turn to the resource file only on a miss, throwing if that file is absent. The
 * release functions empty the store wholly or in part, after which the next request reads again.
 */
#include "core/applicationResources.h"

#include "platform/MouseCursor.h"
#include "platform/Picture.h"
#include "platform/Resources.h"
#include "platform/RuntimeException.h"
#include "platform/Sound.h"

#include <QHash>

namespace {

// The flag is needed because an empty text is a valid result: without it, an empty resource would
// be read again at every call.
struct HeldText
{
    QString text;
    bool loaded = false;
};

// One table for each kind, since ids are unique only within a kind: 168 is both the Click sound
// and the finger cursor.
struct Holders
{
    QHash<int, std::shared_ptr<Picture>> pictures;
    QHash<int, std::shared_ptr<Sound>> sounds;
    QHash<int, std::shared_ptr<MouseCursor>> cursors;
    QHash<int, HeldText> texts;
};

Holders &holders()
{
    static Holders instance;
    return instance;
}

// Called only on a miss, so something already held is still returned when the resource file can't
// be found.
void requireResourceFile()
{
    if (!hasResourceFile())
        throw NilObjectException(QStringLiteral("The application's resource file is missing."));
}

// Returns the held object, or runs lookup and stores what it gives. A null result is returned but
// not stored, so the caller must expect null and the next call tries the lookup again.
template <typename T, typename Lookup>
std::shared_ptr<T> held(QHash<int, std::shared_ptr<T>> &store, int id, Lookup lookup)
{
    if (const auto found = store.constFind(id); found != store.constEnd() && *found)
        return *found;
    requireResourceFile();
    std::shared_ptr<T> loaded = lookup(id);
    if (loaded)
        store.insert(id, loaded);
    return loaded;
}

std::shared_ptr<Picture> picture(int id)
{
    return held(holders().pictures, id, resourcePicture);
}

} // namespace

// Unlike held, this keeps whatever the first read returns, even an empty text, until it is
// released.
QString heldResourceText(int id)
{
    // This creates the slot before anything is read. If the check below throws, the slot stays
    // with loaded false, so a later call tries again.
    HeldText &slot = holders().texts[id];
    if (slot.loaded)
        return slot.text;
    requireResourceFile();
    slot.text = resourceText(QStringLiteral("TEXT"), id);
    slot.loaded = true;
    return slot.text;
}

// Drops only the store's own shares: a picture, sound or cursor that a caller still holds lives on
// until that caller lets go. A later request then loads a second, separate object.
void releaseApplicationResources()
{
    holders() = Holders();
}

std::shared_ptr<Sound> Click()
{
    return held(holders().sounds, 168, resourceSound);
}

std::shared_ptr<Picture> saveIcon()
{
    return picture(222);
}

std::shared_ptr<Picture> saveIconMask()
{
    return picture(223);
}

std::shared_ptr<Picture> openIcon()
{
    return picture(218);
}

std::shared_ptr<Picture> openIconMask()
{
    return picture(219);
}

std::shared_ptr<Picture> printIcon()
{
    return picture(220);
}

std::shared_ptr<Picture> printIconMask()
{
    return picture(221);
}

std::shared_ptr<Picture> capitalsIcon()
{
    return picture(210);
}

std::shared_ptr<Picture> capitalsIconMask()
{
    return picture(211);
}

std::shared_ptr<Picture> bulletsIcon()
{
    return picture(208);
}

std::shared_ptr<Picture> bulletsIconMask()
{
    return picture(209);
}

std::shared_ptr<Picture> statsIcon()
{
    return picture(224);
}

std::shared_ptr<Picture> statsIconMask()
{
    return picture(225);
}

std::shared_ptr<Picture> findIcon()
{
    return picture(212);
}

std::shared_ptr<Picture> findIconMask()
{
    return picture(213);
}

std::shared_ptr<Picture> bookmarkIcon()
{
    return picture(206);
}

std::shared_ptr<Picture> bookmarkIconMask()
{
    return picture(207);
}

std::shared_ptr<Picture> glossaryIcon()
{
    return picture(214);
}

std::shared_ptr<Picture> glossaryIconMask()
{
    return picture(215);
}

std::shared_ptr<Picture> textColorIcon()
{
    return picture(249);
}

std::shared_ptr<Picture> textColorIconMask()
{
    return picture(250);
}

std::shared_ptr<Picture> z1icon()
{
    return picture(239);
}

std::shared_ptr<Picture> z1iconmask()
{
    return picture(240);
}

std::shared_ptr<Picture> z2icon()
{
    return picture(241);
}

std::shared_ptr<Picture> z2iconmask()
{
    return picture(242);
}

std::shared_ptr<Picture> z3icon()
{
    return picture(243);
}

std::shared_ptr<Picture> z3iconmask()
{
    return picture(244);
}

std::shared_ptr<Picture> z4icon()
{
    return picture(245);
}

std::shared_ptr<Picture> z4iconmask()
{
    return picture(246);
}

std::shared_ptr<Picture> arrow()
{
    return picture(226);
}

std::shared_ptr<Picture> arrowmask()
{
    return picture(227);
}

std::shared_ptr<Picture> subarrow()
{
    return picture(228);
}

std::shared_ptr<Picture> subarrowmask()
{
    return picture(229);
}

std::shared_ptr<Picture> section1icon()
{
    return picture(232);
}

std::shared_ptr<Picture> section2icon()
{
    return picture(233);
}

std::shared_ptr<Picture> section3icon()
{
    return picture(234);
}

std::shared_ptr<Picture> section4icon()
{
    return picture(235);
}

std::shared_ptr<Picture> section5icon()
{
    return picture(236);
}

std::shared_ptr<Picture> section6icon()
{
    return picture(237);
}

std::shared_ptr<Picture> sectionIconMask()
{
    return picture(238);
}

std::shared_ptr<Picture> sectionBlueIconMask()
{
    return picture(248);
}

std::shared_ptr<Picture> AboutBoxNew()
{
    return picture(230);
}

std::shared_ptr<Picture> errordata()
{
    return picture(256);
}

// The ids of the four block markers don't follow the order of these functions: start is 254, end
// 251, folded 252 and folded trail 253.
std::shared_ptr<Picture> blockStartMarker()
{
    return picture(254);
}

std::shared_ptr<Picture> blockEndMarker()
{
    return picture(251);
}

std::shared_ptr<Picture> blockFoldedMarker()
{
    return picture(252);
}

std::shared_ptr<Picture> blockFoldedTrailMarker()
{
    return picture(253);
}

std::shared_ptr<Picture> bookmarksimg()
{
    return picture(255);
}

std::shared_ptr<Picture> plasticBack()
{
    return picture(261);
}

std::shared_ptr<MouseCursor> fingerCursor()
{
    return held(holders().cursors, 168, resourceCursor);
}

std::shared_ptr<MouseCursor> moveColumnCursor()
{
    return held(holders().cursors, 169, resourceCursor);
}

QString laugh()
{
    return heldResourceText(1004);
}

QString scripterrornumbers()
{
    return heldResourceText(1006);
}

QString QVScommands()
{
    return heldResourceText(1007);
}

QString ZEZavuredefinition()
{
    return heldResourceText(1008);
}

QString installationpackagebin()
{
    return heldResourceText(1009);
}

// Reads the same resource as installationpackagebin, but as bytes and not as a QString. Nothing is
// held here, so each call goes to the resource file and throws when there is none, even if the
// text form is in the store.
QByteArray installationPackageBytes()
{
    requireResourceFile();
    return resourceTextBytes(QStringLiteral("TEXT"), 1009);
}

// Forgets the text form of 1009 alone and leaves the other texts in place. It does nothing when
// that text was never read, and a later installationpackagebin call loads it again.
void releaseInstallationPackage()
{
    holders().texts.remove(1009);
}

QString defaultdoc()
{
    return heldResourceText(1010);
}

QString defaulttoc()
{
    return heldResourceText(1011);
}
