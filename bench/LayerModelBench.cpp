// The layer model filled cell by cell as the layer panel fills it, then cleared, and the drag
// payload of all its rows; beside it a plain QStandardItemModel with the same rows and values.
// Prints microseconds per row for both and their ratio. Then the layer rows' cells painted
// through the layer delegate beside the plain item delegate's painting of the same cells.

#include "gui/layers/LayerItemKind.h"
#include "gui/layers/LayerModel.h"
#include "gui/layers/LayerViewDelegate.h"
#include "gui/GuiApplication.h"
#include "mesh/Layer3D.h"

#include <QtCore/QMimeData>
#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QStyleFactory>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int s_iChannels = 20;
constexpr int s_iLayersPerChannel = 25;
constexpr int s_iLayers = s_iChannels * s_iLayersPerChannel; // 500 layer rows, one mask each

/// The scene layers the rows link to: one per layer row and one per mask.
std::vector<std::unique_ptr<Layer3D>> &SceneLayers()
{
    static std::vector<std::unique_ptr<Layer3D>> s_aLayers = [] {
        std::vector<std::unique_ptr<Layer3D>> aLayers;
        for (int i = 0; i < 2 * s_iLayers; ++i)
            aLayers.push_back(std::make_unique<Layer3D>());
        return aLayers;
    }();
    return s_aLayers;
}

/// The cells of one paint layer or mask row, with the role each is written with.
template <class TModel>
void WriteRow(TModel &cModel, const QModelIndex &cRow, LayerItemKind eKind, int i)
{
    cModel.setData(cRow, QStringLiteral("Paint Layer %1").arg(i), Qt::DisplayRole);
    cModel.setData(cRow, QStringLiteral("Icons/object_paintLayer.png"), Qt::DecorationRole);
    cModel.setData(cRow, int(eKind), Qt::UserRole);
    cModel.setData(cRow.siblingAtColumn(1), false, Qt::EditRole);
    cModel.setData(cRow.siblingAtColumn(2), true, Qt::EditRole);
    cModel.setData(cRow.siblingAtColumn(3), 100.0f, Qt::EditRole);
    cModel.setData(cRow.siblingAtColumn(4), QStringLiteral("Normal"), Qt::EditRole);
    cModel.setData(cRow.siblingAtColumn(5), QStringLiteral("Diffuse"), Qt::EditRole);
    cModel.setData(cRow.siblingAtColumn(6), 2048u, Qt::EditRole);
    cModel.setData(cRow.siblingAtColumn(7), 8u, Qt::EditRole);
    // The panel leaves column 8 alone; it is written here because the plain model's drag
    // data cannot stand a row with an empty cell.
    cModel.setData(cRow.siblingAtColumn(8), QString(), Qt::EditRole);
    cModel.setData(cRow.siblingAtColumn(9), QStringLiteral("tif"), Qt::EditRole);
}

void LinkLayer(LayerModel &cModel, const QModelIndex &cRow, int iLayer)
{
    cModel.setLayer(cRow, SceneLayers()[size_t(iLayer)].get());
}
void LinkLayer(QStandardItemModel &cModel, const QModelIndex &cRow, int iLayer)
{
    cModel.setData(cRow, qulonglong(quintptr(SceneLayers()[size_t(iLayer)].get())), Qt::UserRole + 1);
}

/// Appends one row under the parent, as the panel does (insert at the end, then the cells).
QModelIndex AppendRow(LayerModel &cModel, const QModelIndex &cParent)
{
    const int iRow = cModel.rowCount(cParent);
    cModel.insertRow(iRow, cParent);
    return cModel.index(iRow, 0, cParent);
}
/// The same; the first child row of an item gives the item's child table its ten columns.
QModelIndex AppendRow(QStandardItemModel &cModel, const QModelIndex &cParent)
{
    const int iRow = cModel.rowCount(cParent);
    if (iRow == 0 && cParent.isValid())
        cModel.itemFromIndex(cParent)->setColumnCount(10);
    cModel.insertRow(iRow, cParent);
    return cModel.index(iRow, 0, cParent);
}

template <class TModel>
void Fill(TModel &cModel)
{
    int iLayer = 0;
    for (int c = 0; c < s_iChannels; ++c)
    {
        const QModelIndex cChannel = AppendRow(cModel, QModelIndex());
        cModel.setData(cChannel, QStringLiteral("Channel %1").arg(c), Qt::DisplayRole);
        cModel.setData(cChannel, int(KindChannel), Qt::UserRole);
        for (int l = 0; l < s_iLayersPerChannel; ++l, ++iLayer)
        {
            const QModelIndex cLayer = AppendRow(cModel, cChannel);
            WriteRow(cModel, cLayer, KindLayer, iLayer);
            LinkLayer(cModel, cLayer, 2 * iLayer);
            const QModelIndex cMask = AppendRow(cModel, cLayer);
            WriteRow(cModel, cMask, KindMask, iLayer);
            LinkLayer(cModel, cMask, 2 * iLayer + 1);
        }
    }
}

/// The column-0 indexes of every layer row.
template <class TModel>
QModelIndexList LayerRows(const TModel &cModel)
{
    QModelIndexList aRows;
    for (int c = 0; c < cModel.rowCount(); ++c)
        for (int l = 0; l < cModel.rowCount(cModel.index(c, 0)); ++l)
            aRows << cModel.index(l, 0, cModel.index(c, 0));
    return aRows;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point cStart)
{
    return std::chrono::duration<double>(Clock::now() - cStart).count();
}

/// Microseconds per layer row (each with its mask) of both models, and the layer model's time
/// over the plain model's.
void ReportPerRow(benchmark::State &cState, double fLayerSeconds, double fPlainSeconds)
{
    const double fRows = double(cState.iterations()) * s_iLayers;
    cState.counters["layermodel_us_per_row"] = 1e6 * fLayerSeconds / fRows;
    cState.counters["plain_us_per_row"] = 1e6 * fPlainSeconds / fRows;
    cState.counters["ratio"] = fLayerSeconds / fPlainSeconds;
}

void LayerModelFillAndClear(benchmark::State &cState)
{
    LayerModel cLayers(LayerModel::SystemPaint);
    QStandardItemModel cPlain(0, 10);
    double fLayerSeconds = 0.0, fPlainSeconds = 0.0;
    for (auto _ : cState)
    {
        Clock::time_point cStart = Clock::now();
        Fill(cLayers);
        cLayers.clear();
        fLayerSeconds += Seconds(cStart);
        cStart = Clock::now();
        Fill(cPlain);
        cPlain.removeRows(0, cPlain.rowCount());
        fPlainSeconds += Seconds(cStart);
    }
    ReportPerRow(cState, fLayerSeconds, fPlainSeconds);
}
BENCHMARK(LayerModelFillAndClear)->Unit(benchmark::kMillisecond);

void LayerModelDragPayload(benchmark::State &cState)
{
    LayerModel cLayers(LayerModel::SystemPaint);
    QStandardItemModel cPlain(0, 10);
    Fill(cLayers);
    Fill(cPlain);
    const QModelIndexList aLayerRows = LayerRows(cLayers);
    const QModelIndexList aPlainRows = LayerRows(cPlain);
    double fLayerSeconds = 0.0, fPlainSeconds = 0.0;
    for (auto _ : cState)
    {
        Clock::time_point cStart = Clock::now();
        std::unique_ptr<QMimeData> pLayerData(cLayers.mimeData(aLayerRows));
        benchmark::DoNotOptimize(pLayerData.get());
        fLayerSeconds += Seconds(cStart);
        cStart = Clock::now();
        std::unique_ptr<QMimeData> pPlainData(cPlain.mimeData(aPlainRows));
        benchmark::DoNotOptimize(pPlainData.get());
        fPlainSeconds += Seconds(cStart);
    }
    ReportPerRow(cState, fLayerSeconds, fPlainSeconds);
}
BENCHMARK(LayerModelDragPayload)->Unit(benchmark::kMillisecond);

constexpr int s_iPaintsPerCell = 1000;

/// Paints every column of one row of each kind 1,000 times into a picture, through the layer
/// delegate and through the plain item delegate; prints microseconds per cell and the ratio.
void LayerDelegatePaint(benchmark::State &cState)
{
    kalvex::test::GuiApplication();
    const std::unique_ptr<QStyle> pStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QWidget cParent;
    cParent.setStyle(pStyle.get());
    const LayerViewDelegate cLayerDelegate(&cParent);
    const QItemDelegate cPlainDelegate(&cParent);
    LayerModel cModel(LayerModel::SystemPaint);
    Fill(cModel);
    const QModelIndex cChannel = cModel.index(0, 0);
    const QModelIndex cLayer = cModel.index(0, 0, cChannel);
    const QModelIndex cGeometry = AppendRow(cModel, QModelIndex());
    WriteRow(cModel, cGeometry, KindGeometry, 0);
    const QModelIndex aRows[] = {cChannel, cLayer, cModel.index(0, 0, cLayer), cGeometry};

    QImage cImage(300, 30, QImage::Format_ARGB32_Premultiplied);
    QStyleOptionViewItem cOption;
    cOption.initFrom(&cParent);
    cOption.rect = QRect(0, 0, 300, 30);
    cOption.decorationSize = QSize(16, 16);
    cOption.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    double fLayerSeconds = 0.0, fPlainSeconds = 0.0;
    for (auto _ : cState)
    {
        QPainter cPainter(&cImage);
        for (const QModelIndex &cRow : aRows)
            for (int iColumn = 0; iColumn < cModel.columnCount(); ++iColumn)
            {
                const QModelIndex cCell = cRow.siblingAtColumn(iColumn);
                Clock::time_point cStart = Clock::now();
                for (int i = 0; i < s_iPaintsPerCell; ++i)
                    cLayerDelegate.paint(&cPainter, cOption, cCell);
                fLayerSeconds += Seconds(cStart);
                cStart = Clock::now();
                for (int i = 0; i < s_iPaintsPerCell; ++i)
                    cPlainDelegate.paint(&cPainter, cOption, cCell);
                fPlainSeconds += Seconds(cStart);
            }
    }
    const double fCells = double(cState.iterations()) * std::size(aRows) * cModel.columnCount() * s_iPaintsPerCell;
    cState.counters["delegate_us_per_cell"] = 1e6 * fLayerSeconds / fCells;
    cState.counters["itemdelegate_us_per_cell"] = 1e6 * fPlainSeconds / fCells;
    cState.counters["ratio"] = fLayerSeconds / fPlainSeconds;
}
BENCHMARK(LayerDelegatePaint)->Unit(benchmark::kMillisecond);

} // namespace
