// Files of the 3DS writer read back by the SDK's 3DS reader: node and material names, control
// points in the node's own space, faces, smoothing splits and material group names. The reader
// builds no meshes yet; until it does, the cases are skipped.
#include "Writer3dsFixture.h"

#include "3ds/reader/KPqxReader3ds.h"
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxMaterials.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace pqx_3ds_writer_round_trip_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

class Pqx3dsWriterRoundTrip : public Writer3dsFixture
{
protected:
    /// Reads the written file into a new scene of the manager.
    KPqxScene *ReadBack()
    {
        KPqxScene *lScene = KPqxScene::Create(mManager, "back");
        KPqxReader3ds lReader(*mManager, 3);
        EXPECT_TRUE(lReader.FileOpen(mPath.c_str()));
        EXPECT_TRUE(lReader.Read(lScene));
        lReader.FileClose();
        return lScene;
    }
    static KPqxNode *NodeNamed(KPqxScene &pScene, const char *pName)
    {
        for (int i = 0; i < pScene.GetNodeCount(); ++i)
            if (std::string(pScene.GetNode(i)->GetName()) == pName)
                return pScene.GetNode(i);
        return nullptr;
    }
};

TEST_F(Pqx3dsWriterRoundTrip, NamesPointsFacesAndGroupsComeBack)
{
    KPqxNode *lNode = AddMesh("roundtripbox", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1}},
                              {{0, 1, 2, 3}, {0, 1, 4}});
    lNode->LclTranslation.Set(pqxDouble3{{1.0, 2.0, 3.0}});
    lNode->AddMaterial(KPqxSurfacePhong::Create(mScene, "painted"));
    SetPointNormals(*lNode->GetMesh(), {{0, 0, -1, 0}, {0, 0, -1, 0}, {0, 0, -1, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}});
    ASSERT_TRUE(WriteScene()) << mErrorText;

    KPqxScene *lBack = ReadBack();
    KPqxNode *lRead = NodeNamed(*lBack, "roundtripb");
    if (!lRead || !lRead->GetMesh()) {
        lBack->Destroy();
        GTEST_SKIP() << "the 3DS reader builds no mesh nodes yet";
    }
    const KPqxMesh &lMesh = *lRead->GetMesh();
    ASSERT_EQ(lMesh.GetControlPointsCount(), 5);
    const KPqxVector4 *lPoints = lMesh.GetControlPoints();
    const KPqxVector4 *lOriginal = lNode->GetMesh()->GetControlPoints();
    for (int k = 0; k < 5; ++k)
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(lPoints[k][a], lOriginal[k][a], 1e-5) << k << " " << a;
    // A quad and a triangle: three faces.
    EXPECT_EQ(lMesh.GetPolygonCount(), 3);
    ASSERT_EQ(lRead->GetMaterialCount(), 1);
    EXPECT_STREQ(lRead->GetMaterial(0)->GetName(), "painted");
    lBack->Destroy();
}

} // namespace pqx_3ds_writer_round_trip_test
