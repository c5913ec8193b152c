// Files of the 3DS writer read back by the SDK's 3DS reader: the material records with their
// maps, and node and material names, control points in the node's own space, faces and
// material group names. The reader builds no meshes yet; until it does, the mesh case is
// skipped.
#include "Writer3dsFixture.h"

#include "3ds/reader/KPqxReader3ds.h"
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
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
        // The reader opens mPath, so a successful WriteScene has to come first. The new scene
        // lives in the same manager as mScene, and the caller destroys it. The checks are EXPECT,
        // not ASSERT, because a fatal gtest assertion can only return from a void function; after
        // a failed read the caller therefore still gets a scene, perhaps an empty one.
        KPqxScene *lScene = KPqxScene::Create(mManager, "back");
        KPqxReader3ds lReader(*mManager, 3);
        EXPECT_TRUE(lReader.FileOpen(mPath.c_str()));
        EXPECT_TRUE(lReader.Read(lScene));
        lReader.FileClose();
        return lScene;
    }
    // Searches in node order for an exact name and returns the first match, or null. The caller
    // has to ask for the name as it was shortened for the file, not for the one the node was
    // created with.
    static KPqxNode *NodeNamed(KPqxScene &pScene, const char *pName)
    {
        for (int i = 0; i < pScene.GetNodeCount(); ++i)
            if (std::string(pScene.GetNode(i)->GetName()) == pName)
                return pScene.GetNode(i);
        return nullptr;
    }
};

// The node name has twelve characters and the file keeps ten, so "roundtripbox" has to be looked
// up as "roundtripb".
TEST_F(Pqx3dsWriterRoundTrip, NamesPointsFacesAndGroupsComeBack)
{
    KPqxNode *lNode = AddMesh("roundtripbox", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1}},
                              {{0, 1, 2, 3}, {0, 1, 4}});
    // The translation must not show up in the control points that come back: the fifth point is
    // expected at (0.5, 0.5, 1) again, not at (1.5, 2.5, 4).
    lNode->LclTranslation.Set(pqxDouble3{{1.0, 2.0, 3.0}});
    lNode->AddMaterial(KPqxSurfacePhong::Create(mScene, "painted"));
    SetPointNormals(*lNode->GetMesh(), {{0, 0, -1, 0}, {0, 0, -1, 0}, {0, 0, -1, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}});
    ASSERT_TRUE(WriteScene()) << mErrorText;

    KPqxScene *lBack = ReadBack();
    KPqxNode *lRead = NodeNamed(*lBack, "roundtripb");
    // FAIL returns from the test at once, so the scene is destroyed before it.
    if (!lRead || !lRead->GetMesh()) {
        lBack->Destroy();
        FAIL() << "no mesh node \"roundtripb\" read back";
    }
    const KPqxMesh &lMesh = *lRead->GetMesh();
    ASSERT_EQ(lMesh.GetControlPointsCount(), 5);
    const KPqxVector4 *lPoints = lMesh.GetControlPoints();
    // The reference is the source mesh as it stands after the write, so the comparison relies on
    // the writer leaving its control points alone.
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

TEST_F(Pqx3dsWriterRoundTrip, MaterialsAndMapsComeBack)
{
    KPqxNode *lNode = AddQuad("quad");
    KPqxMesh &lMesh = *lNode->GetMesh();
    SetUVs(lMesh, KPqxLayerElement::eBY_VERTICE, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    KPqxSurfacePhong *lPhong = KPqxSurfacePhong::Create(mScene, "painted");
    lPhong->DiffuseColor.Set(pqxDouble3{{0.4, 0.2, 0.8}});
    lPhong->DiffuseFactor.Set(1.0);
    lPhong->SpecularFactor.Set(0.5);
    lPhong->ShininessExponent.Set(4.0);
    lPhong->TransparentColor.Set(pqxDouble3{{1.0, 1.0, 1.0}});
    // The transparency also enters the specular check below: 1 - 0.25 = 0.75 scales the stored
    // strength, so another value here needs another expected number there. With these inputs 0.37
    // / 0.75 is about 0.4933, which the tolerance of 1e-6 clearly tells from the 0.5 that was set.
    lPhong->TransparencyFactor.Set(0.25);
    lPhong->EmissiveColor.Set(pqxDouble3{{1.0, 1.0, 1.0}});
    lPhong->EmissiveFactor.Set(0.5);
    lNode->AddMaterial(lPhong);
    std::filesystem::create_directories(mFolder / "src");
    // The content is just the four letters, not an image; the test compares the file name and
    // never looks at pixels.
    std::ofstream(mFolder / "src" / "wood.png", std::ios::binary) << "wood";
    KPqxFileTexture *lTexture = KPqxFileTexture::Create(mScene, "wood");
    lTexture->SetFileName((mFolder / "src" / "wood.png").string().c_str());
    lTexture->SetTranslation(0.25, 0.125);
    lTexture->SetRotation(0.0, 0.0, 30.0);
    lMesh.AddTexture(lTexture, 0, KPqxLayerElement::eDIFFUSE_TEXTURES);
    KPqxLayerElementTexture *lTextures = lMesh.GetLayer(0)->GetTextures(KPqxLayerElement::eDIFFUSE_TEXTURES);
    // One texture for the whole mesh: the index array is emptied and given the single entry 0,
    // which points at the texture added above.
    lTextures->SetMappingMode(KPqxLayerElement::eALL_SAME);
    lTextures->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
    lTextures->GetIndexArray().Clear();
    lTextures->GetIndexArray().Add(0);
    ASSERT_TRUE(WriteScene()) << mErrorText;

    KPqxScene *lBack = ReadBack();
    const KPqxSurfacePhong *lRead = nullptr;
    // The material is looked up by the name it has after reading, which is no longer "painted". If
    // several matched, the last would win.
    for (int i = 0; i < lBack->GetMaterialCount(); ++i)
        if (std::string(lBack->GetMaterial(i)->GetName()) == "1.Mat0Tex0")
            lRead = KPqxCast<KPqxSurfacePhong>(lBack->GetMaterial(i));
    ASSERT_NE(lRead, nullptr);
    const pqxDouble3 lDiffuse = lRead->DiffuseColor.Get();
    // The tolerance is one step of an 8-bit channel, so a colour may be rounded or cut off when
    // stored.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(lDiffuse[c], lPhong->DiffuseColor.Get()[c], 1.0 / 255.0) << c;
    // Percentages are stored whole: 0.5 x 0.75 = 37.5 % comes back as 37 %, over 0.75.
    EXPECT_NEAR(lRead->SpecularFactor.Get(), 0.37 / 0.75, 1e-6);
    EXPECT_NEAR(lRead->TransparencyFactor.Get(), 0.25, 1e-6);
    EXPECT_NEAR(lRead->EmissiveFactor.Get(), 0.5, 1e-6);
    // Written as log2(4) / 10 = 0.2, read as 2^(10 x min(2 x 0.2, 1)) = 16.
    EXPECT_NEAR(lRead->ShininessExponent.Get(), 16.0, 1e-4);
    const KPqxFileTexture *lMap = nullptr;
    // Textures of other kinds give a null cast and are passed over; the scene written holds one
    // file texture, so the last match is the one wanted.
    for (int i = 0; i < lBack->GetTextureCount(); ++i)
        if (const auto *lFile = KPqxCast<KPqxFileTexture>(lBack->GetTexture(i)))
            lMap = lFile;
    ASSERT_NE(lMap, nullptr);
    // Just the last part of the path is compared, so the folder may differ from the source's.
    EXPECT_EQ(std::filesystem::path(lMap->GetFileName()).filename(), "wood.png");
    EXPECT_NEAR(lMap->GetRotationW(), 30.0, 1e-4);
    EXPECT_NEAR(lMap->GetTranslationU(), 0.25, 1e-5);
    EXPECT_NEAR(lMap->GetTranslationV(), 0.125, 1e-5);
    EXPECT_NEAR(lMap->GetDefaultAlpha(), 1.0, 1e-6);
    lBack->Destroy();
}

} // namespace pqx_3ds_writer_round_trip_test
