// 3DS files written by an independent implementation, and small ones built with the toolkit,
// read by the 3DS reader and by an independent reader: the material names, diffuse colours and
// diffuse texture files, and (also on the real models of Debian's assimp-testmodels) the
// meshes, polygons, polygon corners, lights and cameras equal what the independent reader
// finds, but for the differences listed with their reasons.
#include "Reader3dsFixture.h"

#include "3ds/Tk3dsMotions.h"
#include "3ds/Tk3dsStrings.h"
#include "core/documents/KPqxScene.h"
#include "core/math/KPqxAffineMatrix.h"
#include "system/KTime.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxNode.h"
#include "support/pqx/AssimpOracle.h"
#include "support/pqx/OutsideScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace pqx_3ds_interop_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;
namespace fs = std::filesystem;

/// Each material's diffuse colour and the file of its first map's texture, as the reader made
/// them.
struct Interop3dsMaterial
{
    std::array<double, 3> mDiffuse{};
    std::string mTexture;
};

class Interop3dsProbe : public KPqxReader3ds
{
public:
    using KPqxReader3ds::KPqxReader3ds;

    bool CreateObjects() override
    {
        for (size_t j = 0; j < mMaterialRecords.size() && j < mTexturePairs.size(); ++j) {
            Interop3dsMaterial &lMaterial = mMaterials[mMaterialRecords[j]->mName];
            if (const auto *lPhong = KPqxCast<KPqxSurfacePhong>(FindMaterialByName(mMaterialRecords[j]->mName))) {
                const pqxDouble3 lColor = lPhong->DiffuseColor.Get();
                lMaterial.mDiffuse = {lColor[0], lColor[1], lColor[2]};
            }
            if (mTexturePairs[j].mFirst)
                lMaterial.mTexture = mTexturePairs[j].mFirst->GetFileName();
        }
        return true;
    }

    std::map<std::string, Interop3dsMaterial> mMaterials;
};

class Pqx3dsInterop : public Pqx3dsReaderFixture
{
protected:
    /// Reads the file with the independent reader, and with ours into the cleared scene;
    /// false, with a failure recorded, when either cannot.
    bool ReadWithBoth(const std::string &pPath, OracleScene &outOracle, KPqxReader3ds &pReader)
    {
        std::string lError;
        if (!ReadWithOracle(pPath, outOracle, lError)) {
            ADD_FAILURE() << lError;
            return false;
        }
        mScene->Clear();
        const bool lRead = Read3ds(pReader, pPath);
        EXPECT_TRUE(lRead);
        return lRead;
    }
    /// The toolkit-built files of the reader's tests, to read beside the outside files.
    std::vector<std::string> WriteToolkitObjectFiles()
    {
        return {
            Write3ds("sample.3ds", [](Tk3dsDatabase *pDatabase) { Put3dsSampleObjects(pDatabase, false); }),
            Write3ds("sample_motions.3ds", [](Tk3dsDatabase *pDatabase) { Put3dsSampleObjects(pDatabase, true, "I"); }),
            Write3ds("bad_indices.3ds", Put3dsBadIndexMesh),
            Write3ds("loops.3ds", Put3dsCyclicParents),
        };
    }
};

/// The figures both readers give of a file's objects.
struct Interop3dsObjects
{
    int mMeshes = 0, mPolygons = 0, mCorners = 0;
    std::vector<std::string> mLights, mCameras;
};

/// The meshes the nodes hold, their polygons and corners, and the names of the nodes holding
/// lights and cameras, sorted.
void OursOf3ds(const KPqxNode &pNode, Interop3dsObjects &ioObjects)
{
    if (const KPqxMesh *lMesh = pNode.GetMesh()) {
        ++ioObjects.mMeshes;
        ioObjects.mPolygons += lMesh->GetPolygonCount();
        ioObjects.mCorners += lMesh->GetPolygonVertexCount();
    }
    if (pNode.GetLight())
        ioObjects.mLights.emplace_back(pNode.GetName());
    if (pNode.GetCamera())
        ioObjects.mCameras.emplace_back(pNode.GetName());
    for (int i = 0; i < pNode.GetChildCount(); ++i)
        OursOf3ds(*pNode.GetChild(i), ioObjects);
}

Interop3dsObjects OracleObjectsOf3ds(const OracleScene &pScene)
{
    Interop3dsObjects lObjects;
    lObjects.mMeshes = pScene.mMeshes;
    lObjects.mPolygons = pScene.mFaces;
    lObjects.mCorners = pScene.mVertices;
    lObjects.mLights = pScene.mLightNames;
    lObjects.mCameras = pScene.mCameraNames;
    return lObjects;
}

TEST_F(Pqx3dsInterop, MaterialsAgreeWithTheIndependentReader)
{
    std::vector<std::string> lErrors;
    std::vector<std::string> lPaths = WriteOutsideScenes(mFolder.string(), "3ds", "3ds", lErrors);
    ASSERT_FALSE(lPaths.empty());
    lPaths.push_back(Write3ds("toolkit.3ds", [](Tk3dsDatabase *pDatabase) {
        Tk3dsMaterial *lWood = New3dsMaterial("WOOD");
        lWood->mDiffuse = {0.5f, 0.25f, 0.125f};
        Set3dsMap(lWood->mMaps[kTk3dsTextureMap], "wood.png");
        lWood->mMaps[kTk3dsTextureMap].mPercent = 1.0f;
        Tk3dsPutMaterial(pDatabase, lWood);
        Tk3dsReleaseMaterial(&lWood);
        Tk3dsMaterial *lRed = New3dsMaterial("RED");
        lRed->mDiffuse = {1.0f, 0.0f, 0.0f};
        Tk3dsPutMaterial(pDatabase, lRed);
        Tk3dsReleaseMaterial(&lRed);
        Tk3dsMesh *lMesh = New3dsGroupedTriangle("TRI", "WOOD");
        Tk3dsPutMesh(pDatabase, lMesh);
        Tk3dsReleaseMesh(&lMesh);
    }));

    // The comparisons must not pass for want of anything to compare.
    int lColoursCompared = 0, lTexturesCompared = 0;
    for (const std::string &lPath : lPaths) {
        const std::string lFile = fs::path(lPath).filename().string();
        SCOPED_TRACE(lFile);
        OracleScene lOracle;
        Interop3dsProbe lReader(*mManager, 3);
        if (!ReadWithBoth(lPath, lOracle, lReader))
            continue;
        for (const OracleMaterial &lMaterial : lOracle.mMaterialList) {
            SCOPED_TRACE(lMaterial.mName);
            const auto lFound = lReader.mMaterials.find(lMaterial.mName);
            ASSERT_NE(lFound, lReader.mMaterials.end());
            for (size_t c = 0; c < 3; ++c)
                EXPECT_NEAR(lFound->second.mDiffuse[c], lMaterial.mDiffuse[c], 1e-6);
            const std::string lExpected =
                lMaterial.mDiffuseTexture.empty() ? "" : mFolder.string() + "/" + lMaterial.mDiffuseTexture;
            EXPECT_EQ(lFound->second.mTexture, lExpected);
            ++lColoursCompared;
            lTexturesCompared += !lExpected.empty();
        }
        for (const auto &lOurs : lReader.mMaterials) {
            bool lKnown = false;
            for (const OracleMaterial &lMaterial : lOracle.mMaterialList)
                lKnown |= lMaterial.mName == lOurs.first;
            EXPECT_TRUE(lKnown) << lOurs.first;
        }
    }
    EXPECT_GE(lColoursCompared, 3);
    EXPECT_GE(lTexturesCompared, 2);
}

TEST_F(Pqx3dsInterop, MeshesLightsAndCamerasAgreeWithTheIndependentReader)
{
    std::vector<std::string> lErrors;
    std::vector<std::string> lPaths = WriteOutsideScenes(mFolder.string(), "3ds", "3ds", lErrors);
    ASSERT_FALSE(lPaths.empty());
    for (const std::string &lPath : WriteToolkitObjectFiles())
        lPaths.push_back(lPath);
    // And the real models of Debian's assimp-testmodels.
    const fs::path lModels = "/usr/share/assimp/models/3DS";
    ASSERT_TRUE(fs::is_directory(lModels)) << "scripts/setup installs assimp-testmodels";
    for (const fs::directory_entry &lEntry : fs::directory_iterator(lModels)) {
        std::string lExtension = lEntry.path().extension().string();
        std::transform(lExtension.begin(), lExtension.end(), lExtension.begin(), ::tolower);
        if (lExtension == ".3ds")
            lPaths.push_back(lEntry.path().string());
    }

    // Where the independent reader's figures differ from ours, and why.
    struct ExpectedDifference3ds
    {
        const char *mFile;
        const char *mFigure;
        int mOurs, mTheirs;
        const char *mReason;
    };
    const ExpectedDifference3ds cDifferences[] = {
        {"bad_indices.3ds", "corners", 3, 6, "it keeps the face naming a vertex the mesh lacks"},
        {"bad_indices.3ds", "polygons", 1, 2, "it keeps the face naming a vertex the mesh lacks"},
        {"bad_indices.3ds", "meshes", 1, 2, "it splits the mesh by material, and the kept face has none"},
        {"sample_motions.3ds", "meshes", 1, 2,
         "the keyframer gives BALL no node, so we hold it in no node; it shows every mesh"},
        {"sample_motions.3ds", "polygons", 1, 2, "BALL, which no node holds"},
        {"sample_motions.3ds", "corners", 3, 6, "BALL, which no node holds"},
    };
    const auto lCompare = [&](const std::string &pFile, const char *pFigure, int pOurs, int pTheirs) {
        for (const ExpectedDifference3ds &lDifference : cDifferences)
            if (pFile == lDifference.mFile && std::string(pFigure) == lDifference.mFigure) {
                EXPECT_EQ(pOurs, lDifference.mOurs) << pFigure << ": " << lDifference.mReason;
                EXPECT_EQ(pTheirs, lDifference.mTheirs) << pFigure << ": " << lDifference.mReason;
                return;
            }
        EXPECT_EQ(pOurs, pTheirs) << pFigure;
    };

    mSettings->SetBoolProp("Import|AdvOptGrp|FileFormat|Quadrel_3ds|ReferenceNode", false);
    int lPolygonsCompared = 0, lLightsCompared = 0, lCamerasCompared = 0;
    for (const std::string &lPath : lPaths) {
        const std::string lFile = fs::path(lPath).filename().string();
        SCOPED_TRACE(lFile);
        OracleScene lOracle;
        KPqxReader3ds lReader(*mManager, 3);
        if (!ReadWithBoth(lPath, lOracle, lReader))
            continue;
        Interop3dsObjects lOurs;
        OursOf3ds(*mScene->GetRootNode(), lOurs);
        Interop3dsObjects lTheirs = OracleObjectsOf3ds(lOracle);
        lCompare(lFile, "meshes", lOurs.mMeshes, lTheirs.mMeshes);
        lCompare(lFile, "polygons", lOurs.mPolygons, lTheirs.mPolygons);
        lCompare(lFile, "corners", lOurs.mCorners, lTheirs.mCorners);
        for (auto *lNames : {&lOurs.mLights, &lOurs.mCameras, &lTheirs.mLights, &lTheirs.mCameras})
            std::sort(lNames->begin(), lNames->end());
        EXPECT_EQ(lOurs.mLights, lTheirs.mLights);
        EXPECT_EQ(lOurs.mCameras, lTheirs.mCameras);
        lPolygonsCompared += lTheirs.mPolygons;
        lLightsCompared += int(lTheirs.mLights.size());
        lCamerasCompared += int(lTheirs.mCameras.size());
    }
    // The comparisons must not pass for want of anything to compare.
    EXPECT_GT(lPolygonsCompared, 0);
    EXPECT_GT(lLightsCompared, 0);
    EXPECT_GT(lCamerasCompared, 0);
}

using Matrix3ds = std::array<std::array<double, 4>, 4>;

Matrix3ds Product3ds(const Matrix3ds &a, const Matrix3ds &b)
{
    Matrix3ds lResult{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k)
                lResult[r][c] += a[r][k] * b[k][c];
    return lResult;
}

/// The world matrices of the oracle's nodes by name, in our row-vector layout. Its root turns
/// the file's Z-up axes into our Y-up ones, but its nodes keep the file's axes inside, where our
/// nodes have them turned as well: each world matrix gets the root's inverse in front.
void OracleWorlds3ds(const OracleNode &pNode, const Matrix3ds &pParent, const Matrix3ds &pInverseRoot,
                     std::map<std::string, Matrix3ds> &outWorlds)
{
    // Its local matrices are for column vectors: transposed, they act on rows as ours do.
    Matrix3ds lLocal{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            lLocal[c][r] = pNode.mLocal[size_t(r * 4 + c)];
    const Matrix3ds lWorld = Product3ds(lLocal, pParent);
    outWorlds[pNode.mName] = Product3ds(pInverseRoot, lWorld);
    for (const OracleNode &lChild : pNode.mChildren)
        OracleWorlds3ds(lChild, lWorld, pInverseRoot, outWorlds);
}

TEST_F(Pqx3dsInterop, NodeTransformsAtTheFirstFrameAgreeWithTheIndependentReader)
{
    const std::string lPath = Write3ds("motions.3ds", [](Tk3dsDatabase *pDatabase) {
        Put3dsSampleObjects(pDatabase, false);
        Tk3dsObjectMotion *lObject = nullptr;
        Tk3dsInitObjectMotion(&lObject, 1, 1, 1, 0, 0);
        Tk3dsCopyFixedName(lObject->mName, kTk3dsMotionNameSize, "BOX");
        static_cast<Tk3dsPoint *>(lObject->mPosition.mValues)[0] = {1.0f, 2.0f, 3.0f};
        static_cast<Tk3dsRotation *>(lObject->mRotation.mValues)[0] = {0.5f, 0.0f, 0.0f, 1.0f};
        Tk3dsPutObjectMotion(pDatabase, lObject);
        Tk3dsReleaseObjectMotion(&lObject);
        Tk3dsCameraMotion *lCamera = nullptr;
        Tk3dsInitCameraMotion(&lCamera, 1, 1, 1, 1);
        Tk3dsCopyFixedName(lCamera->mName, kTk3dsMotionNameSize, "CAM");
        static_cast<Tk3dsPoint *>(lCamera->mPosition.mValues)[0] = {0.0f, -10.0f, 2.0f};
        static_cast<float *>(lCamera->mRoll.mValues)[0] = 30.0f;
        Tk3dsPutCameraMotion(pDatabase, lCamera);
        Tk3dsReleaseCameraMotion(&lCamera);
        Tk3dsSpotlightMotion *lSpot = nullptr;
        Tk3dsInitSpotlightMotion(&lSpot, 1, 1, 1, 1, 1, 1);
        Tk3dsCopyFixedName(lSpot->mName, kTk3dsMotionNameSize, "SPOT");
        static_cast<Tk3dsPoint *>(lSpot->mPosition.mValues)[0] = {3.0f, 0.0f, 4.0f};
        static_cast<Tk3dsPoint *>(lSpot->mTargetPosition.mValues)[0] = {0.0f, 0.0f, 0.0f};
        Tk3dsPutSpotlightMotion(pDatabase, lSpot);
        Tk3dsReleaseSpotlightMotion(&lSpot);
    });
    mSettings->SetBoolProp("Import|AdvOptGrp|FileFormat|Quadrel_3ds|ReferenceNode", false);
    mSettings->SetBoolProp("Import|AdvOptGrp|FileFormat|Quadrel_3ds|Rescaling", false);
    OracleScene lOracle;
    KPqxReader3ds lReader(*mManager, 3);
    ASSERT_TRUE(ReadWithBoth(lPath, lOracle, lReader));
    // The root's matrix is a turn: its inverse is its transpose, which in column layout is the
    // row layout as stored.
    Matrix3ds lInverseRoot{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            lInverseRoot[r][c] = lOracle.mRoot.mLocal[size_t(r * 4 + c)];
    std::map<std::string, Matrix3ds> lTheirs;
    OracleWorlds3ds(lOracle.mRoot, Matrix3ds{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}, lInverseRoot,
                    lTheirs);
    // Nodes whose matrices differ from the independent reader's, and why; their translations
    // still agree.
    struct ExpectedTransformDifference3ds
    {
        const char *mNode;
        const char *mReason;
    };
    const ExpectedTransformDifference3ds cDifferences[] = {
        {"CAM", "it turns a camera's node by the roll track; we keep the roll in the camera's \"Roll\""},
    };
    std::set<std::string> lCompared;
    for (const auto &[lName, lWorld] : lTheirs) {
        KPqxNode *lNode = mScene->GetRootNode()->FindChild(lName.c_str());
        if (!lNode)
            continue;
        SCOPED_TRACE(lName);
        bool lRotationDiffers = false;
        for (const ExpectedTransformDifference3ds &lDifference : cDifferences)
            lRotationDiffers = lRotationDiffers || lName == lDifference.mNode;
        const KPqxAffineMatrix &lOurs = lNode->EvaluateGlobalTransform(KTime(0));
        for (int r = lRotationDiffers ? 3 : 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(lOurs.Get(r, c), lWorld[size_t(r)][size_t(c)], 1e-4) << "row " << r << " column " << c;
        lCompared.insert(lName);
    }
    // The turned object, the camera and the spotlight. The independent reader makes no nodes of
    // targets (it aims the camera and the light at them), so ours are compared with nothing.
    for (const char *lName : {"BOX", "CAM", "SPOT"})
        EXPECT_EQ(lCompared.count(lName), 1u) << lName;
}

} // namespace pqx_3ds_interop_test
