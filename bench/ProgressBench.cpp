// Progress reporting from a hot loop: 1,000,000 ProgressAdd calls against a progress bar that
// counts its updates. The event pass of each update is switched off, so the figure is the
// cost of the throttle itself; the counter shows how often the bar was updated (99: values
// 10001, 20001, ... 990001 pass the hundredths of the total). Beside it the same loop against
// a shown bar that really paints, with the event pass on, and the loop with no bar at all.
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

constexpr unsigned s_iCalls = 1'000'000;

// Runs 1,000,000 ProgressAdd calls per iteration against the bar (none: no bar) and prints the
// time per call and, with a bar, how often it was updated.
void RunMillionAdds(benchmark::State &cState, CountingProgressBar *pBar, bool bProcessEvents)
{
    kalvex::detail::CurrentMainWindowParts().m_pProgressBar = pBar;
    kalvex::detail::s_cProgressState.m_bProcessEvents = bProcessEvents;
    int64_t iUpdates = 0;
    for (auto _ : cState)
    {
        if (pBar)
            pBar->m_iUpdates = 0;
        kalvex::Kernel()->ProgressStart(QStringLiteral("Working"), s_iCalls);
        for (unsigned i = 0; i < s_iCalls; ++i)
            kalvex::Kernel()->ProgressAdd();
        kalvex::Kernel()->ProgressEnd();
        iUpdates = pBar ? pBar->m_iUpdates : 0;
    }
    if (pBar)
        cState.counters["bar_updates"] = double(iUpdates);
    cState.counters["time_per_call"] =
        benchmark::Counter(double(s_iCalls) * double(cState.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    kalvex::detail::CurrentMainWindowParts().m_pProgressBar = nullptr;
    kalvex::detail::s_cProgressState.m_bProcessEvents = false;
}

void ProgressAddMillionCalls(benchmark::State &cState)
{
    kalvex::test::GuiApplication();
    CountingProgressBar cBar;
    RunMillionAdds(cState, &cBar, false);
}
BENCHMARK(ProgressAddMillionCalls)->Unit(benchmark::kMillisecond);

// The real bar on the screen, each update painted and followed by its event pass.
void ProgressAddMillionCallsShownBar(benchmark::State &cState)
{
    kalvex::test::GuiApplication();
    CountingProgressBar cBar;
    cBar.resize(100, 20);
    cBar.show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    RunMillionAdds(cState, &cBar, true);
}
BENCHMARK(ProgressAddMillionCallsShownBar)->Unit(benchmark::kMillisecond);

void ProgressAddMillionCallsNoBar(benchmark::State &cState)
{
    kalvex::test::GuiApplication();
    RunMillionAdds(cState, nullptr, true);
}
BENCHMARK(ProgressAddMillionCallsNoBar)->Unit(benchmark::kMillisecond);

} // namespace
