// Setting a value that fans out to many connected targets whose owners count events.
#include "Node.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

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
    std::vector<std::unique_ptr<Counter>> aTargets;
    for (int i = 0; i < 100; ++i)
    {
        aTargets.push_back(std::make_unique<Counter>());
        aTargets.back()->m_cValue.Connect(cSource.m_cValue);
    }
    int iValue = 0;
    for (auto _ : cState)
        cSource.m_cValue.SetValue(++iValue, 0);
    benchmark::DoNotOptimize(aTargets.front()->m_iEvents);
}
BENCHMARK(SetValueWithHundredTargets)->Unit(benchmark::kMicrosecond);

} // namespace
