// The joint weight brush on the posing fixture with joint 2 selected: committed and live
// painting, the inverse modifier, smoothing, the flood, the click on another joint, undo and
// redo through the real history, and the bytes of its undo record.
#include "PosingFixture.h"
#include "RovezTestSupport.h"

#include "AxisAlignedBoundingBox.h"
#include "Rovez/Displayer.h"
#include "Rovez/SkeletonReference.h"
#include "Rovez/WeightPainter.h"
#include "SurfacePoint.h"
#include "objectmodel/KernelState.h"
#include "support/ExpectError.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// Ring r, segment i of the fixture's cylinder, and the face it is the first corner of.
constexpr unsigned RingVertex(unsigned r, unsigned i) { return r * PosingFixture::s_iSegments + i; }

struct PaintScene
{
    PaintScene() { f.m_pSkeleton->SelectBone(f.m_pSecond, false); }
    /// One patch of the radius at the vertex's rest position (world = rest here).
    void Stroke(WeightPainter &cBrush, unsigned iVertex, float fRadius, float fStrength, int iModifier = 0)
    {
        cBrush.BeginStroke(f.m_pLevel, BrushOperation::Modifier(iModifier), BrushOperation::ttDefault);
        const SurfacePoint cPoint(f.m_pLevel, iVertex, iVertex);
        AxisAlignedBoundingBox cDirty;
        cBrush.AddPatch(&cPoint, f.m_pLevel->VertexPosition(iVertex), fRadius, fStrength, 1.0f, cDirty);
        cBrush.EndStroke();
    }
    float Painted(unsigned v) const { return f.m_pData->m_aPaintedWeights[0].value(int(v), -1.0f); }
    float Weight(unsigned v) const { return f.m_pData->VertexWeight(v, 2, true, false); }

    PosingFixture f;
};

} // namespace

TEST(WeightPainter, ShowsMirrorNormalizeAndInteractiveOnlyInTestMode)
{
    for (const bool bTestMode : {false, true})
    {
        detail::SetTestMode(bTestMode);
        WeightPainter cBrush;
        EXPECT_EQ(cBrush.Node::StringID(), QStringLiteral("Weights"));
        EXPECT_TRUE(cBrush.m_cMirrorConfig.Visible() && cBrush.m_cNormalize.Visible());
        EXPECT_FALSE(cBrush.m_cSmooth.Visible() || cBrush.m_cSmooth.Value() || cBrush.m_pKeyboard.Visible());
        EXPECT_EQ(cBrush.m_cInteractive.Visible(), bTestMode);
        EXPECT_FALSE(cBrush.IsLive());
    }
    detail::SetTestMode(false);
    WeightPainter::VertexState cBase;
    ExpectError([&] { cBase.Swap(nullptr, 0, 0, 0, true); }, QStringLiteral("Do not define ."),
                "WeightPainter::VertexState::Swap");
}

// A patch adds 0.001 × strength × the falloff of the distance, committed into painted array 0
// or live into the joint weights; the inverse modifier lowers and a weight stays within 0 … 1;
// vertices beyond the radius keep theirs. Undo brings back the values before exactly, redo the
// painted ones.
TEST(WeightPainter, PatchesPaintByTheFalloffAndUndoExactly)
{
    const struct
    {
        const char *pCase;
        bool m_bLive;
        float m_fStrength;
        int m_iModifier;
    } aCases[] = {
        {"committed", false, 100.0f, 0},
        {"committed, inverse", false, 100.0f, 2},
        {"live", true, 100.0f, 0},
        {"live, far past 1", true, 1e5f, 0},
        {"committed, far below 0", false, 1e5f, 2},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.pCase);
        PaintScene s;
        WeightPainter cBrush;
        cBrush.m_cInteractive.SetValue(c.m_bLive, Attribute::tfSilent);
        const unsigned iCentre = RingVertex(3, 0), iFar = RingVertex(0, 4);
        const float fBefore = s.Weight(iCentre), fFarBefore = s.Weight(iFar);
        const QByteArray aWeightsBefore = RawBytes(s.f.m_pData->m_aVertexData);
        s.Stroke(cBrush, iCentre, 1.5f, c.m_fStrength, c.m_iModifier);
        const Store<float> &aFalloff = cBrush.FalloffData();
        const float fFalloff = aFalloff.ItemCount() ? aFalloff[0] : 1.0f;
        const float fExpected =
            std::clamp(fBefore + (c.m_iModifier == 2 ? -1.0f : 1.0f) * 0.001f * c.m_fStrength * fFalloff, 0.0f, 1.0f);
        const float fAfter = c.m_bLive ? s.Weight(iCentre) : s.Painted(iCentre);
        EXPECT_NEAR(fAfter, fExpected, 1e-5f);
        EXPECT_EQ(c.m_bLive ? s.Weight(iFar) : s.Painted(iFar), fFarBefore) << "beyond the radius";
        if (!c.m_bLive)
        {
            EXPECT_EQ(RawBytes(s.f.m_pData->m_aVertexData), aWeightsBefore) << "the joint weights wait for the commit";
        }

        const QByteArray aPainted = RawBytes(s.f.m_pData->m_aPaintedWeights[0]), aWeights = RawBytes(s.f.m_pData->m_aVertexData);
        s.f.Undo();
        EXPECT_EQ(c.m_bLive ? s.Weight(iCentre) : s.Painted(iCentre), fBefore);
        if (c.m_bLive)
        {
            EXPECT_EQ(RawBytes(s.f.m_pData->m_aVertexData), aWeightsBefore);
        }
        s.f.Redo();
        EXPECT_EQ(RawBytes(s.f.m_pData->m_aPaintedWeights[0]), aPainted);
        EXPECT_EQ(RawBytes(s.f.m_pData->m_aVertexData), aWeights);
    }
}

// Smoothing moves a weight toward the mean of its neighbours' weights: up on the ring where
// the joint starts, down where it has taken over; the inverse modifier pushes the other way,
// and the result stays within 0 … 1.
TEST(WeightPainter, SmoothingMovesTowardTheNeighbours)
{
    const struct
    {
        unsigned m_iRing;
        int m_iModifier;
        int m_iDirection; ///< 1 up, -1 down, 0 unchanged
    } aCases[] = {
        {2, 0, 1},
        {5, 0, -1},
        {2, 2, 0},
        {5, 2, 0},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(testing::Message() << "ring " << c.m_iRing << " modifier " << c.m_iModifier);
        PaintScene s;
        WeightPainter cBrush;
        cBrush.m_cSmooth.SetFromString(QStringLiteral("true"));
        const unsigned v = RingVertex(c.m_iRing, 0);
        const float fBefore = s.Weight(v);
        s.Stroke(cBrush, v, 0.1f, 500.0f, c.m_iModifier);
        const float fAfter = s.Painted(v);
        if (c.m_iDirection > 0)
            EXPECT_GT(fAfter, fBefore + 1e-3f);
        else if (c.m_iDirection < 0)
            EXPECT_LT(fAfter, fBefore - 1e-3f);
        else
            EXPECT_EQ(fAfter, fBefore);
    }
}

// A flood aims every vertex's weight for the selected joint at 1 (0 inverted) in one undo step;
// with no joint selected the root is painted.
TEST(WeightPainter, FloodAimsTheWholeMeshAndUndoesInOneStep)
{
    for (const bool bInverted : {false, true})
    {
        SCOPED_TRACE(bInverted);
        PaintScene s;
        WeightPainter cBrush;
        cBrush.m_cInteractive.SetValue(true, Attribute::tfSilent);
        cBrush.m_bInverted.SetValue(bInverted, Attribute::tfSilent);
        const QByteArray aBefore = RawBytes(s.f.m_pData->m_aVertexData);
        cBrush.BeginStroke(s.f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
        cBrush.Flood(s.f.m_pLevel, 1.0f, false);
        cBrush.EndStroke();
        for (unsigned v = 0; v < s.f.m_pData->VertexCount(); ++v)
            ASSERT_NEAR(s.Weight(v), bInverted ? 0.0f : 1.0f, 1e-5f) << v;
        s.f.Undo();
        EXPECT_EQ(RawBytes(s.f.m_pData->m_aVertexData), aBefore);
    }
    PaintScene s;
    s.f.m_pSkeleton->SelectBone(nullptr, false);
    WeightPainter cBrush;
    cBrush.m_cInteractive.SetValue(true, Attribute::tfSilent);
    cBrush.BeginStroke(s.f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    cBrush.Flood(s.f.m_pLevel, 1.0f, false);
    cBrush.EndStroke();
    EXPECT_EQ(s.f.m_pSkeleton->m_pSelectedBone, s.f.m_pSkeleton);
    EXPECT_EQ(cBrush.m_aJoint[0], 0);
}

// A press on a joint that is not the selected one selects it and paints nothing.
TEST(WeightPainter, ClickOnAnotherJointSelectsIt)
{
    PaintScene s;
    Displayer cDisplay;
    Skeleton::s_pDisplayer = &cDisplay;
    cDisplay.m_pJointUnderCursor.SetValue(s.f.m_pFirst, Attribute::tfSilent);
    WeightPainter cBrush;
    const QByteArray aPainted = RawBytes(s.f.m_pData->m_aPaintedWeights[0]);
    s.Stroke(cBrush, RingVertex(3, 0), 1.5f, 100.0f);
    EXPECT_EQ(s.f.m_pSkeleton->m_pSelectedBone, s.f.m_pFirst);
    EXPECT_EQ(RawBytes(s.f.m_pData->m_aPaintedWeights[0]), aPainted);
    EXPECT_FALSE(cBrush.m_bStroke);
    Skeleton::s_pDisplayer = nullptr;
}

// The record's list: a 32-bit count, then per state 8 zero bytes, vertex, face, the flags or
// side byte, 7 zero bytes and the value (committed: one float and 4 zero bytes, 32 in all;
// live: four weights, four joint bytes and 4 zero bytes, 48 in all). Only a brush being
// recorded writes its states; any other, such as a stored tool state, writes the count 0.
TEST(WeightPainter, RecordListsAreWrittenFieldByField)
{
    PaintScene s;
    const auto fTail = [&](WeightPainter &cBrush, int iBytes) {
        RecordWriter cOut({s.f.m_pLevel});
        cBrush.m_pMesh = s.f.m_pLevel;
        cBrush.Serialize(cOut);
        return cOut.m_aBytes.right(iBytes);
    };
    WeightPainter::s_aNewSavedStates.clear();
    WeightPainter::NewSavedVertexState cNew;
    cNew.m_iVertex = 7, cNew.m_iFace = 9, cNew.m_iSide = 3, cNew.m_fValue = 0.25f;
    WeightPainter::s_aNewSavedStates.append(cNew);
    WeightPainter cCommitted;
    ByteWriter cExpected;
    cExpected.I32(1).Zeros(8).I32(7).I32(9).U8(3).Zeros(7).F32(0.25f).Zeros(4);
    const QByteArray aExpected = cExpected.Data();
    EXPECT_EQ(fTail(cCommitted, 4), QByteArray(4, '\0')) << "not being recorded: no states";
    cCommitted.m_bRecording = true;
    EXPECT_EQ(fTail(cCommitted, 36), aExpected);

    WeightPainter::s_aSavedStates.clear();
    WeightPainter::SavedVertexState cSaved;
    cSaved.m_iVertex = 5, cSaved.m_iFace = 6, cSaved.m_iSide = 1, cSaved.m_cRecord = Record({{1, 0.75f}, {2, 0.25f}});
    WeightPainter::s_aSavedStates.append(cSaved);
    WeightPainter cLive;
    cLive.m_cInteractive.SetValue(true, Attribute::tfSilent);
    cLive.m_bRecording = true;
    const QByteArray aLive = fTail(cLive, 52);
    ASSERT_EQ(aLive.size(), 52);
    int32_t iCount = 0;
    std::memcpy(&iCount, aLive.constData(), 4);
    EXPECT_EQ(iCount, 1);
    EXPECT_EQ(aLive.mid(4, 8), QByteArray(8, '\0'));
    EXPECT_EQ(aLive.mid(20, 1), QByteArray(1, '\1'));
    EXPECT_EQ(aLive.mid(21, 7), QByteArray(7, '\0'));
    float aWeights[4];
    std::memcpy(aWeights, aLive.constData() + 28, 16);
    EXPECT_EQ(aWeights[0], 0.75f);
    EXPECT_EQ(aWeights[1], 0.25f);
    EXPECT_EQ(aLive.mid(44, 4), QByteArray("\1\2\0\0", 4));
    EXPECT_EQ(aLive.mid(48, 4), QByteArray(4, '\0'));
    EXPECT_TRUE(Displayer::s_bInteractive) << "follows the written brush";
    Displayer::s_bInteractive = false;
}

// "Normalize" commits the painted weights and normalises, one undo taking both back; switching
// "Interactive" on commits the painted weights; Delete deletes the selected joint only while the
// display's brush is the weight brush.
TEST(WeightPainter, ReactionsCommitNormalizeAndDelete)
{
    PaintScene s;
    Displayer cDisplay;
    Skeleton::s_pDisplayer = &cDisplay;
    Skeleton::s_pActiveSkeleton = s.f.m_pSkeleton;
    WeightPainter cBrush;
    s.Stroke(cBrush, RingVertex(3, 0), 1.5f, 100.0f);
    const float fPainted = s.Painted(RingVertex(3, 0));
    const QByteArray aBefore = RawBytes(s.f.m_pData->m_aVertexData);
    cBrush.m_cNormalize.Trigger();
    EXPECT_NEAR(s.Weight(RingVertex(3, 0)), fPainted, 1e-5f) << "committed";
    s.f.Undo();
    EXPECT_EQ(RawBytes(s.f.m_pData->m_aVertexData), aBefore) << "one undo takes commit and normalising back";

    s.Stroke(cBrush, RingVertex(4, 0), 1.5f, 100.0f);
    const float fAgain = s.Painted(RingVertex(4, 0));
    cBrush.m_cInteractive.SetValue(true, 0);
    EXPECT_TRUE(Displayer::s_bInteractive);
    EXPECT_NEAR(s.Weight(RingVertex(4, 0)), fAgain, 1e-5f) << "switching live commits";
    cBrush.m_cInteractive.SetValue(false, 0);

    KeyboardEventNotifier cKeys;
    cKeys.m_iKey = 0x1000007;
    const auto fDelete = [&] {
        Kernel()->m_pKeyboardEvent.SetValue(&cKeys, 0);
        Kernel()->m_pKeyboardEvent.SetValue(nullptr, 0);
    };
    fDelete();
    EXPECT_NE(s.f.m_pSkeleton->Bone(2), nullptr) << "not the display's brush";
    Kernel()->m_pActiveBrush.SetValue(&cBrush, 0);
    s.f.m_pSkeleton->SelectBone(s.f.m_pSecond, false);
    fDelete();
    EXPECT_EQ(s.f.m_pSkeleton->Bone(2), nullptr);
    Kernel()->m_pActiveBrush.SetValue(nullptr, 0);
    Skeleton::s_pDisplayer = nullptr;
    Skeleton::s_pActiveSkeleton = nullptr;
}

// A lasso's vertices take the falloff value itself, lowered with the inverse modifier.
TEST(WeightPainter, MarqueeVerticesTakeTheFalloffValue)
{
    for (const int iModifier : {0, 2})
    {
        SCOPED_TRACE(iModifier);
        PaintScene s;
        WeightPainter cBrush;
        const unsigned v = RingVertex(3, 2);
        const float fBefore = s.Weight(v);
        cBrush.BeginStroke(s.f.m_pLevel, BrushOperation::Modifier(iModifier), BrushOperation::ttDefault);
        cBrush.ProcessMarqueeVertex(v, v, 0.25f);
        cBrush.EndStroke();
        EXPECT_NEAR(s.Painted(v), fBefore + (iModifier == 2 ? -0.25f : 0.25f), 1e-6f);
        s.f.Undo();
        EXPECT_EQ(s.Painted(v), fBefore);
    }
}

// A stroke on level 2 leaves joint weights on that level only and names it the last modified
// one; one undo brings back the stroke's weights and the other levels' weights, bit for bit.
TEST(WeightPainter, PaintingALevelRemovesTheOthersUndoably)
{
    PaintScene s;
    SubdivisionLevel *pFine = s.f.m_pGeometry->Level(2);
    ASSERT_NE(pFine, nullptr);
    MeshBoneData *pFineData = s.f.Weights(2);
    ASSERT_NE(pFineData, nullptr);
    s.f.m_pGeometry->SetActiveLevel(pFine);
    std::vector<QByteArray> aBefore;
    for (unsigned l = 0; l < 3; ++l)
        aBefore.push_back(RawBytes(s.f.Weights(l)->m_aVertexData));
    WeightPainter cBrush;
    cBrush.m_cInteractive.SetValue(true, Attribute::tfSilent);
    cBrush.BeginStroke(pFine, BrushOperation::mNone, BrushOperation::ttDefault);
    const SurfacePoint cPoint(pFine, 10, 10);
    AxisAlignedBoundingBox cDirty;
    cBrush.AddPatch(&cPoint, pFine->VertexPosition(10), 1.0f, 100.0f, 1.0f, cDirty);
    cBrush.EndStroke();
    const auto fHasWeights = [&](unsigned l) {
        return s.f.m_pGeometry->Level(l)->ChildByClass(MeshBoneData::StaticClass(), 0u) != nullptr;
    };
    EXPECT_FALSE(fHasWeights(0) || fHasWeights(1));
    EXPECT_TRUE(fHasWeights(2));
    auto *pReference = dynamic_cast<SkeletonReference *>(s.f.m_pGeometry->ChildByClass(SkeletonReference::StaticClass(), 0u));
    ASSERT_NE(pReference, nullptr);
    EXPECT_EQ(pReference->LastModifiedLevelIndex(), 2);
    EXPECT_NE(RawBytes(s.f.Weights(2)->m_aVertexData), aBefore[2]) << "painted";
    s.f.Undo();
    for (unsigned l = 0; l < 3; ++l)
    {
        ASSERT_TRUE(fHasWeights(l)) << l;
        EXPECT_EQ(RawBytes(dynamic_cast<MeshBoneData *>(s.f.m_pGeometry->Level(l)->ChildByClass(MeshBoneData::StaticClass(), 0u))
                               ->m_aVertexData),
                  aBefore[l])
            << l;
    }
    s.f.Redo();
    EXPECT_FALSE(fHasWeights(0) || fHasWeights(1));
}
