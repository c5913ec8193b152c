// The layer panel refreshing its pages, shown in their views: a sculpt page of 500 layers and
// a paint page of 20 channels × 25 layers with one mask each. Beside each, a plain
// QStandardItemModel filled with the same rows and cell values in a plain QTreeView. Prints
// milliseconds per refresh and the ratio; the goal is 30 ms for the 500-layer sculpt page.

#include "gui/layers/CombinedLayerDialog.h"
#include "gui/layers/LayerModel.h"

#include "Stratasheet/TextureChannel.h"
#include "Stratasheet/TextureSet.h"
#include "gui/GuiApplication.h"
#include "mesh/Layer3D.h"
#include "mesh/XGeometry.h"
#include "support/TestLevels.h"
#include "support/TestMeshes.h"
#include "support/paint/ActiveGeometryInterface.h"
#include "support/paint/LayerMask.h"
#include "support/paint/PaintTestMaterial.h"
#include "texture/KalvexTexturePool.h"

#include <QtGui/QStandardItemModel>
#include <QtWidgets/QTreeView>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace kalvex;
using namespace kalvex::test;

// Measures how long the layer panel takes to refresh a page and sets a hand-filled standard tree
// beside it. The benchmarks share one scene, and each shows its window and handles pending events
// before its clock starts. A timed pass covers the refill and the event processing after it, and
// the mean per pass is stored under the page's name. The stored means are printed at program end
// for pages where both sides have run.
constexpr int s_iSculptLayers = 500;
constexpr int s_iChannels = 20;
constexpr int s_iLayersPerChannel = 25;

/// A cube with the sculpt layers and a material with the paint channels, active in the
/// interface.
struct Scene
{
    Scene()
    {
        // Comes first because the Qt widgets made later need an application object.
        GuiApplication();
        // The store to a volatile keeps the call from being dropped although nothing reads the
        // pointer.
        [[maybe_unused]] const ClassDesc *volatile pPoolClass = KalvexTexturePool::StaticClass();
        m_pGeometry = std::make_unique<XGeometry>();
        m_pGeometry->AddLevel(MakeLevel(Cube()).release(), false);
        Layer3D *pLast = nullptr;
        for (int i = 0; i < s_iSculptLayers; ++i)
            pLast = m_pGeometry->CreateSculptLayer(pLast, nullptr);
        for (int c = 0; c < s_iChannels; ++c)
        {
            auto *pChannel = dynamic_cast<TextureChannel *>(m_cMaterial.AddChannel(QStringLiteral("Channel %1").arg(c)));
            for (int l = 0; l < s_iLayersPerChannel; ++l)
            {
                auto *pLayer = dynamic_cast<TextureSet *>(pChannel->CreateLayer());
                pLayer->SetName(QStringLiteral("Paint Layer %1").arg(l));
                AddLayerMask(pChannel, pLayer, QStringLiteral("Mask %1").arg(l));
            }
        }
        // Set after the loops, so the geometry receives a material that already has its 20
        // channels and 500 masked layers; it becomes active last, once complete.
        m_pGeometry->SetMaterial(&m_cMaterial);
        m_cInterface.SetActiveGeometry(m_pGeometry.get());
    }
    ActiveGeometryInterface m_cInterface;
    PaintTestMaterial m_cMaterial;
    // Declared last and so destroyed first, while the material it was given by address still
    // exists.
    std::unique_ptr<XGeometry> m_pGeometry;
};

/// Milliseconds per refresh by case, printed with the panel's ratio to the plain tree when
/// the program ends.
struct Figures
{
    // Runs during static destruction, after main. A benchmark filter that skips one side of a page
    // suppresses that page's line, so the ratio never divides by an entry that operator[] has just
    // created.
    ~Figures()
    {
        // These strings are the map keys and must match PageName letter for letter, or the page's
        // line is not printed.
        for (const char *pPage : {"sculpt page, 500 layers", "paint page, 20 x 25 layers with masks"})
        {
            const std::string sPage(pPage);
            if (m_aPanel.count(sPage) && m_aPlain.count(sPage))
                std::printf("%s: panel %.2f ms, plain tree %.2f ms per refresh, ratio %.2f\n", pPage, m_aPanel[sPage],
                            m_aPlain[sPage], m_aPanel[sPage] / m_aPlain[sPage]);
        }
    }
    std::map<std::string, double> m_aPanel, m_aPlain;
};
Figures s_cFigures;

const char *PageName(int iSystem)
{
    return iSystem == 0 ? "sculpt page, 500 layers" : "paint page, 20 x 25 layers with masks";
}

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Built on the first call, from inside a benchmark and before its timed loop, then kept until the
// program ends.
Scene &TheScene()
{
    static Scene s_cScene;
    return s_cScene;
}

// Rows with bPaint false stop after column 4, and the paint page's channel rows are among them.
// Column 8 is never written.
void SetRow(QStandardItemModel &cModel, const QModelIndex &cRow, const QString &sName, int iKind, bool bPaint)
{
    cModel.setData(cRow, sName, Qt::DisplayRole);
    cModel.setData(cRow, QStringLiteral("Icons/object_sculptLayer.png"), Qt::DecorationRole);
    cModel.setData(cRow, iKind, Qt::UserRole);
    cModel.setData(cRow.siblingAtColumn(2), true, Qt::EditRole);
    cModel.setData(cRow.siblingAtColumn(1), false, Qt::EditRole);
    cModel.setData(cRow.siblingAtColumn(3), 100.0f, Qt::EditRole);
    // Both branches are wrapped in QVariant because a string and an integer have no common type
    // for the conditional.
    cModel.setData(cRow.siblingAtColumn(4), bPaint ? QVariant(QStringLiteral("Normal")) : QVariant(-1), Qt::EditRole);
    if (!bPaint)
        return;
    cModel.setData(cRow.siblingAtColumn(5), QStringLiteral("Channel"), Qt::EditRole);
    cModel.setData(cRow.siblingAtColumn(7), 0u, Qt::EditRole);
    cModel.setData(cRow.siblingAtColumn(6), 0u, Qt::EditRole);
    cModel.setData(cRow.siblingAtColumn(9), QString(), Qt::EditRole);
}

QModelIndex Append(QStandardItemModel &cModel, const QModelIndex &cParent)
{
    const int iRow = cModel.rowCount(cParent);
    cModel.insertRow(iRow, cParent);
    // An item starts without child columns, so its first child row widens the table from 0 to 10;
    // the top level has ten from the model's constructor. Without columns the index returned below
    // would be invalid and setData would discard the cells.
    if (cModel.columnCount(cParent) < 10)
        cModel.insertColumns(cModel.columnCount(cParent), 10 - cModel.columnCount(cParent), cParent);
    return cModel.index(iRow, 0, cParent);
}

void PanelRefresh(benchmark::State &cState, int iSystem)
{
    TheScene();
    GUI::CombinedLayerDialog cPanel;
    cPanel.SwitchToSystem(iSystem);
    cPanel.resize(400, 600);
    cPanel.show();
    // Handles the events of the first showing now, so that this one-time cost stays out of the
    // total.
    QApplication::processEvents();
    std::chrono::steady_clock::duration cTotal{};
    for (auto _ : cState)
    {
        const auto cStart = std::chrono::steady_clock::now();
        GUI::CombinedLayerDialog::RefreshAll(iSystem);
        // Timed as part of the refresh, because Qt delivers deferred layout and repaint work as
        // events.
        QApplication::processEvents();
        cTotal += std::chrono::steady_clock::now() - cStart;
    }
    // The benchmark library may call this function several times with growing iteration counts;
    // assignment keeps the latest run's mean instead of adding runs together.
    s_cFigures.m_aPanel[PageName(iSystem)] = Milliseconds(cTotal) / double(cState.iterations());
    const LayerModel *pModel = iSystem == 0 ? cPanel.SculptModel() : cPanel.PaintModel();
    cState.counters["rows"] = pModel->rowCount();
}

void PlainRefresh(benchmark::State &cState, int iSystem)
{
    // The tree takes no data from the scene, but building the scene sets up the application that
    // QTreeView needs.
    TheScene();
    QStandardItemModel cModel(0, 10);
    // Declared after the model, so the view is destroyed before the model it shows.
    QTreeView cView;
    cView.setModel(&cModel);
    cView.resize(400, 600);
    cView.show();
    QApplication::processEvents();
    std::chrono::steady_clock::duration cTotal{};
    for (auto _ : cState)
    {
        const auto cStart = std::chrono::steady_clock::now();
        // Emptying the tree is part of the timed pass; the first pass finds no rows to remove.
        // Unlike clear(), removeRows keeps the ten top-level columns.
        cModel.removeRows(0, cModel.rowCount());
        if (iSystem == 0)
        {
            for (int i = 0; i < s_iSculptLayers; ++i)
                SetRow(cModel, Append(cModel, QModelIndex()), QStringLiteral("Layer %1").arg(i), 1, false);
            SetRow(cModel, Append(cModel, QModelIndex()), QStringLiteral("Body"), 5, false);
        }
        else
            for (int c = 0; c < s_iChannels; ++c)
            {
                const QModelIndex cChannel = Append(cModel, QModelIndex());
                SetRow(cModel, cChannel, QStringLiteral("Channel %1").arg(c), 0, false);
                for (int l = 0; l < s_iLayersPerChannel; ++l)
                {
                    const QModelIndex cLayer = Append(cModel, cChannel);
                    SetRow(cModel, cLayer, QStringLiteral("Paint Layer %1").arg(l), 1, true);
                    SetRow(cModel, Append(cModel, cLayer), QStringLiteral("Mask %1").arg(l), 2, true);
                }
            }
        QApplication::processEvents();
        cTotal += std::chrono::steady_clock::now() - cStart;
    }
    s_cFigures.m_aPlain[PageName(iSystem)] = Milliseconds(cTotal) / double(cState.iterations());
    // Counts top-level rows only: 501 on the sculpt page, with Body after the 500 layers, and 20
    // on the paint page, whose 1,000 layers and masks are nested below the channels.
    cState.counters["rows"] = cModel.rowCount();
}

void BM_PanelSculptPage500Layers(benchmark::State &cState)
{
    PanelRefresh(cState, 0);
}
void BM_PlainTreeSculptPage500Layers(benchmark::State &cState)
{
    PlainRefresh(cState, 0);
}
void BM_PanelPaintPage20x25(benchmark::State &cState)
{
    PanelRefresh(cState, 1);
}
void BM_PlainTreePaintPage20x25(benchmark::State &cState)
{
    PlainRefresh(cState, 1);
}

// The unit affects the library's own time column; the page ratios come from s_cFigures and do not
// depend on the order of these runs.
BENCHMARK(BM_PanelSculptPage500Layers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTreeSculptPage500Layers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelPaintPage20x25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTreePaintPage20x25)->Unit(benchmark::kMillisecond);

} // namespace
