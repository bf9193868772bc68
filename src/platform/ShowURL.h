#pragma once

#include <functional>
#include <QString>

class QUrl;

// Opens an address that came from a document's text or a lookup in the
// desktop's browser or mail program. Only web and mail addresses go out:
// "http:" and "https:" as given, "mailto:" with its address checked and only
// its harmless header fields kept, a word that reads as a host name as https,
// a mail address as "mailto:" with the address alone. Anything else beeps and
// opens nothing. True when the desktop took the address.
bool ShowURL(const QString &address);

// The address ShowURL would hand to the desktop; invalid when it refuses it.
QUrl safeUrlFor(const QString &address);

// Tests stand in for the desktop's opener; an empty function ends it. While
// tests run without a stand-in, nothing reaches the desktop.
void setTestUrlOpener(std::function<bool(const QUrl &url)> opener);
