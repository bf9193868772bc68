/*
 * Copies header and footer definitions between the shared pairs and makes the pale version of a
 * button icon. The print copy goes record by record through a checked lookup, then field by field,
 * and a missing record or element raises an exception instead of being read. The icon part draws
 * into a new picture and changes that one, so the source icon stays as it was.
 */
#include "core/GlobalsModule_icons.h"

#include "core/PrintGlobals.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"
#include "platform/RuntimeException.h"

#include <algorithm>

namespace {

constexpr int kGrayIconSize = 16;
constexpr int kGrayIconDepth = 8;
constexpr int kLightChannel = 200;
constexpr int kLighten = 85;

pSnippetClass &record(const QList<std::shared_ptr<pSnippetClass>> &pair, int index, const char *name)
{
    if (index >= pair.size() || !pair.at(index))
        throw NilObjectException(
            QStringLiteral("%1(%2) does not exist.").arg(QLatin1String(name)).arg(index));
    return *pair.at(index);
}

template <typename T> void copyFirst(QList<T> &to, const QList<T> &from)
{
    if (to.isEmpty() || from.isEmpty())
        throw OutOfBoundsException(QStringLiteral("A header or footer record has no element 0."));
    to[0] = from.at(0);
}

int lightened(int channel)
{
    return std::min(channel + kLighten, 255);
}

} // namespace

void copyDefaultHeadToPrintHead()
{
    // The header is copied before the footer is looked up, so a missing footer record raises its
    // exception with the header already replaced.
    for (int i = 0; i < 2; ++i) {
        const pSnippetClass &from = record(gHeadFoot, i, "gHeadFoot");
        pSnippetClass &to = record(gPrintHeadFoot, i, "gPrintHeadFoot");
        copyHeadFootFields(to, from);
    }
}

void copyHeadFootFields(pSnippetClass &to, const pSnippetClass &from)
{
    // Assigning element 0 inside the existing lists leaves any further elements of the target
    // alone.
    copyFirst(to.fontBold, from.fontBold);
    copyFirst(to.fontColor, from.fontColor);
    copyFirst(to.fontItalic, from.fontItalic);
    copyFirst(to.fontName, from.fontName);
    copyFirst(to.fontSize, from.fontSize);
    copyFirst(to.fontUnderline, from.fontUnderline);
    copyFirst(to.s, from.s);
    to.line = from.line;
    to.lineWeight = from.lineWeight;
}

std::shared_ptr<Picture> MakeGrayIcon(const std::shared_ptr<Picture> &icon)
{
    if (!icon)
        throw NilObjectException(QStringLiteral("MakeGrayIcon was given no icon."));
    std::shared_ptr<Picture> gray = NewPicture(kGrayIconSize, kGrayIconSize, kGrayIconDepth);
    if (!gray)
        return nullptr;
    gray->Graphics()->DrawPicture(*icon, 0, 0);
    for (int x = 0; x < kGrayIconSize; ++x) {
        for (int y = 0; y < kGrayIconSize; ++y) {
            const Color c = gray->Pixel(x, y);
            // The pixel 180, 210, 90 becomes 255, 255, 175, because 180 and 90 fail the test; 201,
            // 210, 230 passes it in each channel and is left.
            if (c.Red() > kLightChannel && c.Green() > kLightChannel && c.Blue() > kLightChannel)
                continue;
            // A channel past 255 stops at white rather than wrapping round to dark.
            gray->setPixel(x, y, RGB(lightened(c.Red()), lightened(c.Green()), lightened(c.Blue())));
        }
    }
    return gray;
}
