#pragma once

#include "platform/FolderItem.h"
#include "platform/TextEncoding.h"

#include <memory>
#include <optional>
#include <QString>
#include <QStringList>
#include <vector>

class Dictionary;
class Window;

// Text files, folder listings, the application's name, installed fonts and a
// few small text routines that many parts of the program share. Positions are
// 1-based, 0 is "not found", and every comparison ignores letter case. A file
// argument may be nil.

// Result of the last writeText: 0 success, -1 failure.
extern int lastError;
// Why the last writeText failed; empty after a success.
extern QString lastErrorMessage;
// Installed font name to true; nil until the first fontAvailable.
extern std::shared_ptr<Dictionary> fontTable;

// The whole text with every line end made CR; empty when the file is nil,
// missing or cannot be opened. UTF-8 unless an encoding is named.
QString readText(const std::optional<FolderItem> &file, std::optional<TextEncoding> encoding = std::nullopt);
// Replaces the file whole by atomic replace, so a failed write leaves the old
// file as it was. Line ends become LF with unixLineEnds, else the line end of
// this platform's files (also LF here). Never throws: a failure, the file
// that could not be created included, sets lastError and lastErrorMessage.
void writeText(const std::optional<FolderItem> &file, const QString &text,
               std::optional<TextEncoding> encoding = std::nullopt, bool unixLineEnds = false);
// The lines of readText; a final line end gives an empty last line. Nil for a
// nil or missing file.
std::optional<QStringList> getLines(const std::optional<FolderItem> &file);
// The text up to the first line end, as the file's bytes decode by default.
QString getFirstLine(const std::optional<FolderItem> &file);
// The folder's items (links as themselves, in the folder's name order) whose
// names end in one of the blank-separated endings, and its subfolders when
// the endings hold "#folder#"; no endings take every item. Nil when folder is
// nil or no folder.
std::optional<std::vector<FolderItem>> contents(const std::optional<FolderItem> &folder,
                                                const QString &endings, bool visibleOnly);
// Whether name ends in one of the entries of endings, split at single blanks;
// an empty entry (two blanks, a leading or trailing blank) matches any name.
bool matchesExtension(const QString &name, const QString &endings);
// Deletes a folder with all it holds, or a file. A symlink is deleted itself
// and never followed, so a link in the tree cannot take what it names along.
// What cannot be deleted stays, and so does every folder above it.
void deleteFolder(const std::optional<FolderItem> &item);
// The application's fixed name, which also names its support folder.
QString returnAppName();
// Whether the name, blanks around it aside, is an installed font.
bool fontAvailable(const QString &name);
void initFontTable();
bool contains(const QString &text, const QString &part);
// text repeated count times.
QString pad(const QString &text, int count);
// The text between startMark (found from start) and the next endMark after
// it, with or without the marks; empty when either is missing.
QString returnMiddle(int start, const QString &text, const QString &startMark, const QString &endMark,
                     bool keepMarks);
// The value of name="value" inside text: the first occurrence, no blanks
// around "=", no escapes.
QString returnDirective(const QString &text, const QString &name);

// Sets or clears the mark of unsaved changes in the window's title.
void SetWindowModified(Window *window, bool modified);
