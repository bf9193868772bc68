// Packs the support-file tree into the program's support-file package: one
// container volume, written as Base64 text and as the volume file itself.
//
//   packSupport <package.txt> <volume.vv> <tree> [--file <name> <file>]...
//
// Each --file adds one file under its name in the package ("/" between
// folders; folders are made as needed), which is how files the build makes
// join the tree. A name given twice is refused, so a generated file can never
// quietly shadow one in the repository. Hidden items and the README at the
// top of the tree are the repository's own and stay out.

#include "platform/Base64.h"
#include "platform/BinaryStream.h"
#include "platform/FolderItem.h"
#include "platform/VirtualVolume.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <optional>

namespace {

bool failed(const QString &message)
{
    std::fprintf(stderr, "packSupport: %s\n", qPrintable(message));
    return false;
}

// "#name" and "name" install as one item: only one of them may be packed.
bool markedTwin(const FolderItem &item)
{
    const QString name = item.Name();
    const QString twin = name.startsWith(QLatin1Char('#')) ? name.mid(1) : QLatin1Char('#') + name;
    const std::optional<FolderItem> parent = item.Parent();
    return parent && parent->Child(twin).Exists();
}

bool packFile(const QString &path, const FolderItem &item)
{
    if (item.Exists() || markedTwin(item))
        return failed(QStringLiteral("\"%1\" is given twice").arg(item.Name()));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    std::unique_ptr<BinaryStream> out = item.CreateBinaryFile();
    if (!out)
        return failed(QStringLiteral("cannot pack %1").arg(path));
    out->Write(file.readAll());
    if (!out->Close())
        return failed(QStringLiteral("cannot pack %1: %2").arg(path, out->LastError()));
    return true;
}

// The item of a name like "Dictionaries/words.txt", its folders made.
std::optional<FolderItem> packedItem(const FolderItem &root, const QString &name)
{
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return std::nullopt;
    FolderItem at = root;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        at = at.Child(parts.at(i));
        if (!at.CreateAsFolder() || !at.Directory())
            return std::nullopt;
    }
    return at.Child(parts.last());
}

bool packFolder(const QDir &from, const FolderItem &into, bool top)
{
    const QFileInfoList entries =
        from.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (name.startsWith(QLatin1Char('.')) || (top && name == QLatin1String("README.md")))
            continue;
        const FolderItem item = into.Child(name);
        if (entry.isDir()) {
            if (markedTwin(item))
                return failed(QStringLiteral("\"%1\" is given twice").arg(name));
            if (!item.CreateAsFolder() || !item.Directory())
                return failed(QStringLiteral("cannot make the folder %1").arg(entry.filePath()));
            if (!packFolder(QDir(entry.filePath()), item, false))
                return false;
            continue;
        }
        if (!packFile(entry.filePath(), item))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3) {
        failed(
            QStringLiteral("usage: packSupport <package.txt> <volume.vv> <tree> [--file <name> <file>]..."));
        return 2;
    }
    QString error;
    std::shared_ptr<VirtualVolume> volume = VirtualVolume::create(args.at(1), &error);
    if (!volume) {
        failed(QStringLiteral("cannot write %1: %2").arg(args.at(1), error));
        return 1;
    }
    const QString tree = args.at(2);
    if (!QFileInfo(tree).isDir()) {
        failed(QStringLiteral("%1 is no folder").arg(tree));
        return 1;
    }
    if (!packFolder(QDir(tree), volume->Root(), true))
        return 1;
    for (qsizetype i = 3; i < args.size(); i += 3) {
        if (args.at(i) != QLatin1String("--file") || i + 2 >= args.size()) {
            failed(QStringLiteral("expected --file <name> <file>, not %1").arg(args.at(i)));
            return 2;
        }
        const std::optional<FolderItem> item = packedItem(volume->Root(), args.at(i + 1));
        if (!item) {
            failed(QStringLiteral("cannot place %1").arg(args.at(i + 1)));
            return 1;
        }
        if (!packFile(args.at(i + 2), *item))
            return 1;
    }
    error = volume->Flush();
    if (!error.isEmpty()) {
        failed(QStringLiteral("cannot write %1: %2").arg(args.at(1), error));
        return 1;
    }
    QFile package(args.at(0));
    if (!package.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        package.write(EncodeBase64(volume->toBytes(), 76).toLatin1()) < 0 || !package.flush()) {
        failed(QStringLiteral("cannot write %1: %2").arg(args.at(0), package.errorString()));
        return 1;
    }
    return 0;
}
