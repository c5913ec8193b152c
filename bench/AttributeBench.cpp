// Setting a value that fans out to many connected targets whose owners count events.
#include "EventGate.h"
#include "Node.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Times one node fanning out to others, first by a value change, then by a gate trigger. Both
// benchmarks connect their receivers before the timed loop, so setup stays out of the figures, and
// the handlers only bump a counter, which keeps the receivers' own work small.
class Counter : public virtual kalvex::Node
{
public:
    void OnNodeEvent(const kalvex::Attribute &, kalvex::NodeEventType) override { ++m_iEvents; }
    kalvex::AttributeInstance<int> m_cValue{this, "value"};
    long m_iEvents = 0;
};

void SetValueWithHundredTargets(benchmark::State &cState)
{
    Counter cSource;
    // Held by pointer, so a growing vector never moves a connected node.
    std::vector<std::unique_ptr<Counter>> aTargets;
    for (int i = 0; i < 100; ++i)
    {
        aTargets.push_back(std::make_unique<Counter>());
        aTargets.back()->m_cValue.Connect(cSource.m_cValue);
    }
    // Counts up 1, 2, 3, so no call sets the same value as the one before.
    int iValue = 0;
    for (auto _ : cState)
        cSource.m_cValue.SetValue(++iValue, 0);
    benchmark::DoNotOptimize(aTargets.front()->m_iEvents);
}
BENCHMARK(SetValueWithHundredTargets)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

class GateCounter : public virtual kalvex::Node
{
public:
    void OnEvent(const kalvex::EventGate &) override { ++m_iEvents; }
    kalvex::EventGate m_cGate{this, "gate"};
    long m_iEvents = 0;
};

void TriggerGateWithThousandSubscribers(benchmark::State &cState)
{
    // Declared before the subscribers, so it is destroyed after them.
    GateCounter cPublisher;
    std::vector<std::unique_ptr<GateCounter>> aSubscribers;
    for (int i = 0; i < 1000; ++i)
    {
        aSubscribers.push_back(std::make_unique<GateCounter>());
        aSubscribers.back()->m_cGate.Connect(cPublisher.m_cGate);
    }
    for (auto _ : cState)
        cPublisher.m_cGate.Trigger();
    benchmark::DoNotOptimize(aSubscribers.back()->m_iEvents);
}
BENCHMARK(TriggerGateWithThousandSubscribers)->Unit(benchmark::kMicrosecond);

} // namespace
