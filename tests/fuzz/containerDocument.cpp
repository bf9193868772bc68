// Any entries may sit in a container document. The input is cut at each
// byte 0xFF into the entries' bytes: the settings entries in a fixed order,
// then section and style entries in turn; its first byte picks format 1.0 or
// 1.1. Loading must open the document (every section with styled text that
// matches its text) or refuse it with a message, and importing its styles
// must add styles or say why not, never fault.
#include "documentWindowSetup.h"

#include "platform/BinaryStream.h"
#include "platform/VirtualVolume.h"
#include "storage/containerModule.h"
#include "storage/fileModule.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

const std::array<const char *, 10> kSettings = {
    "windowinfo.bin",        "textbackgroundcolor.bin", "htmlexportprefs.bin", "buttonbarstate.bin",
    "sectionrangeinfo.bin",  "headerinfo.bin",          "footerinfo.bin",      "printingprefs.bin",
    "pagesetupsettings.bin", "defaultstyle.bin"};

void put(const FolderItem &item, const QByteArray &bytes)
{
    if (std::unique_ptr<BinaryStream> out = item.CreateBinaryFile())
        out->Write(bytes), out->Close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    prepareDocumentReaders();
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("document.qv"));
    {
        std::shared_ptr<VirtualVolume> volume = VirtualVolume::create(path);
        if (!volume)
            return 0;
        const FolderItem root = volume->Root();
        const QByteArray version = (data[0] & 1) ? QByteArray("mac 1.1") : QByteArray("mac 1.0");
        put(root.Child(QStringLiteral("version.bin")), QByteArray("\x40\xe0\0\0", 4) + version);
        root.Child(QStringLiteral("section_texts")).CreateAsFolder();
        root.Child(QStringLiteral("stylefolder")).CreateAsFolder();
        const QList<QByteArray> entries =
            QByteArray(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1).split('\xff');
        int sections = 0, styles = 0;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const QByteArray &bytes = entries.at(i);
            if (i < qsizetype(kSettings.size()))
                put(root.Child(QLatin1String(kSettings[size_t(i)])), bytes);
            else if (i % 2 == 0)
                put(root.Child(QStringLiteral("section_texts")).Child(QString::number(++sections) + ".bin"),
                    bytes);
            else
                put(root.Child(QStringLiteral("stylefolder")).Child(QString::number(++styles) + ".bin"),
                    bytes);
        }
        if (!volume->Flush().isEmpty())
            return 0;
    }

    QPointer<docWindow> w = Window::create<docWindow>();
    fileModule = fileModuleState();
    QString warning;
    const QString error =
        loadContainerDocument(w.data(), &w->storageHost(), FolderItem(path), false, &warning);
    if (error.isEmpty()) {
        if (!w || !sectionsAreWhole(*w))
            __builtin_trap();
        const qsizetype before = w->theStylesheet.size();
        const QString imported = importContainerStylesheets(w.data(), &w->storageHost(), FolderItem(path));
        if (imported.isEmpty() == (w->theStylesheet.size() == before))
            __builtin_trap();
    }
    fileModule = fileModuleState();
    dropWindow(w);
    return 0;
}
