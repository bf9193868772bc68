// Any bytes may be a script file: the guess must answer for them and the
// decoding must give whole characters and no CR, with valid UTF-8 decoded
// without a replacement character.
#include "scripting/scriptEncoding.h"
#include "platform/TextEncoding.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    bool wrongOrder = false;
    const TextEncoding guessed = GuessEncoding(bytes, wrongOrder);
    const QString text = decodeScriptFile(bytes);
    if (text.contains(QLatin1Char('\r')))
        __builtin_trap();
    if ((guessed == TextEncoding::UTF8 || guessed == TextEncoding::ASCII) && isValidUtf8(bytes) &&
        text.contains(QChar(0xFFFD)) && !bytes.contains("\xEF\xBF\xBD"))
        __builtin_trap(); // well-formed UTF-8 is read as UTF-8
    bool ok = true;
    encodeText(text, TextEncoding::UTF8, &ok);
    if (!ok)
        __builtin_trap(); // no lone surrogate reaches the editor
    return 0;
}
