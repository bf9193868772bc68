#pragma once

#include "platform/FolderItem.h"
#include "platform/StyledText.h"

#include <optional>
#include <QString>

class DocumentModel;

// Outside files made into sections of a document.

// wantedName when no section of the document bears it (letter case ignored),
// else wantedName, a blank and the count of clashes met so far: " 1", " 2"...
QString checkNameMatch(const DocumentModel &w, const QString &wantedName);
// Each TAB becomes tabWidth in the style around it, in one pass; "<tab>"
// keeps the TABs.
void replaceTabs(StyledText &styled, const QString &tabWidth);
// Why a plain-text file gave nothing.
enum class PlainTextRefusal {
    None,
    Unreadable, // it cannot be opened
    TooLarge,   // above kLargestTextFile: not read at all
    NotText,    // NUL bytes in its head that no text reading explains
};
// Text files of a novel's size are read whole; this keeps a stray disk image
// named ".txt" from filling memory.
inline constexpr qint64 kLargestTextFile = 512 * 1024 * 1024;
// The text of a plain-text file by the import rule for outside text (a
// byte-order mark, else UTF-16 or UTF-8, else Mac Roman or Windows-1252),
// its line ends made CR, as one run in the font and size; nothing when it
// cannot be read, is too large or is no text (*why, when given, says which).
std::optional<StyledText> readPlainTextFile(const FolderItem &file, const QString &font, int size,
                                            PlainTextRefusal *why = nullptr);
// Whether an item of a folder can become a section: a visible file of a text
// type, by its codes or its extension.
bool isImportableText(const FolderItem &item);
// Whether the name ends in ".rtf" or ".rtfd" (letter case ignored).
bool isRTFName(const QString &name);
// Whether the file is a PalmDOC database: ".pdb" or ".doc", or the codes
// "PRC " or "BINA", or the database's "TEXtREAd" mark.
bool isPalmDOCFile(const FolderItem &file);
