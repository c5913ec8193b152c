// Skins (accuracy, skinning type, blend weights, clusters, geometry, copy) and clusters (user
// data, link and associate model, bind matrices, weights, construction and copy).
#include "core/values/KPqxDataType.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "scene/KPqxNode.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_skin_test {

// Copies a raw index array into a vector that can be compared as a whole. A null pointer gives an
// empty vector whatever the count, which suits getters that answer null while no point was added.
// Otherwise exactly pCount items are read, so the count must not exceed the array's length.
std::vector<int> Indices(const int *pItems, int pCount)
{
    return pItems ? std::vector<int>(pItems, pItems + pCount) : std::vector<int>();
}

// The same for weights. The vectors are then compared exactly, without a tolerance, so expected
// values must be the very doubles that were stored.
std::vector<double> Weights(const double *pItems, int pCount)
{
    return pItems ? std::vector<double>(pItems, pItems + pCount) : std::vector<double>();
}

// Adds nothing to ManagedObjects. It gives the skin tests a suite name of their own and access to
// mManager.
class PqxSkin : public ManagedObjects
{
};

TEST_F(PqxSkin, DefaultsAndClampedBlendWeights)
{
    KPqxSkin *lSkin = KPqxSkin::Create(mManager, "skin");
    EXPECT_EQ(lSkin->GetDeformAccuracy(), 50.0);
    EXPECT_EQ(lSkin->GetSkinningType(), KPqxSkin::eDefault);
    EXPECT_EQ(lSkin->GetDeformerType(), KPqxDeformer::eSkin);
    ASSERT_EQ(lSkin->GetTypeFlags().GetCount(), 1);
    EXPECT_STREQ(lSkin->GetTypeFlags().GetStringAt(0), "Deformer");
    EXPECT_EQ(KPqxSkin::ClassId.GetName(), "KPqxSkin");
    EXPECT_EQ(lSkin->GetControlPointIndices(), nullptr);

    lSkin->AddControlPointIndex(-1, 0.5);
    EXPECT_EQ(lSkin->GetControlPointIndicesCount(), 0) << "a negative index changes nothing";
    // Blend weights are clamped to the range 0 to 1: 1.7 is stored as 1.0 and -0.2 as 0.0, while
    // 0.3 stays as it is.
    lSkin->AddControlPointIndex(4, 1.7);
    lSkin->AddControlPointIndex(2, -0.2);
    // Index 4 comes a second time and gets an entry of its own. Nothing is merged, so the lists
    // become 4, 2, 4 and 1.0, 0.0, 0.3.
    lSkin->AddControlPointIndex(4, 0.3);
    EXPECT_EQ(Indices(lSkin->GetControlPointIndices(), 3), (std::vector<int>{4, 2, 4}));
    EXPECT_EQ(Weights(lSkin->GetControlPointBlendWeights(), 3), (std::vector<double>{1.0, 0.0, 0.3}));
    // Growing keeps the first three entries and fills the rest with index 0, which cannot be told
    // from a real entry for control point 0.
    lSkin->SetControlPointIWCount(5);
    EXPECT_EQ(Indices(lSkin->GetControlPointIndices(), 5), (std::vector<int>{4, 2, 4, 0, 0}));
    // Shrinking cuts from the end, so only the first entry remains, index 4 with its clamped
    // weight of 1.0.
    lSkin->SetControlPointIWCount(1);
    EXPECT_EQ(lSkin->GetControlPointIndicesCount(), 1);
    EXPECT_EQ(Weights(lSkin->GetControlPointBlendWeights(), 1), (std::vector<double>{1.0}));
}

TEST_F(PqxSkin, ClustersInConnectionOrderAndTheGeometryReplaceRule)
{
    KPqxSkin *lSkin = KPqxSkin::Create(mManager, "skin");
    KPqxCluster *lFirst = KPqxCluster::Create(mManager, "first");
    KPqxCluster *lSecond = KPqxCluster::Create(mManager, "second");
    EXPECT_TRUE(lSkin->AddCluster(lFirst));
    EXPECT_TRUE(lSkin->AddCluster(lSecond));
    // A null cluster is refused and leaves no gap: the count right after it is still 2.
    EXPECT_FALSE(lSkin->AddCluster(nullptr));
    ASSERT_EQ(lSkin->GetClusterCount(), 2);
    EXPECT_EQ(lSkin->GetCluster(0), lFirst);
    EXPECT_EQ(lSkin->GetCluster(1), lSecond);
    // An index past the last cluster answers null.
    EXPECT_EQ(lSkin->GetCluster(2), nullptr);
    // The return value is the removed cluster, or null if it was not connected. The remaining
    // clusters close up, so lSecond moves from index 1 to index 0.
    EXPECT_EQ(lSkin->RemoveCluster(lFirst), lFirst);
    EXPECT_EQ(lSkin->RemoveCluster(lFirst), nullptr) << "no longer connected";
    EXPECT_EQ(lSkin->GetCluster(0), lSecond);
    EXPECT_TRUE(IsListed(lFirst)) << "removing does not destroy";

    KPqxMesh *lOne = KPqxMesh::Create(mManager, "one");
    KPqxMesh *lTwo = KPqxMesh::Create(mManager, "two");
    EXPECT_EQ(lSkin->GetGeometry(), nullptr);
    EXPECT_TRUE(lSkin->SetGeometry(lOne));
    EXPECT_EQ(lSkin->GetGeometry(), lOne);
    // The connection is made from the skin but must be visible from the mesh as well, where the
    // skin is the first deformer of its type.
    EXPECT_EQ(lOne->GetDeformer(0, KPqxDeformer::eSkin), lSkin);
    EXPECT_TRUE(lSkin->SetGeometry(lOne));
    EXPECT_EQ(lOne->GetDeformerCount(KPqxDeformer::eSkin), 1) << "the current one stays once";
    // A skin deforms one geometry at a time. Setting another one disconnects the former, so lOne
    // no longer lists the skin.
    EXPECT_TRUE(lSkin->SetGeometry(lTwo));
    EXPECT_EQ(lSkin->GetGeometry(), lTwo);
    EXPECT_EQ(lOne->GetDeformerCount(KPqxDeformer::eSkin), 0);
    // Null is a valid argument here and clears the geometry with a result of true, unlike
    // AddCluster, which answers false to null.
    EXPECT_TRUE(lSkin->SetGeometry(nullptr));
    EXPECT_EQ(lSkin->GetGeometry(), nullptr);
    EXPECT_EQ(lTwo->GetDeformerCount(KPqxDeformer::eSkin), 0);
}

TEST_F(PqxSkin, CopyAppendsClonedClustersAndKeepsTheBlendLists)
{
    // Both source clusters link to this one node, which makes it possible to see below that the
    // clones share the link and do not get a cloned bone.
    KPqxNode *lBone = KPqxNode::Create(mManager, "bone");
    KPqxSkin *lSource = KPqxSkin::Create(mManager, "source");
    lSource->SetDeformAccuracy(12.5);
    lSource->SetSkinningType(KPqxSkin::eBlend);
    lSource->AddControlPointIndex(3, 0.75);
    for (const char *lName : {"a", "b"}) {
        KPqxCluster *lCluster = KPqxCluster::Create(mManager, lName);
        lCluster->SetLink(lBone);
        lCluster->AddControlPointIndex(7, 0.5);
        lSource->AddCluster(lCluster);
    }
    KPqxSkin *lTarget = KPqxSkin::Create(mManager, "target");
    // The target starts with two clusters of its own, otherwise appending could not be told from
    // replacing.
    KPqxCluster *lOwn[2] = {KPqxCluster::Create(mManager, "own a"), KPqxCluster::Create(mManager, "own b")};
    lTarget->AddCluster(lOwn[0]);
    lTarget->AddCluster(lOwn[1]);

    lTarget->Copy(*lSource);
    EXPECT_EQ(lTarget->GetDeformAccuracy(), 12.5);
    EXPECT_EQ(lTarget->GetSkinningType(), KPqxSkin::eBlend);
    EXPECT_EQ(Indices(lTarget->GetControlPointIndices(), lTarget->GetControlPointIndicesCount()),
              (std::vector<int>{3}));
    EXPECT_EQ(Weights(lTarget->GetControlPointBlendWeights(), 1), (std::vector<double>{0.75}));
    // Two own clusters plus two clones make 4. The own ones keep indices 0 and 1, and the clones
    // follow at 2 and 3.
    ASSERT_EQ(lTarget->GetClusterCount(), 4);
    EXPECT_EQ(lTarget->GetCluster(0), lOwn[0]);
    EXPECT_EQ(lTarget->GetCluster(1), lOwn[1]);
    for (int i = 2; i < 4; ++i) {
        KPqxCluster *lClone = lTarget->GetCluster(i);
        // Subtracting 2 pairs a clone with its source, so target index 2 goes with source index 0.
        // The two must be different objects that agree in link and points.
        EXPECT_NE(lClone, lSource->GetCluster(i - 2));
        EXPECT_EQ(lClone->GetLink(), lBone);
        EXPECT_EQ(Indices(lClone->GetControlPointIndices(), lClone->GetControlPointIndicesCount()),
                  (std::vector<int>{7}));
    }
    // The source must still have its clusters: copying clones them and does not move the
    // connections over.
    EXPECT_EQ(lSource->GetClusterCount(), 2);
}

// A second empty fixture, so that the cluster tests run under their own suite name with the same
// manager support.
class PqxCluster : public ManagedObjects
{
};

TEST_F(PqxCluster, ANewClusterAndItsRegistration)
{
    KPqxCluster *lCluster = KPqxCluster::Create(mManager, "cluster");
    EXPECT_EQ(lCluster->GetLinkMode(), KPqxCluster::eAdditive);
    EXPECT_FALSE(lCluster->IsTransformParentSet());
    KPqxAffineMatrix lMatrix;
    // The matrix starts with a translation so that a getter that wrote nothing into it could not
    // pass the first comparison with a default matrix.
    lMatrix.SetT(KPqxVector4(1, 2, 3));
    // The four getters share one signature, so a list of member pointers covers them. Each fills
    // the matrix it is given, and the comparison goes on with what it returns; Compare answers 0
    // for a match within the tolerance.
    for (auto lGet : {&KPqxCluster::GetTransformMatrix, &KPqxCluster::GetTransformLinkMatrix,
                      &KPqxCluster::GetTransformAssociateModelMatrix, &KPqxCluster::GetTransformParentMatrix})
        EXPECT_EQ((lCluster->*lGet)(lMatrix).Compare(KPqxAffineMatrix(), 1e-15), 0);
    EXPECT_EQ(lCluster->GetSubDeformerType(), KPqxSubDeformer::eCluster);
    ASSERT_EQ(lCluster->GetTypeFlags().GetCount(), 1);
    EXPECT_STREQ(lCluster->GetTypeFlags().GetStringAt(0), "SubDeformer");
    EXPECT_EQ(KPqxCluster::ClassId.GetName(), "KPqxCluster");
    // Both properties have to exist from creation on, before any node is connected. The assertion
    // on validity comes first because the type is read from the property found.
    for (const char *lName : {"SrcModel", "SrcModelReference"}) {
        const KPqxProperty lProperty = lCluster->FindProperty(lName);
        ASSERT_TRUE(lProperty.IsValid()) << lName;
        EXPECT_EQ(lProperty.GetPropertyDataType(), DTObject) << lName;
    }
    EXPECT_TRUE(lCluster->GetUserDataID().IsEmpty());
    // The answer before the first point is null and not an empty array, the case that Indices and
    // Weights allow for.
    EXPECT_EQ(lCluster->GetControlPointIndices(), nullptr);
}

TEST_F(PqxCluster, MatricesUserDataAndWeights)
{
    KPqxCluster *lCluster = KPqxCluster::Create(mManager, "cluster");
    // The arguments are a translation, a rotation and a scaling. A matrix built from these alone
    // comes back unchanged, up to rounding within 1e-12.
    KPqxAffineMatrix lPlain(KPqxVector4(1, 2, 3), KPqxVector4(10, 20, 30), KPqxVector4(2, 2, 2));
    lCluster->SetTransformLinkMatrix(lPlain);
    KPqxAffineMatrix lRead;
    EXPECT_EQ(lCluster->GetTransformLinkMatrix(lRead).Compare(lPlain, 1e-12), 0);
    // A shear does not survive: the getter answers the composition of T, R and S.
    KPqxAffineMatrix lSheared = lPlain;
    // Changing this single element skews one axis against the others, which translation, rotation
    // and scaling cannot express together.
    lSheared.At(1, 0) += 0.5;
    lCluster->SetTransformMatrix(lSheared);
    // The expected value is rebuilt from the sheared matrix's own parts, the same way the getter
    // composes its answer.
    const KPqxAffineMatrix lComposed(lSheared.GetT(), lSheared.GetR(), lSheared.GetS());
    lCluster->GetTransformMatrix(lRead);
    EXPECT_EQ(lRead.Compare(lComposed, 1e-12), 0);
    // The wider tolerance of 1e-6 makes sure that the loss of the shear is a real difference and
    // not rounding.
    EXPECT_NE(lRead.Compare(lSheared, 1e-6), 0);
    lCluster->SetTransformAssociateModelMatrix(lPlain);
    EXPECT_EQ(lCluster->GetTransformAssociateModelMatrix(lRead).Compare(lPlain, 1e-12), 0);
    lCluster->SetTransformParentMatrix(lPlain);
    // Setting the matrix also raises this flag, which a new cluster answers with false.
    EXPECT_TRUE(lCluster->IsTransformParentSet());
    EXPECT_EQ(lCluster->GetTransformParentMatrix(lRead).Compare(lPlain, 1e-12), 0);

    lCluster->SetUserData(KString("Weights_ID"), KString("payload"));
    // The ID is matched without regard to case, and a different ID gives an empty string. Without
    // an argument the data comes back whatever its ID, and GetUserDataID keeps the spelling that
    // was set.
    EXPECT_EQ(lCluster->GetUserData(KString("wEIGHTS_id")), "payload");
    EXPECT_TRUE(lCluster->GetUserData(KString("other")).IsEmpty());
    EXPECT_EQ(lCluster->GetUserData(), "payload");
    EXPECT_EQ(lCluster->GetUserDataID(), "Weights_ID");

    lCluster->AddControlPointIndex(-1, 0.5);
    // Unlike the skin's blend weights, a cluster's weights are not clamped: 1.7 and -0.2 are kept
    // as given. A repeated index gets a second entry, and the negative index before it was
    // skipped.
    lCluster->AddControlPointIndex(3, 1.7);
    lCluster->AddControlPointIndex(3, -0.2);
    EXPECT_EQ(Indices(lCluster->GetControlPointIndices(), lCluster->GetControlPointIndicesCount()),
              (std::vector<int>{3, 3}));
    EXPECT_EQ(Weights(lCluster->GetControlPointWeights(), 2), (std::vector<double>{1.7, -0.2}));
    // Growing by one adds an entry with weight 0.0 after the two existing ones.
    lCluster->SetControlPointIWCount(3);
    EXPECT_EQ(Weights(lCluster->GetControlPointWeights(), 3), (std::vector<double>{1.7, -0.2, 0.0}));
    lCluster->SetLinkMode(KPqxCluster::eTotal1);
    EXPECT_EQ(lCluster->GetLinkMode(), KPqxCluster::eTotal1);
}

TEST_F(PqxCluster, LinkAndAssociateModelReplaceTheFormerNode)
{
    KPqxCluster *lCluster = KPqxCluster::Create(mManager, "cluster");
    KPqxNode *lFirst = KPqxNode::Create(mManager, "first");
    KPqxNode *lSecond = KPqxNode::Create(mManager, "second");
    // A null link is refused, so this setter cannot be used to clear the link.
    EXPECT_FALSE(lCluster->SetLink(nullptr));
    EXPECT_TRUE(lCluster->SetLink(lFirst));
    EXPECT_EQ(lCluster->GetLink(), lFirst);
    EXPECT_EQ(lCluster->GetLinkName(), "first");
    // Link and name agree: the second node takes the first one's place.
    EXPECT_TRUE(lCluster->SetLink(lSecond));
    EXPECT_EQ(lCluster->GetLink(), lSecond);
    EXPECT_EQ(lCluster->GetLinkName(), "second");
    // Counting the connected nodes shows that the first one was really disconnected and does not
    // merely sit behind the second.
    EXPECT_EQ(lCluster->RootProperty.GetSrcObjectCount<KPqxNode>(), 1);

    lCluster->SetAssociateModel(lFirst);
    // Null changes nothing here either: the former associate model stays in place, as the next
    // check shows.
    lCluster->SetAssociateModel(nullptr);
    EXPECT_EQ(lCluster->GetAssociateModel(), lFirst);
    lCluster->SetAssociateModel(lSecond);
    EXPECT_EQ(lCluster->GetAssociateModel(), lSecond);
    EXPECT_EQ(lCluster->GetAssociateModelName(), "second");
    // The associate model is connected to its own property, while the link is counted on
    // RootProperty. Replacing the one therefore leaves the other alone.
    EXPECT_EQ(lCluster->SrcModelReference.GetSrcObjectCount(), 1);
    EXPECT_EQ(lCluster->GetLink(), lSecond) << "the associate model is not a link";
}

TEST_F(PqxCluster, ConstructionFromASourceResetsAndCopyTakesEverything)
{
    KPqxNode *lBone = KPqxNode::Create(mManager, "bone");
    KPqxNode *lModel = KPqxNode::Create(mManager, "model");
    KPqxCluster *lSource = KPqxCluster::Create(mManager, "source");
    lSource->SetLink(lBone);
    lSource->SetAssociateModel(lModel);
    lSource->SetLinkMode(KPqxCluster::eTotal1);
    lSource->SetUserData(KString("id"), KString("data"));
    KPqxAffineMatrix lSheared(KPqxVector4(1, 0, 0), KPqxVector4(0, 45, 0), KPqxVector4(1, 1, 1));
    // A shear is added so that the copy's matrix is also compared for a value that is more than
    // translation, rotation and scaling.
    lSheared.At(2, 0) += 0.25;
    lSource->SetTransformMatrix(lSheared);
    lSource->SetTransformParentMatrix(lSheared);
    lSource->AddControlPointIndex(5, 0.4);

    // A clone source gives the values the object does not set; the cluster's own state resets.
    auto *lReference =
        static_cast<KPqxCluster *>(mManager->CreateObject(KPqxCluster::ClassId, "ref", nullptr, lSource));
    ASSERT_NE(lReference, nullptr);
    // Everything checked from here on was set on the source: eTotal1, the bone, point 5 and the
    // parent matrix. The new cluster has to start without any of it.
    EXPECT_EQ(lReference->GetLinkMode(), KPqxCluster::eAdditive);
    EXPECT_EQ(lReference->GetLink(), nullptr);
    EXPECT_EQ(lReference->GetControlPointIndicesCount(), 0);
    EXPECT_FALSE(lReference->IsTransformParentSet());

    KPqxCluster *lCopy = KPqxCluster::Create(mManager, "copy");
    // The target gets a link and a point of its own first. Both must be gone after the copy, which
    // leaves only the source's bone and point 5.
    lCopy->SetLink(lModel);
    lCopy->AddControlPointIndex(9, 1.0);
    lCopy->Copy(*lSource);
    EXPECT_EQ(lCopy->GetLink(), lBone);
    EXPECT_EQ(lCopy->RootProperty.GetSrcObjectCount<KPqxNode>(), 1) << "the former link went with the reset";
    EXPECT_EQ(lCopy->GetLinkName(), "bone");
    EXPECT_EQ(lCopy->GetAssociateModel(), lModel);
    EXPECT_EQ(lCopy->GetLinkMode(), KPqxCluster::eTotal1);
    EXPECT_EQ(lCopy->GetUserData(KString("ID")), "data");
    EXPECT_TRUE(lCopy->IsTransformParentSet());
    // Two matrices are needed because each getter fills the one it is given. With a single one the
    // comparison could end up setting a matrix against itself.
    KPqxAffineMatrix lFromCopy, lFromSource;
    // The tolerance is 0.0: a copy takes over the stored values and has no rounding to excuse.
    EXPECT_EQ(lCopy->GetTransformMatrix(lFromCopy).Compare(lSource->GetTransformMatrix(lFromSource), 0.0), 0);
    EXPECT_EQ(Indices(lCopy->GetControlPointIndices(), lCopy->GetControlPointIndicesCount()), (std::vector<int>{5}));
    EXPECT_EQ(Weights(lCopy->GetControlPointWeights(), 1), (std::vector<double>{0.4}));
}

} // namespace pqx_skin_test
