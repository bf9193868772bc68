// Any bytes may arrive as an imported text file: the guess and every decoder
// must take them without a fault, what a decoder gives must encode again, and
// its CR, LF and CR LF line ends must all come out as CR.
#include "platform/CodePages.h"
#include "platform/TextEncoding.h"
#include "platform/textFunctions.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const TextEncoding guessed = detectTextEncoding(bytes);
    const QString text = decodeText(bytes, guessed);
    if (guessed == TextEncoding::UTF8 && isValidUtf8(bytes) && text.contains(QChar(0xFFFD)) &&
        !bytes.contains("\xEF\xBF\xBD"))
        __builtin_trap(); // valid UTF-8 must decode without replacement
    const QString imported = ReplaceLineEndings(text, QStringLiteral("\r"));
    if (imported != QString(text).replace(QLatin1String("\r\n"), QLatin1String("\r")).replace(u'\n', u'\r'))
        __builtin_trap(); // the model's line end is CR alone
    for (TextEncoding encoding :
         {TextEncoding::UTF8, TextEncoding::UTF16, TextEncoding::UTF16LE, TextEncoding::UTF32BE,
          TextEncoding::MacRoman, TextEncoding::WindowsLatin1, TextEncoding::ASCII}) {
        const QString decoded = decodeText(bytes, encoding, false);
        bool ok = true;
        encodeText(decoded, TextEncoding::UTF8, &ok);
        if (!ok)
            __builtin_trap(); // decoders never leave a lone surrogate
    }
    // The code pages of RTF documents, one chosen by the first byte.
    static const int kPages[] = {0,    256,  1045, 1049, 1053, 1056, 1057,
                                 1058, 1059, 1280, 1285, 1288, 1296, 2563};
    if (size > 0) {
        const CodePageDecoder *decoder =
            CodePageDecoder::forEncoding(kPages[data[0] % (sizeof kPages / sizeof kPages[0])]);
        if (decoder) {
            bool ok = true;
            const QString decoded = decoder->decode(bytes.mid(1));
            encodeText(decoded, TextEncoding::UTF8, &ok);
            if (!ok || decoded.size() > 2 * (bytes.size() - 1))
                __builtin_trap(); // whole characters, at most one per byte
        }
    }
    return 0;
}
