/*
 * Carries out work on a file or folder named by its path: listing, copying, moving, deleting,
 * reading codes and dates, and opening streams. An item lives either on disk, where m_path goes to
 * system and Qt calls, or inside a VirtualVolume, where m_names is looked up in m_volume, so
 * methods that touch the item branch on m_volume first. Outcomes pass through fail, which keeps a
 * code and message in the item and returns whether the code means success. Copies into or out of a
 * volume are built from the same public calls that callers use.
 */
#include "platform/FolderItem.h"

#include "platform/BinaryStream.h"
#include "platform/MemoryBlock.h"
#include "platform/regularFile.h"
#include "platform/RuntimeException.h"
#include "platform/saveFileAtomically.h"
#include "platform/TextEncoding.h"
#include "platform/TextInputStream.h"
#include "platform/TextOutputStream.h"
#include "platform/VirtualVolume.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr const char *kTypeAttribute = "user.quovelle.type";
constexpr const char *kCreatorAttribute = "user.quovelle.creator";
// Finder information as copied from a Mac: type, then creator, 32 bytes.
constexpr const char *kFinderInfoAttribute = "user.com.apple.FinderInfo";
constexpr quint32 kAppleDoubleMagic = 0x00051607;
constexpr quint32 kAppleDoubleFinderInfo = 9;
constexpr int kCodeLength = 4;

// The values also serve as positions: storedCode multiplies them by the code length, so type must
// stay 0 and creator 1.
enum CodeField { kTypeField = 0, kCreatorField = 1 };

// The last resort for a file that carries no codes. Case is ignored, so NOTES.TXT gives TEXT. "RTF
// " ends in a space because a code is four characters long.
FolderItem::TypeCodes builtInTypes(const QString &fileName)
{
    const QString lower = fileName.toLower();
    if (lower.endsWith(QLatin1String(".txt")))
        return {QStringLiteral("TEXT"), {}};
    if (lower.endsWith(QLatin1String(".rtf")))
        return {QStringLiteral("RTF "), {}};
    return {};
}

// A static inside the function is built on first use, so it is ready even for a caller that runs
// during program start. The reference lets setTypeFromExtension replace the lookup for every item
// at once.
FolderItem::TypeLookup &typeLookup()
{
    static FolderItem::TypeLookup lookup = builtInTypes;
    return lookup;
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Looks at a link itself, so a link whose target is gone still succeeds here, while statOf follows
// it and fails.
bool lstatOf(const QString &path, struct stat &st)
{
    return ::lstat(encoded(path).constData(), &st) == 0;
}

bool statOf(const QString &path, struct stat &st)
{
    return ::stat(encoded(path).constData(), &st) == 0;
}

// A relative path is fixed against the current directory at this moment, so a later change of
// directory does not move the item. Dots are folded by text alone: /a/b/../c becomes /a/c.
QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Every extended-attribute call goes through these, so a test can make them
// fail the way a file system without attributes (FAT, many network shares)
// makes them fail.
bool gAttributesFail = false;

ssize_t readAttribute(const QByteArray &file, const char *name, void *value, size_t size, bool followLink)
{
    if (gAttributesFail) {
        // Callers turn errno into an error code after a failure, so the pretended failure has to
        // set it as the real call would.
        errno = ENOTSUP;
        return -1;
    }
    return followLink ? ::getxattr(file.constData(), name, value, size)
                      : ::lgetxattr(file.constData(), name, value, size);
}

int writeAttribute(const QByteArray &file, const char *name, const QByteArray &value, bool followLink)
{
    if (gAttributesFail) {
        errno = ENOTSUP;
        return -1;
    }
    return followLink ? ::setxattr(file.constData(), name, value.constData(), size_t(value.size()), 0)
                      : ::lsetxattr(file.constData(), name, value.constData(), size_t(value.size()), 0);
}

int removeAttribute(const QByteArray &file, const char *name)
{
    if (gAttributesFail) {
        errno = ENOTSUP;
        return -1;
    }
    return ::removexattr(file.constData(), name);
}

// Asks twice: a call without a buffer returns the size, the second fetches the bytes. If the value
// shrinks in between, only the bytes received are kept; if it grows, the second call fails. A
// missing, empty or unreadable attribute gives an empty array alike.
QByteArray attribute(const QString &path, const char *name, bool followLink = true)
{
    const QByteArray file = encoded(path);
    const ssize_t size = readAttribute(file, name, nullptr, 0, followLink);
    if (size <= 0)
        return {};
    QByteArray value(size, '\0');
    const ssize_t got = readAttribute(file, name, value.data(), size_t(value.size()), followLink);
    return got > 0 ? value.left(got) : QByteArray();
}

// Anything but exactly four bytes, or four zero bytes, counts as no code, which lets storedCode go
// on to its next source.
QString codeOf(const QByteArray &bytes)
{
    if (bytes.size() != kCodeLength || bytes == QByteArray(kCodeLength, '\0'))
        return {};
    return decodeText(bytes, TextEncoding::MacRoman);
}

// The Finder information of an AppleDouble companion, as file servers and
// archivers write it beside a file copied from a Mac.
QByteArray appleDoubleFinderInfo(const QString &companion)
{
    QFile file(companion);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    try {
        const MemoryBlock block(file.read(64 * 1024));
        if (block.UInt32Value(0) != kAppleDoubleMagic)
            return {};
        const int entries = block.UInt16Value(24);
        for (int i = 0; i < entries; ++i) {
            // The entry table follows a 26-byte header, and each entry takes 12 bytes: id, offset
            // and length. Entry 2 therefore starts at 26 + 24 = 50, with its offset field at 54.
            // The Finder information begins with type and creator, so eight bytes are enough.
            const qsizetype at = 26 + 12 * i;
            if (block.UInt32Value(at) == kAppleDoubleFinderInfo)
                return block.StringValue(block.UInt32Value(at + 4), 2 * kCodeLength);
        }
    } catch (const OutOfBoundsException &) {
        // A cut-off companion holds no codes.
    }
    return {};
}

// Several system errors can share one code, and one not listed becomes kIOError. EEXIST is read as
// a name already taken; Delete treats it differently, because there it speaks of a folder's
// contents.
int errorCodeFor(int error)
{
    switch (error) {
    case 0:
        return FolderItem::kNoError;
    case ENOENT:
        return FolderItem::kFileNotFound;
    case ENOTDIR:
        return FolderItem::kFolderNotFound;
    case ENOTEMPTY:
        return FolderItem::kFolderNotEmpty;
    case EEXIST:
        return FolderItem::kFileExists;
    case EACCES:
    case EPERM:
    case EROFS:
        return FolderItem::kLocked;
    case EISDIR:
        return FolderItem::kNotAFile;
    case ENOSPC:
    case EDQUOT:
        return FolderItem::kDiskFull;
    case EFBIG:
        return FolderItem::kFileTooLarge;
    default:
        return FolderItem::kIOError;
    }
}

// Removes a tree without following a symlink out of it.
bool removeTree(const QString &path)
{
    struct stat st;
    if (!lstatOf(path, st))
        return false;
    if (S_ISDIR(st.st_mode)) {
        // Hidden and System bring in dot files and broken links. A name left out of this list
        // would stay behind and make the rmdir below fail.
        const QStringList names =
            QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &name : names)
            if (!removeTree(path + QLatin1Char('/') + name))
                return false;
        // rmdir takes only an empty folder, so the contents go first. A failure on the way leaves
        // the tree partly removed.
        return ::rmdir(encoded(path).constData()) == 0;
    }
    return ::unlink(encoded(path).constData()) == 0;
}

// Failures to write are ignored, so a copy onto a file system without attributes still succeeds
// and merely loses its codes.
void copyCodes(const QString &from, const QString &to)
{
    for (const char *name : {kTypeAttribute, kCreatorAttribute, kFinderInfoAttribute}) {
        const QByteArray value = attribute(from, name);
        if (!value.isEmpty())
            writeAttribute(encoded(to), name, value, true);
    }
}

// Copies an item that does not exist at the target yet; links inside a copied
// folder stay links.
bool copyTree(const QString &from, const QString &to, bool followLink)
{
    struct stat st;
    // followLink matters for the top item only, as the recursion passes false. When it is true,
    // stat reports the target, so the link branch below is not reached.
    if (!(followLink ? statOf(from, st) : lstatOf(from, st)))
        return false;
    if (S_ISLNK(st.st_mode))
        return QFile::link(QFile::symLinkTarget(from), to);
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) {
        // A pipe or a device has no contents to copy, and reading one may
        // never end.
        errno = EINVAL;
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        // The mask keeps the permission bits and drops those that tell the kind of file. The
        // process's umask still applies to the new folder.
        if (::mkdir(encoded(to).constData(), st.st_mode & 07777) != 0)
            return false;
        const QStringList names =
            QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &name : names)
            if (!copyTree(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name, false))
                return false;
        return true;
    }
    // QFile::copy does not overwrite, so a file that has appeared at the target since the caller's
    // check makes this fail.
    if (!QFile::copy(from, to))
        return false;
    copyCodes(from, to);
    return true;
}

// Uses the wall clock because names() compares the result with a file time.
timespec now()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return t;
}

bool sameTime(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

// A folder's names, kept while the folder's modification time says nothing
// changed. A listing taken within a second of the last change is not kept:
// the file system's clock is coarse, and a change in the same tick would not
// move the time.
struct FolderItem::Listing
{
    QStringList names;
    timespec modified;
};

FolderItem::FolderItem(const QString &nativePath) : m_path(cleanAbsolute(nativePath))
{
}

// Members are initialised in the order the class declares them, whatever the order here. m_path
// must therefore be declared before m_volume and m_names, or it would be built from arguments
// already moved away.
FolderItem::FolderItem(std::shared_ptr<VirtualVolume> volume, QStringList names)
    : m_path(volume->path() + QLatin1Char('/') + names.join(QLatin1Char('/'))), m_volume(std::move(volume)),
      m_names(std::move(names))
{
}

// The names are looked up anew on each call and no node number is kept, so the item stays usable
// while entries come and go. A negative result means the entry is not there, and callers must test
// for it before using node().
int FolderItem::volumeNode() const
{
    return m_volume->find(m_names);
}

// index counts from 1, so 1 is children[0]; zero, negative numbers and numbers past the last child
// give nothing.
std::optional<FolderItem> FolderItem::volumeEntry(int index) const
{
    const int node = volumeNode();
    if (node < 0 || index < 1)
        return std::nullopt;
    const auto &children = m_volume->node(node).children;
    if (size_t(index) > children.size())
        return std::nullopt;
    return FolderItem(m_volume, m_names + QStringList{m_volume->node(children[size_t(index - 1)]).name});
}

// Only the folder around the item has to exist, not the item: with /tmp present, /tmp/new.txt is
// accepted but /tmp/nowhere/new.txt is not. The root has no parent and passes.
std::optional<FolderItem> GetFolderItem(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    FolderItem item(path);
    const auto parent = item.Parent();
    if (parent && !parent->Directory())
        return std::nullopt;
    return item;
}

bool FolderItem::Exists() const
{
    if (m_volume)
        return volumeNode() >= 0;
    struct stat st;
    return lstatOf(m_path, st);
}

bool FolderItem::Directory() const
{
    if (m_volume) {
        const int node = volumeNode();
        return node >= 0 && m_volume->node(node).folder;
    }
    struct stat st;
    // An item from TrueItem stands for the link itself, so a link to a folder is not a folder
    // here. This keeps recursive copying and deleting from walking through the link into another
    // tree.
    if (m_asLink && lstatOf(m_path, st) && S_ISLNK(st.st_mode))
        return false;
    return statOf(m_path, st) && S_ISDIR(st.st_mode);
}

bool FolderItem::Visible() const
{
    return !Name().startsWith(QLatin1Char('.'));
}

bool FolderItem::Alias() const
{
    if (m_volume)
        return false;
    struct stat st;
    return lstatOf(m_path, st) && S_ISLNK(st.st_mode);
}

bool FolderItem::Locked() const
{
    // An entry has no lock of its own and takes that of the file holding the volume. A volume
    // without a path counts as unlocked.
    if (m_volume)
        return !m_volume->path().isEmpty() && isLockedPath(m_volume->path());
    return isLockedPath(m_path);
}

QString FolderItem::Name() const
{
    if (m_volume) {
        const int node = volumeNode();
        // What falls through is named without a stored entry: with no names the item is the volume
        // and is called after its file, and a missing entry goes by the last name asked for.
        if (node > 0)
            return m_volume->node(node).name;
        return m_names.isEmpty() ? QFileInfo(m_volume->path()).fileName() : m_names.last();
    }
    return QFileInfo(m_path).fileName();
}

// In a volume, the names a, b lead to a, then to the volume itself, then to nothing: the chain
// does not continue into the disk folder that holds the volume's file.
std::optional<FolderItem> FolderItem::Parent() const
{
    if (m_volume) {
        if (m_names.isEmpty())
            return std::nullopt;
        return FolderItem(m_volume, m_names.mid(0, m_names.size() - 1));
    }
    if (m_path == QLatin1String("/"))
        return std::nullopt;
    return FolderItem(QFileInfo(m_path).path());
}

FolderItem FolderItem::Child(const QString &name) const
{
    if (m_volume)
        return FolderItem(m_volume, m_names + QStringList{name});
    return FolderItem(m_path + QLatin1Char('/') + name);
}

QStringList FolderItem::names() const
{
    struct stat st;
    if (!Directory() || !statOf(m_path, st)) {
        m_listing.reset();
        return {};
    }
    if (m_listing && sameTime(m_listing->modified, st.st_mtim))
        return m_listing->names;

    // The folder's time was read before this listing. A change made while listing gives the folder
    // a newer time than the one kept, so the next call lists again.
    QStringList names = QDir(m_path).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    // Case is ignored first and decides only between names that are otherwise equal, such as
    // readme and README. The order has to be complete, since callers reach entries by index and
    // expect the same one each time.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    const timespec taken = now();
    // Whole seconds are compared: a folder changed at second 100 and listed at 101 is not kept,
    // but one listed at 102 is.
    if (taken.tv_sec - st.st_mtim.tv_sec > 1)
        m_listing = std::make_shared<const Listing>(Listing{names, st.st_mtim});
    else
        m_listing.reset();
    return names;
}

int FolderItem::Count() const
{
    if (m_volume) {
        const int node = volumeNode();
        return node >= 0 ? int(m_volume->node(node).children.size()) : 0;
    }
    // Counting always reads the folder again. The Item or TrueItem calls that follow in a loop can
    // then use the listing made here, as long as it was old enough to keep.
    m_listing.reset();
    return int(names().size());
}

std::optional<FolderItem> FolderItem::entry(int index, bool resolve) const
{
    if (m_volume)
        return volumeEntry(index);
    const QStringList list = names();
    if (index < 1 || index > list.size())
        return std::nullopt;
    FolderItem item = Child(list[index - 1]);
    // The mark makes Directory and CopyFileTo treat the item as a link if it is one.
    if (!resolve) {
        item.m_asLink = true;
        return item;
    }
    if (item.Alias()) {
        const QFileInfo info(item.m_path);
        // The canonical path is empty when the link's target is missing. The plain link target is
        // used then, so the caller still gets an item, though one that does not exist.
        const QString canonical = info.canonicalFilePath();
        return FolderItem(canonical.isEmpty() ? info.symLinkTarget() : canonical);
    }
    return item;
}

std::optional<FolderItem> FolderItem::Item(int index) const
{
    return entry(index, true);
}

std::optional<FolderItem> FolderItem::TrueItem(int index) const
{
    return entry(index, false);
}

// Links are followed to the file they name. Folders, missing items and devices all report 0.
qint64 FolderItem::Length() const
{
    if (m_volume) {
        const int node = volumeNode();
        return node >= 0 ? qint64(m_volume->node(node).data.size()) : 0;
    }
    struct stat st;
    return statOf(m_path, st) && S_ISREG(st.st_mode) ? qint64(st.st_size) : 0;
}

Date FolderItem::ModificationDate() const
{
    if (m_volume) {
        const int node = volumeNode();
        // A missing entry gives a date made from an invalid QDateTime, which is also what a
        // missing file on disk gives below.
        return node >= 0 ? Date::FromTotalSeconds(m_volume->node(node).modified) : Date(QDateTime());
    }
    return Date(QFileInfo(m_path).lastModified());
}

bool FolderItem::setModificationDate(const Date &date) const
{
    if (m_volume) {
        if (!Exists())
            return fail(kFileNotFound);
        return fail(m_volume->setModified(m_names, date.TotalSeconds()) ? kNoError : kLocked);
    }
    timespec times[2];
    times[0].tv_sec = 0;
    // Leaves the access time as it is. The new modification time is in whole seconds, so any
    // fraction in the date is dropped.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(date.ToQDateTime().toSecsSinceEpoch());
    times[1].tv_nsec = 0;
    if (::utimensat(AT_FDCWD, encoded(m_path).constData(), times, 0) != 0)
        return failFromErrno();
    return fail(kNoError);
}

Date FolderItem::CreationDate() const
{
    if (m_volume) {
        const int node = volumeNode();
        return node >= 0 ? Date::FromTotalSeconds(m_volume->node(node).created) : Date(QDateTime());
    }
    const QFileInfo info(m_path);
    const QDateTime birth = info.birthTime();
    // Some file systems record no birth time, and the last modification stands in for it.
    return Date(birth.isValid() ? birth : info.lastModified());
}

// Sources are tried in order: the item's own attribute, the Finder information attribute, the
// companion file, and last the lookup by name. An empty code at one step leads to the next.
// Folders have no codes.
QString FolderItem::storedCode(int field) const
{
    if (Directory())
        return {};
    if (m_volume) {
        const int node = volumeNode();
        // A volume entry keeps only a creator, so its type comes from the lookup even when a
        // creator is stored.
        const QString kept = node > 0 ? codeOf(m_volume->node(node).creator) : QString();
        if (field == kCreatorField && !kept.isEmpty())
            return kept;
        const TypeCodes codes = typeLookup()(Name());
        return field == kTypeField ? codes.type : codes.creator;
    }
    const QString own = codeOf(attribute(m_path, field == kTypeField ? kTypeAttribute : kCreatorAttribute));
    if (!own.isEmpty())
        return own;
    QByteArray finderInfo = attribute(m_path, kFinderInfoAttribute);
    // Fewer than eight bytes cannot hold both codes. The companion of Report is ._Report in the
    // same folder; it is read only when the attribute is too short, not when a code inside it is
    // blank.
    if (finderInfo.size() < 2 * kCodeLength) {
        const auto parent = Parent();
        if (parent)
            finderInfo = appleDoubleFinderInfo(parent->Child(QStringLiteral("._") + Name()).m_path);
    }
    if (finderInfo.size() >= 2 * kCodeLength) {
        // Type is bytes 0 to 3 and creator bytes 4 to 7.
        const QString code = codeOf(finderInfo.mid(field * kCodeLength, kCodeLength));
        if (!code.isEmpty())
            return code;
    }
    const TypeCodes codes = typeLookup()(Name());
    return field == kTypeField ? codes.type : codes.creator;
}

bool FolderItem::storeCode(const char *name, const QString &code) const
{
    const QByteArray file = encoded(m_path);
    if (code.isEmpty()) {
        // ENODATA says the attribute was not there to begin with, so clearing a code twice
        // succeeds both times.
        if (removeAttribute(file, name) != 0 && errno != ENODATA)
            return failFromErrno();
        return fail(kNoError);
    }
    bool ok = true;
    const QByteArray bytes = encodeText(code, TextEncoding::MacRoman, &ok);
    // The code is checked before the file is touched. "RTF" is refused for having three bytes,
    // while "RTF " passes.
    if (!ok || bytes.size() != kCodeLength)
        return false;
    if (writeAttribute(file, name, bytes, true) != 0)
        return failFromErrno();
    return fail(kNoError);
}

// Works on a link itself, unlike the type and creator codes, which are read and written through
// the link.
QByteArray FolderItem::ExtendedAttribute(const char *name) const
{
    if (m_volume)
        return {};
    return attribute(m_path, name, false);
}

bool FolderItem::setExtendedAttribute(const char *name, const QByteArray &value) const
{
    if (m_volume)
        return false;
    if (writeAttribute(encoded(m_path), name, value, false) != 0)
        return failFromErrno();
    return fail(kNoError);
}

// The switch holds for the whole process, so it stays on for every item until it is called again
// with false.
void FolderItem::setExtendedAttributesFail(bool fail)
{
    gAttributesFail = fail;
}

QString FolderItem::MacType() const
{
    return storedCode(kTypeField);
}

QString FolderItem::MacCreator() const
{
    return storedCode(kCreatorField);
}

bool FolderItem::setMacType(const QString &code) const
{
    // A volume keeps no type: its entries take theirs from their names.
    if (m_volume)
        return false;
    return storeCode(kTypeAttribute, code);
}

bool FolderItem::setMacCreator(const QString &code) const
{
    if (m_volume) {
        bool ok = true;
        const QByteArray bytes = encodeText(code, TextEncoding::MacRoman, &ok);
        // An empty code passes the check, as it does in storeCode, where it means removal.
        if (!ok || (!bytes.isEmpty() && bytes.size() != kCodeLength))
            return false;
        return fail(m_volume->setCreator(m_names, bytes) ? kNoError : kIOError);
    }
    return storeCode(kCreatorAttribute, code);
}

// An empty lookup brings back the built-in one. The change reaches items that already exist, as
// codes are looked up on each request.
void FolderItem::setTypeFromExtension(TypeLookup lookup)
{
    typeLookup() = lookup ? std::move(lookup) : TypeLookup(builtInTypes);
}

// Success comes through here too, so an earlier error does not linger after a call that worked.
// The result is true only for kNoError, which lets callers return it directly.
bool FolderItem::fail(int code, const QString &message) const
{
    m_lastError = code;
    m_lastMessage = message;
    return code == kNoError;
}

// Has to follow the failing call at once, because other calls in between may change errno.
bool FolderItem::failFromErrno() const
{
    return fail(errorCodeFor(errno));
}

bool FolderItem::Delete() const
{
    if (m_volume) {
        int code = kNoError;
        return fail(m_volume->removeItem(m_names, code) ? kNoError : code);
    }
    struct stat st;
    if (!lstatOf(m_path, st))
        return failFromErrno();
    const QByteArray path = encoded(m_path);
    // lstat does not see a link to a folder as a folder, so the link is unlinked and its target
    // stays. A real folder must already be empty.
    const int result = S_ISDIR(st.st_mode) ? ::rmdir(path.constData()) : ::unlink(path.constData());
    // rmdir may report a folder with contents as EEXIST instead of ENOTEMPTY. Without this case it
    // would come out as kFileExists.
    if (result != 0)
        return fail(errno == EEXIST ? kFolderNotEmpty : errorCodeFor(errno));
    m_listing.reset();
    return fail(kNoError);
}

bool FolderItem::CreateAsFolder() const
{
    if (m_volume) {
        const int node = volumeNode();
        if (node >= 0)
            return fail(m_volume->node(node).folder ? kNoError : kFileExists);
        int code = kNoError;
        return fail(m_volume->makeItem(m_names, true, code) >= 0 ? kNoError : code);
    }
    if (::mkdir(encoded(m_path).constData(), 0777) == 0)
        return fail(kNoError);
    // A folder already there counts as success, as it does in a volume; any other item of that
    // name is an error.
    if (errno == EEXIST && Directory())
        return fail(kNoError);
    return failFromErrno();
}

namespace {

// Copying /a/x.txt to an existing folder /b gives /b/x.txt. If /b is not a folder, the destination
// is taken as the full new name.
QString destinationPath(const FolderItem &source, const FolderItem &destination)
{
    return destination.Directory() ? destination.Child(source.Name()).AbsolutePath()
                                   : destination.AbsolutePath();
}

// A copy into or out of a volume goes through the items' own calls, as a
// folder on disk and a folder in a volume answer them alike.
bool copyThroughItems(const FolderItem &from, const FolderItem &to)
{
    if (from.Directory()) {
        if (!to.CreateAsFolder())
            return false;
        for (int i = 1; i <= from.Count(); ++i) {
            // TrueItem does not resolve links, so the walk cannot leave the tree or circle back
            // through one.
            const auto item = from.TrueItem(i);
            if (item && !copyThroughItems(*item, to.Child(item->Name())))
                return false;
        }
        return true;
    }
    const auto in = from.OpenAsBinaryFile(false);
    const auto out = to.CreateBinaryFile(from.MacType());
    if (!in || !out)
        return false;
    out->Write(in->Read(in->Length()));
    // The result of Close decides whether this file counts as copied. The creator is set only
    // after it, once the writing is over.
    if (!out->Close())
        return false;
    // Only a creator coming from a volume is carried over here, and failing to store it does not
    // fail the copy.
    if (from.Volume() && !from.MacCreator().isEmpty())
        to.setMacCreator(from.MacCreator());
    return true;
}

bool deleteThroughItems(const FolderItem &item)
{
    // Counting down keeps the remaining indexes valid. With three entries, removing 1 first would
    // move the others to 1 and 2, and a step on to 2 would skip one.
    for (int i = item.Directory() ? item.Count() : 0; i >= 1; --i) {
        const auto inner = item.TrueItem(i);
        if (inner && !deleteThroughItems(*inner))
            return false;
    }
    return item.Delete();
}

} // namespace

bool FolderItem::copyAcrossVolumes(const FolderItem &destination) const
{
    const FolderItem target = destination.Directory() ? destination.Child(Name()) : destination;
    if (target.Exists())
        return fail(kFileExists);
    const auto parent = target.Parent();
    if (!parent || !parent->Directory())
        return fail(kFolderNotFound);
    if (!copyThroughItems(*this, target)) {
        // Nothing was at the target before the copy began, so what is there now is the unfinished
        // copy and can go.
        deleteThroughItems(target);
        return fail(kIOError);
    }
    return fail(kNoError);
}

bool FolderItem::CopyFileTo(const FolderItem &destination) const
{
    if (!Exists())
        return fail(kFileNotFound);
    if (m_volume || destination.m_volume)
        return copyAcrossVolumes(destination);
    if (!Directory() && !notRegularFile(m_path).isEmpty())
        return fail(kNotAFile);
    const QString target = destinationPath(*this, destination);
    if (FolderItem(target).Exists())
        return fail(kFileExists);
    if (!QFileInfo(target).dir().exists())
        return fail(kFolderNotFound);
    // A value left from an earlier call would otherwise be reported as the cause. If the copy
    // fails and errno is still 0, the error becomes kIOError.
    errno = 0;
    // An item from TrueItem that is a link is copied as a link; any other is copied as what it
    // points to.
    if (!copyTree(m_path, target, !m_asLink))
        return fail(errno ? errorCodeFor(errno) : kIOError);
    return fail(kNoError);
}

bool FolderItem::MoveFileTo(const FolderItem &destination)
{
    if (!Exists())
        return fail(kFileNotFound);
    if (m_volume || destination.m_volume) {
        // The target is settled before copying. Moving folder a to a new name b creates b, and
        // asking afterwards whether b is a folder would give b/a.
        const FolderItem target = destination.Directory() ? destination.Child(Name()) : destination;
        if (!copyAcrossVolumes(destination))
            return false;
        if (m_volume)
            deleteThroughItems(*this);
        else
            removeTree(m_path);
        *this = target;
        // The assignment replaces the whole item, its last error included, so success is recorded
        // after it.
        return fail(kNoError);
    }
    const QString target = destinationPath(*this, destination);
    // rename replaces an existing file without asking, so the target is checked first.
    if (FolderItem(target).Exists())
        return fail(kFileExists);
    if (::rename(encoded(m_path).constData(), encoded(target).constData()) != 0) {
        if (errno != EXDEV)
            return failFromErrno();
        // Another file system: copy, and remove the original only once the
        // copy is whole.
        errno = 0;
        if (!copyTree(m_path, target, false)) {
            // The cause is saved before the cleanup, whose own calls may change errno.
            const int code = errno ? errorCodeFor(errno) : kIOError;
            removeTree(target);
            return fail(code);
        }
        removeTree(m_path);
    }
    // The item follows the file to its new place. A moved link is from now on seen through to its
    // target.
    m_path = target;
    m_asLink = false;
    m_listing.reset();
    return fail(kNoError);
}

// Only looks and changes nothing on disk. The order decides which error the caller gets: not a
// file, then no folder, then locked.
bool FolderItem::checkWritable(bool replacing) const
{
    if (!notRegularFile(m_path).isEmpty())
        return fail(kNotAFile);
    const auto parent = Parent();
    if (!parent || !parent->Directory())
        return fail(kFolderNotFound);
    // A replaced file is made anew in its folder; an appended one only grows.
    const bool folderMatters = replacing || !Exists();
    if (Locked() || (folderMatters && parent->Locked()))
        return fail(kLocked);
    return fail(kNoError);
}

// Opening an existing file: the checks come first, so the error says why.
template <typename Stream> std::unique_ptr<Stream> FolderItem::opened(std::unique_ptr<Stream> stream) const
{
    // The checks have already ruled out the usual causes, so a stream that still did not open is
    // put down to access.
    fail(stream ? kNoError : kAccessDenied);
    return stream;
}

bool FolderItem::checkReadable(bool writable) const
{
    if (!Exists())
        return fail(kFileNotFound);
    if (!notRegularFile(m_path).isEmpty())
        return fail(kNotAFile);
    // A lock stands in the way of writing only; a locked file can still be read.
    if (writable && Locked())
        return fail(kLocked);
    return fail(kNoError);
}

std::unique_ptr<TextInputStream> FolderItem::OpenAsTextFile() const
{
    if (m_volume) {
        const int node = volumeNode();
        if (node < 0) {
            fail(kFileNotFound);
            return nullptr;
        }
        if (m_volume->node(node).folder) {
            fail(kNotAFile);
            return nullptr;
        }
        fail(kNoError);
        // An entry has no path of its own to open, so the stream is given the bytes held in its
        // node.
        return std::make_unique<TextInputStream>(m_volume->node(node).data);
    }
    if (!checkReadable(false))
        return nullptr;
    return opened(TextInputStream::open(m_path));
}

std::unique_ptr<TextOutputStream> FolderItem::CreateTextFile() const
{
    if (m_volume) {
        fail(kIOError, QStringLiteral("Entries of a volume are written as binary files."));
        return nullptr;
    }
    if (!checkWritable(true))
        return nullptr;
    return std::make_unique<TextOutputStream>(m_path, TextOutputStream::Mode::Replace);
}

std::unique_ptr<TextOutputStream> FolderItem::AppendToTextFile() const
{
    if (m_volume) {
        fail(kIOError, QStringLiteral("Entries of a volume are written as binary files."));
        return nullptr;
    }
    // Passing false means that a locked folder does not stop appending to a file already in it.
    if (!checkWritable(false))
        return nullptr;
    return std::make_unique<TextOutputStream>(m_path, TextOutputStream::Mode::Append);
}

std::unique_ptr<BinaryStream> FolderItem::CreateBinaryFile(const QString &) const
{
    if (m_volume) {
        int code = kNoError;
        // The volume gives its reason through code, which is used only when no stream comes back.
        auto stream = m_volume->createEntry(m_names, code);
        fail(stream ? kNoError : code);
        return stream;
    }
    if (!checkWritable(true))
        return nullptr;
    return BinaryStream::create(m_path);
}

std::unique_ptr<BinaryStream> FolderItem::OpenAsBinaryFile(bool writable) const
{
    if (m_volume) {
        int code = kNoError;
        auto stream = m_volume->openEntry(m_names, writable, code);
        fail(stream ? kNoError : code);
        return stream;
    }
    if (!checkReadable(writable))
        return nullptr;
    return opened(BinaryStream::open(m_path, writable));
}

bool FolderItem::Launch(bool) const
{
    // The desktop opens files by path, and an entry inside a volume has none to offer.
    if (m_volume)
        return fail(kIOError);
    if (!Exists())
        return fail(kFileNotFound);
    // Success means the request was handed to the desktop, not that a program has shown the file.
    return fail(QDesktopServices::openUrl(QUrl::fromLocalFile(m_path)) ? kNoError : kIOError);
}

std::shared_ptr<VirtualVolume> FolderItem::OpenAsVirtualVolume() const
{
    if (m_volume) {
        fail(kNotAFile);
        return nullptr;
    }
    if (!checkReadable(false))
        return nullptr;
    QString error;
    auto volume = VirtualVolume::open(m_path, &error);
    if (!volume) {
        // A readable file that did not open is put down to its contents, an unreadable one to
        // access. The volume's own message is kept in both cases.
        fail(QFileInfo(m_path).isReadable() ? kBadVolume : kAccessDenied, error);
        return nullptr;
    }
    fail(kNoError);
    return volume;
}

std::shared_ptr<VirtualVolume> FolderItem::CreateVirtualVolume() const
{
    if (m_volume) {
        fail(kNotAFile);
        return nullptr;
    }
    // Creating a volume makes the file anew, so the folder must be unlocked as well as the file.
    if (!checkWritable(true))
        return nullptr;
    QString error;
    auto volume = VirtualVolume::create(m_path, &error);
    fail(volume ? kNoError : kIOError, error);
    return volume;
}
