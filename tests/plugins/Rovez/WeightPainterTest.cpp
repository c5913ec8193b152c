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
        // A new tool paints at once, and a strength chosen up to the maximum is kept.
        EXPECT_EQ(cBrush.BrushStrength(), 15.0f);
        EXPECT_EQ(cBrush.MaxBrushStrength(), 100.0f);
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

// A stroke finds its vertices on the posed surface patch by patch: once a joint moved between
// two patches, the next patch reaches the vertex at its new place and no longer at the old one.
TEST(WeightPainter, PatchesFollowAJointMovedDuringTheStroke)
{
    PaintScene s;
    WeightPainter cBrush;
    const unsigned v = RingVertex(5, 0); // weighted to joint 2 alone
    const Vector cRest = s.f.m_pLevel->VertexPosition(v);
    const SurfacePoint cPoint(s.f.m_pLevel, v, v);
    const auto Patch = [&](const Vector &cAt) {
        AxisAlignedBoundingBox cDirty;
        cBrush.AddPatch(&cPoint, cAt, 0.5f, 100.0f, 1.0f, cDirty);
        return s.Painted(v);
    };
    // Lowering, so that the weight of 1 has room to change.
    cBrush.BeginStroke(s.f.m_pLevel, BrushOperation::Modifier(2), BrushOperation::ttDefault);
    const float fFirst = Patch(cRest);
    ASSERT_LT(fFirst, s.Weight(v));
    s.f.m_pSecond->AddTransformation(Translation(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(Patch(cRest), fFirst) << "the vertex has left the old place";
    EXPECT_LT(Patch(cRest + Vector(10.0f, 0.0f, 0.0f)), fFirst) << "and is painted where it went";
    cBrush.EndStroke();
}

// Live painting moves a posed vertex with its weights: the next patch looks for it where the
// new weights put it.
TEST(WeightPainter, LivePatchesFindAVertexWhereItsNewWeightsPutIt)
{
    PaintScene s;
    WeightPainter cBrush;
    cBrush.m_cInteractive.SetValue(true, Attribute::tfSilent);
    s.f.m_pSecond->AddTransformation(Translation(10.0f, 0.0f, 0.0f));
    const unsigned v = RingVertex(4, 0); // two thirds joint 2: posed 6.67 along x
    const Vector cPosed = s.f.m_pLevel->VertexPosition(v) + Vector(10.0f * s.Weight(v), 0.0f, 0.0f);
    const SurfacePoint cPoint(s.f.m_pLevel, v, v);
    const auto Patch = [&] {
        AxisAlignedBoundingBox cDirty;
        cBrush.AddPatch(&cPoint, cPosed, 0.5f, 100.0f, 1.0f, cDirty);
        return s.Weight(v);
    };
    cBrush.BeginStroke(s.f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    const float fBefore = s.Weight(v), fFirst = Patch();
    ASSERT_GT(fFirst, fBefore + 0.06f) << "moved farther than the radius";
    EXPECT_EQ(Patch(), fFirst) << "no longer at the old place";
    cBrush.EndStroke();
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

// With the display mirroring and a selected joint that has a partner, the mirror side paints
// (here lowers) array 1; a vertex painted from both sides keeps one undo record per array, and undo brings
// both arrays back.
TEST(WeightPainter, MirrorSidePaintsThePartnersArray)
{
    PaintScene s;
    Displayer cDisplay;
    cDisplay.m_bMirror = true;
    Skeleton::s_pDisplayer = &cDisplay;
    s.f.m_pSecond->m_iMirrorIndex = 1;
    s.f.m_pFirst->m_iMirrorIndex = 2;
    WeightPainter cBrush;
    const unsigned v = RingVertex(3, 0);
    cBrush.BeginStroke(s.f.m_pLevel, BrushOperation::Modifier(2), BrushOperation::ttDefault);
    ASSERT_EQ(s.f.m_pData->m_aPaintedWeights[1].size(), qsizetype(s.f.m_pData->VertexCount()));
    const QByteArray aBefore0 = RawBytes(s.f.m_pData->m_aPaintedWeights[0]), aBefore1 = RawBytes(s.f.m_pData->m_aPaintedWeights[1]);
    const float f0 = s.f.m_pData->m_aPaintedWeights[0][int(v)], f1 = s.f.m_pData->m_aPaintedWeights[1][int(v)];
    const SurfacePoint cPoint(s.f.m_pLevel, v, v);
    AxisAlignedBoundingBox cDirty;
    BrushOperation::StrokeSample &cSample = BrushOperation::CurrentSample();
    for (const bool bMirrored : {false, true})
    {
        cSample.m_bMirrored = bMirrored;
        cBrush.AddPatch(&cPoint, s.f.m_pLevel->VertexPosition(v), 0.5f, 100.0f, 1.0f, cDirty);
    }
    cSample.m_bMirrored = false;
    cBrush.EndStroke();
    EXPECT_EQ(cBrush.m_aJoint[0], 2);
    EXPECT_EQ(cBrush.m_aJoint[1], 1) << "the partner on the mirror side";
    EXPECT_LT(s.f.m_pData->m_aPaintedWeights[0][int(v)], f0);
    EXPECT_LT(s.f.m_pData->m_aPaintedWeights[1][int(v)], f1);
    int iRecords = 0;
    for (const auto &r : WeightPainter::s_aNewSavedStates)
        iRecords += r.m_iVertex == v;
    EXPECT_EQ(iRecords, 2) << "one per array";
    s.f.Undo();
    EXPECT_EQ(RawBytes(s.f.m_pData->m_aPaintedWeights[0]), aBefore0);
    EXPECT_EQ(RawBytes(s.f.m_pData->m_aPaintedWeights[1]), aBefore1);
    Skeleton::s_pDisplayer = nullptr;
}

// The whole record: the marquee base, the four joint bytes, the mesh reference, the flood byte,
// "Interactive" and the list, read back field for field; a count beyond the record's bytes is
// reported and leaves the list empty.
TEST(WeightPainter, RecordReadsBackAndRefusesACountPastItsEnd)
{
    WeightPainter cBrush;
    cBrush.m_aJoint[0] = 3, cBrush.m_aJoint[1] = 4, cBrush.m_aParentJoint[0] = 1, cBrush.m_aParentJoint[1] = 2;
    cBrush.m_bRecording = true;
    WeightPainter::s_aNewSavedStates.clear();
    WeightPainter::NewSavedVertexState cState;
    cState.m_iVertex = 11, cState.m_iFace = 12, cState.m_iSide = 1, cState.m_fValue = 0.5f;
    WeightPainter::s_aNewSavedStates.append(cState);
    RecordWriter cOut;
    cBrush.Serialize(cOut);
    RecordWriter cBase, cInteractive;
    cBrush.MarqueeBrush::Serialize(cBase);
    cBrush.m_cInteractive.Serialize(cInteractive);
    const QByteArray aExpected = ByteWriter()
                                     .Bytes(cBase.m_aBytes)
                                     .U8(3).U8(4).U8(1).U8(2)
                                     .I32(-1)
                                     .U8(0)
                                     .Bytes(cInteractive.m_aBytes)
                                     .I32(1).Zeros(8).I32(11).I32(12).U8(1).Zeros(7).F32(0.5f).Zeros(4)
                                     .Data();
    EXPECT_EQ(cOut.m_aBytes, aExpected);

    const std::vector<std::pair<QString, int32_t>> aClasses = {
        {QStringLiteral("Operation"), Operation::StaticClass()->FileVersion()},
        {QStringLiteral("BrushOperation"), BrushOperation::StaticClass()->FileVersion()},
        {QStringLiteral("MarqueeBrush"), MarqueeBrush::StaticClass()->FileVersion()},
        {QStringLiteral("WeightPainter"), WeightPainter::StaticClass()->FileVersion()},
    };
    WeightPainter::s_aNewSavedStates.clear();
    WeightPainter cRead;
    const ReadOutcome cOutcome = ReadRecord(cRead, cOut.m_aBytes, aClasses);
    EXPECT_FALSE(cOutcome.m_bRaised);
    EXPECT_TRUE(cOutcome.m_bRestIntact);
    EXPECT_EQ(cRead.m_aJoint[1], 4);
    EXPECT_EQ(cRead.m_aParentJoint[1], 2);
    ASSERT_EQ(WeightPainter::s_aNewSavedStates.size(), 1);
    EXPECT_EQ(WeightPainter::s_aNewSavedStates[0].m_iVertex, 11u);
    EXPECT_EQ(WeightPainter::s_aNewSavedStates[0].m_iFace, 12u);
    EXPECT_EQ(WeightPainter::s_aNewSavedStates[0].m_iSide, 1);
    EXPECT_EQ(WeightPainter::s_aNewSavedStates[0].m_fValue, 0.5f);

    QByteArray aDamaged = cOut.m_aBytes;
    const int32_t iHuge = 1 << 24;
    std::memcpy(aDamaged.data() + aDamaged.size() - 36, &iHuge, 4);
    WeightPainter::s_aNewSavedStates.clear();
    WeightPainter cDamaged;
    EXPECT_TRUE(ReadRecord(cDamaged, aDamaged, aClasses).m_bRaised);
    EXPECT_TRUE(WeightPainter::s_aNewSavedStates.isEmpty());
}

// A record stored by class version 1 holds the plain brush base where later ones hold the
// marquee's; the rest reads as before, here a live flood's record with its 48-byte states.
TEST(WeightPainter, RecordOfVersionOneReadsAfterThePlainBrushBase)
{
    WeightPainter cSource;
    RecordWriter cBase, cInteractive;
    cSource.BrushOperation::Serialize(cBase);
    cSource.m_cInteractive.SetValue(true, Attribute::tfSilent);
    cSource.m_cInteractive.Serialize(cInteractive);
    const QByteArray aRecord = ByteWriter()
                                   .Bytes(cBase.m_aBytes)
                                   .U8(5).U8(6).U8(0).U8(1)
                                   .I32(-1)
                                   .U8(1)
                                   .Bytes(cInteractive.m_aBytes)
                                   .I32(1).Zeros(8).I32(21).I32(22).U8(1).Zeros(7)
                                   .F32(0.75f).F32(0.25f).F32(0.0f).F32(0.0f).U8(3).U8(4).U8(0).U8(0).Zeros(4)
                                   .Data();
    const std::vector<std::pair<QString, int32_t>> aClasses = {
        {QStringLiteral("Operation"), Operation::StaticClass()->FileVersion()},
        {QStringLiteral("BrushOperation"), BrushOperation::StaticClass()->FileVersion()},
        {QStringLiteral("WeightPainter"), 1},
    };
    WeightPainter::s_aSavedStates.clear();
    Displayer::s_bInteractive = false;
    WeightPainter cRead;
    const ReadOutcome cOutcome = ReadRecord(cRead, aRecord, aClasses);
    EXPECT_FALSE(cOutcome.m_bRaised);
    EXPECT_TRUE(cOutcome.m_bRestIntact);
    EXPECT_EQ(cRead.m_aJoint[0], 5);
    EXPECT_EQ(cRead.m_aJoint[1], 6);
    EXPECT_EQ(cRead.m_aParentJoint[1], 1);
    EXPECT_TRUE(cRead.m_bFlooded && cRead.IsLive() && Displayer::s_bInteractive);
    ASSERT_EQ(WeightPainter::s_aSavedStates.size(), 1);
    const WeightPainter::SavedVertexState &s = WeightPainter::s_aSavedStates[0];
    EXPECT_EQ(s.m_iVertex, 21u);
    EXPECT_EQ(s.m_iFace, 22u);
    EXPECT_EQ(s.m_iSide, 1);
    EXPECT_EQ(s.m_cRecord.m_aWeights[0], 0.75f);
    EXPECT_EQ(s.m_cRecord.m_aWeights[1], 0.25f);
    EXPECT_EQ(s.m_cRecord.m_aBones[0], 3);
    EXPECT_EQ(s.m_cRecord.m_aBones[1], 4);
    Displayer::s_bInteractive = false;
}

// A stroke's record longer than a block of the stream's transfers comes back record for record
// in both forms.
TEST(WeightPainter, LongRecordsReadBackRecordForRecord)
{
    constexpr int iCount = 2 * 4096 + 5;
    const std::vector<std::pair<QString, int32_t>> aClasses = {
        {QStringLiteral("Operation"), Operation::StaticClass()->FileVersion()},
        {QStringLiteral("BrushOperation"), BrushOperation::StaticClass()->FileVersion()},
        {QStringLiteral("MarqueeBrush"), MarqueeBrush::StaticClass()->FileVersion()},
        {QStringLiteral("WeightPainter"), WeightPainter::StaticClass()->FileVersion()},
    };
    for (const bool bLive : {false, true})
    {
        WeightPainter::s_aSavedStates.clear();
        WeightPainter::s_aNewSavedStates.clear();
        for (int i = 0; i < iCount; ++i)
        {
            WeightPainter::SavedVertexState cSaved;
            cSaved.m_iVertex = uint32_t(i), cSaved.m_iFace = uint32_t(3 * i), cSaved.m_iSide = uint8_t(i & 1);
            cSaved.m_cRecord = Record({{uint8_t(1 + i % 200), float(i) / iCount}});
            WeightPainter::s_aSavedStates.append(cSaved);
            WeightPainter::NewSavedVertexState cNew;
            cNew.m_iVertex = uint32_t(i), cNew.m_iFace = uint32_t(3 * i), cNew.m_iSide = uint8_t(i & 3);
            cNew.m_fValue = float(i) / iCount;
            WeightPainter::s_aNewSavedStates.append(cNew);
        }
        const QVector<WeightPainter::SavedVertexState> aSaved = WeightPainter::s_aSavedStates;
        const QVector<WeightPainter::NewSavedVertexState> aNew = WeightPainter::s_aNewSavedStates;
        WeightPainter cBrush;
        cBrush.m_cInteractive.SetValue(bLive, Attribute::tfSilent);
        cBrush.m_bRecording = true;
        RecordWriter cOut;
        cBrush.Serialize(cOut);
        WeightPainter::s_aSavedStates.clear();
        WeightPainter::s_aNewSavedStates.clear();
        WeightPainter cRead;
        EXPECT_TRUE(ReadRecord(cRead, cOut.m_aBytes, aClasses).m_bRestIntact);
        ASSERT_EQ(bLive ? WeightPainter::s_aSavedStates.size() : WeightPainter::s_aNewSavedStates.size(), iCount);
        for (int i = 0; i < iCount; ++i)
        {
            const WeightPainter::VertexState &a = bLive ? static_cast<const WeightPainter::VertexState &>(aSaved[i]) : aNew[i];
            const WeightPainter::VertexState &b = bLive ? static_cast<const WeightPainter::VertexState &>(WeightPainter::s_aSavedStates[i])
                                                        : WeightPainter::s_aNewSavedStates[i];
            ASSERT_TRUE(a.m_iVertex == b.m_iVertex && a.m_iFace == b.m_iFace && a.m_iSide == b.m_iSide) << "record " << i;
            if (bLive)
                ASSERT_EQ(std::memcmp(&aSaved[i].m_cRecord, &WeightPainter::s_aSavedStates[i].m_cRecord, sizeof(MeshBoneData::VertexData)), 0)
                    << "record " << i;
            else
                ASSERT_EQ(aNew[i].m_fValue, WeightPainter::s_aNewSavedStates[i].m_fValue) << "record " << i;
        }
    }
    Displayer::s_bInteractive = false;
}
