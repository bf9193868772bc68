#pragma once

#include <QString>

// Names that a document carries and the program later uses as file names.

// The HTML template name a document asks for, when it is a bare file name of
// the "HTML Templates" folder; else the empty name, which means the default
// pair. A name with a folder separator, a "..", a leading "." or a control
// character could make an export read a file from anywhere.
QString bareTemplateName(const QString &name);
