// Files of the 3DS writer read by an independent reader: every mesh arrives with the faces and
// corners the toolkit's own fetch finds, and the materials with their names, diffuse colours
// and texture files.
#include "Writer3dsFixture.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxLight.h"
#include "support/pqx/AssimpOracle.h"
#include "system/KTime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace pqx_3ds_writer_interop_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

// Builds small scenes with the helpers of Writer3dsFixture, writes them as 3DS and compares what
// the oracle reads from mPath with the scene or with the toolkit's own load of the same file. The
// first test covers geometry and materials; it takes the expected face count from Load, so the way
// polygons are cut up is not fixed here. The second covers the keyframer part: node names, light
// and camera counts and key times. In both, WriteScene has to succeed before anything is read
// back, and a failure ends the test with mErrorText.
class Pqx3dsWriterInterop : public Writer3dsFixture
{
};

TEST_F(Pqx3dsWriterInterop, TheIndependentReaderFindsTheSameMeshes)
{
    // 3DS faces are triangles, so a polygon of n corners cut without new points gives n − 2 of
    // them. The three meshes then come to 3 + (2 + 1 + 1) + 2 = 9 faces.
    AddMesh("pentagon", {{0, 0, 0}, {1, 0, 0}, {1.5, 1, 0}, {0.5, 2, 0}, {-0.5, 1, 0}}, {{0, 1, 2, 3, 4}});
    KPqxNode *lBox = AddMesh("moved", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}},
                             {{0, 1, 2, 3}, {0, 1, 4}, {1, 2, 4}});
    lBox->LclTranslation.Set(pqxDouble3{{1.0, 2.0, 3.0}});
    lBox->LclRotation.Set(pqxDouble3{{30.0, 0.0, 45.0}});
    lBox->AddMaterial(KPqxSurfacePhong::Create(mScene, "red"));
    lBox->AddMaterial(KPqxSurfacePhong::Create(mScene, "blue"));
    KPqxMesh &lMesh = *lBox->GetMesh();
    // The array needs an entry per polygon before SetAt can write to it. Slots follow the order of
    // AddMaterial: the quad and the last triangle take 0 (red), the first triangle takes 1 (blue).
    lMesh.InitMaterialIndices(KPqxLayerElement::eBY_POLYGON);
    KPqxLayerElementArrayTemplate<int> *lIndices = nullptr;
    lMesh.GetMaterialIndices(&lIndices);
    lIndices->SetAt(0, 0);
    lIndices->SetAt(1, 1);
    lIndices->SetAt(2, 0);
    KPqxSurfacePhong *lRed = KPqxCast<KPqxSurfacePhong>(lBox->GetMaterial(0));
    lRed->DiffuseColor.Set(pqxDouble3{{1.0, 0.0, 0.0}});
    lRed->DiffuseFactor.Set(1.0);
    KPqxNode *lTextured = AddQuad("textured");
    SetUVs(*lTextured->GetMesh(), KPqxLayerElement::eBY_VERTICE, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    std::filesystem::create_directories(mFolder / "src");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the writer runs. Its content is four letters and no image; the checks look at the
    // name alone.
    std::ofstream(mFolder / "src" / "woodplanks.png", std::ios::binary) << "wood";
    KPqxFileTexture *lWood = KPqxFileTexture::Create(mScene, "wood");
    lWood->SetFileName((mFolder / "src" / "woodplanks.png").string().c_str());
    lTextured->GetMesh()->AddTexture(lWood, 0, KPqxLayerElement::eDIFFUSE_TEXTURES);
    KPqxLayerElementTexture *lTextures =
        lTextured->GetMesh()->GetLayer(0)->GetTextures(KPqxLayerElement::eDIFFUSE_TEXTURES);
    // One texture for the whole mesh: with a single mapping the index array holds just one entry,
    // so old entries are cleared before 0 is added.
    lTextures->SetMappingMode(KPqxLayerElement::eALL_SAME);
    lTextures->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
    lTextures->GetIndexArray().Clear();
    lTextures->GetIndexArray().Add(0);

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
    // With 9 faces this means 27 corners and 27 vertices, although the scene's meshes share points
    // between their polygons.
    int lCorners = 0, lVertices = 0;
    for (const OracleMesh &lRead : lOracle.mMeshList) {
        lCorners += lRead.mCorners;
        lVertices += lRead.mVertices;
    }
    EXPECT_EQ(lCorners, 3 * lFaces);
    EXPECT_EQ(lVertices, 3 * lFaces);
    // The comparison is exact: the pentagon has neither material nor texture and must not add a
    // group name, while the textured quad gets a material although none was assigned to its node.
    EXPECT_EQ(lGroupNames, (std::set<std::string>{"red", "blue", "3.Mat0Tex0"}));
    std::map<std::string, OracleMaterial> lMaterials;
    for (const OracleMaterial &lMaterial : lOracle.mMaterialList)
        lMaterials[lMaterial.mName] = lMaterial;
    for (const char *lName : {"red", "blue", "3.Mat0Tex0"})
        EXPECT_EQ(lMaterials.count(lName), 1u) << lName;
    // The map's operator[] adds an empty entry for a missing name, so the presence checks have to
    // come before these lookups. A missing material then shows as wrong values, not as a crash.
    EXPECT_NEAR(lMaterials["red"].mDiffuse[0], 1.0, 1e-6);
    EXPECT_NEAR(lMaterials["red"].mDiffuse[1], 0.0, 1e-6);
    // The stem is cut to eight characters, as in 8.3 file names: "woodplanks" becomes "woodplan"
    // and the extension stays.
    EXPECT_EQ(lMaterials["3.Mat0Tex0"].mDiffuseTexture, "woodplan.png");
    // The tolerance is one step of a colour channel stored as 0 to 255.
    EXPECT_NEAR(lMaterials["3.Mat0Tex0"].mDiffuse[0], 0.588, 1.0 / 255.0);
}

/// The names of the node and everything below it.
void CollectOracleNames3ds(const OracleNode &pNode, std::set<std::string> &outNames)
{
    // Equal names merge in the set, so the counts checked later prove that a name is present, not
    // that it occurs once.
    outNames.insert(pNode.mName);
    for (const OracleNode &lChild : pNode.mChildren)
        CollectOracleNames3ds(lChild, outNames);
}

TEST_F(Pqx3dsWriterInterop, TheIndependentReaderFindsTheKeyframerNodesAndTheirKeys)
{
    SetOption("ReferenceNode", false);
    KPqxNode *lGroup = KPqxNode::Create(mScene, "group");
    mScene->GetRootNode()->AddChild(lGroup);
    KPqxNode *lBox = AddQuad("box", lGroup);
    KPqxAnimStack *lStack = KPqxAnimStack::Create(mScene, "Take 001");
    KPqxAnimLayer *lLayer = KPqxAnimLayer::Create(mScene, "Base Layer");
    lStack->AddMember(lLayer);
    // Creates the curve node on the layer first, so that the X curve has a place to be attached
    // to.
    lBox->LclTranslation.GetCurveNode(lLayer, true);
    KPqxAnimCurve *lCurve = lBox->LclTranslation.GetCurve(lLayer, "Lcl Translation", "X", true);
    ASSERT_TRUE(lCurve);
    for (int lFrame : {0, 10}) {
        KTime lTime;
        lTime.SetTime(0, 0, 0, lFrame, 0, 6);
        lCurve->SetKeyValue(lCurve->AddKeyAtTime(lTime), float(lFrame));
    }
    for (int lType : {0, 2}) {
        KPqxLight *lLight = KPqxLight::Create(mScene, "");
        lLight->LightType.Set(lType);
        KPqxNode *lNode = KPqxNode::Create(mScene, lType == 0 ? "lamp" : "spot");
        lNode->SetNodeAttribute(lLight);
        mScene->GetRootNode()->AddChild(lNode);
    }
    KPqxNode *lCamera = KPqxNode::Create(mScene, "cam");
    lCamera->SetNodeAttribute(KPqxCamera::Create(mScene, ""));
    mScene->GetRootNode()->AddChild(lCamera);
    ASSERT_TRUE(WriteScene()) << mErrorText;

    OracleScene lOracle;
    std::string lError;
    ASSERT_TRUE(ReadWithOracle(mPath, lOracle, lError)) << lError;
    std::set<std::string> lNames;
    CollectOracleNames3ds(lOracle.mRoot, lNames);
    // Dummies go by their instance names.
    for (const char *lName : {"group", "box", "lamp", "spot", "cam"})
        EXPECT_EQ(lNames.count(lName), 1u) << lName;
    EXPECT_EQ(lOracle.mLights, 2);
    EXPECT_EQ(lOracle.mCameras, 1);
    // One key a frame, frames 0 to 10; the oracle keeps a 3DS key's time as its frame number.
    ASSERT_EQ(lOracle.mKeyTimes.count("box"), 1u);
    // Times are kept as a sorted set: begin and rbegin are the first and last key, and a time
    // shared by several keys counts once. Two scene keys, at 0 and 10, thus become 11 times.
    const std::set<double> &lTimes = lOracle.mKeyTimes["box"];
    ASSERT_EQ(lTimes.size(), 11u);
    EXPECT_NEAR(*lTimes.begin(), 0.0, 1e-6);
    EXPECT_NEAR(*lTimes.rbegin(), 10.0, 1e-6);
}

} // namespace pqx_3ds_writer_interop_test
