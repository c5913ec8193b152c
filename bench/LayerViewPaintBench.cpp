// One screenful (about 40 rows) of the paint layer view repainted, with its channel blocks,
// tree lines and row delegate, over 500 layer rows (20 channels of 25 layers, one mask each);
// beside it a plain QTreeView over a QStandardItemModel with the same rows. Prints
// milliseconds per repaint for both and their ratio (goal: at most 16 ms, one frame).

#include "gui/GuiApplication.h"
#include "gui/layers/LayerItemKind.h"
#include "gui/layers/LayerModel.h"
#include "gui/layers/LayerView.h"

#include <QtGui/QImage>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeView>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int s_iChannels = 20;
constexpr int s_iLayersPerChannel = 25;

/// Appends a row of the kind and name under the parent; the plain model gets the same cells.
template <class TModel>
QModelIndex AddRow(TModel &cModel, const QModelIndex &cParent, LayerItemKind eKind, const QString &sName)
{
    const int iRow = cModel.rowCount(cParent);
    cModel.insertRow(iRow, cParent);
    const QModelIndex cRow = cModel.index(iRow, 0, cParent);
    cModel.setData(cRow, sName, Qt::DisplayRole);
    cModel.setData(cRow, int(eKind), Qt::UserRole);
    cModel.setData(cRow.siblingAtColumn(2), 1, Qt::DisplayRole);
    cModel.setData(cRow.siblingAtColumn(3), 100.0, Qt::DisplayRole);
    return cRow;
}

template <class TModel>
void Fill(TModel &cModel)
{
    for (int c = 0; c < s_iChannels; ++c)
    {
        const QModelIndex cChannel = AddRow(cModel, QModelIndex(), KindChannel, QStringLiteral("Channel %1").arg(c));
        for (int l = 0; l < s_iLayersPerChannel; ++l)
        {
            const QModelIndex cLayer = AddRow(cModel, cChannel, KindLayer, QStringLiteral("Layer %1").arg(l));
            AddRow(cModel, cLayer, KindMask, QStringLiteral("Mask %1").arg(l));
        }
    }
}

using Clock = std::chrono::steady_clock;

double RepaintSeconds(QTreeView &cView, QImage &cImage)
{
    const Clock::time_point cStart = Clock::now();
    cView.viewport()->render(&cImage);
    return std::chrono::duration<double>(Clock::now() - cStart).count();
}

void LayerViewRepaint(benchmark::State &cState)
{
    kalvex::test::GuiApplication();
    LayerModel cLayers(LayerModel::SystemPaint);
    Fill(cLayers);
    LayerView cLayerView;
    cLayerView.setModel(&cLayers);
    QStandardItemModel cPlain(0, 10);
    Fill(cPlain);
    QTreeView cPlainView;
    cPlainView.setModel(&cPlain);
    // Each view is as high as 40 of its own rows, so both repaint the same rows.
    for (QTreeView *pView : {static_cast<QTreeView *>(&cLayerView), &cPlainView})
    {
        pView->expandAll();
        pView->show();
        const int iRowHeight = pView->visualRect(pView->model()->index(0, 0)).height();
        pView->resize(500, 40 * iRowHeight + pView->header()->height() + 2 * pView->frameWidth());
    }
    QImage cImage(cLayerView.viewport()->size().expandedTo(cPlainView.viewport()->size()),
                  QImage::Format_ARGB32_Premultiplied);
    double fLayerSeconds = 0.0, fPlainSeconds = 0.0;
    for (auto _ : cState)
    {
        fLayerSeconds += RepaintSeconds(cLayerView, cImage);
        fPlainSeconds += RepaintSeconds(cPlainView, cImage);
    }
    const double fRepaints = double(cState.iterations());
    cState.counters["layerview_ms"] = 1e3 * fLayerSeconds / fRepaints;
    cState.counters["plain_ms"] = 1e3 * fPlainSeconds / fRepaints;
    cState.counters["ratio"] = fLayerSeconds / fPlainSeconds;
}
BENCHMARK(LayerViewRepaint)->Unit(benchmark::kMillisecond);

} // namespace
