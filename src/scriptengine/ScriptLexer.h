// Splits script text into tokens. Lines end in CR, LF or CR LF; " _" at a line's
// end joins the next line to it; comments ("'", "//", Rem) end at the line end.
#pragma once

#include "scriptengine/scriptErrors.h"

#include <cstdint>
#include <QString>
#include <vector>

enum class Tok : uint8_t {
    End,
    Newline,
    Ident,
    Integer,
    Double,
    String,
    Color,
    // Operators and punctuation
    LParen,
    RParen,
    Comma,
    Dot,
    Plus,
    Minus,
    Star,
    Slash,
    Backslash,
    Caret,
    Eq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge,
};

struct Token
{
    Tok kind = Tok::End;
    int line = 0;
    QString text;  // identifiers as written; the value of a string literal
    QString lower; // identifiers in lower case, for keyword and name matching
    int64_t integer = 0;
    double real = 0;
};

struct LexError
{
    int line;
    ScriptError error;
    QString message;
};

// Throws LexError on a token that cannot be read.
std::vector<Token> tokenize(const QString &source);
