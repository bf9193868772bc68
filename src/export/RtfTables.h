#pragma once

#include "platform/Color.h"

#include <QHash>
#include <QString>

#include <vector>

class RtfInput;

// The font table of an RTF document: font numbers to names, families and
// character sets. Entry 0 is a placeholder; the real entries follow it.
class RtfFont
{
public:
    RtfFont();

    // Reads the table from just behind "fonttbl" through the group's closing
    // brace; false when the document ends first. Escaped bytes of a name are
    // decoded in the font's character set, else in documentEncoding.
    bool parse(RtfInput &input, int documentEncoding = 0);
    int count() const { return int(name.size()) - 1; }
    // The installed font to use for the number; never empty.
    QString getfont(int fontnumber) const;
    // The character set of the number's font; 0 when there is no such font,
    // -1 when its entry names none.
    int getcharset(int fontnumber) const;
    void Version() const {}
    int getid(const QString &fontname) const;
    void addfont(const QString &fontname);
    QString getstring() const;

    std::vector<QString> name;
    std::vector<int> id;
    std::vector<QString> family;
    std::vector<int> charset;

private:
    int indexOf(int fontnumber) const;
    void resolveNames() const;

    // Asking the desktop for its fonts is slow beside a font change, which
    // comes with every run.
    mutable QHash<int, QString> m_chosen;
    // Font number to the first entry of that number, made at the first
    // lookup.
    mutable QHash<int, int> m_index;
};

// The colour table of an RTF document: colour numbers to colours.
class RtfColor
{
public:
    RtfColor();

    // The colour of the number; black for numbers the table does not hold.
    // Number 0 is black unless the table's first entry names a colour.
    Color getcolor(int index) const;
    // Reads the table from just behind "colortbl" through the group's
    // closing brace. Components are held to 0..255.
    bool parse(RtfInput &input);
    int count() const { return int(c.size()) - 1; }
    void Version() const {}
    int getid(Color color) const;
    void addcolor(Color color);
    QString getstring() const;

    std::vector<Color> c;

private:
    bool m_firstEntryNamed = false;
};
