#pragma once

#include "platform/TextEncoding.h"

#include <QByteArray>
#include <QString>

// The encoding of a script file's bytes: UTF-32 or UTF-16 by their
// byte-order mark, or UTF-16 without one when every other byte is zero;
// UTF-8 by its mark; ASCII when no byte is above 127; UTF-8 when the bytes
// are well-formed UTF-8; else the system's 8-bit encoding, Mac Roman, as old
// scripts were written. For UTF-32 and UTF-16 wrongOrder tells whether the
// bytes' order differs from this machine's; otherwise it is left alone.
TextEncoding GuessEncoding(const QByteArray &data, bool &wrongOrder);

// A script file's text as the editor shows it: decoded as guessed (UTF-32
// and UTF-16 in their byte order, ASCII as UTF-8), without a leading U+FEFF,
// and with its CR and CR LF line ends made LF.
QString decodeScriptFile(const QByteArray &data);
