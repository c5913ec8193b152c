// Documents of the COLLADA writer read by an independent reader.
#include "ColladaWriterFixture.h"
#include "DaeNodeReadingFixture.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "collada/KPqxWriterCollada.h"
#include "core/documents/KPqxAnimStack.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxDeformers.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "core/math/KPqxAffineMatrix.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxNode.h"
#include "support/pqx/AssimpOracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pqx_collada_writer_interop_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

// Builds small scenes with the SDK, writes them through the COLLADA writer into the scratch folder
// and compares what a separate reader finds in the file with what the scene holds. A test fills
// mScene, works out the expected values from the scene or states them by hand, and then passes
// through WriteAndReadWithOracle, which fills an OracleScene of counts, lists and a node tree.
// Because the reader shares no code with the SDK's own COLLADA reading, an error made alike in
// writing and reading cannot cancel itself out. Writer options go in through a KPqxIOSettings
// object that has to live until the helper returns.
class PqxColladaWriterInterop : public DaeNodeReadingFixture
{
protected:
    /// Writes the scene into the file of the scratch folder and has the oracle read it.
    void WriteAndReadWithOracle(const char *pFile, OracleScene &outRead, KPqxIOSettings *pSettings = nullptr)
    {
        // A new writer is made for every call, so no option carries over from one document to the
        // next. Without settings the writer keeps its defaults.
        Owned<KPqxWriterCollada> lWriter(KPqxNew<KPqxWriterCollada>(*mManager, 1));
        if (pSettings)
            lWriter->SetIOSettings(pSettings);
        const std::string lPath = (mFolder / pFile).string();
        // A failed ASSERT returns from this helper alone, not from the calling test. Callers that
        // index into outRead afterwards therefore wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(lWriter->FileCreate(lPath.c_str()));
        ASSERT_TRUE(lWriter->Write(mScene));
        // The oracle opens the document by its path, so the writer has to finish and close it
        // first.
        ASSERT_TRUE(lWriter->FileClose());
        std::string lError;
        ASSERT_TRUE(ReadWithOracle(lPath, outRead, lError)) << lError;
    }
    /// The oracle's matrices are in COLLADA order, the transpose of ours.
    static void ExpectOracleLocal(const OracleNode &pRead, const KPqxAffineMatrix &pLocal)
    {
        // mLocal is a flat run of sixteen numbers. Index 4 * c + r swaps row and column:
        // pLocal[3][0] is compared with element 3 and pLocal[0][3] with element 12.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(pRead.mLocal[size_t(4 * c + r)], pLocal[r][c], 1e-6) << pRead.mName << " " << r << " " << c;
    }
};

TEST_F(PqxColladaWriterInterop, TheIndependentReaderReadsTheDocumentFrame)
{
    // The title holds characters that are markup in XML. Written unescaped they would break the
    // document, and the read inside the helper would fail; the title's text itself is not
    // compared.
    mScene->GetDocumentInfo()->mTitle = "a&b<c>";
    OracleScene lRead;
    WriteAndReadWithOracle("frame.dae", lRead);
    // The scene holds nothing below its root, and the oracle's count leaves the root out, as the
    // two-node test also shows.
    EXPECT_EQ(lRead.mNodes, 0);
}

TEST_F(PqxColladaWriterInterop, TheIndependentReaderSeesTheNodesAndTheirMatrices)
{
    KPqxNode *lParent = KPqxNode::Create(mScene, "parent");
    mScene->GetRootNode()->AddChild(lParent);
    // Translation together with a quarter turn gives a matrix that differs from its transpose, so
    // a mix-up of rows and columns cannot pass.
    lParent->LclTranslation.Set(pqxDouble3{{1, 0, 0}});
    lParent->LclRotation.Set(pqxDouble3{{0, 0, 90}});
    KPqxNode *lChild = KPqxNode::Create(mScene, "child");
    lParent->AddChild(lChild);
    lChild->LclTranslation.Set(pqxDouble3{{0, 2, 0}});
    lChild->LclScaling.Set(pqxDouble3{{1, 3, 1}});
    // The expected matrices are local ones, taken from the scene before it is written. The child's
    // must come back without its parent's transform multiplied in.
    const KPqxAffineMatrix lParentLocal = lParent->EvaluateLocalTransform();
    const KPqxAffineMatrix lChildLocal = lChild->EvaluateLocalTransform();

    OracleScene lRead;
    ASSERT_NO_FATAL_FAILURE(WriteAndReadWithOracle("nodes.dae", lRead));
    EXPECT_EQ(lRead.mNodes, 2);
    // The sizes are asserted before the children are indexed, so that a missing node ends the test
    // instead of reading past the end of the vector.
    ASSERT_EQ(lRead.mRoot.mChildren.size(), 1u);
    const OracleNode &lReadParent = lRead.mRoot.mChildren[0];
    ASSERT_EQ(lReadParent.mChildren.size(), 1u);
    ExpectOracleLocal(lReadParent, lParentLocal);
    ExpectOracleLocal(lReadParent.mChildren[0], lChildLocal);
}

TEST_F(PqxColladaWriterInterop, TheIndependentReaderSeesEachPolygonSetWithOneVertexACorner)
{
    KPqxMesh *lMesh = ColladaBoxMesh(mScene);
    // One material index a polygon: the first four faces use index 0 and the last two index 1. The
    // indices refer to the order of the AddMaterial calls below, so red is 0 and blue is 1.
    SetColladaPolygonMaterials(*lMesh, {0, 0, 0, 0, 1, 1});
    KPqxNode *lBox = KPqxNode::Create(mScene, "Box");
    mScene->GetRootNode()->AddChild(lBox);
    lBox->SetNodeAttribute(lMesh);
    lBox->LclTranslation.Set(pqxDouble3{{1, 2, 3}});
    lBox->AddMaterial(KPqxSurfacePhong::Create(mScene, "red"));
    lBox->AddMaterial(KPqxSurfacePhong::Create(mScene, "blue"));
    const KPqxAffineMatrix lLocal = lBox->EvaluateLocalTransform();

    OracleScene lRead;
    ASSERT_NO_FATAL_FAILURE(WriteAndReadWithOracle("box.dae", lRead));
    // The writer triangulates by default: one oracle mesh a polygon set, twelve triangles in
    // all, each corner its own vertex.
    EXPECT_EQ(lRead.mMeshes, 2);
    // Six four-sided faces split in two give 12 triangles, and 12 times 3 corners gives the 36
    // vertices.
    EXPECT_EQ(lRead.mFaces, 12);
    EXPECT_EQ(lRead.mVertices, 36);
    // Per set: four faces of the first material, two of the second, as triangles; normals and
    // texture coordinates where the mesh has them, no colours.
    ASSERT_EQ(lRead.mMeshList.size(), 2u);
    EXPECT_EQ(lRead.mMeshList[0].mFaces + lRead.mMeshList[1].mFaces, 12);
    // The sets hold 4 * 2 = 8 and 2 * 2 = 4 triangles. Checking the sum and the smaller one
    // accepts the sets in either order.
    EXPECT_EQ(std::min(lRead.mMeshList[0].mFaces, lRead.mMeshList[1].mFaces), 4);
    for (const OracleMesh &lSet : lRead.mMeshList) {
        EXPECT_EQ(lSet.mVertices, 3 * lSet.mFaces);
        // As many corners as vertices means that no vertex is shared between faces.
        EXPECT_EQ(lSet.mCorners, lSet.mVertices);
        EXPECT_TRUE(lSet.mNormals);
        EXPECT_TRUE(lSet.mUVs);
        EXPECT_FALSE(lSet.mColors);
    }
    ASSERT_EQ(lRead.mRoot.mChildren.size(), 1u);
    // Both polygon sets hang on the one box node; splitting by material must not split the node.
    EXPECT_EQ(lRead.mRoot.mChildren[0].mMeshCount, 2);
    ExpectOracleLocal(lRead.mRoot.mChildren[0], lLocal);
}

TEST_F(PqxColladaWriterInterop, TheIndependentReaderSeesTheMaterialsTheirDiffuseColoursAndTextures)
{
    KPqxSurfacePhong *lPhong = KPqxSurfacePhong::Create(mScene, "shiny");
    // The expected diffuse colour is colour times factor: (1, 0.5, 0) * 0.5 = (0.5, 0.25, 0).
    lPhong->DiffuseColor.Set(pqxDouble3{{1.0, 0.5, 0.0}});
    lPhong->DiffuseFactor.Set(0.5);
    KPqxSurfaceLambert *lLambert = KPqxSurfaceLambert::Create(mScene, "matte");
    lLambert->DiffuseColor.Set(pqxDouble3{{0.0, 0.25, 1.0}});
    lLambert->DiffuseFactor.Set(1.0);
    KPqxFileTexture *lGrain = KPqxFileTexture::Create(mScene, "grain");
    lGrain->SetFileName((mFolder / "grain.png").string().c_str());
    lGrain->SetMaterialUse(0);
    // With a texture connected, the channel is expected to name the image file, so the loop below
    // looks at the texture for this material and not at its colour.
    lLambert->DiffuseColor.ConnectSrcObject(lGrain);
    KPqxSurfaceMaterial *lBlinn = KPqxSurfaceMaterial::Create(mScene, "glossy");
    lBlinn->ShadingModel.Set(KString("blinn"));
    // This class is used through its shading model, so the diffuse colour is added as a property
    // by name. No factor is added, and the colour is expected back unscaled.
    const pqxDouble3 lBlinnDiffuse{{0.75, 0.75, 0.25}};
    KPqxProperty::CreateOnObject(lBlinn, DTColor, "DiffuseColor").Set(&lBlinnDiffuse, ePqxDouble3);
    ColladaBoxNodeWith(mScene, "shinyBox", lPhong);
    ColladaBoxNodeWith(mScene, "matteBox", lLambert);
    ColladaBoxNodeWith(mScene, "glossyBox", lBlinn);

    OracleScene lRead;
    ASSERT_NO_FATAL_FAILURE(WriteAndReadWithOracle("materials.dae", lRead));
    struct OracleMaterialCase
    {
        const char *mName;
        std::array<double, 3> mDiffuse;
    };
    const OracleMaterialCase lCases[] = {
        {"shiny", {0.5, 0.25, 0.0}}, {"matte", {0.0, 0.25, 1.0}}, {"glossy", {0.75, 0.75, 0.25}}};
    for (const OracleMaterialCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        // Materials are found by name, since their order in the oracle's list is not part of the
        // check.
        const auto lFound = std::find_if(lRead.mMaterialList.begin(), lRead.mMaterialList.end(),
                                         [&](const OracleMaterial &m) { return m.mName == lCase.mName; });
        ASSERT_NE(lFound, lRead.mMaterialList.end());
        if (std::string(lCase.mName) == "matte") {
            // A search within the path leaves open how the writer spells the folder part.
            EXPECT_NE(lFound->mDiffuseTexture.find("grain.png"), std::string::npos) << lFound->mDiffuseTexture;
            continue;
        }
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(lFound->mDiffuse[size_t(c)], lCase.mDiffuse[size_t(c)], 1e-6) << c;
    }
}

TEST_F(PqxColladaWriterInterop, TheIndependentReaderSeesTheCamerasAndLights)
{
    KPqxCamera *lCamera = KPqxCamera::Create(mScene, "eyeCamera");
    lCamera->SetApertureMode(KPqxCamera::eHorizontal);
    KPqxNode *lEye = KPqxNode::Create(mScene, "eye");
    mScene->GetRootNode()->AddChild(lEye);
    lEye->SetNodeAttribute(lCamera);
    // The numbers are the SDK's light types, which differ from the oracle's: bulb 0 comes back as
    // 2, sun 1 as 1 and cone 2 as 3.
    for (const auto &[lName, lType] : std::vector<std::pair<const char *, int>>{{"bulb", 0}, {"sun", 1}, {"cone", 2}}) {
        KPqxLight *lLight = KPqxLight::Create(mScene, (std::string(lName) + "Light").c_str());
        lLight->LightType.Set(lType);
        KPqxNode *lNode = KPqxNode::Create(mScene, lName);
        mScene->GetRootNode()->AddChild(lNode);
        lNode->SetNodeAttribute(lLight);
    }
    OracleScene lRead;
    ASSERT_NO_FATAL_FAILURE(WriteAndReadWithOracle("camera_light.dae", lRead));
    EXPECT_EQ(lRead.mCameras, 1);
    EXPECT_EQ(lRead.mLights, 3);
    std::vector<int> lTypes;
    for (const OracleLight &lLight : lRead.mLightList)
        lTypes.push_back(lLight.mType);
    // Sorting makes the comparison independent of the order in which the lights are read.
    std::sort(lTypes.begin(), lTypes.end());
    // The oracle's types: 1 directional, 2 point, 3 spot.
    EXPECT_EQ(lTypes, (std::vector<int>{1, 2, 3}));
}

TEST_F(PqxColladaWriterInterop, TheIndependentReaderSeesEachAnimatedNodeWithTheTimesWritten)
{
    KPqxAnimLayer *lLayer = KPqxAnimLayer::Create(mScene, "base");
    // The curves below are made on this layer, which has to belong to a stack to be part of a
    // take.
    KPqxAnimStack::Create(mScene, "take")->AddMember(lLayer);
    // Puts one key on the curve for each time, with values 1, 2, 3 and so on, so the curve is
    // never flat. The key has to be added first, because SetKeyFull works on the index that
    // AddKeyAtTime returns.
    const auto lFill = [](KPqxAnimCurve *pCurve, std::initializer_list<double> pTimes) {
        float lValue = 1.0f;
        for (const double lSeconds : pTimes) {
            KTime lTime;
            lTime.SetSeconds(lSeconds);
            pCurve->SetKeyFull(pCurve->AddKeyAtTime(lTime), lTime, lValue, 4u, 0x100u, 0.0f, 0.0f, 0u,
                               float(1.0 / 3.0), float(1.0 / 3.0), 0.0f, 0.0f);
            lValue += 1.0f;
        }
    };
    KPqxNode *lArm = PqxSceneAddNode(*mScene, nullptr, "arm");
    // The nodes are new and have no curves yet, so the last argument has to have one made; lFill
    // uses the pointer without a check.
    lFill(lArm->LclTranslation.GetCurve(lLayer, "Lcl Translation", "X", true), {0.0, 0.5, 1.0});
    lFill(lArm->LclRotation.GetCurve(lLayer, "Lcl Rotation", "Y", true), {0.0, 2.0});
    KPqxNode *lLeg = PqxSceneAddNode(*mScene, nullptr, "leg");
    lFill(lLeg->LclScaling.GetCurve(lLayer, "Lcl Scaling", "Z", true), {0.25, 1.0});
    PqxSceneAddNode(*mScene, nullptr, "still");
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(mManager, "IOSRoot");
    // With the single matrix turned off, translation, rotation and scaling can be animated as
    // separate elements with their own key times.
    ASSERT_TRUE(lSettings->SetBoolProp(KPqxWriterCollada::cSingleMatrixOption, false));
    OracleScene lRead;
    ASSERT_NO_FATAL_FAILURE(WriteAndReadWithOracle("animated.dae", lRead, lSettings));
    lSettings->Destroy();
    // Times are gathered per node over its channels: {0, 0.5, 1} and {0, 2} join to {0, 0.5, 1, 2}
    // for the arm. The node without curves must not appear at all. The comparison has no
    // tolerance, which works because the times are exact binary fractions.
    EXPECT_EQ(lRead.mKeyTimes, (std::map<std::string, std::set<double>>{{"arm", {0.0, 0.5, 1.0, 2.0}},
                                                                        {"leg", {0.25, 1.0}}}));
}

TEST_F(PqxColladaWriterInterop, TheIndependentReaderSeesTheSkinsBonesAndTheirWeights)
{
    KPqxMesh *lMesh = PqxCubeMesh(mScene, "NShape");
    PqxSceneAddMeshNode(*mScene, nullptr, "N", lMesh);
    KPqxSkin *lSkin = KPqxSkin::Create(mScene, "skin");
    lMesh->AddDeformer(lSkin);
    // No point belongs to two bones and every weight is 1, so a bone's weight count depends on
    // nothing but the corners its points have.
    const std::vector<std::pair<const char *, std::vector<int>>> lBones{{"hip", {0, 1, 2, 3}}, {"knee", {4, 5}}};
    for (const auto &[lName, lPoints] : lBones) {
        KPqxCluster *lCluster = KPqxCluster::Create(mScene, "");
        // The bone name expected back is that of the linked node.
        lCluster->SetLink(PqxSceneAddNode(*mScene, nullptr, lName));
        for (const int lPoint : lPoints)
            lCluster->AddControlPointIndex(lPoint, 1.0);
        lSkin->AddCluster(lCluster);
    }
    // The oracle makes a vertex of each corner: a point's weight stands once a corner of it.
    std::vector<std::pair<std::string, int>> lExpected;
    for (const auto &[lName, lPoints] : lBones) {
        int lCorners = 0;
        // Counts the polygon corners that use one of the bone's points. On a cube with eight
        // shared points and six four-sided faces, a point has three corners, so four points give
        // 12 and two give 6.
        for (int p = 0; p < lMesh->GetPolygonCount(); ++p)
            for (int v = 0; v < lMesh->GetPolygonSize(p); ++v)
                lCorners += std::count(lPoints.begin(), lPoints.end(), lMesh->GetPolygonVertex(p, v)) > 0;
        lExpected.emplace_back(lName, lCorners);
    }
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(mManager, "IOSRoot");
    // The expected numbers come from the polygons as they stand. Splitting faces into triangles
    // would add corners and raise the counts.
    ASSERT_TRUE(lSettings->SetBoolProp(KPqxWriterCollada::cTriangulateOption, false));
    OracleScene lRead;
    ASSERT_NO_FATAL_FAILURE(WriteAndReadWithOracle("skinned.dae", lRead, lSettings));
    lSettings->Destroy();
    // begin() below may be followed only because exactly one skinned mesh is known to be there.
    ASSERT_EQ(lRead.mBones.size(), 1u);
    std::vector<std::pair<std::string, int>> lSeen;
    for (const OracleBone &lBone : lRead.mBones.begin()->second)
        lSeen.emplace_back(lBone.mName, lBone.mWeights);
    // The comparison covers order too: the bones have to come back in the order their clusters
    // were added.
    EXPECT_EQ(lSeen, lExpected);
}

} // namespace pqx_collada_writer_interop_test
