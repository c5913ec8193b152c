// Whether an attribute row's owner still exists, answered by the row's own link beside a walk
// of the whole node list; and value changes of an attribute shown in three rows beside none.
#include "AttributeInstance.h"
#include "AttributeWidget.h"
#include "Node.h"
#include "gui/GuiApplication.h"

#include <QtWidgets/QLineEdit>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// A float row that shows the value in a field, as the value boxes do.
class FloatRow : public kalvex::AttributeWidget
{
public:
    FloatRow(kalvex::AttributeInstance<float> *pAttribute) : AttributeWidget(nullptr, 100, pAttribute), m_pFloat(pAttribute)
    {
        m_pField = new QLineEdit();
        m_pValueLayout->addWidget(m_pField);
    }
    void Update() override { m_pField->setText(QString::number(m_pFloat->Value())); }

private:
    kalvex::AttributeInstance<float> *m_pFloat;
    QLineEdit *m_pField = nullptr;
};

// The check of a walk over every live node, looking for the owner's address and identifier.
bool WalkValidate(const kalvex::Node *pOwner, int iOwnerID)
{
    for (const kalvex::Node *pNode = kalvex::Node::First(); pNode; pNode = pNode->Next())
        if (pNode == pOwner)
            return pNode->ID() == iOwnerID;
    return false;
}

struct LiveNodes
{
    LiveNodes()
    {
        kalvex::test::GuiApplication();
        m_pOwner = std::make_unique<kalvex::Node>();
        for (int i = 0; i < 100000; ++i)
            m_aNodes.push_back(std::make_unique<kalvex::Node>());
        m_pValue = std::make_unique<kalvex::AttributeInstance<float>>(m_pOwner.get(), QStringLiteral("value"), 1.0f);
        m_pRow = std::make_unique<FloatRow>(m_pValue.get());
    }
    std::unique_ptr<kalvex::Node> m_pOwner;
    std::vector<std::unique_ptr<kalvex::Node>> m_aNodes;
    std::unique_ptr<kalvex::AttributeInstance<float>> m_pValue;
    std::unique_ptr<FloatRow> m_pRow;
};

LiveNodes &Nodes()
{
    static LiveNodes s_cNodes;
    return s_cNodes;
}

void ValidateByLink(benchmark::State &cState)
{
    const FloatRow &cRow = *Nodes().m_pRow;
    for (auto _ : cState)
        benchmark::DoNotOptimize(cRow.Validate());
}
BENCHMARK(ValidateByLink)->Unit(benchmark::kNanosecond);

void ValidateByWalkingTheNodeList(benchmark::State &cState)
{
    const LiveNodes &cNodes = Nodes();
    const int iID = cNodes.m_pOwner->ID();
    for (auto _ : cState)
        benchmark::DoNotOptimize(WalkValidate(cNodes.m_pOwner.get(), iID));
}
BENCHMARK(ValidateByWalkingTheNodeList)->Unit(benchmark::kNanosecond);

void ValueChanges(benchmark::State &cState)
{
    kalvex::test::GuiApplication();
    kalvex::Node cOwner;
    kalvex::AttributeInstance<float> cValue(&cOwner, QStringLiteral("value"), 1.0f);
    std::vector<std::unique_ptr<FloatRow>> aRows;
    for (int i = 0; i < cState.range(0); ++i)
        aRows.push_back(std::make_unique<FloatRow>(&cValue));
    float fValue = 0.0f;
    for (auto _ : cState)
        for (int i = 0; i < 1000; ++i)
            cValue.SetValue(fValue += 1.0f, 0);
    cState.SetItemsProcessed(cState.iterations() * 1000);
}
// Per iteration 1,000 changes: the time per change is the reported time divided by 1,000.
BENCHMARK(ValueChanges)->ArgName("rows")->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace
