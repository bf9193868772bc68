#pragma once

#include <QString>

// The phonetic code that files words by their sound: the word's letters A
// to Z (others dropped), the first kept as a capital, each following one as
// its digit of the table "01360240043788015936020505", a digit equal to the
// one before it left out and 0 never written. The code is neither padded nor
// cut. It knows nothing but Qt Core, so the tool that makes the shipped word
// lists computes the very code the checker files words under.
namespace spellingModule {

// The letters A to Z of the text, in either case, upper-cased; nothing else.
QString cleanString(const QString &text);
// Empty when the word has no letter A to Z.
QString soundexRedefined(const QString &word);

} // namespace spellingModule
