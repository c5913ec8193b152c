// A geometry's copy (control points, layers, pivot, deformer clones and properties), its
// bounding-box properties and the texts of its error holder.
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_geometry_copy_test {

// Clones a mesh that has points, normals, a pivot and a skin, then changes and destroys the clone
// to show that the source is not touched. Pointers are compared along with values, because equal
// content could still be shared. The order of the Destroy calls matters: the clone goes first,
// while the source's own skin can still be checked. The second test sets error numbers one after
// another on one mesh and reads their texts back.
class KPqxGeometryCopy : public ManagedObjects
{
};

TEST_F(KPqxGeometryCopy, ACopyTakesTheContentAndSharesNone)
{
    KPqxMesh *lSource = KPqxMesh::Create(mManager, "source");
    lSource->InitControlPoints(3);
    lSource->InitNormals();
    lSource->SetControlPointAt(KPqxVector4(1, 2, 3, 1), KPqxVector4(0, 1, 0, 0), 2);
    KPqxAffineMatrix lPivot;
    lPivot.SetT(KPqxVector4(5, 0, 0));
    lSource->SetPivot(lPivot);
    KPqxSkin *lSkin = KPqxSkin::Create(mManager, "skin");
    // From here on the mesh owns the skin, although the manager created it: destroying the mesh at
    // the end of the test destroys the skin too.
    ASSERT_GE(lSource->AddDeformer(lSkin), 0);
    lSource->BBoxMax.Set(pqxDouble3{{1, 2, 3}});

    auto *lCopy = KPqxCast<KPqxMesh>(lSource->Clone(0));
    ASSERT_NE(lCopy, nullptr);
    ASSERT_EQ(lCopy->GetControlPointsCount(), 3);
    EXPECT_EQ(lCopy->GetControlPoints()[2], KPqxVector4(1, 2, 3, 1));
    EXPECT_NE(lCopy->GetControlPoints(), lSource->GetControlPoints());
    ASSERT_EQ(lCopy->GetLayerCount(), 1);
    ASSERT_NE(lCopy->GetLayer(0)->GetNormals(), nullptr);
    EXPECT_NE(lCopy->GetLayer(0)->GetNormals(), lSource->GetLayer(0)->GetNormals());
    EXPECT_EQ(lCopy->GetLayer(0)->GetNormals()->GetDirectArray().GetCount(), 3);
    KPqxAffineMatrix lCopiedPivot;
    // A tolerance of 0.0 asks for an exact copy of the matrix.
    EXPECT_EQ(lCopy->GetPivot(lCopiedPivot).Compare(lPivot, 0.0), 0);
    const KPqxDeformer *lClonedSkin = lCopy->GetDeformer(0, KPqxDeformer::eSkin);
    ASSERT_NE(lClonedSkin, nullptr);
    EXPECT_NE(lClonedSkin, lSkin) << "the deformer is cloned, not linked";
    EXPECT_EQ(lCopy->BBoxMax.Get()[1], 2.0);
    EXPECT_EQ(lCopy->BBoxMin.Get()[1], 0.0);

    // GetControlPoints gives access to the live array, so this write would show in the source if
    // the two shared storage.
    lCopy->GetControlPoints()[2][0] = 10.0;
    lCopy->RemoveAllLayers();
    EXPECT_EQ(lSource->GetControlPoints()[2][0], 1.0);
    EXPECT_EQ(lSource->GetLayerCount(), 1);
    lCopy->Destroy();
    // lClonedSkin points to an object that is gone by now. It may be looked up by address here but
    // not dereferenced.
    EXPECT_FALSE(IsListed(lClonedSkin)) << "the clone ends with its geometry";
    EXPECT_TRUE(IsListed(lSkin)) << "the source's deformer stays";
    EXPECT_EQ(lSource->GetDeformer(0, KPqxDeformer::eSkin), lSkin);
    lSource->Destroy();
    EXPECT_FALSE(IsListed(lSkin));
}

TEST_F(KPqxGeometryCopy, TheErrorTexts)
{
    KPqxGeometry *lGeometry = KPqxMesh::Create(mManager, "mesh");
    // -1 stands for no error so far; the numbers of real errors start at 0.
    EXPECT_EQ(lGeometry->GetError().GetLastErrorID(), -1);
    const char *const lTexts[] = {"Parameter out of range.",     "Parameter is NULL.",
                                  "Shape already added.",        "Shape name is invalid.",
                                  "Shape name is already used.", "No shape curve found.",
                                  "Unknown error."};
    EXPECT_EQ(lGeometry->GetError().GetErrorCount(), 7);
    // The enum values are used as positions in lTexts, so the texts have to stay in the order of
    // EError.
    for (int i = 0; i < 7; ++i) {
        lGeometry->SetLastErrorID(KPqxGeometry::EError(i));
        EXPECT_EQ(lGeometry->GetError().GetLastErrorID(), i);
        EXPECT_STREQ(lGeometry->GetError().GetLastErrorString(), lTexts[i]);
    }
}

} // namespace pqx_geometry_copy_test
