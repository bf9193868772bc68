#pragma once

#include "platform/FolderItem.h"

#include <functional>
#include <optional>
#include <QString>

// The support folder ("Quovelle" in the XDG data home) and what lives in it,
// the version test that decides a reinstall, the spelling start and the
// built-in HTML templates.

// The item for a key, existing or not; nothing is created. The empty key is
// the support folder itself; "HTML Templates", "templates", "Glossaries" and
// "Scripts" are folders in it; "Default Template" (templates), "Unused
// Scripts" (Scripts), "qvmanual_html", "qvscripting_html", "Quovelle
// Manual.pdf", "Quovelle Scripting Manual.pdf" (Documentation) and
// "EnglishUS", "EnglishUSdx", "userdictionary.txt" (Dictionaries) lie one
// folder further down, and while that folder is missing the key gives the
// folder instead; any other key names an item in the support folder. While the
// support folder is missing every key gives it. Nil without a data folder.
std::optional<FolderItem> returnSupportFileLocation(const QString &key);
// The path of "Default Template.qvx" in the support folder's "templates"
// folder, as the layout puts it, whether or not anything is there yet; empty
// without a data folder.
QString defaultTemplatePath();
// The start-up's choice of the default template: an empty gTemplate, or one
// naming a missing file inside the support folder (such as a path kept from
// a start that could not make the folder), takes defaultTemplatePath(). A
// template the user chose elsewhere stays, whether it is there or not.
void chooseDefaultTemplate();
// The support folder or one of its main folders is missing.
bool isMissingSupport();
// Whether the running version is later than gLastRunVersion, which a first
// run leaves empty (0.0.0). The running version is the application's
// (QCoreApplication::applicationVersion, "major.minor.bug").
bool isNewerVersion();
// The same for explicit versions: (major, minor, bug) compared in order, each
// missing or non-numeric field of lastRun counting as 0.
bool isNewerVersion(const QString &lastRun, int major, int minor, int bug);

struct SpellingFiles
{
    std::optional<FolderItem> wordList;
    std::optional<FolderItem> phoneticIndex;
    std::optional<FolderItem> userDictionary;
};
using SpellingStart = std::function<void(const SpellingFiles &files)>;
// The spelling checker hands over its start here when it sets up; until then
// initSpelling only finds the files.
void setSpellingStart(SpellingStart start);
// Finds the main word list, its phonetic index and the user dictionary, passes
// them to the spelling checker's start (which reports missing lists itself)
// and returns them.
SpellingFiles initSpelling();
// The built-in contents template for "TOC Template", the page template for
// anything else.
QString returnDefaultTemplate(const QString &kind);
// Printing never runs short of memory here.
bool enoughRAM(int length, int factor);
