#include "platform/FontAvailability.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

#include <fontconfig/fontconfig.h>
#include <mutex>

namespace {

std::mutex gMutex;

QStringList &pinnedFonts()
{
    static QStringList fonts;
    return fonts;
}

QHash<QString, bool> &answers()
{
    static QHash<QString, bool> cache;
    return cache;
}

// Whether fontconfig draws the name with a face of that family or of one its
// rules bind to the name as strongly as the name itself: those are the
// metric-compatible families ("Times New Roman" to Liberation Serif, Times
// to Nimbus Roman). A fallback the rules only prefer (any sans for an unknown
// name) does not count.
bool fontconfigResolves(const QString &name)
{
    if (!FcInit())
        return false;
    FcPattern *pattern = FcPatternCreate();
    const QByteArray family = name.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    QStringList bound;
    FcValue value;
    FcValueBinding binding;
    for (int i = 0; FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i)
        if (binding != FcValueBindingWeak && value.type == FcTypeString)
            bound << QString::fromUtf8(reinterpret_cast<const char *>(value.u.s));
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    bool resolves = false;
    if (match) {
        FcChar8 *matched = nullptr;
        for (int i = 0; !resolves && FcPatternGetString(match, FC_FAMILY, i, &matched) == FcResultMatch; ++i)
            resolves = bound.contains(QString::fromUtf8(reinterpret_cast<const char *>(matched)),
                                      Qt::CaseInsensitive);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return resolves;
}

bool fontDatabaseHas(const QString &name)
{
    // The font database needs the application's font service.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && QFontDatabase::hasFamily(name);
}

} // namespace

QStringList installedFontFamilies()
{
    {
        const std::lock_guard<std::mutex> lock(gMutex);
        if (!pinnedFonts().isEmpty())
            return pinnedFonts();
    }
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    return QFontDatabase::families();
}

bool isFontInstalled(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    const std::lock_guard<std::mutex> lock(gMutex);
    if (!pinnedFonts().isEmpty())
        return pinnedFonts().contains(trimmed, Qt::CaseInsensitive);
    const QString key = trimmed.toCaseFolded();
    auto found = answers().constFind(key);
    if (found != answers().constEnd())
        return found.value();
    const bool installed = fontDatabaseHas(trimmed) || fontconfigResolves(trimmed);
    answers().insert(key, installed);
    return installed;
}

void setInstalledFontsForTesting(const QStringList &families)
{
    const std::lock_guard<std::mutex> lock(gMutex);
    pinnedFonts() = families;
}
