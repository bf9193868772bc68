// Any bytes may sit in a glossary file: reading one must take them without a
// fault, keep every directive name in lower case and never grow past the file.
#include "core/directiveClass.h"
#include "core/glossaryFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("glossary.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();

    QList<std::shared_ptr<directiveClass>> directives{nullptr};
    extractDirectives(path, directives);
    if (directives.size() > qsizetype(size) + 1)
        __builtin_trap(); // more directives than lines could hold
    for (qsizetype i = 1; i < directives.size(); ++i) {
        if (!directives.at(i) || directives.at(i)->name != directives.at(i)->name.toLower())
            __builtin_trap();
    }
    return 0;
}
