#pragma once

class QString;
class RtfState;

// What the RTF reader writes into. Text arrives only through Write (paragraph
// and line breaks as CR), formatting only as whole copies of the reader's
// state through SetState, after every control word and after every closing
// brace that ends a group: text written between two SetState calls takes the
// formatting of the first.
class RtfTarget
{
public:
    virtual ~RtfTarget() = default;

    // The formatting of the text written after it; the target keeps its own
    // copy.
    virtual void SetState(const RtfState &state) = 0;
    virtual void Write(const QString &text) = 0;
    // Called once before the first byte; the reader reads only on true.
    virtual bool Preprocess() = 0;
    // Called once when the reading ends (end of the document, a surplus
    // closing brace or the user's stop); the reader ignores the answer.
    virtual bool Postprocess() = 0;
    // Copies this target's content into another target through its own
    // operations.
    virtual void Export(RtfTarget *target) = 0;
};
