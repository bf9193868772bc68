// Any bytes may sit in the preferences file. Reading it into the settings
// (the header and footer, the glossary entries, numbers and flags) never
// faults, and what it read is read again the same after a save, as the next
// start-up would.
#include "core/appPreferences.h"
#include "core/GlobalsModule.h"
#include "core/glossaryClass.h"
#include "core/MarginClass.h"
#include "core/prefsModule.h"
#include "core/PrintGlobals.h"
#include "core/pSnippetClass.h"
#include "platform/SpecialFolder.h"
#include "platform/textFunctions.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

const PreferencesFiles kFiles{QStringLiteral("fuzz prefs.txt"), QStringLiteral("fuzz prefs"),
                              QStringLiteral("1.6.2")};

// The constructor body runs after the members are initialised, so home already has its path when
// the variables are set. They are set before the application exists and before a preferences path
// is asked for; set later, they could let the input land in the real home directory.
struct Environment
{
    Environment()
    {
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
        application = std::make_unique<QCoreApplication>(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Quovelle"));
    }
    QTemporaryDir home;
    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so both
    // are members, declared before application and therefore destroyed after it.
    int argc = 1;
    char name[8] = "fuzzer";
    char *argv[2] = {name, nullptr};
    std::unique_ptr<QCoreApplication> application;
};

// Both loads of an input start from this state. Without it, values left by the previous input or
// by the first load could stand in for settings that the file being read does not give.
void startFresh()
{
    resetPrefsModule();
    resetGlobalsModule();
    assignPreferenceDefaults();
}

// Flattens one entry of gHeadFoot into a line with '|' between the parts, so that two loads can be
// compared as strings. A null or absent entry gives "none", and value(0) gives a default where a
// list is empty.
QString headFoot(int member)
{
    const std::shared_ptr<pSnippetClass> snippet = gHeadFoot.value(member);
    if (!snippet)
        return QStringLiteral("none");
    const Color color = snippet->fontColor.value(0);
    return QStringList{snippet->fontName.value(0),
                       QString::number(snippet->fontSize.value(0)),
                       QStringLiteral("%1,%2,%3").arg(color.Red()).arg(color.Green()).arg(color.Blue()),
                       bstr(snippet->fontBold.value(0)) + bstr(snippet->fontItalic.value(0)) +
                           bstr(snippet->fontUnderline.value(0)) + bstr(snippet->line),
                       QString::number(snippet->lineWeight),
                       snippet->s.value(0)}
        .join(QLatin1Char('|'));
}

// The settings the file gave, as text.
QString settings()
{
    QStringList lines{headFoot(0), headFoot(1)};
    for (const auto &entry : gGlossaryItems)
        lines << (entry ? entry->name + QLatin1Char('=') + entry->text : QStringLiteral("none"));
    // With no margins loaded, a default MarginClass takes their place, so the comparison still has
    // four numbers.
    const MarginClass margins = gPrintMargins ? *gPrintMargins : MarginClass{};
    lines << Str(margins.left) + Str(margins.right) + Str(margins.top) + Str(margins.bottom)
          << Str(gTheLeading) << gTabWidth << gDefaultFont << QString::number(gDefaultSize)
          << QString::number(gAutosave) << QString::number(gAutoReduce) << QString::number(gDisplayLines)
          << QString::number(gWordsPerPage) << gSectionDividerText << gDateTimeGlossaryItem
          << gStylePalettePosition << gSectionListFont << gHTMLCreator;
    return lines.join(QLatin1Char('\n'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Environment *environment = new Environment; // lives for the process, as the fuzzer does
    Q_UNUSED(environment)
    startFresh();
    {
        // The inner scope closes the file, which flushes the bytes to disk before loadPrefs opens
        // it by the same name.
        QFile file(SpecialFolder::Preferences().Child(kFiles.prefFilename).AbsolutePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    if (!loadPrefs(kFiles))
        return 0;
    const QString first = settings();
    // An empty string from savePrefs means success; after a failed save there is nothing to read
    // back, so the input ends here.
    if (!savePrefs(kFiles).isEmpty())
        return 0;
    startFresh();
    if (!loadPrefs(kFiles))
        __builtin_trap(); // the file just written does not read
    const QString again = settings();
    if (again != first) {
        std::fprintf(stderr, "preferencesFile: the settings changed on a save\n%s\n----\n%s\n",
                     first.toUtf8().constData(), again.toUtf8().constData());
        std::abort();
    }
    return 0;
}
