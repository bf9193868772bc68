// Any bytes may arrive at the socket a later launch hands its files over:
// reading them never faults; a message read whole reads the same from its
// own bytes alone and is not whole one byte short of them, and its paths
// travel again unchanged.
#include "app/singleInstance.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using State = HandOverReading::State;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const HandOverReading reading = readHandOverMessage(bytes);
    if (reading.state != State::Complete) {
        if (!reading.paths.isEmpty())
            __builtin_trap(); // paths from a message not read whole
        return 0;
    }
    if (reading.length < 4 || reading.length > bytes.size())
        __builtin_trap();
    const QByteArray own = bytes.left(reading.length);
    const HandOverReading alone = readHandOverMessage(own);
    if (alone.state != State::Complete || alone.paths != reading.paths)
        __builtin_trap();
    if (readHandOverMessage(own.chopped(1)).state != State::Incomplete)
        __builtin_trap();
    const HandOverReading again = readHandOverMessage(handOverMessage(reading.paths));
    if (again.state != State::Complete || again.paths != reading.paths)
        __builtin_trap();
    return 0;
}
