#pragma once

#include "platform/Date.h"

#include <functional>
#include <memory>
#include <optional>
#include <QString>
#include <QStringList>

class BinaryStream;
class TextInputStream;
class TextOutputStream;
class VirtualVolume;

// A file or folder by its path: a value, cheap to copy, that names an item
// whether or not it exists. Where the framework gave nil (no item could be
// made), the functions here give an empty std::optional.
//
// Symlinks are followed for reading and never for deleting. Item(i) resolves a
// link to its target; TrueItem(i) keeps the link as itself, and such an item
// is never a Directory, so a walk over TrueItems cannot wander out of its tree.
//
// Actions report failure by their result and by LastErrorCode, one of the
// named codes below (the classic numbers, which the document loaders show and
// test: -54 is a locked file).
//
// An item can also live inside a VirtualVolume (Root() and what is found
// below it). Such an item answers the same calls from the volume: a folder
// lists its items in the order they were made, names match without regard to
// case, it is never a link, its MacType comes from its name through the
// file-type lookup and its MacCreator is kept in the volume, its text streams
// are read-only, and it does not launch. CopyFileTo and MoveFileTo carry items
// between a volume and the disk or another volume. Its AbsolutePath is the
// container file's path followed by the item's names, which names it but
// opens nothing on disk.
class FolderItem
{
public:
    enum ErrorCode {
        kNoError = 0,
        kDiskFull = -34,
        kIOError = -36,
        kBadName = -37,
        kFileNotFound = -43,
        kFolderNotEmpty = -47,
        kFileExists = -48,
        kLocked = -54,
        // The file is not a container volume this program can read.
        kBadVolume = -60,
        kFolderNotFound = -120,
        kNotAFile = -1302,
        // Larger than the system lets a file grow (a limit set on the
        // process), though the disk has room.
        kFileTooLarge = -1309,
        kAccessDenied = -5000,
    };

    // A path as the system writes it; a relative one is taken from the
    // current folder. An empty path names nothing, and every action on it fails.
    explicit FolderItem(const QString &nativePath);

    bool operator==(const FolderItem &other) const
    {
        return m_path == other.m_path && m_volume == other.m_volume;
    }

    // A symlink exists even when what it names does not.
    bool Exists() const;
    bool Directory() const;
    // Dot-files are hidden.
    bool Visible() const;
    bool Alias() const;
    bool IsSymlink() const { return Alias(); }
    // Read-only: the permission bits keep us from writing it.
    bool Locked() const;

    QString Name() const;
    QString DisplayName() const { return Name(); }
    QString AbsolutePath() const { return m_path; }
    QString NativePath() const { return m_path; }

    // Empty for the root folder.
    std::optional<FolderItem> Parent() const;
    // The item of that name inside this folder, whether it exists or not.
    FolderItem Child(const QString &name) const;

    // The items of a folder, hidden ones included, by name without regard to
    // case so the order is the same on every machine. Item and TrueItem count
    // from 1 and give nothing outside 1...Count.
    int Count() const;
    std::optional<FolderItem> Item(int index) const;
    std::optional<FolderItem> TrueItem(int index) const;

    // Bytes in a file; 0 for a folder.
    qint64 Length() const;
    // To the second, as Date keeps time.
    Date ModificationDate() const;
    bool setModificationDate(const Date &date) const;
    // Where the file system keeps no birth time, the modification date.
    Date CreationDate() const;

    // Four-character codes ("TEXT", "RTF ") from the item's extended attributes
    // or an AppleDouble companion ("._name"), else from its extension through
    // the file-type lookup; empty when none.
    QString MacType() const;
    QString MacCreator() const;
    // Best effort: false where the file system keeps no extended attributes.
    bool setMacType(const QString &code) const;
    bool setMacCreator(const QString &code) const;

    // An extended attribute ("user.name") of the item itself: a link's own,
    // never that of what it names. Empty when it has none; false where the
    // file system keeps no extended attributes, and for items in a volume.
    QByteArray ExtendedAttribute(const char *name) const;
    bool setExtendedAttribute(const char *name, const QByteArray &value) const;
    // For tests: every extended-attribute call of items fails from now on, as
    // on a file system that keeps none (FAT, many network shares), until
    // called again with false.
    static void setExtendedAttributesFail(bool fail);

    struct TypeCodes
    {
        QString type;
        QString creator;
    };
    using TypeLookup = std::function<TypeCodes(const QString &fileName)>;
    // The file-type table answers for files without stored codes; an empty
    // lookup brings back the built-in one (".txt" is "TEXT", ".rtf" "RTF ").
    static void setTypeFromExtension(TypeLookup lookup);

    // A file, a symlink (never what it names) or an empty folder.
    bool Delete() const;
    // An existing folder is kept and counts as success.
    bool CreateAsFolder() const;
    // Into destination when it is a folder, else to destination itself; an
    // existing item is never replaced. A folder is copied with all it holds.
    bool CopyFileTo(const FolderItem &destination) const;
    // Like CopyFileTo; this item then names the moved item.
    bool MoveFileTo(const FolderItem &destination);

    // Streams, or nullptr with LastErrorCode set. A created file is written
    // when its stream closes, by atomic replace: until then the old file stays.
    std::unique_ptr<TextInputStream> OpenAsTextFile() const;
    std::unique_ptr<TextOutputStream> CreateTextFile() const;
    std::unique_ptr<TextOutputStream> AppendToTextFile() const;
    // The file type names the file-type table's row; it decides no codes here.
    std::unique_ptr<BinaryStream> CreateBinaryFile(const QString &fileType = {}) const;
    // A writable stream changes the file in place.
    std::unique_ptr<BinaryStream> OpenAsBinaryFile(bool writable = false) const;

    // Opens the item with the desktop's application for it (a folder in the
    // file manager).
    bool Launch(bool activate = true) const;

    // The file as a container volume, or nullptr with LastErrorCode set and,
    // when the file is there but damaged, LastErrorMessage saying where.
    std::shared_ptr<VirtualVolume> OpenAsVirtualVolume() const;
    // A new, empty volume written at once over this file, or nullptr.
    std::shared_ptr<VirtualVolume> CreateVirtualVolume() const;
    // The volume this item lives in; nullptr for an item on disk.
    std::shared_ptr<VirtualVolume> Volume() const { return m_volume; }

    int LastErrorCode() const { return m_lastError; }
    // Why the last action failed, where there is more to say than the code.
    QString LastErrorMessage() const { return m_lastMessage; }

private:
    friend class VirtualVolume;
    struct Listing;

    FolderItem(std::shared_ptr<VirtualVolume> volume, QStringList names);
    int volumeNode() const;
    std::optional<FolderItem> volumeEntry(int index) const;
    bool copyAcrossVolumes(const FolderItem &destination) const;

    QStringList names() const;
    std::optional<FolderItem> entry(int index, bool resolve) const;
    bool fail(int code, const QString &message = {}) const;
    bool failFromErrno() const;
    bool checkWritable(bool replacing) const;
    bool checkReadable(bool writable) const;
    template <typename Stream> std::unique_ptr<Stream> opened(std::unique_ptr<Stream> stream) const;
    QString storedCode(int field) const;
    bool storeCode(const char *attribute, const QString &code) const;

    QString m_path;
    bool m_asLink = false;
    mutable int m_lastError = kNoError;
    mutable QString m_lastMessage;
    mutable std::shared_ptr<const Listing> m_listing;
    // Set for an item inside a volume: its names below the volume's root.
    std::shared_ptr<VirtualVolume> m_volume;
    QStringList m_names;
};

// The item at a path; empty when none can be made: an empty path, or a folder
// on the way that does not exist.
std::optional<FolderItem> GetFolderItem(const QString &path);
