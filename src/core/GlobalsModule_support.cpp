/*
 * Finds items in the support folder and makes the start-up decisions around them: whether
 * something is missing, whether this version is newer than the last one run, and which template is
 * the default. The paths are built from one base, supportFolder, and the lookups create nothing on
 * disk. initSpelling resolves its three files through the same lookup and hands them to a start
 * function, which setSpellingStart must have stored beforehand if the checker is to run.
 */
#include "core/GlobalsModule_support.h"

#include "core/applicationResources.h"
#include "core/brixLibrary.h"
#include "core/GlobalsModule.h"
#include "platform/SpecialFolder.h"
#include "platform/textFunctions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <array>
#include <tuple>

namespace {

struct NestedItem
{
    const char *key;
    const char *parentKey;
    const char *name;
};

// Keys whose item lies inside one of the support folder's own folders.
constexpr std::array kNested{
    NestedItem{"Default Template", "templates", "Default Template"},
    NestedItem{"Unused Scripts", "Scripts", "Unused Scripts"},
    NestedItem{"qvmanual_html", "Documentation", "qvmanual_html"},
    NestedItem{"qvscripting_html", "Documentation", "qvscripting_html"},
    NestedItem{"Quovelle Manual.pdf", "Documentation", "Quovelle Manual.pdf"},
    NestedItem{"Quovelle Scripting Manual.pdf", "Documentation", "Quovelle Scripting Manual.pdf"},
    NestedItem{"EnglishUS", "Dictionaries", "EnglishUS.txt"},
    NestedItem{"EnglishUSdx", "Dictionaries", "EnglishUSdx.txt"},
    NestedItem{"userdictionary.txt", "Dictionaries", "userdictionary.txt"},
};

SpellingStart &spellingStart()
{
    static SpellingStart start;
    return start;
}

std::optional<FolderItem> supportFolder()
{
    const FolderItem data = SpecialFolder::ApplicationData();
    // An empty data path would give a child that belongs to no real folder, so the result is nil
    // and callers test it before building on it.
    if (data.NativePath().isEmpty())
        return std::nullopt;
    return data.Child(returnAppName());
}

} // namespace

std::optional<FolderItem> returnSupportFileLocation(const QString &key)
{
    const std::optional<FolderItem> base = supportFolder();
    if (key.isEmpty() || !base || !base->Exists())
        return base;
    for (const NestedItem &nested : kNested) {
        // The table is searched before the plain rule, so "EnglishUS" becomes EnglishUS.txt in
        // Dictionaries and not an item directly in the support folder.
        if (!textEquals(key, QLatin1String(nested.key)))
            continue;
        const FolderItem parent = base->Child(QLatin1String(nested.parentKey));
        if (!parent.Exists())
            return parent;
        return parent.Child(QLatin1String(nested.name));
    }
    // The folders of the support folder and any other key alike: one level down.
    return base->Child(key);
}

QString defaultTemplatePath()
{
    const std::optional<FolderItem> base = supportFolder();
    if (!base)
        return {};
    return base->Child(QStringLiteral("templates"))
        .Child(QStringLiteral("Default Template.qvx"))
        .AbsolutePath();
}

void chooseDefaultTemplate()
{
    const std::optional<FolderItem> base = supportFolder();
    const QString layout = defaultTemplatePath();
    if (!base || layout.isEmpty() || gTemplate == layout)
        return;
    if (!gTemplate.isEmpty()) {
        // The closing slash keeps a sibling folder whose name merely starts with the support
        // folder's name from counting as inside it. Both paths are cleaned first, so "." and ".."
        // parts don't mislead the comparison.
        const QString folder = QDir::cleanPath(base->AbsolutePath()) + QLatin1Char('/');
        const QString chosen = QDir::cleanPath(gTemplate);
        if (!chosen.startsWith(folder) || QFileInfo::exists(chosen))
            return;
    }
    gTemplate = layout;
}

bool isMissingSupport()
{
    static const char *const kRequired[] = {"",          "Documentation", "Dictionaries", "HTML Templates",
                                            "templates", "Glossaries",    "Scripts"};
    // The empty key comes first and tests the support folder itself.
    for (const char *key : kRequired) {
        const std::optional<FolderItem> item = returnSupportFileLocation(QLatin1String(key));
        if (!item || !item->Exists())
            return true;
    }
    return false;
}

bool isNewerVersion(const QString &lastRun, int major, int minor, int bug)
{
    const QStringList fields = lastRun.split(QLatin1Char('.'));
    // A last run of "1.2" reads as 1, 2, 0, so a running 1.2.3 is newer; with a last run of
    // "2.0.1" a running 1.9.9 is not.
    auto field = [&](int i) { return i < fields.size() ? valInteger(fields.at(i)) : 0; };
    // Numbers in order of rank: a later minor version is newer whatever its
    // bug number, and an earlier major version is never newer.
    return std::tuple(field(0), field(1), field(2)) < std::tuple(major, minor, bug);
}

bool isNewerVersion()
{
    const QStringList running = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    auto part = [&](int i) { return i < running.size() ? valInteger(running.at(i)) : 0; };
    return isNewerVersion(gLastRunVersion, part(0), part(1), part(2));
}

void setSpellingStart(SpellingStart start)
{
    spellingStart() = std::move(start);
}

SpellingFiles initSpelling()
{
    // The values fill wordList, phoneticIndex and userDictionary in that order. The three share a
    // type, so a changed order here or in the struct would hand over the wrong files without a
    // compile error.
    SpellingFiles files{returnSupportFileLocation(QStringLiteral("EnglishUS")),
                        returnSupportFileLocation(QStringLiteral("EnglishUSdx")),
                        returnSupportFileLocation(QStringLiteral("userdictionary.txt"))};
    if (spellingStart())
        spellingStart()(files);
    return files;
}

QString returnDefaultTemplate(const QString &kind)
{
    return textEquals(kind, QStringLiteral("TOC Template")) ? defaulttoc() : defaultdoc();
}

bool enoughRAM(int length, int factor)
{
    Q_UNUSED(length)
    Q_UNUSED(factor)
    return true;
}
