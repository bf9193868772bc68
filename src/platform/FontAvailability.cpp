#include "platform/FontAvailability.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QSet>

#include <cstring>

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

// Stands between the names of a batch: no rule knows it, so what the rules
// bind to each name stays between its two separators.
constexpr const char *kSeparator = "\x01 quovelle separator \x01";
// Names a pattern carries at once. Reading a pattern's values back goes
// from its first one each time, so a batch is kept short.
constexpr int kBatch = 64;

QSet<QString> installedFamilySet()
{
    QSet<QString> families;
    if (FcInit()) {
        FcPattern *all = FcPatternCreate();
        FcObjectSet *family = FcObjectSetBuild(FC_FAMILY, nullptr);
        if (FcFontSet *fonts = FcFontList(nullptr, all, family)) {
            for (int f = 0; f < fonts->nfont; ++f) {
                FcChar8 *name = nullptr;
                for (int i = 0; FcPatternGetString(fonts->fonts[f], FC_FAMILY, i, &name) == FcResultMatch;
                     ++i)
                    families.insert(QString::fromUtf8(reinterpret_cast<const char *>(name)).toCaseFolded());
            }
            FcFontSetDestroy(fonts);
        }
        FcObjectSetDestroy(family);
        FcPatternDestroy(all);
    }
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        for (const QString &name : QFontDatabase::families())
            families.insert(name.toCaseFolded());
    return families;
}

// The names' answers by the rule of fontconfigResolves, for one batch: a
// name resolves when it, or a family the rules bind to it as strongly, is
// installed.
void resolveBatch(const QStringList &names, const QSet<QString> &installed, QHash<QString, bool> &into)
{
    FcPattern *pattern = FcPatternCreate();
    for (const QString &name : names) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(kSeparator));
        const QByteArray family = name.toUtf8();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.constData()));
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(kSeparator));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    qsizetype current = -1;
    bool resolves = false;
    FcValue value;
    FcValueBinding binding;
    for (int i = 0; FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
        if (value.type != FcTypeString)
            continue;
        const char *family = reinterpret_cast<const char *>(value.u.s);
        if (std::strcmp(family, kSeparator) == 0) {
            if (current >= 0 && current < names.size())
                into.insert(names.at(current).toCaseFolded(), resolves);
            ++current;
            resolves = false;
        } else if (binding != FcValueBindingWeak && current >= 0) {
            resolves = resolves || installed.contains(QString::fromUtf8(family).toCaseFolded());
        }
    }
    FcPatternDestroy(pattern);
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

void resolveFontNames(const QStringList &names)
{
    QStringList asked;
    {
        const std::lock_guard<std::mutex> lock(gMutex);
        if (!pinnedFonts().isEmpty())
            return;
        QSet<QString> seen;
        for (const QString &name : names) {
            const QString trimmed = name.trimmed();
            const QString key = trimmed.toCaseFolded();
            if (!trimmed.isEmpty() && !answers().contains(key) && !seen.contains(key)) {
                seen.insert(key);
                asked << trimmed;
            }
        }
    }
    if (asked.isEmpty() || !FcInit())
        return;
    const QSet<QString> installed = installedFamilySet();
    QHash<QString, bool> found;
    for (qsizetype at = 0; at < asked.size(); at += kBatch)
        resolveBatch(asked.mid(at, kBatch), installed, found);
    const std::lock_guard<std::mutex> lock(gMutex);
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        answers().insert(it.key(), it.value());
}

void setInstalledFontsForTesting(const QStringList &families)
{
    const std::lock_guard<std::mutex> lock(gMutex);
    pinnedFonts() = families;
}
