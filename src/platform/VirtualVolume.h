#pragma once

#include "platform/FolderItem.h"

#include <memory>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

class BinaryStream;

// One file that holds a tree of named folders and entries. Its items are
// FolderItems (Root() and what is found below it), so code that walks a
// folder on disk walks a volume the same way. Items are listed in the order
// they were created; an entry whose content is replaced keeps its place.
//
// The volume is kept in memory. Changes reach the container file, by atomic
// replace, on Flush() or when the last handle lets go of the volume: the
// VirtualVolume itself, an item inside it or a stream on one of its entries.
//
// The container file, all numbers big-endian:
//   "VFSv", Int32 format version (1), then blocks back to back.
//   A block: "BlkS", Int32 id, Int32 segment number, Double block size (all
//   of the block, both tags included), Double file position of the next
//   segment (0: none), the block's data, NUL padding up to the block size
//   less 4, "BlkE".
//   The first block is the header (id 0, segment 0): Int32 count of all
//   blocks, Int32 kept as 0 and ignored.
//   An item block (segment 0): Double size, 4 bytes of Mac creator (NULs:
//   none), Int32 id of the parent folder (0: the root), Double creation and
//   modification dates (Date's TotalSeconds), 234 bytes of name, then as much
//   of the entry's bytes as fit. A folder is an item whose size is -1.
//   Further segments of an entry (segment 1, 2, ... under the entry's id)
//   hold bytes only; the last one is filled up to the entry's size.
//   The block map (segment 0, data beginning "BMap"): Int32 count, then per
//   other block Double file position, Int32 id, Int32 segment number.
//   Ids count the items from 1 in the order of their blocks, anew at every
//   write; the map takes the id after the last.
// Blocks are written 512 bytes long (the map as many times that as it needs)
// and read at any size. Names are written as UTF-8 padded with NULs, and read
// as UTF-8 when they are valid UTF-8, else as Mac Roman; a name that would not
// fit the field in UTF-8 is refused, so every volume read can be written back.
// Items are listed in the order of their blocks in the file.
//
// Reading trusts nothing: every size, count and position is checked against
// the bytes there are, a segment chain must climb one segment number a step
// (so it cannot loop), folders may not contain themselves, and names must be
// usable and distinct within a folder. A file that fails any of this is
// refused whole, with a message naming the first fault; a segment no entry
// reaches is ignored.
class VirtualVolume : public std::enable_shared_from_this<VirtualVolume>
{
public:
    ~VirtualVolume();
    VirtualVolume(const VirtualVolume &) = delete;
    VirtualVolume &operator=(const VirtualVolume &) = delete;

    // The volume in a container file; nullptr with *error (a sentence) when
    // the file cannot be read as one.
    static std::shared_ptr<VirtualVolume> open(const QString &path, QString *error = nullptr);
    // A new, empty volume, written at once over whatever is at path; nullptr
    // with *error when it cannot be written.
    static std::shared_ptr<VirtualVolume> create(const QString &path, QString *error = nullptr);
    // A volume read from bytes that belongs to no file: it can be changed,
    // and Flush() keeps the changes in memory only.
    static std::shared_ptr<VirtualVolume> fromBytes(const QByteArray &bytes, QString *error = nullptr);

    FolderItem Root();
    // The container file; empty for a volume from bytes.
    QString path() const { return m_path; }
    // The container file's bytes as this volume would write them now.
    QByteArray toBytes() const;
    // Writes what changed; an error text, empty on success (or when nothing
    // changed).
    QString Flush();

private:
    friend class FolderItem;

    struct Node
    {
        QString name;
        int parent = -1;
        bool folder = false;
        bool removed = false;
        QByteArray data;
        QByteArray creator;
        double created = 0;
        double modified = 0;
        std::vector<int> children;
        // A folder's children by their case-folded names, so that finding
        // an item costs the same in a folder of ten entries or of ten thousand.
        QHash<QString, int> childByName;
    };

    explicit VirtualVolume(QString path);
    static std::shared_ptr<VirtualVolume> finished(std::shared_ptr<VirtualVolume> volume,
                                                   const QString &fault, QString *error);
    QString load(const QByteArray &bytes);

    // What FolderItem asks of the volume, by an item's names below the root.
    int find(const QStringList &names) const;
    const Node &node(int index) const { return m_nodes[size_t(index)]; }
    int makeItem(const QStringList &names, bool folder, int &code);
    bool removeItem(const QStringList &names, int &code);
    std::unique_ptr<BinaryStream> createEntry(const QStringList &names, int &code);
    std::unique_ptr<BinaryStream> openEntry(const QStringList &names, bool writable, int &code);
    std::unique_ptr<BinaryStream> committing(int index, const QByteArray &bytes);
    bool setCreator(const QStringList &names, const QByteArray &creator);
    bool setModified(const QStringList &names, double totalSeconds);
    bool writable(int &code) const;

    QString m_path;
    std::vector<Node> m_nodes;
    bool m_changed = false;
};
