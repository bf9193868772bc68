/*
 * Keeps a tree of folders and entries in one container file, held in memory while the volume
 * lives. Loading runs the bytes through ContainerReader, whose block scan, header check, map check
 * and item reading build on one another in that order; load then links the items into m_nodes. A
 * node is known by its index there, with the root at 0. Writing streams put their bytes into a
 * node when they commit and set m_changed. Flush then lays out the whole file anew with toBytes
 * and saves it atomically; the destructor flushes too.
 */
#include "platform/regularFile.h"
#include "platform/VirtualVolume.h"

#include "platform/BinaryStream.h"
#include "platform/Date.h"
#include "platform/saveFileAtomically.h"
#include "platform/TextEncoding.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr char kFileMagic[] = "VFSv";
constexpr char kBlockStart[] = "BlkS";
constexpr char kBlockEnd[] = "BlkE";
constexpr char kMapTag[] = "BMap";
constexpr int kTagSize = 4;
constexpr qint32 kFormatVersion = 1;
constexpr qint64 kFileHeaderSize = 8;
// BlkS, id, segment number, block size, next segment.
constexpr qint64 kBlockHeaderSize = 4 + 4 + 4 + 8 + 8;
// 28 bytes of header and 4 of end tag make 32, the least a block can measure.
constexpr qint64 kBlockOverhead = kBlockHeaderSize + kTagSize;
// Counted in UTF-8 bytes, not characters.
constexpr int kNameSize = 234;
constexpr int kCreatorSize = 4;
// Size, creator, parent, two dates, name.
constexpr qint64 kItemFieldsSize = 8 + kCreatorSize + 4 + 8 + 8 + kNameSize;
constexpr qint64 kMapEntrySize = 8 + 4 + 4;
// The size a disk block has always had: small entries, the most common kind
// in a document, waste little of it.
constexpr qint64 kBlockSize = 512;
// Stands in an item's size field to mark a folder; the size of an entry is never negative.
constexpr double kFolderSize = -1;
constexpr qint32 kRootId = 0;
// Positions travel as doubles, which hold whole numbers exactly up to here.
constexpr double kLargestPosition = 9007199254740992.0;

// Checks no bounds: the caller must know that four bytes are there. The same holds for doubleAt
// with its eight.
qint32 int32At(const QByteArray &bytes, qint64 at)
{
    return qFromBigEndian<qint32>(bytes.constData() + at);
}

double doubleAt(const QByteArray &bytes, qint64 at)
{
    return qFromBigEndian<double>(bytes.constData() + at);
}

// Compares four bytes without the literal's closing zero, and answers false where fewer are left.
bool tagAt(const QByteArray &bytes, qint64 at, const char *tag)
{
    return at >= 0 && at + kTagSize <= bytes.size() &&
           std::memcmp(bytes.constData() + at, tag, kTagSize) == 0;
}

void putInt32(QByteArray &out, qint32 value)
{
    char b[4];
    qToBigEndian<qint32>(value, b);
    out.append(b, 4);
}

void putDouble(QByteArray &out, double value)
{
    char b[8];
    qToBigEndian<double>(value, b);
    out.append(b, 8);
}

// A whole number of bytes within [low, high], or -1.
qint64 wholeWithin(double value, qint64 low, qint64 high)
{
    // All tests come before the conversion, since turning NaN or a double out of range into an
    // integer is undefined. 512.5 gives -1, as does 600 with a high of 512. Callers pass a low of
    // 0 or more, so -1 cannot be mistaken for a result.
    if (!std::isfinite(value) || value != std::floor(value) || value < double(low) || value > double(high) ||
        value > kLargestPosition)
        return -1;
    return qint64(value);
}

// Guards names read from a file as well as new ones, so toBytes never has to cut one: 117 letters
// of two bytes each just fill the 234 bytes of the field.
bool usableName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0)) && name.toUtf8().size() <= kNameSize;
}

// The name ends at the first zero byte; one that fills the field has none. Bytes that are not
// valid UTF-8 are read as MacRoman.
QString decodedName(const QByteArray &field)
{
    const qsizetype end = field.indexOf('\0');
    const QByteArray bytes = end < 0 ? field : field.left(end);
    return decodeText(bytes, isValidUtf8(bytes) ? TextEncoding::UTF8 : TextEncoding::MacRoman, false);
}

// Says where a block lies without holding its bytes. Segment 0 starts an item, and higher numbers
// carry on the data of the entry with the same id.
struct Block
{
    qint64 offset;
    qint32 id;
    qint32 segment;
    qint64 size;
    // The position of the entry's next segment, or 0 after the last. It is kept as read and
    // checked only when readItem follows it.
    double next;

    qint64 dataStart() const { return offset + kBlockHeaderSize; }
    qint64 dataSize() const { return size - kBlockOverhead; }
};

// An item as its block gives it, before it has found its folder.
struct ReadItem
{
    qint32 id;
    // An id from the file, not an index; load can translate it only once all items are known.
    qint32 parentId;
    QString name;
    bool folder;
    QByteArray data;
    QByteArray creator;
    double created;
    double modified;
};

QString refused(const QString &fault)
{
    return QStringLiteral("This is not a readable container file: %1").arg(fault);
}

// Takes a container file apart into its items. Each step answers the first
// fault it meets, or an empty text.
class ContainerReader
{
public:
    // Holds a reference, so the bytes must outlive the reader.
    explicit ContainerReader(const QByteArray &bytes) : m_bytes(bytes), m_length(bytes.size()) {}

    QString read(std::vector<ReadItem> &items)
    {
        QString fault = scanBlocks();
        if (fault.isEmpty())
            fault = checkHeader();
        if (fault.isEmpty())
            fault = checkMap();
        // Block 0 is the header. Blocks with a segment number above 0 are passed over because
        // readItem gathers them, starting from segment 0 of their entry.
        for (size_t i = 1; fault.isEmpty() && i < m_blocks.size(); ++i)
            if (int(i) != m_map && m_blocks[i].segment == 0)
                fault = readItem(m_blocks[i], items);
        return fault;
    }

private:
    QString scanBlocks();
    QString checkHeader();
    QString checkMap();
    QString readItem(const Block &block, std::vector<ReadItem> &items);

    const QByteArray &m_bytes;
    const qint64 m_length;
    std::vector<Block> m_blocks;
    // From a block's position in the file to its index in m_blocks. Map entries and next links are
    // both looked up here, so a position inside a block finds nothing.
    QHash<qint64, int> m_blockAt;
    // Stays -1 until checkMap has found the map; read relies on it to keep the map from being
    // taken for an item.
    int m_map = -1;
};

QString ContainerReader::scanBlocks()
{
    if (!tagAt(m_bytes, 0, kFileMagic) || m_length < kFileHeaderSize)
        return refused(QStringLiteral("it does not begin with \"VFSv\"."));
    const qint32 version = int32At(m_bytes, 4);
    if (version != kFormatVersion)
        return refused(QStringLiteral("its format version %1 is not one this program reads.").arg(version));

    QSet<quint64> seen;
    for (qint64 at = kFileHeaderSize; at < m_length;) {
        // With 32 bytes left, all header fields read below lie within the file.
        if (m_length - at < kBlockOverhead)
            return refused(QStringLiteral("the block at byte %1 is cut off.").arg(at));
        if (!tagAt(m_bytes, at, kBlockStart))
            return refused(QStringLiteral("the block at byte %1 does not begin with \"BlkS\".").arg(at));
        Block block{at, int32At(m_bytes, at + 4), int32At(m_bytes, at + 8), 0, doubleAt(m_bytes, at + 20)};
        const double size = doubleAt(m_bytes, at + 12);
        // Only a size that is too large is answered here. NaN, infinity, fractions and sizes under
        // 32 fall to the next check.
        if (std::isfinite(size) && size > double(m_length - at))
            return refused(QStringLiteral("the block at byte %1 runs past the end of the file.").arg(at));
        block.size = wholeWithin(size, kBlockOverhead, m_length - at);
        if (block.size < 0)
            return refused(QStringLiteral("the block at byte %1 gives an impossible size.").arg(at));
        if (!tagAt(m_bytes, at + block.size - kTagSize, kBlockEnd))
            return refused(QStringLiteral("the block at byte %1 does not end with \"BlkE\".").arg(at));
        if (block.segment < 0)
            return refused(QStringLiteral("the block at byte %1 is of an unknown kind.").arg(at));
        // Joins id and segment into one number: id 3, segment 2 gives 3 in the upper 32 bits and 2
        // in the lower. The same id may thus recur, but only with another segment number.
        const quint64 key = (quint64(quint32(block.id)) << 32) | quint32(block.segment);
        if (seen.contains(key))
            return refused(
                QStringLiteral("block %1, segment %2 appears twice.").arg(block.id).arg(block.segment));
        seen.insert(key);
        m_blockAt.insert(at, int(m_blocks.size()));
        m_blocks.push_back(block);
        // The size is at least 32 by now, so the scan always moves on.
        at += block.size;
    }
    return {};
}

QString ContainerReader::checkHeader()
{
    if (m_blocks.empty() || m_blocks[0].id != kRootId || m_blocks[0].segment != 0 ||
        m_blocks[0].dataSize() < 8)
        return refused(QStringLiteral("its first block is not a header."));
    // The count takes in the header and the map. Reading it is allowed because the check above
    // asked for 8 bytes of data.
    const qint32 counted = int32At(m_bytes, m_blocks[0].dataStart());
    if (counted != qint64(m_blocks.size()))
        return refused(QStringLiteral("its header counts %1 blocks, but %2 are there.")
                           .arg(counted)
                           .arg(m_blocks.size()));
    return {};
}

// The map must name every other block where it stands: a map that disagrees
// with the blocks means the file was cut or patched.
QString ContainerReader::checkMap()
{
    // The map has no id to know it by, only its tag. An item's data begins with its size as a
    // double, which would match the tag only for an entry of some 250 billion bytes.
    for (int i = 1; i < int(m_blocks.size()); ++i) {
        const Block &block = m_blocks[size_t(i)];
        if (block.segment != 0 || block.dataSize() < kTagSize || !tagAt(m_bytes, block.dataStart(), kMapTag))
            continue;
        if (m_map >= 0)
            return refused(QStringLiteral("it has two block maps."));
        m_map = i;
    }
    if (m_map < 0)
        return refused(QStringLiteral("it has no block map."));

    const Block &map = m_blocks[size_t(m_map)];
    if (map.dataSize() < kTagSize + 4)
        return refused(QStringLiteral("its block map is cut off."));
    // The map does not list itself, so with 5 blocks it must have 4 entries. The room is checked
    // before the loop, which then reads 16 bytes an entry without further tests.
    const qint32 entries = int32At(m_bytes, map.dataStart() + kTagSize);
    if (entries != qint64(m_blocks.size()) - 1 ||
        qint64(entries) * kMapEntrySize > map.dataSize() - kTagSize - 4)
        return refused(QStringLiteral("its block map does not list the blocks there are."));
    std::vector<bool> listed(m_blocks.size(), false);
    for (qint32 e = 0; e < entries; ++e) {
        const qint64 at = map.dataStart() + kTagSize + 4 + e * kMapEntrySize;
        const qint64 position = wholeWithin(doubleAt(m_bytes, at), kFileHeaderSize, m_length);
        // An unusable position has become -1, which is never a key, since blocks start at byte 8.
        const auto found = m_blockAt.constFind(position);
        if (found == m_blockAt.constEnd() || *found == m_map ||
            m_blocks[size_t(*found)].id != int32At(m_bytes, at + 8) ||
            m_blocks[size_t(*found)].segment != int32At(m_bytes, at + 12))
            return refused(QStringLiteral("entry %1 of its block map names no block.").arg(e + 1));
        // There are as many entries as other blocks, so once none is listed twice, none can be
        // left out.
        if (listed[size_t(*found)])
            return refused(QStringLiteral("its block map lists the block at byte %1 twice.").arg(position));
        listed[size_t(*found)] = true;
    }
    return {};
}

QString ContainerReader::readItem(const Block &block, std::vector<ReadItem> &items)
{
    const qint64 at = block.dataStart();
    if (block.id == kRootId)
        return refused(QStringLiteral("the block at byte %1 takes the header's id.").arg(block.offset));
    if (block.dataSize() < kItemFieldsSize)
        return refused(QStringLiteral("the item at byte %1 is cut off.").arg(block.offset));
    ReadItem item;
    item.id = block.id;
    const double size = doubleAt(m_bytes, at);
    item.folder = size == kFolderSize;
    // The file's length is the upper limit, which keeps a false size from reserving more memory
    // than the file itself takes.
    const qint64 entrySize = item.folder ? 0 : wholeWithin(size, 0, m_length);
    if (entrySize < 0)
        return refused(
            QStringLiteral("the item at byte %1 gives a size the file cannot hold.").arg(block.offset));
    item.creator = m_bytes.mid(at + 8, kCreatorSize);
    // Four zero bytes are how toBytes stores an empty creator.
    if (item.creator == QByteArray(kCreatorSize, '\0'))
        item.creator.clear();
    item.parentId = int32At(m_bytes, at + 12);
    item.created = Date::FromTotalSeconds(doubleAt(m_bytes, at + 16)).TotalSeconds();
    item.modified = Date::FromTotalSeconds(doubleAt(m_bytes, at + 24)).TotalSeconds();
    item.name = decodedName(m_bytes.mid(at + 32, kNameSize));
    if (!usableName(item.name))
        return refused(QStringLiteral("the item at byte %1 has no usable name.").arg(block.offset));

    // The entry's bytes, segment after segment, until its size is reached.
    // Each step must climb one segment number, so a chain cannot loop.
    qint64 from = at + kItemFieldsSize;
    qint64 room = block.dataSize() - kItemFieldsSize;
    const Block *segment = &block;
    // The size lies within the file's, so the entry's room is made once.
    item.data.reserve(qsizetype(entrySize));
    // An entry of 1000 bytes in blocks of 512 takes 214 bytes from its first block, 480 from the
    // second and 306 from the third. An empty entry appends nothing and leaves in the first round.
    // Folders skip the loop.
    while (!item.folder) {
        item.data.append(m_bytes.constData() + from, qsizetype(std::min(room, entrySize - item.data.size())));
        if (item.data.size() == entrySize)
            break;
        if (segment->next == 0)
            return refused(QStringLiteral("entry \"%1\" is cut short.").arg(item.name));
        // An unusable position turns into -1 and finds no block. The id must match too, so a chain
        // cannot wander into another entry.
        const auto found = m_blockAt.constFind(wholeWithin(segment->next, kFileHeaderSize, m_length));
        if (found == m_blockAt.constEnd() || m_blocks[size_t(*found)].id != block.id ||
            m_blocks[size_t(*found)].segment != segment->segment + 1)
            return refused(
                QStringLiteral("the segments of entry \"%1\" do not follow one another.").arg(item.name));
        segment = &m_blocks[size_t(*found)];
        from = segment->dataStart();
        room = segment->dataSize();
    }
    items.push_back(std::move(item));
    return {};
}

} // namespace

// Starts with the root alone. The volume must be owned by a shared_ptr, as the factories below see
// to, because Root and committing call shared_from_this.
VirtualVolume::VirtualVolume(QString path) : m_path(std::move(path))
{
    // The root gets no item block in the file, so its dates are set afresh for each volume.
    Node root;
    root.folder = true;
    root.created = root.modified = Date().TotalSeconds();
    m_nodes.push_back(root);
}

VirtualVolume::~VirtualVolume()
{
    // Nobody is left to hear of a failure here; callers who care flush first.
    Flush();
}

std::shared_ptr<VirtualVolume> VirtualVolume::open(const QString &path, QString *error)
{
    QFile file(path);
    if (const QString refusal = notRegularFileMessage(path); !refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return nullptr;
    }
    if (!openRegularFile(file)) {
        if (error)
            *error = file.errorString();
        return nullptr;
    }
    std::shared_ptr<VirtualVolume> volume(new VirtualVolume(path));
    // Everything is read here; entries are later served from m_nodes, not from the file.
    return finished(volume, volume->load(file.readAll()), error);
}

std::shared_ptr<VirtualVolume> VirtualVolume::create(const QString &path, QString *error)
{
    std::shared_ptr<VirtualVolume> volume(new VirtualVolume(path));
    // Without this mark Flush would do nothing. Even an empty volume is written: 8 bytes of file
    // header, a header block and a map block, 1032 bytes in all.
    volume->m_changed = true;
    return finished(volume, volume->Flush(), error);
}

std::shared_ptr<VirtualVolume> VirtualVolume::fromBytes(const QByteArray &bytes, QString *error)
{
    // With an empty path Flush has nowhere to write and only clears the mark.
    std::shared_ptr<VirtualVolume> volume(new VirtualVolume(QString()));
    return finished(volume, volume->load(bytes), error);
}

// The common end of the three factories: an empty fault hands the volume on, any other goes to
// error, if given, and the caller gets null. After a failed create the mark is still set, and the
// destructor would try the write again.
std::shared_ptr<VirtualVolume> VirtualVolume::finished(std::shared_ptr<VirtualVolume> volume,
                                                       const QString &fault, QString *error)
{
    if (fault.isEmpty())
        return volume;
    if (error)
        *error = fault;
    // A volume that failed to come about writes nothing as it goes.
    volume->m_changed = false;
    return nullptr;
}

FolderItem VirtualVolume::Root()
{
    return FolderItem(shared_from_this(), QStringList());
}

// A failed save leaves m_changed set, so a later call tries again.
QString VirtualVolume::Flush()
{
    if (!m_changed)
        return {};
    if (!m_path.isEmpty()) {
        const QString error = saveFileAtomically(m_path, toBytes());
        if (!error.isEmpty())
            return error;
    }
    m_changed = false;
    return {};
}

// Builds the tree in a local vector and swaps it in at the end, so a fault at any step leaves
// m_nodes as it was.
QString VirtualVolume::load(const QByteArray &bytes)
{
    std::vector<ReadItem> items;
    const QString fault = ContainerReader(bytes).read(items);
    if (!fault.isEmpty())
        return fault;

    std::vector<Node> nodes(1);
    nodes[0] = m_nodes[0];
    QHash<qint32, int> nodeOfId;
    // Item n of the list becomes node n + 1, after the root. The size works as a counter because
    // scanBlocks has refused a second segment 0 with the same id.
    for (const ReadItem &item : items)
        nodeOfId.insert(item.id, int(nodeOfId.size()) + 1);
    for (ReadItem &item : items) {
        const int parent = item.parentId == kRootId ? 0 : nodeOfId.value(item.parentId, -1);
        // Node indexes run one ahead of the list, hence the 1 taken off. The folder flag can still
        // be read from items whose name and data have been moved out.
        if (parent < 0 || (parent > 0 && !items[size_t(parent - 1)].folder))
            return refused(QStringLiteral("\"%1\" lies in a folder that is not there.").arg(item.name));
        Node node;
        node.name = std::move(item.name);
        node.parent = parent;
        node.folder = item.folder;
        node.data = std::move(item.data);
        node.creator = std::move(item.creator);
        node.created = item.created;
        node.modified = item.modified;
        nodes.push_back(std::move(node));
    }
    // A second pass, because a child may stand before its folder in the file.
    for (size_t i = 1; i < nodes.size(); ++i)
        nodes[size_t(nodes[i].parent)].children.push_back(int(i));

    // Every item must be reached from the root; one that is not sits in a
    // ring of folders inside each other.
    std::vector<int> reached{0};
    // The list grows while it is walked: each folder adds its children, level by level. A node has
    // one parent, so it is added at most once, and the walk ends.
    for (size_t r = 0; r < reached.size(); ++r) {
        Node &folder = nodes[size_t(reached[r])];
        folder.childByName.reserve(qsizetype(folder.children.size()));
        for (int child : folder.children) {
            // Names are compared case-folded, so "Notes" and "notes" cannot share a folder; find
            // looks them up by the same key.
            const QString key = nodes[size_t(child)].name.toCaseFolded();
            if (folder.childByName.contains(key))
                return refused(QStringLiteral("two items in one folder are named \"%1\".")
                                   .arg(nodes[size_t(child)].name));
            folder.childByName.insert(key, child);
            reached.push_back(child);
        }
    }
    if (reached.size() != nodes.size())
        return refused(QStringLiteral("some of its folders lie inside each other."));

    m_nodes = std::move(nodes);
    m_changed = false;
    return {};
}

// Plans all blocks first and writes them after, since links, map and header count need positions
// known only once everything is placed. A single entry of 1000 bytes gives the header at 8, its
// segments at 520, 1032 and 1544, and the map at 2056; the file ends at 2568.
QByteArray VirtualVolume::toBytes() const
{
    // Ids are handed out anew at every write, in the order of the items.
    std::vector<qint32> ids(m_nodes.size(), kRootId);
    qint32 nextId = kRootId;
    // All ids are set before any item is written, because a child may come before its parent in
    // m_nodes. Removed nodes get none; removeItem takes only empty folders, so no live item points
    // to one.
    for (size_t i = 1; i < m_nodes.size(); ++i)
        if (!m_nodes[i].removed)
            ids[i] = ++nextId;

    struct Planned
    {
        qint32 id;
        qint32 segment;
        qint64 offset;
        qint64 size;
        QByteArray data;
    };
    std::vector<Planned> plan;
    qint64 at = kFileHeaderSize;
    // Gives the block the next free position and moves on by its full size, so the order of the
    // calls is the order in the file.
    auto place = [&](qint32 id, qint32 segment, QByteArray data, qint64 size) {
        plan.push_back({id, segment, at, size, std::move(data)});
        at += size;
    };

    QByteArray header;
    putInt32(header, 0); // the block count, known at the end
    putInt32(header, 0);
    place(kRootId, 0, header, kBlockSize);

    for (size_t i = 1; i < m_nodes.size(); ++i) {
        const Node &item = m_nodes[i];
        if (item.removed)
            continue;
        QByteArray fields;
        putDouble(fields, item.folder ? kFolderSize : double(item.data.size()));
        // Always four bytes: a shorter creator is filled with zeros, a longer one cut.
        fields.append(item.creator.leftJustified(kCreatorSize, '\0', true));
        putInt32(fields, ids[size_t(item.parent)]);
        putDouble(fields, item.created);
        putDouble(fields, item.modified);
        fields.append(item.name.toUtf8().leftJustified(kNameSize, '\0', true));

        // 512 less 32 of overhead and 266 of item fields leaves 214 bytes of data; later segments
        // hold 480. An entry of 214 bytes needs one block, one of 215 needs two.
        const qint64 firstRoom = kBlockSize - kBlockOverhead - kItemFieldsSize;
        place(ids[i], 0, fields + item.data.left(firstRoom), kBlockSize);
        const qint64 room = kBlockSize - kBlockOverhead;
        qint32 segment = 0;
        for (qint64 from = firstRoom; from < item.data.size(); from += room)
            place(ids[i], ++segment, item.data.mid(from, room), kBlockSize);
    }

    QByteArray map(kMapTag, kTagSize);
    // Taken before the map is placed, so the map does not count itself, just as checkMap expects.
    putInt32(map, qint32(plan.size()));
    for (const Planned &block : plan) {
        putDouble(map, double(block.offset));
        putInt32(map, block.id);
        putInt32(map, block.segment);
    }
    const qint64 mapNeeds = kBlockOverhead + map.size();
    // Rounded up to whole blocks: 29 entries need 504 bytes and fit in 512, while 30 need 520 and
    // take 1024. The map comes last because it lists the positions of all the others.
    place(nextId + 1, 0, map, (mapNeeds + kBlockSize - 1) / kBlockSize * kBlockSize);
    // Fills in the count left open in the header, now that the map is in the plan and counted as
    // well.
    qToBigEndian<qint32>(qint32(plan.size()), plan[0].data.data());

    QByteArray out(kFileMagic, kTagSize);
    putInt32(out, kFormatVersion);
    out.reserve(at);
    for (size_t b = 0; b < plan.size(); ++b) {
        const Planned &block = plan[b];
        // The next segment is the following block when it continues this entry.
        const bool continues = b + 1 < plan.size() && plan[b + 1].id == block.id && plan[b + 1].segment > 0;
        out.append(kBlockStart, kTagSize);
        putInt32(out, block.id);
        putInt32(out, block.segment);
        putDouble(out, double(block.size));
        putDouble(out, continues ? double(plan[b + 1].offset) : 0.0);
        out.append(block.data);
        // Zeros fill the block, so the end tag lands where the block's size says it is.
        out.append(QByteArray(block.size - kBlockOverhead - block.data.size(), '\0'));
        out.append(kBlockEnd, kTagSize);
    }
    return out;
}

// Walks down from the root, so an empty list answers 0. A missing name, or an entry where a folder
// is needed, gives -1.
int VirtualVolume::find(const QStringList &names) const
{
    int at = 0;
    for (const QString &name : names) {
        const Node &folder = node(at);
        if (!folder.folder)
            return -1;
        at = folder.childByName.value(name.toCaseFolded(), -1);
        if (at < 0)
            return -1;
    }
    return at;
}

// Sets code only when it refuses. A volume without a path has no file to be locked and always
// passes.
bool VirtualVolume::writable(int &code) const
{
    if (!m_path.isEmpty() && isLockedPath(m_path)) {
        code = FolderItem::kLocked;
        return false;
    }
    return true;
}

// Does not look for an item of the same name: the caller must have done so, as createEntry does
// with find. For the names "A" and "B" it looks up "A" and puts "B" into it.
int VirtualVolume::makeItem(const QStringList &names, bool folder, int &code)
{
    if (names.isEmpty()) {
        code = FolderItem::kNotAFile;
        return -1;
    }
    const int parent = find(names.mid(0, names.size() - 1));
    if (parent < 0 || !node(parent).folder) {
        code = FolderItem::kFolderNotFound;
        return -1;
    }
    if (!usableName(names.last())) {
        code = FolderItem::kBadName;
        return -1;
    }
    if (!writable(code))
        return -1;
    Node item;
    item.name = names.last();
    item.folder = folder;
    item.parent = parent;
    item.created = item.modified = Date().TotalSeconds();
    const int index = int(m_nodes.size());
    m_nodes.push_back(std::move(item));
    // The parent is reached by index again after push_back, which may have moved all nodes; a
    // reference taken earlier would dangle.
    m_nodes[size_t(parent)].children.push_back(index);
    m_nodes[size_t(parent)].childByName.insert(m_nodes[size_t(index)].name.toCaseFolded(), index);
    m_changed = true;
    return index;
}

// Refuses the root and any folder that still has children, so a tree must be removed from its
// leaves upwards.
bool VirtualVolume::removeItem(const QStringList &names, int &code)
{
    const int index = find(names);
    if (index < 0) {
        code = FolderItem::kFileNotFound;
        return false;
    }
    if (index == 0) {
        code = FolderItem::kAccessDenied;
        return false;
    }
    if (!node(index).children.empty()) {
        code = FolderItem::kFolderNotEmpty;
        return false;
    }
    if (!writable(code))
        return false;
    Node &item = m_nodes[size_t(index)];
    auto &siblings = m_nodes[size_t(item.parent)].children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), index));
    m_nodes[size_t(item.parent)].childByName.remove(item.name.toCaseFolded());
    // The node stays in place, marked, because erasing it would shift the indexes held by other
    // nodes and by open streams. Its name is kept for the message a late commit gives.
    item.removed = true;
    item.data.clear();
    m_changed = true;
    return true;
}

// An entry that exists is reused, and its old bytes stay until the stream commits. A new one is in
// the tree at once, empty.
std::unique_ptr<BinaryStream> VirtualVolume::createEntry(const QStringList &names, int &code)
{
    int index = find(names);
    if (index >= 0 && node(index).folder) {
        code = FolderItem::kNotAFile;
        return nullptr;
    }
    if (index < 0)
        index = makeItem(names, false, code);
    else if (!writable(code))
        return nullptr;
    if (index < 0)
        return nullptr;
    return committing(index, {});
}

std::unique_ptr<BinaryStream> VirtualVolume::openEntry(const QStringList &names, bool writable, int &code)
{
    const int index = find(names);
    if (index < 0) {
        code = FolderItem::kFileNotFound;
        return nullptr;
    }
    if (node(index).folder) {
        code = FolderItem::kNotAFile;
        return nullptr;
    }
    if (!writable) {
        // The buffer has its own value of the bytes, so a commit to the entry meanwhile does not
        // change what this stream reads.
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(node(index).data);
        buffer->open(QIODevice::ReadOnly);
        return std::make_unique<BinaryStream>(std::move(buffer));
    }
    if (!this->writable(code))
        return nullptr;
    // Starts from the present bytes, where createEntry starts from none.
    return committing(index, node(index).data);
}

std::unique_ptr<BinaryStream> VirtualVolume::committing(int index, const QByteArray &bytes)
{
    // The stream holds the volume, so the volume is written once the last
    // stream on it has closed.
    auto commit = [volume = shared_from_this(), index](const QByteArray &bytes) {
        // Looked up by index at commit time, since m_nodes may have grown and moved since the
        // stream was made.
        Node &entry = volume->m_nodes[size_t(index)];
        if (entry.removed)
            return QStringLiteral("The entry \"%1\" was deleted while it was open.").arg(entry.name);
        // The whole content is replaced, so of two streams writing one entry, the last to commit
        // wins.
        entry.data = bytes;
        entry.modified = Date().TotalSeconds();
        volume->m_changed = true;
        return QString();
    };
    return BinaryStream::createCommitting(std::move(commit), bytes);
}

// For entries only: the root, folders and missing names give false, as does a locked file, without
// telling which it was.
bool VirtualVolume::setCreator(const QStringList &names, const QByteArray &creator)
{
    const int index = find(names);
    int code = 0;
    if (index <= 0 || node(index).folder || !writable(code))
        return false;
    m_nodes[size_t(index)].creator = creator;
    m_changed = true;
    return true;
}

// Unlike setCreator, this takes folders and the root too.
bool VirtualVolume::setModified(const QStringList &names, double totalSeconds)
{
    const int index = find(names);
    int code = 0;
    if (index < 0 || !writable(code))
        return false;
    m_nodes[size_t(index)].modified = totalSeconds;
    m_changed = true;
    return true;
}
