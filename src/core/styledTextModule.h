#pragma once

#include <memory>
#include <optional>
#include <QString>

class EditField;
class StyleRun;
class StyledText;

// Copying, joining, inserting and assigning styled text run by run. A copied
// run carries its text, font, size, colour, bold, italic and underline and
// nothing else. Runs are never merged here: every run of an argument stays a
// run of the result. Each function makes one pass over the runs.
//
// A nil styled text or field where one is needed throws NilObjectException.

// destination becomes a new run with source's attributes.
void copyStyleRun(StyleRun &destination, const StyleRun &source);
// Nil for a nil source.
std::shared_ptr<StyledText> copyStyledText(const std::shared_ptr<StyledText> &source);
// Copies of first's runs, then copies of second's.
std::shared_ptr<StyledText> combineStyledText(const std::shared_ptr<StyledText> &first,
                                              const std::shared_ptr<StyledText> &second);
// Note the order: piece goes into target, at a 0-based position. On the
// boundary of two runs the earlier run is the one split, so the piece follows
// it; a position outside the text gives a copy of target without the piece.
std::shared_ptr<StyledText> insertIntoStyledText(const std::shared_ptr<StyledText> &piece,
                                                 const std::shared_ptr<StyledText> &target, int position);
// In place: separator (when given), then source's runs, go onto target.
void appendStyledText(const std::shared_ptr<StyledText> &target, const std::shared_ptr<StyledText> &source,
                      const std::optional<StyleRun> &separator);
// Replaces field's text and styles with source's runs in one pass; a nil
// source leaves the field alone. The field's visibility is left as it was.
void assignStyledText(EditField *field, const std::shared_ptr<StyledText> &source);
// The same as assignStyledText; text is not used.
void styleTheEditfield(EditField *field, const QString &text, const std::shared_ptr<StyledText> &source);
