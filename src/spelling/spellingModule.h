#pragma once

#include "platform/FolderItem.h"
#include "spelling/phoneticCode.h"

#include <optional>
#include <QString>
#include <QStringList>

// The spelling checker's one word store, shared by every document window:
// the main word list, its phonetic index, the user's own list and the words
// learned or ignored since start-up, with the tests that decide a word and
// the scanners that find a word in a text. Positions given to the scanners
// are 1-based character positions; an insertion offset p is passed as p, the
// position of the character just before it.
namespace spellingModule {

// The checker's start-up has run, whether or not the lists loaded.
extern bool initialized;

// Loads the three files (any may be missing) and sets the stop characters;
// missing main lists are reported once with a message box.
void initSpellingSystem(const std::optional<FolderItem> &mainList,
                        const std::optional<FolderItem> &phoneticIndex,
                        const std::optional<FolderItem> &userList);
// True when the main list and the index were read. The user list is read on
// its own whatever becomes of them.
bool loadDictionaries(const std::optional<FolderItem> &mainList,
                      const std::optional<FolderItem> &phoneticIndex,
                      const std::optional<FolderItem> &userList);
// Whether the last start read the main list and its index.
bool mainListsLoaded();
// Hands its start to the start-up sequence and its state to the palettes'
// bookkeeping; the application calls it once before the start-up runs.
void registerSpellingStart();

// Files the word as known and as a suggestion for its sound-alikes; with
// save, also in the user list on disk. Duplicates are kept. Here and in
// checkWord a right single quotation mark stands for the apostrophe, as smart
// quotes type it.
void addWord(const QString &word, bool save);
bool checkWord(const QString &word, bool skipCaps, bool skipCapitalized);
bool isUppercase(const QString &word);
bool isCapitalized(const QString &word);
bool isDictLowercase(const QString &word);
bool caseMatches(const QString &word);

// The characters that end a word; empty until the start has run.
QString stopCharset();
// The same test as stopCharset().contains(c), without the search.
bool isStopCharacter(QChar c);
int findBackward(int position, const QString &text, const QString &stops);
int findForward(int position, const QString &text, const QString &stops);
// The word holding the character at position; position becomes the offset
// at which the word starts.
QString grabWord(const QString &text, int &position);
// The word without the apostrophes and single quotation marks at its ends
// (inner ones stay, as in "don't"): start and length narrow to what is left.
void trimQuotes(const QString &text, int &start, int &length);

// The words filed under the word's phonetic code, never empty: the marker
// "No suggestions found." stands in when there are none. For a word written
// with right single quotation marks they come with them too.
QStringList returnSuggestions(const QString &word);
inline constexpr const char *kNoSuggestions = "No suggestions found.";

// The unknown words of a text, each once, in order of first appearance,
// checked as the Check Spelling walk checks them (no skip options).
QStringList unknownWords(const QString &text, bool skipCaps = false, bool skipCapitalized = false);

// Forgets every word and the start, as before the first start; for tests.
void resetSpelling();

} // namespace spellingModule
