#include "platform/ShowURL.h"

#include <QUrl>

// TODO(subsystem 10): the address rules and the desktop's opener; this body
// only lets the callers build meanwhile.
bool ShowURL(const QString &)
{
    return false;
}

void setTestUrlOpener(std::function<bool(const QUrl &url)>) {}
