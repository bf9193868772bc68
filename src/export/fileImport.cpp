/*
 * Reads outside files into styled text, and reports what came of each as a status with, for some
 * refusals, a message to show. An RTF file is found, checked at its first bytes and handed to the
 * RTF parser, which writes into an edit field while a stop check keeps the user in control. Other
 * files are tried as a PalmDOC database first and as plain text after that. The caller picks the
 * path by file name; a folder import first asks whether the kind of file is one to import at all.
 * The message builders at the end supply the wording for both readers and their callers.
 */
#include "export/fileImport.h"

#include "core/GlobalsModule.h"
#include "export/palmDoc.h"
#include "export/RtfEditField.h"
#include "export/RtfParser.h"
#include "export/rtfProgressWindow.h"
#include "platform/BinaryStream.h"
#include "platform/regularFile.h"
#include "storage/documentImport.h"
#include "text/textLoop.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool endsWith(const QString &name, const char *ending)
{
    return name.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
}

StyledText oneRun(const QString &text, const QString &font, int size)
{
    StyleRun run;
    run.setFont(font);
    run.setSize(size);
    run.setText(text);
    StyledText styled;
    styled.AppendStyleRun(run);
    return styled;
}

// RTF begins with "{\rtf", after any blanks or byte-order mark: where it
// begins (the end for nothing but blanks), or -1 for anything else. Anything
// else given an RTF name would be garbled by the RTF reader.
qsizetype rtfStart(const QByteArray &bytes)
{
    // A byte-order mark counts only at the very start, blanks only after it. A mark, CR, LF and
    // then "{\rtf1" give 3 + 2 = 5.
    qsizetype at = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at < bytes.size() &&
           (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r' || bytes[at] == '\n'))
        ++at;
    // The end test comes first, so an empty array gives 0 and one of four blanks gives 4, both
    // accepted as RTF without content rather than refused.
    return at == bytes.size() || QByteArrayView(bytes).sliced(at).startsWith("{\\rtf") ? at : -1;
}

ImportedText refused(const QString &message)
{
    return {ImportStatus::Refused, {}, message};
}

} // namespace

// Looks at no more than the first 68 bytes, so the cost does not grow with the file. A file that
// cannot be opened claims nothing.
bool claimsPalmDoc(const FolderItem &file)
{
    QFile device(file.NativePath());
    if (!openRegularFile(device))
        return false;
    return hasPalmDocHeader(device.read(68));
}

ImportedText readNonRtfFile(const FolderItem &file, const QString &font, int size)
{
    if (file.Directory() || !file.Exists())
        return {ImportStatus::Unreadable, {}, {}};
    if (const QString refusal = notRegularFileMessage(file.NativePath()); !refusal.isEmpty())
        return refused(refusal);
    // Said before anything of it is read.
    if (QFileInfo(file.NativePath()).size() > kLargestTextFile)
        return refused(tooLargeMessage(file.Name()));
    // The database reader must come before the text reader: a damaged database ends here and is
    // never offered as plain text. Statuses other than Damaged and Read go on to the text reader
    // below.
    const PalmDocContents database = readPalmDocFile(file);
    if (database.status == PalmDocStatus::Damaged)
        return {ImportStatus::DamagedPalmDoc, {}, {}};
    if (database.status == PalmDocStatus::Read) {
        if (!database.text.isEmpty())
            return {ImportStatus::Read, oneRun(database.text, font, size), {}};
        // An empty database of ours is empty; any other database that gave
        // nothing may still be text.
        if (claimsPalmDoc(file))
            return {ImportStatus::NoText, oneRun(QString(), font, size), {}};
    }
    // The reason is tested before the missing text, so that a refusal with a message of its own is
    // not reported as merely unreadable.
    PlainTextRefusal why = PlainTextRefusal::None;
    const std::optional<StyledText> text = readPlainTextFile(file, font, size, &why);
    if (why == PlainTextRefusal::NotText)
        return refused(notTextMessage(file.Name()));
    if (why == PlainTextRefusal::TooLarge)
        return refused(tooLargeMessage(file.Name()));
    if (!text)
        return {ImportStatus::Unreadable, {}, {}};
    // The empty styled text goes along with the status, since a dropped file still makes a section
    // from it.
    if (text->Length() == 0)
        return {ImportStatus::NoText, *text, {}};
    return {ImportStatus::Read, *text, {}};
}

// A folder stands for the RTF file in it: "TXT.rtf" if present, else the first child file, counted
// from 1, whose name ends in ".rtf". With neither, the result is the path of the absent "TXT.rtf",
// so callers must still expect the open to fail.
FolderItem rtfFileInside(const FolderItem &item)
{
    if (!item.Directory())
        return item;
    const FolderItem usual = item.Child(QStringLiteral("TXT.rtf"));
    if (usual.Exists())
        return usual;
    for (int i = 1; i <= item.Count(); ++i) {
        const std::optional<FolderItem> child = item.Item(i);
        if (child && !child->Directory() && endsWith(child->Name(), ".rtf"))
            return *child;
    }
    return usual;
}

StyledText readRtfInto(EditField *field, TextHost *held, const QByteArray &rtf, bool *stopped)
{
    // A window made before the application installed its target reads
    // through a field of its own.
    std::unique_ptr<RtfEditField> own;
    // The cast also gives null for a null field, so both a missing field and one of another class
    // lead to the temporary field.
    auto *target = dynamic_cast<RtfEditField *>(field);
    if (!target) {
        own = std::make_unique<RtfEditField>();
        target = own.get();
    }
    TextLoop hold(held);
    const RtfProgressScope window;
    RtfParser parser;
    parser.SetProgressBar(window.bar());
    bool stop = false;
    // Once set, stop stays set and neither source is asked again. The lambda refers to locals of
    // this function, so the parser must not outlive them.
    parser.setStopCheck([&hold, &window, &stop] {
        stop = stop || hold.yieldShouldStop() || window.stopRequested();
        return stop;
    });
    parser.Parse(rtf, target);
    if (stopped)
        *stopped = stop;
    // The text is taken from the field while a temporary one still exists; after a stop it is
    // whatever had been parsed by then.
    return target->StyledText();
}

ImportedText readRtfFile(EditField *field, TextHost *held, const FolderItem &file)
{
    const FolderItem inside = rtfFileInside(file);
    // A refusal is passed over when the path found is itself a folder; that case gets no stream
    // below and ends as Unreadable.
    if (const QString refusal = notRegularFileMessage(inside.NativePath());
        !refusal.isEmpty() && !inside.Directory())
        return refused(refusal);
    const std::unique_ptr<BinaryStream> stream =
        inside.Directory() ? nullptr : inside.OpenAsBinaryFile(false);
    if (!stream)
        return {ImportStatus::Unreadable, {}, {}};
    const QByteArray bytes = stream->Read(stream->Length());
    const qsizetype start = rtfStart(bytes);
    // The message names the item the user chose, not the file found inside it.
    if (start < 0)
        return refused(notRtfMessage(file.Name()));
    bool stopped = false;
    const StyledText styled = readRtfInto(field, held, bytes.mid(start), &stopped);
    // A document without a word is empty, as an empty text file is; one the
    // user stopped keeps what came.
    if (styled.Text().isEmpty() && !stopped)
        return {ImportStatus::NoText, oneRun(QString(), gDefaultFont, gDefaultSize), {}};
    return {ImportStatus::Read, styled, {}};
}

// A stored type wins over the name. Without one, "book.PDB" gives "PRC ", "README" and ".profile"
// give "BINA", and "photo.jpg" gives an empty code, which isImportedKind turns down.
QString importTypeCode(const FolderItem &item)
{
    const QString stored = item.MacType();
    if (!stored.isEmpty())
        return stored;
    const QString name = item.Name();
    if (endsWith(name, ".pdb") || endsWith(name, ".prc"))
        return QStringLiteral("PRC ");
    if (endsWith(name, ".md") || endsWith(name, ".text") || endsWith(name, ".ascii"))
        return QStringLiteral("TEXT");
    // A leading dot starts a hidden name, not an extension.
    if (name.lastIndexOf(u'.') <= 0)
        return QStringLiteral("BINA");
    return {};
}

bool isImportedKind(const FolderItem &item)
{
    const QString type = importTypeCode(item);
    // Case is ignored but length is not: the blank that fills a code to four characters must be
    // there, as in "PRC ".
    const auto is = [&type](const char *wanted) {
        return type.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
    };
    return is("TEXT") || is("PRC ") || is("BINA") || is("RTF ");
}

// This and the messages below are whole sentences that name their file, because a folder import
// shows several of them together.
QString damagedPalmDocMessage(const QString &fileName)
{
    return QStringLiteral("The file \u201C") + fileName +
           QStringLiteral("\u201D is a damaged PalmDOC database; nothing of it was imported.");
}

QString notPalmDocMessage(const QString &fileName)
{
    return QStringLiteral("The file \u201C") + fileName + QStringLiteral("\u201D is not a PalmDOC database.");
}

QString unreadableFileMessage(const QString &fileName)
{
    return QStringLiteral("The file \u201C") + fileName + QStringLiteral("\u201D couldn't be read.");
}

QString noTextMessage(const QString &fileName)
{
    return QStringLiteral("The file \u201C") + fileName + QStringLiteral("\u201D holds no text to import.");
}

QString notTextMessage(const QString &fileName)
{
    return QStringLiteral("The file \u201C") + fileName +
           QStringLiteral("\u201D is not a text file, so nothing of it was imported.");
}

QString notRtfMessage(const QString &fileName)
{
    return QStringLiteral("The file \u201C") + fileName +
           QStringLiteral("\u201D is not an RTF file (it does not begin with \"{\\rtf\"), so nothing of "
                          "it was imported.");
}

QString tooLargeMessage(const QString &fileName)
{
    // The figure comes from the same constant readNonRtfFile tests, so a changed limit changes the
    // message too.
    return QStringLiteral("The file \u201C") + fileName + QStringLiteral("\u201D is too large to import: ") +
           QStringLiteral("a text file may hold up to %1 MB.").arg(kLargestTextFile / (1024 * 1024));
}
