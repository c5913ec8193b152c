// The paint layer a written map becomes on its target: a whole run of a small plane whose
// material has a layered channel named after the map.
#include "RunFakes.h"
#include "TargetMeshes.h"

#include "Bakeworks/ImageLayout.h"

#include "ClassDesc.h"
#include "ImageStore/ImageStore.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Stratasheet/TextureChannel.h"
#include "scene/SceneTestSupport.h"
#include "support/paint/PaintTestMaterial.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A map named "Preview Map" that records the layers it is asked to set up.
class PreviewedComponent : public Component
{
public:
    // The method hides the type of the same name inside the class, so the type has to be written
    // as "struct DataInfo" here and in the body.
    struct DataInfo DataInfo() const override
    {
        struct DataInfo cInfo;
        cInfo.m_sDisplayName = QStringLiteral("Preview Map");
        return cInfo;
    }
    Data ProcessSurfacePoint(const TargetLocation &, const SurfacePoint &) override { return Data{0.5f, 0.5f, 1.0f, 1.0f}; }
    Data DefaultData() const override { return Data{0.5f, 0.5f, 1.0f, 1.0f}; }
    void SetupPaintLayer(TexturePool *pLayer) const override { m_aSetUp.push_back(pLayer); }
    // Mutable because SetupPaintLayer is const yet has to record its call. One entry is added per
    // call, so the size tells how often the hook ran.
    mutable std::vector<TexturePool *> m_aSetUp;
};

/// A 1 × 1 plane with a material of two layered channels, "Color" and "Preview Map", baked
/// into W × H files.
struct PreviewRun
{
    PreviewRun(int W, int H)
    {
        // The working images and the channels are the linked plug-ins' classes.
        EXPECT_EQ(PreferredDescendant(Image::StaticClass()), ImageStore::StaticClass());
        EXPECT_NE(TextureChannel::StaticClass(), nullptr);
        m_pColor = m_cMaterial.AddChannel(QStringLiteral("Color"));
        // Carries the same text as the component's display name, which is what ties the map to
        // this channel; "Color" matches no map and serves as the control.
        m_pPreview = m_cMaterial.AddChannel(QStringLiteral("Preview Map"));
        m_pPlane = m_cScene.AddGeometry(Grid(1, 1));
        m_pPlane->SetMaterial(&m_cMaterial);
        XSubdivisionLevel *pLevel = SceneFixture::Level(*m_pPlane, 0);
        // The coordinates come from a second Grid(1, 1), whose vertices have the same order as
        // those of the plane's level.
        SetVertexTCs(*pLevel, PlanarTCs(Grid(1, 1).m_aPositions));
        m_cMapper.SetTargetCount(1);
        m_cMapper.SetTarget(0, pLevel);
        m_cMapper.SetSourceCount(1);
        // The plane is its own source, so one level is enough for a whole run.
        m_cMapper.SetSource(0, pLevel);
        m_pComponent = new PreviewedComponent();
        m_pUtilizer = new ImageUtilizer();
        m_pComponent->m_bEnabled.SetValue(true, Attribute::tfSilent);
        m_cMapper.UseComponents({{m_pComponent, m_pUtilizer}});
        m_cMapper.UseLocator(new RecordingLocator());
        auto *pLayout = dynamic_cast<ImageLayout *>(m_cMapper.Layout());
        pLayout->m_iWidth.SetValue(W, Attribute::tfSilent);
        pLayout->m_iHeight.SetValue(H, Attribute::tfSilent);
        // Keeps the run from putting up a progress dialog during the test.
        pLayout->m_bShowProgressDlg.SetValue(false, Attribute::tfSilent);
        m_pUtilizer->m_sSelectedFilter.SetValue(QStringLiteral("TIFF [8 bit, RGB] (*.tif)"), 0);
    }
    // The plane holds a pointer to a material that is a member here, so it is detached before any
    // member is destroyed. Members then go in reverse order: the mapper before the scene, the
    // scene before the material.
    ~PreviewRun() { m_pPlane->SetMaterial(nullptr); }
    // Null if the channel is not a layered one. Names() uses the result unchecked, so the tests
    // assert on it first.
    LayerContainer *Channel() const { return dynamic_cast<LayerContainer *>(m_pPreview); }
    QString Names() const
    {
        QStringList aNames;
        for (unsigned i = 0; i < Channel()->LayerCount(); ++i)
            aNames << Channel()->Layer(i)->Node::Name();
        return aNames.join(QLatin1Char(','));
    }

    PaintTestMaterial m_cMaterial;
    TexturePool *m_pColor = nullptr;
    TexturePool *m_pPreview = nullptr;
    SceneFixture m_cScene;
    XGeometry *m_pPlane;
    FakeRunMapper m_cMapper;
    PreviewedComponent *m_pComponent;
    ImageUtilizer *m_pUtilizer;
};

} // namespace

TEST(PreviewLayer, TheLayerNameLeavesOutTileGainAndExtension)
{
    // The cases cover a folder, negative tile numbers, gains with a dot or an exponent and a name
    // without extension. Suffixes are taken off the end alone: "a_u1_v1.b_u2_v1.tif" loses ".tif"
    // and then "_u2_v1", while the earlier tile part and dot stay in "a_u1_v1.b".
    const struct
    {
        const char *m_pFile;
        const char *m_pName;
    } aCases[] = {
        {"/maps/normal_u1_v1.tif", "normal"}, {"disp_u1_v1_g2.5.tif", "disp"}, {"normal.tif", "normal"},
        {"disp_g1.tif", "disp"},              {"disp_u-1_v2_g1e+06.tif", "disp"}, {"maps/plain", "plain"},
        {"a_u1_v1.b_u2_v1.tif", "a_u1_v1.b"},
    };
    for (const auto &c : aCases)
        EXPECT_EQ(ImageUtilizer::PreviewLayerName(QLatin1String(c.m_pFile)), QLatin1String(c.m_pName)) << c.m_pFile;
}

TEST(PreviewLayer, AWrittenMapBecomesTheActiveLayerOfItsChannelAndARerunReusesIt)
{
    // Declared before the run so that the folder outlives it; locals are destroyed in reverse
    // order.
    QTemporaryDir cFolder;
    PreviewRun cRun(8, 8);
    ASSERT_NE(cRun.Channel(), nullptr) << "the layered channel class is linked";
    const QString sMask = cFolder.filePath(QStringLiteral("preview.tif"));
    cRun.m_pUtilizer->m_sFileMask.SetValue(sMask, Attribute::tfSilent);
    ASSERT_TRUE(cRun.m_cMapper.Execute(false));

    // The channel starts with one layer, as the untouched "Color" channel confirms below, so the
    // map's layer is the second, at index 1.
    ASSERT_EQ(cRun.Channel()->LayerCount(), 2u) << cRun.Names().toStdString();
    Layer *pLayer = cRun.Channel()->Layer(1);
    // The same object seen through its other base, needed to read the file name and to compare
    // with the pointers the component recorded.
    auto *pPool = dynamic_cast<TexturePool *>(pLayer);
    ASSERT_NE(pPool, nullptr);
    EXPECT_EQ(pLayer->Node::Name(), QStringLiteral("preview"));
    EXPECT_EQ(pPool->FileName(), sMask);
    EXPECT_TRUE(pPool->IsDirty());
    EXPECT_EQ(cRun.Channel()->ActiveLayer(), pLayer);
    EXPECT_EQ(cRun.m_pPreview->RenderMode(), 1u);
    // One entry holding this very pointer shows that the hook ran once and was given the new
    // layer.
    EXPECT_EQ(cRun.m_pComponent->m_aSetUp, std::vector<TexturePool *>{pPool});
    EXPECT_EQ(dynamic_cast<LayerContainer *>(cRun.m_pColor)->LayerCount(), 1u) << "other channels stay";

    // The file mask is unchanged, so the layer name is again "preview" and the existing layer is
    // found. The hook still runs for a reused layer, which brings its calls to two.
    ASSERT_TRUE(cRun.m_cMapper.Execute(false));
    EXPECT_EQ(cRun.Channel()->LayerCount(), 2u) << "the second run reuses the layer";
    EXPECT_EQ(cRun.m_pComponent->m_aSetUp.size(), 2u);

    // With "preview" off the map only writes its file.
    cRun.m_pUtilizer->m_bPreview.SetValue(false, Attribute::tfSilent);
    // A new name makes both checks below meaningful: the file can come from this run alone, and a
    // layer called "other" would have raised the count to 3.
    cRun.m_pUtilizer->m_sFileMask.SetValue(cFolder.filePath(QStringLiteral("other.tif")), Attribute::tfSilent);
    ASSERT_TRUE(cRun.m_cMapper.Execute(false));
    EXPECT_EQ(cRun.Channel()->LayerCount(), 2u);
    EXPECT_TRUE(QFile::exists(cFolder.filePath(QStringLiteral("other.tif"))));
}

TEST(PreviewLayer, AMapWiderThanTheLimitIsWrittenWithoutALayer)
{
    QTemporaryDir cFolder;
    // One texel past the limit in width, with a height of 2 to keep the image small.
    PreviewRun cRun(int(ImageUtilizer::s_iLargestPreview) + 1, 2);
    ASSERT_NE(cRun.Channel(), nullptr) << "the layered channel class is linked";
    const QString sMask = cFolder.filePath(QStringLiteral("wide.tif"));
    cRun.m_pUtilizer->m_sFileMask.SetValue(sMask, Attribute::tfSilent);
    ASSERT_TRUE(cRun.m_cMapper.Execute(false));
    EXPECT_TRUE(QFile::exists(sMask));
    // The starting layer is still alone and the setup hook was never called, although the run
    // succeeded and wrote its file.
    EXPECT_EQ(cRun.Channel()->LayerCount(), 1u);
    EXPECT_TRUE(cRun.m_pComponent->m_aSetUp.empty());
}
