// Any document that loads must write out as XML that loads again and writes out the same.
#include "platform/RuntimeException.h"
#include "platform/XmlDocument.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Compares the first writing with the second, not with the input, whose own spelling need not
// survive a load.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    XmlDocument doc;
    try {
        doc.LoadXml(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const XmlException &) {
        // A refusal is a normal result for arbitrary bytes; an exception of another type escapes
        // and ends the run.
        return 0;
    }
    const QString written = doc.ToString();
    XmlDocument again;
    try {
        again.LoadXml(written.toUtf8());
    } catch (const XmlException &e) {
        std::fprintf(stderr, "written document does not load: %s (line %d)\n%s\n", e.what(), e.Line(),
                     written.toUtf8().constData());
        // Aborting makes the fuzzer keep this input as a failure, where a return would pass it.
        std::abort();
    }
    if (again.ToString() != written) {
        std::fprintf(stderr, "second writing differs:\n%s\n%s\n", written.toUtf8().constData(),
                     again.ToString().toUtf8().constData());
        std::abort();
    }
    return 0;
}
