#include "export/RtfStylesheet.h"

#include "export/RtfModule.h"
#include "export/RtfParser.h"
#include "export/RtfState.h"

using namespace RtfModule;

void RtfStylesheet::Parse(RtfInput &input, int encoding)
{
    int depth = 1;
    qint32 parameter = 0;
    QByteArray word;
    // The name is gathered across its labels and escapes and taken at its
    // semicolon (or the end of the group), so an escaped letter stays in the
    // name instead of being replayed into the text at every use of the style.
    QByteArray pendingName;
    const auto takeName = [&]() {
        const QString name = rtfDecodeBytes(encoding, pendingName).trimmed();
        if (!name.isEmpty())
            label = name;
        pendingName.clear();
    };
    while (!input.EndOfFile()) {
        const int c = input.ReadByte();
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            --depth;
        } else if (c == '\\') {
            RtfParseCommand(input, word, parameter);
            if (word.compare("s", Qt::CaseInsensitive) == 0) {
                id = parameter;
            } else if (word.compare("sbasedon", Qt::CaseInsensitive) == 0) {
                sbasedon = parameter;
            } else if (word.compare("snext", Qt::CaseInsensitive) == 0) {
                snext = parameter;
            } else if (word == "*") {
                RtfIgnoreGroup(input);
                --depth;
            } else if (word == "'") {
                pendingName.append(char(parameter));
            } else if (word.compare("bin", Qt::CaseInsensitive) == 0) {
                input.Skip(parameter);
            } else {
                commands.push_back(word);
                parameters.push_back(parameter);
            }
        } else if (c == ' ' || c == 13 || c == 10) {
            // A blank between the parts of a name belongs to it; line ends
            // and leading blanks do not.
            if (c == ' ' && !pendingName.isEmpty())
                pendingName.append(' ');
        } else {
            input.GiveBack();
            bool endedBySemicolon = false;
            pendingName += RtfParseLabel(input, &endedBySemicolon);
            if (endedBySemicolon)
                takeName();
        }
        if (depth <= 0)
            break;
    }
    takeName();
}

void RtfStylesheet::Apply(RtfParser &parser) const
{
    for (std::size_t i = 0; i < commands.size(); ++i)
        parser.DoCommand(commands[i], parameters[i]);
}
