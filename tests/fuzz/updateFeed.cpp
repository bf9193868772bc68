// Any bytes may come back from the web site as the update feed or as a
// short link's page: the reading of the elements, the version and the link
// must take them without a fault, and each value is a piece of the page.
#include "help/updateWindow.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString content = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const char *name : {"CurrentVersion", "Description", "Free", "DownloadURLLinux", "SHA256"}) {
        const QString value = returnValue(content, QString::fromLatin1(name));
        if (value.size() > content.size() || (!value.isEmpty() && !content.contains(value)))
            __builtin_trap();
    }
    const QString version = returnValue(content, QStringLiteral("CurrentVersion"));
    (void)isCurrentVersion(version, 1, 5, 2);
    (void)isCurrentVersion(content, 0, 0, 0);
    (void)isSha256(returnValue(content, QStringLiteral("SHA256")));
    const QString link = extractURL(content);
    if (link.size() > content.size() || (!link.isEmpty() && !content.contains(link)))
        __builtin_trap();
    const QString name = getFilename(link);
    if (name.contains(QLatin1Char('/')))
        __builtin_trap();
    (void)formatKilobytes(qint64(size) * 1000003);
    return 0;
}
