/*
 * Converts colours between the packed RGB value, hexadecimal text, QColor, QVariant and hue,
 * saturation and value. The free functions RGB and HSV are the forgiving way in: HSV clamps its
 * fractions and hands rounded channels to RGB, which clamps again and packs them. Hue, Saturation
 * and Value derive their results from the channels on each call, so nothing but the packed value
 * is stored.
 */
#include "platform/Color.h"

#include <QColor>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

// Returns -1 for a character that is no ASCII hexadecimal digit, which FromHex takes as its sign
// to stop.
int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

} // namespace

Color Color::FromHex(const QString &text, bool *ok)
{
    QStringView digits(text);
    if (digits.startsWith(u'#'))
        digits = digits.mid(1);
    else if (digits.startsWith(u"&h", Qt::CaseInsensitive) || digits.startsWith(u"&c", Qt::CaseInsensitive))
        digits = digits.mid(2);
    bool valid = digits.size() == 6;
    quint32 value = 0;
    for (qsizetype i = 0; valid && i < digits.size(); ++i) {
        const int d = hexDigit(digits.at(i));
        valid = d >= 0;
        // Each digit moves the earlier ones up four bits, so "1A" gives 1 and then 0x1A. A failed
        // digit spoils value, but valid is false by then and value is dropped.
        value = value << 4 | quint32(d);
    }
    if (ok)
        *ok = valid;
    return valid ? Color(value) : Color();
}

Color Color::FromQColor(const QColor &color)
{
    // A QColor may be held in another model such as HSV, so it is converted before its channels
    // are read. Alpha is not kept.
    const QColor rgb = color.toRgb();
    return RGB(rgb.red(), rgb.green(), rgb.blue());
}

double Color::Hue() const
{
    const int maxC = std::max({Red(), Green(), Blue()});
    const int minC = std::min({Red(), Green(), Blue()});
    const double delta = maxC - minC;
    // A grey has no hue; returning 0 here also avoids dividing by zero below.
    if (delta == 0)
        return 0;
    double sixths;
    if (maxC == Red())
        sixths = (Green() - Blue()) / delta;
    else if (maxC == Green())
        sixths = 2 + (Blue() - Red()) / delta;
    else
        sixths = 4 + (Red() - Green()) / delta;
    // Reds that lean to blue come out negative: (255, 0, 128) gives -0.50, which becomes 5.50
    // sixths, a hue of about 0.92.
    if (sixths < 0)
        sixths += 6;
    return sixths / 6;
}

double Color::Saturation() const
{
    const int maxC = std::max({Red(), Green(), Blue()});
    const int minC = std::min({Red(), Green(), Blue()});
    return maxC == 0 ? 0 : double(maxC - minC) / maxC;
}

double Color::Value() const
{
    return std::max({Red(), Green(), Blue()}) / 255.0;
}

// Written for every style run of a document, so without the general formatting.
QString Color::ToHex() const
{
    constexpr int kLeast = 6;
    char16_t digits[8];
    int n = 0;
    // Digits come out lowest first and are reversed below. The second condition pads with zeros,
    // so black is "000000".
    for (quint32 v = m_value; v != 0 || n < kLeast; v >>= 4)
        digits[n++] = u"0123456789ABCDEF"[v & 0xF];
    QString hex(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        hex[i] = QChar(digits[n - 1 - i]);
    return hex;
}

QColor Color::ToQColor() const
{
    return QColor(Red(), Green(), Blue());
}

Color::operator QVariant() const
{
    return QVariant::fromValue(*this);
}

Color RGB(int red, int green, int blue)
{
    const auto channel = [](int c) { return quint32(std::clamp(c, 0, 255)); };
    return Color::FromInteger(channel(red) << 16 | channel(green) << 8 | channel(blue));
}

Color HSV(double hue, double saturation, double value)
{
    // NaN passes through std::clamp unchanged and has no defined conversion to int, so it is
    // turned into 0 first.
    const auto unit = [](double x) { return std::isnan(x) ? 0.0 : std::clamp(x, 0.0, 1.0); };
    const double h = unit(hue) * 6;
    const double s = unit(saturation);
    const double v = unit(value);
    // A hue of 1 gives h = 6, which wraps to sector 0 with f = 0, the same red as hue 0.
    const int sector = int(std::floor(h)) % 6;
    const double f = h - std::floor(h);
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    // Red, green and blue in each sixth of the hue circle, starting at red.
    const double sectors[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    const double *rgb = sectors[sector];
    const auto channel = [](double x) { return int(std::lround(x * 255)); };
    return RGB(channel(rgb[0]), channel(rgb[1]), channel(rgb[2]));
}
