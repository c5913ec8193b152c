// Scenes written by the OBJ writer and read back by the OBJ reader: positions, faces, UVs and
// normals per corner, materials with their colours, opacity and texture files; meshes written
// in their deformed shape while the scene's meshes keep theirs; and two exports of one scene
// writing the same files.
#include "ObjWriterFixture.h"

#include "system/KPqxFileName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace pqx_obj_round_trip_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

/// The first node holding a mesh, depth first.
KPqxNode *RoundTripMeshNode(KPqxNode *pNode)
{
    // The node is tested before its children, and one branch is searched to its end before the
    // next begins. The result is null when no node holds a mesh, so callers have to test it before
    // use.
    if (pNode->GetMesh())
        return pNode;
    for (int i = 0; i < pNode->GetChildCount(); ++i)
        if (KPqxNode *lFound = RoundTripMeshNode(pNode->GetChild(i)))
            return lFound;
    return nullptr;
}

class PqxObjRoundTrip : public ObjWriterFixture
{
protected:
    // A second scene beside mScene: the written nodes stay available while the ones read back are
    // compared with them.
    PqxObjRoundTrip() : mRead(KPqxScene::Create(mManager, "read")) {}

    KPqxScene *mRead;
};

TEST_F(PqxObjRoundTrip, TheReaderGetsBackPositionsFacesCornersAndMaterials)
{
    KPqxNode *lNode = BuildDressedCube();
    const std::vector<KPqxVector4> lPositions = WorldCorners(*lNode);
    KPqxArray<KPqxVector4> lNormalsWritten;
    ASSERT_TRUE(lNode->GetMesh()->GetPolygonVertexNormals(lNormalsWritten));
    ASSERT_TRUE(WriteScene());
    ASSERT_TRUE(ReadBack(mRead));
    EXPECT_TRUE(mWarnings.empty()) << mWarnings;

    KPqxNode *lBack = RoundTripMeshNode(mRead->GetRootNode());
    ASSERT_NE(lBack, nullptr);
    EXPECT_STREQ(lBack->GetName(), "Box");
    const KPqxMesh &lMesh = *lBack->GetMesh();
    ASSERT_EQ(lMesh.GetPolygonCount(), 6);
    for (int p = 0; p < 6; ++p)
        EXPECT_EQ(lMesh.GetPolygonSize(p), 4);
    ExpectNearPoints(WorldCorners(*lBack), lPositions, 3);

    // Normals come back in world space: the written ones turned by the node.
    const KPqxAffineMatrix lTurn = lNode->EvaluateGlobalTransform();
    KPqxArray<KPqxVector4> lNormals;
    ASSERT_TRUE(lMesh.GetPolygonVertexNormals(lNormals));
    ASSERT_EQ(lNormals.GetCount(), 24);
    for (int c = 0; c < 24; ++c) {
        // MultT moves points, so its result includes the node's translation. Subtracting the image
        // of the origin takes that out again: with a pure move by (5, 0, 0), the normal (0, 0, 1)
        // becomes (5, 0, 1), and less (5, 0, 0) it is (0, 0, 1) again. The difference is not
        // normalised, so a scale in the node would stretch the expected normal.
        KPqxVector4 lExpected = lTurn.MultT(lNormalsWritten[c]) - lTurn.MultT(KPqxVector4(0, 0, 0, 1));
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(lNormals[c][k], lExpected[k], 1e-6) << c;
    }
    const KPqxLayerElementUV *lUVs = lMesh.GetLayer(0)->GetUVs();
    ASSERT_NE(lUVs, nullptr);
    for (int p = 0; p < 6; ++p)
        for (int k = 0; k < 4; ++k) {
            KPqxVector2 lUV;
            ASSERT_TRUE(lMesh.GetPolygonVertexValue(*lUVs, p, k, lUV));
            // U tells the corner and V the polygon, so the 24 pairs all differ and a corner that
            // got another's UV shows up. Corner 3 of polygon 5 expects (0.75, 0.625).
            EXPECT_NEAR(lUV[0], 0.25 * k, 1e-6) << p << " " << k;
            EXPECT_NEAR(lUV[1], 0.125 * p, 1e-6) << p << " " << k;
        }

    // Per polygon: (red, wood) (red, wood) (blue, wood) (blue, rock) (red, rock) (blue, rock).
    const char *const cExpectedMaterials[] = {"red", "red", "blue", "blue1", "red1", "blue1"};
    // One material used with two textures comes back as two entries. The pair met first keeps the
    // plain name and the next takes a number: red with wood is "red", red with rock is "red1".
    // Polygons 3 and 5 both pair blue with rock and share "blue1", so a repeated pair adds no
    // entry.
    const char *const cExpectedTextures[] = {"wood.png", "wood.png", "wood.png", "rock.png", "rock.png", "rock.png"};
    KPqxLayerElementArrayTemplate<int> *lIndices = nullptr;
    ASSERT_TRUE(lMesh.GetMaterialIndices(&lIndices));
    for (int p = 0; p < 6; ++p) {
        SCOPED_TRACE(p);
        // The mesh only holds an index for each polygon; the materials themselves hang on the
        // node, so both are needed to find a polygon's material.
        const KPqxSurfaceMaterial *lMaterial = lBack->GetMaterial(lIndices->GetAt(p));
        ASSERT_NE(lMaterial, nullptr);
        EXPECT_STREQ(lMaterial->GetName(), cExpectedMaterials[p]);
        const auto *lLambert = KPqxCast<KPqxSurfaceLambert>(lMaterial);
        ASSERT_NE(lLambert, nullptr);
        // The reader connects each entry's texture to its material's diffuse colour.
        ASSERT_EQ(lLambert->DiffuseColor.GetSrcObjectCount(), 1);
        const auto *lTexture = KPqxCast<KPqxFileTexture>(lLambert->DiffuseColor.GetSrcObject(0));
        ASSERT_NE(lTexture, nullptr);
        EXPECT_STREQ(KPqxGetFileName(lTexture->GetFileName()).BufferConst(), cExpectedTextures[p]);
        // True when the name starts with "red", which covers "red1" as well; the numbered entries
        // must keep the colour and transparency of the material they came from.
        const bool lRed = std::string(cExpectedMaterials[p]).rfind("red", 0) == 0;
        const pqxDouble3 lColor = lLambert->DiffuseColor.Get();
        EXPECT_NEAR(lColor[0], lRed ? 0.75 : 0.0, 1e-6);
        EXPECT_NEAR(lColor[2], lRed ? 0.0 : 1.0, 1e-6);
        EXPECT_NEAR(lLambert->TransparencyFactor.Get(), lRed ? 0.25 : 0.0, 1e-6);
    }
    // Contents are compared besides names, so two textures stored under each other's names would
    // fail here.
    EXPECT_EQ(FileText((mFolder / "wood.png").string()), "wood");
    EXPECT_EQ(FileText((mFolder / "rock.png").string()), "rock");
}

TEST_F(PqxObjRoundTrip, TwoExportsOfOneSceneWriteTheSameFiles)
{
    BuildDressedCube();
    AddCube("plain", -3.0);
    SetOption(KPqxWriterObj::cTriangulateOption, true);
    ASSERT_TRUE(WriteScene("first.obj"));
    // Both texts are taken before the second write, because mObjPath and MtlPath() name the second
    // export afterwards.
    const std::string lObj = FileText(mObjPath);
    const std::string lMtl = FileText(MtlPath());
    ASSERT_TRUE(WriteScene("second.obj"));
    // The OBJ names its library, so that one name is the only difference allowed. The 9 is the
    // length of "first.mtl". If the name were not in the text, find would return npos and replace
    // would throw.
    EXPECT_EQ(FileText(mObjPath), std::string(lObj).replace(lObj.find("first.mtl"), 9, "second.mtl"));
    EXPECT_EQ(FileText(MtlPath()), lMtl);
    // Two cubes of six quads, each quad cut into two triangles: 2 * 6 * 2 = 24 face lines. Without
    // the option there would be 12.
    EXPECT_EQ(LinesOf(ObjLines(), "f").size(), 24u);
}

// Adds nothing to its base; it only gives the deformation test a suite name of its own.
class PqxObjDeformedRoundTrip : public PqxObjRoundTrip
{
};

TEST_F(PqxObjDeformedRoundTrip, MeshesAreWrittenDeformedWhileTheScenesMeshesStay)
{
    struct Case
    {
        bool mDeformation;
        double mWeight;
        double mMoveX;
        double mMoveY;
    };
    // The move in X follows the weight, 50 giving 0.5 and 100 giving 1.0, while the move in Y is
    // 2.0 at both weights. With the option off the mesh is written undeformed, so nothing moves
    // even at weight 50.
    const Case cCases[] = {{true, 50.0, 0.5, 2.0}, {true, 100.0, 1.0, 2.0}, {false, 50.0, 0.0, 0.0}};
    for (const Case &lCase : cCases) {
        SCOPED_TRACE(testing::Message() << lCase.mDeformation << " " << lCase.mWeight);
        // Both scenes last through the loop. Without clearing mRead, RoundTripMeshNode could
        // return the mesh of the previous case.
        mScene->Clear();
        mRead->Clear();
        KPqxNode *lNode = BuildDeformedCube(lCase.mWeight);
        SetOption(KPqxWriterObj::cDeformationOption, lCase.mDeformation);
        const std::vector<KPqxVector4> lBefore = WorldCorners(*lNode);
        KPqxArray<KPqxVector4> lNormalsBefore;
        ASSERT_TRUE(lNode->GetMesh()->GetPolygonVertexNormals(lNormalsBefore));
        ASSERT_TRUE(WriteScene());

        // The scene's mesh is as it was.
        ExpectNearPoints(WorldCorners(*lNode), lBefore, 4);
        KPqxArray<KPqxVector4> lNormalsAfter;
        ASSERT_TRUE(lNode->GetMesh()->GetPolygonVertexNormals(lNormalsAfter));
        // These are compared exactly, since the export must not touch the scene's mesh. The
        // normals read back have gone through text and get a tolerance of 1e-6.
        for (int c = 0; c < 24; ++c)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(lNormalsAfter[c][k], lNormalsBefore[c][k]);

        ASSERT_TRUE(ReadBack(mRead));
        KPqxNode *lBack = RoundTripMeshNode(mRead->GetRootNode());
        ASSERT_NE(lBack, nullptr);
        // The positions taken before the write serve twice: as proof that the scene's mesh stayed
        // put, and as the base to which the case's move is added in world space.
        std::vector<KPqxVector4> lExpected = lBefore;
        for (KPqxVector4 &lPoint : lExpected) {
            lPoint[0] += lCase.mMoveX;
            lPoint[1] += lCase.mMoveY;
        }
        ExpectNearPoints(WorldCorners(*lBack), lExpected, 3);
        // Moving every point alike keeps the normals, also with the target at full weight.
        KPqxArray<KPqxVector4> lNormals;
        ASSERT_TRUE(lBack->GetMesh()->GetPolygonVertexNormals(lNormals));
        ASSERT_EQ(lNormals.GetCount(), 24);
        for (int c = 0; c < 24; ++c)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(lNormals[c][k], lNormalsBefore[c][k], 1e-6) << c;
    }
}

} // namespace pqx_obj_round_trip_test
