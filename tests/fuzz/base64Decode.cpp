// Stored Base64 comes from documents and packages anyone may have edited:
// decoding must never crash, and whatever decodes must survive a round trip.
#include "platform/Base64.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QString &text : {QString::fromLatin1(bytes), QString::fromUtf8(bytes)}) {
        bool ok = false;
        const QByteArray decoded = DecodeBase64(text, &ok);
        if (!ok && !decoded.isEmpty())
            std::abort();
        if (ok) {
            for (int lineLength : {0, 76}) {
                bool again = false;
                if (DecodeBase64(EncodeBase64(decoded, lineLength), &again) != decoded || !again)
                    std::abort();
            }
        }
    }
    bool ok = false;
    if (DecodeBase64(EncodeBase64(bytes, 76), &ok) != bytes || !ok)
        std::abort();
    return 0;
}
