// Any bytes may be a help page: reading one, taking its title and its text
// without tags must end without a fault, never grow, and agree with the
// plain reading of the tag rule (a lazy "<.+>", line ends included).
#include "help/helpWindowWeb.h"
#include "platform/FolderItem.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("page.html"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();

    const QString text = helpWindowWeb::helpReadFile(FolderItem(path));
    const QString title = helpWindowWeb::helpReturnTitle(text);
    if (title.size() > text.size() || (!title.isEmpty() && !text.contains(title)))
        __builtin_trap();
    const QString stripped = helpWindowWeb::helpStripHTML(text);
    if (stripped.size() > text.size() || helpWindowWeb::helpStripHTML(stripped) != stripped)
        __builtin_trap();
    // The regular expression takes quadratic time on many "<" without ">",
    // so it checks only the shorter inputs.
    if (text.size() <= 2000) {
        static const QRegularExpression tag(QStringLiteral("<.+?>"),
                                            QRegularExpression::DotMatchesEverythingOption);
        QString expected = text;
        expected.replace(tag, QString());
        if (expected != stripped)
            __builtin_trap();
    }
    return 0;
}
