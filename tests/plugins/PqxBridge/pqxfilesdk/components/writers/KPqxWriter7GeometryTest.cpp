// The version-7 writer's model and node attribute blocks and the content of each geometric
// kind: NURBS with their flipped copies, surfaces, curves, lines, boundaries, trimmed
// surfaces, patches and target shapes in both layouts.
#include "GeometryWriterFixture.h"

#include "core/math/KPqxAffineMatrix.h"
#include "core/objects/KPqxPeripheral.h"
#include "geometry/KPqxBlendShape.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxNurbsCurve.h"
#include "scene/KPqxNurbsSurface.h"
#include "scene/KPqxPatch.h"
#include "scene/KPqxTrimNurbsSurface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer7_geometry {

namespace {

/// Puts the attribute on a new node under the scene's root.
template <typename Attribute>
Attribute *GeometryTestPlace(KPqxScene &pScene, Attribute *pAttribute)
{
    // The node takes the attribute's name with "Node" appended, so a camera "eye" sits on
    // "eyeNode" and its model block and attribute block can be looked up by different names. The
    // attribute is returned so that a Create call can be wrapped in place and its result kept.
    KPqxNode *lNode = KPqxNode::Create(&pScene, (std::string(pAttribute->GetName()) + "Node").c_str());
    lNode->SetNodeAttribute(pAttribute);
    pScene.GetRootNode()->AddChild(lNode);
    return pAttribute;
}

// Converts the values of a field to reals in their order. A null field gives an empty vector, so a
// field that was not written shows up as a failed comparison and not as a crash.
std::vector<double> GeometryTestValues(const PqxFileNode *pField)
{
    std::vector<double> lValues;
    if (pField)
        for (const PqxFileValue &lValue : pField->mValues)
            lValues.push_back(lValue.AsReal());
    return lValues;
}

/// Counts the loads and releases of content it is asked for; keeps content in memory.
class GeometryTestCountingPeripheral : public KPqxPeripheral
{
public:
    // Answers false while LoadContentOf answers true. The test that uses this class clears the
    // content-loaded flag by hand after UnloadContent and does not rely on the answer to do so.
    bool UnloadContentOf(KPqxObject *) override
    {
        ++mUnloads;
        return false;
    }
    bool LoadContentOf(KPqxObject *) override
    {
        ++mLoads;
        return true;
    }
    int mLoads = 0;
    int mUnloads = 0;
};

} // namespace

class PqxWriter7Geometry : public GeometryWriterFixture
{
};

// Sets the values through the node and reads them back from the written blocks. The mesh checks
// the model side, and the camera checks that an attribute which is not a geometry goes into a
// "NodeAttribute" block.
TEST_F(PqxWriter7Geometry, ModelBlocksCarryTheNodesPivotsAndLayers)
{
    KPqxMesh *lMesh = AddMesh("mesh", 3, {{0, 1, 2}});
    KPqxNode *lNode = lMesh->GetNode(0);
    lNode->SetRotationPivot(ePqxSourcePivot, KPqxVector4(1.0, 2.0, 3.0));
    lNode->SetMultiLayer(true);
    lNode->SetMultiTake(2);
    KPqxCamera *lCamera = GeometryTestPlace(*mScene, KPqxCamera::Create(mScene, "eye"));
    const PqxFileTree lTree = WriteScene(0);
    const PqxFileNode *lModel = BlockOf(lTree, "Model", "Model::meshNode");
    ASSERT_NE(lModel, nullptr) << lTree.Print();
    EXPECT_EQ(lModel->mValues[2].AsText(), "Mesh");
    EXPECT_EQ(lModel->Find("Version")->mValues[0].AsInteger(), 232);
    EXPECT_EQ(lModel->Find("MultiLayer")->mValues[0].AsInteger(), 1);
    EXPECT_EQ(lModel->Find("MultiTake")->mValues[0].AsInteger(), 2);
    // The loop below compares just when it meets a "RotationPivot" line, so without this flag a
    // missing line would let the test pass.
    bool lPivot = false;
    for (const PqxFileNode *lLine : lModel->Find("Properties70")->Children("P"))
        if (lLine->mValues[0].AsText() == "RotationPivot") {
            lPivot = true;
            const std::vector<double> lXyz = GeometryTestValues(lLine);
            // The property line starts with its name and other leading values, which
            // GeometryTestValues converts as well. The coordinates are the last three values, so
            // the comparison counts from the end.
            EXPECT_EQ(std::vector<double>(lXyz.end() - 3, lXyz.end()), (std::vector<double>{1, 2, 3}));
        }
    EXPECT_TRUE(lPivot) << "the pivot set through the node reaches its properties";
    const PqxFileNode *lEye = BlockOf(lTree, "NodeAttribute", "NodeAttribute::eye");
    ASSERT_NE(lEye, nullptr);
    EXPECT_EQ(lEye->mValues[2].AsText(), lCamera->GetTypeName());
    // The same name must not turn up under "Geometry" too, which would mean that the camera was
    // written as both kinds of block.
    EXPECT_EQ(BlockOf(lTree, "Geometry", "Geometry::eye"), nullptr);
}

// The registered class is allocated as a plain KPqxNodeAttribute, so the C++ type cannot tell the
// writer what to name. The expected block name "RigAttribute" and the third value "WriterTestRig"
// are both strings handed to RegisterClass.
TEST_F(PqxWriter7Geometry, AnAttributeOfARegisteredClassIsNamedByItsOwnClass)
{
    const KPqxClassId lRig = mManager->RegisterClass("WriterTestRig", KPqxNodeAttribute::ClassId,
                                                     &KPqxAllocateObject<KPqxNodeAttribute>, "RigAttribute", "");
    KPqxObject *lAttribute = mManager->CreateObject(lRig, "rig");
    ASSERT_NE(lAttribute, nullptr);
    const PqxFileTree lTree = WriteAttributeBlock(lAttribute, true);
    const PqxFileNode *lObjects = lTree.Find("Objects");
    ASSERT_NE(lObjects, nullptr);
    // A failed assertion ends the test here, so the access to the first child below never reads
    // from an empty list.
    ASSERT_EQ(lObjects->mChildren.size(), 1u) << lTree.Print();
    const PqxFileNode &lBlock = lObjects->mChildren[0];
    EXPECT_EQ(lBlock.mName, "RigAttribute");
    ASSERT_EQ(lBlock.mValues.size(), 3u);
    EXPECT_EQ(lBlock.mValues[2].AsText(), "WriterTestRig");
    // The attribute was created through the manager and not in the scene, so the test destroys it
    // itself.
    lAttribute->Destroy();
}

// Content needs both conditions: the model option on and the skip flag off. In the two other rows
// the geometry block is still written, but without its vertices and its version field.
TEST_F(PqxWriter7Geometry, AttributeContentFollowsTheModelOptionAndTheSkipFlag)
{
    KPqxMesh *lMesh = AddMesh("mesh", 3, {{0, 1, 2}});
    struct Row
    {
        const char *mCase;
        bool mModels;
        bool mSkipped;
        bool mContent;
    };
    // Each of the last two rows breaks one condition and leaves the other fulfilled, so a failure
    // names the condition that was not respected.
    for (const Row &lRow : {Row{"models", true, false, true}, Row{"no models", false, false, false},
                            Row{"skipped", true, true, false}}) {
        SCOPED_TRACE(lRow.mCase);
        mSettings->SetBoolProp("Export|AdvOptGrp|Pqx|Model", lRow.mModels);
        // The mesh is shared by the rows, so the flag is set from the row on each pass, to false
        // as well as to true. The last row leaves it on, which is why it is cleared after the
        // loop.
        lMesh->SetObjectFlags(1, lRow.mSkipped);
        const PqxFileTree lTree = WriteAttributeBlock(lMesh, true);
        const PqxFileNode *lGeometry = GeometryOf(lTree, "mesh");
        ASSERT_NE(lGeometry, nullptr) << lTree.Print();
        EXPECT_EQ(lGeometry->Find("Vertices") != nullptr, lRow.mContent);
        EXPECT_EQ(lGeometry->Find("GeometryVersion") != nullptr, lRow.mContent);
    }
    lMesh->SetObjectFlags(1, false);
}

// Three objects cover the cases. The mesh is loaded for the write and released after it, the shape
// is loaded and stays, and the held mesh is neither loaded nor released. That gives two loads and
// one release.
TEST_F(PqxWriter7Geometry, ContentIsLoadedForTheWriteAndOnlyWhatWasLoadedThenIsReleased)
{
    KPqxMesh *lMesh = AddMesh("mesh", 3, {{0, 1, 2}});
    KPqxMesh *lHeld = AddMesh("held", 3, {{0, 1, 2}});
    KPqxBlendShape *lBlendShape = KPqxBlendShape::Create(mScene, "blend");
    lMesh->AddDeformer(lBlendShape);
    KPqxBlendShapeChannel *lChannel = KPqxBlendShapeChannel::Create(mScene, "smile");
    lBlendShape->AddBlendShapeChannel(lChannel);
    KPqxShape *lShape = KPqxShape::Create(mScene, "smileShape");
    lShape->InitControlPoints(3);
    lChannel->AddTargetShape(lShape);
    // New objects hold their content; these two give up their hold and stand for objects whose
    // content is elsewhere.
    GeometryTestCountingPeripheral lPeripheral;
    mScene->SetPeripheral(&lPeripheral);
    // UnloadContent goes first and the flag is cleared after it, so the two objects count as not
    // loaded when the write begins, whatever the peripheral answered.
    for (KPqxObject *lReleased : std::initializer_list<KPqxObject *>{lMesh, lShape}) {
        lReleased->UnloadContent();
        lReleased->SetObjectFlags(KPqxObject::eContentLoaded, false);
    }
    // The UnloadContent calls above may have been counted as releases. Resetting the counter here
    // leaves just those made during the write.
    lPeripheral.mUnloads = 0;
    ASSERT_TRUE(lHeld->IsContentLoaded());
    const PqxFileTree lTree = WriteScene(1);
    // The peripheral is a local of this test, so the scene must let go of the pointer before it is
    // destroyed. Doing it right after the write also keeps later calls out of the counts.
    mScene->SetPeripheral(nullptr);
    EXPECT_EQ(lPeripheral.mLoads, 2) << "the mesh and the shape; the held mesh is loaded already";
    EXPECT_EQ(lPeripheral.mUnloads, 1) << "the mesh only: a shape stays, the held mesh is the caller's";
    EXPECT_TRUE(lHeld->IsContentLoaded());
    EXPECT_NE(GeometryOf(lTree, "held")->Find("Vertices"), nullptr);
}

// Writes the same NURBS twice, first as it is and then with the flip set. Nearly every quantity
// differs between U and V, so a pair that was not swapped, or was swapped twice, fails its
// comparison.
TEST_F(PqxWriter7Geometry, AFlippedNurbsIsWrittenTransposedFromACopyThatIsGone)
{
    KPqxNurb *lNurb = GeometryTestPlace(*mScene, KPqxNurb::Create(mScene, "sheet"));
    lNurb->SetOrder(2, 3);
    lNurb->InitControlPoints(2, KPqxNurb::eOpen, 3, KPqxNurb::ePeriodic);
    lNurb->SetStep(4, 5);
    // The x of a point is its own index, which lets the written order be read straight from the x
    // values at the end of the test.
    for (int i = 0; i < 6; ++i)
        lNurb->SetControlPointAt(KPqxVector4(double(i), 0.0, 0.0, 1.0), i);
    // U knots count up from 10 and V knots from 20, so the first value of a written vector tells
    // which direction it came from.
    for (int i = 0; i < lNurb->GetUKnotCount(); ++i)
        lNurb->GetUKnotVector()[i] = 10.0 + i;
    for (int i = 0; i < lNurb->GetVKnotCount(); ++i)
        lNurb->GetVKnotVector()[i] = 20.0 + i;
    const int lUKnots = lNurb->GetUKnotCount(), lVKnots = lNurb->GetVKnotCount();
    ASSERT_NE(lUKnots, lVKnots) << "the fixture must tell the vectors apart";
    for (const bool lFlip : {false, true}) {
        SCOPED_TRACE(lFlip ? "flipped" : "as it is");
        lNurb->SetApplyFlipUV(lFlip);
        const int lObjects = mManager->GetObjectCount();
        const PqxFileTree lTree = WriteScene(1);
        // The object count is taken before the write and compared after it. A transposed copy that
        // was left behind in the manager would raise it by one.
        EXPECT_EQ(mManager->GetObjectCount(), lObjects);
        const PqxFileNode *lGeometry = GeometryOf(lTree, "sheet");
        ASSERT_NE(lGeometry, nullptr);
        EXPECT_EQ(lGeometry->Find("NurbVersion")->mValues[0].AsInteger(), 200);
        auto lPair = [&](const char *pName) { return GeometryTestValues(lGeometry->Find(pName)); };
        using V = std::vector<double>;
        EXPECT_EQ(lPair("NurbOrder"), lFlip ? V({3, 2}) : V({2, 3}));
        EXPECT_EQ(lPair("Dimensions"), lFlip ? V({3, 2}) : V({2, 3}));
        EXPECT_EQ(lPair("Step"), lFlip ? V({5, 4}) : V({4, 5}));
        EXPECT_EQ(TextsOf(lGeometry, "Form"),
                  lFlip ? std::vector<std::string>({"Periodic", "Open"}) : std::vector<std::string>({"Open", "Periodic"}));
        // A multiplicity array has one entry per control point of its direction. The 2 by 3 sheet
        // therefore writes 2 and 3 entries, and 3 and 2 once flipped.
        EXPECT_EQ(ArrayOf(lGeometry, "MultiplicityU").size(), lFlip ? 3u : 2u);
        EXPECT_EQ(ArrayOf(lGeometry, "MultiplicityV").size(), lFlip ? 2u : 3u);
        const V lU = ArrayOf(lGeometry, "KnotVectorU"), lV = ArrayOf(lGeometry, "KnotVectorV");
        ASSERT_EQ(lU.size(), size_t(lFlip ? lVKnots : lUKnots));
        ASSERT_EQ(lV.size(), size_t(lFlip ? lUKnots : lVKnots));
        EXPECT_EQ(lU[0], lFlip ? 20.0 : 10.0);
        // Point u + 2 v moves to v + 3 u: x of the written points in file order.
        const V lPoints = ArrayOf(lGeometry, "Points");
        // Six points of four values each make 24, and the loop below takes every fourth value
        // starting with the first.
        ASSERT_EQ(lPoints.size(), 24u);
        V lX;
        for (size_t i = 0; i < lPoints.size(); i += 4)
            lX.push_back(lPoints[i]);
        // Flipped, the point with u = 1 and v = 0 moves from index 1 to 3, and the one with u = 0
        // and v = 1 moves from index 2 to 1. The second written x is therefore 2 and the fourth is
        // 1.
        EXPECT_EQ(lX, lFlip ? V({0, 2, 4, 1, 3, 5}) : V({0, 1, 2, 3, 4, 5}));
    }
}

// Builds one scene with all these kinds and writes it once. The checks find their blocks by name,
// so the names given here must stay distinct and must match the lookups below.
TEST_F(PqxWriter7Geometry, SurfacesCurvesLinesAndPatchesWriteTheirOwnFields)
{
    KPqxNurbsSurface *lSurface = GeometryTestPlace(*mScene, KPqxNurbsSurface::Create(mScene, "surface"));
    lSurface->SetOrder(2, 2);
    lSurface->InitControlPoints(2, KPqxNurbsSurface::eOpen, 2, KPqxNurbsSurface::eClosed);
    lSurface->SetFlipNormals(true);
    // The index f ties this table to the knot counts and form names further down, so the three
    // must keep the same order.
    const KPqxNurbsCurve::EForm lForms[] = {KPqxNurbsCurve::ePeriodic, KPqxNurbsCurve::eClosed, KPqxNurbsCurve::eOpen};
    for (int f = 0; f < 3; ++f) {
        KPqxNurbsCurve *lCurve =
            GeometryTestPlace(*mScene, KPqxNurbsCurve::Create(mScene, ("curve" + std::to_string(f)).c_str()));
        lCurve->SetOrder(4);
        lCurve->InitControlPoints(4, lForms[f]);
        // Only the third curve gets a weight other than 1, on its second point. One such weight is
        // enough for the "Rational" field to become 1, while the other two curves must write 0.
        for (int i = 0; i < 4; ++i)
            lCurve->SetControlPointAt(KPqxVector4(i, 0, 0, f == 2 && i == 1 ? 2.0 : 1.0), i);
    }
    KPqxLine *lLine = GeometryTestPlace(*mScene, KPqxLine::Create(mScene, "line"));
    lLine->InitControlPoints(4);
    // The second argument marks a point as the last of its segment, so the four points form two
    // segments, 0 to 1 and 2 to 3.
    for (int i = 0; i < 4; ++i)
        lLine->AddPointIndex(i, i == 1 || i == 3);
    KPqxBoundary *lBoundary = GeometryTestPlace(*mScene, KPqxBoundary::Create(mScene, "bare"));
    (void)lBoundary;
    // The second patch has a V type that matches none of the named ones. It must write the name of
    // its U type alone, which is why the expected list for it further down has one entry and not
    // two.
    const KPqxPatch::EPatchType lTypes[][2] = {{KPqxPatch::eBezier, KPqxPatch::eBSpline},
                                               {KPqxPatch::eLinear, KPqxPatch::EPatchType(5)}};
    for (int p = 0; p < 2; ++p) {
        KPqxPatch *lPatch = GeometryTestPlace(*mScene, KPqxPatch::Create(mScene, ("patch" + std::to_string(p)).c_str()));
        lPatch->InitControlPoints(2, lTypes[p][0], 2, lTypes[p][1]);
    }
    const PqxFileTree lTree = WriteScene(0);

    const PqxFileNode *lSurfaceBlock = GeometryOf(lTree, "surface");
    ASSERT_NE(lSurfaceBlock, nullptr) << lTree.Print();
    EXPECT_EQ(TextsOf(lSurfaceBlock, "Type"), std::vector<std::string>{"NurbsSurface"});
    EXPECT_EQ(lSurfaceBlock->Find("NurbsSurfaceVersion")->mValues[0].AsInteger(), 100);
    EXPECT_EQ(TextsOf(lSurfaceBlock, "Form"), (std::vector<std::string>{"Open", "Closed"}));
    // The multiplicity arrays belong to the KPqxNurb layout. A surface writes its form and its own
    // version field but none of these.
    EXPECT_EQ(lSurfaceBlock->Find("MultiplicityU"), nullptr);
    EXPECT_EQ(lSurfaceBlock->Find("FlipNormals")->mValues[0].AsInteger(), 1);

    // With four points and order 4 an open curve has 4 + 4 = 8 knots, a closed one has one more,
    // 9, and a periodic one has 11.
    const size_t lKnots[] = {11, 9, 8};
    const char *const lFormNames[] = {"Periodic", "Closed", "Open"};
    for (int f = 0; f < 3; ++f) {
        SCOPED_TRACE(lFormNames[f]);
        const PqxFileNode *lCurve = GeometryOf(lTree, "curve" + std::to_string(f));
        ASSERT_NE(lCurve, nullptr);
        EXPECT_EQ(TextsOf(lCurve, "Type"), std::vector<std::string>{"NurbsCurve"});
        EXPECT_EQ(TextsOf(lCurve, "Form"), std::vector<std::string>{lFormNames[f]});
        EXPECT_EQ(ArrayOf(lCurve, "KnotVector").size(), lKnots[f]);
        EXPECT_EQ(lCurve->Find("Rational")->mValues[0].AsInteger(), f == 2 ? 1 : 0);
        EXPECT_EQ(ArrayOf(lCurve, "Points").size(), 16u);
        EXPECT_EQ(lCurve->Find("Order")->mValues[0].AsInteger(), 4);
    }

    const PqxFileNode *lLineBlock = GeometryOf(lTree, "line");
    ASSERT_NE(lLineBlock, nullptr);
    // The end of a segment is written as minus the index less one: 1 becomes -2 and 3 becomes -4.
    // The extra one lets index 0 be marked too, since 0 has no negative of its own.
    EXPECT_EQ(ArrayOf(lLineBlock, "PointsIndex"), (std::vector<double>{0, -2, 2, -4}));
    EXPECT_EQ(lLineBlock->Find("LineVersion")->mValues[0].AsInteger(), 100);
    // Line points are written with three values, 4 x 3 = 12, while the curves above carry the
    // weight as a fourth and reach 16.
    EXPECT_EQ(ArrayOf(lLineBlock, "Points").size(), 12u);

    const PqxFileNode *lBare = GeometryOf(lTree, "bare");
    ASSERT_NE(lBare, nullptr);
    EXPECT_EQ(lBare->Find("BoundaryVersion"), nullptr) << "a boundary without curves has no content";

    const std::vector<std::vector<std::string>> lPatchTypes = {{"Bezier", "BSpline"}, {"Linear"}};
    for (int p = 0; p < 2; ++p) {
        const PqxFileNode *lPatch = GeometryOf(lTree, "patch" + std::to_string(p));
        ASSERT_NE(lPatch, nullptr);
        EXPECT_EQ(TextsOf(lPatch, "PatchType"), lPatchTypes[size_t(p)]);
        EXPECT_EQ(lPatch->Find("PatchVersion")->mValues[0].AsInteger(), 100);
        EXPECT_EQ(GeometryTestValues(lPatch->Find("Dimensions")), (std::vector<double>{2, 2}));
    }
}

// The boundary and the two trimmed surfaces sit on nodes, but the curve and the surfaces they
// refer to do not. The property block is expected twice in the boundary, and trim content appears
// just when a surface and a boundary are both set.
TEST_F(PqxWriter7Geometry, BoundariesAndLinesRepeatTheirPropertiesAndTrimmedSurfacesNeedACompleteRegion)
{
    KPqxNurbsCurve *lCurve = KPqxNurbsCurve::Create(mScene, "edge");
    lCurve->SetOrder(2);
    lCurve->InitControlPoints(2, KPqxNurbsCurve::eOpen);
    KPqxBoundary *lBoundary = GeometryTestPlace(*mScene, KPqxBoundary::Create(mScene, "rim"));
    lBoundary->AddCurve(lCurve);
    KPqxTrimNurbsSurface *lTrimmed = GeometryTestPlace(*mScene, KPqxTrimNurbsSurface::Create(mScene, "trim"));
    KPqxTrimNurbsSurface *lIncomplete = GeometryTestPlace(*mScene, KPqxTrimNurbsSurface::Create(mScene, "open"));
    KPqxNurbsSurface *lSurface = KPqxNurbsSurface::Create(mScene, "under");
    lTrimmed->SetNurbsSurface(lSurface);
    lTrimmed->AddBoundary(lBoundary);
    // This one gets a surface but no boundary, so its region is incomplete. Its block must still
    // exist, and the check on the missing version field tells that nothing of the trim was written
    // into it.
    lIncomplete->SetNurbsSurface(KPqxNurbsSurface::Create(mScene, "alone"));
    const PqxFileTree lTree = WriteScene(1);
    const PqxFileNode *lRim = GeometryOf(lTree, "rim");
    ASSERT_NE(lRim, nullptr) << lTree.Print();
    EXPECT_EQ(lRim->Count("Properties70"), 2);
    EXPECT_EQ(TextsOf(lRim, "Type"), std::vector<std::string>{"Boundary"});
    EXPECT_EQ(lRim->Find("BoundaryVersion")->mValues[0].AsInteger(), 100);
    const PqxFileNode *lTrim = GeometryOf(lTree, "trim");
    ASSERT_NE(lTrim, nullptr);
    EXPECT_EQ(TextsOf(lTrim, "Type"), std::vector<std::string>{"TrimNurbsSurface"});
    EXPECT_EQ(lTrim->Find("TrimmedNurbVersion")->mValues[0].AsInteger(), 100);
    ASSERT_NE(GeometryOf(lTree, "open"), nullptr);
    EXPECT_EQ(GeometryOf(lTree, "open")->Find("TrimmedNurbVersion"), nullptr);
}

class PqxWriter7Shapes : public GeometryWriterFixture
{
protected:
    /// A mesh of eight points with normals by point, a blend shape of two channels and a target
    /// shape on each: the first moves points 3 and 7, the second equals the base.
    void BuildShapes()
    {
        mBase = AddMesh("base", 8, {{0, 1, 2, 3}, {4, 5, 6, 7}});
        // AddMesh may or may not have made a layer. The normals need layer 0, so it is created
        // just when there is none.
        if (mBase->GetLayerCount() == 0)
            mBase->CreateLayer();
        auto *lNormals = static_cast<KPqxLayerElementNormal *>(
            mBase->GetLayer(0)->CreateLayerElementOfType(KPqxLayerElement::eNORMAL));
        lNormals->SetMappingMode(KPqxLayerElement::eBY_VERTICE);
        for (int i = 0; i < 8; ++i)
            lNormals->GetDirectArray().Add(KPqxVector4(0, 0, 1));
        // The pivot moves by 5 in x and scales by 2. Points and differences react differently to
        // it: a difference takes the scale but not the move, and the expected deltas depend on
        // that.
        mBase->SetPivot(
            KPqxAffineMatrix(KPqxVector4(5.0, 0.0, 0.0), KPqxVector4(0.0, 0.0, 0.0), KPqxVector4(2.0, 2.0, 2.0)));
        KPqxBlendShape *lBlendShape = KPqxBlendShape::Create(mScene, "blend");
        mBase->AddDeformer(lBlendShape);
        // The order matters: "smile" becomes channel 0 and "rest" channel 1, and tests pick the
        // channel or the written shape by that position.
        for (const char *lName : {"smile", "rest"}) {
            KPqxBlendShapeChannel *lChannel = KPqxBlendShapeChannel::Create(mScene, lName);
            lBlendShape->AddBlendShapeChannel(lChannel);
            KPqxShape *lShape = KPqxShape::Create(mScene, (std::string(lName) + "Shape").c_str());
            lShape->InitControlPoints(8);
            // The shape starts as an exact copy of the base, so every difference is zero until
            // points 3 and 7 are moved.
            for (int i = 0; i < 8; ++i)
                lShape->SetControlPointAt(mBase->GetControlPointAt(i), i);
            if (std::string(lName) == "smile") {
                // The offset has a fourth component of 0, so adding it leaves the fourth component
                // of the base point as it was.
                lShape->SetControlPointAt(mBase->GetControlPointAt(3) + KPqxVector4(1, 0, 0, 0), 3);
                lShape->SetControlPointAt(mBase->GetControlPointAt(7) + KPqxVector4(0, 0, 0.5, 0), 7);
            }
            lChannel->AddTargetShape(lShape);
        }
    }
    KPqxMesh *mBase = nullptr;
};

TEST_F(PqxWriter7Shapes, TargetsWriteTheirDifferencesThroughTheBasePivot)
{
    BuildShapes();
    const PqxFileTree lTree = WriteScene(1);
    const PqxFileNode *lSmile = GeometryOf(lTree, "smileShape");
    ASSERT_NE(lSmile, nullptr) << lTree.Print();
    EXPECT_EQ(lSmile->mValues[2].AsText(), "Shape");
    EXPECT_EQ(lSmile->Find("Version")->mValues[0].AsInteger(), 100);
    EXPECT_EQ(ArrayOf(lSmile, "Indexes"), (std::vector<double>{3, 7}));
    // Point 3 moved by (1, 0, 0), which doubles to (2, 0, 0), and point 7 by (0, 0, 0.5), which
    // doubles to (0, 0, 1). If the pivot's translation were applied as well, the x values would be
    // larger by 5.
    EXPECT_EQ(ArrayOf(lSmile, "Vertices"), (std::vector<double>{2, 0, 0, 0, 0, 1})) << "scaled by 2, not moved";
    EXPECT_EQ(ArrayOf(lSmile, "Normals"), (std::vector<double>(6, 0.0))) << "the shape has no normals of its own";
    EXPECT_EQ(lSmile->Count("Properties70"), lSmile->Find("Properties70") ? 2 : 0);
    const PqxFileNode *lRest = GeometryOf(lTree, "restShape");
    ASSERT_NE(lRest, nullptr);
    // A shape equal to the base has no moved points. It still writes one entry, index 0 with a
    // zero difference, so the arrays are not left empty.
    EXPECT_EQ(ArrayOf(lRest, "Indexes"), (std::vector<double>{0}));
    EXPECT_EQ(ArrayOf(lRest, "Vertices"), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(GeometryOf(lTree, "base")->Find("Shape"), nullptr);

    // A target whose point count differs is written without deltas, with a warning.
    mBase->GetDeformer(0, KPqxDeformer::eBlendShape);
    KPqxShape *lShort = static_cast<KPqxBlendShape *>(mBase->GetDeformer(0, KPqxDeformer::eBlendShape))
                            ->GetBlendShapeChannel(1)
                            ->GetTargetShape(0);
    // The base has eight points and the shape now two, so they cannot be compared point by point.
    // The written shape falls back to the single zero difference.
    lShort->InitControlPoints(2);
    const PqxFileTree lShortTree = WriteScene(1);
    EXPECT_EQ(ArrayOf(GeometryOf(lShortTree, "restShape"), "Vertices"), (std::vector<double>{0, 0, 0}));
    EXPECT_NE(std::string(mWarnings.BufferConst()).find("Shape Geometry::restShape has a different number"),
              std::string::npos)
        << mWarnings.BufferConst();
}

// Here the targets have no geometry blocks of their own. They are "Shape" children of the base
// mesh in channel order, named without the "Geometry::" prefix and without a version field, while
// their indices are the same as in the newer layout.
TEST_F(PqxWriter7Shapes, TheOlderLayoutWritesEachChannelsTargetInsideItsGeometry)
{
    BuildShapes();
    const PqxFileTree lTree = WriteScene(0, "PQX201100");
    const PqxFileNode *lBase = GeometryOf(lTree, "base");
    ASSERT_NE(lBase, nullptr) << lTree.Print();
    const std::vector<const PqxFileNode *> lShapes = lBase->Children("Shape");
    ASSERT_EQ(lShapes.size(), 2u);
    EXPECT_EQ(lShapes[0]->mValues[0].AsText(), "smileShape");
    EXPECT_EQ(ArrayOf(lShapes[0], "Indexes"), (std::vector<double>{3, 7}));
    EXPECT_EQ(lShapes[0]->Find("Version"), nullptr);
    EXPECT_EQ(GeometryOf(lTree, "smileShape"), nullptr);
    const std::vector<std::string> lFields = FieldNames(lBase);
    EXPECT_EQ(lFields.back(), "Shape") << "the shapes follow the layers";
}

TEST_F(PqxWriter7Shapes, AShapeWithoutBaseWritesNoContent)
{
    KPqxShape *lShape = GeometryTestPlace(*mScene, KPqxShape::Create(mScene, "orphan"));
    lShape->InitControlPoints(1);
    const PqxFileTree lTree = WriteScene(1);
    const PqxFileNode *lBlock = GeometryOf(lTree, "orphan");
    ASSERT_NE(lBlock, nullptr);
    EXPECT_EQ(lBlock->Find("Indexes"), nullptr);
    // Without a base the shape stops before its content, so its properties appear at most once. A
    // shape with content repeats them and reaches two.
    EXPECT_EQ(lBlock->Count("Properties70"), lBlock->Find("Properties70") ? 1 : 0);
}

} // namespace pqxsdk_2012_0::test::writer7_geometry
