// Any text may stand where a document keeps a style line. Reading it must
// give a style whose colour stays in range, and writing that style and
// reading it again must give the same line.
#include "core/styleClass.h"

#include <cstdint>
#include <cstdlib>
#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString line = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    styleClass style;
    readStyleLine(style, line);
    const Color colour = style.textColor;
    if (colour.ToInteger() > 0xFFFFFF)
        std::abort();
    // A font that holds a TAB cannot come from a line, which splits there.
    if (style.textFont.contains(QChar(9)))
        std::abort();
    const QString written = styleLine(style);
    styleClass again;
    readStyleLine(again, written);
    if (styleLine(again) != written || again.textFont != style.textFont || again.textSize != style.textSize ||
        again.fkey != style.fkey || again.textColor != style.textColor)
        std::abort();
    return 0;
}
