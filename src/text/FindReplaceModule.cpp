#include "text/FindReplaceModule.h"

#include "core/GlobalsModule.h"
#include "platform/StyledText.h"

// TODO(subsystem 10): the matching and styled replace-all proper; these
// bodies only let the callers build meanwhile.
namespace FindReplaceModule {

int doInStr(const QString &source, const QString &search)
{
    return doInStr(0, source, search);
}

int doInStr(int start, const QString &source, const QString &search)
{
    if (gCaseSensitive)
        return inStrCaseSensitive(start, source, search);
    if (search.isEmpty())
        return 0;
    return int(source.indexOf(search, qMax(start, 1) - 1, Qt::CaseInsensitive)) + 1;
}

int inStrCaseSensitive(int start, const QString &source, const QString &search)
{
    if (search.isEmpty())
        return 0;
    return int(source.indexOf(search, qMax(start, 1) - 1, Qt::CaseSensitive)) + 1;
}

int fastFindReplace(StyledText &, const QString &, const QString &, const QString &, bool)
{
    return 0;
}

} // namespace FindReplaceModule
