// Any bytes may arrive as the style scrap of a classic section: whatever the
// runs say, the styled text holds exactly the section's text.
#include "storage/styleScrap.h"
#include "platform/StyledText.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte says how much of the rest is the text.
    const size_t textLength = qMin(size_t(data[0]) * 4, size - 1);
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data + 1), qsizetype(textLength));
    const QByteArray scrap(reinterpret_cast<const char *>(data + 1 + textLength),
                           qsizetype(size - 1 - textLength));
    const StyledText styled = decodeStyleScrap(text, scrap, QStringLiteral("Monaco"), 12);
    if (styled.Text() != text || styled.StyleRunCount() < 1 ||
        styled.StyleRunCount() > qMax(1, int(scrap.size() / 20)))
        std::abort();
    for (int i = 0; i < styled.StyleRunCount(); ++i) {
        if (styled.StyleRun(i).Font().isEmpty())
            std::abort();
    }
    if (decodeStyleScrap(text, encodeStyleScrap(styled), QStringLiteral("Monaco"), 12).Text() != text)
        std::abort();
    return 0;
}
