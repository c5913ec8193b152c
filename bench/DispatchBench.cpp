// The dispatcher on the path of every mouse move: 1,000,000 `Move` events for the name of
// the last action registered, after the built-in functions and 20 tool actions joined the
// table. The name is found among the actions, so the walk covers all 20; the figure is the
// time per dispatch.
#include "Action.h"
#include "interaction/EventHandler.h"
#include "interaction/GUIInterface.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int s_iDispatches = 1'000'000;
constexpr int s_iActions = 20;

class BenchAction : public kalvex::Action
{
public:
    explicit BenchAction(int i) { SetName(QStringLiteral("Bench action %1").arg(i)); }
    int DefaultHotkey() const override { return 0; }
    void OnCursorMove(float fX, float, float, float) override { m_fLast = fX; }
    float m_fLast = 0.0f;
};

void MoveForTheLastAction(benchmark::State &cState)
{
    GUI::Interface cInterface;
    std::vector<std::unique_ptr<BenchAction>> aActions;
    for (int i = 0; i < s_iActions; ++i)
        aActions.push_back(std::make_unique<BenchAction>(i));
    GUI::EventHandler &cEvents = cInterface.Events();
    cEvents.AddActions();
    const QString sName = aActions.back()->Name();
    for (auto _ : cState)
        for (int i = 0; i < s_iDispatches; ++i)
            benchmark::DoNotOptimize(cEvents.Dispatch(GUI::FunctionEvent::Move, sName));
    cState.counters["per_dispatch"] =
        benchmark::Counter(double(s_iDispatches) * double(cState.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(MoveForTheLastAction)->Unit(benchmark::kMillisecond);

} // namespace
