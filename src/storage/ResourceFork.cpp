/*
 * Finds the resource fork of a file, reads it into a list of entries, answers queries by type,
 * index or name, and builds forks and their wrappers. Locate tries the possible places in a fixed
 * order and returns raw bytes; Open passes them to parse, which checks each offset and length
 * before it records an entry. The queries then walk those entries and cut data out of the fork
 * bytes kept beside them, without checking again. write produces the layout that parse reads, and
 * appleDouble and macBinary wrap such bytes in the forms that appleEntry and macBinaryOf
 * recognise.
 */
#include "storage/ResourceFork.h"

#include "platform/regularFile.h"
#include "platform/TextEncoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <sys/xattr.h>

namespace {

// Four 32-bit numbers: data offset, map offset, data length, map length.
constexpr qsizetype kHeaderSize = 16;
// Header copy, handle, file reference, attributes, the two list offsets.
constexpr qsizetype kMapHeaderSize = 28;
// Type code in four bytes, number of resources less one in two, offset of the reference list in
// two.
constexpr qsizetype kTypeEntrySize = 8;
// Id and name offset in two bytes each, attributes in one, data offset in three, then a four-byte
// handle.
constexpr qsizetype kReferenceSize = 12;
constexpr quint16 kNoName = 0xFFFF;
// A document of a few novels stays far below this; a larger fork is no
// classic document, and reading it would only hold memory.
constexpr qint64 kLargestFork = 256 * 1024 * 1024;

constexpr quint32 kAppleSingleMagic = 0x00051600;
constexpr quint32 kAppleDoubleMagic = 0x00051607;
constexpr quint32 kAppleDoubleVersion = 0x00020000;
constexpr quint32 kEntryResourceFork = 2;
constexpr quint32 kEntryFinderInfo = 9;
// The type code fills the first four bytes and the creator code the next four.
constexpr qsizetype kFinderInfoSize = 32;

// The forks after this header start on multiples of 128 bytes too.
constexpr qsizetype kMacBinaryHeader = 128;
constexpr int kMacBinaryLongestName = 63;

// Linux lets ordinary programs keep extended attributes only under the "user." prefix, so the Mac
// name stands behind it.
const char *const kForkAttribute = "user.com.apple.ResourceFork";

// The read helpers do not check bounds: the caller must know that the bytes from "at" on exist.
// The position need not be aligned.
quint32 u32(const QByteArray &b, qsizetype at)
{
    return qFromBigEndian<quint32>(b.constData() + at);
}

quint16 u16(const QByteArray &b, qsizetype at)
{
    return qFromBigEndian<quint16>(b.constData() + at);
}

quint32 u24(const QByteArray &b, qsizetype at)
{
    // Unsigned bytes are needed here: a plain char of 0x80 or more could be negative and would
    // spoil the higher bits when widened.
    const auto *p = reinterpret_cast<const uchar *>(b.constData() + at);
    return (quint32(p[0]) << 16) | (quint32(p[1]) << 8) | quint32(p[2]);
}

void put32(QByteArray &b, quint32 v)
{
    char bytes[4];
    qToBigEndian(v, bytes);
    b.append(bytes, 4);
}

void put16(QByteArray &b, quint16 v)
{
    char bytes[2];
    qToBigEndian(v, bytes);
    b.append(bytes, 2);
}

// Overwrites four bytes that must already be there, unlike put32, which lengthens the buffer. It
// serves for header fields whose values are known only later.
void set32(QByteArray &b, qsizetype at, quint32 v)
{
    qToBigEndian(v, b.data() + at);
}

// Whether [offset, offset + length) lies inside a buffer of size bytes.
bool inside(quint64 offset, quint64 length, quint64 size)
{
    // Subtracting after the first test keeps the sum offset + length from wrapping round to a
    // small number. With size 20 and offset 10, a length of 10 fits and 11 does not. An empty
    // range at the very end counts as inside.
    return offset <= size && length <= size - offset;
}

// The size is tested before the content is loaded. An empty file gives an empty array, which is
// not the same as nullopt.
std::optional<QByteArray> readWhole(const QString &path, qint64 limit = kLargestFork)
{
    QFile file(path);
    if (!openRegularFile(file) || file.size() > limit)
        return std::nullopt;
    return file.readAll();
}

// The entry of an AppleSingle or AppleDouble file, by its id.
std::optional<QByteArray> appleEntry(const QByteArray &bytes, quint32 magic, quint32 wanted)
{
    // The fixed part is 26 bytes: magic, version, 16 filler bytes and, at 24, the number of
    // entries. The version is not compared.
    if (bytes.size() < 26 || u32(bytes, 0) != magic)
        return std::nullopt;
    const int entries = u16(bytes, 24);
    for (int i = 0; i < entries; ++i) {
        // Descriptors are 12 bytes each, so the second one starts at 38. The number of entries
        // comes from the file, and the test below ends the loop once a descriptor would leave the
        // buffer.
        const qsizetype at = 26 + 12 * qsizetype(i);
        if (!inside(quint64(at), 12, quint64(bytes.size())))
            return std::nullopt;
        if (u32(bytes, at) != wanted)
            continue;
        // Offsets count from the start of the file, not from the end of the descriptors.
        const quint32 offset = u32(bytes, at + 4);
        const quint32 length = u32(bytes, at + 8);
        if (!inside(offset, length, quint64(bytes.size())))
            return std::nullopt;
        return bytes.mid(offset, length);
    }
    return std::nullopt;
}

// The type is the four raw bytes of the header; the fork may be empty, which Locate tests for.
struct MacBinary
{
    QByteArray type;
    QByteArray fork;
};

// The header check that tells a MacBinary file from other data: the zero
// bytes the format keeps, a name of 1 to 63 characters and forks that fit.
std::optional<MacBinary> macBinaryOf(const QByteArray &bytes)
{
    if (bytes.size() < kMacBinaryHeader || bytes.at(0) != 0 || bytes.at(74) != 0 || bytes.at(82) != 0)
        return std::nullopt;
    const int nameLength = uchar(bytes.at(1));
    if (nameLength < 1 || nameLength > kMacBinaryLongestName)
        return std::nullopt;
    const quint32 dataLength = u32(bytes, 83);
    const quint32 forkLength = u32(bytes, 87);
    // The data fork is padded to a multiple of 128 before the resource fork begins: 300 bytes take
    // up 384, so the fork starts at 512. The 64-bit sum cannot wrap for lengths near the 32-bit
    // limit.
    const quint64 forkStart = kMacBinaryHeader + ((quint64(dataLength) + 127) / 128) * 128;
    if (!inside(kMacBinaryHeader, dataLength, quint64(bytes.size())) ||
        !inside(forkStart, forkLength, quint64(bytes.size())))
        return std::nullopt;
    return MacBinary{bytes.mid(65, 4), bytes.mid(qsizetype(forkStart), forkLength)};
}

std::optional<QByteArray> forkAttribute(const QString &path)
{
    const QByteArray file = QFile::encodeName(path);
    // With no buffer, getxattr only reports the size. It returns -1 when the attribute is missing
    // or the file system has none, so the test below covers failure as well as an empty value.
    const ssize_t size = ::getxattr(file.constData(), kForkAttribute, nullptr, 0);
    if (size <= 0 || size > kLargestFork)
        return std::nullopt;
    QByteArray value(size, '\0');
    const ssize_t got = ::getxattr(file.constData(), kForkAttribute, value.data(), size_t(value.size()));
    if (got <= 0)
        return std::nullopt;
    // The attribute may have shrunk between the two calls; without the cut, zero bytes would trail
    // it. If it has grown, the second call fails and the function returns nothing.
    value.truncate(got);
    return value;
}

std::optional<QByteArray> companionFork(const QString &path)
{
    const std::optional<QByteArray> bytes = readWhole(path);
    if (!bytes)
        return std::nullopt;
    return appleEntry(*bytes, kAppleDoubleMagic, kEntryResourceFork);
}

// "__MACOSX" stands at the top of an unpacked archive and repeats the
// archive's folders below it, so each folder above the file may hold it.
std::optional<QByteArray> macOSXFork(const QFileInfo &info)
{
    // For "Set/Book/a.qvel" the first try is "Set/Book/__MACOSX/._a.qvel", the next
    // "Set/__MACOSX/Book/._a.qvel". The limit of 8 covers the file's own folder and seven above
    // it.
    QDir folder = info.absoluteDir();
    QString relative = QStringLiteral("._") + info.fileName();
    for (int depth = 0; depth < 8; ++depth) {
        const QString candidate = folder.filePath(QStringLiteral("__MACOSX/") + relative);
        if (auto fork = companionFork(candidate))
            return fork;
        // The folder's name has to be taken before cdUp, which turns the object into its parent.
        // cdUp fails at the root and ends the search.
        const QString name = folder.dirName();
        if (!folder.cdUp())
            break;
        relative = name + u'/' + relative;
    }
    return std::nullopt;
}

QString decodeName(const QByteArray &name)
{
    return decodeText(name, TextEncoding::MacRoman);
}

} // namespace

// Brings a type text to the four bytes that entries hold, so it can be compared byte for byte:
// "RTF" becomes "RTF " and a longer text is cut.
QByteArray ResourceFork::typeCode(const QString &type)
{
    QByteArray code = encodeText(type.left(4), TextEncoding::MacRoman);
    while (code.size() < 4)
        code.append(' ');
    return code;
}

std::optional<ResourceFork> ResourceFork::parse(const QByteArray &fork, QString *error)
{
    // Each refusal goes through here, so a caller that passed an error string gets a reason, and
    // the entries gathered so far are dropped.
    const auto refuse = [error](const char *why) -> std::optional<ResourceFork> {
        if (error)
            *error = QString::fromLatin1(why);
        return std::nullopt;
    };
    const quint64 size = quint64(fork.size());
    if (size < kHeaderSize)
        return refuse("The resource fork is shorter than its header.");
    const quint32 dataOffset = u32(fork, 0);
    const quint32 mapOffset = u32(fork, 4);
    const quint32 dataLength = u32(fork, 8);
    const quint32 mapLength = u32(fork, 12);
    // The minimum map length also makes the two reads at 24 and 26 below valid.
    if (!inside(dataOffset, dataLength, size) || !inside(mapOffset, mapLength, size) ||
        mapLength < kMapHeaderSize)
        return refuse("The resource fork's data or map lies outside it.");

    const QByteArray map = fork.mid(mapOffset, mapLength);
    // Both list offsets count from the start of the map.
    const quint16 typeListOffset = u16(map, 24);
    const quint16 nameListOffset = u16(map, 26);
    if (!inside(typeListOffset, 2, quint64(map.size())))
        return refuse("The resource map's type list lies outside it.");
    // The stored number is one less than the number of types: 2 means three types.
    const int typeCount = (u16(map, typeListOffset) + 1) & 0xFFFF;
    // An empty fork writes 0xFFFF, which reads as no type at all.
    const int types = u16(map, typeListOffset) == 0xFFFF ? 0 : typeCount;

    ResourceFork result;
    // Entries are offsets into these bytes, so the fork must stay unchanged for as long as the
    // entries are used.
    result.m_fork = fork;
    for (int t = 0; t < types; ++t) {
        // The 2 skips the type count at the head of the list.
        const qsizetype entry = qsizetype(typeListOffset) + 2 + kTypeEntrySize * t;
        if (!inside(quint64(entry), kTypeEntrySize, quint64(map.size())))
            return refuse("The resource map's type list runs past the map.");
        const QByteArray type = map.mid(entry, 4);
        const int count = u16(map, entry + 4) + 1;
        // This offset counts from the start of the type list, not of the map. With the type list
        // at 28 and a stored 18, the references begin at 46.
        const qsizetype references = qsizetype(typeListOffset) + u16(map, entry + 6);
        if (!inside(quint64(references), quint64(count) * kReferenceSize, quint64(map.size())))
            return refuse("A reference list runs past the resource map.");
        for (int r = 0; r < count; ++r) {
            const qsizetype ref = references + kReferenceSize * r;
            Entry resource;
            resource.type = type;
            // Ids are signed, so the bytes FF FF mean -1.
            resource.id = qint16(u16(map, ref));
            const quint16 nameOffset = u16(map, ref + 2);
            if (nameOffset != kNoName) {
                const quint64 at = quint64(nameListOffset) + nameOffset;
                if (!inside(at, 1, quint64(map.size())))
                    return refuse("A resource name lies outside the resource map.");
                // The first byte gives the length of the name that follows. It is checked
                // separately from the text, as the length itself must be readable first.
                const int length = uchar(map.at(qsizetype(at)));
                if (!inside(at + 1, quint64(length), quint64(map.size())))
                    return refuse("A resource name runs past the resource map.");
                resource.name = map.mid(qsizetype(at) + 1, length);
            }
            // Skips the attributes byte at ref + 4. The offset counts from the start of the fork's
            // data, hence the added dataOffset.
            const quint64 dataAt = quint64(dataOffset) + u24(map, ref + 5);
            // The bound is the end of the data area rather than of the fork, so a resource cannot
            // reach into a map that lies behind it.
            if (!inside(dataAt, 4, quint64(dataOffset) + dataLength))
                return refuse("A resource's data lies outside the fork's data.");
            const quint32 length = u32(fork, qsizetype(dataAt));
            if (!inside(dataAt + 4, length, quint64(dataOffset) + dataLength))
                return refuse("A resource's data runs past the fork's data.");
            // Stored past the four length bytes, so dataOf can cut the content out directly.
            resource.offset = qsizetype(dataAt + 4);
            resource.length = qsizetype(length);
            result.m_entries.append(resource);
        }
    }
    return result;
}

std::optional<QByteArray> ResourceFork::Locate(const FolderItem &file, Source *source)
{
    const auto found = [source](Source from, QByteArray bytes) -> std::optional<QByteArray> {
        if (source)
            *source = from;
        return bytes;
    };
    // Set first, so each way out without a fork leaves None in it.
    if (source)
        *source = Source::None;
    const QFileInfo info(file.NativePath());
    if (!info.isFile())
        return std::nullopt;
    // Places beside the file come before its content, which has to be read whole to be examined.
    // The first hit wins, even if parse later refuses its bytes.
    if (auto fork = forkAttribute(info.absoluteFilePath()); fork && !fork->isEmpty())
        return found(Source::ExtendedAttribute, *fork);
    const QDir folder = info.absoluteDir();
    if (auto fork = companionFork(folder.filePath(QStringLiteral("._") + info.fileName())))
        return found(Source::AppleDouble, *fork);
    if (auto fork = macOSXFork(info))
        return found(Source::MacOSXFolder, *fork);
    if (auto fork = companionFork(folder.filePath(QStringLiteral(".AppleDouble/") + info.fileName())))
        return found(Source::AppleDoubleFolder, *fork);
    // A file over the size limit is not examined for a wrapper, but the ".rsrc" neighbour is still
    // tried.
    if (const std::optional<QByteArray> bytes = readWhole(info.absoluteFilePath())) {
        // A MacBinary file without a resource fork does not end the search; the remaining places
        // follow.
        if (auto wrapped = macBinaryOf(*bytes); wrapped && !wrapped->fork.isEmpty())
            return found(Source::MacBinary, wrapped->fork);
        if (auto fork = appleEntry(*bytes, kAppleSingleMagic, kEntryResourceFork))
            return found(Source::AppleSingle, *fork);
    }
    // The ending is added to the full name, "a.qvel.rsrc", and the content is taken as bare fork
    // bytes with no wrapper.
    if (auto fork = readWhole(info.absoluteFilePath() + QStringLiteral(".rsrc")))
        return found(Source::RsrcFile, *fork);
    return std::nullopt;
}

std::optional<ResourceFork> ResourceFork::Open(const FolderItem &file, QString *error)
{
    const std::optional<QByteArray> bytes = Locate(file);
    if (!bytes) {
        if (error)
            *error = QStringLiteral("No resource fork was found beside the file or inside it.");
        return std::nullopt;
    }
    // From here the error text is parse's own, which lets a caller tell a damaged fork from an
    // absent one.
    return parse(*bytes, error);
}

qint64 ResourceFork::ForkLength(const FolderItem &file)
{
    // Measures by loading the fork and does not parse it, so a damaged fork has a length too.
    const std::optional<QByteArray> bytes = Locate(file);
    return bytes ? bytes->size() : 0;
}

QString ResourceFork::wrappedMacType(const FolderItem &file)
{
    const QFileInfo info(file.NativePath());
    const std::optional<QByteArray> bytes = readWhole(info.absoluteFilePath());
    if (!bytes)
        return {};
    // The type is given even when the wrapped resource fork is empty. Companions beside the file
    // are not consulted.
    if (const auto wrapped = macBinaryOf(*bytes))
        return decodeName(wrapped->type);
    if (const auto finder = appleEntry(*bytes, kAppleSingleMagic, kEntryFinderInfo);
        finder && finder->size() >= 4)
        return decodeName(finder->left(4));
    return {};
}

int ResourceFork::ResourceCount(const QString &type) const
{
    const QByteArray code = typeCode(type);
    int count = 0;
    for (const Entry &entry : m_entries)
        count += entry.type == code ? 1 : 0;
    return count;
}

QByteArray ResourceFork::rawResourceName(const QString &type, int index) const
{
    const QByteArray code = typeCode(type);
    int at = 0;
    for (const Entry &entry : m_entries) {
        if (entry.type != code)
            continue;
        // Only resources of the type advance the counter. With entries TEXT, STYL, TEXT, index 1
        // of TEXT is the third entry. A negative index matches nothing.
        if (at++ == index)
            return entry.name;
    }
    return {};
}

QByteArray ResourceFork::resourceData(const QString &type, int index) const
{
    const QByteArray code = typeCode(type);
    int at = 0;
    // Counts exactly as rawResourceName does; the two must stay in step, or a name and its data
    // would come from different resources.
    for (const Entry &entry : m_entries) {
        if (entry.type != code)
            continue;
        if (at++ == index)
            return dataOf(entry);
    }
    return {};
}

QString ResourceFork::ResourceName(const QString &type, int index) const
{
    return decodeName(rawResourceName(type, index));
}

QByteArray ResourceFork::getRawNamedResource(const QString &type, const QByteArray &name) const
{
    const QByteArray code = typeCode(type);
    for (const Entry &entry : m_entries) {
        // Compares raw bytes, so letter case counts. An empty name finds the first unnamed
        // resource of the type, as parse leaves those names empty.
        if (entry.type == code && entry.name == name)
            return dataOf(entry);
    }
    return {};
}

QByteArray ResourceFork::GetNamedResource(const QString &type, const QString &name) const
{
    return getRawNamedResource(type, encodeText(name, TextEncoding::MacRoman));
}

QByteArray ResourceFork::findNamedResource(const QString &name) const
{
    const QByteArray wanted = encodeText(name, TextEncoding::MacRoman);
    // Entries stand in the order of the type list, so among equal names the earlier type wins.
    for (const Entry &entry : m_entries) {
        if (entry.name == wanted)
            return dataOf(entry);
    }
    return {};
}

QList<ResourceFork::Resource> ResourceFork::resources() const
{
    QList<Resource> all;
    // Cuts the data out for each entry, so the result stays usable after the fork object is gone.
    for (const Entry &entry : m_entries)
        all.append({entry.type, entry.id, entry.name, dataOf(entry)});
    return all;
}

QByteArray ResourceFork::write(const QList<Resource> &resources)
{
    // Types in order of first appearance. Resources are grouped by them, so a mixed input comes
    // back from parse sorted by type, with its order kept within each type.
    QList<QByteArray> types;
    for (const Resource &resource : resources) {
        if (!types.contains(resource.type))
            types.append(resource.type);
    }
    QByteArray data;
    QByteArray names;
    QByteArray typeList;
    QByteArray references;
    // With no resources this is -1, stored as 0xFFFF, which parse reads as no types.
    put16(typeList, quint16(types.size() - 1));
    // Needed before the list is filled, because reference offsets count from its start and the
    // references lie behind it. Two types take 2 + 16 = 18 bytes; if the first has three
    // resources, the second's references start at 18 + 36 = 54.
    const qsizetype typeListSize = 2 + kTypeEntrySize * types.size();
    for (const QByteArray &type : types) {
        int count = 0;
        const qsizetype firstReference = typeListSize + references.size();
        for (const Resource &resource : resources) {
            if (resource.type != type)
                continue;
            ++count;
            put16(references, quint16(resource.id));
            if (resource.name.isEmpty()) {
                put16(references, kNoName);
            } else {
                put16(references, quint16(names.size()));
                // The length has to fit one byte, so the name is cut at the same 255 as its
                // length.
                names.append(char(qMin(resource.name.size(), qsizetype(255))));
                names.append(resource.name.left(255));
            }
            // The attributes byte, then the data offset in three bytes.
            const quint32 at = quint32(data.size());
            put32(references, at & 0xFFFFFF);
            put32(references, 0); // handle
            // The offset was taken before this length was appended, so it points at the length,
            // where parse looks for it.
            put32(data, quint32(resource.data.size()));
            data.append(resource.data);
        }
        typeList.append(type.left(4).leftJustified(4, ' '));
        // Less one, as parse adds it back; each type came from a resource, so the count is at
        // least 1.
        put16(typeList, quint16(count - 1));
        put16(typeList, quint16(firstReference));
    }
    QByteArray map(kMapHeaderSize, '\0');
    // The type list follows the 28-byte map header directly. The bytes before this field stay
    // zero.
    map[24] = char(((kMapHeaderSize) >> 8) & 0xFF);
    map[25] = char(kMapHeaderSize & 0xFF);
    // One type with one reference puts the names at 28 + 10 + 12 = 50.
    const qsizetype nameList = kMapHeaderSize + typeList.size() + references.size();
    map[26] = char((nameList >> 8) & 0xFF);
    map[27] = char(nameList & 0xFF);
    map.append(typeList);
    map.append(references);
    map.append(names);

    // The data starts after a 256-byte header block, as the Resource Manager writes it.
    const quint32 dataOffset = 256;
    QByteArray fork(dataOffset, '\0');
    fork.append(data);
    const quint32 mapOffset = quint32(fork.size());
    fork.append(map);
    // The header is filled in last, once the position and length of the map are known. With 100
    // bytes of data the map starts at 356.
    set32(fork, 0, dataOffset);
    set32(fork, 4, mapOffset);
    set32(fork, 8, quint32(data.size()));
    set32(fork, 12, quint32(map.size()));
    return fork;
}

QByteArray ResourceFork::appleDouble(const QByteArray &fork, const QString &macType,
                                     const QString &macCreator)
{
    QByteArray finder = typeCode(macType) + typeCode(macCreator);
    // The two codes take 8 bytes, so 24 zero bytes complete the block.
    finder.append(QByteArray(kFinderInfoSize - finder.size(), '\0'));
    QByteArray out;
    put32(out, kAppleDoubleMagic);
    put32(out, kAppleDoubleVersion);
    out.append(QByteArray(16, '\0'));
    put16(out, 2);
    // The fixed part and two descriptors end at 50, where the Finder block begins; the fork
    // follows at 82. These positions hold only while exactly two descriptors are written.
    const quint32 finderAt = 26 + 2 * 12;
    const quint32 forkAt = finderAt + quint32(finder.size());
    put32(out, kEntryFinderInfo);
    put32(out, finderAt);
    put32(out, quint32(finder.size()));
    put32(out, kEntryResourceFork);
    put32(out, forkAt);
    put32(out, quint32(fork.size()));
    out.append(finder);
    out.append(fork);
    return out;
}

QByteArray ResourceFork::macBinary(const QString &name, const QByteArray &dataFork, const QByteArray &fork,
                                   const QString &macType, const QString &macCreator)
{
    QByteArray header(kMacBinaryHeader, '\0');
    // Cut after encoding, since the limit is in bytes. The longest name fills bytes 2 to 64 and
    // ends just before the type code at 65. The name must not be empty, as macBinaryOf takes a
    // length of 0 for other data.
    const QByteArray encodedName = encodeText(name, TextEncoding::MacRoman).left(kMacBinaryLongestName);
    header[1] = char(encodedName.size());
    // Replaces as many bytes as it inserts; otherwise the later fields would shift and the header
    // would lose its 128 bytes.
    header.replace(2, encodedName.size(), encodedName);
    header.replace(65, 4, typeCode(macType));
    header.replace(69, 4, typeCode(macCreator));
    set32(header, 83, quint32(dataFork.size()));
    set32(header, 87, quint32(fork.size()));
    const auto padded = [](QByteArray bytes) {
        // 300 bytes leave a remainder of 44 and get 84 zeros, 384 in all. The outer remainder
        // turns 128 into 0 when the length is already a multiple.
        bytes.append(QByteArray((128 - bytes.size() % 128) % 128, '\0'));
        return bytes;
    };
    return header + padded(dataFork) + padded(fork);
}
