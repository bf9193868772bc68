// Any text may be handed over as a Light document: reading it must end in a
// window with at least one section, each with styled text matching its text,
// or in an XML error, and never in a fault.
#include "documentWindowSetup.h"

#include "platform/RuntimeException.h"
#include "platform/XmlDocument.h"
#include "storage/documentDefaults.h"
#include "storage/fileModule.h"
#include "storage/qvFileFormatQVLight_1p0.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    prepareDocumentReaders();
    QPointer<docWindow> w = Window::create<docWindow>();
    fileModule = fileModuleState();
    fileModule.theDoc = hostedDocument(w.data(), &w->storageHost());
    try {
        fileModule.xmlDoc.LoadXml(convertXML2Entity(
            stripBadXMLChars(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)))));
        readVersionXML(findNode(QStringLiteral("Version"), true));
        qvFileFormatQVLight_1p0 format;
        format.fileReadSequence(format);
        completeLoadedDocument(*w, format.storesPlainSections());
        if (!w || !sectionsAreWhole(*w))
            __builtin_trap();
    } catch (const XmlException &) {
    }
    fileModule = fileModuleState();
    dropWindow(w);
    return 0;
}
