// Progress reporting from a hot loop: 1,000,000 ProgressAdd calls against a progress bar that
// counts its updates. The event pass of each update is switched off, so the figure is the
// cost of the throttle itself; the counter shows how often the bar was updated (99: values
// 10001, 20001, ... 990001 pass the hundredths of the total).
#include "Kernel.h"
#include "app/MainWindowParts.h"
#include "app/ProgressState.h"

#include "gui/GuiApplication.h"

#include <benchmark/benchmark.h>

namespace {

class CountingProgressBar : public GUI::ProgressBar
{
public:
    CountingProgressBar() : GUI::ProgressBar(nullptr) {}
    void SetValue(int64_t iValue) override
    {
        ++m_iUpdates;
        GUI::ProgressBar::SetValue(iValue);
    }
    int64_t m_iUpdates = 0;
};

void ProgressAddMillionCalls(benchmark::State &cState)
{
    kalvex::test::GuiApplication();
    CountingProgressBar cBar;
    kalvex::detail::CurrentMainWindowParts().m_pProgressBar = &cBar;
    kalvex::detail::s_cProgressState.m_bProcessEvents = false;
    constexpr unsigned s_iCalls = 1'000'000;
    int64_t iUpdates = 0;
    for (auto _ : cState)
    {
        cBar.m_iUpdates = 0;
        kalvex::Kernel()->ProgressStart(QStringLiteral("Working"), s_iCalls);
        for (unsigned i = 0; i < s_iCalls; ++i)
            kalvex::Kernel()->ProgressAdd();
        kalvex::Kernel()->ProgressEnd();
        iUpdates = cBar.m_iUpdates;
    }
    cState.counters["bar_updates"] = double(iUpdates);
    cState.counters["time_per_call"] =
        benchmark::Counter(double(s_iCalls) * double(cState.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    kalvex::detail::CurrentMainWindowParts().m_pProgressBar = nullptr;
}
BENCHMARK(ProgressAddMillionCalls)->Unit(benchmark::kMillisecond);

} // namespace
