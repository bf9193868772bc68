#include "storage/installModule.h"

#include "core/applicationResources.h"
#include "core/brixLibrary.h"
#include "platform/Base64.h"
#include "platform/BinaryStream.h"
#include "platform/RuntimeException.h"
#include "platform/saveFileAtomically.h"
#include "platform/SpecialFolder.h"
#include "platform/VirtualVolume.h"

#include <vector>

bool isFullinstall = false;

namespace {

// The support files of one installation are written beside their names and
// flushed to the disk together before any of them takes its name: one flush
// for the whole package instead of one per file, and a crash still leaves
// each file either whole or absent, never cut off.
class PendingFiles
{
public:
    void add(const FolderItem &source, const FolderItem &destination)
    {
        const std::unique_ptr<BinaryStream> in = source.OpenAsBinaryFile(false);
        if (!in)
            return;
        if (!m_batch.add(destination.NativePath(), in->Read(in->Length())).isEmpty())
            return;
        m_creators.push_back({destination, source.MacCreator()});
    }

    void commit()
    {
        m_batch.commit();
        for (const auto &[file, creator] : m_creators)
            if (!creator.isEmpty() && file.Exists())
                file.setMacCreator(creator);
        m_creators.clear();
    }

private:
    AtomicFileBatch m_batch;
    std::vector<std::pair<FolderItem, QString>> m_creators;
};

PendingFiles *pendingFiles = nullptr;

bool isMarked(const QString &name)
{
    return name.startsWith(QLatin1Char('#'));
}

// Folders and files alike go through one door, so the "#" rule and the
// full/partial rule hold at every level.
void installItem(const FolderItem &source, const FolderItem &destinationFolder)
{
    const FolderItem destination = destinationFolder.Child(installedName(source.Name()));
    if (source.Directory())
        installFolder(source, destination);
    else
        installFile(source, destination);
}

void installContents(const FolderItem &source, const FolderItem &destinationFolder)
{
    const std::optional<std::vector<FolderItem>> items = contents(source, QString(), true);
    if (!items)
        return;
    for (const FolderItem &item : *items)
        installItem(item, destinationFolder);
}

void restoreContents(const FolderItem &source, const FolderItem &destination)
{
    const std::optional<std::vector<FolderItem>> items = contents(source, QString(), true);
    if (!items)
        return;
    for (const FolderItem &item : *items) {
        if (item.Directory())
            vvRestoreFolder(item, destination);
        else
            vvRestoreFile(item, destination);
    }
}

} // namespace

QString installedName(const QString &packagedName)
{
    return isMarked(packagedName) ? packagedName.mid(1) : packagedName;
}

void runInstaller(const QString &package, const QString &appName, bool full)
{
    releaseInstallationPackage();
    const QString name = appName.isEmpty() ? returnAppName() : appName;
    isFullinstall = full;

    // The package is unpacked in memory and installed straight from there:
    // no work folder, and each support file is written once. The program's
    // own is decoded from the bytes the resource holds, with no text of
    // some megabytes made of it first.
    QString error;
    const std::shared_ptr<VirtualVolume> volume = VirtualVolume::fromBytes(
        package.isEmpty() ? decodeBase64Bytes(installationPackageBytes()) : DecodeBase64(package), &error);
    if (!volume)
        throw NilObjectException(QStringLiteral("The support-file package is damaged. ") + error);

    const FolderItem data = SpecialFolder::ApplicationData();
    if (data.NativePath().isEmpty())
        throw NilObjectException(QStringLiteral("No data folder for the support files."));
    const FolderItem support = data.Child(name);
    if (!support.Exists())
        support.CreateAsFolder();
    if (!support.Directory())
        return;
    PendingFiles pending;
    pendingFiles = &pending;
    try {
        installContents(volume->Root(), support);
    } catch (...) {
        pendingFiles = nullptr;
        pending.commit();
        throw;
    }
    pendingFiles = nullptr;
    pending.commit();
}

void convertFromB64(const QString &text, const FolderItem &target)
{
    // The file is written by atomic replace, so whatever stood there goes
    // only once the new package is whole.
    std::unique_ptr<BinaryStream> stream = target.CreateBinaryFile(QStringLiteral(".bin"));
    if (!stream)
        return;
    stream->Write(DecodeBase64(text));
    stream->Close();
}

void restoreVV(const FolderItem &volumeFile, const FolderItem &destination)
{
    if (!volumeFile.Exists() || !destination.Exists())
        return;
    const std::shared_ptr<VirtualVolume> volume = volumeFile.OpenAsVirtualVolume();
    if (!volume)
        throw NilObjectException(QStringLiteral("The support-file package is damaged. ") +
                                 volumeFile.LastErrorMessage());
    restoreContents(volume->Root(), destination);
}

void vvRestoreFolder(const FolderItem &source, const FolderItem &destination)
{
    const FolderItem folder = destination.Child(source.Name());
    folder.CreateAsFolder();
    restoreContents(source, folder);
}

void vvRestoreFile(const FolderItem &source, const FolderItem &destination)
{
    std::unique_ptr<BinaryStream> in = source.OpenAsBinaryFile(false);
    if (!in)
        throw NilObjectException(
            QStringLiteral("Cannot read \"%1\" in the support-file package.").arg(source.Name()));
    std::unique_ptr<BinaryStream> out = destination.Child(source.Name()).CreateBinaryFile();
    if (!out)
        throw NilObjectException(
            QStringLiteral("Cannot restore \"%1\" from the support-file package.").arg(source.Name()));
    out->Write(in->Read(in->Length()));
    out->Close();
}

void installFolder(const FolderItem &source, const FolderItem &destination)
{
    // deleteFolder removes a link as itself: a "#" folder that the user
    // replaced by a link to elsewhere loses the link, never what it names.
    if (isMarked(source.Name()))
        deleteFolder(destination);
    if (destination.Exists() && !isFullinstall)
        return;
    destination.CreateAsFolder();
    // A file or a dangling link of the user's where the folder belongs stays.
    if (!destination.Directory())
        return;
    installContents(source, destination);
}

void installFile(const FolderItem &source, const FolderItem &destination)
{
    if (isMarked(source.Name()))
        deleteFolder(destination);
    // Whatever stands at the place (a file, a folder, a link) is the user's.
    if (destination.Exists())
        return;
    if (pendingFiles)
        pendingFiles->add(source, destination);
    else
        source.CopyFileTo(destination);
}
