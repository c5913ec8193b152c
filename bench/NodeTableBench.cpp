// The node table with 50 boxes and 200 connections: painting the whole table (boxes and
// curves) into an image, painting its curves alone (finding each connection's boxes and rows
// included), and stroking the same 200 cubic paths, made beforehand, into an image. The
// counters give seconds per paint.
#include "AttributeInstance.h"
#include "Node.h"
#include "gui/dialogs/NodeTable.h"
#include "gui/dialogs/NodeTableCurves.h"
#include "gui/dialogs/NodeTableDialog.h"
#include "gui/dialogs/NodeView.h"
#include "../tests/gui/GuiApplication.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr int s_iBoxes = 50;
constexpr int s_iInputs = 4; // 50 boxes × 4 connected inputs = 200 connections

/// A node with an integer output and four integer inputs.
class Station : public virtual kalvex::Node
{
public:
    Station()
        : m_cOutput(this, QStringLiteral("out")), m_aInputs{{{this, QStringLiteral("in0")}, {this, QStringLiteral("in1")}, {this, QStringLiteral("in2")},
                     {this, QStringLiteral("in3")}}}
    {
    }
    kalvex::AttributeInstance<int> m_cOutput;
    std::array<kalvex::AttributeInstance<int>, s_iInputs> m_aInputs;
};

/// The table: input k of box i comes from the output of box i + k + 1, the boxes on a grid
/// of ten columns.
struct Table
{
    Table()
    {
        for (int i = 0; i < s_iBoxes; ++i)
        {
            m_aNodes.push_back(std::make_unique<Station>());
            m_aNodes.back()->SetName(QStringLiteral("Station %1").arg(i));
        }
        for (int i = 0; i < s_iBoxes; ++i)
            for (int k = 0; k < s_iInputs; ++k)
                m_aNodes[(i + k + 1) % s_iBoxes]->m_cOutput.AddTarget(m_aNodes[i]->m_aInputs[k]);
        for (int i = 0; i < s_iBoxes; ++i)
            m_cDialog.AddNode(m_aNodes[i].get())->move(20 + (i % 10) * 95, 20 + (i / 10) * 190);
        m_cDialog.resize(1100, 1100);
        m_cDialog.show();
        QApplication::processEvents();
    }

    struct Application
    {
        Application() { kalvex::test::GuiApplication(); }
    } m_cApplication;
    std::vector<std::unique_ptr<Station>> m_aNodes;
    GUI::NodeTableDialog m_cDialog;
};

void PerPaint(benchmark::State &cState)
{
    cState.counters["per_paint"] =
        benchmark::Counter(double(cState.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PaintTable(benchmark::State &cState)
{
    Table t;
    QImage cImage(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : cState)
    {
        t.m_cDialog.Table()->render(&cImage);
        benchmark::DoNotOptimize(cImage.constBits());
    }
    PerPaint(cState);
}
BENCHMARK(BM_PaintTable)->Unit(benchmark::kMillisecond);

void BM_PaintConnections(benchmark::State &cState)
{
    Table t;
    QImage cImage(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : cState)
    {
        cImage.fill(Qt::transparent);
        QPainter cPainter(&cImage);
        t.m_cDialog.Table()->PaintConnections(cPainter);
        cPainter.end();
        benchmark::DoNotOptimize(cImage.constBits());
    }
    PerPaint(cState);
}
BENCHMARK(BM_PaintConnections)->Unit(benchmark::kMillisecond);

void BM_PaintPathsAlone(benchmark::State &cState)
{
    Table t;
    std::vector<QPainterPath> aPaths;
    for (const GUI::NodeView *pTarget : t.m_cDialog.Views())
    {
        const auto *pNode = dynamic_cast<const Station *>(pTarget->ShownNode());
        for (const kalvex::AttributeInstance<int> &cInput : pNode->m_aInputs)
            for (const GUI::NodeView *pSource : t.m_cDialog.Views())
                if (pSource->ShownNode() == cInput.Source()->Owner())
                    aPaths.push_back(GUI::ConnectionPath(pSource->geometry(), pSource->AttributeY(cInput.Source()),
                                                         pTarget->geometry(), pTarget->AttributeY(&cInput)));
    }
    if (aPaths.size() != size_t(s_iBoxes * s_iInputs))
        cState.SkipWithError("not every connection has its boxes");
    QImage cImage(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : cState)
    {
        cImage.fill(Qt::transparent);
        QPainter cPainter(&cImage);
        cPainter.setPen(Qt::blue);
        for (const QPainterPath &cPath : aPaths)
            cPainter.drawPath(cPath);
        cPainter.end();
        benchmark::DoNotOptimize(cImage.constBits());
    }
    PerPaint(cState);
}
BENCHMARK(BM_PaintPathsAlone)->Unit(benchmark::kMillisecond);

} // namespace
