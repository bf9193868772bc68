#pragma once

#include "core/docPrintingClass.h"
#include "core/HTMLPrefsClass.h"
#include "core/pSnippetClass.h"
#include "core/styleClass.h"
#include "core/TextClass.h"
#include "platform/FolderItem.h"

#include <array>
#include <memory>
#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

// The document in memory: its sections, stylesheet, header and footer, print
// and HTML settings, bookmark names and file. Readers, writers and the
// engines that work on a document take one of these; a document window owns
// one for as long as it is open and shows it.
//
// While a window shows a section, the text area holds its live text: the
// window brings it into the section's record before anything reads the
// model.
class DocumentModel
{
public:
    // Sections 1..n; element 0 holds nothing.
    QList<std::shared_ptr<TextClass>> theText{nullptr};
    // Styles 1..n; element 0 holds nothing.
    QList<std::shared_ptr<styleClass>> theStylesheet{nullptr};
    QString defaultStyle;
    // Element 0 the page header, element 1 the page footer; both nil until
    // a creator or reader fills them.
    std::array<std::shared_ptr<pSnippetClass>, 2> docHeadFoot;
    std::shared_ptr<docPrintingClass> docPrint;
    std::shared_ptr<HTMLPrefsClass> HTMLPrefs;
    // Bookmark names 1..n; element 0 holds an empty name.
    QStringList namedBookmarks{QString()};
    // Names of the sections last chosen for a multi-section command, TAB-joined.
    QString theSectionRange;
    // The file the document is bound to; none for a new, template-made or
    // converted document.
    std::optional<FolderItem> document;
    // The document's file, empty while it has none: save dialogs open
    // beside it.
    QString documentPath() const { return document ? document->AbsolutePath() : QString(); }
};
