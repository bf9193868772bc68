#pragma once

#include "core/currentDocument.h"

class DocumentModel;
class documentHost;
class EditField;
class Listbox;
class myEditClass;
class QString;
class Window;

// What the style dialogs, the view windows, the text tools' turn-taking and
// the text area's own commands need of the window that shows a document,
// beyond the document itself. The document window is the one host; these
// never reach into its other members.
class TextHost
{
public:
    virtual ~TextHost() = default;

    // The host of a window that shows a document; none for any other window.
    static TextHost *ofWindow(Window *window);
    // Only the document windows know which windows they are; the first one
    // made says how to find its host.
    static void setWindowFinder(TextHost *(*finder)(Window *window));

    // The document shown.
    virtual DocumentModel &hostDocument() = 0;
    // What the document's readers need of the window beyond the document.
    virtual documentHost &storageHost() = 0;
    // The section list, a row for each section in order.
    virtual Listbox &sectionList() = 0;
    // The text area, with the section the list selects; none while it
    // selects none.
    virtual EditField *selectedSectionText() = 0;
    // The text area, whatever it shows.
    virtual EditField &hostTextArea() = 0;
    // The scratch field where a text is cut up out of sight; none until the
    // window has made it.
    virtual myEditClass *scratchField() = 0;
    // Brings the shown section's text into its record in the document.
    virtual void storeShownText() = 0;
    // Gives the selection in the text area style i of the stylesheet.
    virtual void applyStylesheetStyle(int i) = 0;
    // The document's stylesheet or default style changed: it is marked
    // changed and shown anew.
    virtual void stylesheetChanged() = 0;
    // A paste into the text area comes next: what it replaces can be undone,
    // and the document is marked changed.
    virtual void beforePaste() = 0;
    // Asks the yes/no question before an operation that discards work, as a
    // sheet over within; true only for an OK to this very question.
    virtual bool confirmed(const QString &question, Window &within) = 0;
};

// The host of the front document window (gCurrentDoc); none while there is
// none. Its document: currentDocumentModel (core/currentDocument.h).
TextHost *currentTextHost();
