#pragma once

class EditField;

namespace docWinModule {

// Selects, in field, the word or inline code around its insertion point:
// back to a blank or Return, forward to a ">" or Return. False, leaving the
// selection as it was, when that span is empty or there is no field.
bool selectCurrentWord(EditField *field);

} // namespace docWinModule
