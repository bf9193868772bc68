#pragma once

#include "core/HTMLPrefsClass.h"
#include "export/htmlCharacters.h"
#include "export/htmlConvert.h"
#include "export/htmlLinks.h"
#include "export/htmlTemplates.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class DocumentModel;
class TextClass;

// The pages of an HTML export, written from a document's chosen sections
// once the user has named the file. Each way of writing returns what it
// could not convert or write, a line each, for the caller to say at the
// end; shortfallMessage is that message.
//
// Static members only, over the characters, links, templates and
// converter it derives from, so HTMLexporter::X names any function of the
// export; the document window derives from it to take them as its own.
//
//     const PageOptions page{readExportOptions(gHTMLExport), stripper};
//     const QStringList missed = writeLinkedPages(chosen, title, path, page);
//     if (!missed.isEmpty())
//         MsgBox(shortfallMessage(missed));
struct HTMLexporter : HTMLcharacters, HTMLlinks, HTMLtemplates, HTMLconverter
{
    // The options string of the export window: four "T"/"F" fields (one file,
    // contents, fonts, lower case), then the template name, which is everything
    // after the fourth comma, so a name may hold commas.
    static HTMLPrefsClass readExportOptions(const QString &options);
    static QString exportOptionsString(const HTMLPrefsClass &prefs);
    // The document keeps the options of its last export.
    static void keepExportOptions(DocumentModel &model, const HTMLPrefsClass &options);

    struct PageOptions
    {
        HTMLPrefsClass options;
        CodeStripper stripCodes;
    };

    // One section as one page at path, filled into the "default" page template
    // with no navigation.
    static QStringList writeSinglePage(const TextClass &section, const QString &path,
                                       const PageOptions &options);
    // Every section in one page at path under the document's title, each under
    // its heading, filled into the "default" page template with no navigation.
    static QStringList writeOneFile(const QList<std::shared_ptr<TextClass>> &sections, const QString &title,
                                    const QString &path, const PageOptions &options);
    // A page each in the folder of path, filled into the options' template; a
    // template that links to the contents page links the pages to their
    // neighbours and to a contents page written at path, and makes the link
    // codes links between the pages.
    static QStringList writeLinkedPages(const QList<std::shared_ptr<TextClass>> &sections,
                                        const QString &title, const QString &path,
                                        const PageOptions &options);
    // What the user is told about an export's shortfalls; empty for none.
    static QString shortfallMessage(const QStringList &shortfalls);
};
