// Any bytes may be opened or dropped as a ".pdb" or ".doc": the reader must take
// them without a fault, expand records only inside their output and give no
// more text than the records can hold; what we write must read back whole.
#include "export/palmDoc.h"

#include "platform/TextEncoding.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const PalmDocContents read = parsePalmDoc(bytes);
    if (read.status != PalmDocStatus::Read && !read.text.isEmpty())
        __builtin_trap(); // a refused file adds nothing
    // Two record bytes expand to at most ten bytes of text.
    if (read.text.size() > 5 * bytes.size() + 8)
        __builtin_trap();

    bool ok = true;
    const QByteArray expanded = decompress(bytes, 256, &ok);
    if (expanded.size() > 256)
        __builtin_trap();

    if (size <= 20000) {
        QString text = decodeText(bytes, TextEncoding::WindowsLatin1, false);
        const QByteArray written = palmDocDatabase(text, text.left(40), 0);
        text.replace(QChar('\n'), QChar('\r'));
        const PalmDocContents back = parsePalmDoc(written);
        if (back.status != PalmDocStatus::Read || back.text != text)
            __builtin_trap(); // our own databases read back as written
    }
    return 0;
}
