#pragma once

#include <QString>

// A message with an OK button, shown over the front window; the call returns
// once the user dismissed it. Paragraphs are separated by CR.
void MsgBox(const QString &text);

// The system alert sound.
void Beep();
