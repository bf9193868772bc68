#pragma once

class DocumentModel;
class EditField;
class StyledText;

// The inline codes on their way out of a document, with no window: insert
// codes replaced by the sections they name, the other codes stripped. A
// pass often runs over a whole book (every export, copy and print), so each
// code kind is one pass over the styled text, never a select-and-replace
// per code. Keywords are read ignoring case; what a removal joins is met by
// the kinds after it, never by its own.
//
// Each pass comes twice: over a styled text, and over a work field, whose
// styles are gathered only once the pass finds a code and put back only
// then.
//
//     int count = 0;
//     inlineCodes::expandInserts(styled, model, count);
//     inlineCodes::removeCodes(styled);
namespace inlineCodes {

// However the sections insert one another, one run expands no more codes
// than this, so no document can make an output grow without end.
inline constexpr int kMostExpansions = 100000;

// Replaces every insert code by the styled text of the first section of
// model that it names (case ignored), codes that come in with it too. A
// code naming a section that is already being inserted around it, or one
// past kMostExpansions in a run (counted in count, which the caller sets to
// 0 before each), only goes. False, styled untouched, when it holds no
// insert code.
bool expandInserts(StyledText &styled, const DocumentModel &model, int &count);
void expandInserts(EditField &field, const DocumentModel &model, int &count);
// Deletes the page breaks "<N>", then the centring codes "<C>".
bool removeCodes(StyledText &styled);
void removeCodes(EditField &field);
// Deletes the named bookmark codes, then "<bookmark>"; then each "<tab>"
// becomes a TAB in the code's style.
bool removeBookmarkCodes(StyledText &styled);
void removeBookmarkCodes(EditField &field);
// Deletes the link codes, then the insert codes.
bool removeInsertCodes(StyledText &styled);
void removeInsertCodes(EditField &field);
// Deletes the marked-HTML markers "<h>", then "</h>".
bool removeHCodes(StyledText &styled);
void removeHCodes(EditField &field);

} // namespace inlineCodes
