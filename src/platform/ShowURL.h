#pragma once

#include <functional>
#include <QString>

class QUrl;

// Opens an address that came from a document's text or a lookup in the
// desktop's browser or mail program. Only web and mail addresses go out:
// "http:", "https:" and "mailto:" as given, a word that reads as a host name
// as https, a mail address as "mailto:" with the address alone. Anything
// else beeps and opens nothing. True when the desktop took the address.
bool ShowURL(const QString &address);

// Tests stand in for the desktop's opener; an empty function ends it.
void setTestUrlOpener(std::function<bool(const QUrl &url)> opener);
