// Any bytes may arrive as a Mac file and the companions a copy from a Mac
// leaves beside it. The first byte says where the pieces go; the next two
// and two after them are the lengths (big-endian) of the first and second
// piece, the third is the rest. The first piece is the file itself; the
// second lands, as the bits say, in "._name", in "__MACOSX/" above it, in
// ".AppleDouble/name" and in the fork's extended attribute; the third in
// "name.rsrc" and the Finder information attribute. Finding the fork, its
// length, the wrapped type and the file's codes never fault; a fork found
// is a part of the piece it came from and reads as that piece's fork does.
#include "platform/FolderItem.h"
#include "storage/ResourceFork.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <sys/xattr.h>

namespace {

void put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 5)
        return 0;
    static QTemporaryDir top;
    const QString root = top.filePath(QStringLiteral("unpacked"));
    QDir(root).removeRecursively();

    const uchar places = data[0];
    const QByteArray rest(reinterpret_cast<const char *>(data) + 5, qsizetype(size) - 5);
    const qsizetype firstLength = qMin(rest.size(), qsizetype((data[1] << 8) | data[2]));
    const QByteArray first = rest.left(firstLength);
    const QByteArray second = rest.mid(firstLength, (data[3] << 8) | data[4]);
    const QByteArray third = rest.mid(firstLength + second.size());

    const QString folder = root + QStringLiteral("/Book");
    const QString path = folder + QStringLiteral("/Novel.qvel");
    put(path, first);
    QList<QByteArray> sources{first};
    if (places & 1)
        put(folder + QStringLiteral("/._Novel.qvel"), second), sources << second;
    if (places & 2)
        put(root + QStringLiteral("/__MACOSX/Book/._Novel.qvel"), second), sources << second;
    if (places & 4)
        put(folder + QStringLiteral("/.AppleDouble/Novel.qvel"), second), sources << second;
    if (places & 8)
        put(path + QStringLiteral(".rsrc"), third), sources << third;
    const QByteArray file = QFile::encodeName(path);
    // Best effort: not every file system keeps attributes.
    if ((places & 16) && ::setxattr(file.constData(), "user.com.apple.ResourceFork", second.constData(),
                                    size_t(second.size()), 0) == 0)
        sources << second;
    if (places & 32)
        ::setxattr(file.constData(), "user.com.apple.FinderInfo", third.constData(),
                   size_t(qMin<qsizetype>(third.size(), 32)), 0);

    const FolderItem item(path);
    ResourceFork::Source source = ResourceFork::Source::None;
    const std::optional<QByteArray> fork = ResourceFork::Locate(item, &source);
    if (fork.has_value() != (source != ResourceFork::Source::None))
        __builtin_trap();
    if (fork) {
        bool inside = false;
        for (const QByteArray &piece : sources)
            inside = inside || piece.contains(*fork);
        if (!inside)
            __builtin_trap(); // a fork made up of bytes no piece holds
    }
    if (ResourceFork::ForkLength(item) != (fork ? fork->size() : 0))
        __builtin_trap();
    QString error;
    const std::optional<ResourceFork> opened = ResourceFork::Open(item, &error);
    if (opened.has_value() != (fork && ResourceFork::parse(*fork).has_value()))
        __builtin_trap();
    if (!opened && error.isEmpty())
        __builtin_trap(); // a refusal says why
    const QString wrapped = ResourceFork::wrappedMacType(item);
    if (wrapped.size() > 4)
        __builtin_trap();
    if (item.MacType().size() > 4 || item.MacCreator().size() > 4)
        __builtin_trap();
    return 0;
}
