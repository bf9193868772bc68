#pragma once

#include "platform/FolderItem.h"

#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>

// A classic Mac resource fork read from its published layout: a header, the
// resource data and the resource map with its type list, reference lists and
// name list, all big-endian. Types are four-character codes, names Pascal
// strings in Mac Roman. Everything read is checked against the bytes there
// are, so a damaged fork is refused whole rather than read past its end.
//
// Linux keeps no forks, so a Mac file's fork arrives beside it or wrapped
// around it; Locate finds it in the places Mac files bring it along.
class ResourceFork
{
public:
    struct Resource
    {
        QByteArray type; // four bytes
        qint16 id = 0;
        QByteArray name; // Mac Roman bytes; empty for an unnamed resource
        QByteArray data;
    };

    // Where a fork came from, for messages and tests.
    enum class Source {
        None,
        ExtendedAttribute,
        AppleDouble,
        MacOSXFolder,
        AppleDoubleFolder,
        MacBinary,
        AppleSingle,
        RsrcFile
    };

    // Reads a fork; nothing when the bytes are not one, with *error saying why.
    static std::optional<ResourceFork> parse(const QByteArray &fork, QString *error = nullptr);
    // The fork bytes of a file, from the first place that holds one: the
    // extended attribute a Mac copy leaves, an AppleDouble companion
    // ("._name", also under "__MACOSX/" after unzipping, or ".AppleDouble/name"
    // on file servers), the file itself as MacBinary or AppleSingle, or a
    // "name.rsrc" beside it. Nothing when none holds one.
    static std::optional<QByteArray> Locate(const FolderItem &file, Source *source = nullptr);
    // The fork of the file, read; nothing when none can be found or read.
    static std::optional<ResourceFork> Open(const FolderItem &file, QString *error = nullptr);
    // The length of the file's fork in bytes; 0 without one.
    static qint64 ForkLength(const FolderItem &file);
    // The type code a MacBinary or AppleSingle file names for what it wraps;
    // empty for other files.
    static QString wrappedMacType(const FolderItem &file);

    // How many resources of the type there are; a type text longer than four
    // characters is known by its first four ("PRINTING" is "PRIN").
    int ResourceCount(const QString &type) const;
    // The name of the resource at a 0-based index in the fork's own order,
    // decoded from Mac Roman; empty outside the range.
    QString ResourceName(const QString &type, int index) const;
    QByteArray rawResourceName(const QString &type, int index) const;
    // The bytes of the resource at a 0-based index, counted as for its name;
    // empty outside the range.
    QByteArray resourceData(const QString &type, int index) const;
    // The bytes of the first resource of that type and name; empty when none.
    QByteArray GetNamedResource(const QString &type, const QString &name) const;
    QByteArray getRawNamedResource(const QString &type, const QByteArray &name) const;
    // The first resource of that name in any type, for codes whose spelling
    // differs from one writer to the next.
    QByteArray findNamedResource(const QString &name) const;
    // Nothing to release: the fork was read whole.
    void Close() {}

    // Every resource, in the fork's own order of types and references.
    QList<Resource> resources() const;

    // A fork of these resources in the published layout.
    static QByteArray write(const QList<Resource> &resources);
    // An AppleDouble companion holding Finder information and the fork.
    static QByteArray appleDouble(const QByteArray &fork, const QString &macType, const QString &macCreator);
    // A MacBinary II file wrapping a data fork and a resource fork.
    static QByteArray macBinary(const QString &name, const QByteArray &dataFork, const QByteArray &fork,
                                const QString &macType, const QString &macCreator);

private:
    // A resource as offsets into the fork: references that share data cost
    // no copy, however many a damaged map holds.
    struct Entry
    {
        QByteArray type;
        qint16 id = 0;
        QByteArray name;
        qsizetype offset = 0;
        qsizetype length = 0;
    };
    static QByteArray typeCode(const QString &type);
    QByteArray dataOf(const Entry &entry) const { return m_fork.mid(entry.offset, entry.length); }
    QByteArray m_fork;
    QList<Entry> m_entries;
};
