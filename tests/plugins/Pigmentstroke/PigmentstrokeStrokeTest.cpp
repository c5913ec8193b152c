// A paint stroke on the brush: its guards, the step down on dense meshes, the dab values, the
// face test, the undo step with its record, the events it answers and what its end leaves.
#include "PaintSceneFixture.h"

#include "BrushStencil.h"
#include "CheckableFloat.h"
#include "Kernel.h"
#include "KeyboardEventNotifier.h"
#include "Transformation.h"
#include "interaction/UndoSteps.h"
#include "objectmodel/MemoryStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

using namespace kalvex;

namespace {

template <class T>
QByteArray Raw(T tValue)
{
    return QByteArray(reinterpret_cast<const char *>(&tValue), int(sizeof(T)));
}

bool Logged(const test::PaintSceneFixture &f, const QString &sText)
{
    return f.m_cLog.Text().contains(sText);
}

} // namespace

// Each row spoils one thing of a scene that paints, then strokes once over face 27: a refused
// stroke or dab hands no face to the operator.
TEST(PigmentstrokeStroke, GuardsRefuseStrokesAndDabsThatCannotPaint)
{
    struct Row
    {
        const char *m_pCase;
        std::function<void(test::PaintSceneFixture &)> m_fSpoil;
        BrushOperation::TriggerType m_eTrigger;
        bool m_bNoPoint;
        bool m_bPaints;
    };
    const auto None = [](test::PaintSceneFixture &) {};
    const Row aRows[] = {
        {"paints", None, BrushOperation::ttDefault, false, true},
        {"per-face status 1", [](test::PaintSceneFixture &f) { f.m_pLevel->SetPtexcanvasStatus(1); },
         BrushOperation::ttDefault, false, false},
        {"no paint layer", [](test::PaintSceneFixture &f) { f.m_cServices.m_cInterface.SetActivePaintLayer(nullptr); },
         BrushOperation::ttDefault, false, false},
        {"no surface point", None, BrushOperation::ttDefault, true, false},
        {"another geometry", [](test::PaintSceneFixture &f) { f.m_cServices.m_cInterface.SetActiveGeometry(nullptr); },
         BrushOperation::ttDefault, false, false},
        {"trigger 1", None, BrushOperation::TriggerType(1), false, false},
        {"locked layer", [](test::PaintSceneFixture &f) { f.m_cLayer.SetLocked(true); }, BrushOperation::ttDefault, false,
         false},
        {"hidden layer", [](test::PaintSceneFixture &f) { f.m_cLayer.SetVisible(false); }, BrushOperation::ttDefault, false,
         false},
        {"no material", [](test::PaintSceneFixture &f) { f.m_pGeometry->SetMaterial(nullptr); }, BrushOperation::ttDefault,
         false, false},
        {"no textures", [](test::PaintSceneFixture &f) { f.m_cMaterial.m_aChannels.clear(); }, BrushOperation::ttDefault,
         false, false},
        {"no texture coordinates", [](test::PaintSceneFixture &f) { f.m_pLevel->SetTCCount(0); },
         BrushOperation::ttDefault, false, false},
    };
    for (const Row &r : aRows)
    {
        SCOPED_TRACE(r.m_pCase);
        test::PaintSceneFixture f;
        r.m_fSpoil(f);
        test::TouchingPigmentstroke &b = *f.m_pBrush;
        b.BeginStroke(f.m_pLevel, BrushOperation::mNone, r.m_eTrigger);
        const SurfacePoint cPoint = f.Point(27);
        AxisAlignedBoundingBox cDirty(Vector(1, 1, 1), Vector(2, 2, 2));
        b.AddPatch(r.m_bNoPoint ? nullptr : &cPoint, cPoint.WorldPosition(), 0.6f, 1.0f, b.BrushStrength(), cDirty);
        EXPECT_EQ(!b.m_aOperated.empty(), r.m_bPaints);
        b.EndStroke();
    }

    // The refused starts say why, and a missing paint layer asks for one.
    test::PaintSceneFixture f;
    f.m_cServices.m_cInterface.SetActivePaintLayer(nullptr);
    f.m_pBrush->BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    EXPECT_EQ(f.m_cWidgets.m_iNewPaintLayerDialogs, 1);
    EXPECT_TRUE(Logged(f, QStringLiteral("there is no active paint layer")));
    f.m_pLevel->SetPtexcanvasStatus(1);
    f.m_pBrush->BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    EXPECT_EQ(f.m_cWidgets.m_iNewPaintLayerDialogs, 1);
    EXPECT_TRUE(Logged(f, QStringLiteral("per-face painting")));
}

namespace {

/// A level of a chain of generated levels: only its face count, face type and the level below
/// matter to the step down.
class CountLevel : public XSubdivisionLevel
{
public:
    CountLevel(unsigned iFaces, bool bQuads, CountLevel *pBelow, bool bNSided = false)
        : XSubdivisionLevel(0u, 0u, 0u, 0u, bQuads), m_pBelow(pBelow), m_bNSided(bNSided)
    {
        RemoveFaceComponent(FaceComponent(FaceComponents()));
        SetFaceCount(iFaces);
    }
    SubdivisionLevel *PrevLevel() override { return m_pBelow; }
    bool IsNSided() override { return m_bNSided; }
    CountLevel *m_pBelow;
    bool m_bNSided;
};

} // namespace

// The dab is painted on a coarser level while the cursor level has more than 100000 faces.
TEST(PigmentstrokeStroke, StepDownOnDenseLevels)
{
    test::PigmentstrokeFixture f;
    // Quad chains built once for the whole table.
    CountLevel c6250(6250, true, nullptr), c25k(25000, true, &c6250), c100k(100000, true, &c25k), c400k(400000, true, &c100k),
        c1600k(1600000, true, &c400k);
    CountLevel e100k(100000, true, &c25k), e100001(100001, true, &e100k);
    CountLevel n25k(25000, true, &c6250), n100k(100000, true, &n25k, true), n400k(400000, true, &n100k);
    CountLevel t400k(400000, false, &c100k);
    CountLevel alone(100000, true, nullptr), lone400k(400000, true, &alone);
    struct Row
    {
        const char *m_pCase;
        CountLevel *m_pCursor;
        Pigmentstroke::ToolKind m_eKind;
        bool m_bFastDry;
        int m_iDabs;
        CountLevel *m_pExpected;
        unsigned m_iDivisor;
    };
    const Row aRows[] = {
        {"400000 over two levels", &c400k, Pigmentstroke::tkPainting, false, 1, &c100k, 4},
        {"1600000 in one dab", &c1600k, Pigmentstroke::tkPainting, false, 1, &c100k, 16},
        {"exactly 100000", &e100k, Pigmentstroke::tkPainting, false, 1, &e100k, 1},
        {"100001", &e100001, Pigmentstroke::tkPainting, false, 1, &e100k, 4},
        {"n-sided level below", &n400k, Pigmentstroke::tkPainting, false, 1, &n400k, 1},
        {"no level two below", &lone400k, Pigmentstroke::tkPainting, false, 1, &lone400k, 1},
        {"triangle level below the cursor", &t400k, Pigmentstroke::tkPainting, false, 1, &c100k, 4},
        {"dry brush", &c1600k, Pigmentstroke::tkDryBrush, false, 2, &c1600k, 1},
        {"fast dry brush, first dab", &c1600k, Pigmentstroke::tkDryBrush, true, 1, &c400k, 4},
        {"fast dry brush, second dab", &c1600k, Pigmentstroke::tkDryBrush, true, 2, &c100k, 16},
    };
    test::TouchingPigmentstroke b;
    for (const Row &r : aRows)
    {
        SCOPED_TRACE(r.m_pCase);
        f.m_pPreferences->fastdrybrush = r.m_bFastDry;
        b.m_eToolKind = r.m_eKind;
        b.m_pMesh = r.m_pCursor;
        b.m_pCurrentLevel = r.m_pCursor;
        b.m_iDivisor = 1;
        for (int i = 0; i < r.m_iDabs; ++i)
            b.StepDown(1001);
        EXPECT_EQ(b.m_pCurrentLevel, r.m_pExpected);
        EXPECT_EQ(b.m_iDivisor, r.m_iDivisor);
        EXPECT_EQ(b.m_iStartFace, 1001 / r.m_iDivisor);
    }
    b.m_pMesh = nullptr;
}

// A stepped quad level is tested with its own vertex indices, at the positions of the cursor
// level (whose first vertices are those of the levels below).
TEST(PigmentstrokeStroke, SteppedLevelReadsCornerPositionsFromTheCursorLevel)
{
    test::PaintSceneFixture f(4);
    ASSERT_TRUE(f.m_pLevel->MapNextLevel(true));
    XSubdivisionLevel *pFine = f.m_pLevel->NextLevel(false);
    ASSERT_NE(pFine, nullptr);
    test::TouchingPigmentstroke &b = *f.m_pBrush;
    b.m_pMesh = pFine;
    b.m_pCurrentLevel = f.m_pLevel;
    b.m_iDivisor = 4;
    b.m_iStartFace = 0;
    // Moving the fine level's copy of vertex 5 (a corner of coarse face 0) moves the test.
    const unsigned iCorner = f.m_pLevel->QuadIndex(5, 0);
    pFine->SetVertexPosition(iCorner, Vector(100.0f, 100.0f, 0.0f));
    b.m_vWorldCenter = Vector(100.0f, 100.0f, 0.0f);
    b.SetDabRadius(0.5f);
    EXPECT_TRUE(b.Tester(f.m_pLevel, 5));
    EXPECT_FALSE(b.Tester(f.m_pLevel, 10));
    b.m_pMesh = nullptr;
}

// The radius values of a dab, its strength, and the caller's dirty area.
TEST(PigmentstrokeStroke, DabValuesAndDirtyArea)
{
    test::PaintSceneFixture f;
    test::TouchingPigmentstroke &b = *f.m_pBrush;
    b.m_pMesh = f.m_pLevel;
    EXPECT_FLOAT_EQ(b.SetDabRadius(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(b.m_fRadiusSquared, 0.25f);
    EXPECT_FLOAT_EQ(b.m_fInverseRadius, 2.0f);
    f.m_pGeometry->Transformation()->SetScale(Vector(2.0f, 2.0f, 2.0f));
    EXPECT_FLOAT_EQ(b.SetDabRadius(0.5f), 0.25f);
    EXPECT_FLOAT_EQ(b.m_fRadius, 0.5f);
    f.m_pGeometry->Transformation()->SetScale(Vector(1.0f, 1.0f, 1.0f));

    b.SetBrushStrength(50.0f);
    b.BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    const SurfacePoint cPoint = f.Point(27);
    AxisAlignedBoundingBox cDirty(Vector(1, 1, 1), Vector(2, 2, 2));
    b.AddPatch(&cPoint, cPoint.WorldPosition(), 0.6f, 0.5f, 25.0f, cDirty);
    EXPECT_FLOAT_EQ(b.m_fDabStrength, 0.25f);
    EXPECT_GT(cDirty.low.x, cDirty.high.x) << "emptied";
    b.SetBrushStrength(0.0f);
    b.AddPatch(&cPoint, cPoint.WorldPosition(), 0.6f, 0.5f, 25.0f, cDirty);
    EXPECT_FLOAT_EQ(b.m_fDabStrength, 0.5f);
    b.EndStroke();

    // With overlapping textures the dirty area is the mesh's box in world space.
    f.m_pLevel->AddAttribute(Attribute::atString, QStringLiteral("overlappingtextures"));
    f.m_pLevel->SetAttributeValue(QStringLiteral("overlappingtextures"), QStringLiteral("true"));
    f.m_pGeometry->Transformation()->SetScale(Vector(2.0f, 2.0f, 2.0f));
    b.BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    b.AddPatch(&cPoint, cPoint.WorldPosition(), 0.6f, 1.0f, 1.0f, cDirty);
    EXPECT_FLOAT_EQ(cDirty.low.x, 0.0f);
    EXPECT_FLOAT_EQ(cDirty.high.x, 16.0f);
    EXPECT_FLOAT_EQ(cDirty.high.y, 16.0f);
    b.EndStroke();
}

// The face test on an 8 × 8 grid of unit quads (and the same grid in triangle pairs), dab
// centre in face 27 = (3, 3).
TEST(PigmentstrokeStroke, FaceTestAcceptsTouchedFacesAndHandsOnTheirNeighbours)
{
    struct Row
    {
        const char *m_pCase;
        bool m_bTriangles;
        Vector m_vCenter;
        float m_fRadius;
        float m_fOffset;
        unsigned m_iStart;
        unsigned m_iFace;
        bool m_bHidden;
        bool m_bFlood;
        bool m_bAccepted;
        unsigned m_iNeighbours; ///< faces handed to the operator
    };
    const Vector c(3.5f, 3.5f, 0.0f);
    const Row aRows[] = {
        {"start face under a small brush", false, c, 0.1f, 0.0f, 27, 27, false, false, true, 4},
        {"other face out of reach", false, c, 0.1f, 0.0f, 27, 28, false, false, false, 0},
        {"nearest corner on the edge", false, Vector(3.0f, 3.0f, 0.0f), 1.0f, 0.0f, 27, 10, false, false, false, 0},
        {"within one and a half radii", false, Vector(3.0f, 3.0f, 0.0f), 1.0f, 0.5f, 27, 9, false, false, true, 0},
        {"beyond one and a half radii", false, Vector(3.0f, 3.0f, 0.0f), 1.0f, 0.5f, 27, 0, false, false, false, 0},
        {"touched corner face", false, c, 0.8f, 0.0f, 27, 19, false, false, true, 4},
        {"border face", false, Vector(0.2f, 0.2f, 0.0f), 0.5f, 0.0f, 0, 0, false, false, true, 2},
        {"hidden start face", false, c, 0.8f, 0.0f, 27, 27, true, false, false, 0},
        {"flood takes a visible face", false, c, 0.1f, 0.0f, 27, 0, false, true, true, 0},
        {"flood refuses a hidden face", false, c, 0.1f, 0.0f, 27, 27, true, true, false, 0},
        {"triangle start face", true, c, 0.1f, 0.0f, 54, 54, false, false, true, 3},
        {"triangle border face", true, Vector(0.2f, 0.1f, 0.0f), 0.5f, 0.0f, 0, 0, false, false, true, 2},
    };
    for (const Row &r : aRows)
    {
        SCOPED_TRACE(r.m_pCase);
        test::PaintSceneFixture f(8, r.m_bTriangles);
        f.m_pPreferences->paintbrushoffset = r.m_fOffset;
        test::TouchingPigmentstroke &b = *f.m_pBrush;
        b.m_pMesh = f.m_pLevel;
        b.m_pCurrentLevel = f.m_pLevel;
        b.m_iStartFace = r.m_iStart;
        b.m_vWorldCenter = r.m_vCenter;
        b.m_bFlooding = r.m_bFlood;
        b.SetDabRadius(r.m_fRadius);
        if (r.m_bHidden)
            f.m_pLevel->SetFaceVisible(r.m_iFace, false);
        EXPECT_EQ(b.Tester(f.m_pLevel, r.m_iFace), r.m_bAccepted);
        EXPECT_EQ(b.m_aOperated.size(), size_t(r.m_iNeighbours));
        b.m_pMesh = nullptr;
    }
}

// The not-loaded message shows once per brush, over a tile the material reports as not live;
// the dry brush gathers weighted sums of the corners within the radius.
TEST(PigmentstrokeStroke, FaceTestWarnsOnceAndGathersDryBrushSums)
{
    test::PaintSceneFixture f(2);
    f.m_cMaterial.m_aNotLive.push_back({0, 0});
    test::TouchingPigmentstroke &b = *f.m_pBrush;
    b.m_pMesh = f.m_pLevel;
    b.m_pCurrentLevel = f.m_pLevel;
    b.m_vWorldCenter = Vector(0.5f, 0.5f, 0.0f);
    b.SetDabRadius(1.0f);
    const auto &aHUD = f.m_cServices.m_cInterface.m_aHUDMessages;
    EXPECT_TRUE(b.Tester(f.m_pLevel, 0));
    ASSERT_EQ(aHUD.size(), 1u);
    EXPECT_EQ(aHUD[0].m_iKind, 15);
    EXPECT_TRUE(aHUD[0].m_aTexts[0].startsWith(QStringLiteral("Some areas are not loaded. To paint these areas")));
    EXPECT_TRUE(b.Tester(f.m_pLevel, 1));
    EXPECT_EQ(aHUD.size(), 1u);

    // Face 0's corners (0,0), (1,0), (1,1), (0,1) around (0.5, 0.5): each at distance √0.5.
    b.m_eToolKind = Pigmentstroke::tkDryBrush;
    for (unsigned v = 0; v < f.m_pLevel->VertexCount(); ++v)
        f.m_pLevel->SetVertexNormal(v, Vector(0.0f, 0.0f, 1.0f));
    b.m_vNormalSum = b.m_vPositionSum = Vector(0.0f, 0.0f, 0.0f);
    b.m_fWeightSum = 0.0f;
    b.Tester(f.m_pLevel, 0);
    const float w = 1.0f - std::sqrt(0.5f);
    const float fNormal = float(int16_t(32767)) * 3.0518509e-05f;
    EXPECT_FLOAT_EQ(b.m_fWeightSum, 4.0f * w);
    EXPECT_FLOAT_EQ(b.m_vNormalSum.z, 4.0f * w * fNormal);
    EXPECT_FLOAT_EQ(b.m_vPositionSum.x, 2.0f * w);
    EXPECT_FLOAT_EQ(b.m_vPositionSum.y, 2.0f * w);
    b.m_pMesh = nullptr;
}

// One stroke that touches a tile is one undo step: its first execution closes the tile's
// operation, undo and redo step the version and announce the pool; the record names the
// tiles by identifier and re-creates the brush.
TEST(PigmentstrokeStroke, PaintedStrokeIsOneUndoStepThatReplays)
{
    test::PaintSceneFixture f;
    test::VersionedTile cTile;
    test::TouchingPigmentstroke &b = *f.m_pBrush;
    b.m_pTouch = &cTile;
    b.m_pTouchPool = &f.m_cPool;
    auto &cInterface = f.m_cServices.m_cInterface;

    b.BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    const SurfacePoint cPoint = f.Point(27);
    AxisAlignedBoundingBox cDirty;
    b.AddPatch(&cPoint, cPoint.WorldPosition(), 0.6f, 1.0f, b.BrushStrength(), cDirty);
    b.AddPatch(&cPoint, cPoint.WorldPosition(), 0.6f, 1.0f, b.BrushStrength(), cDirty);
    ASSERT_EQ(b.m_aTiles.size(), 1u);
    EXPECT_EQ(cTile.m_aCalls, QStringList{QStringLiteral("begin")});

    const size_t iStores = cInterface.m_aStores.size();
    b.EndStroke();
    ASSERT_EQ(cInterface.m_aStores.size(), iStores + 1);
    EXPECT_TRUE(cInterface.m_aStores.back().m_bStored);
    EXPECT_EQ(cTile.m_aCalls, (QStringList{QStringLiteral("begin"), QStringLiteral("end")}));
    EXPECT_TRUE(b.m_aTiles.empty());
    EXPECT_EQ(b.m_iUndoState, Pigmentstroke::usApplied);

    detail::UndoBuffers cBuffers{&cInterface.Undo(), &cInterface.Redo()};
    detail::ReplayOperations(cBuffers, cInterface.Undo());
    EXPECT_EQ(cTile.m_iVersion, 0);
    EXPECT_EQ(f.m_cPool.m_iContentChanges, 1 + 2) << "two dabs, then undo";
    EXPECT_EQ(f.m_cPool.m_iDirty, 1);
    detail::ReplayOperations(cBuffers, cInterface.Redo());
    EXPECT_EQ(cTile.m_iVersion, 1);
    EXPECT_EQ(cTile.m_aCalls.last(), QStringLiteral("next"));
}

// The record: base part, colour, shader name, state, count and identifier pairs, byte for byte;
// read back it skips pairs whose nodes are gone.
TEST(PigmentstrokeStroke, RecordMatchesItsLayoutAndSkipsMissingTiles)
{
    test::PaintSceneFixture f;
    test::VersionedTile cTile;
    auto *pGone = new test::VersionedTile();
    test::TouchingPigmentstroke &b = *f.m_pBrush;
    b.TouchTile(&cTile, &f.m_cPool, &cTile);
    b.TouchTile(pGone, &f.m_cPool, pGone);
    b.m_iUndoState = Pigmentstroke::usApplied;
    b.m_cPaintColor = Color(0.5f, 0.25f, 1.0f, 1.0f);
    b.m_sShaderFileName = QStringLiteral("erase");

    detail::MemoryStream cStream;
    b.Serialize(cStream);
    detail::MemoryStream cExpected;
    b.BrushOperation::Serialize(cExpected);
    cExpected == b.m_cPaintColor;
    cExpected == b.m_sShaderFileName;
    const QByteArray aExpected = cExpected.Bytes() + Raw(int32_t(1)) + Raw(uint32_t(2)) + Raw(int32_t(cTile.ID())) +
                                 Raw(int32_t(f.m_cPool.ID())) + Raw(int32_t(pGone->ID())) + Raw(int32_t(f.m_cPool.ID()));
    EXPECT_EQ(cStream.Bytes().toHex(), aExpected.toHex());

    b.m_aTiles.back()->m_pLayerTile = nullptr;
    delete pGone;
    cStream.Reopen(false);
    test::TouchingPigmentstroke cRead;
    cRead.Serialize(cStream);
    EXPECT_EQ(cRead.m_iUndoState, Pigmentstroke::usApplied);
    EXPECT_EQ(cRead.m_sShaderFileName.Value(), QStringLiteral("erase"));
    ASSERT_EQ(cRead.m_aTiles.size(), 1u);
    EXPECT_EQ(cRead.m_aTiles[0]->m_pLayerTile, &cTile);
    EXPECT_EQ(cRead.m_aTiles[0]->m_pLayerPool, &f.m_cPool);
    EXPECT_EQ(cRead.m_aTiles[0]->m_pPaint, nullptr);
}

// Strokes with nothing to undo record no step; a tile that refuses an undoable operation gets
// no record; an unended stroke's records reopen at the next start; with undo disabled the
// tiles get no versions.
TEST(PigmentstrokeStroke, StrokesWithNothingToUndoRecordNoStep)
{
    test::PaintSceneFixture f;
    auto &cInterface = f.m_cServices.m_cInterface;
    test::TouchingPigmentstroke &b = *f.m_pBrush;
    const SurfacePoint cPoint = f.Point(27);
    AxisAlignedBoundingBox cDirty;
    auto Stroke = [&] {
        b.BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
        b.AddPatch(&cPoint, cPoint.WorldPosition(), 0.6f, 1.0f, b.BrushStrength(), cDirty);
        b.EndStroke();
    };

    f.m_cLayer.SetLocked(true);
    Stroke();
    f.m_cLayer.SetLocked(false);
    ASSERT_FALSE(cInterface.m_aStores.empty());
    EXPECT_FALSE(cInterface.m_aStores.back().m_bStored) << "a stroke that painted nothing";

    test::VersionedTile cTile;
    cTile.m_bBeginAnswer = false;
    b.m_pTouch = &cTile;
    b.m_pTouchPool = &f.m_cPool;
    Stroke();
    EXPECT_FALSE(cInterface.m_aStores.back().m_bStored);
    EXPECT_TRUE(Logged(f, QStringLiteral("cannot be undone")));

    f.m_pPreferences->nopaintundo = true;
    cTile.m_bBeginAnswer = true;
    cTile.m_aCalls.clear();
    Stroke();
    EXPECT_FALSE(cInterface.m_aStores.back().m_bStored);
    EXPECT_TRUE(cTile.m_aCalls.isEmpty());
    b.m_iUndoState = Pigmentstroke::usApplied;
    EXPECT_TRUE(b.ExecuteAndInvert());
    EXPECT_EQ(b.m_iUndoState, Pigmentstroke::usApplied) << "undo disabled: nothing steps";
    f.m_pPreferences->nopaintundo = false;

    // A stroke that is not ended leaves its record, whose operation the next start reopens.
    b.BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    b.AddPatch(&cPoint, cPoint.WorldPosition(), 0.6f, 1.0f, b.BrushStrength(), cDirty);
    b.m_pTouch = nullptr;
    cTile.m_aCalls.clear();
    b.BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    EXPECT_EQ(cTile.m_aCalls, QStringList{QStringLiteral("begin")});
    b.EndStroke();
    EXPECT_TRUE(cInterface.m_aStores.back().m_bStored);
}

// The node and kernel events the brush answers.
TEST(PigmentstrokeStroke, EventsRefreshSourceStampTilesOverlayAndGLState)
{
    test::PaintSceneFixture f;
    test::PaintTools cTools;
    test::TouchingPigmentstroke &b = *f.m_pBrush;
    EXPECT_EQ(b.m_pScene.Value(), f.m_pScene);

    b.m_bSourceNeedsRefresh = false;
    b.m_fBlurRadius.SetValue(0.5f, 0);
    EXPECT_TRUE(b.m_bSourceNeedsRefresh);
    b.m_bSourceNeedsRefresh = false;
    f.m_pScene->ContentChanged();
    EXPECT_TRUE(b.m_bSourceNeedsRefresh);
    b.m_bStampRebuildRequested = false;
    b.OnNodeEvent(b.m_pFalloffCurve, etContentChanged);
    EXPECT_TRUE(b.m_bStampRebuildRequested);

    // The level under the brush destroyed: its tile records go, and the scene is forgotten.
    {
        auto pLevel = test::MakeLevel(test::Grid(1, 1));
        test::VersionedTile cTile;
        b.m_pMesh = pLevel.get();
        b.TouchTile(&cTile, &f.m_cPool, &cTile);
        b.m_bSourceNeedsRefresh = false;
    }
    EXPECT_TRUE(b.m_aTiles.empty());
    EXPECT_EQ(b.m_pScene.Value(), nullptr);
    EXPECT_TRUE(b.m_bSourceNeedsRefresh);

    // Ctrl held with Clone shows the source picker; its release clears it.
    b.SetActiveConfiguration(cTools.Named("Clone"));
    KeyboardEventNotifier cKey;
    cKey.m_iModifiers = Qt::ControlModifier;
    Kernel()->m_pKeyboardEvent.SetValue(&cKey, 0);
    Kernel()->m_pKeyboardEvent.SetValue(nullptr, 0);
    EXPECT_EQ(b.OverlayIcon(), QStringLiteral("Icons/sourcepicker.png"));
    cKey.m_iModifiers = 0;
    Kernel()->m_pKeyboardEvent.SetValue(&cKey, 0);
    Kernel()->m_pKeyboardEvent.SetValue(nullptr, 0);
    EXPECT_TRUE(b.OverlayIcon().isEmpty());
    b.SetActiveConfiguration(cTools.Named("Paint Brush"));
    cKey.m_iModifiers = Qt::ControlModifier;
    Kernel()->m_pKeyboardEvent.SetValue(&cKey, 0);
    Kernel()->m_pKeyboardEvent.SetValue(nullptr, 0);
    EXPECT_TRUE(b.OverlayIcon().isEmpty());

    // The scene-rendered gate asks for set-up; the paint-start gate hands a set-up state back.
    b.m_bGLNeedsSetUp = false;
    Kernel()->m_eSceneRendered.Trigger();
    EXPECT_TRUE(b.m_bGLNeedsSetUp);
    b.m_bGLSetUp = true;
    b.m_bGLNeedsSetUp = false;
    Kernel()->m_eRedrawBegin.Trigger();
    EXPECT_FALSE(b.m_bGLSetUp);
    EXPECT_TRUE(b.m_bGLNeedsSetUp);

    // A brush made after several repaints hears each gate once at connection: set-up due.
    Kernel()->m_eSceneRendered.Trigger();
    Kernel()->m_eRedrawBegin.Trigger();
    test::TouchingPigmentstroke cLate;
    EXPECT_TRUE(cLate.m_bGLNeedsSetUp);
    EXPECT_FALSE(cLate.m_bGLSetUp);
}

// The end of a Ctrl clone stroke puts the smoothing back and gives the stencil its visibility;
// no tile record stays.
TEST(PigmentstrokeStroke, EndStrokeRestoresSmoothingAndStencil)
{
    test::PaintSceneFixture f;
    test::PaintTools cTools;
    test::TouchingPigmentstroke &b = *f.m_pBrush;
    b.SetActiveConfiguration(cTools.Named("Clone"));
    ASSERT_TRUE(b.UsesStrokeSmoothing());
    b.BeginStroke(f.m_pLevel, BrushOperation::Modifier(2), BrushOperation::ttDefault);
    EXPECT_FALSE(b.UsesStrokeSmoothing());
    EXPECT_EQ(b.m_iSourceCaptures, 1);
    if (b.m_pStencil)
        b.m_pStencil->SetVisibility(0.0f);
    b.m_fSavedStencilVisibility = 0.75f;
    b.EndStroke();
    EXPECT_TRUE(b.UsesStrokeSmoothing());
    EXPECT_FLOAT_EQ(b.StrokeSmoothingDistance(), 0.0625f);
    if (b.m_pStencil)
    {
        EXPECT_FLOAT_EQ(b.m_pStencil->Visibility(), 0.75f);
    }
    EXPECT_TRUE(b.m_aTiles.empty());

    // Blur paints at strength 100 whatever was set.
    b.SetActiveConfiguration(cTools.Named("Blur"));
    b.SetBrushStrength(30.0f);
    b.BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    EXPECT_FLOAT_EQ(b.BrushStrength(), 100.0f);
    b.EndStroke();
}

// A stroke start whose source capture raises (a class missing from the registry) is refused
// with a log line: nothing is painted and the next stroke starts normally.
TEST(PigmentstrokeStroke, RaisingStartIsRefused)
{
    test::PaintSceneFixture f;
    test::PaintTools cTools;
    test::TouchingPigmentstroke &b = *f.m_pBrush;
    b.SetActiveConfiguration(cTools.Named("Clone"));
    b.m_bCaptureRaises = true;
    EXPECT_NO_THROW(b.BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault));
    EXPECT_TRUE(Logged(f, QStringLiteral("stroke refused: No preferred descendant class found for TextureUnprojector")));
    EXPECT_EQ(b.m_pMesh.Value(), nullptr);
    const SurfacePoint cPoint = f.Point(27);
    AxisAlignedBoundingBox cDirty;
    b.EndStroke();
    EXPECT_TRUE(f.m_cServices.m_cInterface.m_aStores.empty());
    b.m_bCaptureRaises = false;
    // A Ctrl dab sets the source the next stroke paints from.
    b.BeginStroke(f.m_pLevel, BrushOperation::Modifier(2), BrushOperation::ttDefault);
    const SurfacePoint cSource = f.Point(9);
    b.AddPatch(&cSource, cSource.WorldPosition(), 0.6f, 1.0f, b.BrushStrength(), cDirty);
    b.EndStroke();
    b.BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    b.AddPatch(&cPoint, cPoint.WorldPosition(), 0.6f, 1.0f, b.BrushStrength(), cDirty);
    EXPECT_FALSE(b.m_aOperated.empty());
    b.EndStroke();
    Pigmentstroke::ClearClonePositions();
}
