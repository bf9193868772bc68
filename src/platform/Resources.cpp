/*
 * Turns a kind and an id into a path under one root, reads the file there and wraps its bytes as a
 * picture, sound, cursor or text. Qt opens ":/" paths and ordinary folders alike, so the same
 * reading code serves both. The root and the read counter are shared by all the lookups, and a new
 * root affects only later ones.
 */
#include "platform/Resources.h"

#include "platform/MouseCursor.h"
#include "platform/Picture.h"
#include "platform/Sound.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QResource>

#include <optional>

namespace {

const QString kCompiledRoot = QStringLiteral(":/qv");

QString &root()
{
    // Returned by reference, so setResourceRoot replaces the root by assigning to it.
    static QString instance = kCompiledRoot;
    return instance;
}

int &readCount()
{
    static int count = 0;
    return count;
}

QString pathOf(const QString &folder, int id, const QString &suffix)
{
    // With the default root, folder "pictures", id 128 and suffix ".png" give
    // ":/qv/pictures/128.png".
    return root() + QLatin1Char('/') + folder + QLatin1Char('/') + QString::number(id) + suffix;
}

std::optional<QByteArray> readResource(const QString &path)
{
    QFile file(path);
    // No value means the file could not be opened; an empty file gives an empty array instead.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

std::shared_ptr<Picture> pictureAt(const QString &path)
{
    const std::optional<QByteArray> bytes = readResource(path);
    if (!bytes)
        return nullptr;
    // The format is recognised from the bytes, not from the file's suffix. Bytes that are no image
    // count as not found.
    const QImage image = QImage::fromData(*bytes);
    if (image.isNull())
        return nullptr;
    return std::make_shared<Picture>(image);
}

std::shared_ptr<Picture> pictureOf(const QString &folder, int id)
{
    // Counted once for each lookup, though the small form may be a second file.
    ++readCount();
    std::shared_ptr<Picture> picture = pictureAt(pathOf(folder, id, QStringLiteral(".png")));
    // Without a "-16" file the small form is set to null.
    if (picture)
        picture->setSmallForm(pictureAt(pathOf(folder, id, QStringLiteral("-16.png"))));
    return picture;
}

} // namespace

bool hasResourceFile()
{
    return QFileInfo(root()).isDir();
}

void setResourceRoot(const QString &newRoot)
{
    root() = newRoot.isEmpty() ? kCompiledRoot : newRoot;
}

QString resourceRoot()
{
    return root();
}

int resourceReadCount()
{
    return readCount();
}

std::shared_ptr<Picture> resourcePicture(int id)
{
    return pictureOf(QStringLiteral("pictures"), id);
}

std::shared_ptr<Picture> resourceColorIcon(int id)
{
    return pictureOf(QStringLiteral("coloricons"), id);
}

std::shared_ptr<Sound> resourceSound(int id)
{
    ++readCount();
    std::optional<QByteArray> bytes =
        readResource(pathOf(QStringLiteral("sounds"), id, QStringLiteral(".wav")));
    if (!bytes)
        return nullptr;
    return std::make_shared<Sound>(std::move(*bytes));
}

std::shared_ptr<MouseCursor> resourceCursor(int id)
{
    ++readCount();
    const std::optional<QByteArray> bytes =
        readResource(pathOf(QStringLiteral("cursors"), id, QStringLiteral(".png")));
    if (!bytes)
        return nullptr;
    const QImage image = QImage::fromData(*bytes);
    if (image.isNull())
        return nullptr;
    // The centre stands unless the text holds two whole numbers inside the image. For a 16 by 16
    // cursor "3, 4" gives 3 and 4, while "16,0" lies outside and leaves 8 and 8.
    int x = image.width() / 2;
    int y = image.height() / 2;
    const QStringList spot = image.text(QStringLiteral("hotspot")).split(QLatin1Char(','));
    if (spot.size() == 2) {
        bool okX = false;
        bool okY = false;
        const int sx = spot.at(0).trimmed().toInt(&okX);
        const int sy = spot.at(1).trimmed().toInt(&okY);
        if (okX && okY && sx >= 0 && sy >= 0 && sx < image.width() && sy < image.height()) {
            x = sx;
            y = sy;
        }
    }
    return std::make_shared<MouseCursor>(Picture(image), x, y);
}

QString resourceText(const QString &type, int id)
{
    return QString::fromUtf8(resourceTextBytes(type, id));
}

QByteArray resourceTextBytes(const QString &type, int id)
{
    // "TEXT" in any case reads from "text" with ".txt" added; another type such as "XML" reads
    // from "xml" with no suffix.
    const QString folder = type.compare(QLatin1String("TEXT"), Qt::CaseInsensitive) == 0
                               ? QStringLiteral("text")
                               : type.toLower();
    const QString suffix = folder == QLatin1String("text") ? QStringLiteral(".txt") : QString();
    ++readCount();
    const QString path = pathOf(folder, id, suffix);
    // Compiled-in data lives as long as the program.
    const QResource compiled(path);
    // fromRawData borrows the memory, so only data that stays in place may take this way.
    // Compressed data goes through QFile below, which unpacks it.
    if (compiled.isValid() && compiled.data() && compiled.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char *>(compiled.data()), compiled.size());
    // A missing resource and an empty one both give an empty array.
    return readResource(path).value_or(QByteArray());
}
