// A geometry's shapes, deformers, weighted maps, pivot, copy, document and end.
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "scene/KPqxGeometryWeightedMap.h"

#include "../../ManagedObjects.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_geometry_shapes_test {

// Drives a geometry through KPqxMesh and KPqxShape objects made on the fixture's manager, then
// reads back indexes, connections, points and the last error. Several tests lean on two shared
// records: the geometry's last error, which is cleared before a call that is expected to fail, and
// Counts(), whose mFail makes allocation fail and whose mLive tells whether memory was kept.
// Object counts taken around a call show what it created or destroyed. The helpers only make
// shapes, count objects and compare errors, so each test builds its own mesh and deformers before
// it acts.
class PqxGeometry : public ManagedObjects
{
protected:
    // The points are initialised even for the default of 0, so a test that does not care about
    // points gets an empty shape. The pivot and copy tests pass a count because the points
    // themselves are compared there.
    KPqxShape *MakeShape(const char *pName, int pPoints = 0)
    {
        KPqxShape *lShape = KPqxShape::Create(mManager, pName);
        lShape->InitControlPoints(pPoints);
        return lShape;
    }
    /// The manager's objects of the class (a destroyed object's block may come back at the
    /// same address, so they are counted rather than looked for).
    int CountOf(const KPqxClassId &pClassId) const
    {
        int lCount = 0;
        for (int i = 0; i < mManager->GetObjectCount(); ++i)
            lCount += mManager->GetObject(i)->Is(pClassId) ? 1 : 0;
        return lCount;
    }
    // Compares the code and the text but leaves the error standing. A caller clears it before the
    // next failing call, or an old error with the same code and text would satisfy the check.
    void ExpectError(const KPqxGeometry *pGeometry, int pCode, const char *pText)
    {
        EXPECT_EQ(pGeometry->GetLastErrorID(), pCode);
        EXPECT_STREQ(pGeometry->GetLastErrorString(), pText);
    }
};

// Runs a table of refusals against a mesh that already holds one shape, then the getters outside
// their range, then an add without memory. Every refusal has to leave the mesh as it was.
TEST_F(PqxGeometry, AddShapeRefusesWhatItCannotAdd)
{
    KPqxMesh *lMesh = KPqxMesh::Create(mManager, "mesh");
    KPqxShape *lFirst = MakeShape("a");
    // Takes index 0 and the name "a", which the rows below collide with.
    ASSERT_EQ(lMesh->AddShape(lFirst, "a"), 0);
    struct Case
    {
        KPqxShape *mShape;
        const char *mName;
        int mCode;
        const char *mText;
    };
    // The order of the checks shows in the rows. The null shape comes with the taken name "a" and
    // still gives code 1, so the pointer is tested before the name. Names are trimmed first: "  "
    // becomes empty and gives 3, " a\t" becomes "a" and gives 4. The shape objects in the code 4
    // rows are called "b", so it is the name passed in that collides, not the name of the object.
    const Case lCases[] = {
        {nullptr, "a", 1, "Parameter is NULL."},
        {MakeShape("s"), "  ", 3, "Shape name is invalid."},
        {MakeShape("s"), nullptr, 3, "Shape name is invalid."},
        {MakeShape("b"), "a", 4, "Shape name is already used."},
        {MakeShape("b"), " a\t", 4, "Shape name is already used."},
        {lFirst, "other", 2, "Shape already added."},
    };
    for (const Case &c : lCases) {
        lMesh->GetError().ClearLastError();
        EXPECT_EQ(lMesh->AddShape(c.mShape, c.mName), -1) << c.mText;
        ExpectError(lMesh, c.mCode, c.mText);
        // Still only the first shape; a refused one must not stay half connected.
        EXPECT_EQ(lMesh->GetShapeCount(), 1);
    }
    // "other" is the name from the last row. The refusal has to come before the shape's property
    // is made, or a property without a shape would be left on the mesh.
    EXPECT_FALSE(lMesh->FindProperty("other").IsValid());

    lMesh->GetError().ClearLastError();
    // With one shape the count is 1, which is the first index past the end. The range error has
    // code 0, so 0 does not mean "no error" here; a geometry without an error answers -1.
    EXPECT_EQ(lMesh->GetShape(lMesh->GetShapeCount()), nullptr);
    ExpectError(lMesh, 0, "Parameter out of range.");
    lMesh->GetError().ClearLastError();
    EXPECT_EQ(lMesh->GetShapeName(-1), nullptr);
    ExpectError(lMesh, 0, "Parameter out of range.");
    EXPECT_STREQ(lMesh->GetShapeName(0), "a");
    const KPqxGeometry *lConst = lMesh;
    EXPECT_EQ(lConst->GetShape(0), lFirst);

    // Without memory no blend shape can be made: the shape is not added, and says so.
    KPqxMesh *lBare = KPqxMesh::Create(mManager, "bare");
    // Made before mFail is set, so the failure can only hit what AddShape allocates itself.
    KPqxShape *lShape = MakeShape("x");
    Counts().mFail = true;
    const int lIndex = lBare->AddShape(lShape, "x");
    // The flag is shared, so it is switched off before anything is checked; the result waits in
    // lIndex until then.
    Counts().mFail = false;
    EXPECT_EQ(lIndex, -1);
    ExpectError(lBare, 6, "Unknown error.");
    EXPECT_FALSE(lBare->FindProperty("x").IsValid());
    EXPECT_EQ(lBare->GetShapeCount(), 0);
}

// Adds three shapes with a skin put in between, and checks for each the channel, the target, the
// base geometry and the property that AddShape sets up.
TEST_F(PqxGeometry, EachShapeGetsAChannelOfItsOwnInOneBlendShape)
{
    KPqxMesh *lMesh = KPqxMesh::Create(mManager, "mesh");
    KPqxSkin *lSkin = KPqxSkin::Create(mManager, "skin");
    KPqxShape *lShapes[] = {MakeShape("smile"), MakeShape("frown"), MakeShape("blink")};
    // The first shape makes the blend shape; a skin before it does not count.
    ASSERT_EQ(lMesh->AddShape(lShapes[0], "smile"), 0);
    // The answer is 1 because the blend shape made for "smile" already sits at deformer index 0.
    // The skin is now the last deformer, and the next shapes must still find the blend shape in
    // front of it.
    ASSERT_EQ(lMesh->AddDeformer(lSkin), 1);
    EXPECT_EQ(lMesh->AddShape(lShapes[1], "frown"), 1);
    // The padding is trimmed: the loop below finds the property under the shape object's own name,
    // "blink".
    EXPECT_EQ(lMesh->AddShape(lShapes[2], "  blink "), 2);
    EXPECT_EQ(lMesh->GetLastErrorID(), -1);
    ASSERT_EQ(lMesh->GetDeformerCount(KPqxDeformer::eBlendShape), 1);
    // The cast holds because the type filter lets only blend shapes through, and the line before
    // has made sure there is one.
    auto *lBlendShape = static_cast<KPqxBlendShape *>(lMesh->GetDeformer(0, KPqxDeformer::eBlendShape));
    EXPECT_STREQ(lBlendShape->GetName(), "");
    ASSERT_EQ(lBlendShape->GetBlendShapeChannelCount(), 3);
    // Shape i lands in channel i as its only target with a full weight of 100. The property that
    // goes with it is an animatable double that starts at 0.
    for (int i = 0; i < 3; ++i) {
        const KPqxBlendShapeChannel *lChannel = lBlendShape->GetBlendShapeChannel(i);
        ASSERT_EQ(lChannel->GetTargetShapeCount(), 1);
        EXPECT_EQ(lChannel->GetTargetShape(0), lShapes[i]);
        EXPECT_EQ(lChannel->GetTargetShapeFullWeights()[0], 100.0);
        EXPECT_EQ(lMesh->GetShape(i), lShapes[i]);
        EXPECT_EQ(lShapes[i]->GetBaseGeometry(), lMesh);
        const KPqxProperty lProperty = lMesh->FindProperty(lShapes[i]->GetName());
        ASSERT_TRUE(lProperty.IsValid()) << lShapes[i]->GetName();
        EXPECT_EQ(lProperty.GetPropertyDataType().GetType(), ePqxDouble);
        EXPECT_TRUE(lProperty.GetFlag(KPqxProperty::eAnimatable));
        EXPECT_EQ(lProperty.Get<double>(ePqxDouble), 0.0);
    }
    // The property is made once.
    const int lProperties = lMesh->GetPropertyCount();
    lMesh->CreateShapeProperty("smile");
    lMesh->CreateShapeProperty("blink");
    EXPECT_EQ(lMesh->GetPropertyCount(), lProperties);

    // A channel whose first target is gone is passed over.
    lBlendShape->GetBlendShapeChannel(0)->RemoveTargetShape(lShapes[0]);
    // Channels 1 and 2 still hold "frown" and "blink", so two shapes remain and "smile" comes back
    // as shape 2. Its property from the first add is still there and does not stand in the way.
    EXPECT_EQ(lMesh->AddShape(lShapes[0], "smile"), 2);
}

// Covers lookup by type, misses, removal, and the weighted maps on both sides of a mesh.
TEST_F(PqxGeometry, DeformersByTypeAndWeightedMaps)
{
    KPqxMesh *lMesh = KPqxMesh::Create(mManager, "mesh");
    // The order matters below. Over all types the indexes are skin 0, blend 1, skin2 2, cache 3;
    // with a type given, the index counts only deformers of that type, so eSkin 1 is skin2.
    KPqxDeformer *lDeformers[] = {KPqxSkin::Create(mManager, "skin"), KPqxBlendShape::Create(mManager, "blend"),
                                  KPqxSkin::Create(mManager, "skin2"),
                                  KPqxVertexCacheDeformer::Create(mManager, "cache")};
    EXPECT_EQ(lMesh->AddDeformer(nullptr), -1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lMesh->AddDeformer(lDeformers[i]), i) << "the count before the call";
    EXPECT_EQ(lMesh->GetDeformerCount(), 4);
    EXPECT_EQ(lMesh->GetDeformerCount(KPqxDeformer::eSkin), 2);
    EXPECT_EQ(lMesh->GetDeformerCount(KPqxDeformer::eBlendShape), 1);
    EXPECT_EQ(lMesh->GetDeformerCount(KPqxDeformer::eVertexCache), 1);
    EXPECT_EQ(lMesh->GetDeformer(0, KPqxDeformer::eBlendShape), lDeformers[1]);
    EXPECT_EQ(lMesh->GetDeformer(1, KPqxDeformer::eSkin), lDeformers[2]);
    EXPECT_EQ(lMesh->GetDeformer(3), lDeformers[3]);
    EXPECT_EQ(lMesh->GetLastErrorID(), -1);

    struct Miss
    {
        int mIndex;
        KPqxDeformer::EDeformerType mType;
    };
    // Each row lies just outside its list: two skins end at index 1, the single blend shape at 0,
    // and the four deformers together at 3. The last row takes the lower end with -1.
    for (const Miss &m : {Miss{2, KPqxDeformer::eSkin}, Miss{1, KPqxDeformer::eBlendShape},
                          Miss{4, KPqxDeformer::eUnknown}, Miss{-1, KPqxDeformer::eUnknown}}) {
        lMesh->GetError().ClearLastError();
        EXPECT_EQ(lMesh->GetDeformer(m.mIndex, m.mType), nullptr) << m.mIndex << " " << m.mType;
        ExpectError(lMesh, 0, "Parameter out of range.");
    }
    lMesh->GetError().ClearLastError();
    EXPECT_EQ(lMesh->RemoveDeformer(4), nullptr);
    ExpectError(lMesh, 0, "Parameter out of range.");
    // Removal hands the deformer back to the caller. The ones behind it move up, so the cache goes
    // from index 3 to 2.
    EXPECT_EQ(lMesh->RemoveDeformer(1), lDeformers[1]);
    EXPECT_TRUE(IsListed(lDeformers[1])) << "disconnected, not destroyed";
    // Looks at the link from the deformer's side too, since a connection is visible from both
    // ends.
    EXPECT_EQ(lDeformers[1]->RootProperty.GetDstObjectCount<KPqxGeometry>(), 0);
    EXPECT_EQ(lMesh->GetDeformerCount(), 3);
    EXPECT_EQ(lMesh->GetDeformer(2), lDeformers[3]);

    KPqxMesh *lOther = KPqxMesh::Create(mManager, "other");
    KPqxGeometryWeightedMap *lIncoming = KPqxGeometryWeightedMap::Create(mManager, "in");
    KPqxGeometryWeightedMap *lOutgoing = KPqxGeometryWeightedMap::Create(mManager, "out");
    EXPECT_EQ(lMesh->GetSourceGeometryWeightedMap(), nullptr);
    EXPECT_EQ(lMesh->GetDestinationGeometryWeightedMapCount(), 0);
    // The object whose RootProperty is called is the destination, so these calls build the chain
    // lOther, lIncoming, lMesh, lOutgoing. For lMesh the incoming map is its source and the
    // outgoing map has it as a source.
    ASSERT_TRUE(lIncoming->RootProperty.ConnectSrcObject(lOther));
    ASSERT_TRUE(lMesh->RootProperty.ConnectSrcObject(lIncoming));
    ASSERT_TRUE(lOutgoing->RootProperty.ConnectSrcObject(lMesh));
    EXPECT_EQ(lMesh->GetSourceGeometryWeightedMap(), lIncoming);
    EXPECT_EQ(lMesh->GetDestinationGeometryWeightedMapCount(), 1);
    EXPECT_EQ(lMesh->GetDestinationGeometryWeightedMap(0), lOutgoing);
    EXPECT_EQ(lMesh->GetDestinationGeometryWeightedMap(1), nullptr);
    // The map that is the source of lMesh is at the same time the destination map of lOther.
    EXPECT_EQ(lOther->GetDestinationGeometryWeightedMap(0), lIncoming);
}

// Goes through three cases: neither mesh has a pivot, only the source has one, and only the target
// has one.
TEST_F(PqxGeometry, CopyPivotMakesAPivotOnlyWhenOneIsNeeded)
{
    KPqxMesh *lPlain = KPqxMesh::Create(mManager, "plain");
    KPqxMesh *lTarget = KPqxMesh::Create(mManager, "target");
    KPqxAffineMatrix lPivot;
    EXPECT_EQ(lTarget->GetPivot(lPivot), KPqxAffineMatrix());
    // Taken after GetPivot, so that only what CopyPivot itself keeps could change the count.
    const long lLive = Counts().mLive;
    lTarget->CopyPivot(*lPlain);
    EXPECT_EQ(Counts().mLive, lLive) << "no pivot made for the identity";

    KPqxMesh *lMoved = KPqxMesh::Create(mManager, "moved");
    ASSERT_TRUE(lMoved->SetPivot(KPqxAffineMatrix(KPqxVector4(1, 2, 3), KPqxVector4(0, 0, 30), KPqxVector4(1, 1, 1))));
    lTarget->CopyPivot(*lMoved);
    EXPECT_EQ(lTarget->GetPivot(lPivot), lMoved->GetPivot(lPivot));
    lTarget->CopyPivot(*lPlain);
    EXPECT_EQ(lTarget->GetPivot(lPivot), KPqxAffineMatrix()) << "a pivot it has becomes the identity";
}

// Works out the expected positions with Eigen, apart from the code under test, and compares the
// mesh, a shape with as many points, a shape with fewer, and the normals.
TEST_F(PqxGeometry, ApplyPivotMovesPointsAndShapesAndTurnsNormals)
{
    constexpr int cPoints = 1000;
    // Read from the right: scale, then turn by 0.7 radians, then move. The scale differs per axis,
    // so a normal that was scaled along with the points would show.
    const Eigen::Affine3d lTransform = Eigen::Translation3d(3, -2, 7) *
                                       Eigen::AngleAxisd(0.7, Eigen::Vector3d(1, 2, -0.5).normalized()) *
                                       Eigen::Scaling(2.0, 0.5, 3.0);
    // Eigen multiplies a column vector from the left and keeps the translation in the last column,
    // while the pivot keeps it in the last row. After the transpose, row 3 starts with 3, -2, 7.
    const Eigen::Matrix4d lRows = lTransform.matrix().transpose();
    // Eigen's rotation() splits the scale off the linear part, which leaves the 0.7 radian turn
    // alone. That is all a normal should receive.
    const Eigen::Matrix3d lRotation = lTransform.rotation();
    KPqxAffineMatrix lPivot;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            lPivot.At(r, c) = lRows(r, c);

    // A fixed seed gives the same points on every run with the same standard library, so a failure
    // can be repeated.
    std::mt19937 lRandom(7);
    std::uniform_real_distribution<double> lValue(-10.0, 10.0);
    auto lRandomPoint = [&] { return KPqxVector4(lValue(lRandom), lValue(lRandom), lValue(lRandom), 1.0); };
    KPqxMesh *lMesh = KPqxMesh::Create(mManager, "mesh");
    lMesh->InitControlPoints(cPoints);
    // The points are sized first and the normals next, before the loop sets a point and its normal
    // together; the normals are read back from layer 0 further down.
    lMesh->InitNormals();
    std::vector<KPqxVector4> lPoints, lNormals;
    for (int i = 0; i < cPoints; ++i) {
        lPoints.push_back(lRandomPoint());
        // Odd indexes get a normal of length 2 along z, even ones a random vector. Neither kind is
        // a unit vector by design, so a renormalising step could not go unnoticed.
        lNormals.push_back(i % 2 ? KPqxVector4(0, 0, 2, 0) : lRandomPoint());
        lMesh->SetControlPointAt(lPoints[i], lNormals[i], i);
    }
    // Holds the mesh's points in reverse, so mesh point 0 is shape point 999. If ApplyPivot wrote
    // the mesh's results into the shape by index, the comparison would fail.
    KPqxShape *lMatching = MakeShape("matching", cPoints);
    // Three points against the mesh's 1000. Its point 0 has to keep the value 1, 2, 3.
    KPqxShape *lOther = MakeShape("other", 3);
    for (int i = 0; i < cPoints; ++i)
        lMatching->SetControlPointAt(lPoints[cPoints - 1 - i], i);
    lOther->SetControlPointAt(KPqxVector4(1, 2, 3, 1), 0);
    ASSERT_EQ(lMesh->AddShape(lMatching, "matching"), 0);
    ASSERT_EQ(lMesh->AddShape(lOther, "other"), 1);
    // Set once all points and normals are in place, so ApplyPivot works on the final data.
    ASSERT_TRUE(lMesh->SetPivot(lPivot));
    lMesh->ApplyPivot();

    const KPqxLayerElementArray &lDirect = lMesh->GetLayer(0)->GetNormals()->GetDirectArray();
    ASSERT_EQ(lDirect.GetCount(), cPoints);
    for (int i = 0; i < cPoints; ++i) {
        const Eigen::Vector3d p(lPoints[i][0], lPoints[i][1], lPoints[i][2]);
        const Eigen::Vector3d lMoved = lTransform * p;
        const KPqxVector4 &q = lMesh->GetControlPoints()[i];
        const KPqxVector4 &s = lMatching->GetControlPoints()[cPoints - 1 - i];
        for (int c = 0; c < 3; ++c) {
            ASSERT_NEAR(q[c], lMoved[c], 1e-12) << i;
            ASSERT_NEAR(s[c], lMoved[c], 1e-12) << i;
        }
        // Compared exactly: the move must leave the fourth component at 1, not merely close to it.
        EXPECT_EQ(q[3], 1.0);
        const Eigen::Vector3d lTurned = lRotation * Eigen::Vector3d(lNormals[i][0], lNormals[i][1], lNormals[i][2]);
        KPqxVector4 n;
        lDirect.GetAt(i, &n, ePqxDouble4);
        for (int c = 0; c < 3; ++c)
            ASSERT_NEAR(n[c], lTurned[c], 1e-12) << i;
    }
    EXPECT_EQ(lOther->GetControlPoints()[0], KPqxVector4(1, 2, 3, 1)) << "another point count";
    KPqxVector4 lLength;
    // Normal 1 went in as 0, 0, 2. A pure turn keeps its length at 2; normalising would give 1,
    // and scaling z by 3 as well would give 6.
    lDirect.GetAt(1, &lLength, ePqxDouble4);
    EXPECT_NEAR(lLength.Length(), 2.0, 1e-12) << "not renormalised";
    KPqxAffineMatrix lKept;
    // Applying the pivot does not reset it: the mesh still answers the same matrix afterwards.
    EXPECT_EQ(lMesh->GetPivot(lKept), lPivot);
}

// Copies a mesh with a skin, a blend shape, a pivot and points over a mesh that already has
// deformers, and follows the number of objects of each class through it.
TEST_F(PqxGeometry, ACopyClonesTheDeformersAndRebuildsTheBlendShapes)
{
    KPqxMesh *lSource = KPqxMesh::Create(mManager, "source");
    lSource->InitControlPoints(2);
    KPqxSkin *lSkin = KPqxSkin::Create(mManager, "skin");
    ASSERT_EQ(lSource->AddDeformer(lSkin), 0);
    KPqxBlendShape *lBlendShape = KPqxBlendShape::Create(mManager, "blend");
    ASSERT_EQ(lSource->AddDeformer(lBlendShape), 1);
    // Gives each target values of its own, so that a swap would be noticed: names s0 to s3, full
    // weights 10 to 40, and c and t in point 0. For c = 1, t = 0 the name is s2 and the weight 10
    // * (2 + 0 + 1) = 30.
    for (int c = 0; c < 2; ++c) {
        KPqxBlendShapeChannel *lChannel = KPqxBlendShapeChannel::Create(mManager, c ? "c1" : "c0");
        lChannel->DeformPercent.Set(40.0 + c);
        lBlendShape->AddBlendShapeChannel(lChannel);
        for (int t = 0; t < 2; ++t) {
            char lName[8];
            std::snprintf(lName, sizeof lName, "s%d", c * 2 + t);
            KPqxShape *lShape = MakeShape(lName, 2);
            lShape->SetControlPointAt(KPqxVector4(c, t, 1, 1), 0);
            ASSERT_TRUE(lChannel->AddTargetShape(lShape, 10.0 * (c * 2 + t + 1)));
        }
    }
    ASSERT_TRUE(lSource->SetPivot(KPqxAffineMatrix(KPqxVector4(5, 0, 0), KPqxVector4(), KPqxVector4(1, 1, 1))));

    KPqxMesh *lTarget = KPqxMesh::Create(mManager, "target");
    // The target gets a skin and a shape of its own, because Copy has to remove what was there and
    // not just add to it.
    KPqxSkin *lOldSkin = KPqxSkin::Create(mManager, "old skin");
    KPqxShape *lOldShape = MakeShape("old");
    lTarget->AddDeformer(lOldSkin);
    ASSERT_EQ(lTarget->AddShape(lOldShape, "old"), 0);
    KPqxDeformer *lOldBlendShape = lTarget->GetDeformer(0, KPqxDeformer::eBlendShape);

    ASSERT_NE(lOldBlendShape, nullptr);
    // The starting counts, source plus target: skins 1 + 1, blend shapes 1 + 1, channels 2 + 1,
    // shapes 4 + 1.
    ASSERT_EQ(CountOf(KPqxSkin::ClassId), 2);
    ASSERT_EQ(CountOf(KPqxBlendShape::ClassId), 2);
    ASSERT_EQ(CountOf(KPqxBlendShapeChannel::ClassId), 3);
    ASSERT_EQ(CountOf(KPqxShape::ClassId), 5);

    lTarget->Copy(*lSource);
    // The old deformers end with their channels and targets; each kind now counts the
    // source's and the copy's.
    EXPECT_EQ(CountOf(KPqxSkin::ClassId), 2);
    EXPECT_EQ(CountOf(KPqxBlendShape::ClassId), 2);
    // Now 2 + 2 channels and 4 + 4 shapes. Had the target's old ones stayed behind, these would be
    // 5 and 9.
    EXPECT_EQ(CountOf(KPqxBlendShapeChannel::ClassId), 4);
    EXPECT_EQ(CountOf(KPqxShape::ClassId), 8);
    ASSERT_EQ(lTarget->GetDeformerCount(), 2);
    const KPqxDeformer *lNewSkin = lTarget->GetDeformer(0, KPqxDeformer::eSkin);
    ASSERT_NE(lNewSkin, nullptr);
    EXPECT_NE(lNewSkin, lSkin);
    EXPECT_STREQ(lNewSkin->GetName(), "skin");
    auto *lNew = static_cast<KPqxBlendShape *>(lTarget->GetDeformer(0, KPqxDeformer::eBlendShape));
    ASSERT_NE(lNew, nullptr);
    EXPECT_NE(lNew, lBlendShape);
    EXPECT_STREQ(lNew->GetName(), "blend");
    ASSERT_EQ(lNew->GetBlendShapeChannelCount(), 2);
    // The shape count runs over the targets of all channels: 2 channels with 2 targets each.
    ASSERT_EQ(lTarget->GetShapeCount(), 4);
    for (int c = 0; c < 2; ++c) {
        const KPqxBlendShapeChannel *lOld = lBlendShape->GetBlendShapeChannel(c);
        const KPqxBlendShapeChannel *lCopy = lNew->GetBlendShapeChannel(c);
        EXPECT_NE(lCopy, lOld);
        EXPECT_STREQ(lCopy->GetName(), lOld->GetName());
        EXPECT_EQ(lCopy->DeformPercent.Get(), 40.0 + c);
        ASSERT_EQ(lCopy->GetFullWeightsCount(), 2);
        // The source's channel must still have both weights; a copy that moved the targets over
        // would leave it with fewer.
        EXPECT_EQ(lOld->GetFullWeightsCount(), 2);
        for (int t = 0; t < 2; ++t) {
            EXPECT_NE(lCopy->GetTargetShape(t), lOld->GetTargetShape(t));
            EXPECT_STREQ(lCopy->GetTargetShape(t)->GetName(), lOld->GetTargetShape(t)->GetName());
            EXPECT_EQ(lCopy->GetTargetShape(t)->GetControlPoints()[0], KPqxVector4(c, t, 1, 1));
            EXPECT_EQ(lCopy->GetTargetShapeFullWeights()[t], lOld->GetTargetShapeFullWeights()[t]);
            // The link from a cloned shape up to its geometry must lead to the copy and not back
            // to the source.
            EXPECT_EQ(lCopy->GetTargetShape(t)->GetBaseGeometry(), lTarget);
        }
    }
    KPqxAffineMatrix lPivot, lCopiedPivot;
    EXPECT_EQ(lTarget->GetPivot(lCopiedPivot), lSource->GetPivot(lPivot));
    // The target's points were never initialised here, so the 2 can only come from the source.
    EXPECT_EQ(lTarget->GetControlPointsCount(), 2);

    // The copy and its source end apart.
    lTarget->Destroy();
    EXPECT_TRUE(IsListed(lSkin));
    EXPECT_EQ(lSource->GetShapeCount(), 4);
}

TEST_F(PqxGeometry, SetDocumentOnlyJoinsOrLeaves)
{
    KPqxScene *lFirst = KPqxScene::Create(mManager, "first");
    KPqxScene *lSecond = KPqxScene::Create(mManager, "second");
    KPqxMesh *lMesh = KPqxMesh::Create(mManager, "mesh");
    ASSERT_EQ(lMesh->GetDocument(), nullptr);
    lMesh->SetDocument(lFirst);
    EXPECT_EQ(lMesh->GetDocument(), lFirst);
    lMesh->SetDocument(lSecond);
    EXPECT_EQ(lMesh->GetDocument(), lFirst) << "both set: nothing happens";
    lMesh->SetDocument(lFirst);
    // The repeated call with the same document must not connect the mesh a second time.
    EXPECT_EQ(lFirst->RootProperty.GetSrcObjectCount<KPqxMesh>(), 1);
    lMesh->SetDocument(nullptr);
    EXPECT_EQ(lMesh->GetDocument(), nullptr);

    // A shape added to a geometry in a document joins it.
    lMesh->SetDocument(lSecond);
    // Made on the manager, outside any document; it is AddShape that brings it into the mesh's.
    KPqxShape *lShape = MakeShape("shape");
    ASSERT_EQ(lMesh->AddShape(lShape, "shape"), 0);
    EXPECT_EQ(lShape->GetDocument(), lSecond);
}

TEST_F(PqxGeometry, ManyGeometriesLeaveNoMemoryBehind)
{
    // The first one sets up what the class keeps for all its objects.
    long lLive = 0;
    for (int i = 0; i < 10000; ++i) {
        // The baseline is read at the start of the second round, when the first geometry is
        // already destroyed and the one-time setup is done. Read before the loop, it would make
        // that setup look like a leak.
        if (i == 1)
            lLive = Counts().mLive;
        KPqxGeometry *lGeometry = KPqxGeometry::Create(mManager, "geometry");
        ASSERT_NE(lGeometry, nullptr);
        // A pivot and points are set in every round, so Destroy has to give back whatever they
        // hold as well.
        lGeometry->SetPivot(KPqxAffineMatrix());
        lGeometry->InitControlPoints(3);
        lGeometry->Destroy();
    }
    EXPECT_EQ(Counts().mLive, lLive);
}

} // namespace pqx_geometry_shapes_test
