// Dabs into a real paint layer on llvmpipe: the layer's tiles of the texture plug-in inside a
// channel of the layer plug-in. Undo gives the tile back bit for bit and redo the paint; with the
// paint buffer on, the dab goes into the buffer's tile and reaches the layer only at the stroke's
// end, undoable the same way; a layer tile without storage yet switches the channel to render
// mode 1 and makes the whole level dirty.
#include "PaintSceneFixture.h"

#include "Kernel.h"
#include "Stratasheet/PaintBuffer.h"
#include "Stratasheet/TextureChannel.h"
#include "Stratasheet/TextureSet.h"
#include "interaction/UndoSteps.h"
#include "support/gl/GLReadBack.h"
#include "support/gl/GLTestContext.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kalvex;

namespace {

AxisAlignedBoundingBox FirstCell()
{
    return AxisAlignedBoundingBox(Vector(0.0f, 0.0f, 0.0f), Vector(1.0f, 1.0f, 0.0f));
}

/// A 4 × 4 grid mapped onto tile 0 whose material has one real channel; its second layer,
/// active, holds tiles of 64 × 64 texels of one colour (or none that can be made).
struct LayerScene
{
    explicit LayerScene(bool bPaintBuffer = false, const QString &sTiles = QStringLiteral("<64,(0.2;0.4;0.6),opaque,8>"))
    {
        if (bPaintBuffer)
            f.m_pPreferences->RegisterBoolVariable(QStringLiteral("Enable paint buffer"), QStringLiteral("Paint"),
                                                   QStringLiteral("Enable paint buffer"), QStringLiteral("Paint"), true);
        pChannel = dynamic_cast<TextureChannel *>(cMaterial.AddChannel(QStringLiteral("Diffuse")));
        pLayer = dynamic_cast<TextureSet *>(pChannel->CreateLayer());
        pLayer->OwnPool()->SetFileName(sTiles);
        pChannel->SetActiveLayer(pLayer);
        f.m_pGeometry->SetMaterial(&cMaterial);
        f.m_pScene->m_pPool = pLayer;
        f.m_cServices.m_cInterface.SetActivePaintLayer(pLayer);
        f.m_pLevel->RecalculateNormals(true);
        Pigmentstroke::DeleteDabImages();
        brush.emplace();
        brush->SetActiveConfiguration(cTools.Named("Paint Brush"));
        brush->m_cPaintColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
        brush->SetBrushStrength(50.0f);
        Kernel()->m_pActiveBrush = &*brush;
    }
    ~LayerScene()
    {
        Kernel()->m_pActiveBrush = nullptr;
        brush.reset();
        Pigmentstroke::DeleteDabImages();
    }

    /// One dab of radius 1 at the middle of face 5 (grid cell (1, 1)).
    void Dab()
    {
        const SurfacePoint cPoint = f.Point(5);
        AxisAlignedBoundingBox cDirty;
        brush->AddPatch(&cPoint, cPoint.WorldPosition(), 1.0f, 1.0f, brush->BrushStrength(), cDirty);
        m_cDirty = cDirty;
    }
    std::vector<uint8_t> Texels(Texture *pTile) const
    {
        return test::TexImage<uint8_t>(pTile->OpenGLName(), GL_RGBA).values;
    }
    void Undo() { Replay(f.m_cServices.m_cInterface.Undo()); }
    void Redo() { Replay(f.m_cServices.m_cInterface.Redo()); }
    void Replay(OperationBuffer &cSource)
    {
        detail::UndoBuffers cBuffers{&f.m_cServices.m_cInterface.Undo(), &f.m_cServices.m_cInterface.Redo()};
        detail::ReplayOperations(cBuffers, cSource);
    }

    test::PaintTestMaterial cMaterial; // outlives the scene, whose geometry refers to it
    test::PaintSceneFixture f{4};
    const test::DataFolderScope cData;
    test::PaintTools cTools;
    TextureChannel *pChannel = nullptr;
    TextureSet *pLayer = nullptr;
    std::optional<Pigmentstroke> brush;
    AxisAlignedBoundingBox m_cDirty;
};

} // namespace

TEST(PigmentstrokeLayerGL, UndoGivesTheTileBackBitForBitAndRedoThePaint)
{
    test::GLTestContext cContext(32, 16);
    KALVEX_REQUIRE_GL(cContext.IsCurrent());
    LayerScene s;
    // The scale a fresh brush's strength is measured against: without it nothing is painted.
    EXPECT_EQ(s.brush->MaxBrushStrength(), 100.0f);
    Texture *pTile = s.pLayer->Tile(FirstCell(), true);
    ASSERT_TRUE(pTile && pTile->Width() == 64);
    const std::vector<uint8_t> aBefore = s.Texels(pTile);

    s.brush->BeginStroke(s.f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    s.Dab();
    s.Dab();
    s.brush->EndStroke();
    const std::vector<uint8_t> aPainted = s.Texels(pTile);
    ASSERT_NE(aPainted, aBefore) << "the dabs painted nothing";

    s.Undo();
    EXPECT_EQ(s.Texels(pTile), aBefore) << "undo";
    s.Redo();
    EXPECT_EQ(s.Texels(pTile), aPainted) << "redo";
    s.Undo();
    EXPECT_EQ(s.Texels(pTile), aBefore) << "undo after redo";
}

TEST(PigmentstrokeLayerGL, WithThePaintBufferTheDabReachesTheLayerAtTheStrokesEnd)
{
    test::GLTestContext cContext(32, 16);
    KALVEX_REQUIRE_GL(cContext.IsCurrent());
    LayerScene s(true);
    auto *pBuffer = dynamic_cast<PaintBuffer *>(s.pLayer->Buffer());
    ASSERT_TRUE(pBuffer && pBuffer->IsActive());
    Texture *pTile = s.pLayer->Tile(FirstCell(), true);
    ASSERT_TRUE(pTile && pTile->Width() == 64);
    const std::vector<uint8_t> aBefore = s.Texels(pTile);

    s.brush->BeginStroke(s.f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    s.Dab();
    ASSERT_EQ(s.brush->m_aTiles.size(), 1u);
    Texture *pBufferTile = s.brush->m_aTiles[0]->m_pPaint;
    ASSERT_TRUE(pBufferTile && pBufferTile != pTile) << "the dab went past the buffer";
    EXPECT_EQ(s.brush->m_aTiles[0]->m_pLayerTile, pTile);
    EXPECT_EQ(s.Texels(pTile), aBefore) << "the layer is untouched during the stroke";
    // The buffer starts transparent: the dab's texels are the only ones with alpha.
    const std::vector<uint8_t> aBuffered = s.Texels(pBufferTile);
    const int iSide = int(pBufferTile->Width());
    // Face 5 covers u and v from 0.25 to 0.5: its middle is painted, a far corner not.
    auto Alpha = [&](const std::vector<uint8_t> &a, float u, float v) {
        return a[(size_t(v * float(iSide)) * size_t(iSide) + size_t(u * float(iSide))) * 4 + 3];
    };
    EXPECT_GT(Alpha(aBuffered, 0.375f, 0.375f), 0);
    EXPECT_EQ(Alpha(aBuffered, 0.95f, 0.95f), 0);
    const AxisAlignedBoundingBox cUV = pBuffer->DirtyArea();
    EXPECT_TRUE(cUV.low.x <= 0.375f && cUV.high.x >= 0.375f && cUV.low.y <= 0.375f && cUV.high.y >= 0.375f);

    s.brush->EndStroke();
    const std::vector<uint8_t> aPainted = s.Texels(pTile);
    const size_t iMiddle = (size_t(0.375f * 64.0f) * 64 + size_t(0.375f * 64.0f)) * 4;
    EXPECT_GT(aPainted[iMiddle], aBefore[iMiddle] + 20) << "more red in the middle of the dab";
    const size_t iCorner = (size_t(0.95f * 64.0f) * 64 + size_t(0.95f * 64.0f)) * 4;
    EXPECT_TRUE(std::equal(&aPainted[iCorner], &aPainted[iCorner] + 4, &aBefore[iCorner]));
    s.Undo();
    EXPECT_EQ(s.Texels(pTile), aBefore) << "undo of a buffered stroke";
}

TEST(PigmentstrokeLayerGL, ATileWithoutStorageSwitchesTheChannelToRenderModeOne)
{
    test::GLTestContext cContext(32, 16);
    KALVEX_REQUIRE_GL(cContext.IsCurrent());
    // No file name: the tile is made but has no texels to load.
    LayerScene s(false, QString());
    s.pChannel->SetRenderMode(0);
    s.brush->BeginStroke(s.f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    s.Dab();
    EXPECT_EQ(s.pChannel->RenderMode(), 1u);
    const AxisAlignedBoundingBox cLevel = s.f.m_pLevel->BoundingBox();
    EXPECT_TRUE(s.m_cDirty.low.x <= cLevel.low.x && s.m_cDirty.high.x >= cLevel.high.x && s.m_cDirty.low.y <= cLevel.low.y &&
                s.m_cDirty.high.y >= cLevel.high.y)
        << "the whole level is dirty";
    s.brush->EndStroke();
}
