#pragma once

#include <memory>

class Picture;
struct pSnippetClass;

// The print commands take the default header and footer when a document has
// none of its own: the values of gHeadFoot go into gPrintHeadFoot, element
// by element, so later edits of one pair never reach the other. Both pairs
// must exist (start-up makes them); a missing record raises NilObjectException.
void copyDefaultHeadToPrintHead();
// Copies the nine fields of a definition that headers and footers use.
void copyHeadFootFields(pSnippetClass &to, const pSnippetClass &from);

// The greyed look of a small icon, for a disabled button: a new 16 by 16
// picture of depth 8 holding the icon's top left corner, each pixel lightened
// by 85 per channel up to white, except those already light in every channel
// (above 200), which keep their colour. Nil when no picture can be made; a
// nil icon raises NilObjectException.
std::shared_ptr<Picture> MakeGrayIcon(const std::shared_ptr<Picture> &icon);
