#pragma once

#include "platform/StyleRun.h"

#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>
#include <vector>

// A span of a text: 0-based start and length, in QString units.
struct Range
{
    int StartPos = 0;
    int Length = 0;
    int EndPos() const { return StartPos + Length; }
    bool operator==(const Range &other) const = default;
};

// The runs of a styled text: where each starts, and its attributes (their
// own text always empty). Copies of a styled text share them, as they share
// the characters, until one copy changes: a copy of a novel's styled text
// costs nothing until it is edited.
struct StyledTextRuns : QSharedData
{
    std::vector<int> starts;
    std::vector<::StyleRun> styles;
};

// A text divided into style runs. The characters live in one growing buffer
// and each run keeps only its start, so appending a run costs what its text
// costs and finding a run's range or the run at a position never walks the
// runs before it. Appending never merges runs, and an empty run is a run.
//
// An empty styled text still has a style: setting attributes over any range of
// it styles the text that is set or appended into it later.
class StyledText
{
public:
    StyledText() = default;

    QString Text() const { return m_text; }
    int Length() const { return int(m_text.size()); }
    // Discards the runs: the new text is one run in the style of the first
    // run there was (the defaults of a new run when there was none).
    void setText(const QString &text);

    int StyleRunCount() const { return int(m_runs->starts.size()); }
    // Throws OutOfBoundsException for an index outside 0 .. StyleRunCount()-1.
    ::StyleRun StyleRun(int index) const;
    Range StyleRunRange(int index) const;
    // The run's attributes with empty text: what a reader of every run needs
    // without a copy of each run's characters.
    ::StyleRun StyleRunStyle(int index) const;
    // A copy of the run is stored: later changes to the caller's run stay there.
    void AppendStyleRun(const ::StyleRun &run);
    // Appends every run of the other text, in order, unmerged.
    void AppendStyledText(const StyledText &other);

    // The run holding the character at pos (binary search), or -1 when pos is
    // outside the text. Empty runs hold no character and are never returned.
    int RunIndexAt(int pos) const;
    // The attributes (with empty text) of the character at pos; a position at
    // or past the end gives the last run's, an empty text its first run's.
    ::StyleRun styleAt(int pos) const;

    // Range setters: a length of 0 or less changes nothing; a range is clipped
    // to the text, and on an empty text the value goes to the text's own style.
    void setBold(int start, int length, bool value);
    void setItalic(int start, int length, bool value);
    void setUnderline(int start, int length, bool value);
    void setFont(int start, int length, const QString &value);
    void setSize(int start, int length, int value);
    void setTextColor(int start, int length, const Color &value);

    // Replaces the characters of [start, start+length) (clipped to the text)
    // with text in the given style; runs around the range keep their styles.
    // The inserted text joins a neighbouring run of the same style.
    void replaceText(int start, int length, const QString &text, const ::StyleRun &style);
    // Puts the other text's runs, unmerged, at pos (clipped to the text); the
    // run holding pos is split around them.
    void insertStyledText(int pos, const StyledText &other);

    // Equal texts and equal runs, boundaries included.
    bool operator==(const StyledText &other) const;
    bool operator!=(const StyledText &other) const { return !(*this == other); }

private:
    template <typename Setter> void setAttribute(int start, int length, Setter set);
    int runEnd(int index) const;
    void splitAt(int pos);

    QString m_text;
    QSharedDataPointer<StyledTextRuns> m_runs{new StyledTextRuns};
};
