#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class RtfInput;
class RtfParser;

// One entry of an RTF stylesheet: the style's number, what it is based on,
// its name and the control words of its formatting, which take effect only
// when the text selects the style and they are replayed.
class RtfStylesheet
{
public:
    // 222 is RTF's number for "no style".
    static constexpr int kNoStyle = 222;

    RtfStylesheet() = default;

    // Reads one style group, just after its opening brace, through its
    // closing brace. Escaped bytes of the name join the name, decoded in
    // encoding.
    void Parse(RtfInput &input, int encoding = 0);
    // Replays the recorded words through the parser.
    void Apply(RtfParser &parser) const;
    void Version() const {}

    int sbasedon = kNoStyle;
    int snext = -1;
    std::vector<QByteArray> commands;
    std::vector<qint32> parameters;
    int id = kNoStyle;
    QString label;
};
