// The joint creation tool on generated cylinders and a plane in front of a real camera, with
// the picking plug-in and the real undo history: immediate creation, the ring search, the
// weights at release against their analytic ramp, the influence limit, mirror pairs, the
// one-joint rule and deletion.
#include "PosingFixture.h"
#include "RovezTestSupport.h"
#include "SizedView.h"

#include "MirrorConfiguration.h"
#include "Picker.h"
#include "Rovez/BoneCreator.h"
#include "Rovez/Displayer.h"
#include "Rovez/WeightPainter.h"
#include "../Bakeworks/PickingPlugin.h"
#include "render/XCamera.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// The side of the standard mesh has 16 * 24 = 384 quads. A ring of 16 faces is then well below the
// fifth of the faces that the ring search allows (76 here), so the tests that expect a ring can
// find one.
constexpr unsigned s_iAround = 16;
constexpr unsigned s_iAlong = 24;

/// The quad cylinder with each quad split into two triangles.
PlainMesh Triangulated(const PlainMesh &cQuads)
{
    PlainMesh m;
    m.m_aPositions = cQuads.m_aPositions;
    for (const auto &f : cQuads.m_aFaces)
    {
        // Quad f becomes triangles 2f and 2f + 1, in that order, so a test can name the first half
        // of a quad as 2 * f.
        m.m_aFaces.push_back({f[0], f[1], f[2]});
        m.m_aFaces.push_back({f[0], f[2], f[3]});
    }
    return m;
}

/// A mesh 40 units in front of a camera at the origin, placed so that local y = 12.5 shows
/// at the view's centre height; the joint display and the real undo history.
struct CreatorScene
{
    // The mesh goes to z = -40 unrotated and unscaled. A local offset along y is therefore the
    // same offset in the world, which the drags below rely on.
    explicit CreatorScene(const PlainMesh &cMesh = ClosedCylinder(s_iAround, s_iAlong),
                          const Vector &cPlace = Vector(0.0f, -12.5f, -40.0f))
    {
        LoadPickingPlugin();
        m_pPreferences->temppath.SetValue(m_cTemporary.path(), Attribute::tfSilent);
        m_cScene.m_pScene->AddCamera(m_pCamera);
        m_cScene.m_pScene->SetActiveCamera(m_pCamera);
        m_pGeometry = m_cScene.AddGeometry(cPlace, Vector(), Vector(1, 1, 1), cMesh);
        m_pLevel = m_pGeometry->LowestLevel();
        m_pLevel->RecalculateAdjacency(true);
        // The tools reach the joint display through this static pointer, so it has to be set
        // before a test makes its BoneCreator.
        Skeleton::s_pDisplayer = &m_cDisplay;
    }
    // These pointers are static and outlive the scene. The body runs before the members are
    // destroyed, so they are cleared while the display and the history still exist. A test that
    // drives the tool by hand also leaves the current sample pointing at its own local
    // SurfacePoint, and that is dropped here too.
    ~CreatorScene()
    {
        BrushOperation::CurrentSample().m_pSurfacePoint = nullptr;
        Skeleton::s_pDisplayer = nullptr;
        Skeleton::s_pActiveSkeleton = nullptr;
        detail::InterfaceServices::Install(m_pPrevious);
    }
    CreatorScene(const CreatorScene &) = delete;
    CreatorScene &operator=(const CreatorScene &) = delete;

    // The mean of the face's three or four corners in the mesh's local space. It works on both
    // quad and triangle levels; pass it through World() before comparing it with a joint or
    // projecting it.
    Vector Centroid(unsigned iFace) const
    {
        Vector c;
        const unsigned n = m_pLevel->SideCount();
        for (unsigned k = 0; k < n; ++k)
            c += m_pLevel->VertexPosition(n == 4 ? m_pLevel->QuadIndex(iFace, k) : m_pLevel->TriangleIndex(iFace, k));
        return c / n;
    }
    Vector World(const Vector &cLocal) const { return m_pGeometry->Transformation()->TransformToWorld(cLocal, 1.0f); }
    // Turns a projected position, -1 to 1 with y up, into a fraction of the view, 0 to 1 with y
    // down. The view centre (0, 0) gives (0.5, 0.5) and the top edge, y = 1, gives 0. MouseMove
    // takes these fractions.
    QPointF Fraction(const Vector &cWorld) const
    {
        const Vector p = m_pCamera->Project(cWorld);
        return QPointF((p.x + 1.0) * 0.5, (1.0 - p.y) * 0.5);
    }
    /// The brush framework's side of a stroke: the press on the face (and, given, on its mirror
    /// face), then one move per point dragged to (world points at the pick's depth), each
    /// followed by its mirror move, then the release.
    void Stroke(BoneCreator &cTool, unsigned iFace, const std::vector<Vector> &aDrag, int iMirrorFace = -1)
    {
        // Entry 0 is the clicked side, entry 1 the mirror side. Entry 1 is filled and used only
        // when a mirror face is given.
        SurfacePoint p[2];
        p[0].Fill(m_pLevel, iFace, Centroid(iFace), true);
        if (iMirrorFace >= 0)
            p[1].Fill(m_pLevel, unsigned(iMirrorFace), Centroid(unsigned(iMirrorFace)), true);
        AxisAlignedBoundingBox cDirty;
        // The tool gets the surface point and the side through this shared sample, not through the
        // arguments of MouseMove, so it must be up to date before each move.
        BrushOperation::StrokeSample &s = BrushOperation::CurrentSample();
        cTool.BeginStroke(m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
        // Both sides get the same view position; what tells them apart is the sample: the point,
        // the mirrored flag and the side number 0 or 1.
        auto Move = [&](const QPointF &c) {
            for (int i = 0; i < (iMirrorFace >= 0 ? 2 : 1); ++i)
            {
                s.m_pSurfacePoint = &p[i];
                s.m_bMirrored = i == 1;
                s.m_iSide = unsigned(i);
                cTool.MouseMove(float(c.x()), float(c.y()), 1.0f, 0.0f, cDirty);
            }
        };
        // There is no separate press call: the first move after BeginStroke, made at the pick
        // itself, stands for the click. With an empty drag list the stroke is a plain click.
        const Vector cPick = p[0].WorldPosition();
        Move(Fraction(cPick));
        for (const Vector &d : aDrag)
            Move(Fraction(d));
        cTool.EndStroke();
        // The points live on this function's stack, so the shared sample must not keep their
        // address. The flag and side go back to the unmirrored state for the next stroke.
        s.m_pSurfacePoint = nullptr;
        s.m_bMirrored = false;
        s.m_iSide = 0;
    }
    // Passing false only looks the skeleton up, so this can be null before the first joint exists.
    // Passing true, as the influence limit test does, makes one.
    Skeleton *SkeletonOfMesh() const { return Skeleton::ByMesh(m_pLevel, false); }
    MeshBoneData *Data() const
    {
        // The 0u picks the overload that takes a position and finds an existing child. Passing
        // true instead also makes the child when there is none, which would spoil a test for its
        // absence.
        return dynamic_cast<MeshBoneData *>(m_pLevel->ChildByClass(MeshBoneData::StaticClass(), 0u));
    }
    int JointCount() const
    {
        // Index 0 is the root and is not counted. A deleted joint leaves a null slot in the list,
        // so null entries are skipped, and a mesh without a skeleton counts as zero joints.
        const Skeleton *pSkeleton = SkeletonOfMesh();
        int n = 0;
        if (pSkeleton)
            for (const Bone *pBone : pSkeleton->m_aBones)
                n += pBone && pBone->m_iIndex > 0;
        return n;
    }
    // The pivot is stored in the space of the skeleton's own transformation node, not the mesh's.
    // The joint must exist, so callers check JointCount() or the selected bone first.
    Vector JointWorld(int iJoint) const
    {
        const Skeleton *pSkeleton = SkeletonOfMesh();
        return pSkeleton->TransformationNode()->TransformToWorld(pSkeleton->Bone(uint8_t(iJoint))->Pivot(), 1.0f);
    }
    // Replays the newest step from the undo buffer. The redo buffer is handed over as well, so
    // that Redo() can bring the step back. An ASSERT in a helper leaves only the helper, so on an
    // empty buffer the test itself runs on.
    void Undo()
    {
        detail::UndoBuffers c{m_cHistory.UndoBuffer(), m_cHistory.RedoBuffer()};
        ASSERT_FALSE(c.m_pUndo->IsEmpty());
        detail::ReplayOperations(c, *c.m_pUndo);
    }
    void Redo()
    {
        detail::UndoBuffers c{m_cHistory.UndoBuffer(), m_cHistory.RedoBuffer()};
        ASSERT_FALSE(c.m_pRedo->IsEmpty());
        detail::ReplayOperations(c, *c.m_pRedo);
    }

    SceneFixture m_cScene;
    QTemporaryDir m_cTemporary;
    std::unique_ptr<Preferences> m_pPreferences = std::make_unique<Preferences>();
    detail::InterfaceServices m_cHistory;
    // Depends on the order of declaration: m_cHistory above is already built, and the constructor
    // body that fills the scene has not run yet, so that work already sees this history. The
    // services that were in place are kept for the destructor to put back.
    detail::InterfaceServices *m_pPrevious = detail::InterfaceServices::Install(&m_cHistory);
    SizedView m_cView;
    XCamera *m_pCamera = new XCamera();
    Displayer m_cDisplay;
    XGeometry *m_pGeometry = nullptr;
    SubdivisionLevel *m_pLevel = nullptr;
};

/// The front face of ring 12 (y 12 to 13) left of the symmetry plane x = 0, and faces along it.
constexpr unsigned FaceAt(unsigned iRing, unsigned iSegment) { return iRing * s_iAround + iSegment; }
// Face 12 * 16 + 3 = 195. Segments 3 and 4 touch the symmetry plane from either side, so segment k
// mirrors to 7 - k: 1 pairs with 6, and 3 with 4.
constexpr unsigned s_iFrontFace = FaceAt(12, 3);

// The values are set with no flags, not with tfSilent, so the tool is told of the change as it
// would be for a user's choice.
void SetMode(BoneCreator &cTool, int iWeights, int iPlacement)
{
    cTool.m_iWeights.SetValue(iWeights, 0);
    cTool.m_iPlacement.SetValue(iPlacement, 0);
}

void Mirror(BoneCreator &cTool, int iMode)
{
    MirrorConfiguration c;
    c.SetMirrorMode(iMode);
    cTool.SetMirrorConfig(c);
}

} // namespace

TEST(BoneCreator, ConstructionShowsTheToolsSettingsInOrder)
{
    CreatorScene s;
    BoneCreator cTool;
    EXPECT_EQ(cTool.Node::StringID(), QStringLiteral("Create Joint"));
    struct Row
    {
        const Attribute *m_pAttribute;
        const char *m_pName;
        int m_iIndex;
    };
    // Index 1 is missing from these rows because the mirror settings hold it; they are checked on
    // their own below.
    for (const Row &r : {Row{&cTool.m_bOneJoint, "One joint at a time", 0}, Row{&cTool.m_iPlacement, "Placement", 2},
                         Row{&cTool.m_iWeights, "Weights", 3}})
    {
        EXPECT_EQ(r.m_pAttribute->Name(), QString::fromLatin1(r.m_pName));
        EXPECT_EQ(r.m_pAttribute->Index(), r.m_iIndex) << r.m_pName;
        EXPECT_TRUE(r.m_pAttribute->Visible()) << r.m_pName;
    }
    EXPECT_EQ(cTool.m_cMirrorConfig.Index(), 1);
    EXPECT_FALSE(cTool.m_bOneJoint.Value());
    EXPECT_EQ(cTool.m_iPlacement.Value(), BoneCreator::pInterior);
    EXPECT_EQ(cTool.m_iWeights.Value(), BoneCreator::wmAutomatic);
    EXPECT_EQ(cTool.m_iWeights.ItemCount(), 4u);
    EXPECT_EQ(cTool.m_iWeights.Item(3), QStringLiteral("Click and Paint"));
    EXPECT_EQ(cTool.m_iPlacement.Item(1), QStringLiteral("Surface"));
    EXPECT_TRUE(cTool.m_pFalloff.Visible());
    EXPECT_FALSE(cTool.m_bInverted.Visible());
    EXPECT_FALSE(cTool.m_pKeyboard.Visible());
    // The tool's hidden keyboard attribute mirrors the kernel's. That is the route by which the
    // Ctrl and Delete tests reach the tool: they set the kernel's event and never call the tool
    // directly.
    EXPECT_EQ(cTool.m_pKeyboard.Value(), Kernel()->m_pKeyboardEvent.Value());
    ASSERT_NE(cTool.Painter(), nullptr);
    EXPECT_TRUE(cTool.HasCustomCursor());
    // In this mode the stroke belongs to the weight brush, so the tool gives up its own cursor.
    SetMode(cTool, BoneCreator::wmClickAndPaint, BoneCreator::pSurface);
    EXPECT_FALSE(cTool.HasCustomCursor());
}

namespace {

/// Stores the tool as a file of the given class version of its own would hold it.
class VersionedWriter : public RecordWriter
{
public:
    explicit VersionedWriter(int iVersion) : m_iVersion(iVersion) {}
    // Only the tool's own class reports the chosen version. The base classes keep their real ones,
    // so the three records can differ only in what BoneCreator itself writes.
    int ClassVersion(const ClassDesc *pClass) const override
    {
        return pClass == BoneCreator::StaticClass() ? m_iVersion : RecordWriter::ClassVersion(pClass);
    }

private:
    int m_iVersion;
};

} // namespace

TEST(BoneCreator, StoredSettingsFollowTheClassVersion)
{
    CreatorScene s;
    BoneCreator cStored;
    // Each stored value differs from its default, so a value that is read back can be told from
    // one that was left alone.
    cStored.m_bOneJoint.SetValue(true, Attribute::tfSilent);
    cStored.m_iPlacement.SetValue(BoneCreator::pSurface, Attribute::tfSilent);
    cStored.m_iWeights.SetValue(BoneCreator::wmTopology, Attribute::tfSilent);
    Mirror(cStored, 0);
    QByteArray aRecords[3];
    for (int v = 0; v < 3; ++v)
    {
        VersionedWriter cOut(v);
        cStored.Serialize(cOut);
        aRecords[v] = cOut.m_aBytes;
    }
    // Version 1 adds the switch and the placement, version 2 the weight mode, each at the end.
    EXPECT_TRUE(aRecords[1].startsWith(aRecords[0]));
    // The prefix checks matter for old files: a new field may only be appended. One inserted
    // earlier would shift what a reader of an older version expects.
    EXPECT_TRUE(aRecords[2].startsWith(aRecords[1]));
    int32_t iWeights = -1;
    // Version 2 adds exactly one 32-bit integer. The size is asserted first because the copy below
    // reads four bytes from the end of the shorter record.
    ASSERT_EQ(aRecords[2].size() - aRecords[1].size(), 4);
    std::memcpy(&iWeights, aRecords[2].constData() + aRecords[1].size(), 4);
    EXPECT_EQ(iWeights, BoneCreator::wmTopology);
    EXPECT_GT(aRecords[1].size(), aRecords[0].size());

    // Read back, each version gives what it holds and leaves the rest at the defaults.
    std::vector<std::pair<QString, int32_t>> aBase;
    // Collects the real versions of the base classes by following the first parent upwards. The
    // tool's own entry is added per pass, so only its version changes between reads.
    for (const ClassDesc *pClass = BoneCreator::StaticClass()->Parent(0); pClass; pClass = pClass->Parent(0))
        aBase.emplace_back(pClass->Name(), pClass->FileVersion());
    for (int v = 0; v < 3; ++v)
    {
        SCOPED_TRACE(v);
        auto aClasses = aBase;
        aClasses.emplace_back(QStringLiteral("BoneCreator"), v);
        // The stored mirror mode is 0, so the display starts with the opposite state; otherwise
        // the last check would pass even if reading never touched it.
        s.m_cDisplay.m_bMirror = true;
        BoneCreator cRead;
        const ReadOutcome cOutcome = ReadRecord(cRead, aRecords[v], aClasses);
        EXPECT_FALSE(cOutcome.m_bRaised);
        EXPECT_TRUE(cOutcome.m_bRestIntact);
        EXPECT_EQ(cRead.m_bOneJoint.Value(), v >= 1);
        EXPECT_EQ(cRead.m_iPlacement.Value(), v >= 1 ? BoneCreator::pSurface : BoneCreator::pInterior);
        EXPECT_EQ(cRead.m_iWeights.Value(), v >= 2 ? BoneCreator::wmTopology : BoneCreator::wmAutomatic);
        EXPECT_FALSE(s.m_cDisplay.m_bMirror) << "the display follows the stored mirror";
    }
}

TEST(BoneCreator, AClickCreatesAJointOnTheSurfaceOrInsideTheLimb)
{
    for (const int iPlacement : {int(BoneCreator::pSurface), int(BoneCreator::pInterior)})
    {
        SCOPED_TRACE(iPlacement);
        CreatorScene s;
        BoneCreator cTool;
        SetMode(cTool, BoneCreator::wmNone, iPlacement);
        // An empty drag is a press and a release on the same spot. With the weight mode wmNone
        // that is enough to create a joint.
        s.Stroke(cTool, s_iFrontFace, {});
        ASSERT_EQ(s.JointCount(), 1);
        const Skeleton *pSkeleton = s.SkeletonOfMesh();
        ASSERT_NE(pSkeleton->m_pSelectedBone, nullptr);
        const int iJoint = pSkeleton->m_pSelectedBone->m_iIndex;
        const Vector cPick = s.World(s.Centroid(s_iFrontFace));
        const Vector cJoint = s.JointWorld(iJoint);
        if (iPlacement == BoneCreator::pSurface)
            EXPECT_LT((cJoint - cPick).Length(), 1e-4f);
        else
        {
            // On the view ray through the pick, halfway to the far wall: near the axis.
            const Vector cRay = cPick.Normalized();
            // The camera stands at the world origin, so the normalized position of a point is the
            // direction of the view ray through it. Equal directions mean the joint moved only in
            // depth and still appears under the cursor.
            EXPECT_LT(((cJoint.Normalized()) - cRay).Length(), 1e-4f);
            const Vector cLocal = s.m_pGeometry->Transformation()->TransformToLocal(cJoint, 1.0f);
            // The cylinder's axis is local x = z = 0, so this is the distance from the axis. The
            // tolerance is loose because the ray enters through a face slightly beside the middle,
            // not through the axis itself.
            EXPECT_LT(std::hypot(cLocal.x, cLocal.z), 0.3f);
            // Finding the far wall needs a picker on the mesh. One made for the click must go
            // again, while one that was there before has to stay, as a later test checks.
            EXPECT_EQ(s.m_pLevel->ChildByClass(Picker::StaticClass(), 0u), nullptr) << "the picker made for it stays";
        }
        // No weights: every vertex keeps the root's.
        for (unsigned v = 0; v < s.m_pLevel->VertexCount(); ++v)
            ASSERT_FLOAT_EQ(s.Data()->VertexWeight(v, uint8_t(iJoint), true, true), 0.0f);
    }
}

TEST(BoneCreator, ClickAndPaintHandsTheDragToItsWeightBrush)
{
    CreatorScene s;
    BoneCreator cTool;
    SetMode(cTool, BoneCreator::wmClickAndPaint, BoneCreator::pSurface);
    SurfacePoint p;
    p.Fill(s.m_pLevel, s_iFrontFace, s.Centroid(s_iFrontFace), true);
    BrushOperation::CurrentSample().m_pSurfacePoint = &p;
    AxisAlignedBoundingBox cDirty;
    // The stroke is driven by hand because the state between the moves matters. The modifier and
    // trigger given here must arrive at the painter unchanged, since the painter gets its own
    // BeginStroke from the tool.
    cTool.BeginStroke(s.m_pLevel, BrushOperation::Modifier(2), BrushOperation::TriggerType(1));
    const QPointF c = s.Fraction(p.WorldPosition());
    cTool.MouseMove(float(c.x()), float(c.y()), 1.0f, 0.0f, cDirty);
    ASSERT_EQ(s.JointCount(), 1) << "the click creates the joint";
    EXPECT_TRUE(cTool.Painter()->m_bStroke);
    EXPECT_EQ(cTool.Painter()->CurrentModifier(), BrushOperation::Modifier(2));
    EXPECT_EQ(cTool.Painter()->CurrentTriggerType(), BrushOperation::TriggerType(1));
    // A zero pivot means that the display shows no joint in the making: the joint already exists
    // and the rest of the drag only paints.
    EXPECT_EQ(s.m_cDisplay.m_vNewJointPivot[0], Vector());
    cTool.MouseMove(float(c.x()), float(c.y() - 0.01), 1.0f, 0.0f, cDirty);
    cTool.EndStroke();
    EXPECT_FALSE(cTool.Painter()->m_bStroke);
    EXPECT_EQ(s.JointCount(), 1) << "the release creates nothing further";
}

TEST(BoneCreator, InteriorPlacementKeepsAPickerThatWasThere)
{
    CreatorScene s;
    // Passing true makes the picker in advance. The same pointer must be found after the click, so
    // a picker that was removed and made anew would fail too.
    auto *pPicker = dynamic_cast<Picker *>(s.m_pLevel->ChildByClass(Picker::StaticClass(), true));
    ASSERT_NE(pPicker, nullptr);
    BoneCreator cTool;
    SetMode(cTool, BoneCreator::wmNone, BoneCreator::pInterior);
    s.Stroke(cTool, s_iFrontFace, {});
    EXPECT_EQ(s.JointCount(), 1);
    EXPECT_EQ(s.m_pLevel->ChildByClass(Picker::StaticClass(), 0u), pPicker);
}

TEST(BoneCreator, RingSearchFollowsTheLimbAndFailsAtBordersAndLongWalks)
{
    struct Row
    {
        const char *m_pName;
        PlainMesh m_cMesh;
        unsigned m_iFace;
        int m_iWeights;
        bool m_bFound;
        int m_iRingLength;
    };
    // Splitting doubles the ring from 16 to 32 faces. Face 820 is in the middle of the 40 by 40
    // plane, where a walk meets a border instead of closing. The short cylinder has 64 faces, a
    // fifth of which is 12.8, so its ring of 16 is too long.
    const Row aRows[] = {
        {"quads, automatic", ClosedCylinder(s_iAround, s_iAlong), s_iFrontFace, BoneCreator::wmAutomatic, true, 16},
        {"quads, topology", ClosedCylinder(s_iAround, s_iAlong), s_iFrontFace, BoneCreator::wmTopology, true, 16},
        {"triangles, automatic", Triangulated(Cylinder(s_iAround, s_iAlong)), 2 * s_iFrontFace, BoneCreator::wmAutomatic,
         true, 32},
        {"triangles, topology", Triangulated(Cylinder(s_iAround, s_iAlong)), 2 * s_iFrontFace, BoneCreator::wmTopology,
         true, 32},
        {"a plane's border", Grid(40, 40), 20 * 40 + 20, BoneCreator::wmTopology, false, 0},
        {"a walk longer than a fifth of the faces", Cylinder(s_iAround, 4), FaceAt(2, 3), BoneCreator::wmAutomatic, false, 0},
    };
    for (const Row &r : aRows)
    {
        SCOPED_TRACE(r.m_pName);
        CreatorScene s(r.m_cMesh);
        BoneCreator cTool;
        SetMode(cTool, r.m_iWeights, BoneCreator::pSurface);
        const Vector cPick = s.World(s.Centroid(r.m_iFace));
        // The search is called directly, with the drag direction along the limb and side 0. The
        // mesh type decides between the two versions, as each follows its own kind of face.
        const bool bFound = s.m_pLevel->Type() == Topology::typeTriangle
                                ? cTool.FindTriangleLoop(s.m_pLevel, r.m_iFace, cPick, Vector(0, 1, 0), 0)
                                : cTool.FindQuadLoop(s.m_pLevel, r.m_iFace, cPick, Vector(0, 1, 0), 0);
        EXPECT_EQ(bFound, r.m_bFound);
        if (!r.m_bFound)
            continue;
        const QVector<unsigned> &aRing = cTool.m_aRingFaces[0];
        // Fatal on purpose: front() below needs a ring that is not empty.
        ASSERT_EQ(aRing.size(), r.m_iRingLength);
        EXPECT_EQ(aRing.front(), r.m_iFace);
        QSet<unsigned> aDistinct(aRing.begin(), aRing.end());
        EXPECT_EQ(aDistinct.size(), r.m_iRingLength) << "the ring closes on the clicked face";
        for (const unsigned f : aRing)
        {
            // Quads of ring 12 have their centre at y 12.5, the two triangle halves at about 12.33
            // and 12.67. The open range 12 to 13 takes these and no face of a neighbouring ring.
            const Vector c = s.Centroid(f);
            EXPECT_GT(c.y, 12.0f);
            EXPECT_LT(c.y, 13.0f);
        }
        // The seed lies three faces beyond the winning edge: ring 15.
        const Vector cSeed = s.Centroid(cTool.m_aSeedFace[0]);
        // For quads, three faces on from ring 12 gives a centre at y 15.5. Triangles advance in
        // uneven steps, hence a range two rings wide.
        EXPECT_GT(cSeed.y, 14.0f);
        EXPECT_LT(cSeed.y, 16.0f);
    }
}

TEST(BoneCreator, DragShowsTheRingAndReleaseWeightsTheLimbBeyondIt)
{
    CreatorScene s;
    BoneCreator cTool;
    SetMode(cTool, BoneCreator::wmAutomatic, BoneCreator::pInterior);
    const Vector cPick = s.World(s.Centroid(s_iFrontFace));
    // The length of the drag sets the ramp. From the pick at y 12.5 it runs from 8.5 to 16.5, so y
    // 12.5 gets 0.5 and y 14 gets 0.5 + 1.5 / 8 = 0.6875 before the falloff curve is applied.
    const float L = 4.0f;

    // While dragging the display shows the ring.
    SurfacePoint p;
    p.Fill(s.m_pLevel, s_iFrontFace, s.Centroid(s_iFrontFace), true);
    BrushOperation::CurrentSample().m_pSurfacePoint = &p;
    AxisAlignedBoundingBox cDirty;
    cTool.BeginStroke(s.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    const QPointF c0 = s.Fraction(cPick), c1 = s.Fraction(cPick + Vector(0, L, 0));
    cTool.MouseMove(float(c0.x()), float(c0.y()), 1.0f, 0.0f, cDirty);
    EXPECT_EQ(s.m_cDisplay.m_iCursorMode, 1);
    cTool.MouseMove(float(c1.x()), float(c1.y()), 1.0f, 0.0f, cDirty);
    // This has to be read before EndStroke, which clears the ring and resets the cursor mode.
    EXPECT_EQ(s.m_cDisplay.m_aLoopFaces[0].size(), qsizetype(s_iAround));
    EXPECT_EQ(s.m_cDisplay.m_pLoopMesh[0].Value(), s.m_pLevel);
    cTool.EndStroke();
    EXPECT_TRUE(s.m_cDisplay.m_aLoopFaces[0].isEmpty());
    EXPECT_EQ(s.m_cDisplay.m_iCursorMode, 0);

    ASSERT_EQ(s.JointCount(), 1);
    const int iJoint = s.SkeletonOfMesh()->m_pSelectedBone->m_iIndex;
    MeshBoneData *pData = s.Data();
    const Store<float> &F = cTool.FalloffData();
    for (unsigned v = 0; v < s.m_pLevel->VertexCount(); ++v)
    {
        // The ramp runs along the drag from 0 at L behind the pick to 1 at L beyond it.
        const float y = s.m_pLevel->VertexPosition(v).y;
        const float fRaw = std::clamp(0.5f + (y - 12.5f) / (2.0f * L), 0.0f, 1.0f);
        // The expected value goes through the tool's own remapping with the tool's own curve. The
        // test thus checks the ramp and its place on the mesh and does not depend on the shape of
        // the default falloff.
        QVector<float> aExpected{fRaw};
        BoneCreator::RemapWeights(aExpected, F);
        const float w = pData->VertexWeight(v, uint8_t(iJoint), true, true);
        ASSERT_TRUE(std::isfinite(w));
        if (y >= 12.5f + L)
            ASSERT_NEAR(w, 1.0f, 1e-5f) << "vertex " << v << " at y " << y;
        else if (y <= 12.5f - L)
            ASSERT_NEAR(w, 0.0f, 1e-5f) << "vertex " << v << " at y " << y;
        else
            ASSERT_NEAR(w, aExpected[0], 1e-4f) << "vertex " << v << " at y " << y;
    }
    // "Interior": on the view ray through the click, at the depth of the ring's centre.
    const Vector cJoint = s.JointWorld(iJoint);
    EXPECT_LT((cJoint.Normalized() - cPick.Normalized()).Length(), 1e-4f);
    // The mesh stands at z = -40, so the centre of the ring lies at that depth.
    EXPECT_NEAR(cJoint.z, -40.0f, 0.05f);

    // One undo step takes the joint and its weights away; redo brings them back.
    s.Undo();
    EXPECT_EQ(s.JointCount(), 0);
    s.Redo();
    EXPECT_EQ(s.JointCount(), 1);
}

TEST(BoneCreator, ReleasesThatCreateNothing)
{
    CreatorScene s;
    BoneCreator cTool;
    SetMode(cTool, BoneCreator::wmAutomatic, BoneCreator::pSurface);
    const Vector cPick = s.World(s.Centroid(s_iFrontFace));
    // The one drag point is the pick itself, so the drag has no direction to build a ramp along.
    // Unlike in wmNone, a click alone creates nothing in this mode.
    s.Stroke(cTool, s_iFrontFace, {cPick});
    EXPECT_EQ(s.JointCount(), 0) << "a drag that ends where it started";

    LogCapture cLog;
    // The drag ends at y 12.8, still inside the clicked ring that reaches from 12 to 13. The log
    // capture starts after the first stroke, so the single line counted belongs to this one.
    s.Stroke(cTool, s_iFrontFace, {cPick + Vector(0, 0.3f, 0)});
    EXPECT_EQ(s.JointCount(), 0) << "a drag shorter than the ring";
    EXPECT_EQ(cLog.Text().count(QStringLiteral("no joint created")), 1);
}

TEST(BoneCreator, WeightsAreCheckedAndRemappedSafely)
{
    // One value above the range, one below it and one that is not a number. Negative values are
    // not accepted in general: -1 is a marker that passes, -0.5 is not.
    for (const float w : {1.5f, -0.5f, std::nanf("")})
    {
        bool bRaised = false;
        // The error is thrown as a pointer and has to be discarded by whoever catches it, so a
        // plain catch block is used, which also allows a look at its contents.
        try
        {
            BoneCreator::CheckWeights({0.0f, 0.5f, -1.0f, 1.0f, w});
        }
        catch (Error *pError)
        {
            bRaised = true;
            EXPECT_EQ(pError->Message(), QStringLiteral("Weights error."));
            EXPECT_EQ(pError->Code(), Error::ecGeneral);
            EXPECT_STREQ(pError->Function(), "BoneCreator::EndStroke");
            pError->Discard();
        }
        EXPECT_TRUE(bRaised) << w;
    }
    EXPECT_NO_THROW(BoneCreator::CheckWeights({0.0f, 0.5f, -1.0f, 1.0f}));

    Store<float> aFlat;
    aFlat.SetItemCount(3);
    // A curve with the same value throughout has no range to scale by. The weight 0.25 must then
    // stay 0.25 and not turn into 0.5 or a non-finite number.
    aFlat[0] = aFlat[1] = aFlat[2] = 0.5f;
    QVector<float> aWeights{0.0f, 0.25f, -1.0f};
    BoneCreator::RemapWeights(aWeights, aFlat);
    EXPECT_EQ(aWeights, (QVector<float>{0.0f, 0.25f, 1.0f})) << "a flat curve leaves the ramp; the marker is full weight";
}

TEST(BoneCreator, TheInfluenceLimitRefusesAFifthJointAndChangesNothing)
{
    CreatorScene s;
    BoneCreator cTool;
    SetMode(cTool, BoneCreator::wmAutomatic, BoneCreator::pSurface);
    // Four joints side by side under the root; vertex 0 holds all four, with room left that
    // the new joint would take.
    Skeleton *pSkeleton = Skeleton::ByMesh(s.m_pLevel, true);
    auto *pData = dynamic_cast<MeshBoneData *>(s.m_pLevel->ChildByClass(MeshBoneData::StaticClass(), true));
    for (int i = 0; i < 4; ++i)
    {
        auto *pBone = new Bone(pSkeleton, -1);
        pBone->AddGeometry(s.m_pGeometry);
        pSkeleton->AddChild(pBone);
    }
    // One weight per vertex of the mesh. Only vertex 0 asks for the new joint, so the refusal can
    // come only from its full table.
    QVector<float> aWeights(int(s.m_pLevel->VertexCount()), 0.0f);
    aWeights[0] = 1.0f;
    // Without a user to answer, the warning box is a log line.
    const QString sWarning = QStringLiteral("Kalvex could not create the specified joint. No more than 4 joints can "
                                            "influence any one area of the model.");
    // The last slot of a full table names a joint like any other: the new joint still needs a
    // fifth slot on the vertex.
    for (const uint8_t iLast : {uint8_t(4), uint8_t(255)})
    {
        SCOPED_TRACE(int(iLast));
        // Four slots of 0.1 leave 0.6 unassigned. The refusal is thus about the number of slots
        // and not about a lack of free weight.
        pData->m_aVertexData[0] = Record({{1, 0.1f}, {2, 0.1f}, {3, 0.1f}, {iLast, 0.1f}});
        const QVector<MeshBoneData::VertexData> aBefore = pData->m_aVertexData;
        LogCapture cWarnings;
        EXPECT_FALSE(cTool.CheckInfluenceLimit(s.m_pLevel, aWeights));
        EXPECT_EQ(cWarnings.Text().count(sWarning), 1) << cWarnings.Text().toStdString();
        EXPECT_TRUE(cWarnings.Text().contains(QStringLiteral("Create Joint")));
        // The records are compared byte by byte, so even a mere reordering of the slots would
        // count as a change.
        EXPECT_TRUE(std::equal(aBefore.begin(), aBefore.end(), pData->m_aVertexData.begin(),
                               [](const auto &a, const auto &b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }));
    }

    // Elsewhere it passes; a vector of the wrong length is refused with a log line.
    aWeights[0] = 0.0f;
    // Vertex 100 holds none of the four joints and has free slots, so the same call passes.
    aWeights[100] = 0.5f;
    EXPECT_TRUE(cTool.CheckInfluenceLimit(s.m_pLevel, aWeights));
    LogCapture cLog;
    EXPECT_FALSE(cTool.CheckInfluenceLimit(s.m_pLevel, QVector<float>(3, 0.5f)));
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("do not fit")));
    EXPECT_FALSE(cLog.Text().contains(sWarning));
    cTool.m_bOneJoint.SetValue(true, 0);
    // Vertex 0 still has a full table and asks for weight again. It passes because in this mode
    // the new joint starts a skeleton of its own, so the old influences do not count against it.
    aWeights[0] = 0.5f;
    EXPECT_TRUE(cTool.CheckInfluenceLimit(s.m_pLevel, aWeights)) << "one joint at a time passes at once";
}

TEST(BoneCreator, MirrorSidesMakePartnersOrOneMergedJoint)
{
    {
        // Two clicks far apart: twins that are each other's partner, the first selected.
        CreatorScene s;
        BoneCreator cTool;
        SetMode(cTool, BoneCreator::wmNone, BoneCreator::pSurface);
        Mirror(cTool, 1);
        // Segments 1 and 6 are mirror images with four segments between them, far enough apart
        // that the two clicks are not merged.
        s.Stroke(cTool, FaceAt(12, 1), {}, int(FaceAt(12, 6)));
        ASSERT_EQ(s.JointCount(), 2);
        const Skeleton *pSkeleton = s.SkeletonOfMesh();
        const Bone *pFirst = pSkeleton->m_pSelectedBone;
        ASSERT_NE(pFirst, nullptr);
        // Checked before the index is cast to uint8_t below: an unpaired joint holds -1, which
        // would turn into 255.
        ASSERT_GT(pFirst->m_iMirrorIndex, 0);
        EXPECT_EQ(pSkeleton->Bone(uint8_t(pFirst->m_iMirrorIndex))->m_iMirrorIndex, pFirst->m_iIndex);
        EXPECT_LT((s.JointWorld(pFirst->m_iIndex) - s.World(s.Centroid(FaceAt(12, 1)))).Length(), 1e-4f);
    }
    {
        // Release with two sides far apart: two joints paired, the second joined to the first.
        CreatorScene s;
        BoneCreator cTool;
        SetMode(cTool, BoneCreator::wmAutomatic, BoneCreator::pSurface);
        Mirror(cTool, 1);
        const Vector cPick = s.World(s.Centroid(FaceAt(12, 1)));
        s.Stroke(cTool, FaceAt(12, 1), {cPick + Vector(0, 4, 0)}, int(FaceAt(12, 6)));
        ASSERT_EQ(s.JointCount(), 2);
        const Bone *pFirst = s.SkeletonOfMesh()->m_pSelectedBone;
        ASSERT_NE(pFirst, nullptr);
        EXPECT_GT(pFirst->m_iMirrorIndex, 0);
        s.Undo();
        EXPECT_EQ(s.JointCount(), 0) << "one undo step takes both";
    }
    {
        // A click on the symmetry plane: one joint with the larger weight of both sides.
        CreatorScene s;
        BoneCreator cTool;
        SetMode(cTool, BoneCreator::wmAutomatic, BoneCreator::pSurface);
        Mirror(cTool, 1);
        const Vector cPick = s.World(s.Centroid(FaceAt(12, 3)));
        // Segments 3 and 4 share the edge on the symmetry plane, so the two picks are close enough
        // to become one joint, placed midway between them.
        s.Stroke(cTool, FaceAt(12, 3), {cPick + Vector(0, 4, 0)}, int(FaceAt(12, 4)));
        ASSERT_EQ(s.JointCount(), 1);
        const Bone *pJoint = s.SkeletonOfMesh()->m_pSelectedBone;
        ASSERT_NE(pJoint, nullptr);
        EXPECT_EQ(pJoint->m_iMirrorIndex, -1);
        const Vector cMiddle = (s.World(s.Centroid(FaceAt(12, 3))) + s.World(s.Centroid(FaceAt(12, 4)))) * 0.5f;
        EXPECT_LT((s.JointWorld(pJoint->m_iIndex) - cMiddle).Length(), 1e-4f);
        // FaceAt serves here as a vertex number, 20 * 16 + 0 = 320, a vertex at y 20. The ramp
        // ends at 12.5 + 4 = 16.5, so the vertex has full weight.
        EXPECT_NEAR(s.Data()->VertexWeight(FaceAt(20, 0), uint8_t(pJoint->m_iIndex), true, true), 1.0f, 1e-5f);
    }
}

TEST(BoneCreator, OneJointAtATimeFixesTheMirrorAndStartsAFreshSkeleton)
{
    CreatorScene s;
    BoneCreator cTool;
    SetMode(cTool, BoneCreator::wmNone, BoneCreator::pSurface);
    Mirror(cTool, 1);
    // Switched on first, so the check below shows that the one-joint rule itself turns the
    // display's mirror off.
    s.m_cDisplay.m_bMirror = true;
    cTool.m_bOneJoint.SetValue(true, 0);
    EXPECT_EQ(cTool.MirrorConfig().MirrorMode(), 0);
    EXPECT_TRUE(cTool.m_cMirrorConfig.Const());
    EXPECT_FALSE(s.m_cDisplay.m_bMirror);

    s.Stroke(cTool, FaceAt(12, 1), {});
    const Skeleton *pFirst = s.SkeletonOfMesh();
    ASSERT_EQ(s.JointCount(), 1);
    // Even with the first skeleton active, the second click must not add to it.
    Skeleton::s_pActiveSkeleton = s.SkeletonOfMesh();
    s.Stroke(cTool, FaceAt(16, 1), {});
    EXPECT_EQ(s.JointCount(), 1) << "the new joint starts a skeleton of its own";
    // Numbering starts again with the new skeleton, so its joint is 1 as well. The position, not
    // the index, tells which of the two skeletons the mesh has, here and after the undo.
    EXPECT_LT((s.JointWorld(1) - s.World(s.Centroid(FaceAt(16, 1)))).Length(), 1e-4f);
    (void)pFirst;
    s.Undo();
    ASSERT_EQ(s.JointCount(), 1) << "one undo step gives back the old skeleton";
    EXPECT_LT((s.JointWorld(1) - s.World(s.Centroid(FaceAt(12, 1)))).Length(), 1e-4f);

    cTool.m_bOneJoint.SetValue(false, 0);
    EXPECT_FALSE(cTool.m_cMirrorConfig.Const());
}

TEST(BoneCreator, CtrlClickAndDeleteRemoveJoints)
{
    CreatorScene s;
    BoneCreator cTool;
    SetMode(cTool, BoneCreator::wmNone, BoneCreator::pSurface);
    s.Stroke(cTool, FaceAt(8, 3), {});
    s.Stroke(cTool, FaceAt(16, 3), {});
    ASSERT_EQ(s.JointCount(), 2);
    Skeleton *pSkeleton = s.SkeletonOfMesh();
    Skeleton::s_pActiveSkeleton = pSkeleton;
    ASSERT_NE(pSkeleton->m_pSelectedBone, nullptr);
    const int iSelected = pSkeleton->m_pSelectedBone->m_iIndex;

    KeyboardEventNotifier cKeys;
    // Sends one key state through the kernel. The event is set back to null so that the next call,
    // with the same address, is a change again, and no pointer to the local notifier stays behind.
    auto Keys = [&](int iModifiers, int iKey) {
        cKeys.m_iModifiers = iModifiers;
        cKeys.m_iKey = iKey;
        Kernel()->m_pKeyboardEvent.SetValue(&cKeys, 0);
        Kernel()->m_pKeyboardEvent.SetValue(nullptr, 0);
    };
    // Delete does nothing while another tool is the display's.
    s.m_cDisplay.m_pActiveBrush.SetValue(nullptr, Attribute::tfSilent);
    Keys(0, BoneCreator::s_iDeleteKey);
    EXPECT_EQ(s.JointCount(), 2);
    s.m_cDisplay.m_pActiveBrush.SetValue(&cTool, Attribute::tfSilent);
    Keys(0, BoneCreator::s_iDeleteKey);
    ASSERT_EQ(s.JointCount(), 1);
    // Deleting empties the slot and does not renumber, so the other joint keeps its index for the
    // second half of the test.
    EXPECT_EQ(pSkeleton->Bone(uint8_t(iSelected)), nullptr);
    s.Undo();
    EXPECT_EQ(s.JointCount(), 2);

    // Ctrl-click on the other joint deletes it.
    const int iOther = iSelected == 1 ? 2 : 1;
    // The cursor is put exactly on the projected joint, since the display decides by the mouse
    // position which joint a Ctrl-click means.
    const QPointF c = s.Fraction(s.JointWorld(iOther));
    s.m_cDisplay.SetMousePosition(float(c.x()), float(c.y()));
    ASSERT_NE(s.m_cDisplay.BoneUnderCursor(false), nullptr);
    Keys(Qt::ControlModifier, 0);
    EXPECT_EQ(s.m_cDisplay.m_iCursorMode, 5);
    // No move is sent: with Ctrl held over a joint, the stroke deletes it without needing a
    // surface point.
    cTool.BeginStroke(s.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    cTool.EndStroke();
    EXPECT_EQ(s.JointCount(), 1);
    EXPECT_EQ(pSkeleton->Bone(uint8_t(iOther)), nullptr);
    Keys(0, 0);
    EXPECT_EQ(s.m_cDisplay.m_iCursorMode, 0);
}

TEST(BoneCreator, AClickAtTheWorldOriginCounts)
{
    // The camera looks along -z from 40 units in front of the clicked face's centre, which
    // lies at the world origin.
    const PlainMesh cMesh = ClosedCylinder(s_iAround, s_iAlong);
    // The centre is worked out from the plain mesh because the scene takes its place at
    // construction, before there is a level to ask. Each of the four corners counts a quarter.
    Vector cCentre;
    for (const uint32_t v : cMesh.m_aFaces[s_iFrontFace])
        cCentre += cMesh.m_aPositions[v] * 0.25f;
    CreatorScene s(cMesh, -cCentre);
    s.m_pCamera->SetPosition(Vector(0.0f, 0.0f, 40.0f));
    s.m_pCamera->SetTarget(Vector(), Vector(0, 1, 0));
    ASSERT_LT(s.World(s.Centroid(s_iFrontFace)).Length(), 1e-5f);
    BoneCreator cTool;
    SetMode(cTool, BoneCreator::wmNone, BoneCreator::pSurface);
    // A zero vector is a real position here and must not be taken for "nothing picked", although
    // the display's pivot for a new joint uses zero as its empty value.
    s.Stroke(cTool, s_iFrontFace, {});
    ASSERT_EQ(s.JointCount(), 1);
    EXPECT_LT(s.JointWorld(s.SkeletonOfMesh()->m_pSelectedBone->m_iIndex).Length(), 1e-4f);
}

TEST(BoneCreator, AReadFileSwitchesTheDisplayOffUnderOtherBrushes)
{
    CreatorScene s;
    BoneCreator cTool;
    FileEventNotifier cEvent;
    // As with the keys, the event goes back to null so that the same notifier can be sent again.
    auto fRead = [&](FileEventNotifier::Type eType) {
        cEvent.m_eType = eType;
        Kernel()->m_pFileEvent.SetValue(&cEvent, 0);
        Kernel()->m_pFileEvent.SetValue(nullptr, 0);
    };
    BrushOperation cOther;
    struct Row
    {
        BrushOperation *m_pBrush;
        FileEventNotifier::Type m_eType;
        bool m_bStaysOn;
    };
    // The display goes off only when both conditions hold: the reading has finished and the active
    // brush is not the joint tool. The second and third rows each break one of them.
    for (const Row &r : {Row{&cOther, FileEventNotifier::ftReadClosed, false}, Row{&cOther, FileEventNotifier::ftReadOpen, true},
                         Row{&cTool, FileEventNotifier::ftReadClosed, true}})
    {
        // Set anew for each row, because the first one switches the display off.
        s.m_cDisplay.m_bActive = true;
        s.m_cDisplay.m_pActiveBrush.SetValue(r.m_pBrush, Attribute::tfSilent);
        fRead(r.m_eType);
        EXPECT_EQ(s.m_cDisplay.IsActive(), r.m_bStaysOn) << int(r.m_eType);
    }
    // The brushes are declared after the scene and so are destroyed before it. The display lets go
    // of the tool while it still exists.
    s.m_cDisplay.m_pActiveBrush.SetValue(nullptr, Attribute::tfSilent);
}
