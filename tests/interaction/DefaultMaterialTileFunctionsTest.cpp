// The texture-tile and blend-mode functions over a quad under the scene's default material,
// whose "Diffuse" channel is a real layer stack of the paint layer plug-in.
#include "InterfaceFixture.h"

#include "Stratasheet/TextureChannel.h"
#include "Stratasheet/TextureSet.h"
#include "Stratasheet/TextureSetMixer.h"
#include "StandardMaterial/KVStandardMaterial.h"
#include "texture/KalvexTexturePool.h"

#include "Material.h"
#include "Texture.h"
#include "scene/SceneTestSupport.h"

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

class DefaultMaterialTileFunctions : public test::ControllerEnvironment
{
protected:
    // The order matters: the class descriptors are named before Make() builds the controller, and
    // the material must exist before Material(0) can be fetched and put on the geometry. The
    // cursor hit comes last because it refers to the finished level.
    DefaultMaterialTileFunctions()
    {
        // The linked plug-ins' classes, kept by naming them.
        [[maybe_unused]] const ClassDesc *volatile pPoolClass = KalvexTexturePool::StaticClass();
        // A store to a volatile pointer counts as a side effect, so the call to StaticClass()
        // stays even though the value is not read.
        [[maybe_unused]] const ClassDesc *volatile pChannelClass = TextureChannel::StaticClass();
        [[maybe_unused]] const ClassDesc *volatile pMaterialClass = KVStandardMaterial::StaticClass();
        Make();
        m_cScene.m_pScene->CreateDefaultMaterial();
        m_pMaterial = m_cScene.m_pScene->Material(0);
        m_pGeometry = m_cScene.AddGeometry(test::Grid(1, 1));
        m_pGeometry->SetMaterial(m_pMaterial);
        // One quad whose UVs lie in the tile (0, 0).
        XSubdivisionLevel &cLevel = *m_pGeometry->GetLowestLevel();
        // One texture coordinate per vertex lets the loops below use a vertex index as a
        // coordinate index too.
        cLevel.SetTCCount(cLevel.VertexCount());
        // v % 2 gives the column and v / 2 the row: vertex 1 gets (0.8, 0.2) and vertex 2 gets
        // (0.2, 0.8), well inside the tile's borders.
        for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
            cLevel.VertexTC(v) = TC(0.2f + 0.6f * float(v % 2), 0.2f + 0.6f * float(v / 2));
        for (unsigned k = 0; k < 4; ++k)
            cLevel.SetQuadTCI(0, k, cLevel.QuadIndex(0, k));
        m_pInterface->CursorHits().AddHit(&cLevel, 0, Vector(0.5f, 0.5f, 0.0f), Vector(0, 0, 1), 1.0f, 0);
        m_pInterface->SetActiveGeometry(m_pGeometry);
    }
    ~DefaultMaterialTileFunctions() override
    {
        // m_cScene is destroyed after this body, so the geometry is still valid here. The
        // controller belongs to the base class and would outlive the scene without the reset
        // below.
        m_pGeometry->SetMaterial(nullptr);
        m_pInterface.reset();
    }
    void Run(const char *pName, GUI::FunctionEvent eKind = GUI::FunctionEvent::Menu)
    {
        m_pInterface->Events().Dispatch(eKind, QString::fromLatin1(pName));
    }
    // Null when the material's first texture is not a TextureChannel, which is why the tests
    // assert on it before going on.
    TextureChannel *Channel() const { return dynamic_cast<TextureChannel *>(m_pMaterial->Texture(0)); }

    test::SceneFixture m_cScene;
    Material *m_pMaterial = nullptr;
    XGeometry *m_pGeometry = nullptr;
};

// The unit square that starts at (u, v), flat in z: (0, 0) spans (0, 0, 0) to (1, 1, 0).
AxisAlignedBoundingBox QuadTile(int u, int v)
{
    return AxisAlignedBoundingBox(Vector(float(u), float(v), 0.0f), Vector(float(u) + 1.0f, float(v) + 1.0f, 0.0f));
}

} // namespace

TEST_F(DefaultMaterialTileFunctions, ToggleTextureTileUnloadsTheQuadsTileInEveryLayerAndBack)
{
    ASSERT_NE(Channel(), nullptr);
    auto *pLayer = dynamic_cast<TextureSet *>(Channel()->CreateLayer());
    TextureSet *pBase = dynamic_cast<TextureSet *>(Channel()->BaseLayer());
    // The tiles exist without pixels: no graphics card is needed to change where they live.
    Texture *aTiles[2] = {pBase->Tile(QuadTile(0, 0), true), pLayer->Tile(QuadTile(0, 0), true)};
    // Both layers hold a tile for the same square, yet the material counts it once.
    ASSERT_EQ(m_pMaterial->TextureTileCount(), 1u);

    Run("Toggle texture tile", GUI::FunctionEvent::Release);
    EXPECT_FALSE(m_pMaterial->IsTextureTileLive(QuadTile(0, 0)));
    for (Texture *pTile : aTiles)
        EXPECT_FALSE(pTile->IsLive());
    // The mixed result was built from tiles that are no longer live, so the channel has to ask for
    // a new mix.
    EXPECT_TRUE(Channel()->NeedsRemix());
    EXPECT_NO_THROW(Channel()->CheckValidity());

    Run("Toggle texture tile", GUI::FunctionEvent::Release);
    EXPECT_TRUE(m_pMaterial->IsTextureTileLive(QuadTile(0, 0)));
    for (Texture *pTile : aTiles)
        EXPECT_TRUE(pTile->IsLive());

    Run("Unload all texture tiles", GUI::FunctionEvent::Release);
    EXPECT_FALSE(aTiles[1]->IsLive());
}

TEST_F(DefaultMaterialTileFunctions, ToggleBlendModeCyclesTheActiveLayerThroughTheLayerMixer)
{
    ASSERT_NE(Channel(), nullptr);
    auto *pLayer = dynamic_cast<TextureSet *>(Channel()->CreateLayer());
    m_pInterface->SetActivePaintLayer(pLayer);
    ASSERT_EQ(m_pInterface->ActivePaintLayer(), pLayer);
    auto *pMixer = dynamic_cast<TextureSetMixer *>(Channel()->Mixer());
    ASSERT_NE(pMixer, nullptr);

    for (int iExpected : {1, 2})
    {
        Run("Toggle Blend Mode", GUI::FunctionEvent::Press);
        EXPECT_EQ(pLayer->BlendMode(), iExpected);
        // back() on an empty list is undefined, so the test stops here if no message was shown.
        ASSERT_FALSE(m_cWidgets.m_aHUD.empty());
        EXPECT_EQ(m_cWidgets.m_aHUD.back().m_sHtml,
                  QStringLiteral("Blendmode = %1").arg(pMixer->BlendModeDisplayName(iExpected)));
    }
    // Modes count from 0, so the last one is the count minus one. Setting it directly tests the
    // wrap without stepping through the modes between.
    pLayer->SetBlendMode(int(pMixer->BlendModeCount()) - 1);
    Run("Toggle Blend Mode", GUI::FunctionEvent::Press);
    EXPECT_EQ(pLayer->BlendMode(), 0) << "after the last mode comes the first";
}
