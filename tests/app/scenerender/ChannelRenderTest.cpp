// Channel renders and the images made from them, through the recording frame renderer: the
// view's switches, the preferences and the scene's pools, bases and layers during and after a
// render, also when the frame fails, and the checks the extractions make before anything
// changes.
#include "RecordingFrameRenderer.h"

#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "Preferences.h"
#include "TexturePool.h"
#include "objectmodel/InterfaceServices.h"
#include "scene/SceneTestSupport.h"
#include "support/ExpectError.h"

#include <gtest/gtest.h>

#include <memory>

namespace kalvex::test {
namespace {

// Renders through the kernel with a RecordingFrameRenderer, which notes the view's state at every
// frame and can fail on demand. The pattern is to set a state, render, compare what was seen
// during the frame with a table, and then compare the state afterwards with the one before. The
// preferences test and the pool test read their state in the middle of a render through the
// m_fAtFrame hook. For pools and layers, PaintedScene builds two materials from small recording
// classes, and Picture() takes a snapshot that can be compared as a whole.
TEST(KernelChannelRender, SwitchesAreOffDuringTheFrameAndBackAfterwards)
{
    struct Case
    {
        Kernel::SceneRenderMode m_eMode;
        bool m_bGradientDuringFrame;
    };
    const Case aCases[] = {{Kernel::ChannelOnBlack, false}, {Kernel::ChannelOnWhite, false}, {Kernel::FlatShading, true},
                           {Kernel::LitShading, true}};
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(int(c.m_eMode));
        RecordingFrameRenderer cRenderer;
        std::unique_ptr<Image> pImage(Kernel()->RenderScene(QStringLiteral("Specular"), 16, 8, c.m_eMode, Image::e8integer, false));
        ASSERT_TRUE(pImage);
        ASSERT_EQ(cRenderer.m_aSwitchesAtFrame.size(), 1u);
        EXPECT_EQ(cRenderer.m_aSwitchesAtFrame[0], (detail::ViewSwitches{false, false, c.m_bGradientDuringFrame}));
        EXPECT_EQ(cRenderer.m_cSwitches, detail::ViewSwitches{});
    }
    // Mode 0 changes nothing.
    RecordingFrameRenderer cRenderer;
    std::unique_ptr<Image> pImage(Kernel()->RenderScene(16, 8, Kernel::Normal, Image::e8integer, false));
    ASSERT_EQ(cRenderer.m_aSwitchesAtFrame.size(), 1u);
    EXPECT_EQ(cRenderer.m_aSwitchesAtFrame[0], detail::ViewSwitches{});
}

TEST(KernelChannelRender, AFailingFrameLeavesTheViewAsItWas)
{
    RecordingFrameRenderer cRenderer;
    cRenderer.m_bThrow = true;
    cRenderer.m_cCamera.m_bOrthographic = true;
    // The width of 5000 needs a tiled render, which also changes the size, the lock and the
    // camera. The error thus arrives with more to undo than in a single frame.
    EXPECT_TRUE(RaisedGeneralError([] { delete Kernel()->RenderScene(5000, 100, Kernel::ChannelOnBlack, Image::e8integer, true); }));
    EXPECT_EQ(cRenderer.m_cSwitches, detail::ViewSwitches{});
    EXPECT_EQ(cRenderer.m_iWidth, 640);
    EXPECT_EQ(cRenderer.m_iHeight, 480);
    // Exactly one lock and one release, so the release also happens when the frame throws.
    EXPECT_EQ(cRenderer.m_aLocks, (std::vector<bool>{true, false}));
    EXPECT_FLOAT_EQ(cRenderer.m_cCamera.m_fDistance, 10.0f);
    EXPECT_EQ(cRenderer.m_cCamera.m_fScale2D, 1.5f);
    EXPECT_EQ(cRenderer.m_cCamera.m_cPosition2D, Vector(0.25f, -0.5f, 0.0f));
    // The next render is an outermost one again.
    cRenderer.m_bThrow = false;
    std::unique_ptr<Image> pImage(Kernel()->RenderScene(5000, 100, Image::e8integer, true));
    EXPECT_EQ(cRenderer.m_cCamera.m_aMoves.size(), 4u);
}

TEST(KernelChannelRender, ExtractionsTakeOnlyEightBitsAndChangeNothingBefore)
{
    RecordingFrameRenderer cRenderer;
    ExpectError([] { delete Kernel()->ExtractUnprojectedTextures(16, 8, Image::e16integer, false, true); },
                QStringLiteral("Only 8 bit images are suported for this operation"), "kalvex::Kernel::ExtractUnprojectedTextures");
    ExpectError([] { delete Kernel()->ExtractShadingMap(16, 8, Image::e32float, false); },
                QStringLiteral("Only 8 bit images are suported for this operation"), "kalvex::Kernel::ExtractShadingMap");
    // No frame was started, so the bit depth is checked before the first render.
    EXPECT_TRUE(cRenderer.m_aFrames.empty());
    EXPECT_TRUE(cRenderer.m_aSwitchesAtFrame.empty());
}

TEST(KernelChannelRender, OldUnprojectionAndShadingMapCombineTwoRenders)
{
    // Both renders show the same picture: nothing is brighter over white, so the coverage
    // keeps full alpha; nothing is darker lit than flat, so the shading map is all zero.
    RecordingFrameRenderer cRenderer;
    std::unique_ptr<Image> pCoverage(Kernel()->ExtractUnprojectedTextures(16, 8, Image::e8integer, false, true));
    ASSERT_TRUE(pCoverage);
    EXPECT_EQ(cRenderer.m_aFrames.size(), 2u);
    // Four bytes per pixel, with alpha as the last; the loop below therefore starts at 3 and steps
    // by 4.
    std::vector<uint8_t> aPixels(16 * 8 * 4);
    pCoverage->getSubTile(pCoverage->getBounds(), aPixels.data(), pCoverage->getBounds(), nullptr);
    for (size_t i = 3; i < aPixels.size(); i += 4)
        ASSERT_EQ(aPixels[i], 255);

    // A size of 0 × 0 takes the view's own size, here 640 × 480.
    std::unique_ptr<Image> pShading(Kernel()->ExtractShadingMap(0, 0, Image::e8integer, false));
    ASSERT_TRUE(pShading);
    EXPECT_EQ(pShading->xSize(), 640);
    // Filled with 1 first, so that the zeros found below must come from the image and not from the
    // buffer.
    aPixels.assign(640 * 480 * 4, 1);
    pShading->getSubTile(pShading->getBounds(), aPixels.data(), pShading->getBounds(), nullptr);
    EXPECT_TRUE(std::all_of(aPixels.begin(), aPixels.end(), [](uint8_t i) { return i == 0; }));
}

// The process's preferences with the optional "Fast render scale", made once.
Preferences &TestPreferences()
{
    // Made at the first call and not deleted, so references to it and to its attributes hold until
    // the process ends.
    static Preferences *s_pPreferences = [] {
        auto *pPreferences = new Preferences();
        pPreferences->RegisterFloatVariable(QStringLiteral("Fast render scale"), QStringLiteral("Display"),
                                            QStringLiteral("Fast render scale"), QStringLiteral("Display"), 1.0f);
        return pPreferences;
    }();
    return *s_pPreferences;
}

TEST(KernelChannelRender, PreferencesChangeForTheFrameOnly)
{
    Preferences &cPreferences = TestPreferences();
    auto *pFastScale = dynamic_cast<AttributeInstance<float> *>(cPreferences.AttributeByID(QStringLiteral("Fast render scale")));
    ASSERT_TRUE(pFastScale);
    // These starting values differ from those expected during the channel render, so both the
    // change and the way back can be seen.
    pFastScale->SetValue(0.75f, 0);
    cPreferences.wireonshaded.SetValue(true, Attribute::tfSilent);
    cPreferences.viewportflat.SetValue(Color(0.2f, 0.3f, 0.4f, 1.0f), Attribute::tfSilent);
    cPreferences.m_bFlatLighting = false;
    struct Seen
    {
        float m_fFastScale;
        bool m_bWireOnShaded;
        bool m_bFlatLighting;
        Color m_cViewportFlat;
    };
    const struct
    {
        // A channel mode also clears the flat viewport colour. The two shading modes keep it and
        // differ in the flat lighting: on for the flat one, off for the lit one.
        Kernel::SceneRenderMode m_eMode;
        bool m_bFlatLighting;
        bool m_bFlatViewport;
    } aCases[] = {{Kernel::ChannelOnBlack, true, true}, {Kernel::FlatShading, true, false}, {Kernel::LitShading, false, false}};
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(int(c.m_eMode));
        RecordingFrameRenderer cRenderer;
        std::vector<Seen> aSeen;
        // Runs once for each tile, in the middle of the render, when the temporary values are in
        // force.
        cRenderer.m_fAtFrame = [&] {
            aSeen.push_back({pFastScale->Value(), cPreferences.wireonshaded.Value(), cPreferences.m_bFlatLighting,
                             cPreferences.viewportflat.Value()});
        };
        // Tiled, so that the tiles' own scale change nests inside the tiled render's.
        std::unique_ptr<Image> pImage(Kernel()->RenderScene(QStringLiteral("Diffuse"), 2100, 8, c.m_eMode, Image::e8integer, true));
        // A width of 2100 is split into two tiles, and each one is a frame.
        ASSERT_EQ(aSeen.size(), 2u);
        for (const Seen &cSeen : aSeen)
        {
            // The second tile must see 0.1 as well: undoing the first tile's own change may not
            // bring back 0.75 while the tiled render is still going on.
            EXPECT_FLOAT_EQ(cSeen.m_fFastScale, 0.1f);
            EXPECT_FALSE(cSeen.m_bWireOnShaded);
            EXPECT_EQ(cSeen.m_bFlatLighting, c.m_bFlatLighting);
            EXPECT_EQ(cSeen.m_cViewportFlat == Color(0.0f, 0.0f, 0.0f, 0.0f), c.m_bFlatViewport);
        }
        EXPECT_FLOAT_EQ(pFastScale->Value(), 0.75f);
        EXPECT_TRUE(cPreferences.wireonshaded.Value());
        EXPECT_FALSE(cPreferences.m_bFlatLighting);
        EXPECT_EQ(cPreferences.viewportflat.Value(), Color(0.2f, 0.3f, 0.4f, 1.0f));
    }
}

/// A paint layer that is a texture pool, as paint layers are: a name, a file name (the
/// base's generated colour) and a visibility.
class RecordingLayer : public Layer, public TexturePool
{
public:
    // A layer without a name for its file, as Paint() makes, gets an empty string here.
    RecordingLayer(const QString &sName, const QString &sFileName) : m_sFileName(sFileName) { TreeNode::SetName(sName); }
    const ClassDesc *RuntimeClass() const override { return Layer::StaticClass(); }
    // The class name in front is needed: a plain SetName() would call this override again without
    // end.
    void SetName(const QString &sName) override { TreeNode::SetName(sName); }
    QString Name() override { return TreeNode::Name(); }
    void SetFileName(const QString &sFileName) override { m_sFileName = sFileName; }
    const QString &FileName() const override { return m_sFileName; }

private:
    QString m_sFileName;
};

/// A channel: a pool holding its layers, the base first, with a render mode.
class RecordingChannel : public LayerContainer, public TexturePool
{
public:
    RecordingChannel(const QString &sName, std::initializer_list<RecordingLayer *> aLayers)
        : m_aLayers(aLayers.begin(), aLayers.end())
    {
        TreeNode::SetName(sName);
    }
    // Deletes the layers that the channel holds at this moment. A layer that a render moved must
    // be back in exactly one channel by then, or it would be deleted twice or not at all.
    ~RecordingChannel() override
    {
        for (kalvex::Layer *pLayer : m_aLayers)
            delete pLayer;
    }
    const ClassDesc *RuntimeClass() const override { return LayerContainer::StaticClass(); }
    void SetName(const QString &sName) override { TreeNode::SetName(sName); }
    QString Name() override { return TreeNode::Name(); }
    void Serialize(Stream &cStream) override { LayerContainer::Serialize(cStream); }
    unsigned LayerCount() const override { return unsigned(m_aLayers.size()); }
    // The type is written with its namespace because this method's name hides it within the class.
    // An index past the end gives null.
    kalvex::Layer *Layer(unsigned iIndex) const override { return iIndex < m_aLayers.size() ? m_aLayers[iIndex] : nullptr; }
    // Takes the layer out without deleting it; whoever unlinks it has to give it to another
    // channel.
    void UnlinkLayer(kalvex::Layer *pLayer) override { std::erase(m_aLayers, pLayer); }
    void AddLayer(kalvex::Layer *pLayer) override { m_aLayers.push_back(pLayer); }
    unsigned RenderMode() const override { return m_iRenderMode; }
    void SetRenderMode(unsigned iMode) override { m_iRenderMode = iMode; }

    std::vector<kalvex::Layer *> m_aLayers;
    // This start value lets the table below show the modes 0 and 1 as changes.
    unsigned m_iRenderMode = 2;
};

// Owns its pools and hands them out in the order given. That order is also the one in which
// PaintedScene lists them.
class RecordingMaterial : public Material
{
public:
    explicit RecordingMaterial(std::initializer_list<RecordingChannel *> aPools) : m_aPools(aPools) {}
    ~RecordingMaterial() override
    {
        for (RecordingChannel *pPool : m_aPools)
            delete pPool;
    }
    unsigned TextureCount() const override { return unsigned(m_aPools.size()); }
    TexturePool *Texture(unsigned iIndex) const override { return iIndex < m_aPools.size() ? m_aPools[iIndex] : nullptr; }
    std::vector<RecordingChannel *> m_aPools;
};

// Holds the active paint layer, so that a test can see whether a render gives it back.
class PaintLayerServices : public detail::InterfaceServices
{
public:
    PaintLayerServices() : m_pPrevious(Install(this)) {}
    ~PaintLayerServices() override { Install(m_pPrevious); }
    void SetActivePaintLayer(Layer *pLayer) override { m_pActive = pLayer; }
    Layer *ActivePaintLayer() const override { return m_pActive; }
    Layer *m_pActive = nullptr;

private:
    InterfaceServices *m_pPrevious;
};

/// What a channel render may change in the pools, layers and materials, read at one moment.
struct PoolPicture
{
    std::vector<QString> m_aFileNames;   ///< every base, in material and pool order
    std::vector<unsigned> m_aRenderModes; ///< every pool
    std::vector<bool> m_aPoolsVisible;
    std::vector<std::vector<kalvex::Layer *>> m_aLayers; ///< every pool's layers
    std::vector<bool> m_aLayersVisible;  ///< every layer above a base
    // Layers are compared as pointers and in order, so a render has to return the same objects to
    // the same places.
    bool operator==(const PoolPicture &) const = default;
};

/// Two materials in a scene: the first with "Diffuse", "Specular" and "Opacity" (whose base is
/// the "Opacity Background"), the second with "Diffuse" only.
struct PaintedScene
{
    PaintedScene()
    {
        // In every channel the base must come first; Picture() and the render tests rely on index
        // 0.
        m_pDiffuse = new RecordingChannel(QStringLiteral("Diffuse"), {Base("d.png"), Paint("D1")});
        m_pSpecular = new RecordingChannel(QStringLiteral("Specular"), {Base("s.png"), Paint("S1"), Paint("S2")});
        m_pOpacity = new RecordingChannel(QStringLiteral("Opacity"), {new RecordingLayer(QStringLiteral("Opacity Background"),
                                                                                         QStringLiteral("o.png")),
                                                                      Paint("O1")});
        m_pSecondDiffuse = new RecordingChannel(QStringLiteral("Diffuse"), {Base("e.png"), Paint("E1")});
        m_pFirst = new RecordingMaterial({m_pDiffuse, m_pSpecular, m_pOpacity});
        m_pSecond = new RecordingMaterial({m_pSecondDiffuse});
        m_cScene.m_pScene->AddChild(m_pFirst, false);
        m_cScene.m_pScene->AddChild(m_pSecond, false);
    }
    static RecordingLayer *Base(const char *pFile) { return new RecordingLayer(QStringLiteral("Base"), QString::fromLatin1(pFile)); }
    static RecordingLayer *Paint(const char *pName) { return new RecordingLayer(QString::fromLatin1(pName), QString()); }

    PoolPicture Picture() const
    {
        PoolPicture c;
        for (RecordingChannel *pPool : {m_pDiffuse, m_pSpecular, m_pOpacity, m_pSecondDiffuse})
        {
            // Layer 0 has to be the base even while layers are moved, because its file name is
            // read here.
            c.m_aFileNames.push_back(dynamic_cast<RecordingLayer *>(pPool->m_aLayers[0])->FileName());
            c.m_aRenderModes.push_back(pPool->m_iRenderMode);
            c.m_aPoolsVisible.push_back(pPool->Visible());
            c.m_aLayers.push_back(pPool->m_aLayers);
            // Starting at 1 leaves out the bases. The first entry of the list is therefore D1, the
            // layer above the base of the first "Diffuse".
            for (size_t i = 1; i < pPool->m_aLayers.size(); ++i)
                c.m_aLayersVisible.push_back(pPool->m_aLayers[i]->Visible());
        }
        return c;
    }

    SceneFixture m_cScene;
    RecordingChannel *m_pDiffuse;
    RecordingChannel *m_pSpecular;
    RecordingChannel *m_pOpacity;
    RecordingChannel *m_pSecondDiffuse;
    RecordingMaterial *m_pFirst;
    RecordingMaterial *m_pSecond;
};

TEST(KernelChannelRender, PoolsAndLayersChangeForTheFrameOnly)
{
    TestPreferences();
    // Generated colours that stand in for a base's file name while a channel mode renders.
    const QString sBlack = QStringLiteral("<2,(0;0;0)>");
    const QString sWhite = QStringLiteral("<2,(1;1;1)>");
    struct Case
    {
        const char *m_pChannel;
        Kernel::SceneRenderMode m_eMode;
        std::vector<QString> m_aFileNames;    ///< Diffuse, Specular, Opacity, second Diffuse
        std::vector<unsigned> m_aRenderModes; ///< the same pools
        bool m_bOpacityVisible;
        size_t m_iMoved; ///< layers moved onto the first "Diffuse"
    };
    // In the channel modes all bases take the background colour, except that of "Opacity", which
    // is white on black too. The "Opacity" pool is hidden unless it is the channel being rendered.
    // The shading modes leave file names and visibility alone and change only the render modes and
    // the place of the layers. Rendering "Specular" moves S1 and S2, "Opacity" moves O1, and
    // "Diffuse" has nothing to move.
    const Case aCases[] = {
        {"Specular", Kernel::ChannelOnBlack, {sBlack, sBlack, sWhite, sBlack}, {1, 2, 2, 2}, false, 2},
        {"Specular", Kernel::ChannelOnWhite, {sWhite, sWhite, sWhite, sWhite}, {1, 2, 2, 2}, false, 2},
        {"Opacity", Kernel::ChannelOnBlack, {sBlack, sBlack, sWhite, sBlack}, {1, 2, 2, 2}, true, 1},
        {"Diffuse", Kernel::ChannelOnWhite, {sWhite, sWhite, sWhite, sWhite}, {2, 2, 2, 2}, false, 0},
        {"Specular", Kernel::FlatShading, {"d.png", "s.png", "o.png", "e.png"}, {1, 0, 0, 0}, true, 2},
        {"Diffuse", Kernel::LitShading, {"d.png", "s.png", "o.png", "e.png"}, {0, 0, 0, 0}, true, 0},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(std::string(c.m_pChannel) + " mode " + std::to_string(int(c.m_eMode)));
        // Built anew for each case, so that a state left over from one case cannot hide or cause a
        // failure in the next.
        PaintedScene cScene;
        PaintLayerServices cServices;
        // This is S1, which itself changes channels in the "Specular" cases.
        kalvex::Layer *pActive = cScene.m_pSpecular->m_aLayers[1];
        cServices.m_pActive = pActive;
        const PoolPicture cBefore = cScene.Picture();
        const size_t iSpecularLayers = cScene.m_pSpecular->m_aLayers.size();
        const size_t iOpacityLayers = cScene.m_pOpacity->m_aLayers.size();
        RecordingFrameRenderer cRenderer;
        std::vector<PoolPicture> aSeen;
        cRenderer.m_fAtFrame = [&] {
            aSeen.push_back(cScene.Picture());
            // Changes the active layer during the frame, so the check at the end passes only if
            // the render itself puts it back.
            cServices.m_pActive = cScene.m_pDiffuse->m_aLayers[0]; // as a layer move may do
        };
        std::unique_ptr<Image> pImage(Kernel()->RenderScene(QString::fromLatin1(c.m_pChannel), 16, 8, c.m_eMode, Image::e8integer, false));
        ASSERT_EQ(aSeen.size(), 1u);
        const PoolPicture &cDuring = aSeen[0];
        EXPECT_EQ(cDuring.m_aFileNames, c.m_aFileNames);
        EXPECT_EQ(cDuring.m_aRenderModes, c.m_aRenderModes);
        EXPECT_EQ(cDuring.m_aPoolsVisible[2], c.m_bOpacityVisible);
        // The channel's layers above its base sit on "Diffuse", whose own layer D1 is hidden;
        // the second material has no such channel and keeps its layers.
        EXPECT_EQ(cDuring.m_aLayers[0].size(), 2 + c.m_iMoved);
        // Entry 0 is D1. It is hidden only when other layers take its place, so it stays visible
        // when "Diffuse" itself is rendered.
        EXPECT_EQ(cDuring.m_aLayersVisible[0], c.m_iMoved == 0);
        const bool bOpacity = std::string(c.m_pChannel) == "Opacity";
        if (c.m_iMoved > 0)
        {
            const size_t iChannelLayers = bOpacity ? iOpacityLayers : iSpecularLayers;
            // Only the base is left in the source channel: 3 − 2 = 1 for "Specular" and 2 − 1 = 1
            // for "Opacity".
            EXPECT_EQ(cDuring.m_aLayers[bOpacity ? 2 : 1].size(), iChannelLayers - c.m_iMoved);
        }
        EXPECT_EQ(cDuring.m_aLayers[3], cBefore.m_aLayers[3]);

        EXPECT_EQ(cScene.Picture(), cBefore);
        EXPECT_EQ(cServices.m_pActive, pActive);
    }
}

TEST(KernelChannelRender, AFailingFrameGivesPoolsAndLayersBack)
{
    TestPreferences();
    PaintedScene cScene;
    PaintLayerServices cServices;
    const PoolPicture cBefore = cScene.Picture();
    RecordingFrameRenderer cRenderer;
    // The error is thrown in the frame, when layers have moved and the bases already carry the
    // background colour.
    cRenderer.m_bThrow = true;
    EXPECT_TRUE(RaisedGeneralError(
        [] { delete Kernel()->RenderScene(QStringLiteral("Specular"), 16, 8, Kernel::ChannelOnWhite, Image::e8integer, false); }));
    // Everything must be undone while the error passes through the render, since no later call
    // repairs the scene.
    EXPECT_EQ(cScene.Picture(), cBefore);
}

} // namespace
} // namespace kalvex::test
