// Documents of the COLLADA writer read by an independent reader.
#include "ColladaWriterFixture.h"
#include "DaeNodeReadingFixture.h"

#include "collada/KPqxWriterCollada.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "core/math/KPqxAffineMatrix.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"
#include "support/pqx/AssimpOracle.h"

#include <gtest/gtest.h>

#include <string>

namespace pqx_collada_writer_interop_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

class PqxColladaWriterInterop : public DaeNodeReadingFixture
{
};

TEST_F(PqxColladaWriterInterop, TheIndependentReaderReadsTheDocumentFrame)
{
    mScene->GetDocumentInfo()->mTitle = "a&b<c>";
    Owned<KPqxWriterCollada> lWriter(KPqxNew<KPqxWriterCollada>(*mManager, 1));
    const std::string lPath = (mFolder / "frame.dae").string();
    ASSERT_TRUE(lWriter->FileCreate(lPath.c_str()));
    ASSERT_TRUE(lWriter->Write(mScene));
    ASSERT_TRUE(lWriter->FileClose());
    OracleScene lRead;
    std::string lError;
    EXPECT_TRUE(ReadWithOracle(lPath, lRead, lError)) << lError;
    EXPECT_EQ(lRead.mNodes, 0);
}

TEST_F(PqxColladaWriterInterop, TheIndependentReaderSeesTheNodesAndTheirMatrices)
{
    KPqxNode *lParent = KPqxNode::Create(mScene, "parent");
    mScene->GetRootNode()->AddChild(lParent);
    lParent->LclTranslation.Set(pqxDouble3{{1, 0, 0}});
    lParent->LclRotation.Set(pqxDouble3{{0, 0, 90}});
    KPqxNode *lChild = KPqxNode::Create(mScene, "child");
    lParent->AddChild(lChild);
    lChild->LclTranslation.Set(pqxDouble3{{0, 2, 0}});
    lChild->LclScaling.Set(pqxDouble3{{1, 3, 1}});
    const KPqxAffineMatrix lParentLocal = lParent->EvaluateLocalTransform();
    const KPqxAffineMatrix lChildLocal = lChild->EvaluateLocalTransform();

    Owned<KPqxWriterCollada> lWriter(KPqxNew<KPqxWriterCollada>(*mManager, 1));
    const std::string lPath = (mFolder / "nodes.dae").string();
    ASSERT_TRUE(lWriter->FileCreate(lPath.c_str()));
    ASSERT_TRUE(lWriter->Write(mScene));
    ASSERT_TRUE(lWriter->FileClose());
    OracleScene lRead;
    std::string lError;
    ASSERT_TRUE(ReadWithOracle(lPath, lRead, lError)) << lError;
    EXPECT_EQ(lRead.mNodes, 2);
    ASSERT_EQ(lRead.mRoot.mChildren.size(), 1u);
    const OracleNode &lReadParent = lRead.mRoot.mChildren[0];
    ASSERT_EQ(lReadParent.mChildren.size(), 1u);
    // The oracle's matrices are in COLLADA order, the transpose of ours.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(lReadParent.mLocal[size_t(4 * c + r)], lParentLocal[r][c], 1e-6) << r << " " << c;
            EXPECT_NEAR(lReadParent.mChildren[0].mLocal[size_t(4 * c + r)], lChildLocal[r][c], 1e-6) << r << " " << c;
        }
}

TEST_F(PqxColladaWriterInterop, TheIndependentReaderSeesEachPolygonSetWithOneVertexACorner)
{
    KPqxMesh *lMesh = ColladaBoxMesh(mScene);
    auto *lMaterials = KPqxLayerElementMaterial::Create(lMesh, "");
    lMaterials->SetMappingMode(KPqxLayerElement::eBY_POLYGON);
    lMaterials->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
    for (const int m : {0, 0, 0, 0, 1, 1})
        lMaterials->GetIndexArray().Add(m);
    lMesh->GetLayer(0)->SetMaterials(lMaterials);
    KPqxNode *lBox = KPqxNode::Create(mScene, "Box");
    mScene->GetRootNode()->AddChild(lBox);
    lBox->SetNodeAttribute(lMesh);
    lBox->LclTranslation.Set(pqxDouble3{{1, 2, 3}});
    lBox->AddMaterial(KPqxSurfacePhong::Create(mScene, "red"));
    lBox->AddMaterial(KPqxSurfacePhong::Create(mScene, "blue"));
    const KPqxAffineMatrix lLocal = lBox->EvaluateLocalTransform();

    Owned<KPqxWriterCollada> lWriter(KPqxNew<KPqxWriterCollada>(*mManager, 1));
    const std::string lPath = (mFolder / "box.dae").string();
    ASSERT_TRUE(lWriter->FileCreate(lPath.c_str()));
    ASSERT_TRUE(lWriter->Write(mScene));
    ASSERT_TRUE(lWriter->FileClose());
    OracleScene lRead;
    std::string lError;
    ASSERT_TRUE(ReadWithOracle(lPath, lRead, lError)) << lError;
    // The writer triangulates by default: one oracle mesh a polygon set, twelve triangles in
    // all, each corner its own vertex.
    EXPECT_EQ(lRead.mMeshes, 2);
    EXPECT_EQ(lRead.mFaces, 12);
    EXPECT_EQ(lRead.mVertices, 36);
    ASSERT_EQ(lRead.mRoot.mChildren.size(), 1u);
    EXPECT_EQ(lRead.mRoot.mChildren[0].mMeshCount, 2);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(lRead.mRoot.mChildren[0].mLocal[size_t(4 * c + r)], lLocal[r][c], 1e-6) << r << " " << c;
}

} // namespace pqx_collada_writer_interop_test
