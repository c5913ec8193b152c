// 3DS files written by an independent implementation, and small ones built with the toolkit,
// read by the 3DS reader and by an independent reader: the material names, diffuse colours and
// diffuse texture files equal what the independent reader finds. The two readers differ in
// none of these figures on these files, so there is no table of expected differences.
#include "Reader3dsFixture.h"

#include "core/documents/KPqxScene.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "support/pqx/AssimpOracle.h"
#include "support/pqx/OutsideScenes.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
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
};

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
        Tk3dsMesh *lMesh = New3dsTriangle("TRI");
        lMesh->mMatGroupCount = 1;
        Tk3dsAllocMeshArrays(lMesh, kTk3dsMeshMatGroups);
        Tk3dsCopyFixedName(lMesh->mMatGroups[0].mMaterialName, kTk3dsMatGroupNameSize, "WOOD");
        Tk3dsAllocMatGroupFaces(lMesh, 0, 1);
        lMesh->mMatGroups[0].mFaceCount = 1;
        Tk3dsPutMesh(pDatabase, lMesh);
        Tk3dsReleaseMesh(&lMesh);
    }));

    // The comparisons must not pass for want of anything to compare.
    int lColoursCompared = 0, lTexturesCompared = 0;
    for (const std::string &lPath : lPaths) {
        const std::string lFile = fs::path(lPath).filename().string();
        SCOPED_TRACE(lFile);
        OracleScene lOracle;
        std::string lError;
        ASSERT_TRUE(ReadWithOracle(lPath, lOracle, lError)) << lError;

        mScene->Clear();
        Interop3dsProbe lReader(*mManager, 3);
        ASSERT_TRUE(Read3ds(lReader, lPath));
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

} // namespace pqx_3ds_interop_test
