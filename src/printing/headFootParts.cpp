#include "printing/headFootParts.h"

#include <algorithm>

namespace {

constexpr QChar kEllipsis(0x2026);

// text as it goes into room: whole, or its longest front part (whole
// characters) with an ellipsis; empty when not even the ellipsis fits.
QString fitted(const QString &text, int room, const std::function<int(QStringView)> &measure)
{
    if (measure(text) <= room)
        return text;
    qsizetype keep = text.size();
    while (keep > 0) {
        --keep;
        if (keep > 0 && text[keep].isLowSurrogate() && text[keep - 1].isHighSurrogate())
            --keep;
        const QString shortened = text.first(keep) + kEllipsis;
        if (measure(shortened) <= room)
            return shortened;
    }
    return {};
}

// The least room a part needs beside its neighbours, a blank from them
// included: its first character and an ellipsis, or the part itself when
// that is narrower. None for a part that is not there.
int leastRoom(const QString &text, int gap, const std::function<int(QStringView)> &measure)
{
    if (text.isEmpty())
        return 0;
    const qsizetype first = text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate() ? 2 : 1;
    return std::min(measure(text), measure(text.first(first) + kEllipsis)) + gap;
}

} // namespace

QList<PlacedPart> placeHeadFootParts(const QStringList &parts, int width,
                                     const std::function<int(QStringView)> &measure)
{
    const QString left = parts.value(0);
    const QString centre = parts.value(1);
    const QString right = parts.value(2);
    const bool alone = int(!left.isEmpty()) + int(!centre.isEmpty()) + int(!right.isEmpty()) == 1;
    // Parts that meet are kept a blank apart, so that they read as two.
    const int gap = measure(u" ");
    // A part keeps room for the shortened forms of the ones it gives way
    // to, so each is shortened before any goes; only where even those do
    // not fit does the part take the room they would have had.
    const auto shorten = [&](const QString &text, int room, int reserved) {
        const QString shown = fitted(text, room - reserved, measure);
        return shown.isEmpty() ? fitted(text, room, measure) : shown;
    };

    QList<PlacedPart> placed;
    QString shownRight = right;
    if (!right.isEmpty() && !alone)
        shownRight = shorten(right, width, leastRoom(left, gap, measure) + leastRoom(centre, gap, measure));
    const int rightStart = width - measure(shownRight);
    const int end = shownRight.isEmpty() ? width : rightStart - gap;
    int leftEnd = 0;
    if (!left.isEmpty()) {
        const QString shown = alone ? left : shorten(left, end, leastRoom(centre, gap, measure));
        if (!shown.isEmpty()) {
            placed.append({shown, 0});
            leftEnd = measure(shown) + gap;
        }
    }
    if (!centre.isEmpty()) {
        const QString shown = alone ? centre : fitted(centre, end - leftEnd, measure);
        const int w = measure(shown);
        const int middle = (width - w) / 2;
        if (!shown.isEmpty())
            placed.append({shown, alone ? middle : std::clamp(middle, leftEnd, std::max(leftEnd, end - w))});
    }
    if (!shownRight.isEmpty())
        placed.append({shownRight, rightStart});
    return placed;
}
