#pragma once

#include <QString>

class StyledText;

// The characters of an HTML page: entities by the table
// gHTMLSpecialCharTable (a character it lacks stays), and page names that
// any folder accepts.
struct HTMLcharacters
{
    // The entity of the first row whose character is c exactly, else c.
    static QString HTMLSpecialChar(const QString &c);
    // Every table character of styled becomes its entity, each in the style of
    // the character it replaces. The rows apply in table order, each to what
    // the rows before it wrote, as one pass over the text.
    static void replaceSpecialChars(StyledText &styled);
    // Each character of s once through HTMLSpecialChar: an entity is never
    // escaped again.
    static QString HTMLReplaceSpecialCharsString(const QString &s);
    // "_" for a character a page name must not hold (outside printable ASCII,
    // "/", "\" and ":"), else c.
    static QString HTMLSpecialCharFilename(const QString &c);
    // Every character of name through HTMLSpecialCharFilename, and a leading
    // "." made "_", so a page name never climbs out of its folder or hides.
    static QString HTMLokayFilename(const QString &name);
    // The page file name of a section name or title: its first 26 characters,
    // ".html", blanks as "_", lower case, through HTMLokayFilename.
    static QString HTMLPageFilename(const QString &base);
};
