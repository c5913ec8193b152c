// Opening a properties window on a node of 200 attributes until it is laid out, beside the
// same 200 rows built as plain labels and fields; and one window switching between two such
// nodes. One iteration is one opening (or one switch); the figures print in milliseconds.
#include "AttributeInstance.h"
#include "Node.h"
#include "gui/GuiApplication.h"
#include "gui/dialogs/PropertiesDialog.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int s_iAttributes = 200;

// Text, float, switch and integer in turn; four of five in one of four categories.
class WideNode : public virtual kalvex::Node
{
public:
    explicit WideNode(const QString &sName) : Node(sName, QString())
    {
        static const QString s_aCategories[5] = {QString(), QStringLiteral("Stroke"), QStringLiteral("-Advanced"),
                                                 QStringLiteral("Display"), QStringLiteral("#top")};
        for (int i = 0; i < s_iAttributes; ++i)
        {
            const QString sName = QStringLiteral("value%1").arg(i);
            std::unique_ptr<kalvex::Attribute> pAttribute;
            switch (i % 4)
            {
            case 0: pAttribute = std::make_unique<kalvex::AttributeInstance<QString>>(this, sName, QStringLiteral("text")); break;
            case 1: pAttribute = std::make_unique<kalvex::AttributeInstance<float>>(this, sName, 0.5f); break;
            case 2: pAttribute = std::make_unique<kalvex::AttributeInstance<bool>>(this, sName, true); break;
            default: pAttribute = std::make_unique<kalvex::AttributeInstance<int>>(this, sName, 7); break;
            }
            pAttribute->SetCategory(s_aCategories[i % 5], false);
            m_aAttributes.push_back(std::move(pAttribute));
        }
    }

private:
    std::vector<std::unique_ptr<kalvex::Attribute>> m_aAttributes;
};

// Laid out, and what the event loop would deliver next delivered (the released editor's
// deletion included), so that nothing piles up from one iteration to the next.
void LayOut(QWidget &cWidget)
{
    cWidget.layout()->activate();
    cWidget.adjustSize();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void OpenPropertiesWindow(benchmark::State &cState)
{
    kalvex::test::GuiApplication();
    WideNode cNode(QStringLiteral("Wide"));
    for (auto _ : cState)
    {
        GUI::PropertiesDialog cDialog;
        cDialog.SetTarget(&cNode);
        LayOut(cDialog);
    }
}
BENCHMARK(OpenPropertiesWindow)->Unit(benchmark::kMillisecond);

void PlainQtRows(benchmark::State &cState)
{
    kalvex::test::GuiApplication();
    for (auto _ : cState)
    {
        QWidget cPanel;
        auto *pGrid = new QGridLayout(&cPanel);
        for (int i = 0; i < s_iAttributes; ++i)
        {
            pGrid->addWidget(new QLabel(QStringLiteral("value%1").arg(i), &cPanel), i, 0);
            pGrid->addWidget(new QLineEdit(QStringLiteral("text"), &cPanel), i, 1);
        }
        LayOut(cPanel);
    }
}
BENCHMARK(PlainQtRows)->Unit(benchmark::kMillisecond);

// One switch per iteration, the released editor of the node before included.
void SwitchBetweenTwoNodes(benchmark::State &cState)
{
    kalvex::test::GuiApplication();
    WideNode cFirst(QStringLiteral("First"));
    WideNode cSecond(QStringLiteral("Second"));
    GUI::PropertiesDialog cDialog;
    bool bFirst = false;
    for (auto _ : cState)
    {
        cDialog.SetTarget((bFirst = !bFirst) ? &cFirst : &cSecond);
        LayOut(cDialog);
    }
}
BENCHMARK(SwitchBetweenTwoNodes)->Unit(benchmark::kMillisecond);

} // namespace
