// The engine's error numbers and messages. One table serves the compiler, the
// run-time exceptions and whoever builds the editor's error resource from it.
#pragma once

#include <QString>
#include <vector>

enum class ScriptError : int {
    Syntax = 1,
    UnknownIdentifier = 2,
    TypeMismatch = 3,
    WrongArgumentCount = 4,
    Redeclared = 5,
    NotSupported = 6,
    DeclareRefused = 7,
    UnterminatedString = 8,
    BlockNotClosed = 9,
    MisplacedExit = 10,
    ExpectedExpression = 11,
    BadLiteral = 12,
    MisplacedReturn = 13,
    NotAssignable = 14,
    UnknownType = 15,
    TooDeep = 16,
    MisplacedEnd = 17,
    UnknownMember = 18,

    NilObject = 101,
    OutOfBounds = 102,
    TypeMismatchAtRun = 103,
    DivisionByZero = 104,
    StackOverflow = 105,
    OutOfMemory = 106,
    StepBudget = 107,
    Raised = 108,
    InvalidArgument = 109,
    Stopped = 110,
};

struct ScriptErrorRow
{
    int number;
    const char *exceptionClass; // empty for compile errors
    const char *message;
};

// Every row, in number order; the text resource of the editor is made from this.
const std::vector<ScriptErrorRow> &scriptErrorTable();
QString scriptErrorMessage(ScriptError error);
// The message with what it is about: "Unknown identifier: foo". The detail is
// cut short and its control characters escaped, since it may quote any text
// of the script. A misplaced block end is named for the words found: "End If
// without a matching block".
QString scriptErrorMessage(ScriptError error, const QString &detail);
QString scriptErrorClass(ScriptError error);
// "number TAB message" lines joined with LF, the form of the editor's error table.
QString scriptErrorTableText();
