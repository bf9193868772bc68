// Any bytes may be opened, dropped or imported as RTF: the reader must take
// them without a fault, keep its state stack and its work bounded, and hand
// the target only decoded text, never half a surrogate pair, and whole
// states.
#include "export/RtfParser.h"
#include "export/RtfState.h"
#include "export/RtfTarget.h"
#include "platform/FontAvailability.h"
#include "platform/textFunctions.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

class CountingTarget : public RtfTarget
{
public:
    void SetState(const RtfState &state) override
    {
        ++states;
        if (!std::isfinite(state.textsize) || !std::isfinite(state.expanded) || state.unicodeSkip < 0)
            __builtin_trap();
    }
    void Write(const QString &text) override
    {
        if (text.isEmpty())
            __builtin_trap(); // empty pieces are never handed over
        if (hasLoneSurrogate(text))
            __builtin_trap(); // a surrogate pair arrives whole, in one piece
        characters += text.size();
    }
    bool Preprocess() override { return true; }
    bool Postprocess() override
    {
        ++postprocessed;
        return true;
    }
    void Export(RtfTarget *) override {}

    qint64 states = 0;
    qint64 characters = 0;
    int postprocessed = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // A pinned font list: the desktop's needs a GUI application.
    static const bool pinned = [] {
        setInstalledFontsForTesting(
            {QStringLiteral("Times"), QStringLiteral("Helvetica"), QStringLiteral("Geneva")});
        return true;
    }();
    (void)pinned;
    RtfParser parser;
    parser.setStopCheck([] { return false; });
    CountingTarget target;
    parser.Parse(bytes, &target);
    if (target.postprocessed != 1 || parser.stateDepth() < 1 || parser.stateDepth() > RtfParser::kMaxDepth)
        __builtin_trap();
    // Style replays are held to a budget of words, each writing at most a
    // date's worth of text.
    const qint64 budget = qMax<qint64>(100000, 8 * qint64(size)) + qint64(size);
    if (target.states > budget + qint64(size) || target.characters > 64 * budget)
        __builtin_trap();
    return 0;
}
