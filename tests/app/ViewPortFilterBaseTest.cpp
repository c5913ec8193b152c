// What the viewport filter base gives the filters of plug-ins: run-time names, a fresh state
// from Initialize, and the script line that showing or hiding it records.
#include "Kernel.h"
#include "LayerContainer.h"
#include "ViewPortFilter.h"
#include "objectmodel/KernelState.h"

#include <QtCore/QBuffer>
#include <QtCore/QTextStream>

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

class GlowFilter : public ViewPortFilter
{
    KALVEX_DECLARE_CLASS(GlowFilter)

public:
    int Requirement() const override { return RequireColor; }
    void Process(ViewPortState &) override {}
};

// A filter's name is its class's registered name, which a plug-in may choose freely.
class QuotedFilter : public GlowFilter
{
    KALVEX_DECLARE_CLASS(QuotedFilter)
};

} // namespace

ClassDesc QuotedFilter::s_cMyClass(GlowFilter::StaticClass(), GlowFilter::StaticClass(), QStringLiteral("Glow \"soft\""),
                                   QStringLiteral("Soft glow"), &QuotedFilter::CreateInstances, 0, 0);
ClassDesc GlowFilter::s_cMyClass(ViewPortFilter::StaticClass(), ViewPortFilter::StaticClass(), QStringLiteral("GlowFilter"),
                                 QStringLiteral("Glow"), &GlowFilter::CreateInstances, 0, 0);

TEST(ViewPortFilterBase, NamesComeFromTheRunTimeClassAndInitializeStartsAfresh)
{
    GlowFilter cFilter;
    EXPECT_EQ(cFilter.StringID(), QStringLiteral("GlowFilter"));
    EXPECT_EQ(cFilter.DisplayName(), QStringLiteral("Glow"));

    LayerContainer cContainer;
    cFilter.m_pContainer = &cContainer;
    cFilter.LockCalibration(true);
    EXPECT_EQ(cFilter.Container(), &cContainer);
    EXPECT_TRUE(cFilter.CalibrationLocked());
    cFilter.Initialize();
    EXPECT_EQ(cFilter.Container(), nullptr);
    EXPECT_FALSE(cFilter.CalibrationLocked());
}

TEST(ViewPortFilterBase, HidingAndShowingRecordTheQuotedName)
{
    QBuffer cBuffer;
    cBuffer.open(QIODevice::WriteOnly);
    QTextStream cScript(&cBuffer);
    detail::SetScriptStream(&cScript);
    detail::SetCommandRecording(true);

    QuotedFilter cFilter;
    cFilter.SetVisible(false);
    EXPECT_FALSE(cFilter.Visible());
    cFilter.SetVisible(true);
    EXPECT_TRUE(cFilter.Visible());

    detail::SetCommandRecording(false);
    detail::SetScriptStream(nullptr);
    cScript.flush();
    EXPECT_EQ(QString::fromUtf8(cBuffer.data()), QStringLiteral("setviewportfiltervisibility \"Glow \\\"soft\\\"\" 0\n"
                                                                "setviewportfiltervisibility \"Glow \\\"soft\\\"\" 1\n"));
}
