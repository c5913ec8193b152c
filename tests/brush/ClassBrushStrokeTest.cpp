// The stroke operation of a tool entry whose brush is a plug-in class: each point goes to the
// brush as the current stroke sample, floods go to the brush's own flood.

#include "brush/Operations/BrushOperation.h"
#include "brush/Operations/StrokeRecord.h"
#include "brush/Brush.h"
#include "brush/Stamp.h"

#include "PickHit.h"
#include "SurfacePoint.h"
#include "sdk/BrushOperation.h"
#include "support/ServiceFixture.h"
#include "support/TestLevels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// Records the samples and floods the stroke operation hands over.
class SampleBrush : public kalvex::BrushOperation
{
public:
    struct Patch
    {
        Mesh *m_pMesh;
        unsigned m_iFace;
        Vector m_cPosition;
        float m_fSize, m_fRawStrength, m_fStrengthFactor;
        unsigned m_iSide;
        bool m_bMirrored;
        const Operations::BrushOperation *m_pOperation;
    };
    void AddPatch(const SurfacePoint *pPoint, const Vector &cPosition, float fSize, float fRawStrength,
                  float fStrengthFactor, AxisAlignedBoundingBox &cDirty) override
    {
        const StrokeSample &cSample = CurrentSample();
        m_aPatches.push_back({pPoint->Mesh(), pPoint->FaceIndex(), cPosition, fSize, fRawStrength, fStrengthFactor,
                              cSample.m_iSide, cSample.m_bMirrored, cSample.m_pOperation});
        cDirty.Extend(cPosition);
    }
    void Flood(Mesh *pMesh, float fStrength, bool bFacing) override
    {
        m_aFloods.push_back({pMesh, 0, Vector(), 0, 0, fStrength, 0, bFacing, nullptr});
    }
    std::vector<Patch> m_aPatches;
    std::vector<Patch> m_aFloods;
};

/// An interface with a stamp entry and the pointer values of an event.
class StampInterface : public RecordingInterface
{
public:
    Stamp *StampEntry() const override { return m_pStamp; }
    detail::PointerValues CurrentPointerValues() const override { return {10, 20, 0.5f, 0}; }
    Stamp *m_pStamp = nullptr;
};

} // namespace

TEST(ClassBrushStroke, PointsBecomeSamplesOfTheBrush)
{
    ServiceFixture cServices;
    StampInterface cInterface;
    detail::InterfaceServices *pPrevious = detail::InterfaceServices::Install(&cInterface);
    auto pLevel = MakeLevel(Grid(4, 4));
    SampleBrush cBrush;
    cBrush.SetBrushStrength(0.5f);
    ASSERT_GT(cBrush.BrushStrength(), 0.0f);
    Operations::StrokeRecord cRecord;
    Operations::BrushOperation cOperation(static_cast<const Operations::BrushOperation::ToolSettings *>(nullptr),
                                          &cRecord, 0);
    cOperation.m_pClassBrush = &cBrush;

    PickHit cHit;
    cHit.m_iFace = 5;
    cHit.m_pMesh = pLevel.get();
    cHit.m_cPosition = Vector(1.5f, 1.5f, 0);
    cHit.m_cNormal = Vector(0, 0, 1);
    cHit.m_iPass = 1;
    EXPECT_TRUE(cOperation.ProcessPoint(cHit, 3.0f, 0.25f, Vector(0, 0, 1), -1));
    ASSERT_EQ(cBrush.m_aPatches.size(), 1u);
    const SampleBrush::Patch &p = cBrush.m_aPatches[0];
    EXPECT_EQ(p.m_pMesh, static_cast<Mesh *>(pLevel.get()));
    EXPECT_EQ(p.m_iFace, 5u);
    EXPECT_EQ(p.m_cPosition, Vector(1.5f, 1.5f, 1));
    EXPECT_EQ(p.m_fSize, 3.0f);
    EXPECT_EQ(p.m_fRawStrength, 0.25f);
    EXPECT_EQ(p.m_fStrengthFactor, cBrush.BrushStrength());
    EXPECT_EQ(p.m_iSide, 1u); // −1 is told as 1
    EXPECT_TRUE(p.m_bMirrored);
    EXPECT_EQ(p.m_pOperation, &cOperation);
    EXPECT_EQ(SampleBrush::CurrentSample().m_pSurfacePoint, nullptr);
    EXPECT_EQ(cRecord.m_cCurrent.m_cPosition, Vector(1.5f, 1.5f, 0));
    EXPECT_FALSE(cOperation.m_cDirtyBox.IsEmpty());
    // The class brush keeps its own undo: the stroke operation has no target.
    EXPECT_EQ(cOperation.TargetCount(), 0u);

    // A stamp in use that randomises varies the strength by 2^((r / 32767 × 2 − 1) × jitter),
    // r a draw of the C library's generator on 0 to 32767.
    Stamp cStamp;
    cStamp.m_bInUse = true;
    cInterface.m_pStamp = &cStamp;
    StampConfiguration cConfiguration = cBrush.StampConfig();
    cConfiguration.m_bRandomize = true;
    cConfiguration.m_fStrengthJitter = 1.0f;
    cBrush.SetStampConfig(cConfiguration);
    std::srand(7);
    const int r = int(unsigned(std::rand()) / ((unsigned(RAND_MAX) + 1u) / 32768u));
    const float fExpected = cBrush.BrushStrength() * std::pow(2.0f, float(r) / 32767.0f * 2.0f - 1.0f);
    EXPECT_NE(fExpected, cBrush.BrushStrength());
    std::srand(7);
    EXPECT_TRUE(cOperation.ProcessPoint(cHit, 3.0f, 0.25f, Vector(), 0));
    ASSERT_EQ(cBrush.m_aPatches.size(), 2u);
    EXPECT_FLOAT_EQ(cBrush.m_aPatches[1].m_fStrengthFactor, fExpected);

    // A loaded stamp placed per point draws itself: the brush takes no move.
    cStamp.m_bImageLoaded = true;
    cStamp.m_bPerPoint = true;
    EXPECT_TRUE(cOperation.ProcessPoint(cHit, 3.0f, 0.25f, Vector(), 0));
    EXPECT_EQ(cBrush.m_aPatches.size(), 2u);

    cOperation.Flood(pLevel.get(), true);
    ASSERT_EQ(cBrush.m_aFloods.size(), 1u);
    EXPECT_EQ(cBrush.m_aFloods[0].m_fStrengthFactor, cBrush.BrushStrength());
    EXPECT_TRUE(cBrush.m_aFloods[0].m_bMirrored); // the facing flag
    EXPECT_FALSE(cOperation.Applied());
    cInterface.m_pStamp = nullptr;
    detail::InterfaceServices::Install(pPrevious);
}

TEST(ClassBrushStroke, TheToolEntryDrivesTheStroke)
{
    ServiceFixture cServices;
    Brush cEntry;
    cEntry.m_iOperationType = 7;
    cEntry.m_iDirection = 1;
    cEntry.m_bScreenSpace = true;
    cEntry.m_bJoinDabs = false;
    cEntry.m_bProjectThrough = true;
    Operations::BrushOperation cOperation(&cEntry, nullptr, 2);
    EXPECT_EQ(cOperation.m_pToolEntry, &cEntry);
    EXPECT_EQ(cOperation.m_iDirection, 1);
    EXPECT_EQ(cOperation.m_iStrokeModifier, 2);
    EXPECT_EQ(cOperation.m_cTool.m_iOperationType, 7);
    EXPECT_TRUE(cOperation.m_cTool.m_bScreenSpace);
    EXPECT_FALSE(cOperation.m_cTool.m_bJoinDabs);
    EXPECT_TRUE(cOperation.m_cTool.m_bProjectThrough);
}
