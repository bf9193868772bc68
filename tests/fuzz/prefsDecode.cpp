// Any bytes may sit in the preferences file: reading must take them without a
// fault, and whatever it reads must survive a save and a second read intact.
#include "core/prefsModule.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<directiveClass> entries = decodePreferences(bytes);
    if (decodePreferences(encodePreferences(entries)) != entries)
        __builtin_trap(); // a save followed by a load changed what was read
    return 0;
}
