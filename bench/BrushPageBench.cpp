// The brush page of the properties window on a sculpt brush: its `Refresh` (the brush and its
// stamp into the page's controls) and its `Update` (the controls back into the brush), beside a
// plain widget update in the same run that writes each of the page's sliders, check boxes and
// combo boxes once with its signals blocked, the least that filling the same controls costs.
// Printed: µs per call of each and the ratios to the plain update.
#include "BenchSupport.h"
#include "foundation/Interactivity.h"
#include "gui/brushes/BrushPageFixture.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QComboBox>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace kalvex;

/// The tests' brush page set-up: preferences, a scene, a controller with a current brush and a
/// properties window holding the page.
struct BrushPage : test::BrushPageFixture
{
    void TestBody() override {}
};

/// Writes every slider, checkable button and combo box of the page once, its signals blocked.
int PlainUpdate(const QList<QAbstractSlider *> &aSliders, const QList<QAbstractButton *> &aButtons,
                const QList<QComboBox *> &aBoxes)
{
    int iSum = 0;
    for (QAbstractSlider *pSlider : aSliders)
    {
        const QSignalBlocker cBlock(pSlider);
        pSlider->setValue(pSlider->value() == pSlider->maximum() ? pSlider->minimum() : pSlider->maximum());
        iSum += pSlider->value();
    }
    for (QAbstractButton *pButton : aButtons)
    {
        const QSignalBlocker cBlock(pButton);
        pButton->setChecked(!pButton->isChecked());
        iSum += pButton->isChecked();
    }
    for (QComboBox *pBox : aBoxes)
    {
        const QSignalBlocker cBlock(pBox);
        if (pBox->count() > 1)
            pBox->setCurrentIndex((pBox->currentIndex() + 1) % pBox->count());
        iSum += pBox->currentIndex();
    }
    return iSum;
}

void BM_BrushPageRefreshAndUpdate(benchmark::State &cState)
{
    detail::SetNonInteractive(true);
    bench::QuietLog cLog;
    auto pPage = std::make_unique<BrushPage>();
    GUI::BrushProperties &cPage = pPage->Page();
    const QList<QAbstractSlider *> aSliders = cPage.findChildren<QAbstractSlider *>();
    QList<QAbstractButton *> aButtons;
    for (QAbstractButton *pButton : cPage.findChildren<QAbstractButton *>())
        if (pButton->isCheckable())
            aButtons << pButton;
    const QList<QComboBox *> aBoxes = cPage.findChildren<QComboBox *>();

    double fRefresh = 0.0, fUpdate = 0.0, fPlain = 0.0;
    for (auto _ : cState)
    {
        fPlain = bench::MicrosecondsPerCall([&] { return PlainUpdate(aSliders, aButtons, aBoxes); });
        fRefresh = bench::MicrosecondsPerCall([&] {
            cPage.Refresh();
            return 0;
        });
        fUpdate = bench::MicrosecondsPerCall([&] {
            cPage.Update();
            return 0;
        });
    }
    cState.counters["controls"] = double(aSliders.size() + aButtons.size() + aBoxes.size());
    cState.counters["refresh_us"] = fRefresh;
    cState.counters["update_us"] = fUpdate;
    cState.counters["plain_update_us"] = fPlain;
    cState.counters["refresh_ratio"] = fRefresh / fPlain;
    cState.counters["update_ratio"] = fUpdate / fPlain;
    pPage.reset();
}
BENCHMARK(BM_BrushPageRefreshAndUpdate)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
