#pragma once

#include <functional>
#include <memory>
#include <QByteArray>
#include <QHash>
#include <QString>

class DocumentModel;
class documentHost;
class ResourceFork;
struct pSnippetClass;

// The classic document of the program's earlier versions: every part of it a
// named resource of the file's resource fork, settings as TAB-separated text
// in Mac Roman. These readers fill a new document and its host (a hidden
// document window, or none); a missing
// or malformed resource always reads as its defaults, never as an error.

// Resource text decoded from Mac Roman.
QString classicText(const QByteArray &bytes);
// A section name fit for the list and the TAB-separated settings: control
// characters dropped, TAB, LF and CR turned into blanks.
QString cleanClassicName(const QString &name);

// The names the sections had in the fork, decoded, and the names they carry
// now; the section range is given in the old ones.
using ClassicNames = QHash<QString, QString>;

// The "TEXT" resources become the sections in fork order, each with its
// "styl", "CPOS" and "SLEN"; names are cleaned and made unique. progress
// is told each section's name before it is read.
ClassicNames readClassicSections(DocumentModel &doc, documentHost &host, const ResourceFork &fork,
                                 const std::function<void(const QString &name)> &progress = {});
// "WPOS": geometry (ignored below the window's minimum size), splitter and
// the row to show, kept inside the list.
void readClassicWindowPosition(documentHost &w, const ResourceFork &fork);
// "BBAR": "OFF" hides the toolbar.
void readClassicToolbar(documentHost &w, const ResourceFork &fork);
// A header or footer definition of nine fields.
std::shared_ptr<pSnippetClass> classicHeadFoot(const QString &text);
// A new definition holding the first run of the working header (0) or
// footer (1), sharing nothing with it.
std::shared_ptr<pSnippetClass> workingHeadFoot(int member);
// "HEAD" and "FOOT", each falling back to the working pair's.
void readClassicHeaderFooter(DocumentModel &w, const ResourceFork &fork);
// "RANG", "PRINTING" and "HTML".
void readClassicSectionRange(DocumentModel &w, const ResourceFork &fork, const ClassicNames &names);
void readClassicPrintSettings(DocumentModel &w, const ResourceFork &fork);
void readClassicHTMLPrefs(DocumentModel &w, const ResourceFork &fork);
// "STLS", "PGPT", "BgCl" and "Dfst".
void readClassicStylesheet(DocumentModel &doc, documentHost &host, const ResourceFork &fork);
void readClassicPageSetup(const ResourceFork &fork);
void readClassicBackgroundColor(documentHost &w, const ResourceFork &fork);
void readClassicDefaultStyle(DocumentModel &w, const ResourceFork &fork);
