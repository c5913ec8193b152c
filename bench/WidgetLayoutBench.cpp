// The flow layouts over many thumbnail-sized items, beside a plain walk that only reads the
// same size hints: the least any placement must do.
#include "BenchSupport.h"
#include "gui/GuiApplication.h"
#include "gui/widgets/FlowBoxLayout.h"
#include "gui/widgets/FlowLayout.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

QApplication &BenchApplication()
{
    // The one application object of the program, which the other widget benchmarks share.
    return kalvex::test::GuiApplication();
}

// A hidden parent holding the count of fixed-size widgets, each in a widget item of the layout.
template <class Layout>
struct Shelf
{
    explicit Shelf(int iCount, QSize cItem) : m_pLayout(MakeLayout())
    {
        for (int i = 0; i < iCount; ++i)
        {
            auto *pWidget = new QWidget(&m_cParent);
            pWidget->setFixedSize(cItem);
            auto *pItem = new QWidgetItem(pWidget);
            m_aItems.push_back(pItem);
            Insert(*m_pLayout, i, pItem);
        }
    }
    static std::unique_ptr<Layout> MakeLayout();
    static void Insert(FlowLayout &cLayout, int, QLayoutItem *pItem) { cLayout.addItem(pItem); }
    static void Insert(FlowBoxLayout &cLayout, int i, QLayoutItem *pItem) { cLayout.insertItem(i, pItem); }
    /// The floor: one walk of the list reading every size hint.
    int64_t ReadSizeHints() const
    {
        int64_t iSum = 0;
        for (const QLayoutItem *pItem : m_aItems)
        {
            const QSize cSize = pItem->sizeHint();
            iSum += cSize.width() + cSize.height();
        }
        return iSum;
    }

    QWidget m_cParent;
    std::vector<QLayoutItem *> m_aItems;
    std::unique_ptr<Layout> m_pLayout;
};

// Runs the timed loop and reports its time per call beside the floor's and their ratio.
template <class Layout, class Function>
void RunBesideFloor(benchmark::State &cState, const Shelf<Layout> &cShelf, Function fCall)
{
    const double fFloor = kalvex::bench::MicrosecondsPerCall([&] { return cShelf.ReadSizeHints(); });
    const auto tStart = std::chrono::steady_clock::now();
    for (auto _ : cState)
        benchmark::DoNotOptimize(fCall());
    const double fCallTime =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - tStart).count() / double(cState.iterations());
    cState.counters["floor_us"] = fFloor;
    cState.counters["ratio"] = fCallTime / fFloor;
}

template <>
std::unique_ptr<FlowLayout> Shelf<FlowLayout>::MakeLayout()
{
    return std::make_unique<FlowLayout>(nullptr, 0, 6);
}

template <>
std::unique_ptr<FlowBoxLayout> Shelf<FlowBoxLayout>::MakeLayout()
{
    return std::make_unique<FlowBoxLayout>(QBoxLayout::LeftToRight, nullptr, 0, 6);
}

void BM_FlowLayoutSetGeometry(benchmark::State &cState)
{
    BenchApplication();
    Shelf<FlowLayout> cShelf(10000, QSize(125, 135));
    int iWidth = 800;
    RunBesideFloor(cState, cShelf, [&] {
        // Alternate widths, so every pass moves the items.
        iWidth = iWidth == 800 ? 1000 : 800;
        cShelf.m_pLayout->setGeometry(QRect(0, 0, iWidth, 100000));
        return iWidth;
    });
}
BENCHMARK(BM_FlowLayoutSetGeometry)->Unit(benchmark::kMicrosecond);

void BM_FlowLayoutHeightForWidth(benchmark::State &cState)
{
    BenchApplication();
    Shelf<FlowLayout> cShelf(10000, QSize(125, 135));
    RunBesideFloor(cState, cShelf, [&] { return cShelf.m_pLayout->heightForWidth(800); });
}
BENCHMARK(BM_FlowLayoutHeightForWidth)->Unit(benchmark::kMicrosecond);

void BM_FlowBoxLayoutWidthForHeight(benchmark::State &cState)
{
    BenchApplication();
    Shelf<FlowBoxLayout> cShelf(500, QSize(100, 100));
    RunBesideFloor(cState, cShelf, [&] { return cShelf.m_pLayout->widthForHeight(212); });
}
BENCHMARK(BM_FlowBoxLayoutWidthForHeight)->Unit(benchmark::kMicrosecond);

} // namespace
