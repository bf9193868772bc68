#pragma once

#include "platform/Color.h"

#include <functional>
#include <optional>
#include <QString>

// The colour list that every colour menu offers, held in gColorByName and
// gColorByValue, and the two text forms of a colour: six hexadecimal digits
// RRGGBB without prefix, or "r,g,b" in decimal.
//
// Menu positions 0 to N-1 are the keys of gColorByValue in its own (stable,
// insertion) order, N being the count of gColorByName; position N is
// "Custom Color", which opens the colour picker.

// The built-in colour list text: "Name#RRGGBB" entries joined by TAB.
QString defaultcolorlist();

// Rebuilds both dictionaries from a colour list text; the built-in list when
// the text is empty. "Black" always comes first.
void buildColorList(const QString &list);

Color returnColor(const QString &name);
QString returnColorName(const Color &color);
QString returnColorName(int position);
int returnColorMenuItem(const Color &color);

// The colour of a menu choice; "Custom Color", or position N, asks the picker
// starting at current, and cancelling it gives current back.
Color chooseColor(const QString &name, const Color &current);
Color chooseColor(int position, const Color &current);
// The system colour picker with a prompt of the caller's; the current
// colour when it is cancelled.
Color pickColor(const Color &current, const QString &prompt);

Color convertColorString(const QString &text);
Color stringToColor(const QString &text);
Color hexToColor(const QString &text);
QString colorToHex(const Color &color);

// The colour picker chooseColor asks: the chosen colour, or none when the
// user cancelled. The default shows the desktop's colour dialog; tests put
// their own answer in its place. An empty function restores the default.
using ColorPicker = std::function<std::optional<Color>(const Color &initial, const QString &prompt)>;
void setColorPicker(ColorPicker picker);
