#pragma once

#include "platform/Color.h"

#include <memory>
#include <QList>
#include <QString>

// One named character style of a stylesheet. fkey is the digit 0 to 9 of the
// style's command key, -1 for none.
struct styleClass
{
    QString textFont;
    int textSize = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Color textColor;
    QString name;
    int fkey = 0;
};

// A document's stylesheet: element 0 holds nothing, the styles follow.
using Stylesheet = QList<std::shared_ptr<styleClass>>;

// The line every document format stores a style as, beside its name: font,
// size, red, green, blue, bold, italic, underline and key joined by TAB.
QString styleLine(const styleClass &style);
// Sets every field but the name from a style line. A missing field reads as
// empty; a number is the one the field starts with, 0 when it starts with
// none; a flag is true only for "T" in either case. Colour components are
// brought into 0 to 255; everything else stays as the file gave it.
void readStyleLine(styleClass &style, const QString &line);

// The one style of a document that has none: "Normal" in the default font
// and size, black, plain, with no key.
std::shared_ptr<styleClass> newNormalStyle();

// The order and equality of style names: letter case ignored, character by
// character.
int compareStyleNames(const QString &a, const QString &b);
// Sorts the styles by name, keeping styles of equal names in their order.
// Each slot keeps its record and takes the values of the style that moves
// there, so whoever holds a record sees the style now in its slot.
void sortStylesheet(Stylesheet &sheet);
// name when no style of the sheet bears it, else the first of name + " " + 1,
// 2, 3 ... that none bears.
QString validStyleName(const Stylesheet &sheet, const QString &name);
