#include "SculptFixture.h"

#include "Briskcarve/PatchLevel.h"
#include "Briskcarve/PatchMap.h"
#include "Briskcarve/SculptingPreferences.h"

#include "Error.h"
#include "AttributeInstance.h"
#include "Kernel.h"
#include "objectmodel/KernelState.h"
#include "MeshUnlocker.h"
#include "PixelDescriptor.h"
#include "Transformation.h"
#include "brush/Operations/OperationFactory.h"
#include "image/RowImage.h"
#include "interaction/UndoSteps.h"
#include "objectmodel/OperationBuffer.h"
#include "support/ExpectError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace kalvex::test {

namespace {

/// A lock holder that never lets go.
class RefusingUnlocker : public MeshUnlocker
{
public:
    bool Unlock(Mesh *) override { return false; }
};

/// An in-memory image whose data pointer (row −1) is its first row, as a loaded stamp's is.
class StampImage : public RowImage
{
public:
    using RowImage::RowImage;
    const void *Data(int iRow, bool b) const override { return RowImage::Data(iRow < 0 ? 0 : iRow, b); }
    void *Data(int iRow, bool b) override { return RowImage::Data(iRow < 0 ? 0 : iRow, b); }
};

/// A one- or three-channel float image of w × h with the values given row by row.
std::unique_ptr<StampImage> FloatImage(int w, int h, int iChannels, const std::vector<float> &aValues)
{
    auto pImage = std::make_unique<StampImage>(w, h, PixelDescriptor(int8_t(iChannels), PixelDescriptor::eFloat));
    std::memcpy(pImage->Bytes(), aValues.data(), aValues.size() * sizeof(float));
    return pImage;
}

/// One undo step through the interface double's real buffers and the operation factory.
void UndoOnce(SculptFixture &f)
{
    OperationBuffer::SetOperationFactory(&Operations::CreateOperation);
    OperationBuffer &cUndo = f.m_cScene.m_cServices.m_cInterface.Undo();
    OperationBuffer &cRedo = f.m_cScene.m_cServices.m_cInterface.Redo();
    detail::UndoBuffers cBuffers{&cUndo, &cRedo};
    detail::ReplayOperations(cBuffers, cUndo);
}

} // namespace

// The patch level follows the radius in face sizes: t the level index, f the level factor.
TEST(PatchLevel, FollowsTheRadiusInFaceSizes)
{
    struct Case
    {
        int t;
        float f, fRadius, h;
        bool bQuadBase;
        int k, p;
    } const aCases[] = {
        {2, 1.0f, 2.0f, 1.0f, true, 0, 2},   // radius 2h: log 0, face by face
        {3, 1.0f, 8.0f, 1.0f, true, 2, 1},   // log2 4 = 2
        {3, 1.0f, 64.0f, 1.0f, true, 3, 0},  // log2 32 = 5, held to t
        {3, 2.0f, 8.0f, 1.0f, true, 3, 0},   // 2 × 2 = 4, held to t
        {3, 1.0f, 64.0f, 1.0f, false, 2, 1}, // a base of triangles is no patch level
        {3, 1.0f, 0.0f, 1.0f, true, 0, 3},   // a flood: radius 0
        {3, 1.0f, 1.0f, 1.0f, true, 0, 3},   // smaller than 2h: u is held at 0
        {3, 1.0f, 8.0f, 0.0f, true, 0, 3},   // a collapsed hit face
        {3, 1.0f, 8.0f, std::nanf(""), true, 0, 3},
        {3, 1.0f, 1e30f, 1e-30f, true, 3, 0}, // a ratio no int holds
    };
    for (const Case &c : aCases)
    {
        const PatchLevel cLevel = ChoosePatchLevel(c.t, c.f, c.fRadius, c.h, c.bQuadBase);
        EXPECT_EQ(cLevel.m_iGridLevel, c.k) << "radius " << c.fRadius << " h " << c.h;
        EXPECT_EQ(cLevel.m_iPatchLevel, c.p) << "radius " << c.fRadius << " h " << c.h;
    }

    SculptFixture f;
    XSubdivisionLevel *pLevel = f.Add(Cube(), 3);
    f.Begin(pLevel);
    f.m_cBrush.SetPatchLevel(8.0f, 1.0f);
    EXPECT_EQ(f.m_cBrush.m_iPatchFaceCount, 16) << "4^k with k 2";
    EXPECT_EQ(f.m_cBrush.m_pPatchLevel, f.m_cScene.Level(*dynamic_cast<XGeometry *>(pLevel->Geometry()), 0));
}

// Trigger, modifier and the signs: a stroke started other than by the brush binds nothing.
TEST(Stroke, BeginStrokeTakesSignsFromTheModifierAndBindsOnlyOnTriggerZero)
{
    struct Case
    {
        bool bPlane, bSmooth;
        int iModifier;
        float fStrengthSign, fPlaneOffsetSign;
    } const aCases[] = {
        {false, false, 0, 1.0f, 1.0f}, {false, false, 2, -1.0f, 1.0f}, {false, true, 2, 1.0f, 1.0f},
        {true, false, 2, 1.0f, -1.0f}, {false, false, 1, 1.0f, 1.0f},
    };
    SculptFixture f;
    XSubdivisionLevel *pLevel = f.Add(TriangleSphere(4, 8));
    for (const Case &c : aCases)
    {
        f.m_cBrush.SetPlane(c.bPlane);
        f.m_cBrush.SetSmooth(c.bSmooth);
        f.Begin(pLevel, c.iModifier);
        EXPECT_EQ(f.m_cBrush.m_fStrengthSign, c.fStrengthSign);
        EXPECT_EQ(f.m_cBrush.m_fPlaneOffsetSign, c.fPlaneOffsetSign);
        EXPECT_EQ(f.m_cBrush.m_iPlaneDabCount, -1);
        EXPECT_EQ(f.m_cBrush.m_pLevel, pLevel);
        EXPECT_TRUE(f.m_cBrush.m_bBusy);
        // Without a falloff curve the table is empty: weight 1 everywhere.
        EXPECT_EQ(f.m_cBrush.m_fFalloffScale, -1.0f);
        f.m_cBrush.EndStroke();
    }

    const std::vector<Vector> aBefore = Positions(*pLevel);
    f.Begin(pLevel, 0, 1);
    EXPECT_EQ(f.m_cBrush.m_pLevel, nullptr);
    f.Dab(pLevel, 0, 0.3f, 0.3f, 0.5f);
    EXPECT_EQ(Positions(*pLevel), aBefore) << "a stroke of trigger 1 moves nothing";
    EXPECT_EQ(f.m_cBrush.m_aChanges.ItemCount(), 0u);
}

// Stamp: the message without image data, vector stamps by name, and the texel cache.
TEST(Stroke, StampCacheIsKeptUntilImageDataInversionFactorOrNameChange)
{
    SculptFixture f;
    XSubdivisionLevel *pLevel = f.Add(TriangleSphere(4, 8));
    MaskedBrush &b = f.m_cBrush;
    b.m_bMaskEnabled = true;

    f.Begin(pLevel);
    ASSERT_EQ(f.m_cScene.m_cServices.m_cInterface.m_aHUDMessages.size(), 1u);
    const auto &cHUD = f.m_cScene.m_cServices.m_cInterface.m_aHUDMessages[0];
    EXPECT_EQ(cHUD.m_iKind, 15) << "the interface's kind of a message of type 1";
    EXPECT_EQ(cHUD.m_aTexts[0], QStringLiteral("Please choose a stamp image first,\notherwise the brush will take no effect."));
    // Its dabs move nothing, as the message says.
    const std::vector<Vector> aBefore = Positions(*pLevel);
    f.Dab(pLevel, 0, 0.3f, 0.3f, 0.5f);
    EXPECT_EQ(Positions(*pLevel), aBefore);
    b.EndStroke();

    const struct
    {
        const char *pName;
        bool bVector;
    } aNames[] = {{"rock.vdm.tif", true}, {"rock_vdm", true}, {"rock_VDM", false}, {"vdm", false}, {"", false}};
    auto pScalar = FloatImage(2, 1, 1, {0.25f, 1.0f});
    b.m_pMaskImage = pScalar.get();
    for (const auto &c : aNames)
    {
        b.m_sMaskName = QString::fromLatin1(c.pName);
        f.Begin(pLevel);
        EXPECT_EQ(b.m_bVectorStamp, c.bVector) << c.pName;
        b.EndStroke();
    }

    b.m_sMaskName = QStringLiteral("plain");
    b.m_fMaskFactor = 2.0f;
    f.Begin(pLevel);
    b.EndStroke();
    ASSERT_NE(b.m_pStampData, nullptr);
    EXPECT_EQ(b.m_iStampWidth, 2);
    EXPECT_EQ(b.m_iStampHeight, 1);
    EXPECT_EQ(b.m_pStampData[0], 0.5f) << "factor × v";
    EXPECT_EQ(b.m_pStampData[1], 2.0f);

    // The same keys keep the texels, even when the pixels changed behind the data pointer.
    reinterpret_cast<float *>(pScalar->Bytes())[0] = 0.75f;
    f.Begin(pLevel);
    b.EndStroke();
    EXPECT_EQ(b.m_pStampData[0], 0.5f);

    b.m_bMaskInverted = true;
    f.Begin(pLevel);
    b.EndStroke();
    EXPECT_EQ(b.m_pStampData[0], 0.5f) << "factor × (1 − v) of the new 0.75";
    EXPECT_EQ(b.m_pStampData[1], 0.0f);

    auto pVector = FloatImage(1, 1, 3, {0.1f, 0.2f, 0.3f});
    b.m_pMaskImage = pVector.get();
    b.m_bMaskInverted = false;
    b.m_fMaskFactor = 1.0f;
    b.m_sMaskName = QStringLiteral("ear_vdm");
    f.Begin(pLevel);
    b.EndStroke();
    EXPECT_TRUE(b.m_bVectorStamp);
    EXPECT_EQ(b.m_pStampData[0], 0.1f);
    EXPECT_EQ(b.m_pStampData[1], 0.2f);
    EXPECT_EQ(b.m_pStampData[2], 0.3f) << "three floats per texel";
}

// Stamps stored in 8 or 16 bits reach the dab as 0 to 1 like float stamps, times the factor:
// a raw 255 under a vertex would move it 255 times as far.
TEST(Stroke, StampCacheScalesIntegerTexelsToOne)
{
    SculptFixture f;
    XSubdivisionLevel *pLevel = f.Add(TriangleSphere(4, 8));
    MaskedBrush &b = f.m_cBrush;
    b.m_bMaskEnabled = true;
    b.m_fMaskFactor = 2.0f;
    const uint8_t aBytes[] = {0, 51, 255};
    const uint16_t aShorts[] = {0, 13107, 65535};
    const struct
    {
        const char *pName;
        PixelDescriptor cLayout;
        const void *pTexels;
        std::vector<float> aExpected;
    } aCases[] = {
        {"gray 8-bit", PixelDescriptor(1, PixelDescriptor::eUChar), aBytes, {0.0f, 0.4f, 2.0f}},
        {"gray 16-bit", PixelDescriptor(1, PixelDescriptor::eUShort), aShorts, {0.0f, 0.4f, 2.0f}},
        {"rgb 8-bit, vector_vdm", PixelDescriptor(3, PixelDescriptor::eUChar), aBytes, {0.0f, 0.4f, 2.0f}},
    };
    for (const auto &c : aCases)
    {
        const int iChannels = c.cLayout.channels;
        StampImage cImage(3 / iChannels, 1, c.cLayout);
        std::memcpy(cImage.Bytes(), c.pTexels, size_t(3 * c.cLayout.ElementSize()));
        b.m_pMaskImage = &cImage;
        b.m_sMaskName = QString::fromLatin1(c.pName);
        f.Begin(pLevel);
        b.EndStroke();
        ASSERT_NE(b.m_pStampData, nullptr) << c.pName;
        for (size_t i = 0; i < c.aExpected.size(); ++i)
            EXPECT_NEAR(b.m_pStampData[i], c.aExpected[i], 1e-6f) << c.pName << ", texel value " << i;
    }
    b.m_pMaskImage = nullptr;
}

// Binding: refusal, the wrong kind of mesh, scales, the patch map's level and renderers.
TEST(Stroke, SetMeshBindsLevelsOnly)
{
    SculptFixture f;
    XSubdivisionLevel *pSphere = f.Add(TriangleSphere(4, 8));
    XSubdivisionLevel *pCube = f.Add(Cube(), 2);
    MaskedBrush &b = f.m_cBrush;

    RefusingUnlocker cHolder;
    ASSERT_TRUE(pSphere->Lock(&cHolder));
    f.Begin(pSphere);
    EXPECT_EQ(b.m_pLevel, nullptr) << "the lock was refused";
    const std::vector<Vector> aBefore = Positions(*pSphere);
    f.Dab(pSphere, 0, 0.3f, 0.3f, 0.5f);
    EXPECT_EQ(Positions(*pSphere), aBefore);
    b.EndStroke();
    EXPECT_FALSE(b.m_bBusy);

    // A dab that moves the stroke onto a mesh that is no level.
    auto pPlain = MakeXMesh(Cube());
    f.Begin(pCube);
    ExpectError([&] { f.Dab(pPlain.get(), 0, 0.5f, 0.5f, 0.2f); }, "Invalid mesh specified", "Briskcarve::SetMesh");
    EXPECT_EQ(b.m_pLevel, nullptr);
    EXPECT_FALSE(pCube->IsLocked()) << "the previous level was released first";
    EXPECT_FALSE(pPlain->IsLocked()) << "the refused mesh keeps no lock";
    b.EndStroke();

    // Scales: ratios within 1 % are uniform; a zero component leaves (1, 1, 1).
    const struct
    {
        Vector cScale;
        bool bNonUniform;
        Vector cInverseSquared;
    } aScales[] = {
        {Vector(1.0f, 1.005f, 0.995f), false, Vector(1.0f, 1.0f / (1.005f * 1.005f), 1.0f / (0.995f * 0.995f))},
        {Vector(1.0f, 1.02f, 1.0f), true, Vector(1.0f, 1.0f / (1.02f * 1.02f), 1.0f)},
        {Vector(2.0f, 0.0f, 2.0f), true, Vector(1.0f, 1.0f, 1.0f)},
    };
    Transformation *pTransformation = pCube->Geometry()->Transformation();
    for (const auto &c : aScales)
    {
        pTransformation->SetScale(c.cScale);
        f.Begin(pCube);
        EXPECT_EQ(b.m_bNonUniformScale, c.bNonUniform);
        EXPECT_EQ(Vector(b.m_pDab[4]), c.cInverseSquared);
        if (c.bNonUniform)
        {
            const Matrix cToWorld = pTransformation->LocalToWorldMatrix();
            for (int r = 0; r < 4; ++r)
                EXPECT_EQ(Vector4(b.m_pDab[11 + r]), Vector4(cToWorld(r, 0), cToWorld(r, 1), cToWorld(r, 2), cToWorld(r, 3)));
        }
        b.EndStroke();
    }
    pTransformation->SetScale(Vector(1.0f, 1.0f, 1.0f));

    // The patch map sits on level 0 of a quad base, on level 1 above a triangle base.
    f.Begin(pCube);
    EXPECT_EQ(b.m_pPatchMapLevel, pCube->Geometry()->Level(0));
    ASSERT_NE(b.m_pPatchMap, nullptr);
    EXPECT_EQ(b.m_pPatchMap->EntryCount(), 6u * PatchMap::s_iEntriesPerFace);
    EXPECT_EQ(b.m_aChanges.ItemCount(), 1u);
    b.EndStroke();
    XSubdivisionLevel *pSphere2 = f.Add(TriangleSphere(3, 6), 2);
    f.Begin(pSphere2);
    EXPECT_EQ(b.m_pPatchMapLevel, pSphere2->Geometry()->Level(1));
    b.EndStroke();

    // A map that no longer fits its level (an entry beyond its faces) is made again.
    b.m_pPatchMap->m_aFaceNeighbours[3] = 4000u;
    PatchMap *pOld = b.m_pPatchMap;
    f.Begin(pCube);
    EXPECT_LT(b.m_pPatchMap->m_aFaceNeighbours[3], 6u);
    EXPECT_EQ(b.m_pPatchMap->EntryCount(), 60u);
    (void)pOld;
    b.EndStroke();

    // On a base large enough to be checked on the threads, a stray entry in its last face is
    // found as well.
    XSubdivisionLevel *pGrid = f.Add(Grid(130, 130));
    f.Begin(pGrid);
    ASSERT_EQ(b.m_pPatchMapLevel, pGrid);
    const unsigned iLast = b.m_pPatchMap->EntryCount() - 1;
    b.EndStroke();
    b.m_pPatchMap->m_aFaceNeighbours[iLast] = pGrid->FaceCount();
    f.Begin(pGrid);
    EXPECT_EQ(b.m_pPatchMap->m_aFaceNeighbours[iLast], PatchMap::s_iNone);
    b.EndStroke();

    // Renderers: all are listed; one at level of detail 0 turns the fast path off.
    auto *pFast = new RecordingRenderer();
    auto *pSlow = new RecordingRenderer();
    pSlow->m_fLOD = 0.0f;
    pCube->AddChild(pFast);
    f.Begin(pCube);
    EXPECT_TRUE(b.m_bFastRender);
    b.EndStroke();
    pCube->AddChild(pSlow);
    f.Begin(pCube);
    EXPECT_EQ(b.m_aRenderers.ItemCount(), 2u);
    EXPECT_FALSE(b.m_bFastRender);
    b.EndStroke();
}

// A stroke over two meshes is one undo step; undo restores positions and normals bit for bit.
TEST(Stroke, EndStrokeMakesOneUndoStepOverEveryMeshOfTheStroke)
{
    SculptFixture f;
    XSubdivisionLevel *pFirst = f.Add(TriangleSphere(6, 12));
    XSubdivisionLevel *pSecond = f.Add(TriangleSphere(5, 10));
    pSecond->Geometry()->Transformation()->SetPosition(Vector(5.0f, 0.0f, 0.0f));
    auto Stroke = [&] {
        f.Begin(pFirst);
        f.Dab(pFirst, 10, 0.3f, 0.3f, 0.6f, 0.2f);
        f.Dab(pSecond, 4, 0.3f, 0.3f, 0.6f, 0.2f);
        EXPECT_EQ(f.m_cBrush.m_pLevel, pSecond);
        EXPECT_FALSE(pFirst->IsLocked());
        EXPECT_EQ(f.m_cBrush.m_aChanges.ItemCount(), 2u);
        f.m_cBrush.EndStroke();
        EXPECT_FALSE(f.m_cBrush.m_bBusy);
        EXPECT_EQ(f.m_cBrush.m_aChanges.ItemCount(), 0u);
        EXPECT_FALSE(pSecond->IsLocked());
    };
    // The undo record holds positions and renormalises the region it restores, so the first
    // round leaves the region's normals as that renormalisation makes them.
    Stroke();
    UndoOnce(f);
    const std::vector<Vector> aFirst = Positions(*pFirst), aSecond = Positions(*pSecond);
    const std::vector<uint64_t> aFirstNormals = NormalValues(*pFirst), aSecondNormals = NormalValues(*pSecond);

    Stroke();
    ASSERT_NE(Positions(*pFirst), aFirst);
    ASSERT_NE(Positions(*pSecond), aSecond);
    ASSERT_NE(NormalValues(*pFirst), aFirstNormals);
    UndoOnce(f);
    EXPECT_EQ(Positions(*pFirst), aFirst);
    EXPECT_EQ(Positions(*pSecond), aSecond);
    EXPECT_EQ(NormalValues(*pFirst), aFirstNormals);
    EXPECT_EQ(NormalValues(*pSecond), aSecondNormals);
    EXPECT_TRUE(f.m_cScene.m_cServices.m_cInterface.Undo().IsEmpty()) << "both records were one step";
}

// A lock refused in mid-stroke: the stroke's records still become its own undo step.
TEST(Stroke, EndStrokeWithoutBoundLevelStillFinishesTheRecords)
{
    SculptFixture f;
    XSubdivisionLevel *pFirst = f.Add(TriangleSphere(6, 12));
    XSubdivisionLevel *pSecond = f.Add(TriangleSphere(5, 10));
    RefusingUnlocker cHolder;
    ASSERT_TRUE(pSecond->Lock(&cHolder));
    const std::vector<Vector> aFirst = Positions(*pFirst);

    f.Begin(pFirst);
    f.Dab(pFirst, 10, 0.3f, 0.3f, 0.6f, 0.2f);
    f.Dab(pSecond, 4, 0.3f, 0.3f, 0.6f, 0.2f);
    EXPECT_EQ(f.m_cBrush.m_pLevel, nullptr);
    f.m_cBrush.EndStroke();
    EXPECT_FALSE(f.m_cBrush.m_bBusy);
    EXPECT_EQ(f.m_cBrush.m_aChanges.ItemCount(), 0u);

    // The next stroke is a step of its own: one undo takes back only it.
    const std::vector<Vector> aAfterFirst = Positions(*pFirst);
    f.Begin(pFirst);
    f.Dab(pFirst, 20, 0.3f, 0.3f, 0.6f, 0.2f);
    f.m_cBrush.EndStroke();
    UndoOnce(f);
    EXPECT_EQ(Positions(*pFirst), aAfterFirst);
    UndoOnce(f);
    EXPECT_EQ(Positions(*pFirst), aFirst);
}

// The coarse-mesh text, once per stroke, only on an unsubdivided geometry.
TEST(Stroke, CoarseMeshWarningOncePerStrokeOnSingleLevelGeometries)
{
    SculptFixture f;
    XSubdivisionLevel *pCoarse = f.Add(TriangleSphere(4, 8));
    XSubdivisionLevel *pCube = f.Add(Cube(), 2);
    auto &aHUD = f.m_cScene.m_cServices.m_cInterface.m_aHUDMessages;
    const QString sText = QStringLiteral(
        "The mesh you are trying to sculpt is too coarse<br>\t\t\t\t\tfor the size of your brush.<p>\t\t\t\t\t"
        "Press <b>%%Subdivide faces%%</b> to subdivide the mesh into finer polygons.<p>\t\t\t\t\t"
        "Press <b>%%Toggle wireframe%%</b> to show/hide the wireframe.");

    f.Begin(pCoarse);
    f.Dab(pCoarse, 0, 0.3f, 0.3f, 0.05f);
    f.Dab(pCoarse, 0, 0.3f, 0.3f, 0.05f);
    f.m_cBrush.EndStroke();
    ASSERT_EQ(aHUD.size(), 1u);
    EXPECT_EQ(aHUD[0].m_iKind, 15);
    EXPECT_EQ(aHUD[0].m_aTexts[0], sText);

    f.Begin(pCoarse);
    f.Dab(pCoarse, 0, 0.3f, 0.3f, 0.05f);
    f.m_cBrush.EndStroke();
    EXPECT_EQ(aHUD.size(), 2u) << "once per stroke";

    f.Begin(pCoarse);
    f.Dab(pCoarse, 0, 0.3f, 0.3f, 1.0f);
    f.m_cBrush.EndStroke();
    f.Begin(pCube);
    f.Dab(pCube, 0, 0.3f, 0.3f, 0.01f);
    f.m_cBrush.EndStroke();
    EXPECT_EQ(aHUD.size(), 2u) << "a brush large enough, and a subdivided geometry";
}

// Strength, the Wax plane, the stamp frame and the box of one dab.
TEST(Stroke, AddPatchSetsUpTheDabInTheMeshSpace)
{
    SculptFixture f;
    XSubdivisionLevel *pLevel = f.Add(TriangleSphere(6, 12));
    pLevel->Geometry()->Transformation()->SetScale(Vector(2.0f, 2.0f, 2.0f));
    MaskedBrush &b = f.m_cBrush;

    f.Begin(pLevel);
    b.SetBrushStrengthScale(0.5f);
    f.Dab(pLevel, 10, 0.3f, 0.3f, 1.0f, 0.8f, 0.5f);
    EXPECT_FLOAT_EQ(b.m_fStrength, 0.4f) << "strength × sign × scale";
    EXPECT_EQ(b.m_fDabWeight, 0.5f);
    EXPECT_FLOAT_EQ(b.m_fRadius, 0.5f) << "the radius in the mesh's space";
    b.EndStroke();

    b.SetSmooth(true);
    b.SetBrushStrengthScale(4.0f);
    f.Begin(pLevel);
    f.Dab(pLevel, 10, 0.3f, 0.3f, 1.0f, 0.8f);
    EXPECT_EQ(b.m_fStrength, 1.0f) << "Smooth at most 1";
    b.EndStroke();
    b.SetSmooth(false);
    b.SetBrushStrengthScale(1.0f);

    // Wax: its offset from weight and strength, a fixed strength, limits in test mode.
    b.SetWax(true);
    b.SetPlane(true);
    detail::SetTestMode(true);
    SculptingPreferences::Register();
    auto *pFillsOnly = dynamic_cast<AttributeInstance<bool> *>(SculptingPreferences::Find(SculptingPreferences::s_pWaxFillsOnly));
    ASSERT_NE(pFillsOnly, nullptr);
    *pFillsOnly = true;
    f.Begin(pLevel);
    f.Dab(pLevel, 10, 0.3f, 0.3f, 1.0f, 0.4f, 0.5f);
    EXPECT_FLOAT_EQ(b.m_fPlaneOffset, 0.5f * 0.4f * 0.1f);
    EXPECT_EQ(b.m_fStrength, 100.0f);
    EXPECT_EQ(b.m_fPlaneLimitLow, 0.0f);
    EXPECT_EQ(b.m_fPlaneLimitHigh, Briskcarve::s_fPlaneLimit);
    b.EndStroke();
    detail::SetTestMode(false);
    *pFillsOnly = false;
    b.SetWax(false);
    b.SetPlane(false);

    // The box: the touched region in world space grown by 2h, or only grown with the
    // preference off.
    f.Begin(pLevel);
    const AxisAlignedBoundingBox cBox = f.Dab(pLevel, 10, 0.3f, 0.3f, 1.0f, 0.2f);
    const Vector cLow(b.m_pDab[2]), cHigh(b.m_pDab[3]);
    const float h = (pLevel->VertexPosition(pLevel->TriangleIndex(10, 0)) -
                     pLevel->VertexPosition(pLevel->TriangleIndex(10, 2))).Length();
    EXPECT_LT(cLow.x, cHigh.x);
    EXPECT_FLOAT_EQ(cBox.low.x, 2.0f * cLow.x - 2.0f * h);
    EXPECT_FLOAT_EQ(cBox.high.z, 2.0f * cHigh.z + 2.0f * h);
    EXPECT_EQ(b.m_iMirrorSide, 0);
    EXPECT_EQ(b.m_iPlaneDabCount, 0);
    // The mirrored point of a pair works on side 1 and does not count as a side-0 dab.
    f.Dab(pLevel, 12, 0.3f, 0.3f, 1.0f, 0.2f, 1.0f, true);
    EXPECT_EQ(b.m_iMirrorSide, 1);
    EXPECT_EQ(b.m_iPlaneDabCount, 0);
    b.EndStroke();

    // A dab without a direction yet (Forward, first dab) leaves mesh and box untouched.
    b.m_iDirection.SetValue(3, true);
    f.Begin(pLevel);
    const std::vector<Vector> aBefore = Positions(*pLevel);
    const AxisAlignedBoundingBox cUntouched = f.Dab(pLevel, 10, 0.3f, 0.3f, 1.0f, 0.2f);
    EXPECT_GT(cUntouched.low.x, cUntouched.high.x) << "still empty";
    EXPECT_EQ(Positions(*pLevel), aBefore);
    b.EndStroke();
    b.m_iDirection.SetValue(0, true);

    // The stamp frame: a mask of 10 pixels per unit, 4 × 2 pixels, gives axes of 0.4 and 0.2
    // and scales of a hundredth of their lengths.
    auto pStamp = FloatImage(4, 2, 1, std::vector<float>(8, 1.0f));
    b.m_bMaskEnabled = true;
    b.m_pMaskImage = pStamp.get();
    b.m_cMaskMatrix.SetIdentity();
    b.m_cMaskMatrix(0, 0) = 10.0f;
    b.m_cMaskMatrix(1, 1) = 10.0f;
    f.Begin(pLevel);
    f.Dab(pLevel, 10, 0.3f, 0.3f, 1.0f, 0.2f);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(Vector4(b.m_pDab[7 + r]), Vector4(b.m_cMaskMatrix(r, 0), b.m_cMaskMatrix(r, 1), b.m_cMaskMatrix(r, 2),
                                                    b.m_cMaskMatrix(r, 3)));
    EXPECT_NEAR((Vector(b.m_pDab[5]) - Vector(0.4f, 0.0f, 0.0f)).Length(), 0.0f, 1e-5f);
    EXPECT_NEAR((Vector(b.m_pDab[6]) - Vector(0.0f, 0.2f, 0.0f)).Length(), 0.0f, 1e-5f);
    EXPECT_NEAR(b.m_vVectorStampScale[0], 0.004f, 1e-7f);
    EXPECT_NEAR(b.m_vVectorStampScale[1], 0.002f, 1e-7f);
    EXPECT_NEAR(b.m_vVectorStampScale[2], std::sqrt(0.004f * 0.002f), 1e-7f);
    b.EndStroke();
    b.m_bMaskEnabled = false;
}

// A strength that is a distance (the default strength of 15 on a unit mesh) is held to the
// radius: a stroke's build-up moves no vertex by the radius, and Wax lifts its plane by a
// tenth of it per dab at most; a strength that is a factor (Pinch, Smooth, the plane tools
// but Wax) is left as it is.
TEST(Stroke, AStrengthThatIsADistanceIsHeldToTheRadius)
{
    struct Case
    {
        const char *m_pName;
        void (MaskedBrush::*m_pSwitch)(bool);
        bool m_bPlane;
        float m_fStrength; // expected at the first dab
    } const aCases[] = {
        {"Sculpt", nullptr, false, 0.2f},     {"Bulge", &MaskedBrush::SetBulge, false, 0.2f},
        {"Smear", &MaskedBrush::SetSmear, false, 0.2f}, {"Wax", &MaskedBrush::SetWax, true, 100.0f},
        {"Pinch", &MaskedBrush::SetPinch, false, 15.0f}, {"Flatten", nullptr, true, 15.0f},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        SculptFixture f;
        XSubdivisionLevel *pLevel = f.Add(Cube(), 5); // 1536 faces, 1/16 wide
        MaskedBrush &b = f.m_cBrush;
        if (c.m_pSwitch)
            (b.*c.m_pSwitch)(true);
        b.SetPlane(c.m_bPlane);
        const std::vector<Vector> aBefore = Positions(*pLevel);
        const float fRadius = 0.2f;
        f.Begin(pLevel);
        for (int i = 0; i < 40; ++i)
        {
            const float u = 0.2f + 0.015f * float(i % 20);
            f.Dab(pLevel, 700, u, 0.5f, fRadius, 15.0f);
            if (i == 1)
            {
                EXPECT_FLOAT_EQ(b.m_fStrength, c.m_fStrength);
                if (c.m_fStrength == 100.0f)
                {
                    EXPECT_LE(b.m_fPlaneOffset, 0.1f * fRadius) << "Wax lifts its plane by a tenth of the radius at most";
                }
            }
        }
        b.EndStroke();
        float fMost = 0.0f;
        for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
            fMost = std::max(fMost, (pLevel->VertexPosition(v) - aBefore[v]).Length());
        EXPECT_TRUE(AllFinite(*pLevel));
        EXPECT_GT(fMost, 0.0f);
        if (c.m_fStrength < 1.0f)
        {
            EXPECT_LT(fMost, fRadius) << "a stroke's build-up ends below the held strength";
        }
    }
}

} // namespace kalvex::test
