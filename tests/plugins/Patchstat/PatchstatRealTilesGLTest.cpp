// The loader with real paint tiles in a real 3D view: a strip of four UV tiles painted through
// a layered channel of the shader material, two of them in view, video memory counted as low
// as soon as paint layers use any. The view's own repaints drive the loader.
#include "PatchstatDoubles.h"

#include "Patchstat/Patchstat.h"
#include "Patchstat/PatchstatPreferences.h"

#include "BrushOperation.h"
#include "Kernel.h"
#include "KeyboardEventNotifier.h"
#include "Shadercoat/Shadercoat.h"
#include "Stratasheet/TextureChannel.h"
#include "Stratasheet/TextureSet.h"
#include "Texture.h"
#include "mesh/XGeometry.h"
#include "objectmodel/KernelState.h"
#include "render/XCamera.h"
#include "render/sceneview/SceneViewFixture.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/DataFolderScope.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

constexpr int s_iStripView = 128;
constexpr float s_fStripSide = 400.0f; // four tiles of 100 across
constexpr float s_fStripDistance = 380.0f;

/// The square of side 400 with u running 0 to 4 across it (tile k from x = −200 + 100 k) and v
/// 0 to 1 up it, its material a plain shader material holding one layered channel with a layer
/// of four 512-texel tiles; the camera in front of the left or the right half.
struct RealTilesView
{
    RealTilesView() : m_cView(s_iStripView, s_iStripView), m_cShaders(QStringLiteral(KALVEX_OUTPUT_DIR))
    {
        m_cView.m_pView->m_bShowGrid = false;
        XGeometry *pGeometry = m_cView.AddSquare(4, s_fStripSide);
        XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
        pLevel->SetTCCount(pLevel->VertexCount());
        for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        {
            const Vector p = pLevel->VertexPosition(v);
            pLevel->VertexTC(v) = TC(4.0f * (p.x / s_fStripSide + 0.5f), p.y / s_fStripSide + 0.5f);
        }
        for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
            for (unsigned k = 0; k < 4; ++k)
                pLevel->SetQuadTCI(f, k, pLevel->QuadIndex(f, k));
        Look(-1);
        Kernel()->m_pActiveBrush = &m_cBrush;
        m_cView.Paint(); // makes the view's OpenGL context

        m_cView.m_pView->makeCurrent();
        m_pMaterial = std::make_unique<Shadercoat>();
        m_pChannel = dynamic_cast<TextureChannel *>(TextureChannel::StaticClass()->CreateInstances(1));
        TextureChannel *pChannel = m_pChannel;
        pChannel->SetMaterial(m_pMaterial.get());
        m_pMaterial->AddChild(pChannel);
        // A painted layer over the base layer, active, the channel held as tiles: as a new
        // paint layer leaves it.
        m_pLayer = dynamic_cast<TextureSet *>(pChannel->CreateLayer());
        m_pLayer->SetFileName(QStringLiteral("<512,red,opaque,8>"));
        pChannel->SetActiveLayer(m_pLayer);
        pChannel->SetRenderMode(1);
        for (int u = 0; u < 4; ++u)
        {
            // What drawing the material asks of its channel: the mixed tile of the cell.
            pChannel->Tile(UnitCell(u, 0), true);
            // Every tile starts on the card, as a painted layer's tiles are.
            m_pMaterial->SetTextureTileLive(UnitCell(u, 0), true, 0);
        }
        m_cView.m_pView->doneCurrent();
        pGeometry->SetMaterial(m_pMaterial.get());
    }
    ~RealTilesView()
    {
        Kernel()->m_pActiveBrush = nullptr;
        m_cView.m_pView->makeCurrent();
        if (Scene *pScene = Kernel()->Scene())
            for (unsigned g = 0; g < pScene->GeometryCount(); ++g)
                pScene->Geometry(g)->SetMaterial(nullptr);
        m_pMaterial.reset();
        m_cView.m_pView->doneCurrent();
    }

    /// The camera straight in front of the left (−1) or right (+1) half.
    void Look(int iSide)
    {
        XCamera *pCamera = m_cView.Camera();
        pCamera->SetForwardUpRight(Vector(0, 0, 1), Vector(0, 1, 0), Vector(1, 0, 0));
        pCamera->SetPosition(Vector(float(iSide) * 0.25f * s_fStripSide, 0, s_fStripDistance));
    }
    /// Where the camera shows the point, in view pixels across.
    float ScreenX(float x) const
    {
        const Vector p = m_cView.Camera()->Matrix(false).ProjectedTransform(Vector(x, 0.0f, 0.0f), 1.0f);
        return (p.x + 1.0f) * 0.5f * float(s_iStripView);
    }
    /// The video memory of the layers' tiles on the card (what the loader moves).
    long long LayerTilesOnCard() const
    {
        long long iBytes = 0;
        for (unsigned l = 0; l < m_pChannel->LayerCount(); ++l)
        {
            const TexturePool *pPool = dynamic_cast<TextureSet *>(m_pChannel->Layer(l))->OwnPool();
            for (unsigned t = 0; t < pPool->TileCount(); ++t)
                if (const Texture *pTile = const_cast<TexturePool *>(pPool)->Tile(t); pTile && pTile->Location() == 1)
                    iBytes += pTile->GPUMemoryUsageInBytes();
        }
        return iBytes;
    }
    /// 1 on the card, 2 in main memory, per tile u = 0 … 3 of the painted layer.
    std::vector<unsigned> Locations() const
    {
        std::vector<unsigned> aWhere;
        for (int u = 0; u < 4; ++u)
            for (unsigned t = 0; t < m_pLayer->OwnPool()->TileCount(); ++t)
                if (Material::TileCell(m_pLayer->OwnPool()->TileArea(t)) == std::make_pair(u, 0))
                    aWhere.push_back(m_pLayer->OwnPool()->Tile(t)->Location());
        return aWhere;
    }
    static void Alt(bool bHeld)
    {
        KeyboardEventNotifier cKey;
        cKey.m_iModifiers = bHeld ? Qt::AltModifier : Qt::NoModifier;
        Kernel()->m_pKeyboardEvent = &cKey;
        Kernel()->m_pKeyboardEvent = nullptr;
    }

    ViewFixture m_cView;
    DataFolderScope m_cShaders;
    BrushOperation m_cBrush;
    Patchstat m_cNode;
    std::unique_ptr<Shadercoat> m_pMaterial;
    TextureChannel *m_pChannel = nullptr;
    TextureSet *m_pLayer = nullptr;
};

/// Preferences and the card's size for the test's length.
struct LowMemory
{
    LowMemory()
    {
        InitializeViewPlugins(); // the preferences the handles point into
        PatchstatPreferences::Register();
        PatchstatPreferences::s_cLoadingTendency->m_pAttribute->SetValue(2.0f, Attribute::tfSilent);
        PatchstatPreferences::s_cLoadProxyTexture->m_pAttribute->SetValue(false, Attribute::tfSilent);
        detail::SetTotalVideoMemory(512LL * 1024 * 1024);
    }
    ~LowMemory()
    {
        PatchstatPreferences::s_cLoadingTendency->m_pAttribute->SetValue(1.0f, Attribute::tfSilent);
        PatchstatPreferences::s_cLoadProxyTexture->m_pAttribute->SetValue(Kernel()->IsTestModeOn(), Attribute::tfSilent);
        detail::SetTotalVideoMemory(0);
    }
};

} // namespace

TEST(PatchstatRealTiles, TheVisibleTilesStayOnTheCardAndSwapAfterAnAltNavigation)
{
    KALVEX_REQUIRE_VIEW();
    LowMemory cMemory;
    RealTilesView v;
    ASSERT_EQ(v.Locations(), (std::vector<unsigned>{1, 1, 1, 1}));
    const long long iAllTiles = v.LayerTilesOnCard();
    ASSERT_GE(iAllTiles, 4 * 512LL * 512 * 4);
    // Tiles 0 and 1 fill the view, 2 and 3 are outside it.
    ASSERT_GT(v.ScreenX(0.0f), float(s_iStripView));
    ASSERT_LT(v.ScreenX(-0.5f * s_fStripSide), 0.0f);

    v.m_cView.Paint();
    EXPECT_EQ(v.Locations(), (std::vector<unsigned>{1, 1, 2, 2})) << "what no pixel shows went to main memory";
    EXPECT_EQ(v.LayerTilesOnCard(), iAllTiles / 2);
    // Beside the layers' tiles on the card the view, its shaders, the channel's mixed tiles and
    // the detection's buffer take video memory that the loader leaves alone.
    const long long iRest = Kernel()->VideoMemoryUsage() - v.LayerTilesOnCard();

    // Alt held while the camera moves over to the right half: only counted.
    RealTilesView::Alt(true);
    for (const float fStep : {0.5f, 1.0f})
    {
        XCamera *pCamera = v.m_cView.Camera();
        pCamera->SetPosition(Vector((-0.25f + 0.5f * fStep) * s_fStripSide, 0, s_fStripDistance));
        v.m_cView.Paint();
    }
    EXPECT_EQ(v.Locations(), (std::vector<unsigned>{1, 1, 2, 2})) << "nothing loads while navigating";
    RealTilesView::Alt(false);
    v.m_cView.Paint();
    EXPECT_EQ(v.Locations(), (std::vector<unsigned>{2, 2, 1, 1})) << "the next repaint swapped them";
    EXPECT_EQ(v.LayerTilesOnCard(), iAllTiles / 2);
    EXPECT_EQ(Kernel()->VideoMemoryUsage() - iRest, iAllTiles / 2) << "only the tiles on the card are counted";
}
