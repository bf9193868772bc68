// The message a later launch sends is read whole or not at all, whatever
// bytes arrive at the socket.
#include "app/singleInstance.h"

#include <gtest/gtest.h>
#include <QtEndian>

namespace {

QByteArray bigEndian(quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    return QByteArray(bytes, 4);
}

// A message of this body, framed by its size.
QByteArray framed(const QByteArray &body)
{
    return bigEndian(quint32(body.size())) + body;
}

} // namespace

TEST(HandOverMessageTest, AMessageIsReadWholeOrRefusedWithoutSizingAnythingByWhatItClaims)
{
    using State = HandOverReading::State;
    const QStringList paths{QStringLiteral("/home/writer/Novel.qvx"), QStringLiteral("/tmp/caf\u00e9.txt")};
    const QByteArray message = handOverMessage(paths);
    struct Case
    {
        const char *what;
        QByteArray bytes;
        State state;
        QStringList paths;
    };
    const Case cases[] = {
        {"a whole message", message, State::Complete, paths},
        {"bytes behind it wait for their turn", message + "next", State::Complete, paths},
        {"one byte short", message.chopped(1), State::Incomplete, {}},
        {"a size beyond any list of paths", bigEndian((1 << 20) + 1), State::Refused, {}},
        {"a body that is no list", framed("\x00\x00\x00\x01\x00\x00\x00\x03xyz"), State::Refused, {}},
        // Read as it claims, the count alone would ask for gigabytes.
        {"more paths than the body holds",
         framed(bigEndian(0xFFFFFFF0u) + bigEndian(2) + "/a"),
         State::Refused,
         {}},
        {"a count past the body's end", framed(bigEndian(0x42400010u) + bigEndian(4)), State::Refused, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const HandOverReading reading = readHandOverMessage(c.bytes);
        EXPECT_EQ(reading.state, c.state);
        EXPECT_EQ(reading.paths, c.paths);
        if (c.state == State::Complete) {
            EXPECT_EQ(reading.length, message.size());
        }
    }
}
