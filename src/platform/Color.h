#pragma once

#include <QHashFunctions>
#include <QtGlobal>

#include <cstddef>

class QColor;
class QString;
class QVariant;

// A 24-bit RGB colour packed in 32 bits: red in bits 16-23, green in 8-15,
// blue in 0-7. The packed value is the colour's identity, and 0 is black.
class Color
{
public:
    constexpr Color() = default;

    static constexpr Color FromInteger(quint32 value) { return Color(value & 0xFFFFFF); }
    // Six hexadecimal digits RRGGBB, bare or after "#", "&h" or "&c" (any
    // letter case). Anything else gives black and clears *ok.
    static Color FromHex(const QString &text, bool *ok = nullptr);
    static Color FromQColor(const QColor &color);

    constexpr quint32 ToInteger() const { return m_value; }
    constexpr int Red() const { return int((m_value >> 16) & 0xFF); }
    constexpr int Green() const { return int((m_value >> 8) & 0xFF); }
    constexpr int Blue() const { return int(m_value & 0xFF); }

    // Hue, saturation and value, each 0 to 1.
    double Hue() const;
    double Saturation() const;
    double Value() const;

    // "RRGGBB": two upper-case digits per channel, no prefix.
    QString ToHex() const;
    QColor ToQColor() const;
    // Lets a colour stand where a QVariant is expected, such as a Dictionary key.
    operator QVariant() const;

    friend constexpr bool operator==(Color a, Color b) { return a.m_value == b.m_value; }

private:
    explicit constexpr Color(quint32 value) : m_value(value) {}
    quint32 m_value = 0;
};

// Channels 0 to 255; values outside are clamped.
Color RGB(int red, int green, int blue);
// Hue, saturation and value 0 to 1; values outside are clamped, a hue of 1 is red again.
Color HSV(double hue, double saturation, double value);

inline size_t qHash(Color color, size_t seed = 0) noexcept
{
    return ::qHash(color.ToInteger(), seed);
}
