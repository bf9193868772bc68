#pragma once

#include "core/directiveClass.h"

#include <QList>
#include <QString>

// The preference store: an ordered list of directives (lower-case name, text
// as given) read from and written to a line-oriented file in the user's
// Preferences folder. Entries that share a name form a list addressed by a
// 1-based index counting only that name's entries, in store order. Names are
// looked up without regard to letter case. The store keeps the order in which
// entries were added and never sorts; beside it a name -> entries index keeps
// every operation free of walks over the whole store.
//
// The file: one entry per line, "#" + name + blank + text, or "!" + text for a
// comment kept and written back (held under the name "!"); other lines are
// skipped. Lines end in LF; CR, LF and CR LF are all read. The text is UTF-8
// without a byte-order mark. A line that is not valid UTF-8 (a file edited in
// another program) is read as Windows-1252, line by line, so the rest of the
// file still reads as written.
//
// Line breaks inside a name or a text would start a new line, and a new line
// may start a new directive. Such an entry is written in an escaped form: its
// name is followed by a backslash ("#name\ text"), and inside that line "\\"
// stands for a backslash, "\r" for CR, "\n" for LF and "\t" for TAB. Only
// entries that need it are escaped, so every other line, and every file
// written before, reads exactly as it always did: the program never wrote a
// name ending in a backslash (a name that does is itself written escaped, and
// so reads back). A name is still cut at its first blank, escaped or not.

void pAddDirective(const QString &name, const QString &text);
QString pGetDirective(const QString &name, int index = 1);
void pSetDirective(const QString &name, const QString &text, int index = 1);
void pRemoveDirective(const QString &name, int index = 1);
void pRemoveAll(const QString &name);
int pDirectiveCount(const QString &name);

// Keeps the first count entries of the name and removes the rest in one pass,
// so a list written element by element ends holding exactly the list.
void pKeepFirst(const QString &name, int count);

// Reads the file of that name in the Preferences folder and appends its
// entries behind what the store holds. False when the file can't be opened;
// the store is then unchanged.
bool pLoadThePreferencesFile(const QString &fileName);
// Writes the whole store to the file of that name in the Preferences folder
// by atomic replace: a failed write leaves the old file whole. On failure it
// returns false and, when errorText is given, sets it to the message the user
// should read ("Couldn't save the preferences: " and the reason). It shows
// nothing itself: the caller decides where the one message goes.
bool pSaveThePreferencesFile(const QString &fileName, QString *errorText = nullptr);

// "T" or "F".
QString bstr(bool value);
// "true" or "false".
QString bFullString(bool value);

// The entries in store order (the store's element 0, which holds nothing, is
// not among them).
QList<directiveClass> pAllDirectives();
// Empties the store: at the end of the process, and between tests.
void resetPrefsModule();

// The backslash form of a text where its format has no room for line breaks:
// "\\" for a backslash, "\r" for CR, "\n" for LF and, with tabs, "\t" for TAB.
// Unescaping reads all four and leaves any other backslash as it is.
QString backslashEscaped(const QString &text, bool tabs);
QString backslashUnescaped(const QString &text);

// The file bytes for a list of entries, and the entries of file bytes, as the
// load and save above use them.
QByteArray encodePreferences(const QList<directiveClass> &entries);
QList<directiveClass> decodePreferences(const QByteArray &bytes);
