// Any bytes may arrive as a container document or a support package: the
// reader must refuse them or give a tree whose every entry reads, and what it
// gives must write out as a container that reads back the same.
#include "platform/VirtualVolume.h"
#include "platform/BinaryStream.h"
#include "platform/FolderItem.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

qint64 walk(const FolderItem &root)
{
    qint64 total = 0;
    std::vector<FolderItem> folders{root};
    while (!folders.empty()) {
        const FolderItem folder = folders.back();
        folders.pop_back();
        for (int i = 1; i <= folder.Count(); ++i) {
            const FolderItem item = folder.Item(i).value();
            if (!folder.Child(item.Name()).Exists())
                std::abort(); // an item listed must be found by its name
            if (item.Directory()) {
                folders.push_back(item);
                continue;
            }
            auto in = item.OpenAsBinaryFile(false);
            if (!in || in->Read(in->Length()).size() != item.Length())
                std::abort();
            total += item.Length();
        }
    }
    return total;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto volume = VirtualVolume::fromBytes(bytes);
    if (!volume)
        return 0;
    if (walk(volume->Root()) > qint64(size))
        std::abort(); // entries cannot hold more bytes than the file
    const QByteArray written = volume->toBytes();
    QString error;
    const auto again = VirtualVolume::fromBytes(written, &error);
    if (!again) {
        std::fprintf(stderr, "written volume does not read: %s\n", error.toUtf8().constData());
        std::abort();
    }
    if (again->toBytes() != written) {
        std::fprintf(stderr, "second writing differs\n");
        std::abort();
    }
    return 0;
}
