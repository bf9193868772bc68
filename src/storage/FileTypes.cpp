/*
 * Answers what kind of file a name, a type code or a dialog's filter text stands for, from one
 * constant list of rows. _Initialize copies that list into shared heap objects, which the getters,
 * byName and rows hand out as plain pointers, and gives FolderItem a callback that ends in
 * codesForName. dialogFilter and codesForName read the constant list directly and work whether or
 * not the objects exist, while the getters, byName and fileIsOfType look into the objects.
 * _Finalize destroys them, so a pointer obtained earlier must not be used after it.
 */
#include "storage/FileTypes.h"

#include "platform/FolderItem.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

struct Row
{
    const char *name;
    const char *extensions;
    const char *macType;
    const char *macCreator;
};

// Every code has four characters: "RTF " and "PRC " end in a blank.
constexpr std::array<Row, 11> kRows = {{
    {"Quovelle Classic", "qvel", "Qvel", "QVLE"},
    {"exporttext", "ascii;text", "TEXT", "ttxt"},
    {"exportRTF", "rtf;rtfd", "RTF ", "MSWD"},
    {"simpletext", "txt", "TEXT", "ttxt"},
    {"dragSection", "", "SCTN", "QVLE"},
    {"exportPalmDOC", "doc", "TEXT", "QVLE"},
    {"binary", "", "BINA", ""},
    {"prc", "", "PRC ", ""},
    {"Quovelle 1.5 (VV)", "qv", "QVv1", "QV15"},
    {"Quovelle 1.5 (XML)", "qvx", "qXML", "QV15"},
    {"Quovelle Light", "qvl", "qXML", "QVL1"},
}};

// Positions in kRows, written by hand: a row inserted or moved there shifts the later ones, and
// these numbers must follow. kPalmDOC = 5, for instance, is the sixth row. Rows without a constant
// here are still reached by name or extension.
enum RowIndex {
    kClassic = 0,
    kRTF = 2,
    kSimpleText = 3,
    kPalmDOC = 5,
    kBinary = 6,
    kPrc = 7,
    kVV = 8,
    kXML = 9,
    kLight = 10
};

// A function-local static is built on first use, so the table does not depend on the order in
// which globals of other source files are constructed. Its slots hold null until _Initialize fills
// them.
std::array<std::unique_ptr<FileType>, kRows.size()> &table()
{
    static std::array<std::unique_ptr<FileType>, kRows.size()> rows;
    return rows;
}

// The index is not checked; callers pass RowIndex constants.
const FileType *row(int index)
{
    return table()[size_t(index)].get();
}

// The rows a part of a filter text stands for: a type name, an extension,
// or the short name of the version 1.5 documents.
QList<int> rowsFor(const QString &part)
{
    QList<int> found;
    if (part.compare(QLatin1String("quovelle1.5"), Qt::CaseInsensitive) == 0)
        return {kVV, kXML};
    // Names are tried over the whole list before any extension, so a part that is one row's name
    // cannot be taken for another row's extension. "doc" is no name and falls through to the
    // second loop, which gives row 5.
    for (int i = 0; i < int(kRows.size()); ++i) {
        if (part.compare(QLatin1String(kRows[size_t(i)].name), Qt::CaseInsensitive) == 0)
            return {i};
    }
    for (int i = 0; i < int(kRows.size()); ++i) {
        const QStringList extensions =
            QString::fromLatin1(kRows[size_t(i)].extensions).split(u';', Qt::SkipEmptyParts);
        if (extensions.contains(part, Qt::CaseInsensitive))
            return {i};
    }
    // Still empty here: an unknown part adds nothing to the dialog and raises no error.
    return found;
}

// What a file dialog calls the files of a row.
QString shownName(int index)
{
    switch (index) {
    case kClassic:
        return QStringLiteral("Quovelle Classic documents");
    case kRTF:
        return QStringLiteral("RTF documents");
    case kPalmDOC:
        return QStringLiteral("Palm DOC e-books");
    case kVV:
        return QStringLiteral("Quovelle 1.5 documents");
    case kXML:
        return QStringLiteral("Quovelle documents");
    case kLight:
        return QStringLiteral("Quovelle Light documents");
    // exporttext and simpletext both land here, and dialogFilter merges rows by this text, so they
    // become one entry.
    default:
        return QStringLiteral("Text files");
    }
}

QStringList patternsOf(const QStringList &extensions)
{
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    return patterns;
}

} // namespace

QStringList FileType::extensionList() const
{
    // SkipEmptyParts matters for a type without extensions: a plain split would give a list of one
    // empty string, which would match a file name that has no ending.
    return Extensions.split(u';', Qt::SkipEmptyParts);
}

// Joins names into the filter text that dialogFilter splits again: Quovelle Classic plus exportRTF
// gives "Quovelle Classic;exportRTF". The result is a QString, so a longer chain goes on through
// the QString overload below.
QString operator+(const FileType &a, const FileType &b)
{
    return a.Name + u';' + b.Name;
}

QString operator+(const FileType &a, const QString &b)
{
    return a.Name + u';' + b;
}

QString operator+(const QString &a, const FileType &b)
{
    return a + u';' + b.Name;
}

void FileTypes::_Initialize()
{
    // Running this a second time would replace the objects and leave pointers from the first run
    // dangling.
    for (size_t i = 0; i < kRows.size(); ++i) {
        auto type = std::make_unique<FileType>();
        type->Name = QString::fromLatin1(kRows[i].name);
        type->Extensions = QString::fromLatin1(kRows[i].extensions);
        type->MacType = QString::fromLatin1(kRows[i].macType);
        type->MacCreator = QString::fromLatin1(kRows[i].macCreator);
        table()[i] = std::move(type);
    }
    FolderItem::setTypeFromExtension([](const QString &fileName) {
        const FileType codes = codesForName(fileName);
        return FolderItem::TypeCodes{codes.MacType, codes.MacCreator};
    });
}

void FileTypes::_Finalize()
{
    for (auto &type : table())
        type.reset();
    // An empty function takes the callback back out of FolderItem.
    FolderItem::setTypeFromExtension({});
}

const FileType *FileTypes::Quovelle()
{
    return row(kClassic);
}

const FileType *FileTypes::ExportRTF()
{
    return row(kRTF);
}

const FileType *FileTypes::Simpletext()
{
    return row(kSimpleText);
}

const FileType *FileTypes::Binary()
{
    return row(kBinary);
}

const FileType *FileTypes::Prc()
{
    return row(kPrc);
}

const FileType *FileTypes::Quovelle15()
{
    return row(kVV);
}

const FileType *FileTypes::qvx()
{
    return row(kXML);
}

const FileType *FileTypes::byName(const QString &name)
{
    for (const auto &type : table()) {
        if (type && type->Name.compare(name, Qt::CaseInsensitive) == 0)
            return type.get();
    }
    return nullptr;
}

QList<const FileType *> FileTypes::rows()
{
    QList<const FileType *> rows;
    for (const auto &type : table()) {
        if (type)
            rows.append(type.get());
    }
    return rows;
}

QString FileTypes::All()
{
    // Each name must match its row in kRows apart from letter case, since rowsFor drops what it
    // does not know. The closing ";" yields an empty part, which dialogFilter skips.
    return QStringLiteral(
        "Quovelle Classic;exporttext;exportRTF;simpletext;dragSection;exportPalmDOC;binary;prc;"
        "Quovelle 1.5 (VV);Quovelle 1.5 (XML);Quovelle Light;");
}

QString FileTypes::dialogFilter(const QString &filterText)
{
    // Row indexes in order of first mention, without repeats: "qvx;quovelle1.5" gives 9 from the
    // first part, then 8 and 9 from the second, so the list is 9, 8.
    QList<int> chosen;
    for (const QString &part : filterText.split(u';', Qt::SkipEmptyParts)) {
        for (int index : rowsFor(part.trimmed())) {
            if (!chosen.contains(index))
                chosen.append(index);
        }
    }
    QStringList all;
    QList<std::pair<QString, QStringList>> entries;
    for (int index : chosen) {
        QStringList extensions =
            QString::fromLatin1(kRows[size_t(index)].extensions).split(u';', Qt::SkipEmptyParts);
        // PalmDOC databases also come as ".pdb", which the opener takes.
        if (index == kPalmDOC)
            extensions.append(QStringLiteral("pdb"));
        // A type without file name endings would make an entry with empty brackets.
        if (extensions.isEmpty())
            continue;
        const QStringList patterns = patternsOf(extensions);
        // Rows a user reads as one format share one entry.
        const QString shown = shownName(index);
        auto entry = std::find_if(entries.begin(), entries.end(),
                                  [&shown](const auto &known) { return known.first == shown; });
        // "exporttext;simpletext" makes one entry, "Text files (*.ascii *.text *.txt)", placed
        // where its first row stood.
        if (entry == entries.end())
            entries.append({shown, patterns});
        else
            entry->second.append(patterns);
        for (const QString &pattern : patterns) {
            if (!all.contains(pattern))
                all.append(pattern);
        }
    }
    QStringList filter;
    // With a single entry this line would only repeat it. For "qvx;quovelle1.5" it reads "All
    // readable files (*.qvx *.qv)" and comes first.
    if (entries.size() > 1)
        filter.append(QStringLiteral("All readable files (") + all.join(u' ') + u')');
    for (const auto &[shown, patterns] : entries)
        filter.append(shown + QStringLiteral(" (") + patterns.join(u' ') + u')');
    filter.append(QStringLiteral("All files (*)"));
    return filter.join(QStringLiteral(";;"));
}

FileType FileTypes::codesForName(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    // Only the text after the last dot counts: "notes.old.RTF" gives "RTF", which matches "rtf"
    // because letter case is ignored.
    const QString extension = fileName.mid(dot + 1);
    for (const Row &row : kRows) {
        const QStringList extensions = QString::fromLatin1(row.extensions).split(u';', Qt::SkipEmptyParts);
        if (extensions.contains(extension, Qt::CaseInsensitive))
            return {QString::fromLatin1(row.name), QString::fromLatin1(row.extensions),
                    QString::fromLatin1(row.macType), QString::fromLatin1(row.macCreator)};
    }
    return {};
}

bool FileTypes::fileIsOfType(const FolderItem &file, const QString &typeName)
{
    const QString name = file.Name();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot >= 0 ? name.mid(dot + 1) : QString();
    const QString code = file.MacType();
    // The result is null for a name no row bears, and also for every name while the table is
    // unfilled; both cases go to the direct comparison.
    const FileType *row = byName(typeName);
    if (!row)
        return extension.compare(typeName, Qt::CaseInsensitive) == 0 ||
               code.compare(typeName, Qt::CaseInsensitive) == 0;
    // A row's code must match exactly, letter case included. Several rows share "TEXT", so one
    // file can be of type simpletext and exportPalmDOC at once.
    if (!row->MacType.isEmpty() && code == row->MacType)
        return true;
    const QStringList extensions = row->extensionList();
    return !extension.isEmpty() && extensions.contains(extension, Qt::CaseInsensitive);
}
