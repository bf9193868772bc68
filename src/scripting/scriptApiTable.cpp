/*
 * Lists what a script may call, as data that the host walks when it binds its methods into a
 * script context. A row gives the name as the script sees it, the argument count, whether the name
 * can also be assigned to, and a line of help. bindInto lower-cases the name to find the
 * implementation, so a row and its entry there have to be added, renamed or removed together. A
 * row without an entry is left unbound and its name reported back; an entry without a row is never
 * reached.
 */
#include "scripting/scriptApiTable.h"

// Hands out a reference to one shared table rather than a copy, so a caller may keep it, or
// pointers to its rows, until the program exits.
const std::vector<ScriptApiMethod> &scriptApiTable()
{
    // Built on the first call and constant from then on. The count must cover the highest argument
    // the bound lambda reads: findAndReplace reads indexes 0 to 3, hence 4. A count too low would
    // not fail there, since an index past the list yields empty text, 0 or False. With the third
    // field true, as for selStart, the name is bound with 0 arguments for reading and with 1 for
    // writing, and it needs an entry among the setters too, or even its reading form stays
    // unbound.
    static const std::vector<ScriptApiMethod> table{
        {"splitString", 2, false,
         "splitString(text, delimiter) As String(): the pieces of text between the delimiters."},
        {"setClipboard", 1, false, "setClipboard(text): puts the text on the clipboard."},
        {"getClipboard", 0, false, "getClipboard As String: the clipboard's text."},
        {"today", 0, false, "today As String: the date as YYYY-MM-DD."},
        {"getSectionList", 0, false, "getSectionList As String(): the names of all sections, in order."},
        {"renameSection", 2, false,
         "renameSection(oldName, newName): renames a section unless another one has the new name."},
        {"isNumber", 1, false, "isNumber(text) As Boolean: True when the text reads as a number."},
        {"typeText", 1, false, "typeText(text): replaces the selection of the text area by the text."},
        {"findAndReplace", 4, false,
         "findAndReplace(sectionName, find, replace, caseSensitive): replaces every find in the section, "
         "or in all sections with \"#ALL#\"; ^p is a return, ^t a tab."},
        {"newSection", 2, false,
         "newSection(name, text) As Boolean: adds a section holding the text; False when the name is taken."},
        {"rearrangeSections", 1, false,
         "rearrangeSections(names()) As Boolean: puts the sections in the order of the names."},
        {"duplicateSection", 2, false, "duplicateSection(a, b): adds a copy of the current section."},
        {"getSelectedText", 0, false, "getSelectedText As String: the selected text of the text area."},
        {"appendText", 1, false, "appendText(text): adds the text at the end of the text area."},
        {"deleteSection", 0, false, "deleteSection: deletes the current section without asking."},
        {"switchToSection", 1, false,
         "switchToSection(name) As Boolean: makes the named section current; False when there is none."},
        {"switchSection", 1, false, "switchSection(name) As Boolean: the same as switchToSection."},
        {"joinSections", 2, false,
         "joinSections(names(), header) As String: the named sections' texts in document order, each "
         "after the header (#sectionname# stands for its name)."},
        {"joinArray", 2, false,
         "joinArray(items(), separator) As String: the items joined by the separator."},
        {"getSectionText", 1, false, "getSectionText(name) As String: the text of the named section."},
        {"setSectionText", 2, false, "setSectionText(name, text): makes the text the named section's text."},
        {"contains", 2, false, "contains(text, part) As Boolean: True when part is in text, case ignored."},
        {"returnChar", 0, false, "returnChar As String: the paragraph break of section text (CR)."},
        {"tabChar", 0, false, "tabChar As String: the tab character."},
        {"askSaveFile", 2, false,
         "askSaveFile(defaultName, text) As Boolean: saves the text to a file the user chooses; False when "
         "cancelled or not written."},
        {"newDocument", 0, false, "newDocument: opens a new document, which the script then works on."},
        {"deleteAllSections", 0, false, "deleteAllSections: deletes every section without asking."},
        {"pad", 2, false, "pad(text, count) As String: the text repeated count times."},
        {"getVersion", 0, false, "getVersion As String: the application's version text."},
        {"exists", 1, false, "exists(name) As Boolean: True when a section has the name."},
        {"updateStatus", 1, false, "updateStatus(text): shows the text in the progress window."},
        {"getSectionName", 0, false, "getSectionName As String: the name of the current section."},
        {"selStart", 0, true,
         "selStart As Integer / selStart = value: the selection start of the text area."},
        {"selLength", 0, true,
         "selLength As Integer / selLength = value: the selection length of the text area."},
        {"appName", 0, false, "appName As String: the application's long version text."},
        {"findAndReplaceGrep", 4, false,
         "findAndReplaceGrep(sectionName, pattern, replacement, flag) As String: the section's text with "
         "every match of the regular expression replaced; the section stays as it is."},
    };
    // Row order decides the order of binding and of the unbound names; the lookup itself goes by
    // name, so rows may be moved.
    return table;
}
