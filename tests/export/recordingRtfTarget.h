#pragma once

#include "export/RtfState.h"
#include "export/RtfTarget.h"

#include <QString>

#include <vector>

// An RtfTarget that keeps every call, so tests see the text pieces and the
// state copies in the order the reader sends them.
class RecordingRtfTarget : public RtfTarget
{
public:
    struct Run
    {
        QString text;
        RtfState state;
    };

    void SetState(const RtfState &state) override
    {
        ++stateCount;
        if (keepStates)
            states.push_back(state);
        current = state;
    }
    void Write(const QString &text) override
    {
        writes.push_back(text);
        all += text;
        if (!runs.empty() && runs.back().sinceState == stateCount)
            runs.back().run.text += text;
        else
            runs.push_back({{text, current}, stateCount});
    }
    bool Preprocess() override
    {
        ++preprocessed;
        return accept;
    }
    bool Postprocess() override
    {
        ++postprocessed;
        return true;
    }
    void Export(RtfTarget *) override {}

    // The text written after one state and before the next, with that state.
    std::vector<Run> textRuns() const
    {
        std::vector<Run> out;
        for (const auto &r : runs)
            out.push_back(r.run);
        return out;
    }
    // The state in force where text first appears, for checks by text.
    RtfState stateOf(const QString &piece) const
    {
        for (const auto &r : runs) {
            if (r.run.text.contains(piece))
                return r.run.state;
        }
        return RtfState();
    }

    bool accept = true;
    // Off for documents that hand over millions of states.
    bool keepStates = true;
    qint64 stateCount = 0;
    int preprocessed = 0;
    int postprocessed = 0;
    QString all;
    std::vector<QString> writes;
    std::vector<RtfState> states;
    RtfState current;

private:
    struct Piece
    {
        Run run;
        qint64 sinceState;
    };
    std::vector<Piece> runs;
};
