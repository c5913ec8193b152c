// Files of the 3DS writer read by an independent reader: every mesh arrives with the faces and
// corners the toolkit's own fetch finds, and the material groups name the materials it lists.
#include "Writer3dsFixture.h"

#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "support/pqx/AssimpOracle.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace pqx_3ds_writer_interop_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

class Pqx3dsWriterInterop : public Writer3dsFixture
{
};

TEST_F(Pqx3dsWriterInterop, TheIndependentReaderFindsTheSameMeshes)
{
    AddMesh("pentagon", {{0, 0, 0}, {1, 0, 0}, {1.5, 1, 0}, {0.5, 2, 0}, {-0.5, 1, 0}}, {{0, 1, 2, 3, 4}});
    KPqxNode *lBox = AddMesh("moved", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}},
                             {{0, 1, 2, 3}, {0, 1, 4}, {1, 2, 4}});
    lBox->LclTranslation.Set(pqxDouble3{{1.0, 2.0, 3.0}});
    lBox->LclRotation.Set(pqxDouble3{{30.0, 0.0, 45.0}});
    lBox->AddMaterial(KPqxSurfacePhong::Create(mScene, "red"));
    lBox->AddMaterial(KPqxSurfacePhong::Create(mScene, "blue"));
    KPqxMesh &lMesh = *lBox->GetMesh();
    lMesh.InitMaterialIndices(KPqxLayerElement::eBY_POLYGON);
    KPqxLayerElementArrayTemplate<int> *lIndices = nullptr;
    lMesh.GetMaterialIndices(&lIndices);
    lIndices->SetAt(0, 0);
    lIndices->SetAt(1, 1);
    lIndices->SetAt(2, 0);
    KPqxNode *lTextured = AddQuad("textured");
    SetUVs(*lTextured->GetMesh(), KPqxLayerElement::eBY_VERTICE, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    lTextured->GetMesh()->AddTexture(KPqxFileTexture::Create(mScene, "wood"), 0, KPqxLayerElement::eDIFFUSE_TEXTURES);

    ASSERT_TRUE(WriteScene()) << mErrorText;
    Loaded3dsFile lFile;
    Load(lFile);
    OracleScene lOracle;
    std::string lError;
    ASSERT_TRUE(ReadWithOracle(mPath, lOracle, lError)) << lError;
    int lFaces = 0;
    std::set<std::string> lGroupNames;
    for (const Tk3dsMesh *lWritten : lFile.mMeshes) {
        lFaces += lWritten->mFaceCount;
        for (int g = 0; g < lWritten->mMatGroupCount; ++g)
            lGroupNames.insert(lWritten->mMatGroups[g].mMaterialName);
    }
    // Without post-processing every corner of a triangle is a vertex of its own.
    EXPECT_EQ(lOracle.mFaces, lFaces);
    int lCorners = 0, lVertices = 0;
    for (const OracleMesh &lRead : lOracle.mMeshList) {
        lCorners += lRead.mCorners;
        lVertices += lRead.mVertices;
    }
    EXPECT_EQ(lCorners, 3 * lFaces);
    EXPECT_EQ(lVertices, 3 * lFaces);
    EXPECT_EQ(lGroupNames, (std::set<std::string>{"red", "blue", "Default"}));
}

} // namespace pqx_3ds_writer_interop_test
