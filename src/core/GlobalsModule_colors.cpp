/*
 * Parses the colour list text into two dictionaries, name to colour and colour to name, and
 * answers menu lookups from them. buildColorList replaces both together; before its first run they
 * may be null, and lookups then fall back to Color(), "Custom Color" or a count of zero. Menu
 * positions index the colour dictionary, while the count of the name dictionary marks the custom
 * entry, so the two counts must not be interchanged. Custom choices go through askPicker to one
 * replaceable picker function.
 */
#include "core/GlobalsModule_colors.h"

#include "core/applicationResources.h"
#include "core/GlobalsModule.h"
#include "platform/ModalAnswers.h"
#include "platform/textFunctions.h"

#include <QApplication>
#include <QColorDialog>

#include <algorithm>

namespace {

const QString kCustomColor = QStringLiteral("Custom Color");

std::optional<Color> askDesktop(const Color &initial, const QString &prompt)
{
    // A picker nobody can answer would hang a test run: fail loudly instead.
    if (ModalAnswers::testMode())
        throw UnansweredModal("colour picker: " + prompt.toStdString());
    const QColor chosen = QColorDialog::getColor(initial.ToQColor(), QApplication::activeWindow(), prompt);
    // QColorDialog reports cancelling as an invalid colour, which becomes an empty answer here.
    if (!chosen.isValid())
        return std::nullopt;
    return Color::FromQColor(chosen);
}

ColorPicker &picker()
{
    // Returned by reference, so setColorPicker can assign to this one shared instance.
    static ColorPicker instance = askDesktop;
    return instance;
}

Color askPicker(const Color &current, const QString &prompt = QStringLiteral("Please select a color."))
{
    // Set before the picker runs, because a cancelled picker makes this global the result.
    gReturnColor = current;
    const std::optional<Color> chosen = picker()(current, prompt);
    return chosen ? *chosen : gReturnColor;
}

int nameCount()
{
    return gColorByName ? gColorByName->Count() : 0;
}

int valueCount()
{
    return gColorByValue ? gColorByValue->Count() : 0;
}

Color colorAt(int position)
{
    // Checks nothing itself: callers first test position against valueCount(), which also rules
    // out a null dictionary.
    return gColorByValue->Key(position).value<Color>();
}

// The number one pair of hexadecimal digits spells, reading digits as long as
// there are any: "1G" is 1, "GG" is 0.
int hexPair(const QString &pair)
{
    int value = 0;
    for (const QChar c : pair) {
        const int digit = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

QString defaultcolorlist()
{
    return heldResourceText(1005);
}

void buildColorList(const QString &list)
{
    const QString text = list.isEmpty() ? defaultcolorlist() : list;
    gColorByName = std::make_shared<Dictionary>();
    gColorByValue = std::make_shared<Dictionary>();
    // Entered before the list is read, so that it takes position 0.
    gColorByName->setValue(QStringLiteral("Black"), QVariant(Color()));
    gColorByValue->setValue(QVariant(Color()), QStringLiteral("Black"));
    for (const QString &piece : text.split(QLatin1Char('\t'))) {
        const QStringList parts = piece.split(QLatin1Char('#'));
        // Skips pieces without exactly one "#", including the empty piece a trailing TAB leaves.
        if (parts.size() != 2)
            continue;
        const Color color = convertColorString(parts.at(1));
        gColorByName->setValue(parts.at(0), QVariant(color));
        // When two names share a colour, the later name replaces the earlier here but both stay in
        // gColorByName, so there are fewer values than names.
        gColorByValue->setValue(QVariant(color), parts.at(0));
    }
}

Color returnColor(const QString &name)
{
    if (!gColorByName || !gColorByName->HasKey(name))
        return Color();
    return gColorByName->Value(name).value<Color>();
}

QString returnColorName(const Color &color)
{
    if (!gColorByValue || !gColorByValue->HasKey(QVariant(color)))
        return kCustomColor;
    return gColorByValue->Value(QVariant(color)).toString();
}

QString returnColorName(int position)
{
    if (position < 0 || position >= valueCount())
        return kCustomColor;
    return returnColorName(colorAt(position));
}

int returnColorMenuItem(const Color &color)
{
    const int n = nameCount();
    // A name listed twice with different colours leaves more values than names; the limit keeps
    // position n for the custom entry.
    const int listed = std::min(n, valueCount());
    for (int p = 0; p < listed; ++p) {
        if (colorAt(p) == color)
            return p;
    }
    return n;
}

Color chooseColor(const QString &name, const Color &current)
{
    if (!textEquals(name, kCustomColor))
        return returnColor(name);
    return askPicker(current);
}

Color pickColor(const Color &current, const QString &prompt)
{
    return askPicker(current, prompt);
}

Color chooseColor(int position, const Color &current)
{
    // Must precede the range check, which would return current whenever N is at or past the value
    // count.
    if (position == nameCount())
        return askPicker(current);
    // Positions past the values (two names sharing one colour) and outside
    // the menu have no colour of their own; the current one stays.
    if (position < 0 || position >= valueCount())
        return current;
    return colorAt(position);
}

Color convertColorString(const QString &text)
{
    return text.contains(QLatin1Char(',')) ? stringToColor(text) : hexToColor(text);
}

Color stringToColor(const QString &text)
{
    const QStringList fields = text.split(QLatin1Char(','));
    if (fields.size() != 3)
        return Color();
    // RGB clamps each channel into 0 to 255.
    return RGB(valInteger(fields.at(0)), valInteger(fields.at(1)), valInteger(fields.at(2)));
}

Color hexToColor(const QString &text)
{
    if (text.size() != 6)
        return Color();
    // "FF8000" splits into FF, 80 and 00, giving 255, 128 and 0.
    return RGB(hexPair(text.mid(0, 2)), hexPair(text.mid(2, 2)), hexPair(text.mid(4, 2)));
}

QString colorToHex(const Color &color)
{
    return color.ToHex();
}

void setColorPicker(ColorPicker replacement)
{
    // askPicker calls the stored function unchecked, so an empty one must not be kept.
    picker() = replacement ? std::move(replacement) : ColorPicker(askDesktop);
}
