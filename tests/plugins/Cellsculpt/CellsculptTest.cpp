// The voxel sketching brush in a scene of the recording services: its
// registration and tool, the first stroke's cube, dabs that add, carve and
// clip, the once-per-frame mesh rebuild, and the scene left clean when
// the brush goes.
#include "Cellsculpt/Cellsculpt.h"
#include "Cellsculpt/VoxelVolume.h"

#include "BrushConfiguration.h"
#include "Geometry.h"
#include "Plugin.h"
#include "Preferences.h"
#include "SubdivisionLevel.h"
#include "SurfacePoint.h"
#include "Transformation.h"
#include "foundation/MemoryAccount.h"
#include "interaction/UndoSteps.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/KernelState.h"
#include "objectmodel/OperationBuffer.h"
#include "scene/SceneTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

#include <cmath>
#include <memory>
#include <vector>

namespace kalvex::test {

namespace {

std::vector<BrushConfiguration *> CellsculptTools()
{
    std::vector<BrushConfiguration *> a;
    for (unsigned i = 0; i < BrushOperation::ConfigurationCount(); ++i)
        if (BrushOperation::Configuration(i)->OperationClass() == Cellsculpt::StaticClass())
            a.push_back(BrushOperation::Configuration(i));
    return a;
}

/// The geometries of the volume and the stamp, both made as "Volume 01" (the
/// scene renames a second one "Volume 2").
unsigned VolumeGeometryCount(const Scene &cScene)
{
    unsigned n = 0;
    for (unsigned g = 0; g < cScene.GeometryCount(); ++g)
        n += cScene.Geometry(g)->Name(nullptr).startsWith(QLatin1String("Volume ")) ? 1 : 0;
    return n;
}

std::vector<float> Field(const VoxelVolume &cVolume)
{
    std::vector<float> a;
    for (unsigned k = 0; k < 33; ++k)
        for (unsigned j = 0; j < 33; ++j)
            for (unsigned i = 0; i < 33; ++i)
                a.push_back(cVolume.Sample(i, j, k));
    return a;
}

/// The scene with a brush on the tool and a surface point to dab with anywhere.
struct BrushFixture : SceneFixture
{
    BrushFixture()
    {
        detail::SetTestMode(true);
        Cellsculpt::RegisterTools();
        detail::SetTestMode(false);
        m_pBrush = std::make_unique<Cellsculpt>();
        m_pBrush->SetActiveConfiguration(CellsculptTools().back());
    }
    ~BrushFixture() { m_pBrush.reset(); }

    /// A point on a one-triangle mesh whose first corner is p (world = local
    /// here).
    SurfacePoint PointAt(const Vector &p)
    {
        PlainMesh cMesh;
        cMesh.m_aPositions = {p, p + Vector(1.0f, 0.0f, 0.0f), p + Vector(0.0f, 1.0f, 0.0f)};
        cMesh.m_aFaces = {{0, 1, 2}};
        return SurfacePoint(AddGeometry(cMesh)->GetHighestLevel(), 0, 0);
    }
    void Dab(const Vector &p)
    {
        const SurfacePoint cPoint = PointAt(p);
        AxisAlignedBoundingBox cBox;
        m_pBrush->AddPatch(&cPoint, p, 0.0f, 1.0f, 1.0f, cBox);
    }

    std::unique_ptr<Cellsculpt> m_pBrush;
};

/// The distance of the volume's grid point (volume at the origin) from the
/// centre of the sphere of a dab at the integer world point p, which lies at p
/// + 16.5 per axis in the grid.
float DistanceToDabCentre(unsigned i, unsigned j, unsigned k, const Vector &p)
{
    return (Vector(float(i), float(j), float(k)) - p - Vector(16.5f, 16.5f, 16.5f)).Length();
}

bool InBox(unsigned i, unsigned j, unsigned k)
{
    return i >= 11 && i <= 21 && j >= 11 && j <= 21 && k >= 11 && k <= 21;
}

} // namespace

TEST(Cellsculpt, RegistersItsClassAndRecordAndOffersTheToolOnlyInTestMode)
{
    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("Cellsculpt"));
    ASSERT_EQ(pClass, Cellsculpt::StaticClass());
    EXPECT_EQ(pClass->Parent(0), BrushOperation::StaticClass());
    EXPECT_EQ(pClass->DisplayName(), QStringLiteral("Voxel Based Sketching Tools"));
    const Plugin *pRecord = nullptr;
    for (const Plugin &c : Plugin::s_aPlugins)
        if (c.m_sName == QLatin1String("Cell Sculpt"))
            pRecord = &c;
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->m_sDescription, QStringLiteral("Voxel Based Sketching Tool"));

    SceneFixture f;
    const size_t iBefore = CellsculptTools().size();
    pRecord->m_pInitialize();
    EXPECT_EQ(CellsculptTools().size(), iBefore) << "no tool outside test mode";
    detail::SetTestMode(true);
    pRecord->m_pInitialize();
    detail::SetTestMode(false);
    ASSERT_EQ(CellsculptTools().size(), iBefore + 1);
    const BrushConfiguration &c = *CellsculptTools().back();
    EXPECT_EQ(c.ID(), 0u);
    EXPECT_EQ(c.Name(), QStringLiteral("Pop/Push"));
    EXPECT_EQ(c.DisplayName(), QStringLiteral("Pop/Push"));
    EXPECT_EQ(c.Category(), QStringLiteral("Sketching"));
    EXPECT_EQ(c.DisplayCategory(), QStringLiteral("Sketching"));
    EXPECT_TRUE(c.ToolTip().isEmpty());

    Cellsculpt cBrush;
    cBrush.SetBrushSize(7.0f);
    cBrush.SetStrokeSmoothing(true, 3.0f);
    cBrush.SetActiveConfiguration(CellsculptTools().back());
    EXPECT_TRUE(cBrush.m_bRememberSize.Value());
    EXPECT_EQ(cBrush.BrushSize(), 2.0f);
    EXPECT_FALSE(cBrush.UsesStrokeSmoothing());
    EXPECT_TRUE(cBrush.ExecuteAndInvert()) << "a stroke is recorded for undo";
}

// The first stroke makes "Volume 01" with the 11-sample cube at grid points 11
// to 21, even when nothing is hit; a dab without a point changes nothing.
TEST(Cellsculpt, FirstStrokeCreatesTheCubeVolumeEvenWithoutAHit)
{
    BrushFixture f;
    EXPECT_EQ(f.m_pBrush->Volume(), nullptr);
    f.m_pBrush->BeginStroke(nullptr, BrushOperation::mNone, BrushOperation::ttDefault);
    AxisAlignedBoundingBox cBox;
    f.m_pBrush->AddPatch(nullptr, Vector(), 2.0f, 1.0f, 1.0f, cBox);
    f.m_pBrush->EndStroke();
    const VoxelVolume *pVolume = f.m_pBrush->Volume();
    ASSERT_NE(pVolume, nullptr);
    EXPECT_EQ(f.m_pBrush->Stamp(), nullptr);
    EXPECT_EQ(VolumeGeometryCount(*f.m_pScene), 1u);
    for (unsigned i = 0; i < 33; ++i)
        for (unsigned j = 0; j < 33; ++j)
            for (unsigned k = 0; k < 33; ++k)
                ASSERT_EQ(pVolume->Sample(i, j, k), InBox(i, j, k) ? 1.0f : -1.0f) << i << " " << j << " " << k;

    // A second stroke keeps the volume.
    f.m_pBrush->BeginStroke(nullptr, BrushOperation::mNone, BrushOperation::ttDefault);
    EXPECT_EQ(f.m_pBrush->Volume(), pVolume);
    f.m_pBrush->EndStroke();
}

// A dab of size 2 adds the samples within 2 of the clicked point; with the
// inverse modifier it turns every touched inside sample to −1; a dab near the
// border touches only the samples the grid has; a size below 1 changes nothing.
TEST(Cellsculpt, DabsAddCarveAndClipToTheGrid)
{
    struct Case
    {
        const char *m_pName;
        int m_iModifier;
        Vector m_cPoint;
        float m_fSize;
    };
    const Case aCases[] = {
        {"add outside the cube", 0, Vector(-9.0f, 2.0f, 0.0f), 2.0f},
        {"carve inside the cube", 2, Vector(1.0f, -2.0f, 3.0f), 2.0f},
        {"add at the border", 0, Vector(15.0f, -16.0f, 0.0f), 2.0f},
        {"carve at the border", 2, Vector(15.0f, -16.0f, 0.0f), 2.0f},
        {"add below size 1", 0, Vector(-9.0f, 2.0f, 0.0f), 0.5f},
        {"carve below size 1", 2, Vector(1.0f, -2.0f, 3.0f), 0.5f},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        BrushFixture f;
        f.m_pBrush->SetBrushSize(c.m_fSize);
        f.m_pBrush->BeginStroke(nullptr, BrushOperation::Modifier(c.m_iModifier), BrushOperation::ttDefault);
        const std::vector<float> aBefore = Field(*f.m_pBrush->Volume());
        f.Dab(c.m_cPoint);
        f.m_pBrush->EndStroke();
        const VoxelVolume &v = *f.m_pBrush->Volume();
        if (c.m_fSize < 1.0f)
        {
            EXPECT_EQ(Field(v), aBefore);
            EXPECT_EQ(f.m_pBrush->Stamp(), nullptr);
            continue;
        }
        ASSERT_NE(f.m_pBrush->Stamp(), nullptr);
        unsigned iTouched = 0;
        for (unsigned i = 0; i < 33; ++i)
            for (unsigned j = 0; j < 33; ++j)
                for (unsigned k = 0; k < 33; ++k)
                {
                    const Vector q = Vector(float(i), float(j), float(k)) - c.m_cPoint;
                    const bool bInStamp =
                        q.x >= 0.0f && q.x <= 32.0f && q.y >= 0.0f && q.y <= 32.0f && q.z >= 0.0f && q.z <= 32.0f;
                    const float fStamp = 2.0f - DistanceToDabCentre(i, j, k, c.m_cPoint);
                    const float fBox = InBox(i, j, k) ? 1.0f : -1.0f;
                    float fExpected = fBox;
                    if (bInStamp && c.m_iModifier != 2)
                        fExpected = std::max(fBox, fStamp);
                    else if (bInStamp && fStamp > 0.0f && fBox >= 0.0f)
                        fExpected = -1.0f;
                    iTouched += bInStamp && fStamp > 0.0f ? 1 : 0;
                    ASSERT_NEAR(v.Sample(i, j, k), fExpected, 1e-5f) << i << " " << j << " " << k;
                }
        EXPECT_GT(iTouched, 0u);
    }
}

// Positions of the other grid just below 0 lie outside it: they must not read
// cell 0.
TEST(Cellsculpt, UnionSkipsPositionsBelowTheOtherGrid)
{
    SceneFixture f;
    std::unique_ptr<VoxelVolume> pVolume = VoxelVolume::CreateBoxVolume(Vector(0.0f, 0.0f, 0.0f), 0, 0, 0);
    std::unique_ptr<VoxelVolume> pOther = VoxelVolume::CreateBoxVolume(Vector(0.5f, 0.0f, 0.0f), 0, 0, 0);
    ASSERT_TRUE(pVolume && pOther);
    pOther->SetSample(0, 0, 0, 1.0f);
    pVolume->Union(*pOther);
    EXPECT_EQ(pVolume->Sample(0, 0, 0), -1.0f) << "(-0.5, 0, 0) is outside the other grid";
    EXPECT_EQ(pVolume->Sample(1, 0, 0), 1.0f) << "(0.5, 0, 0) lies in its cell 0";
    pVolume->RemoveFromScene();
    pOther->RemoveFromScene();
}

// The render event rebuilds the mesh once after a change and not again until
// the next one; the mesh shows the added sphere around the clicked point.
TEST(Cellsculpt, RenderEventRebuildsTheMeshOnlyWhenChanged)
{
    BrushFixture f;
    f.m_pBrush->BeginStroke(nullptr, BrushOperation::mNone, BrushOperation::ttDefault);
    SubdivisionLevel *pLevel = f.m_pBrush->Volume()->Level();
    ASSERT_NE(pLevel, nullptr);
    EXPECT_EQ(pLevel->FaceCount(), 0u) << "the dab does not build the mesh";
    Kernel()->m_eDrawOverlays.Trigger();
    const unsigned iCubeFaces = pLevel->FaceCount();
    EXPECT_GT(iCubeFaces, 0u);
    EXPECT_FALSE(f.m_pBrush->Volume()->IsDirty());

    pLevel->SetFaceCount(0);
    Kernel()->m_eDrawOverlays.Trigger();
    EXPECT_EQ(pLevel->FaceCount(), 0u) << "no rebuild without a change";

    const Vector p(-9.0f, 2.0f, 0.0f);
    f.Dab(p);
    f.Dab(p + Vector(0.0f, 0.0f, 1.0f));
    f.m_pBrush->EndStroke();
    EXPECT_EQ(pLevel->FaceCount(), 0u);
    Kernel()->m_eDrawOverlays.Trigger();
    EXPECT_GT(pLevel->FaceCount(), iCubeFaces);
    unsigned iNearDab = 0;
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        iNearDab += (pLevel->VertexPosition(v) - p).Length() < 3.0f ? 1 : 0;
    EXPECT_GT(iNearDab, 0u) << "the sphere shows around the clicked point";
    EXPECT_EQ(f.m_pBrush->Stamp()->Level()->FaceCount(), 0u) << "the stamp's mesh stays empty";
}

// A volume that cannot be allocated is not made: one log line and a heads-up message say
// why, and the strokes and dabs do nothing.
TEST(Cellsculpt, WithoutMemoryForTheVolumeTheBrushSaysSoAndDoesNothing)
{
    BrushFixture f;
    LogCapture cLog;
    const uint64_t iLimit = detail::MemoryLimit();
    detail::SetMemoryLimit(detail::RegisteredMemoryTotal() + 1000);
    f.m_pBrush->BeginStroke(nullptr, BrushOperation::mNone, BrushOperation::ttDefault);
    f.Dab(Vector(0.0f, 0.0f, 0.0f));
    f.m_pBrush->EndStroke();
    detail::SetMemoryLimit(iLimit);
    EXPECT_EQ(f.m_pBrush->Volume(), nullptr);
    EXPECT_EQ(f.m_pBrush->Stamp(), nullptr);
    EXPECT_EQ(VolumeGeometryCount(*f.m_pScene), 0u);
    EXPECT_EQ(cLog.Text().count(QStringLiteral("Not enough memory for the voxel volume.")), 1);
    ASSERT_EQ(f.m_cServices.m_cInterface.m_aHUDMessages.size(), 1u);
    EXPECT_EQ(f.m_cServices.m_cInterface.m_aHUDMessages[0].m_aTexts[0],
              QStringLiteral("Not enough memory for the voxel volume."));
    Kernel()->m_eDrawOverlays.Trigger();

    // With memory again, the next stroke makes it.
    f.m_pBrush->BeginStroke(nullptr, BrushOperation::mNone, BrushOperation::ttDefault);
    EXPECT_NE(f.m_pBrush->Volume(), nullptr);
    f.m_pBrush->EndStroke();
}

// A scene replaced while the tool is chosen takes the volumes' geometries with it: the
// brush then neither touches nor deletes them, and its next stroke starts a new volume in the
// new scene.
TEST(Cellsculpt, ANewSceneTakesTheVolumesAndTheNextStrokeStartsAgain)
{
    BrushFixture f;
    f.m_pBrush->BeginStroke(nullptr, BrushOperation::mNone, BrushOperation::ttDefault);
    f.Dab(Vector(0.0f, 0.0f, 0.0f));
    f.m_pBrush->EndStroke();
    delete f.m_pScene;
    f.m_pScene = new XScene();
    detail::MakeSceneCurrent(f.m_pScene);
    Kernel()->m_eDrawOverlays.Trigger();

    f.m_pBrush->BeginStroke(nullptr, BrushOperation::mNone, BrushOperation::ttDefault);
    f.Dab(Vector(-9.0f, 2.0f, 0.0f));
    f.m_pBrush->EndStroke();
    ASSERT_NE(f.m_pBrush->Volume(), nullptr);
    EXPECT_EQ(f.m_pBrush->Volume()->Sample(16, 16, 16), 1.0f) << "a new cube";
    EXPECT_EQ(f.m_pBrush->Volume()->Sample(16, 16, 16 + 1), 1.0f);
    EXPECT_EQ(VolumeGeometryCount(*f.m_pScene), 2u);
    Kernel()->m_eDrawOverlays.Trigger();
    EXPECT_GT(f.m_pBrush->Volume()->Level()->FaceCount(), 0u);
    f.m_pBrush.reset();
    EXPECT_EQ(VolumeGeometryCount(*f.m_pScene), 0u);
}

// Undoing the stroke that made the volume leaves the scene as it was before it, without the
// volume or the stamp; redo brings the volume back with the stroke's samples, and a stroke
// after the undo starts a new volume. Undoing a later stroke keeps the volume.
TEST(Cellsculpt, UndoOfTheFirstStrokeTakesItsVolumeOutOfTheScene)
{
    BrushFixture f;
    // The histories live in the preferences' temporary folder.
    QTemporaryDir cTemporary;
    Preferences cPreferences;
    cPreferences.temppath.SetValue(cTemporary.path(), Attribute::tfSilent);
    detail::InterfaceServices cHistory;
    detail::InterfaceServices *pPrevious = detail::InterfaceServices::Install(&cHistory);
    detail::UndoBuffers cBuffers{cHistory.UndoBuffer(), cHistory.RedoBuffer()};
    ASSERT_TRUE(cBuffers.m_pUndo && cBuffers.m_pRedo);
    const auto Stroke = [&](const Vector &p, BrushOperation::Modifier eModifier = BrushOperation::mNone) {
        f.m_pBrush->BeginStroke(nullptr, eModifier, BrushOperation::ttDefault);
        f.Dab(p);
        f.m_pBrush->EndStroke();
    };
    const auto Replay = [&](OperationBuffer &cSource) {
        ASSERT_FALSE(cSource.IsEmpty());
        detail::ReplayOperations(cBuffers, cSource);
    };

    Stroke(Vector(6.0f, 0.0f, 0.0f));
    ASSERT_EQ(VolumeGeometryCount(*f.m_pScene), 2u);
    const std::vector<float> aAfter = Field(*f.m_pBrush->Volume());
    Replay(*cBuffers.m_pUndo);
    EXPECT_EQ(VolumeGeometryCount(*f.m_pScene), 0u) << "the undo left the stroke's volume or stamp";

    Replay(*cBuffers.m_pRedo);
    ASSERT_EQ(VolumeGeometryCount(*f.m_pScene), 1u) << "the redo brings the volume back";
    EXPECT_EQ(Field(*f.m_pBrush->Volume()), aAfter);
    ASSERT_NE(f.m_pBrush->Volume()->Transformation(), nullptr);
    EXPECT_EQ(f.m_pBrush->Volume()->Transformation()->Scale().x, f.m_pBrush->GridStep());
    Replay(*cBuffers.m_pUndo);
    EXPECT_EQ(VolumeGeometryCount(*f.m_pScene), 0u);

    Stroke(Vector(-6.0f, 0.0f, 0.0f));
    EXPECT_EQ(VolumeGeometryCount(*f.m_pScene), 2u);
    EXPECT_EQ(f.m_pBrush->Volume()->Sample(16 + 6, 16, 16), -1.0f) << "a new volume, without the undone dab";
    // A carve in the middle of the cube.
    const std::vector<float> aCube = Field(*f.m_pBrush->Volume());
    Stroke(Vector(0.0f, 0.0f, 0.0f), BrushOperation::Modifier(Cellsculpt::s_iInvertModifier));
    ASSERT_NE(Field(*f.m_pBrush->Volume()), aCube);
    Replay(*cBuffers.m_pUndo);
    EXPECT_EQ(Field(*f.m_pBrush->Volume()), aCube);
    EXPECT_EQ(VolumeGeometryCount(*f.m_pScene), 2u) << "a later stroke's undo keeps the volume";
    detail::InterfaceServices::Install(pPrevious);
}

// The volume and the last stamp leave the scene with the brush.
TEST(Cellsculpt, DeletingTheBrushTakesItsVolumesOutOfTheScene)
{
    BrushFixture f;
    f.m_pBrush->BeginStroke(nullptr, BrushOperation::mNone, BrushOperation::ttDefault);
    f.Dab(Vector(0.0f, 0.0f, 0.0f));
    f.Dab(Vector(1.0f, 0.0f, 0.0f));
    f.m_pBrush->EndStroke();
    EXPECT_EQ(VolumeGeometryCount(*f.m_pScene), 2u) << "the volume and the last stamp";
    f.m_pBrush.reset();
    EXPECT_EQ(VolumeGeometryCount(*f.m_pScene), 0u);
}

} // namespace kalvex::test
