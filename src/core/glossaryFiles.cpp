/*
 * Turns the glossary files into directives and the directives into the dictionary of
 * abbreviations. loadGlossaries empties both, lets extractDirectives append each text file's
 * directives to the list in turn, and only then walks the list to store the glossary items.
 * Directives of other names stay in the list as well, for the caller who owns it.
 */
#include "core/glossaryFiles.h"

#include "core/directiveClass.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_support.h"
#include "platform/textFunctions.h"
#include "platform/TextInputStream.h"

#include <QMimeDatabase>

namespace {

// Files here carry no type codes unless they came from elsewhere; a file that
// is text by its name or its content counts as "TEXT" too.
bool isTextFile(const FolderItem &item)
{
    if (item.Directory())
        return false;
    // A type code settles the matter alone: a file with another code is refused even when its name
    // or content looks like text.
    const QString type = item.MacType();
    if (!type.isEmpty())
        return type == QLatin1String("TEXT");
    static const QMimeDatabase mimes;
    return mimes.mimeTypeForFile(item.NativePath()).inherits(QStringLiteral("text/plain"));
}

void storeGlossaryItem(const QString &value)
{
    const QChar tab(9);
    const qsizetype first = value.indexOf(tab);
    const QString abbreviation = first < 0 ? value : value.left(first);
    QString expansion;
    if (first >= 0) {
        // "brb", TAB, "be right back" has first at 3 and the expansion from 4 on; a second TAB
        // ends it and the rest is dropped. Without any TAB the expansion is empty.
        const qsizetype second = value.indexOf(tab, first + 1);
        expansion = second < 0 ? value.mid(first + 1) : value.mid(first + 1, second - first - 1);
    }
    gGlobalGlossaryDictionary->setValue(abbreviation, expansion);
}

} // namespace

bool extractDirectives(const QString &path, QList<std::shared_ptr<directiveClass>> &directives)
{
    const std::optional<FolderItem> item = GetFolderItem(path);
    if (!item || !item->Exists() || !isTextFile(*item))
        return false;
    auto stream = item->OpenAsTextFile();
    if (!stream)
        return false;
    // Old glossaries were written in the Mac's own encoding; the import rule
    // tells them from UTF-8.
    const QByteArray bytes = stream->ReadAllBytes();
    stream->Close();
    const QString text = ReplaceLineEndings(decodeText(bytes, detectTextEncoding(bytes)), EndOfLine());
    if (text.isEmpty())
        return true;
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype end = text.indexOf(QChar(13), from);
        if (end < 0)
            end = text.size();
        const QStringView line = QStringView(text).mid(from, end - from);
        from = end + 1;
        if (line.startsWith(QLatin1Char('#'))) {
            // In "#GlossaryItem x" the blank is at 13, so the name is the 12 characters after the
            // "#". A "#" line without a blank is skipped and does not end the file.
            const qsizetype blank = line.indexOf(QLatin1Char(' '));
            if (blank < 0)
                continue;
            auto directive = std::make_shared<directiveClass>();
            directive->name = line.mid(1, blank - 1).toString().toLower();
            directive->text = line.mid(blank + 1).toString();
            directives.append(directive);
        } else if (!line.startsWith(QLatin1Char('!'))) {
            break;
        }
    }
    return true;
}

void loadGlossaries(QList<std::shared_ptr<directiveClass>> &directives)
{
    // Both containers are renewed before the folder is looked for, so a missing folder leaves no
    // old entries behind. The null element keeps real directives from index 1 on, where the loop
    // below begins.
    gGlobalGlossaryDictionary = std::make_shared<Dictionary>();
    directives.clear();
    directives.append(nullptr);
    const std::optional<FolderItem> folder = returnSupportFileLocation(QStringLiteral("Glossaries"));
    if (!folder || !folder->Exists() || !folder->Directory())
        return;
    for (int i = 1; i <= folder->Count(); ++i) {
        const std::optional<FolderItem> item = folder->Item(i);
        if (item && isTextFile(*item))
            extractDirectives(item->NativePath(), directives);
    }
    for (qsizetype i = 1; i < directives.size(); ++i) {
        const auto &directive = directives.at(i);
        if (directive && directive->name == QLatin1String("glossaryitem"))
            storeGlossaryItem(directive->text);
    }
}
