// A slider drag on a float range and on a checkable float, each shown in three panels beside
// the same value changes with no box shown; building one box of each family; and flip toggles
// of the stamp editor over a 2048 × 2048 picture (the cached picture reused) beside forced
// reloads of the same picture.
#include "AttributeCheckableFloat.h"
#include "AttributeCheckbox.h"
#include "AttributeColorbox.h"
#include "AttributeCombobox.h"
#include "AttributeComboboxMap.h"
#include "AttributeEditbox.h"
#include "AttributeEnumeration.h"
#include "AttributeEventbox.h"
#include "AttributeFloatRange.h"
#include "AttributeImagebox.h"
#include "AttributeInstance.h"
#include "AttributeNumber.h"
#include "AttributePointer.h"
#include "AttributePointerbox.h"
#include "AttributeSliderWithCheckbox.h"
#include "AttributeSliderbox.h"
#include "AttributeSpinbox.h"
#include "AttributeVector4box.h"
#include "AttributeVectorbox.h"
#include "EventGate.h"
#include "Image.h"
#include "Node.h"
#include "gui/GuiApplication.h"
#include "gui/dialogs/AttributeStampConfigurationWidget.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QToolButton>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace kalvex;

constexpr int s_iSteps = 1000;

// A 64 × 32 picture for the image box.
class PictureImage : public Image
{
public:
    unsigned Width() const override { return 64; }
    unsigned Height() const override { return 32; }
    QImage *ConvertToQImage() override
    {
        auto *pPicture = new QImage(64, 32, QImage::Format_ARGB32);
        pPicture->fill(Qt::darkGray);
        return pPicture;
    }
};

// One node holding an attribute of every family.
struct Families : Node
{
    AttributeInstance<QString> m_sText{this, QStringLiteral("text"), QStringLiteral("abc")};
    AttributeInstance<Vector> m_cVector{this, QStringLiteral("vector"), Vector(1.f, 2.f, 3.f)};
    AttributeInstance<Vector4> m_cVector4{this, QStringLiteral("vector4"), Vector4(1.f, 2.f, 3.f, 4.f)};
    AttributePointer<Image> m_pImage{this, QStringLiteral("image")};
    AttributeInstance<bool> m_bFlag{this, QStringLiteral("flag"), true};
    AttributeInstance<Color> m_cColour{this, QStringLiteral("colour"), Color(1.f, 0.5f, 0.f, 1.f)};
    AttributeFloatRange m_fRange{this, QStringLiteral("range"), 0.f, 10.f, 1.f, 2};
    AttributeNumber m_iNumber{this, QStringLiteral("number"), 0, 3};
    AttributeEnumeration m_eChoice{this, QStringLiteral("choice")};
    AttributeInstance<QString> m_sLanguage{this, QStringLiteral("language"), QStringLiteral("en_US")};
    AttributePointer<Node> m_pNode{this, QStringLiteral("node")};
    EventGate m_cGate{this, QStringLiteral("gate")};
    PictureImage m_cPicture;
};

void SliderDrag(benchmark::State &cState)
{
    test::GuiApplication();
    Node cOwner;
    AttributeFloatRange cRange(&cOwner, QStringLiteral("strength"), 0.f, 10.f, 1.f, 2);
    std::vector<std::unique_ptr<AttributeSliderbox>> aPanels;
    for (int i = 0; i < cState.range(0); ++i)
        aPanels.push_back(std::make_unique<AttributeSliderbox>(nullptr, 100, &cRange));
    for (auto _ : cState)
        for (int i = 0; i < s_iSteps; ++i)
        {
            // The first panel's slider is dragged; without panels the same values are set.
            if (aPanels.empty())
                cRange.SetValue(10.f * (float(i) / float(s_iSteps)), 0);
            else
                aPanels[0]->SliderControl()->setValue(i);
        }
    cState.SetItemsProcessed(cState.iterations() * s_iSteps);
}
// Per iteration 1,000 steps: the time per step is the reported time divided by 1,000.
BENCHMARK(SliderDrag)->ArgName("panels")->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

void CheckableSliderDrag(benchmark::State &cState)
{
    test::GuiApplication();
    Node cOwner;
    AttributeCheckableFloat cFloat(&cOwner, QStringLiteral("smoothing"), QStringLiteral("amount"));
    std::vector<std::unique_ptr<AttributeSliderWithCheckbox>> aPanels;
    for (int i = 0; i < cState.range(0); ++i)
        aPanels.push_back(std::make_unique<AttributeSliderWithCheckbox>(nullptr, 230, &cFloat));
    for (auto _ : cState)
        for (int i = 0; i < s_iSteps; ++i)
        {
            // Positions 0 to 100 and back, so that every step moves the slider.
            const int iPosition = i % 200 < 100 ? i % 200 : 200 - i % 200;
            if (aPanels.empty())
                cFloat.SetValue(CheckableFloat(true, float(iPosition) * 0.01f), 0);
            else
                aPanels[0]->Slider()->setValue(iPosition);
        }
    cState.SetItemsProcessed(cState.iterations() * s_iSteps);
}
// Per iteration 1,000 steps: the time per step is the reported time divided by 1,000.
BENCHMARK(CheckableSliderDrag)->ArgName("panels")->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

void BuildEveryFamily(benchmark::State &cState)
{
    test::GuiApplication();
    Families cNode;
    cNode.m_eChoice << "Off" << "On" << "Auto";
    cNode.m_pImage.SetValue(&cNode.m_cPicture, Attribute::tfSilent);
    const QMap<QString, QString> aLanguages{{QStringLiteral("English"), QStringLiteral("en_US")},
                                            {QStringLiteral("German"), QStringLiteral("de_DE")}};
    const std::vector<std::function<AttributeWidget *()>> aMakers = {
        [&] { return new AttributeEditbox(nullptr, 100, &cNode.m_sText); },
        [&] { return new AttributeVectorbox(nullptr, 100, &cNode.m_cVector); },
        [&] { return new AttributeVector4box(nullptr, 100, &cNode.m_cVector4); },
        [&] { return new AttributeImagebox(nullptr, 64, &cNode.m_pImage); },
        [&] { return new AttributeCheckbox(nullptr, 100, &cNode.m_bFlag); },
        [&] { return new AttributeColorbox(nullptr, 100, &cNode.m_cColour); },
        [&] { return new AttributeSliderbox(nullptr, 100, &cNode.m_fRange); },
        [&] { return new AttributeSpinbox(nullptr, 100, &cNode.m_iNumber, 0, 3); },
        [&] { return new AttributeCombobox(nullptr, 100, &cNode.m_eChoice); },
        [&] { return new AttributeComboboxMap(nullptr, 100, &cNode.m_sLanguage, aLanguages); },
        [&] { return new AttributePointerbox(nullptr, 100, &cNode.m_pNode, Node::StaticClass()); },
        [&] { return new AttributeEventbox(nullptr, 100, &cNode.m_cGate); },
    };
    for (auto _ : cState)
        for (const auto &Make : aMakers)
            delete Make();
    cState.SetItemsProcessed(cState.iterations() * int64_t(aMakers.size()));
    cState.counters["boxes"] = double(aMakers.size());
}
// Per iteration one box of each of the 12 families (made and deleted): µs per box is the
// reported time divided by 12; the node picker lists every live node.
BENCHMARK(BuildEveryFamily)->Unit(benchmark::kMicrosecond);


// The stamp editor with its picture cache opened for the reload figure.
class ReloadingStampEditor : public AttributeStampConfigurationWidget
{
public:
    using AttributeStampConfigurationWidget::AttributeStampConfigurationWidget;
    void Reload()
    {
        LoadImage(QString());
        UpdateImage();
    }
};

// Arg 0: flip X toggles; arg 1: forced reloads of the picture.
void StampEditorPicture(benchmark::State &cState)
{
    test::GuiApplication();
    QTemporaryDir cFolder;
    QImage cPicture(2048, 2048, QImage::Format_RGB32);
    for (int y = 0; y < cPicture.height(); ++y)
        for (int x = 0; x < cPicture.width(); ++x)
            cPicture.setPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 255));
    StampConfiguration cValue;
    cValue.m_bEnabled = true;
    cValue.m_sFileName = cFolder.filePath(QStringLiteral("stamp.png"));
    cPicture.save(cValue.m_sFileName);
    Node cOwner;
    AttributeInstance<StampConfiguration> cStamp(&cOwner, QStringLiteral("stamp"), cValue);
    ReloadingStampEditor cEditor(nullptr, 0, &cStamp);
    auto *pFlip = cEditor.findChild<QToolButton *>(QStringLiteral("FlipXStamp"));
    const bool bReload = cState.range(0) == 1;
    double fMicroseconds = 0.0;
    for (auto _ : cState)
    {
        const auto cStart = std::chrono::steady_clock::now();
        for (int i = 0; i < s_iSteps; ++i)
            bReload ? cEditor.Reload() : pFlip->click();
        fMicroseconds += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - cStart).count();
    }
    cState.counters["us_per_step"] = fMicroseconds / double(s_iSteps * cState.iterations());
}
BENCHMARK(StampEditorPicture)->ArgName("reload")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
