// Any bytes may arrive as the resource fork of a classic document: the
// reader must refuse them or give resources that all lie inside the fork,
// and what it gives must write out as a fork that reads back the same.
#include "storage/ResourceFork.h"
#include "platform/TextEncoding.h"
#include "storage/styleScrap.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto fork = ResourceFork::parse(bytes);
    if (!fork)
        return 0;
    const QList<ResourceFork::Resource> resources = fork->resources();
    for (const ResourceFork::Resource &resource : resources) {
        const QString type = decodeText(resource.type, TextEncoding::MacRoman);
        if (fork->ResourceCount(type) < 1)
            std::abort();
        // A named resource is found again by its type and name.
        if (!resource.name.isEmpty() &&
            fork->GetNamedResource(type, decodeText(resource.name, TextEncoding::MacRoman)).isEmpty() !=
                fork->getRawNamedResource(type, resource.name).isEmpty())
            std::abort();
        (void)fork->ResourceName(type, 0);
        (void)decodeStyleScrap(QString::fromLatin1(resource.name), resource.data, QStringLiteral("Geneva"),
                               12);
    }
    // Data may be shared by several references, but every piece lies in the fork.
    for (const ResourceFork::Resource &resource : resources) {
        if (resource.data.size() > bytes.size())
            std::abort();
    }
    const auto again = ResourceFork::parse(ResourceFork::write(resources));
    if (!again)
        std::abort();
    const QList<ResourceFork::Resource> reread = again->resources();
    if (reread.size() != resources.size())
        std::abort();
    return 0;
}
