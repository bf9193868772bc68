#pragma once

#include <QString>

// The page and contents templates of an HTML export, and the links a filled
// page was left with that lead nowhere.
struct HTMLtemplates
{
    // The page and contents templates of a pair: name + "-doc.html" and name +
    // "-toc.html" in "HTML Templates", each else the folder's "default-" file,
    // else the built-in one. An empty name, or one that is not a bare file name
    // there, takes the built-in pair. Files are read as UTF-8, else
    // Windows-1252, their line ends made returns.
    static void HTMLreturnTemplates(const QString &name, QString &docTemplate, QString &tocTemplate);
    // Every link with an empty target reduced to its text; an opening with no
    // "</a>" after it stays.
    static QString HTMLstripBlankHREF(const QString &text);
};
