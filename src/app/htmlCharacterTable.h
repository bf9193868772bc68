#pragma once

#include <memory>
#include <QList>
#include <QString>

struct HTMLSpecialCharClass;

// The rows of the HTML character table text: lines split at CR (LF and CR LF
// read the same), TAB fields 2 (the entity) and 3 (the character); field 1
// describes the row. Element 0 holds nothing; a text that ends with a line
// break gives a last row with empty fields. An empty text gives element 0 alone.
QList<std::shared_ptr<HTMLSpecialCharClass>> parseHTMLSpecialChars(const QString &text);

// The resource id of the table.
constexpr int kHTMLSpecialCharsResource = 300;
