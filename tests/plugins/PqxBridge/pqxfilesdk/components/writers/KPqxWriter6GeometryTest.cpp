// The version-6 writer's geometry: mesh fields through the pivot, smooth-preview and
// subdivision fields, blend-shape targets, NURBS (also from a flipped copy), surfaces, curves,
// patches, trimmed surfaces, boundaries and weighted maps.
#include "Writer6Fixture.h"

#include "core/math/KPqxAffineMatrix.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxGeometryWeightedMap.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxNurbsCurve.h"
#include "scene/KPqxNurbsSurface.h"
#include "scene/KPqxPatch.h"
#include "scene/KPqxSubdiv.h"
#include "scene/KPqxTrimNurbsSurface.h"
#include "support/pqx/PqxSceneSnapshot.h"
#include "system/KPqxIndexWeightTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer6_geometry {

namespace {

using Element = KPqxLayerElement;

// Reads a field by its path as real numbers, so integer fields such as polygon indices compare
// with the same vector type as coordinates. A null block or a missing field gives an empty vector,
// which looks just like a field without values; where that difference matters the tests also check
// Count().
std::vector<double> Geometry6Values(const PqxFileNode *pBlock, const std::string &pPath)
{
    std::vector<double> lValues;
    if (const PqxFileNode *lField = pBlock ? pBlock->Find(pPath) : nullptr)
        for (const PqxFileValue &lValue : lField->mValues)
            lValues.push_back(lValue.AsReal());
    return lValues;
}

// The text counterpart of Geometry6Values, for type and form names; it treats a null block or a
// missing field the same way, so a wrong path shows up as a failed comparison and not as a crash.
std::vector<std::string> Geometry6Texts(const PqxFileNode *pBlock, const std::string &pPath)
{
    std::vector<std::string> lTexts;
    if (const PqxFileNode *lField = pBlock ? pBlock->Find(pPath) : nullptr)
        for (const PqxFileValue &lValue : lField->mValues)
            lTexts.push_back(lValue.AsText());
    return lTexts;
}

/// The values of the field itself.
std::vector<double> Geometry6Own(const PqxFileNode *pField)
{
    std::vector<double> lValues;
    // The node is dereferenced unchecked, so the caller must pass one it has already found, such
    // as an entry of Children().
    for (const PqxFileValue &lValue : pField->mValues)
        lValues.push_back(lValue.AsReal());
    return lValues;
}

} // namespace

// Gives each test a scene of its own and a way to run one writer step in isolation. A test builds
// objects in mScene, passes a step to WriteBlock6, then compares the returned tree and the
// recorded answer, error id and warnings.
class PqxWriter6Geometry : public Writer6Fixture
{
protected:
    PqxWriter6Geometry()
        : mScene(NewScene())
    {
    }
    // The derived destructor runs before that of the base fixture, so the members inherited from
    // Writer6Fixture still exist while the scene is destroyed.
    ~PqxWriter6Geometry() override { mScene->Destroy(); }

    /// What the step writes inside a "Geometry" block of a text memory file, read back; the
    /// step's answer in `mAnswer`.
    PqxFileTree WriteBlock6(const std::function<bool(Pqx6TestWriter &)> &pStep, const char *pVersion = "PQX201000")
    {
        // A new writer for each call keeps the error id of one step from showing up in the next.
        const Owned<Pqx6TestWriter> lWriter = NewWriter6(0, pVersion);
        const PqxFileTree lTree = WriteInto6(*lWriter, false, [&] {
            lWriter->mFile->FieldWriteBegin("Geometry");
            lWriter->mFile->FieldWriteBlockBegin();
            // The answer is stored and not asserted here, because several tests expect a step to
            // refuse and return false.
            mAnswer = pStep(*lWriter);
            // The block is closed whatever the step answered, so a refused step still leaves a
            // "Geometry" node, just one without children. The tests rely on that when they
            // dereference Find("Geometry") unchecked.
            lWriter->mFile->FieldWriteBlockEnd();
            lWriter->mFile->FieldWriteEnd();
        });
        // Error id and warnings are fetched while the writer is still alive; it goes out of scope
        // when this function returns.
        mErrorId = lWriter->GetLastErrorID();
        lWriter->GetWarnings(mWarnings);
        return lTree;
    }

    /// Points (i, 2i, -i).
    KPqxMesh *NewMesh6(const char *pName, int pPoints, std::initializer_list<std::initializer_list<int>> pPolygons)
    {
        KPqxMesh *lMesh = KPqxMesh::Create(mScene, pName);
        lMesh->InitControlPoints(pPoints);
        // The three coordinates of a point differ for every index but 0, so swapped axes show:
        // point 1 is (1, 2, -1) and point 3 is (3, 6, -3).
        for (int i = 0; i < pPoints; ++i)
            lMesh->SetControlPointAt(KPqxVector4(double(i), 2.0 * i, -double(i)), i);
        // Vertex indices are passed on without a range check, which lets a test build a polygon
        // that points outside the control points.
        for (const auto &lPolygon : pPolygons) {
            lMesh->BeginPolygon();
            for (int lVertex : lPolygon)
                lMesh->AddPolygon(lVertex);
            lMesh->EndPolygon();
        }
        return lMesh;
    }

    KPqxScene *mScene;
    // Answer and error id of the latest WriteBlock6 call. The next call overwrites both, so they
    // have to be checked before another step is written.
    bool mAnswer = false;
    int mErrorId = -1;
    KString mWarnings;
};

// Writes the same two-polygon mesh with and without a shifted pivot, smoothing and edges, then
// turns to the meshes that must produce an empty block, and last to the fields of a subdivision
// surface.
TEST_F(PqxWriter6Geometry, MeshFieldsComeThroughThePivotWithPolygonEndsMarked)
{
    struct Row
    {
        const char *mCase;
        double mShift;
        int mSmoothness;
        bool mEdges;
    };
    // Smoothness 1 and 2 lie on either side of the limit at which the smooth-preview fields
    // appear; the shift of 1 makes a pivot that was not applied visible.
    const Row cRows[] = {{"identity, smoothness 1", 0.0, 1, false}, {"shifted, smoothness 2, edges", 1.0, 2, true}};
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        KPqxMesh *lMesh = NewMesh6("mesh", 5, {{0, 1, 2, 3}, {2, 1, 4}});
        KPqxAffineMatrix lPivot;
        // The pivot moves along X alone, so Y and Z of every vertex must come out unchanged.
        lPivot.SetT(KPqxVector4(lRow.mShift, 0, 0));
        lMesh->SetPivot(lPivot);
        lMesh->SetSmoothness(lRow.mSmoothness);
        if (lRow.mEdges)
            lMesh->BuildEdges();
        const PqxFileTree lTree = WriteBlock6([&](Pqx6TestWriter &w) { return w.WriteMesh(lMesh); });
        const PqxFileNode *lBlock = lTree.Find("Geometry");
        ASSERT_NE(lBlock, nullptr);
        // The last index v of a polygon is stored as -(v + 1), so the sign marks its end: {0, 1,
        // 2, 3} ends in -4 and {2, 1, 4} in -5. The offset of one lets vertex 0 end a polygon too,
        // as -1.
        EXPECT_EQ(Geometry6Values(lBlock, "PolygonVertexIndex"), (std::vector<double>{0, 1, 2, -4, 2, 1, -5}));
        const std::vector<double> lVertices = Geometry6Values(lBlock, "Vertices");
        // Five points with three coordinates make 15 values, so positions 3 to 5 hold point 1.
        // With the shift of 1 it is written as (2, 2, -1).
        ASSERT_EQ(lVertices.size(), 15u);
        EXPECT_EQ(lVertices[3], 1.0 + lRow.mShift);
        EXPECT_EQ(lVertices[4], 2.0);
        EXPECT_EQ(lVertices[5], -1.0);
        EXPECT_EQ(lBlock->Count("Edges"), lRow.mEdges ? 1 : 0);
        if (lRow.mEdges) {
            // One value is expected for each edge of the mesh, so the size is compared with the
            // edge count and not with a fixed number.
            EXPECT_EQ(int(Geometry6Values(lBlock, "Edges").size()), lMesh->GetEdgeCount());
        }
        // These eight fields come and go together: one of each above smoothness 1, none at 1.
        for (const char *lField : {"Smoothness", "PreviewDivisionLevels", "RenderDivisionLevels", "DisplaySubdivisions",
                                   "BoundaryRule", "PreserveBorders", "PreserveHardEdges", "PropagateEdgeHardness"})
            EXPECT_EQ(lBlock->Count(lField), lRow.mSmoothness > 1 ? 1 : 0) << lField;
        EXPECT_EQ(Geometry6Values(lBlock, "GeometryVersion"), std::vector<double>{124});
        lMesh->Destroy();
    }

    // Without points nothing, with a vertex outside the points error 6 and nothing.
    KPqxMesh *lEmpty = KPqxMesh::Create(mScene, "empty");
    PqxFileTree lTree = WriteBlock6([&](Pqx6TestWriter &w) { return w.WriteMesh(lEmpty); });
    // A mesh without points is a success that writes nothing, in contrast to the broken mesh
    // below, which leaves the same empty block but answers false.
    EXPECT_TRUE(mAnswer);
    EXPECT_TRUE(lTree.Find("Geometry")->mChildren.empty());
    // Three points allow the indices 0 to 2, so 7 is out of range. The empty block afterwards
    // shows that the indices are checked before the first field is written.
    KPqxMesh *lBroken = NewMesh6("broken", 3, {{0, 1, 7}});
    lTree = WriteBlock6([&](Pqx6TestWriter &w) { return w.WriteMesh(lBroken); });
    EXPECT_FALSE(mAnswer);
    EXPECT_EQ(mErrorId, KPqxWriter::eUnidentifiedError);
    EXPECT_TRUE(lTree.Find("Geometry")->mChildren.empty());

    KPqxSubdiv *lSubdiv = KPqxSubdiv::Create(mScene, "subdiv");
    lSubdiv->InitLevels(3, 0, 0);
    // Level count 3, current level 2 and smoothness 1 are all different, so a value written to the
    // wrong field is noticed.
    lSubdiv->SetCurrentLevel(2);
    lSubdiv->SetSmoothness(1);
    lTree = WriteBlock6([&](Pqx6TestWriter &w) {
        // The result of this step is not looked at; the lambda returns true itself to fit
        // WriteBlock6, so mAnswer means nothing here.
        w.WriteSubdivision(lSubdiv);
        return true;
    });
    for (const auto &[lField, lValue] : std::vector<std::pair<const char *, double>>{
             {"GeometryVersion", 100}, {"LevelCount", 3}, {"CurrentLevel", 2}, {"Smoothness", 1}})
        EXPECT_EQ(Geometry6Values(lTree.Find("Geometry"), lField), std::vector<double>{lValue}) << lField;
}

// A target is written as differences from its base mesh, for the moved points alone. Each row
// builds a base and a target with chosen moves and normals, writes the base twice and compares
// both results with the same expectation.
TEST_F(PqxWriter6Geometry, BlendShapeTargetsWriteTheirMovedPointsAndNormalDifferences)
{
    struct Row
    {
        const char *mCase;
        int mTargetPoints;
        std::vector<int> mMoved;
        int mBaseNormalMapping;   // 0: no normals on the base
        int mTargetNormalMapping;
        std::vector<double> mIndexes;
        std::vector<double> mVertices;
        std::vector<double> mNormals; // empty: no "Normals" field
    };
    // Where no point moved, or the point counts differ, a single entry is expected: index 0 with a
    // zero difference. Normals give a real difference only if both sides map them by point, here 2
    // - 1 = 1 along Z; with different mappings the difference is zero.
    const std::vector<Row> cRows = {
        {"identical", 8, {}, 0, 0, {0}, {0, 0, 0}, {}},
        {"another point count", 5, {}, 0, 0, {0}, {0, 0, 0}, {}},
        {"points 3 and 7 moved", 8, {3, 7}, 0, 0, {3, 7}, {1, 0, 0, 1, 0, 0}, {}},
        {"normals by polygon against by point", 8, {3}, Element::eBY_POLYGON, Element::eBY_VERTICE, {3}, {1, 0, 0},
         {0, 0, 0}},
        {"normals by point on both", 8, {3}, Element::eBY_VERTICE, Element::eBY_VERTICE, {3}, {1, 0, 0},
         {0, 0, 1}},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        KPqxMesh *lBase = NewMesh6("base", 8, {{0, 1, 2, 3}, {4, 5, 6, 7}});
        KPqxShape *lTarget = KPqxShape::Create(mScene, "target");
        lTarget->InitControlPoints(lRow.mTargetPoints);
        // The target starts as an exact copy of the base for as many points as it has, so whatever
        // is written later comes from the moves below.
        for (int i = 0; i < lRow.mTargetPoints; ++i)
            lTarget->SetControlPointAt(lBase->GetControlPointAt(i), i);
        for (int lMoved : lRow.mMoved) {
            const KPqxVector4 lPoint = lBase->GetControlPointAt(lMoved);
            // The move adds 1 to X: base point 3 at (3, 6, -3) becomes (4, 6, -3), which is
            // written as the difference (1, 0, 0).
            lTarget->SetControlPointAt(KPqxVector4(lPoint.GetAt(0) + 1.0, lPoint.GetAt(1), lPoint.GetAt(2)), lMoved);
        }
        // Adds eight equal normals (0, 0, pZ), one for each point of the base, whatever the
        // mapping mode says. Taking the common base class lets it serve both the mesh and the
        // target shape.
        const auto AddNormals = [](KPqxGeometryBase &pGeometry, int pMapping, double pZ) {
            pGeometry.CreateLayer();
            auto *lNormals = static_cast<KPqxLayerElementNormal *>(
                pGeometry.GetLayer(0)->CreateLayerElementOfType(Element::eNORMAL));
            lNormals->SetMappingMode(pMapping);
            for (int i = 0; i < 8; ++i)
                lNormals->GetDirectArray().Add(KPqxVector4(0, 0, pZ));
            return lNormals;
        };
        KPqxLayerElementNormal *lTargetNormals = nullptr;
        // Base and target either both get normals or neither does; the rows without a mapping
        // expect no "Normals" field.
        if (lRow.mBaseNormalMapping) {
            AddNormals(*lBase, lRow.mBaseNormalMapping, 1.0);
            lTargetNormals = AddNormals(*lTarget, lRow.mTargetNormalMapping, 2.0);
        }
        KPqxBlendShape *lBlendShape = KPqxBlendShape::Create(mScene, "blend");
        // WriteGeometry is given the base mesh alone and reaches the target through this chain:
        // mesh, blend shape deformer, channel, target shape.
        lBase->AddDeformer(lBlendShape);
        KPqxBlendShapeChannel *lChannel = KPqxBlendShapeChannel::Create(mScene, "channel");
        lBlendShape->AddBlendShapeChannel(lChannel);
        lChannel->AddTargetShape(lTarget);

        // Two writes catch a writer that subtracts in place. If the first write replaced the
        // target's Z of 2 by the difference 1, the second would compute 1 - 1 = 0 and miss the
        // expected 1.
        for (int lTurn = 0; lTurn < 2; ++lTurn) {
            // Cleared on each turn so that a warning left from an earlier row or turn cannot
            // satisfy the check below.
            mWarnings = KString();
            const PqxFileTree lTree = WriteBlock6([&](Pqx6TestWriter &w) { return w.WriteGeometry(lBase); });
            const PqxFileNode *lShape = lTree.Find("Geometry/Shape");
            ASSERT_NE(lShape, nullptr) << lTree.Print();
            // The target's name is the value of the "Shape" field itself, while its indexes,
            // points and normals are fields inside that node.
            EXPECT_EQ(Geometry6Texts(lTree.Find("Geometry"), "Shape"), std::vector<std::string>{"target"});
            EXPECT_EQ(Geometry6Values(lShape, "Indexes"), lRow.mIndexes);
            EXPECT_EQ(Geometry6Values(lShape, "Vertices"), lRow.mVertices);
            // Counting the field separates a missing "Normals" from an empty one, which
            // Geometry6Values alone cannot do.
            EXPECT_EQ(lShape->Count("Normals"), lRow.mNormals.empty() ? 0 : 1);
            EXPECT_EQ(Geometry6Values(lShape, "Normals"), lRow.mNormals) << "the same on every write";
            // A warning is expected exactly when the target's point count differs from the base's
            // eight.
            EXPECT_EQ(!mWarnings.IsEmpty(), lRow.mTargetPoints != 8);
        }
        if (lTargetNormals) {
            EXPECT_EQ(lTargetNormals->GetDirectArray().GetAt(3).GetAt(2), 2.0) << "the target's normals stay";
        }
    }
}

// Flipping must swap everything that belongs to U and V in the file while the scene stays as it
// was. The second half checks that a NURBS surface has a similar block but no multiplicities.
TEST_F(PqxWriter6Geometry, NurbsAreWrittenFromAFlippedCopyWhenAskedAndSurfacesWithoutMultiplicities)
{
    KPqxNurb *lNurb = KPqxNurb::Create(mScene, "nurb");
    // Count, form, order and step all differ between U and V, so a property that is not swapped
    // along with the others is noticed.
    lNurb->InitControlPoints(4, KPqxNurb::ePeriodic, 6, KPqxNurb::eOpen);
    lNurb->SetOrder(3, 4);
    lNurb->SetStep(2, 6);
    // X holds the point's index in the 4 by 6 grid, which makes the order of the written points
    // readable.
    for (int i = 0; i < 24; ++i)
        lNurb->SetControlPointAt(KPqxVector4(i, 0, 0, 0.5), i);
    const PqxSceneSnapshot lBefore(*mScene);
    struct Row
    {
        bool mFlip;
        std::vector<double> mOrder;
        std::vector<std::string> mForm;
        // X of the second point written. Unflipped it is point 1; flipped, the next point lies one
        // row of four further on, so it is point 4.
        double mSecondX;
    };
    const Row cRows[] = {{false, {3, 4}, {"Periodic", "Open"}, 1}, {true, {4, 3}, {"Open", "Periodic"}, 4}};
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mFlip);
        lNurb->SetApplyFlipUV(lRow.mFlip);
        // Taken before the write, so a temporary copy that is not destroyed afterwards shows as a
        // higher object count.
        const int lNurbs = mManager->GetObjectCount();
        const PqxFileTree lTree = WriteBlock6([&](Pqx6TestWriter &w) { return w.WriteNurb(lNurb); });
        EXPECT_EQ(mManager->GetObjectCount(), lNurbs) << "the copy is gone";
        const PqxFileNode *lBlock = lTree.Find("Geometry");
        EXPECT_EQ(Geometry6Values(lBlock, "NurbVersion"), std::vector<double>{200});
        EXPECT_EQ(Geometry6Values(lBlock, "NurbOrder"), lRow.mOrder);
        EXPECT_EQ(Geometry6Values(lBlock, "Dimensions"),
                  lRow.mFlip ? (std::vector<double>{6, 4}) : (std::vector<double>{4, 6}));
        EXPECT_EQ(Geometry6Values(lBlock, "Step"), lRow.mFlip ? (std::vector<double>{6, 2}) : (std::vector<double>{2, 6}));
        EXPECT_EQ(Geometry6Texts(lBlock, "Form"), lRow.mForm);
        const std::vector<double> lPoints = Geometry6Values(lBlock, "Points");
        // 24 points with four values each make 96; position 4 is X of the second point and
        // position 7 its weight.
        ASSERT_EQ(lPoints.size(), 96u);
        EXPECT_EQ(lPoints[4], lRow.mSecondX) << "transposed when flipped";
        EXPECT_EQ(lPoints[7], 0.5) << "the stored weight";
        // Periodic 4 points of order 3: 9 knots; open 6 points of order 4: 10.
        const size_t lUKnots = lRow.mFlip ? 10 : 9, lVKnots = lRow.mFlip ? 9 : 10;
        // In these counts a periodic direction has points + 2 * order - 1 knots, 4 + 6 - 1 = 9,
        // and an open one points + order, 6 + 4 = 10. Flipping exchanges the two.
        EXPECT_EQ(Geometry6Values(lBlock, "KnotVectorU").size(), lUKnots);
        EXPECT_EQ(Geometry6Values(lBlock, "KnotVectorV").size(), lVKnots);
        // One multiplicity for each control point of the direction, so 4 along U, or 6 after the
        // flip.
        EXPECT_EQ(Geometry6Values(lBlock, "MultiplicityU").size(), lRow.mFlip ? 6u : 4u);
    }
    // The flag is put back before the second snapshot, so that it cannot itself be the difference
    // between the two.
    lNurb->SetApplyFlipUV(false);
    const PqxSceneSnapshot lAfter(*mScene);
    EXPECT_EQ(lBefore, lAfter) << lBefore.Describe(lAfter);

    KPqxNurbsSurface *lSurface = KPqxNurbsSurface::Create(mScene, "surface");
    lSurface->InitControlPoints(4, KPqxNurbsSurface::eClosed, 4, KPqxNurbsSurface::eOpen);
    lSurface->SetFlipNormals(true);
    const PqxFileTree lTree = WriteBlock6([&](Pqx6TestWriter &w) { return w.WriteNurbsSurface(lSurface); });
    const PqxFileNode *lBlock = lTree.Find("Geometry");
    EXPECT_EQ(Geometry6Texts(lBlock, "Type"), std::vector<std::string>{"NurbsSurface"});
    EXPECT_EQ(Geometry6Values(lBlock, "NurbsSurfaceVersion"), std::vector<double>{100});
    EXPECT_EQ(Geometry6Texts(lBlock, "Form"), (std::vector<std::string>{"Closed", "Open"}));
    EXPECT_EQ(lBlock->Count("MultiplicityU"), 0);
    EXPECT_EQ(Geometry6Values(lBlock, "FlipNormals"), std::vector<double>{1});
}

// Takes the remaining geometry kinds one after another. The boundary is built up in steps: refused
// without curves, accepted with one, and then used to make the trimmed surface writable.
TEST_F(PqxWriter6Geometry, CurvesPatchesTrimsAndBoundariesWriteTheirFields)
{
    struct Row
    {
        KPqxNurbsCurve::EForm mForm;
        const char *mName;
        size_t mKnots;
    };
    // With 4 points of order 4 the knot counts are 4 + 2 * 4 - 1 = 11 for periodic, 4 + 4 + 1 = 9
    // for closed and 4 + 4 = 8 for open.
    const Row cRows[] = {{KPqxNurbsCurve::ePeriodic, "Periodic", 11},
                         {KPqxNurbsCurve::eClosed, "Closed", 9},
                         {KPqxNurbsCurve::eOpen, "Open", 8}};
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mName);
        KPqxNurbsCurve *lCurve = KPqxNurbsCurve::Create(mScene, "curve");
        lCurve->InitControlPoints(4, lRow.mForm);
        lCurve->SetOrder(4);
        // Point 2 alone has a weight other than 1, so the curve really is rational and "Rational"
        // is expected as 1.
        for (int i = 0; i < 4; ++i)
            lCurve->SetControlPointAt(KPqxVector4(i, 0, 0, i == 2 ? 1.5 : 1.0), i);
        const PqxFileTree lTree = WriteBlock6([&](Pqx6TestWriter &w) { return w.WriteNurbsCurve(lCurve); });
        const PqxFileNode *lBlock = lTree.Find("Geometry");
        EXPECT_EQ(Geometry6Texts(lBlock, "Form"), std::vector<std::string>{lRow.mName});
        EXPECT_EQ(Geometry6Values(lBlock, "KnotVector").size(), lRow.mKnots);
        EXPECT_EQ(Geometry6Values(lBlock, "Rational"), std::vector<double>{1});
        // Four values a point, weight included: 4 * 4 = 16.
        EXPECT_EQ(Geometry6Values(lBlock, "Points").size(), 16u);
        EXPECT_EQ(Geometry6Values(lBlock, "Order"), std::vector<double>{4});
        lCurve->Destroy();
    }

    KPqxPatch *lPatch = KPqxPatch::Create(mScene, "patch");
    lPatch->InitControlPoints(4, KPqxPatch::eBSpline, 4, KPqxPatch::eLinear);
    // Closed and U-capped get opposite pairs and V-capped is left untouched, so {1, 0}, {0, 1} and
    // {0, 0} cannot be mistaken for one another.
    lPatch->SetClosed(true, false);
    lPatch->SetUCapped(false, true);
    PqxFileTree lTree = WriteBlock6([&](Pqx6TestWriter &w) { return w.WritePatch(lPatch); });
    const PqxFileNode *lBlock = lTree.Find("Geometry");
    EXPECT_EQ(Geometry6Values(lBlock, "PatchVersion"), std::vector<double>{100});
    EXPECT_EQ(Geometry6Texts(lBlock, "PatchType"), (std::vector<std::string>{"BSpline", "Linear"}));
    EXPECT_EQ(Geometry6Values(lBlock, "Closed"), (std::vector<double>{1, 0}));
    EXPECT_EQ(Geometry6Values(lBlock, "UCapped"), (std::vector<double>{0, 1}));
    EXPECT_EQ(Geometry6Values(lBlock, "VCapped"), (std::vector<double>{0, 0}));
    // Patch points carry no weight in the file: 4 * 4 points with three values make 48, unlike the
    // four values of NURBS points.
    EXPECT_EQ(Geometry6Values(lBlock, "Points").size(), 48u);

    KPqxTrimNurbsSurface *lTrim = KPqxTrimNurbsSurface::Create(mScene, "trim");
    // The trimmed surface has its NURBS surface but no boundary yet, so the refusal below comes
    // from the missing boundary.
    lTrim->SetNurbsSurface(KPqxNurbsSurface::Create(mScene, "trimSurface"));
    lTree = WriteBlock6([&](Pqx6TestWriter &w) { return w.WriteTrimNurbsSurface(lTrim); });
    EXPECT_FALSE(mAnswer);
    EXPECT_TRUE(lTree.Find("Geometry")->mChildren.empty()) << "no boundaries";

    KPqxBoundary *lBoundary = KPqxBoundary::Create(mScene, "boundary");
    lTree = WriteBlock6([&](Pqx6TestWriter &w) { return w.WriteBoundary(lBoundary); });
    EXPECT_FALSE(mAnswer);
    EXPECT_TRUE(lTree.Find("Geometry")->mChildren.empty()) << "no curves";
    KPqxNurbsCurve *lEdge = KPqxNurbsCurve::Create(mScene, "edge");
    lEdge->InitControlPoints(4, KPqxNurbsCurve::eOpen);
    ASSERT_TRUE(lBoundary->AddCurve(lEdge));
    lTree = WriteBlock6([&](Pqx6TestWriter &w) { return w.WriteBoundary(lBoundary); });
    EXPECT_TRUE(mAnswer);
    // Looked up again because lTree was assigned anew; a node pointer from the earlier tree must
    // not be used past that point.
    lBlock = lTree.Find("Geometry");
    EXPECT_EQ(Geometry6Texts(lBlock, "Type"), std::vector<std::string>{"Boundary"});
    EXPECT_EQ(Geometry6Values(lBlock, "BoundaryVersion"), std::vector<double>{100});
    EXPECT_EQ(lBlock->Count("Properties60"), 1) << "its property block after its fields";

    // This is the boundary that has just been written with its curve, so the trimmed surface now
    // has both parts.
    ASSERT_TRUE(lTrim->AddBoundary(lBoundary));
    lTree = WriteBlock6([&](Pqx6TestWriter &w) { return w.WriteTrimNurbsSurface(lTrim); });
    EXPECT_TRUE(mAnswer);
    lBlock = lTree.Find("Geometry");
    EXPECT_EQ(Geometry6Values(lBlock, "TrimmedNurbVersion"), std::vector<double>{100});
    EXPECT_EQ(Geometry6Texts(lBlock, "Type"), std::vector<std::string>{"TrimNurbsSurface"});
}

// Checks the weighted map from the scene down to the flat number lists, including a source that
// has no relations at all.
TEST_F(PqxWriter6Geometry, WeightedMapsListEachSourceWithItsRelations)
{
    KPqxGeometryWeightedMap *lMap = KPqxGeometryWeightedMap::Create(mScene, "map");
    auto *lTable = KPqxNew<KPqxIndexWeightTable>(3, 2);
    // Destination 1 is added before destination 0 on purpose: the file is expected to keep the
    // order of adding and not to sort. Source 1 gets no relation.
    lTable->Add(0, 1, 0.5);
    lTable->Add(0, 0, 0.25);
    lTable->Add(2, 1, 1.0);
    lMap->SetValues(lTable);
    // WriteBlock6 is not used, since this step takes the whole scene and writes its own
    // "GeometryWeightedMap" block at the top level.
    const Owned<Pqx6TestWriter> lWriter = NewWriter6(0);
    const PqxFileTree lTree = WriteInto6(*lWriter, false, [&] { lWriter->WriteGeometryWeightedMaps(mScene); });
    const PqxFileNode *lBlock = lTree.Find("GeometryWeightedMap");
    ASSERT_NE(lBlock, nullptr) << lTree.Print();
    EXPECT_EQ(Geometry6Values(lBlock, "Version"), std::vector<double>{100});
    EXPECT_EQ(Geometry6Values(lBlock, "SourceCount"), std::vector<double>{3});
    EXPECT_EQ(Geometry6Values(lBlock, "DestinationCount"), std::vector<double>{2});
    const std::vector<const PqxFileNode *> lMappings = lBlock->Children("IndexMapping");
    ASSERT_EQ(lMappings.size(), 2u) << "the source without relations is left out";
    // The layout is source, number of relations, then a destination and weight for each: source 0
    // has 2 relations, (1, 0.5) and (0, 0.25). Source 2 follows with its single one.
    EXPECT_EQ(Geometry6Own(lMappings[0]), (std::vector<double>{0, 2, 1, 0.5, 0, 0.25}));
    EXPECT_EQ(Geometry6Own(lMappings[1]), (std::vector<double>{2, 1, 1, 1.0}));
}

} // namespace pqxsdk_2012_0::test::writer6_geometry
