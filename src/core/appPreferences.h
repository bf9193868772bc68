#pragma once

#include <functional>
#include <optional>
#include <QRect>
#include <QString>

// The application's settings and the preferences file: every key with its
// encoding, its start-up value and its reading rule. The application object
// calls these with its own properties; nothing here reaches for it.

// What the application object hands over.
struct PreferencesFiles
{
    QString prefFilename = QStringLiteral("Quovelle Prefs.txt");
    // Read only when the current file can't be; never written.
    QString oldPrefName = QStringLiteral("Quovelle Prefs");
    // "major.minor.bug" of the running program, written as "lastrunversion";
    // empty takes the application's own version.
    QString shortVersion;
};

// Start-up values of every setting the file carries, other than the four
// that loadPrefs assigns itself, and the records they need (the margins, the
// default header and footer, the working pair). No window's place is among
// them: a place is stored only once the user gives one.
void assignPreferenceDefaults();

// Reads the preferences file (or the older one) into the settings. True when
// a file was read: the application is then ready to open documents.
bool loadPrefs(const PreferencesFiles &files = {});
// Puts every setting into the store and rewrites the file by atomic replace.
// Returns the message the caller shows the user ("Couldn't save the
// preferences: " and the reason), empty when there is none to show: on
// success, and when the same failure was already returned by the save before.
QString savePrefs(const PreferencesFiles &files = {});

// The scripts palette's frame, when the palette is there to ask. The
// scripting subsystem supplies it; until then there is none.
using ScriptPaletteFrame = std::function<std::optional<QRect>()>;
void setScriptPaletteFrame(ScriptPaletteFrame frame);

// Where the web lookups go until the user sets other sites: https only, so a
// looked-up word never travels in the clear.
constexpr char kDefaultDictionaryAddress[] = "https://www.dict.org";
constexpr char kDefaultThesaurusAddress[] = "https://www.thesaurus.com";
// value when it is an https address of a host alone (no path beyond "/", no
// query, fragment or user name), else fallback.
QString httpsBaseAddress(const QString &value, const QString &fallback);

// Bounds put on numbers read from the file: an absurd value must not make a
// four-gigabyte run of blanks, a timer that never fires or a backup rotation
// that checks two billion names.
constexpr int kMaxTabBlanks = 64;
constexpr int kMaxFontSize = 999;
constexpr int kMaxTimerMinutes = 35791; // the longest interval a timer holds in milliseconds
constexpr int kMaxBackups = 999;
