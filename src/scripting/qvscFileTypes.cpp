/*
 * Builds the script file type on first need and turns its extension list into the pattern text for
 * the file dialogs.
 */
#include "scripting/qvscFileTypes.h"

#include <optional>
#include <QStringList>

namespace {

std::optional<FileType> &held()
{
    static std::optional<FileType> type;
    return type;
}

} // namespace

void qvscFileTypes::_Initialize()
{
    // Later calls keep the type already made, so references handed out by Text() stay valid.
    if (held())
        return;
    FileType type;
    type.Name = QStringLiteral("zezavure");
    type.Extensions = QStringLiteral(".qvsc;.rbs;.asc;.ascii;.text;.txt");
    type.MacType = QStringLiteral("TEXT");
    type.MacCreator = QStringLiteral("VEzE");
    held() = type;
}

const FileType &qvscFileTypes::Text()
{
    _Initialize();
    return *held();
}

QString qvscFileTypes::dialogFilter()
{
    QStringList patterns;
    for (QString extension : Text().Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // The dot is taken off here because the pattern adds its own: ".qvsc" becomes "*.qvsc".
        if (extension.startsWith(QLatin1Char('.')))
            extension.remove(0, 1);
        patterns.append(QStringLiteral("*.") + extension);
    }
    return QStringLiteral("Scripts (%1);;All files (*)").arg(patterns.join(QLatin1Char(' ')));
}
