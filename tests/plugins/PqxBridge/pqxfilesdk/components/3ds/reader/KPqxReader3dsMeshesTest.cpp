// The 3DS reader's meshes: control points split along smoothing-group borders, positions in
// the object's own space and the reader's axes, the faces' materials and textures with the
// second layer, UVs, normals summed over the faces, and faces naming what the record lacks.
#include "Reader3dsFixture.h"

#include "core/documents/KPqxScene.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace pqx_3ds_reader_meshes_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

/// What the reader built of a mesh before the textures move onto the materials: per polygon
/// its control points, material, layer-0 and layer-1 texture indices, and per corner the UV
/// and the normal.
struct MeshShot3ds
{
    std::vector<KPqxVector4> mPoints;
    // Indices into mPoints, so two faces share a vertex exactly when their entries here are equal.
    std::vector<std::array<int, 3>> mCorners;
    // One entry per polygon, -1 where the index array has none. An index of 0 is therefore a real
    // assignment and not a missing one.
    std::vector<int> mMaterials, mTextures, mSecondTextures;
    // Three entries per polygon, so corner k of polygon p is at 3 * p + k, here and in mNormals. A
    // corner without a UV index holds (-1, -1), which stays distinct from the valid (0, 0).
    std::vector<KPqxVector2> mUVs;
    std::vector<KPqxVector4> mNormals;
    // The length of the layer-0 direct array, which counts the textures available to the faces,
    // not those in use.
    int mTextureCount = 0;
    // Stays -1 when the mesh has no diffuse textures on layer 1, so it also tells whether a second
    // layer of textures was built.
    int mSecondBlendMode = -1;
};

// Reads one entry and turns an item beyond the end of the array into -1, so a short index array
// shows up as a failed comparison and not as a read out of range.
int IndexAt3ds(const KPqxLayerElement *pElement, const KPqxLayerElementArrayTemplate<int> &pIndices, int pItem)
{
    return pElement && pItem < pIndices.GetCount() ? pIndices.GetAt(pItem) : -1;
}

class MeshShotProbe3ds : public KPqxReader3ds
{
public:
    using KPqxReader3ds::KPqxReader3ds;

    // The shots are taken right after the base class has assembled the scene, while the meshes
    // still carry their texture layers. Entry i of mMeshes belongs to entry i of mMeshRecords,
    // whose name becomes the key; null meshes are passed over. The base result is returned
    // unchanged, so the probe does not alter the outcome of the read.
    bool AssembleScene(KPqxScene *pScene) override
    {
        const bool lAssembled = KPqxReader3ds::AssembleScene(pScene);
        for (size_t i = 0; i < mMeshes.size(); ++i)
            if (mMeshes[i])
                Shoot(*mMeshes[i], mShots[mMeshRecords[i]->mName]);
        return lAssembled;
    }

    // Holds copies of values and no pointers into the meshes, so the shots stay valid after the
    // reader is gone and the scene has been cleared. Two meshes of the same name would be appended
    // to one shot.
    std::map<std::string, MeshShot3ds> mShots;

private:
    static void Shoot(const KPqxMesh &pMesh, MeshShot3ds &outShot)
    {
        for (int i = 0; i < pMesh.GetControlPointsCount(); ++i)
            outShot.mPoints.push_back(pMesh.GetControlPointAt(i));
        const KPqxLayer *lLayer = pMesh.GetLayer(0);
        const KPqxLayer *lSecond = pMesh.GetLayer(1);
        const KPqxLayerElementMaterial *lMaterials = lLayer ? lLayer->GetMaterials() : nullptr;
        const KPqxLayerElementTexture *lTextures = lLayer ? lLayer->GetTextures(KPqxLayerElement::eDIFFUSE_TEXTURES)
                                                          : nullptr;
        const KPqxLayerElementTexture *lSecondTextures =
            lSecond ? lSecond->GetTextures(KPqxLayerElement::eDIFFUSE_TEXTURES) : nullptr;
        const KPqxLayerElementUV *lUVs = lLayer ? lLayer->GetUVs() : nullptr;
        const KPqxLayerElementNormal *lNormals = lLayer ? lLayer->GetNormals() : nullptr;
        outShot.mTextureCount = lTextures ? lTextures->GetDirectArray().GetCount() : 0;
        outShot.mSecondBlendMode = lSecondTextures ? lSecondTextures->GetBlendMode() : -1;
        for (int p = 0; p < pMesh.GetPolygonCount(); ++p) {
            // Reads corners 0 to 2 only, so every polygon is taken to be a triangle.
            outShot.mCorners.push_back(
                {pMesh.GetPolygonVertex(p, 0), pMesh.GetPolygonVertex(p, 1), pMesh.GetPolygonVertex(p, 2)});
            outShot.mMaterials.push_back(IndexAt3ds(lMaterials, lMaterials->GetIndexArray(), p));
            outShot.mTextures.push_back(IndexAt3ds(lTextures, lTextures->GetIndexArray(), p));
            outShot.mSecondTextures.push_back(
                lSecondTextures ? IndexAt3ds(lSecondTextures, lSecondTextures->GetIndexArray(), p) : -1);
            for (int k = 0; k < 3; ++k) {
                // UVs are looked up by polygon corner, normals below by control point. A control
                // point thus has a single normal, which is why a hard edge needs separate control
                // points, while a UV may differ between the corners that share one.
                const int lCorner = pMesh.GetPolygonVertexStart(p) + k;
                const int lUV = IndexAt3ds(lUVs, lUVs->GetIndexArray(), lCorner);
                outShot.mUVs.push_back(lUV >= 0 ? lUVs->GetDirectArray().GetAt(lUV) : KPqxVector2(-1.0, -1.0));
                outShot.mNormals.push_back(lNormals->GetDirectArray().GetAt(pMesh.GetPolygonVertex(p, k)));
            }
        }
    }
};

class Pqx3dsReaderMeshes : public Pqx3dsReaderFixture
{
protected:
    /// Reads the file with the options given as "name" = value; the probe's shots.
    std::map<std::string, MeshShot3ds> ReadShots(const std::string &pPath,
                                                 const std::vector<std::pair<const char *, bool>> &pOptions = {})
    {
        // The options are set in mSettings and not reset here, so they hold for later reads in the
        // same test until they are set again.
        for (const auto &lOption : pOptions)
            mSettings->SetBoolProp((std::string("Import|AdvOptGrp|FileFormat|Quadrel_3ds|") + lOption.first).c_str(),
                                   lOption.second);
        MeshShotProbe3ds lReader(*mManager, 3);
        // EXPECT and not ASSERT, since a fatal assertion can only be used in a function returning
        // void.
        EXPECT_TRUE(Read3ds(lReader, pPath));
        return lReader.mShots;
    }
};

void ExpectPoint3ds(const KPqxVector4 &pPoint, double x, double y, double z)
{
    EXPECT_NEAR(pPoint[0], x, 1e-5);
    EXPECT_NEAR(pPoint[1], y, 1e-5);
    EXPECT_NEAR(pPoint[2], z, 1e-5);
}

TEST_F(Pqx3dsReaderMeshes, SmoothingGroupsDecideWhichVerticesAreShared)
{
    // Two triangles folded along their shared edge from vertex 0 to vertex 2.
    struct SmoothRow
    {
        const char *mName;
        uint32_t mMasks[2];
        bool mSmoothgroup;
        int mControlPoints;
        bool mHardEdge;
    };
    // Faces share their vertices when their masks have a bit in common: 1 & 3 = 1 joins them, 1 &
    // 2 = 0 splits them. Two faces without any group are joined too, but a face with a group and
    // one without are split. Joined, the fold has its 4 vertices; split, 2 * 3 = 6 control points.
    const SmoothRow cRows[] = {
        {"groups 1 and 2", {1, 2}, true, 6, true},
        {"groups 1 and 3", {1, 3}, true, 4, false},
        {"option off", {1, 2}, false, 4, false},
        {"no groups", {0, 0}, true, 4, false},
        {"group 1 and none", {1, 0}, true, 6, true},
    };
    for (const SmoothRow &lRow : cRows) {
        SCOPED_TRACE(lRow.mName);
        const std::string lPath = Write3ds("fold.3ds", [&](Tk3dsDatabase *pDatabase) {
            Tk3dsMesh *lMesh = nullptr;
            Tk3dsInitMesh(&lMesh, 4, 2, kTk3dsMeshVertices | kTk3dsMeshFaces | kTk3dsMeshSmoothGroups);
            Tk3dsCopyFixedName(lMesh->mName, kTk3dsObjectNameSize, "FOLD");
            lMesh->mVertices[1] = {1.0f, 0.0f, 0.0f};
            lMesh->mVertices[2] = {1.0f, 1.0f, 0.0f};
            lMesh->mVertices[3] = {0.0f, 1.0f, 1.0f};
            lMesh->mFaces[0] = {0, 1, 2, 0};
            lMesh->mFaces[1] = {0, 2, 3, 0};
            lMesh->mSmoothGroups[0] = lRow.mMasks[0];
            lMesh->mSmoothGroups[1] = lRow.mMasks[1];
            Tk3dsPutMesh(pDatabase, lMesh);
            Tk3dsReleaseMesh(&lMesh);
        });
        // Each row rewrites the same file with the same mesh name, so the scene is emptied to keep
        // the previous row's mesh out of this one.
        mScene->Clear();
        // A name the probe did not see gives an empty shot, and the assertion on the size stops
        // the test before any corner is indexed.
        const MeshShot3ds lShot = ReadShots(lPath, {{"Smoothgroup", lRow.mSmoothgroup}})["FOLD"];
        ASSERT_EQ(lShot.mCorners.size(), 2u);
        EXPECT_EQ(int(lShot.mPoints.size()), lRow.mControlPoints);
        // Corner 0 of both faces is vertex 0, corner 2 of the first and corner 1 of the second
        // vertex 2.
        EXPECT_EQ(lShot.mCorners[0][0] != lShot.mCorners[1][0], lRow.mHardEdge);
        EXPECT_EQ(lShot.mCorners[0][2] != lShot.mCorners[1][1], lRow.mHardEdge);
        // Entry 3 is the first corner of the second face, so both normals belong to vertex 0.
        EXPECT_EQ(lShot.mNormals[0] != lShot.mNormals[3], lRow.mHardEdge);
        // Every control point is used: no copy is left at the origin.
        std::vector<bool> lUsed(lShot.mPoints.size(), false);
        // Marks the control points some face refers to. A split that allotted a point but gave it
        // to no corner would pass the count above in disguise and be caught here.
        for (const auto &lFace : lShot.mCorners)
            for (const int c : lFace)
                lUsed[size_t(c)] = true;
        for (size_t c = 0; c < lUsed.size(); ++c)
            EXPECT_TRUE(lUsed[c]) << c;

        // The face normals, (P2 - P1) x (P0 - P1) in the reader's axes, are (0, 1, 0) and
        // (1, 1, 1) times the area; a hard edge keeps them apart at vertex 0, a smooth one sums
        // them.
        const double r3 = 1.0 / std::sqrt(3.0), r6 = 1.0 / std::sqrt(6.0);
        // The normals are summed before they are scaled to length 1: (0, 1, 0) + (1, 1, 1) = (1,
        // 2, 1), whose length is the root of 6. Normalising each face first would give another
        // direction, so the expected (r6, 2 r6, r6) also proves that larger faces weigh more.
        if (lRow.mHardEdge) {
            ExpectPoint3ds(lShot.mNormals[0], 0.0, 1.0, 0.0);
            ExpectPoint3ds(lShot.mNormals[3], r3, r3, r3);
        } else {
            ExpectPoint3ds(lShot.mNormals[0], r6, 2.0 * r6, r6);
            ExpectPoint3ds(lShot.mNormals[3], r6, 2.0 * r6, r6);
        }
    }
}

TEST_F(Pqx3dsReaderMeshes, PositionsComeIntoTheObjectsOwnSpaceAndAxes)
{
    struct SpaceRow
    {
        const char *mName;
        // Three rows for the object's axes, then its origin. The vertex is stored in world space,
        // so the reader has to apply the inverse.
        float mMatrix[12];
        bool mReferenceNode;
        double x, y, z;
    };
    // The factor applies only in the rows with the ReferenceNode option off; with it on, the
    // coordinates keep the file's size.
    const double s = 2.54;
    // The vertex (1, 2, 3) becomes (x, z, -y) = (1, 3, -2) after the inverse. "translated" first
    // takes off (1, 1, 1), leaving (0, 1, 2) and so (0, 2, -1). "turned" has local coordinates (2,
    // -1, 3) and so (2, 3, 1). "all zero" and "almost flat", with a determinant of 5e-7, cannot be
    // inverted usefully and count as identity; even the origin (7, 7, 7) is then ignored.
    const SpaceRow cRows[] = {
        {"identity", {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, false, 1 * s, 3 * s, -2 * s},
        {"reference node", {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, true, 1, 3, -2},
        {"all zero", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, 1 * s, 3 * s, -2 * s},
        {"translated", {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1}, true, 0, 2, -1},
        {"stretched", {2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, true, 0.5, 3, -2},
        {"turned", {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0}, true, 2, 3, 1},
        {"almost flat", {1, 0, 0, 0, 1, 0, 0, 0, 5e-7f, 7, 7, 7}, true, 1, 3, -2},
    };
    for (const SpaceRow &lRow : cRows) {
        SCOPED_TRACE(lRow.mName);
        const std::string lPath = Write3ds("space.3ds", [&](Tk3dsDatabase *pDatabase) {
            Tk3dsMesh *lMesh = New3dsTriangle("TRI");
            // Three different coordinates, so that a swapped axis or a wrong sign cannot go
            // unnoticed.
            lMesh->mVertices[0] = {1.0f, 2.0f, 3.0f};
            std::memcpy(lMesh->mMeshMatrix, lRow.mMatrix, sizeof lMesh->mMeshMatrix);
            Tk3dsPutMesh(pDatabase, lMesh);
            Tk3dsReleaseMesh(&lMesh);
        });
        mScene->Clear();
        const MeshShot3ds lShot = ReadShots(lPath, {{"ReferenceNode", lRow.mReferenceNode}})["TRI"];
        ASSERT_EQ(lShot.mPoints.size(), 3u);
        ExpectPoint3ds(lShot.mPoints[0], lRow.x, lRow.y, lRow.z);
    }
}

TEST_F(Pqx3dsReaderMeshes, FacesTakeTheMaterialsAndTexturesOfTheirGroups)
{
    // WOOD maps wood.png, TWO wood.png and then bump.png; TEX has texture vertices, BARE none.
    const std::string lPath = Write3ds("groups.3ds", [](Tk3dsDatabase *pDatabase) {
        Tk3dsMaterial *lWood = New3dsMaterial("WOOD");
        Set3dsMap(lWood->mMaps[kTk3dsTextureMap], "wood.png");
        Put3dsMaterial(pDatabase, lWood);
        Tk3dsMaterial *lTwo = New3dsMaterial("TWO");
        Set3dsMap(lTwo->mMaps[kTk3dsTextureMap], "wood.png");
        Set3dsMap(lTwo->mMaps[kTk3dsTexture2Map], "bump.png");
        Put3dsMaterial(pDatabase, lTwo);
        for (const char *lName : {"TEX", "BARE"}) {
            const bool lTextured = std::strcmp(lName, "TEX") == 0;
            Tk3dsMesh *lMesh = nullptr;
            Tk3dsInitMesh(&lMesh, 3, 3, kTk3dsMeshVertices | kTk3dsMeshFaces | (lTextured ? uint32_t(kTk3dsMeshTexVerts) : 0u));
            Tk3dsCopyFixedName(lMesh->mName, kTk3dsObjectNameSize, lName);
            lMesh->mVertices[1] = {1.0f, 0.0f, 0.0f};
            lMesh->mVertices[2] = {0.0f, 1.0f, 0.0f};
            // The three faces are identical, so any difference in material or texture can come
            // only from the groups.
            for (int f = 0; f < 3; ++f)
                lMesh->mFaces[f] = {0, 1, 2, 0};
            // Only texture vertex 1 is given a value; the UV checks below tell corner 1 from the
            // other corners by it.
            if (lTextured)
                lMesh->mTexVerts[1] = {0.5f, 0.25f};
            lMesh->mMatGroupCount = 2;
            Tk3dsAllocMeshArrays(lMesh, kTk3dsMeshMatGroups);
            const char *cGroups[] = {"WOOD", "TWO"};
            for (uint16_t g = 0; g < 2; ++g) {
                Tk3dsCopyFixedName(lMesh->mMatGroups[g].mMaterialName, kTk3dsMatGroupNameSize, cGroups[g]);
                Tk3dsAllocMatGroupFaces(lMesh, g, 1);
                lMesh->mMatGroups[g].mFaceCount = 1;
                // Group g holds face g, so face 0 is WOOD, face 1 is TWO, and face 2 is left
                // without a group.
                lMesh->mMatGroups[g].mFaces[0] = g;
            }
            Tk3dsPutMesh(pDatabase, lMesh);
            Tk3dsReleaseMesh(&lMesh);
        }
    });
    std::map<std::string, MeshShot3ds> lShots = ReadShots(lPath);

    // Face 2 is in no group: material 0, texture 0.
    const MeshShot3ds &lTex = lShots["TEX"];
    EXPECT_EQ(lTex.mMaterials, (std::vector<int>{0, 1, 0}));
    // Textures wood.png (0), wood.png-1 (1) and bump.png (2): TWO's face carries the second
    // map on layer 0 and the first on layer 1, which blends.
    EXPECT_EQ(lTex.mTextureCount, 3);
    EXPECT_EQ(lTex.mTextures, (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(lTex.mSecondTextures, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(lTex.mSecondBlendMode, 1);
    EXPECT_EQ(lTex.mUVs[1], KPqxVector2(0.5, 0.25));
    EXPECT_EQ(lTex.mUVs[0], KPqxVector2(0.0, 0.0));

    const MeshShot3ds &lBare = lShots["BARE"];
    EXPECT_EQ(lBare.mMaterials, (std::vector<int>{0, 1, 0}));
    // Without texture vertices the mesh gets no textures, although its materials have maps and are
    // still assigned. The texture indices and UVs exist all the same, as zeros and not as the -1
    // of a missing entry.
    EXPECT_EQ(lBare.mTextureCount, 0);
    EXPECT_EQ(lBare.mTextures, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(lBare.mSecondBlendMode, -1);
    for (const KPqxVector2 &lUV : lBare.mUVs)
        EXPECT_EQ(lUV, KPqxVector2(0.0, 0.0));

    // The nodes hold the materials in the order of the indices; textures shade the node.
    KPqxNode *lTexNode = mScene->GetRootNode()->FindChild("TEX");
    KPqxNode *lBareNode = mScene->GetRootNode()->FindChild("BARE");
    ASSERT_TRUE(lTexNode && lBareNode);
    ASSERT_EQ(lTexNode->GetMaterialCount(), 2);
    EXPECT_STREQ(lTexNode->GetMaterial(0)->GetName(), "WOOD");
    EXPECT_STREQ(lTexNode->GetMaterial(1)->GetName(), "TWO");
    EXPECT_EQ(lTexNode->GetShadingMode(), 4);
    EXPECT_EQ(lBareNode->GetMaterialCount(), 2);
    EXPECT_NE(lBareNode->GetShadingMode(), 4);

    // With the Material option off no face has a material or texture.
    mScene->Clear();
    // The assignment replaces the map that lTex and lBare refer into, so they must not be used
    // from here on and the shots are looked up by name again.
    lShots = ReadShots(lPath, {{"Material", false}});
    EXPECT_EQ(lShots["TEX"].mMaterials, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(lShots["TEX"].mTextureCount, 0);
}

// Bad faces are dropped while the rest of the mesh is kept, and one message gives their number
// instead of one line per face.
TEST_F(Pqx3dsReaderMeshes, FacesNamingWhatTheRecordLacksAreSkippedWithOneMessage)
{
    const std::string lPath = Write3ds("bad.3ds", Put3dsBadIndexMesh);
    const MeshShot3ds lShot = ReadShots(lPath)["BAD"];
    ASSERT_EQ(lShot.mCorners.size(), 1u);
    EXPECT_EQ(lShot.mMaterials, (std::vector<int>{0}));
    // Vertex 0 has a texture vertex, vertices 1 and 2 none.
    EXPECT_EQ(lShot.mUVs, (std::vector<KPqxVector2>{{0.5, 0.25}, {0.0, 0.0}, {0.0, 0.0}}));
    const std::string lMessages = mMessages.Buffer();
    const std::string lExpected = "Mesh BAD: 2 faces with invalid indices skipped.\n";
    EXPECT_NE(lMessages.find(lExpected), std::string::npos) << lMessages;
    // The first and the last occurrence are the same, so the message appears exactly once. The
    // check before it rules out that both searches agree merely by finding nothing.
    EXPECT_EQ(lMessages.find(lExpected), lMessages.rfind(lExpected));
}

} // namespace pqx_3ds_reader_meshes_test
