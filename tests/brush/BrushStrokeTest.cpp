/*
 * Drives BrushOperation through its shared current sample: a test publishes a sample, calls the
 * brush and compares what the doubles recorded or what the query returned. The tests cover the
 * patches of a stroke, the direction vector, the source of the mask settings and the turning of
 * the stamp. BrushInterface stands in for the interface and must be installed after any
 * SceneFixture, while SampleScope resets the sample on exit.
 */
#include "BrushOperation.h"

#include "ClassDesc.h"
#include "Image.h"
#include "Kernel.h"
#include "SurfacePoint.h"
#include "brush/BrushTestServices.h"
#include "brush/Operations/BrushOperation.h"
#include "brush/Operations/StrokeRecord.h"
#include "render/Stencil.h"
#include "render/XCamera.h"
#include "scene/SceneTestSupport.h"
#include "support/ExpectError.h"
#include "support/TestMeshes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// Empties the shared sample again when the test ends, so no pointer into the test survives.
struct SampleScope
{
    SampleScope() = default;
    ~SampleScope() { BrushOperation::CurrentSample() = BrushOperation::StrokeSample(); }
    SampleScope(const SampleScope &) = delete;
    SampleScope &operator=(const SampleScope &) = delete;

    /// Publishes a sample at the position on the side, with the point (may be null).
    void Publish(const SurfacePoint *pPoint, const Vector &cPosition, unsigned iSide, bool bMirrored = false)
    {
        // The sample is one shared object and is changed in place. Fields not assigned here, such
        // as m_pOperation, keep their value from one Publish to the next.
        BrushOperation::StrokeSample &cSample = BrushOperation::CurrentSample();
        cSample.m_pSurfacePoint = pPoint;
        cSample.m_cPosition = cPosition;
        // Size, strength and factor differ from each other, so swapped arguments on the way to
        // AddPatch would show up.
        cSample.m_fSize = 0.5f;
        cSample.m_fRawStrength = 0.75f;
        cSample.m_fStrengthFactor = 0.25f;
        cSample.m_iSide = iSide;
        cSample.m_bMirrored = bMirrored;
    }
};

// Compares each component separately, so a failure names the axis that is off.
void ExpectVector(const Vector &cActual, const Vector &cExpected, float fTolerance = 1e-6f)
{
    EXPECT_NEAR(cActual.x, cExpected.x, fTolerance);
    EXPECT_NEAR(cActual.y, cExpected.y, fTolerance);
    EXPECT_NEAR(cActual.z, cExpected.z, fTolerance);
}

/// Reaches the stencil's placement, which only its own code sets.
struct StencilAccess : Stencil
{
    static void SetObjectFinal(Stencil &cStencil, const Matrix &cMatrix)
    {
        // Naming the member through the derived class satisfies the access check, yet the
        // resulting pointer has type Matrix Stencil::*, so it can be applied to a plain Stencil
        // that is not a StencilAccess.
        cStencil.*(&StencilAccess::m_cObjectFinal) = cMatrix;
    }
};

// Scales x and y only. Different factors act as labels that tell which source a matrix came from,
// and a factor of 1 gives the identity.
Matrix Scale(float fScale)
{
    Matrix cMatrix;
    cMatrix.SetIdentity();
    cMatrix(0, 0) = fScale;
    cMatrix(1, 1) = fScale;
    return cMatrix;
}

} // namespace

TEST(BrushStroke, SamplesReachAddPatchAndMoveThePreviousPositionOfTheirSide)
{
    BrushInterface cInterface;
    SampleScope cScope;
    auto pMesh = MakeXMesh(Cube());
    const SurfacePoint cOnMesh(pMesh.get(), 0, 0);
    const SurfacePoint cNoMesh;
    auto pBrush = MakeBrush<PatchBrush>();

    // Leaves (9, 9, 9) behind as the previous position. The first step below expects (0, 0, 0),
    // which holds only if BeginStroke clears it.
    cScope.Publish(&cOnMesh, Vector(9, 9, 9), 0);
    AxisAlignedBoundingBox cDirty;
    pBrush->MouseMove(0, 0, 0, 0, cDirty); // a previous stroke's last position
    // The counts are taken just before the stroke and compared as differences, so events raised
    // earlier don't matter.
    const int iBegins = Kernel()->m_eStrokeBegin.Value();
    const int iEnds = Kernel()->m_eStrokeEnd.Value();
    pBrush->BeginStroke(pMesh.get(), BrushOperation::Modifier(3), BrushOperation::TriggerType(2));
    EXPECT_EQ(Kernel()->m_eStrokeBegin.Value(), iBegins + 1);
    EXPECT_EQ(int(pBrush->CurrentModifier()), 3);
    EXPECT_EQ(int(pBrush->CurrentTriggerType()), 2);
    // Drops the patch recorded by the earlier MouseMove, so that indexing starts at 0 for the
    // steps.
    pBrush->m_aPatches.clear();

    struct Step
    {
        const SurfacePoint *m_pPoint;
        Vector m_cPosition;
        unsigned m_iSide;
        bool m_bPatch;
        Vector m_cPreviousInside; ///< the previous position seen inside AddPatch
    };
    // The steps build on each other, so their order matters. Side 0 goes (1, 2, 3), (4, 5, 6),
    // then (5, 5, 5) and (6, 6, 6) without patches, which is why the last step sees (6, 6, 6).
    // Side 1 goes (7, 8, 9), then (2, 2, 2).
    const Step aSteps[] = {
        {&cOnMesh, Vector(1, 2, 3), 0, true, Vector(0, 0, 0)},
        {&cOnMesh, Vector(4, 5, 6), 0, true, Vector(1, 2, 3)},
        {&cOnMesh, Vector(7, 8, 9), 1, true, Vector(0, 0, 0)},   // the mirror image's own slot
        {&cOnMesh, Vector(2, 2, 2), ~0u, true, Vector(7, 8, 9)}, // side −1 counts as 1
        {nullptr, Vector(5, 5, 5), 0, false, Vector()},          // no surface point: position only
        {&cNoMesh, Vector(6, 6, 6), 0, false, Vector()},         // a point without mesh: the same
        {&cOnMesh, Vector(3, 3, 3), 0, true, Vector(6, 6, 6)},
    };
    size_t iPatches = 0;
    for (const Step &cStep : aSteps)
    {
        cScope.Publish(cStep.m_pPoint, cStep.m_cPosition, cStep.m_iSide);
        // The four numbers passed here appear in no expectation: the patch is checked against the
        // published sample alone.
        pBrush->MouseMove(0.1f, 0.2f, 0.3f, 0.4f, cDirty);
        // Has to stop the test on a mismatch, because the next block indexes the patch that should
        // have been added.
        ASSERT_EQ(pBrush->m_aPatches.size(), iPatches + (cStep.m_bPatch ? 1 : 0));
        if (cStep.m_bPatch)
        {
            const PatchBrush::Patch &cPatch = pBrush->m_aPatches[iPatches++];
            EXPECT_EQ(cPatch.m_pPoint, cStep.m_pPoint);
            EXPECT_EQ(cPatch.m_cPosition, cStep.m_cPosition);
            EXPECT_EQ(cPatch.m_fSize, 0.5f);
            EXPECT_EQ(cPatch.m_fRawStrength, 0.75f);
            EXPECT_EQ(cPatch.m_fStrengthFactor, 0.25f);
            // Inside AddPatch the old position is still visible; the slot moves on only
            // afterwards, as the check after this block shows.
            EXPECT_EQ(cPatch.m_cPrevious, cStep.m_cPreviousInside);
        }
        EXPECT_EQ(BrushOperation::PreviousPatchPosition(), cStep.m_cPosition);
    }
    // The mirror side kept its last position through the samples of side 0.
    cScope.Publish(nullptr, Vector(), 1);
    // Publishing without MouseMove changes no slot. It only selects side 1, whose last position
    // came from the fourth step.
    EXPECT_EQ(BrushOperation::PreviousPatchPosition(), Vector(2, 2, 2));

    pBrush->Flood(pMesh.get(), 1.0f, true);
    pBrush->EndStroke();
    EXPECT_EQ(Kernel()->m_eStrokeEnd.Value(), iEnds + 1);
    EXPECT_EQ(BrushOperation::PreviousPatchPosition(), Vector(2, 2, 2)); // kept after the stroke
    // A null mesh still clears the previous position. The sample is still on side 1, so that is
    // the slot read here.
    pBrush->BeginStroke(nullptr, BrushOperation::mNone, BrushOperation::ttDefault);
    EXPECT_EQ(BrushOperation::PreviousPatchPosition(), Vector());
}

TEST(BrushStroke, BrushesThatDoNotSupplyTheirOperationsFail)
{
    BrushInterface cInterface;
    SampleScope cScope;
    auto pMesh = MakeXMesh(Cube());
    const SurfacePoint cOnMesh(pMesh.get(), 0, 0);
    auto pBrush = MakeBrush<PlainBrush>();
    pBrush->BeginStroke(pMesh.get(), BrushOperation::mNone, BrushOperation::ttDefault);
    cScope.Publish(&cOnMesh, Vector(1, 1, 1), 0);
    AxisAlignedBoundingBox cDirty;
    // PlainBrush overrides nothing, so both calls end in the base class, which must report the
    // function and the brush class by name.
    ExpectNotOverridden([&] { pBrush->MouseMove(0, 0, 0, 0, cDirty); }, QStringLiteral("kalvex::BrushOperation::AddPatch"),
                        QStringLiteral("PlainBrush"));
    ExpectNotOverridden([&] { pBrush->BuildUpRate(); }, QStringLiteral("kalvex::BrushOperation::BuildUpRate"),
                        QStringLiteral("PlainBrush"));
    // A sample without a surface point never reaches AddPatch.
    cScope.Publish(nullptr, Vector(1, 1, 1), 0);
    pBrush->MouseMove(0, 0, 0, 0, cDirty);
}

TEST(BrushStroke, DirectionOfTheCurrentSample)
{
    SceneFixture cScene; // installs its own services: the brush's double goes in after it
    BrushInterface cInterface;
    SampleScope cScope;
    auto *pCamera = new XCamera();
    cScene.m_pScene->AddCamera(pCamera);
    cScene.m_pScene->SetActiveCamera(pCamera);
    pCamera->SetPosition(Vector(1, 0, 10));

    auto pMesh = MakeXMesh(Cube());
    // Normals are stored as three 16-bit integers with 32767 standing for 1, so vertex 3 reads
    // back as about (0.5, −1, 0).
    int16_t *pNormal = pMesh->VertexNormalArray(3);
    pNormal[0] = 16384;
    pNormal[1] = -32767;
    pNormal[2] = 0;
    const SurfacePoint cOnMesh(pMesh.get(), 0, 0);

    Operations::StrokeRecord cRecord;
    // The weight of the previous state; the current one gets 1 − 0.25 = 0.75.
    cRecord.m_fT = 0.25f;
    cRecord.m_cCurrent.m_cCenterNormal = Vector(0, 0, 1);
    cRecord.m_cCurrent.m_cAveragedNormal = Vector(0, 1, 0);
    cRecord.m_cCurrent.m_cForward = Vector(1, 0, 0);
    cRecord.m_cCurrent.m_cRight = Vector(0, -1, 0);
    cRecord.m_cCurrent.m_cPosition = Vector(0, 0, 0);
    // Each previous vector points along a different axis from its current counterpart, so both
    // shares can be read off the result: mode 0 gives 0.75 × (0, 0, 1) + 0.25 × (1, 0, 0) = (0.25,
    // 0, 0.75).
    cRecord.m_cPrevious.m_cCenterNormal = Vector(1, 0, 0);
    cRecord.m_cPrevious.m_cAveragedNormal = Vector(0, 0, 1);
    cRecord.m_cPrevious.m_cForward = Vector(0, 1, 0);
    cRecord.m_cPrevious.m_cRight = Vector(0, 0, -1);
    cRecord.m_cPrevious.m_cPosition = Vector(4, 0, 0);
    Operations::BrushOperation cOperation;

    auto pBrush = MakeBrush<PatchBrush>();
    cScope.Publish(&cOnMesh, Vector(), 0);
    // Publish doesn't touch this pointer. It refers to a local, which SampleScope's reset later
    // removes from the shared sample.
    BrushOperation::CurrentSample().m_pOperation = &cOperation;

    // Each vector is 0.75 × current + 0.25 × previous, not normalised; the camera direction
    // runs from the interpolated position (1, 0, 0) to the camera at (1, 0, 10).
    const struct
    {
        int m_iMode;
        unsigned m_iVertex;
        Vector m_cWithRecord;
        Vector m_cWithoutRecord;
    } aCases[] = {
        {0, 0, Vector(0.25f, 0, 0.75f), Vector()},
        {1, 0, Vector(0, 0.75f, 0.25f), Vector()},
        {2, 3, Vector(16384.0f / 32767.0f, -1, 0), Vector(16384.0f / 32767.0f, -1, 0)},
        {2, ~0u, Vector(0.25f, 0, 0.75f), Vector()},
        {3, 0, Vector(0.75f, 0.25f, 0), Vector()},
        {4, 0, Vector(0, -0.75f, -0.25f), Vector()},
        {5, 0, Vector(1, 0, 0), Vector(1, 0, 0)},
        {6, 0, Vector(0, 1, 0), Vector(0, 1, 0)},
        {7, 0, Vector(0, 0, 1), Vector(0, 0, 1)},
        {8, 0, Vector(0, 0, 1), Vector()},
        {9, 0, Vector(), Vector()},
        {-1, 0, Vector(), Vector()},
    };
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_iMode);
        SCOPED_TRACE(cCase.m_iVertex);
        cOperation.m_iDirection = cCase.m_iMode;
        cOperation.m_pStrokeRecord = &cRecord;
        ExpectVector(pBrush->DirectionVector(cCase.m_iVertex), cCase.m_cWithRecord);
        // Without a record there is nothing to interpolate, so only the axes and the stored vertex
        // normal remain non-zero.
        cOperation.m_pStrokeRecord = nullptr;
        ExpectVector(pBrush->DirectionVector(cCase.m_iVertex), cCase.m_cWithoutRecord);
    }
    // A vertex beyond the mesh has no normal to read.
    cOperation.m_iDirection = BrushOperation::dVertexNormal;
    // VertexCount() is the first index past the end. The record is still null from the loop's last
    // pass.
    ExpectVector(pBrush->DirectionVector(pMesh->VertexCount()), Vector());
    cScene.m_pScene->SetActiveCamera(nullptr);
}

TEST(BrushStroke, MaskQueriesFollowTheStencilWhileItIsVisible)
{
    SceneFixture cScene; // installs its own services: the brush's double goes in after it
    BrushInterface cInterface;
    SampleScope cScope;
    auto *pCamera = new XCamera();
    cScene.m_pScene->AddCamera(pCamera);
    cScene.m_pScene->SetActiveCamera(pCamera);
    Stencil *pStencil = pCamera->Stencil();
    ASSERT_NE(pStencil, nullptr);
    ASSERT_NE(pStencil->StencilImage(), nullptr);
    std::unique_ptr<Node> pStampImage(CreateClassInstance(Image::StaticClass()));
    std::unique_ptr<Node> pOpacityImage(CreateClassInstance(Image::StaticClass()));
    pStencil->SetOpacityImage(dynamic_cast<Image *>(pOpacityImage.get()));
    // Every stencil setting is given a value different from what a query returns without the
    // stencil, for example a factor of 0.5 against 1.
    pStencil->m_bInvert = true;
    pStencil->m_bUseTiles = true;
    pStencil->m_fFactor = 0.5f;
    pStencil->SetName(QStringLiteral("Stencil 1"));
    StencilAccess::SetObjectFinal(*pStencil, Scale(3.0f));
    cInterface.m_pStampImage = dynamic_cast<Image *>(pStampImage.get());
    cInterface.m_cStampMatrix = Scale(2.0f);
    cInterface.m_sStampName = QStringLiteral("dab");
    auto pBrush = MakeBrush<PatchBrush>();

    // The values index the arrays built in the loop below, so their order has to match the order
    // of those entries.
    enum Source
    {
        sNone,
        sStamp,
        sStencil,
        sIdentity
    };
    // Type 0 takes the stamp whatever the stencil does. Type 1 takes the stencil, or nothing and
    // the identity matrix while it is hidden. Type −1 takes the stencil if visible and the stamp
    // otherwise, so it is enabled when either is in use. Type 5 acts like −1 with a visible
    // stencil, but gives no opacity image.
    const struct
    {
        bool m_bStencilVisible;
        bool m_bStampInUse;
        int m_iType;
        bool m_bEnabled;
        Source m_eImage;
        Source m_eMatrix;
        bool m_bStencilSettings; ///< inverted, tiled, factor and no build-up from the stencil
        Source m_eName;
        Source m_eOpacity;
    } aCases[] = {
        {false, false, 0, false, sStamp, sStamp, false, sStamp, sNone},
        {false, true, 0, true, sStamp, sStamp, false, sStamp, sNone},
        {true, false, 0, false, sStamp, sStamp, false, sStamp, sNone},
        {true, true, 0, true, sStamp, sStamp, false, sStamp, sNone},
        {false, false, 1, false, sNone, sIdentity, false, sNone, sNone},
        {false, true, 1, false, sNone, sIdentity, false, sNone, sNone},
        {true, false, 1, true, sStencil, sStencil, true, sStencil, sStencil},
        {true, true, 1, true, sStencil, sStencil, true, sStencil, sStencil},
        {false, false, -1, false, sStamp, sStamp, false, sStamp, sNone},
        {false, true, -1, true, sStamp, sStamp, false, sStamp, sNone},
        {true, false, -1, true, sStencil, sStencil, true, sStencil, sStencil},
        {true, true, -1, true, sStencil, sStencil, true, sStencil, sStencil},
        {true, true, 5, true, sStencil, sStencil, true, sStencil, sNone},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(testing::Message() << "stencil " << c.m_bStencilVisible << ", stamp " << c.m_bStampInUse
                                        << ", type " << c.m_iType);
        pStencil->m_bState = c.m_bStencilVisible;
        cInterface.m_bStampInUse = c.m_bStampInUse;
        const auto eType = BrushOperation::MaskType(c.m_iType);
        const Image *aImages[] = {nullptr, cInterface.m_pStampImage, pStencil->StencilImage(), nullptr};
        // No case uses sNone for the matrix, so the zero scale merely fills its slot.
        const Matrix aMatrices[] = {Scale(0.0f), Scale(2.0f), Scale(3.0f), Scale(1.0f)};
        const QString aNames[] = {QString(), QStringLiteral("dab"), QStringLiteral("Stencil 1"), QString()};
        EXPECT_EQ(pBrush->IsMaskEnabled(eType), c.m_bEnabled);
        EXPECT_EQ(pBrush->MaskImage(eType), aImages[c.m_eImage]);
        EXPECT_EQ(pBrush->MaskMatrix(eType), aMatrices[c.m_eMatrix]);
        EXPECT_EQ(pBrush->IsMaskInverted(eType), c.m_bStencilSettings);
        EXPECT_EQ(pBrush->IsMaskTiled(eType), c.m_bStencilSettings);
        EXPECT_EQ(pBrush->MaskFactor(eType), c.m_bStencilSettings ? 0.5f : 1.0f);
        // Build-up is on unless the settings come from the stencil, the reverse of inverted and
        // tiled.
        EXPECT_EQ(pBrush->MaskBuildUp(eType), !c.m_bStencilSettings);
        EXPECT_EQ(pBrush->MaskName(eType), aNames[c.m_eName]);
        EXPECT_EQ(pBrush->MaskOpacityImage(eType), c.m_eOpacity == sStencil ? pOpacityImage.get() : nullptr);
        // Called once per combination; there is no result to compare, it just has to return
        // normally.
        pBrush->OnMaskChanged(eType);
    }

    // The mirrored placement only for a mirrored sample, with mirror planes and the stencil's
    // mirror switch on.
    pStencil->m_bState = true;
    cInterface.m_aMirrorPlaneNormals = {Vector(1, 0, 0)};
    // Taken after the plane normal is set, so that the plane is in place when the mirrored matrix
    // is worked out.
    const Matrix cMirrored = pStencil->MirroredFinal();
    // If both placements were equal, the loop below could not tell a mirrored result from a plain
    // one.
    ASSERT_NE(cMirrored, Scale(3.0f));
    const struct
    {
        bool m_bMirrored;
        int m_iPlanes;
        bool m_bMirrorSwitch;
    } aMirrorCases[] = {{true, 1, true}, {true, -1, true}, {false, 1, true}, {true, 0, true}, {true, 1, false}};
    for (const auto &c : aMirrorCases)
    {
        SCOPED_TRACE(testing::Message() << c.m_bMirrored << " " << c.m_iPlanes << " " << c.m_bMirrorSwitch);
        cScope.Publish(nullptr, Vector(), 1, c.m_bMirrored);
        cInterface.m_iMirrorPlanes = c.m_iPlanes;
        pStencil->m_bMirror = c.m_bMirrorSwitch;
        const bool bMirrored = c.m_bMirrored && c.m_iPlanes != 0 && c.m_bMirrorSwitch;
        EXPECT_EQ(pBrush->MaskMatrix(BrushOperation::mtStencil), bMirrored ? cMirrored : Scale(3.0f));
    }
    // The opacity image is declared after the scene and so is destroyed before it; the stencil has
    // to let go of the pointer first.
    pStencil->SetOpacityImage(nullptr);
    cScene.m_pScene->SetActiveCamera(nullptr);
}

TEST(BrushStroke, DirectionVectorTurnsTheStamp)
{
    BrushInterface cInterface;
    auto pBrush = MakeBrush<PatchBrush>();
    // d = (1, 0, 1), v = (0, 0, 2): t = d × v = (0, −2, 0), r = v × t = (4, 0, 0).
    cInterface.m_cStampDirection = Vector(1, 0, 1);
    pBrush->SetDirectionVector(Vector(0, 0, 2));
    // Guards the indexing below and shows that one call turns the stamp exactly once.
    ASSERT_EQ(cInterface.m_aTurns.size(), 1u);
    // Both vectors arrive at unit length: v = (0, 0, 2) becomes (0, 0, 1), and r = (4, 0, 0)
    // becomes (1, 0, 0), the part of the stamp direction perpendicular to v.
    ExpectVector(cInterface.m_aTurns[0].first, Vector(0, 0, 1));
    ExpectVector(cInterface.m_aTurns[0].second, Vector(1, 0, 0));
}
