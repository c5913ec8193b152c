// Mouse-click reports of the usage-data module, 1,000,000 per run: before the module was
// started (only the initialised flag is read), started for a user who has not opted in (the
// records are made and freed at once), and for an opted-in user with the bounded list full
// (each new record pushes out the oldest). Settings live in a temporary folder.
#include "InsightModule.h"
#include "Usagelog/UlgFacade.h"
#include "app/usage/UlgClient.h"
#include "app/usage/UlgRegistry.h"
#include "foundation/StartupOptions.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int s_iClicks = 1'000'000;

// A temporary home for the settings, and the module started once without a crash handler.
kalvex::InsightModule &BenchModule()
{
    static QTemporaryDir s_cFolder;
    static kalvex::InsightModule *s_pModule = [] {
        static int s_iArgc = 1;
        static char s_aName[] = "bench_insight";
        static char *s_aArgv[] = {s_aName, nullptr};
        new QCoreApplication(s_iArgc, s_aArgv);
        QCoreApplication::setOrganizationName(QStringLiteral("Orvantis"));
        QCoreApplication::setApplicationName(QStringLiteral("KalvexInsightBench"));
        qputenv("XDG_DATA_HOME", (s_cFolder.path() + QStringLiteral("/data")).toUtf8());
        for (QSettings::Format eFormat : {QSettings::NativeFormat, QSettings::IniFormat})
            for (QSettings::Scope eScope : {QSettings::UserScope, QSettings::SystemScope})
                QSettings::setPath(eFormat, eScope, s_cFolder.path());
        kalvex::detail::StartupOptions cOptions;
        cOptions.handleExceptions = false;
        kalvex::detail::SetStartupOptions(cOptions);
        return new kalvex::InsightModule;
    }();
    return *s_pModule;
}

void Clicks(benchmark::State &cState, kalvex::InsightModule &cModule)
{
    for (auto _ : cState)
        for (int i = 0; i < s_iClicks; ++i)
            cModule.ReportMouseClick();
    cState.counters["per_click"] =
        benchmark::Counter(double(s_iClicks) * double(cState.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ClicksBeforeStart(benchmark::State &cState)
{
    kalvex::InsightModule &cModule = BenchModule();
    kalvex::detail::UlgSetInitialized(false);
    Clicks(cState, cModule);
}

void ClicksNotOptedIn(benchmark::State &cState)
{
    kalvex::InsightModule &cModule = BenchModule();
    kalvex::detail::UlgGetSettingWriteDword(1, QStringLiteral("UsagelogOptIn"), 0);
    cModule.Initialize();
    Clicks(cState, cModule);
    kalvex::detail::UlgSetInitialized(false);
}

void ClicksOptedInListFull(benchmark::State &cState)
{
    kalvex::InsightModule &cModule = BenchModule();
    kalvex::detail::UlgGetSettingWriteDword(1, QStringLiteral("UsagelogOptIn"), 1);
    cModule.Initialize();
    for (std::size_t i = 0; i < orvt::Usagelog::UlgSession::s_iKeptWaypoints; ++i)
        cModule.ReportMouseClick();
    Clicks(cState, cModule);
    kalvex::detail::UlgSetInitialized(false);
    orvt::Usagelog::UlgSession::Current().Reset();
}

} // namespace

BENCHMARK(ClicksBeforeStart)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ClicksNotOptedIn)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ClicksOptedInListFull)->Unit(benchmark::kMillisecond)->Iterations(1);
