// The 3DS writer's mesh objects: faces of the zig-zag split, smoothing masks, vertices and the
// local matrix in file axes, material groups, the default material and texture vertices.
#include "Writer3dsFixture.h"

#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace pqx_3ds_writer_meshes_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

using FaceList = std::vector<std::array<int, 3>>;

// The helpers turn the raw arrays of a mesh record into vectors, so that a whole list of faces,
// masks or groups is compared at once and a mismatch shows both sides.
class Pqx3dsWriterMeshes : public Writer3dsFixture
{
protected:
    /// Writes the scene and loads it; the mesh object of the name.
    const Tk3dsMesh *WriteAndFind(const char *pName)
    {
        // EXPECT is used because the function returns a value, which rules out ASSERT. After a
        // failure it still returns, possibly with null, so each caller asserts on the pointer
        // before using it.
        EXPECT_TRUE(WriteScene()) << mErrorText;
        Load(mFile);
        const Tk3dsMesh *lMesh = mFile.Mesh(pName);
        EXPECT_NE(lMesh, nullptr) << pName;
        return lMesh;
    }
    static FaceList FacesOf(const Tk3dsMesh &pMesh)
    {
        FaceList lFaces;
        for (int f = 0; f < pMesh.mFaceCount; ++f)
            lFaces.push_back({pMesh.mFaces[f].mV1, pMesh.mFaces[f].mV2, pMesh.mFaces[f].mV3});
        return lFaces;
    }
    static std::vector<uint32_t> MasksOf(const Tk3dsMesh &pMesh)
    {
        // One mask per face, in face order. In 3DS, faces that share a set bit are smoothed
        // together.
        return std::vector<uint32_t>(pMesh.mSmoothGroups, pMesh.mSmoothGroups + pMesh.mFaceCount);
    }
    /// Each group's material name and faces.
    static std::vector<std::pair<std::string, std::vector<int>>> GroupsOf(const Tk3dsMesh &pMesh)
    {
        std::vector<std::pair<std::string, std::vector<int>>> lGroups;
        for (int g = 0; g < pMesh.mMatGroupCount; ++g) {
            const Tk3dsMatGroup &lGroup = pMesh.mMatGroups[g];
            // The numbers in a group are those of the written triangles, not of the mesh's
            // polygons, so one quad puts two entries into its group.
            lGroups.emplace_back(lGroup.mMaterialName,
                                 std::vector<int>(lGroup.mFaces, lGroup.mFaces + lGroup.mFaceCount));
        }
        return lGroups;
    }
    /// Twelve unshared corners per axis pair: the unit cube as 6 quads on 24 points, each point
    /// carrying its face's outward normal.
    KPqxNode *AddFlatCube(const char *pName)
    {
        std::vector<KPqxVector4> lPoints, lNormals;
        std::vector<std::vector<int>> lPolygons;
        for (int a = 0; a < 3; ++a)
            for (const double lSide : {-0.5, 0.5}) {
                // b and c follow a in cyclic order, so that a, b, c stay right-handed. Corners
                // running counter-clockwise in b and c then face towards positive a. For a = 1
                // this gives b = 2 and c = 0.
                const int b = (a + 1) % 3, c = (a + 2) % 3;
                const double lCorners[4][2] = {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};
                std::vector<int> lPolygon;
                for (int k = 0; k < 4; ++k) {
                    // Counter-clockwise seen from outside: reverse the order on the low side.
                    const auto &lUV = lCorners[lSide > 0 ? k : 3 - k];
                    KPqxVector4 lPoint(0.0, 0.0, 0.0), lNormal(0.0, 0.0, 0.0, 0.0);
                    lPoint[a] = lSide;
                    lPoint[b] = lUV[0];
                    lPoint[c] = lUV[1];
                    lNormal[a] = lSide > 0 ? 1.0 : -1.0;
                    // The index is taken before the point is added, when the size of the list is
                    // still the number the new point will get. No point is shared between quads,
                    // since normals are set by point and a shared cube corner would need three of
                    // them.
                    lPolygon.push_back(int(lPoints.size()));
                    lPoints.push_back(lPoint);
                    lNormals.push_back(lNormal);
                }
                lPolygons.push_back(lPolygon);
            }
        KPqxNode *lNode = AddMesh(pName, lPoints, lPolygons);
        SetPointNormals(*lNode->GetMesh(), lNormals);
        return lNode;
    }
    /// Layer 0's materials by polygon, index to direct.
    static void SetPolygonMaterials(KPqxMesh &pMesh, const std::vector<int> &pIndices)
    {
        // The mapping is switched to by polygon first, and then each entry is written at its
        // polygon's number. The values are passed on unchecked, which lets a test store -1 or a
        // number past the last material.
        pMesh.InitMaterialIndices(KPqxLayerElement::eBY_POLYGON);
        KPqxLayerElementArrayTemplate<int> *lIndices = nullptr;
        pMesh.GetMaterialIndices(&lIndices);
        for (size_t p = 0; p < pIndices.size(); ++p)
            lIndices->SetAt(int(p), pIndices[p]);
    }

    Loaded3dsFile mFile;
};

TEST_F(Pqx3dsWriterMeshes, PolygonsBecomeZigZagTriangles)
{
    struct FaceCase
    {
        int mCorners;
        FaceList mFaces;
    };
    // The split works from both ends: after 0 1 2 and 2 3 0 it takes the next corner in turn from
    // the far end and the near end. Up to five corners this gives the same triangles as a fan
    // around corner 0. Six corners tell them apart: a fan would end with 0 3 4 and 0 4 5, while 0
    // 3 5 and 3 4 5 are expected. The order of corners keeps the winding of the polygon.
    const FaceCase lCases[] = {
        {3, {{0, 1, 2}}},
        {4, {{0, 1, 2}, {2, 3, 0}}},
        {5, {{0, 1, 2}, {2, 3, 0}, {0, 3, 4}}},
        {6, {{0, 1, 2}, {2, 3, 0}, {0, 3, 5}, {3, 4, 5}}},
    };
    for (const FaceCase &lCase : lCases) {
        std::vector<KPqxVector4> lPoints;
        std::vector<int> lPolygon;
        for (int k = 0; k < lCase.mCorners; ++k) {
            // The corners lie evenly on the unit circle, which gives a convex polygon running
            // counter-clockwise.
            const double lAngle = 2.0 * M_PI * k / lCase.mCorners;
            lPoints.emplace_back(std::cos(lAngle), std::sin(lAngle), 0.0);
            lPolygon.push_back(k);
        }
        const std::string lName = "poly" + std::to_string(lCase.mCorners);
        // A line and a point add no faces.
        AddMesh(lName.c_str(), lPoints, {lPolygon, {0, 1}, {2}});
    }
    ASSERT_TRUE(WriteScene()) << mErrorText;
    Load(mFile);
    for (const FaceCase &lCase : lCases) {
        const Tk3dsMesh *lMesh = mFile.Mesh("poly" + std::to_string(lCase.mCorners));
        ASSERT_NE(lMesh, nullptr);
        EXPECT_EQ(FacesOf(*lMesh), lCase.mFaces) << lCase.mCorners;
        // The flags are the same for every triangle, including those with sides that arise only
        // from the split.
        for (int f = 0; f < lMesh->mFaceCount; ++f)
            EXPECT_EQ(lMesh->mFaces[f].mFlags, 7);
        EXPECT_EQ(lMesh->mVertexCount, lCase.mCorners);
        // There is one texture vertex for each vertex, even though this test sets no UVs.
        EXPECT_EQ(lMesh->mTexVertCount, lCase.mCorners);
        EXPECT_TRUE(lMesh->mFast);
    }
}

TEST_F(Pqx3dsWriterMeshes, FlatFacesStandAloneAndCurvedOnesSmoothTogether)
{
    // Each triangle of the cube is flat and gets a bit to itself, even the two halves of one quad.
    // Twelve triangles therefore use twelve different bits.
    AddFlatCube("cube");
    // A curved strip: every point's normal leans away from its faces' normals.
    KPqxNode *lCurved = AddMesh("curved", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0.2}, {0, 1, 0.2}}, {{0, 1, 2, 3}});
    SetPointNormals(*lCurved->GetMesh(), {{0, -0.2, 1, 0}, {0, -0.2, 1, 0}, {0, 0.2, 1, 0}, {0, 0.2, 1, 0}});
    // Seventeen flat triangles: the sixteenth and seventeenth find no bit left.
    std::vector<KPqxVector4> lPoints, lNormals;
    std::vector<std::vector<int>> lTriangles;
    for (int t = 0; t < 17; ++t) {
        // Each triangle has three points of its own with a normal along Z, equal to the triangle's
        // own, so all seventeen count as flat.
        lTriangles.push_back({3 * t, 3 * t + 1, 3 * t + 2});
        for (const KPqxVector4 &lPoint : {KPqxVector4(t, 0, 0), KPqxVector4(t + 1, 0, 0), KPqxVector4(t, 1, 0)}) {
            lPoints.push_back(lPoint);
            lNormals.emplace_back(0.0, 0.0, 1.0, 0.0);
        }
    }
    SetPointNormals(*AddMesh("strip", lPoints, lTriangles)->GetMesh(), lNormals);
    AddQuad("plain");

    ASSERT_TRUE(WriteScene()) << mErrorText;
    Load(mFile);
    std::vector<uint32_t> lCubeMasks;
    // Flat faces take every second bit in face order, starting at bit 2: the masks run 4, 16, 64
    // and so on. Bit 0, the mask 1, is what the curved faces share.
    for (int k = 1; k <= 12; ++k)
        lCubeMasks.push_back(uint32_t(1) << (2 * k));
    EXPECT_EQ(MasksOf(*mFile.Mesh("cube")), lCubeMasks);
    EXPECT_EQ(MasksOf(*mFile.Mesh("curved")), (std::vector<uint32_t>{1, 1}));
    std::vector<uint32_t> lStripMasks;
    // The fifteenth flat face takes bit 30. The next step would be bit 32, beyond a 32-bit mask,
    // so the last two faces get 0 and belong to no smoothing group.
    for (int k = 1; k <= 15; ++k)
        lStripMasks.push_back(uint32_t(1) << (2 * k));
    lStripMasks.insert(lStripMasks.end(), {0, 0});
    EXPECT_EQ(MasksOf(*mFile.Mesh("strip")), lStripMasks);
    // Without normals every face is curved.
    EXPECT_EQ(MasksOf(*mFile.Mesh("plain")), (std::vector<uint32_t>{1, 1}));
}

TEST_F(Pqx3dsWriterMeshes, VerticesAndLocalMatrixAreInFileAxes)
{
    // The node's name has 13 characters and is cut to 10 in the file, so the object is looked up
    // as "translated".
    KPqxNode *lNode = AddMesh("translatedbox", {{0.5, 0.25, 0.125}, {-1, 2, -3}, {4, -5, 6}}, {{0, 1, 2}});
    lNode->LclTranslation.Set(pqxDouble3{{1.0, 2.0, 3.0}});
    const Tk3dsMesh *lMesh = WriteAndFind("translated");
    ASSERT_NE(lMesh, nullptr);
    EXPECT_STREQ(lMesh->mName, "translated");
    const double lPoints[3][3] = {{0.5, 0.25, 0.125}, {-1, 2, -3}, {4, -5, 6}};
    for (int k = 0; k < 3; ++k) {
        const double x = lPoints[k][0], y = lPoints[k][1], z = lPoints[k][2];
        EXPECT_FLOAT_EQ(lMesh->mVertices[k].mX, float(x + 1.0)) << k;
        // A scene point (x, y, z) becomes (x, -z, y) in the file, after the node's translation has
        // been added. The first point (0.5, 0.25, 0.125) moves to (1.5, 2.25, 3.125) and is stored
        // as (1.5, -3.125, 2.25).
        EXPECT_FLOAT_EQ(lMesh->mVertices[k].mY, float(-(z + 3.0))) << k;
        EXPECT_FLOAT_EQ(lMesh->mVertices[k].mZ, float(y + 2.0)) << k;
    }
    // The first nine values are the axes, three at a time, and the last three are the origin. The
    // translation (1, 2, 3) goes through the same change of axes and becomes (1, -3, 2).
    const float lIdentity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, -3, 2};
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(lMesh->mMeshMatrix[i], lIdentity[i], 1e-6) << i;
}

TEST_F(Pqx3dsWriterMeshes, TurnedAndScaledNodeMovesItsVerticesAndAxes)
{
    // 90 degrees about X takes y to z; a scaling of 2 along X doubles x first.
    KPqxNode *lNode = AddMesh("turned", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 2}});
    lNode->LclRotation.Set(pqxDouble3{{90.0, 0.0, 0.0}});
    lNode->LclScaling.Set(pqxDouble3{{2.0, 1.0, 1.0}});
    const Tk3dsMesh *lMesh = WriteAndFind("turned");
    ASSERT_NE(lMesh, nullptr);
    // The second point (0, 1, 0) is turned to (0, 0, 1), which is (0, -1, 0) in file axes. The
    // third goes to (0, -1, 0) and is stored as (0, 0, -1).
    const float lVertices[3][3] = {{2, 0, 0}, {0, -1, 0}, {0, 0, -1}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(lMesh->mVertices[k].mX, lVertices[k][0], 1e-6) << k;
        EXPECT_NEAR(lMesh->mVertices[k].mY, lVertices[k][1], 1e-6) << k;
        EXPECT_NEAR(lMesh->mVertices[k].mZ, lVertices[k][2], 1e-6) << k;
    }
    // The file's X axis keeps its length 2; the turn about X stays a turn about X.
    EXPECT_NEAR(lMesh->mMeshMatrix[0], 2.0f, 1e-6);
    EXPECT_NEAR(lMesh->mMeshMatrix[4], 0.0f, 1e-6);
    // Only the size is compared, so the test accepts either direction of the turn. The zero just
    // before it shows that the axis has turned by a full quarter.
    EXPECT_NEAR(std::fabs(lMesh->mMeshMatrix[5]), 1.0f, 1e-6);
    EXPECT_NEAR(lMesh->mMeshMatrix[6], 0.0f, 1e-6);
}

TEST_F(Pqx3dsWriterMeshes, MaterialGroupsListTheirFacesInOrder)
{
    struct GroupCase
    {
        const char *mName;
        int mMaterials;
        std::vector<int> mPolygonMaterials;
        std::vector<std::pair<std::string, std::vector<int>>> mGroups;
    };
    // Polygon p becomes the faces 2p and 2p + 1. With the materials 1, 0, 1, material 0 gets faces
    // 2 and 3, and material 1 gets 0, 1, 4 and 5. The groups are ordered by material number and
    // not by first use, and a material no polygon uses gets no group.
    const GroupCase lCases[] = {
        // Three quads, six faces: material 1, 0, 1.
        {"two", 2, {1, 0, 1}, {{"twoM0", {2, 3}}, {"twoM1", {0, 1, 4, 5}}}},
        {"oneused", 2, {1, 1, 1}, {{"oneusedM1", {0, 1, 2, 3, 4, 5}}}},
        // Indices outside the materials, and -1, count as material 0.
        {"outside", 2, {5, -1, 1}, {{"outsideM0", {0, 1, 2, 3}}, {"outsideM1", {4, 5}}}},
    };
    for (const GroupCase &lCase : lCases) {
        KPqxNode *lNode = AddMesh(lCase.mName, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                                  {{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}});
        for (int m = 0; m < lCase.mMaterials; ++m)
            lNode->AddMaterial(
                KPqxSurfacePhong::Create(mScene, (std::string(lCase.mName) + "M" + std::to_string(m)).c_str()));
        SetPolygonMaterials(*lNode->GetMesh(), lCase.mPolygonMaterials);
    }
    ASSERT_TRUE(WriteScene()) << mErrorText;
    Load(mFile);
    for (const GroupCase &lCase : lCases) {
        const Tk3dsMesh *lMesh = mFile.Mesh(lCase.mName);
        ASSERT_NE(lMesh, nullptr) << lCase.mName;
        EXPECT_EQ(GroupsOf(*lMesh), lCase.mGroups) << lCase.mName;
    }
    // One record per material a group uses.
    EXPECT_EQ(mFile.mMaterials, 5u);

    SetOption("Material", false);
    ASSERT_TRUE(WriteScene()) << mErrorText;
    // The second write is loaded into an object of its own, so that the groups of the first can't
    // be mistaken for its result. The mesh must still be there, only without groups.
    Loaded3dsFile lPlain;
    Load(lPlain);
    ASSERT_NE(lPlain.Mesh("two"), nullptr);
    EXPECT_EQ(lPlain.Mesh("two")->mMatGroupCount, 0);
}

TEST_F(Pqx3dsWriterMeshes, TexturedMeshWithoutMaterialGetsTheGreyDefault)
{
    KPqxNode *lNode = AddQuad("textured");
    KPqxMesh &lMesh = *lNode->GetMesh();
    lMesh.AddTexture(KPqxFileTexture::Create(mScene, "wood"), 0, KPqxLayerElement::eDIFFUSE_TEXTURES);
    lMesh.GetLayer(0)->GetTextures(KPqxLayerElement::eDIFFUSE_TEXTURES)->SetMappingMode(KPqxLayerElement::eALL_SAME);
    // With this option off, the texture on the mesh still calls for the default material, and the
    // group carries the plain name "Default" and not a built one.
    SetOption("Texture", false);
    const Tk3dsMesh *lWritten = WriteAndFind("textured");
    ASSERT_NE(lWritten, nullptr);
    // From here on the test looks at the scene and not at the file: the write adds the material to
    // the node and leaves it there. It is also the last material of the scene.
    ASSERT_EQ(lNode->GetMaterialCount(), 1);
    const auto *lDefault = KPqxCast<KPqxSurfaceLambert>(lNode->GetMaterial(0));
    ASSERT_NE(lDefault, nullptr);
    EXPECT_STREQ(lDefault->GetName(), "Default");
    EXPECT_EQ(mScene->GetMaterial(mScene->GetMaterialCount() - 1), lDefault);
    for (const pqxDouble3 &lColor : {lDefault->AmbientColor.Get(), lDefault->DiffuseColor.Get()})
        for (int c = 0; c < 3; ++c)
            EXPECT_DOUBLE_EQ(lColor[c], 0.588);
    const KPqxLayerElementMaterial *lMaterials = lMesh.GetLayer(0)->GetMaterials();
    ASSERT_NE(lMaterials, nullptr);
    EXPECT_EQ(lMaterials->GetMappingMode(), KPqxLayerElement::eALL_SAME);
    EXPECT_EQ(lMaterials->GetReferenceMode(), KPqxLayerElement::eINDEX_TO_DIRECT);
    // The element holds a single index, 0, for the whole mesh, which is the place of the new
    // material on the node.
    ASSERT_EQ(lMaterials->GetIndexArray().GetCount(), 1);
    EXPECT_EQ(lMaterials->GetIndexArray().GetAt(0), 0);
    EXPECT_EQ(GroupsOf(*lWritten), (std::vector<std::pair<std::string, std::vector<int>>>{{"Default", {0, 1}}}));
}

TEST_F(Pqx3dsWriterMeshes, TextureVerticesFollowTheUVMapping)
{
    struct UVCase
    {
        const char *mName;
        int mMapping; // -1: no UV element
        std::vector<KPqxVector2> mUVs;
        std::vector<std::array<float, 2>> mExpected;
    };
    // The first case has three UVs for four points, and the point left over gets (0, 0). In the
    // planar case the stored UV 0.9 is ignored and the position within the bounds counts: point 3
    // at (0, 2) gives 0 / 2 = 0 and 2 / 4 = 0.5. By corner, the last one written wins: point 0 has
    // 0.1 from the first triangle and 0.6 from the second, so 0.6 stays.
    const UVCase lCases[] = {
        {"bypoint", KPqxLayerElement::eBY_VERTICE, {{0.1, 0.2}, {0.3, 0.4}, {0.5, 0.6}}, {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}, {0, 0}}},
        // The points span x 0 to 2 and y 0 to 4.
        {"planar", KPqxLayerElement::eALL_SAME, {{0.9, 0.9}}, {{0, 0}, {1, 0}, {1, 1}, {0, 0.5f}}},
        // Two triangles share points 0 and 2; the second one's corners decide.
        {"bycorner", KPqxLayerElement::eBY_POLYGON_VERTEX, {{0.1, 0.1}, {0.2, 0.2}, {0.3, 0.3}, {0.4, 0.4}, {0.5, 0.5}, {0.6, 0.6}}, {{0.6f, 0.6f}, {0.2f, 0.2f}, {0.4f, 0.4f}, {0.5f, 0.5f}}},
        {"none", -1, {}, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    };
    for (const UVCase &lCase : lCases) {
        KPqxNode *lNode = AddMesh(lCase.mName, {{0, 0, 0}, {2, 0, 0}, {2, 4, 0}, {0, 2, 0}}, {{0, 1, 2}, {2, 3, 0}});
        KPqxMesh &lMesh = *lNode->GetMesh();
        // For -1 the mesh is left without any UV element, which is a different case from an
        // element with no entries.
        if (lCase.mMapping >= 0)
            SetUVs(lMesh, lCase.mMapping, lCase.mUVs);
        lMesh.AddTexture(KPqxFileTexture::Create(mScene, "wood"), 0, KPqxLayerElement::eDIFFUSE_TEXTURES);
    }
    ASSERT_TRUE(WriteScene()) << mErrorText;
    Load(mFile);
    for (const UVCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        const Tk3dsMesh *lMesh = mFile.Mesh(lCase.mName);
        ASSERT_NE(lMesh, nullptr);
        ASSERT_EQ(lMesh->mTexVertCount, 4);
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(lMesh->mTexVerts[k].mU, lCase.mExpected[size_t(k)][0]) << k;
            EXPECT_FLOAT_EQ(lMesh->mTexVerts[k].mV, lCase.mExpected[size_t(k)][1]) << k;
        }
    }
}

TEST_F(Pqx3dsWriterMeshes, UVsByCornerAreSplitIntoPointsOfTheirOwn)
{
    KPqxNode *lNode = AddMesh("split", {{0, 0, 0}, {2, 0, 0}, {2, 4, 0}, {0, 2, 0}}, {{0, 1, 2}, {2, 3, 0}});
    KPqxMesh &lMesh = *lNode->GetMesh();
    SetUVs(lMesh, KPqxLayerElement::eBY_POLYGON_VERTEX, {{0.1, 0.2}, {0.3, 0.4}, {0.5, 0.6}, {0.7, 0.8}, {0.9, 1.0}, {0.0, 0.5}});
    KPqxFileTexture *lPlain = KPqxFileTexture::Create(mScene, "plain");
    KPqxFileTexture *lSwapped = KPqxFileTexture::Create(mScene, "swapped");
    lSwapped->SetSwapUV(true);
    lMesh.AddTexture(lPlain, 0, KPqxLayerElement::eDIFFUSE_TEXTURES);
    lMesh.AddTexture(lSwapped, 0, KPqxLayerElement::eDIFFUSE_TEXTURES);
    KPqxLayerElementTexture *lTextures = lMesh.GetLayer(0)->GetTextures(KPqxLayerElement::eDIFFUSE_TEXTURES);
    // The texture is chosen by polygon: entry 0 gives the first triangle the plain texture, and
    // entry 1 gives the second the one with swapped UVs. Emptying the array first keeps older
    // entries from shifting these two.
    lTextures->SetMappingMode(KPqxLayerElement::eBY_POLYGON);
    lTextures->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
    lTextures->GetIndexArray().Clear();
    lTextures->GetIndexArray().Add(0);
    lTextures->GetIndexArray().Add(1);
    // The split depends on this option. In the previous test the same kind of mesh is written
    // without it and keeps its 4 shared points, where only one UV per point survives.
    SetOption("TexuvbyPoly", true);
    const Tk3dsMesh *lWritten = WriteAndFind("split");
    ASSERT_NE(lWritten, nullptr);
    // One point per corner, in corner order; the second polygon's UVs are swapped.
    ASSERT_EQ(lWritten->mVertexCount, 6);
    EXPECT_EQ(FacesOf(*lWritten), (FaceList{{0, 1, 2}, {3, 4, 5}}));
    // The fourth corner has (0.7, 0.8) in the mesh and belongs to the swapped texture, so (0.8,
    // 0.7) is expected. The first three corners stay as they were set.
    const float lExpected[6][2] = {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}, {0.8f, 0.7f}, {1.0f, 0.9f}, {0.5f, 0.0f}};
    for (int k = 0; k < 6; ++k) {
        EXPECT_FLOAT_EQ(lWritten->mTexVerts[k].mU, lExpected[k][0]) << k;
        EXPECT_FLOAT_EQ(lWritten->mTexVerts[k].mV, lExpected[k][1]) << k;
    }
    // New point 3 is the first corner of the second triangle, a copy of old point 2 at (2, 4, 0).
    // The scene's y is stored as the file's z, hence 4 there.
    EXPECT_FLOAT_EQ(lWritten->mVertices[3].mX, 2.0f);
    EXPECT_FLOAT_EQ(lWritten->mVertices[3].mZ, 4.0f);
    // The caller's mesh stays shared.
    EXPECT_EQ(lMesh.GetControlPointsCount(), 4);

    KPqxWriter3ds lWriter(*mManager, 9);
    // The split works without an output file, so no FileCreate is needed before it. It returns a
    // new mesh and leaves the one passed in alone.
    KPqxMesh *lCopy = lWriter.SplitUVsByPolygonVertex(lMesh);
    ASSERT_NE(lCopy, nullptr);
    EXPECT_EQ(lCopy->GetControlPointsCount(), 6);
    EXPECT_EQ(lCopy->GetPolygonCount(), 2);
    // The copy must keep the choice of texture by polygon, since the swap of the UVs depends on
    // it.
    EXPECT_EQ(lCopy->GetLayerTexture(1, 0, KPqxLayerElement::eDIFFUSE_TEXTURES), lSwapped);
    // The copy belongs to the caller, who has to destroy it.
    lCopy->Destroy();
}

} // namespace pqx_3ds_writer_meshes_test
