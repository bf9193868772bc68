#pragma once

#include "export/RtfState.h"
#include "export/RtfTarget.h"
#include "platform/EditField.h"

#include <QString>

#include <utility>
#include <vector>

class ProgressBar;

// A work field that the RTF reader writes into: the stream of text pieces
// and formatting states becomes text with style runs. While a document is
// read the runs are built aside, one per stretch of equally formatted text,
// and the field is filled once when the reading ends, so a novel never
// reaches the field run by run.
//
// The formatting reaches the text through an insertion-point style, as in a
// field the user types into. Our runs carry font, size, colour, bold, italic
// and underline; outline, shadow, the width (extended or condensed) and each
// paragraph's alignment are kept beside them for GetState and Export, for as
// long as the field holds the text that was read.
class RtfEditField : public EditField, public RtfTarget
{
public:
    // 0 default, 1 left, 2 centred, 3 right.
    enum Alignment { kDefaultAlignment = 0, kLeft = 1, kCentred = 2, kRight = 3 };

    RtfEditField();

    // Writes out the text received so far with the formatting in force
    // while it came, then takes the state as the formatting of what follows.
    void SetState(const RtfState &state) override;
    // Collects text; the field is not touched.
    void Write(const QString &text) override;
    // Empties the field and starts a document; always true.
    bool Preprocess() override;
    // Writes out the last text and fills the field; always true.
    bool Postprocess() override;
    // Copies the field's text and styles into another target through its
    // own operations, one state per change of style, stopping early when
    // the user presses Escape or Ctrl+.
    void Export(RtfTarget *target) override;
    void Version() const {}

    // Inserts the collected text at the insertion point in the formatting
    // of currentstate's capitals and the insertion-point style, and empties
    // it: one run per stretch, one per letter class in small capitals.
    void WriteBuffer();
    // Whether the insertion-point style differs from the state, by the
    // comparison that decides a new state in Export.
    bool StyleChanged(const RtfState &state) const;
    // The insertion-point style as a state: that of the character before the
    // insertion point (the first character at the start).
    RtfState GetState() const;

    // The alignment of a paragraph of what was read, counted from 0.
    int paragraphAlignment(int paragraph) const;

    // The state given by the last SetState; a fresh one after Preprocess.
    RtfState currentstate;
    // Text received by Write and not yet written out.
    QString buffer;
    // Where a shown field stood before a reading; a work field has no place.
    int oldtop = 0;
    // Advanced by Export when set.
    ProgressBar *progress = nullptr;

    // What a run carries beyond our seven attributes.
    struct Extras
    {
        bool outline = false;
        bool shadow = false;
        bool extended = false;
        bool condensed = false;
        bool operator==(const Extras &other) const = default;
    };

private:
    struct PointStyle
    {
        StyleRun run;
        Extras extras;
        int alignment = kDefaultAlignment;
    };

    // The first character of text takes style; runs of one style join.
    void insert(const QString &text, const StyleRun &style);
    void flushPending();
    RtfState stateOf(const StyleRun &run, int position, int paragraph) const;
    Extras extrasAt(int position) const;
    bool extrasKept() const;

    bool m_reading = false;
    PointStyle m_point;
    // Whether the point's font is currentstate's, as after every SetState.
    bool m_pointFontIsState = false;
    // The document being read: finished runs, and the run still growing.
    ::StyledText m_built;
    StyleRun m_pending;
    QString m_pendingText;
    int m_length = 0;
    int m_paragraph = 0;
    // From which character the extras hold, and from which paragraph each
    // alignment holds; both ascending.
    std::vector<std::pair<int, Extras>> m_extrasFrom;
    std::vector<std::pair<int, int>> m_alignmentFrom;
    // The length of what was read, so that a field used for other work since
    // is not described by stale extras.
    int m_readLength = -1;
};
