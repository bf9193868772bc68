#pragma once

// The setting every document benchmark runs in: a headless application in a
// home of its own, so a run reads and writes none of the user's files, with
// the application object, its menu bar and the settings at their defaults.

#include "app/App.h"
#include "app/Menu.h"
#include "core/appPreferences.h"
#include "platform/ModalAnswers.h"
#include "platform/QvApplication.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <QTemporaryDir>

// Runs the benchmarks of the program; before runs once the application
// exists, after once they are done.
inline int runDocumentBenchmarks(int argc, char **argv, const std::function<void()> &before = {},
                                 const std::function<void()> &after = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", home.filePath("cache").toLocal8Bit());
    QvApplication application(argc, argv);
    QvApplication::setApplicationName(QStringLiteral("Quovelle"));
    ModalAnswers::setTestMode(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    auto app = std::make_unique<QuovelleApp>();
    Menu();
    app->addMenuHandlers();
    assignPreferenceDefaults();
    if (before)
        before();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (after)
        after();
    app.reset();
    return 0;
}
