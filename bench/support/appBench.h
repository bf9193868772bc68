#pragma once

// The setting of the benchmarks that need an application object and nothing
// of the document: App is QCoreApplication or, for widgets, QApplication,
// offscreen unless a display is asked for.

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QCoreApplication>
#include <type_traits>

template <typename App = QApplication> int runAppBenchmarks(int argc, char **argv)
{
    if constexpr (std::is_base_of_v<QGuiApplication, App>) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
