// A whole extraction run into image files: the real image layout and image utilizer, with a
// component that writes back where each texel lies.
#include "RunFakes.h"
#include "TargetMeshes.h"

#include "Bakeworks/DisplacementMap.h"
#include "Bakeworks/ImageLayout.h"

#include "ImageStore/ImageStore.h"
#include "scene/SceneTestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// Answers the target point's (x, y), which on a plane whose UVs are its positions is the UV.
class UVEchoComponent : public Component
{
public:
    struct DataInfo DataInfo() const override
    {
        struct DataInfo cInfo;
        cInfo.m_iRangeKind = 0;
        cInfo.m_iChannelCount = 3;
        return cInfo;
    }
    Data ProcessSurfacePoint(const TargetLocation &cTarget, const SurfacePoint &) override
    {
        return Data{cTarget.LocalPosition().x, cTarget.LocalPosition().y, 0.0f, 1.0f};
    }
    Data DefaultData() const override { return Data{-1.0f, -1.0f, -1.0f, 1.0f}; }
};

/// Heights of a checker of 3.3 squares a side over the unit square, its edges across texels.
class CheckerHeightComponent : public DisplacementMap
{
public:
    static float Height(float x, float y) { return float((int(std::floor(x * 3.3f)) + int(std::floor(y * 3.3f))) & 1); }
    struct DataInfo DataInfo() const override
    {
        struct DataInfo cInfo;
        cInfo.m_iChannelCount = 1;
        return cInfo;
    }
    Data ProcessSurfacePoint(const TargetLocation &cTarget, const SurfacePoint &) override
    {
        const float h = Height(cTarget.LocalPosition().x, cTarget.LocalPosition().y);
        return Data{h, h, h, 1.0f};
    }
    Data DefaultData() const override { return Data{0.0f, 0.0f, 0.0f, 1.0f}; }
};

/// An nx × 1 plane whose UVs are its positions, extracted by the component into W × H
/// float files, one per UV tile (u1_v1, u2_v1 ...).
struct PlaneRun
{
    PlaneRun(unsigned nx, Component *pComponent, int W, int H)
    {
        m_pPlane = m_cScene.AddGeometry(Grid(nx, 1));
        XSubdivisionLevel *pLevel = SceneFixture::Level(*m_pPlane, 0);
        SetVertexTCs(*pLevel, PlanarTCs(Grid(nx, 1).m_aPositions));
        m_cMapper.SetTargetCount(1);
        m_cMapper.SetTarget(0, pLevel);
        m_cMapper.SetSourceCount(1);
        m_cMapper.SetSource(0, pLevel);
        m_pUtilizer = new ImageUtilizer();
        pComponent->m_bEnabled.SetValue(true, Attribute::tfSilent);
        m_cMapper.UseComponents({{pComponent, m_pUtilizer}});
        m_cMapper.UseLocator(new RecordingLocator());
        m_pLayout = dynamic_cast<ImageLayout *>(m_cMapper.Layout());
        ImageLayout *pLayout = m_pLayout;
        pLayout->m_iWidth.SetValue(W, Attribute::tfSilent);
        pLayout->m_iHeight.SetValue(H, Attribute::tfSilent);
        pLayout->m_bShowProgressDlg.SetValue(false, Attribute::tfSilent);
        m_pUtilizer->m_sSelectedFilter.SetValue(QStringLiteral("TIFF [32 bit Floating Point, RGB] (*.tif)"), 0);
    }
    SceneFixture m_cScene;
    XGeometry *m_pPlane;
    FakeRunMapper m_cMapper;
    ImageUtilizer *m_pUtilizer;
    ImageLayout *m_pLayout;
};

/// A two-tile run of the UV echo.
struct TwoTileRun : PlaneRun
{
    static constexpr int W = 8, H = 4;
    TwoTileRun() : PlaneRun(2, new UVEchoComponent(), W, H) {}
};

} // namespace

TEST(ImageRun, EachUVTileIsWrittenToItsOwnFileHoldingItsTexelCentres)
{
    QTemporaryDir cFolder;
    ASSERT_TRUE(QDir(cFolder.path()).mkdir(QStringLiteral("maps")));
    TwoTileRun cRun;
    cRun.m_pUtilizer->m_sFileMask.SetValue(cFolder.filePath(QStringLiteral("maps/gradient")), Attribute::tfSilent);
    ASSERT_TRUE(cRun.m_cMapper.Execute(false));

    for (int iTile = 0; iTile < 2; ++iTile)
    {
        const QString sFile = cFolder.filePath(QStringLiteral("maps/gradient_u%1_v1.tif").arg(iTile + 1));
        ImageStore cImage;
        cImage.Load(sFile, 0);
        ASSERT_EQ(int(cImage.Width()), TwoTileRun::W) << sFile.toStdString();
        ASSERT_EQ(int(cImage.Height()), TwoTileRun::H);
        // Row 0 is the lowest v, as everywhere in the image class.
        for (int r = 0; r < TwoTileRun::H; ++r)
            for (int c = 0; c < TwoTileRun::W; ++c)
            {
                EXPECT_NEAR(cImage.ValueAt(unsigned(c), unsigned(r), 0u), iTile + (c + 0.5f) / TwoTileRun::W, 1e-5f) << c << "," << r;
                EXPECT_NEAR(cImage.ValueAt(unsigned(c), unsigned(r), 1u), (r + 0.5f) / TwoTileRun::H, 1e-5f) << c << "," << r;
            }
    }
}

TEST(ImageRun, AMapThatCannotBeWrittenFailsTheRunAndLeavesNoFile)
{
    // The folder of the mask is a file, so nothing can be made in it.
    QTemporaryDir cFolder;
    const QString sMaps = cFolder.filePath(QStringLiteral("maps"));
    {
        QFile cBlocker(sMaps);
        ASSERT_TRUE(cBlocker.open(QIODevice::WriteOnly));
        cBlocker.write("x");
    }
    TwoTileRun cRun;
    cRun.m_pUtilizer->m_sFileMask.SetValue(sMaps + QStringLiteral("/gradient"), Attribute::tfSilent);
    bool bRaised = false;
    try
    {
        cRun.m_cMapper.Execute(false);
    }
    catch (Error *pError)
    {
        bRaised = true;
        pError->Discard();
    }
    EXPECT_TRUE(bRaised);
    EXPECT_EQ(QDir(cFolder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("maps")});
    EXPECT_EQ(QFileInfo(sMaps).size(), 1);
}

TEST(ImageRun, AntiAliasingBringsADisplacementMapCloserToASupersampledOne)
{
    constexpr int W = 16, H = 16;
    // The mean of 4 × 4 samples inside each texel of the working image, whose row 0 is the
    // highest v.
    const auto Reference = [](int c, int r) {
        float fSum = 0.0f;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                fSum += CheckerHeightComponent::Height((c + (i + 0.5f) / 4.0f) / W, 1.0f - (r + (j + 0.5f) / 4.0f) / H);
        return fSum / 16.0f;
    };
    const auto RmsError = [&](int iAntialiasing) {
        QTemporaryDir cFolder;
        PlaneRun cRun(1, new CheckerHeightComponent(), W, H);
        cRun.m_pLayout->m_iAntialiasing.SetValue(iAntialiasing, Attribute::tfSilent);
        cRun.m_pUtilizer->m_sFileMask.SetValue(cFolder.filePath(QStringLiteral("height")), Attribute::tfSilent);
        EXPECT_TRUE(cRun.m_cMapper.Execute(false));
        double fSum = 0.0;
        for (int r = 0; r < H; ++r)
            for (int c = 0; c < W; ++c)
            {
                const double d = cRun.m_pUtilizer->m_pImage->ValueAt(unsigned(c), unsigned(r), 0u) - Reference(c, r);
                fSum += d * d;
            }
        return std::sqrt(fSum / (W * H));
    };
    const double fPlain = RmsError(0);
    const double fAntiAliased = RmsError(4);
    EXPECT_GT(fPlain, 0.1) << "the checker's edges cross texels";
    EXPECT_LT(fAntiAliased, 0.75 * fPlain) << fPlain;
}
