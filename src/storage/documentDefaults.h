#pragma once

#include <memory>

class DocumentModel;
class XmlNode;
struct docPrintingClass;
struct HTMLPrefsClass;
struct pSnippetClass;

// What a loaded document holds wherever its file is silent, so that
// printing and export always find their settings.

// The HTML settings of a document that stores none.
std::shared_ptr<HTMLPrefsClass> defaultHTMLPrefs();
// A print settings record from the application's current print settings.
std::shared_ptr<docPrintingClass> currentPrintSettings();
// A copy of the preference's header (0) or footer (1), blank when there is none.
std::shared_ptr<pSnippetClass> defaultHeadFoot(int member);
// A line height that lays lines out: positive and finite.
double usableLineSpacing(double spacing);

// Fills in what the file left out, gives every section styled text that
// matches its plain text (one run of it when plainSections, as for formats
// that store no styles), and keeps the row to select inside the document.
void completeLoadedDocument(DocumentModel &w, bool plainSections);

// Whether a Stylesheets element defines at least one style.
bool hasStyleElements(const XmlNode &stylesheets);
