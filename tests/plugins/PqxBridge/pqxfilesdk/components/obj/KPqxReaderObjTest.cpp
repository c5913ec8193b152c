// The OBJ reader: groups and faces, layers, MTL materials, the scene's nodes, rational
// B-spline surfaces, long and continued lines, the driver's errors, and numbers under a
// decimal-comma locale. Fixtures are small OBJ and MTL texts written into a scratch folder.
#include "obj/KPqxReaderObj.h"

#include "../../DecimalCommaLocale.h"
#include "core/documents/KPqxScene.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxTexture.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNurb.h"
#include "support/pqx/PqxFormatFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace pqx_obj_reader_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;
namespace fs = std::filesystem;

// Three vertices and no face. The text ends with a line break so that tests can append lines to
// it, and a vertex added after it has index 4.
const char *const cObjTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";

// A test calls ReadObj, then looks at mScene through the helpers below and at mMessages and
// mErrorCode. Each ReadObj clears the scene first, so meshes, materials and arrays fetched after
// one read have to be fetched again after the next.
class PqxObjReader : public PqxFormatFixture
{
protected:
    // The process id and the test name keep runs that go on at the same time out of each other's
    // folders. current_test_info() can be used here because GoogleTest builds the fixture while
    // its test is already the current one.
    PqxObjReader()
        : mFolder(fs::path(PQX_FORMATS_SCRATCH) /
                  ("obj_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name()))
        , mSettings(KPqxIOSettings::Create(mManager, "IOSRoot"))
    {
        // A folder left by an earlier process with the same id is emptied first, so no old library
        // or model can be picked up.
        fs::remove_all(mFolder);
        fs::create_directories(mFolder);
    }
    ~PqxObjReader() override
    {
        // The settings were made with mManager, so they go here, before the base fixture's
        // destructor runs.
        mSettings->Destroy();
        std::error_code lError;
        // The overload with an error code does not report a failed removal by throwing; an
        // exception leaving a destructor would end the whole test program.
        fs::remove_all(mFolder, lError);
    }

    std::string WriteFile(const std::string &pName, const std::string &pText) const
    {
        const fs::path lPath = mFolder / pName;
        // Lets a name carry folders, such as "models/head.obj".
        fs::create_directories(lPath.parent_path());
        // Binary mode keeps CR LF ends and byte-order marks exactly as the test spells them. The
        // stream is a temporary, so the file is flushed and closed at the end of this statement,
        // before a reader opens it.
        std::ofstream(lPath, std::ios::binary) << pText;
        return lPath.string();
    }
    /// Reads the OBJ text (and the MTL text as "in.mtl" beside it, when given) into a fresh
    /// scene; whether the read succeeded. The message text and the error code are kept.
    bool ReadObj(const std::string &pObj, const std::string &pMtl = "", const std::string &pName = "in.obj")
    {
        // An empty pMtl neither writes nor deletes anything, so a library from an earlier read in
        // the same test stays in place. The library goes into mFolder itself, even when pName lies
        // in a subfolder.
        if (!pMtl.empty())
            WriteFile("in.mtl", pMtl);
        const std::string lPath = WriteFile(pName, pObj);
        mScene->Clear();
        // A new reader for each call keeps state from passing between reads. The settings object
        // is shared, however, so an option set by a test holds for all its later reads.
        KPqxReaderObj lReader(*mManager, 2);
        lReader.SetIOSettings(mSettings);
        // An ASSERT macro cannot stand here, because it returns without a value and this function
        // returns bool.
        EXPECT_TRUE(lReader.FileOpen(lPath.c_str()));
        const bool lRead = lReader.Read(mScene);
        // The text and the code are fetched before FileClose and whether or not the read
        // succeeded, so refused files can be checked too.
        lReader.GetMessageText(mMessages);
        mErrorCode = lReader.GetLastErrorID();
        lReader.FileClose();
        return lRead;
    }
    /// The nodes the read added: below the reference node when there is one.
    KPqxNode *Parent() const
    {
        KPqxNode *lRoot = mScene->GetRootNode();
        KPqxNode *lFirst = lRoot->GetChildCount() ? lRoot->GetChild(0) : nullptr;
        // A first child without an attribute is taken for the reference node. With that node
        // switched off, the first child is a mesh, which has an attribute, and the root is
        // returned; the root is also the answer for an empty scene.
        return lFirst && !lFirst->GetNodeAttribute() ? lFirst : lRoot;
    }
    std::vector<std::string> NodeNames() const
    {
        std::vector<std::string> lNames;
        for (int i = 0; i < Parent()->GetChildCount(); ++i)
            lNames.emplace_back(Parent()->GetChild(i)->GetName());
        return lNames;
    }
    KPqxMesh *MeshAt(int pIndex) const
    {
        // Null stands both for an index past the last node and for a node without a mesh, so one
        // test for null covers the two.
        KPqxNode *lNode = pIndex < Parent()->GetChildCount() ? Parent()->GetChild(pIndex) : nullptr;
        return lNode ? lNode->GetMesh() : nullptr;
    }
    static std::vector<int> PolygonVertices(const KPqxMesh &pMesh)
    {
        // The corners of all polygons in one flat list, to be read together with PolygonSizes:
        // sizes {3, 3} and vertices {0, 1, 2, 0, 2, 3} are the triangles 0 1 2 and 0 2 3.
        return std::vector<int>(pMesh.GetPolygonVertices(), pMesh.GetPolygonVertices() + pMesh.GetPolygonVertexCount());
    }
    static std::vector<int> PolygonSizes(const KPqxMesh &pMesh)
    {
        std::vector<int> lSizes;
        for (int i = 0; i < pMesh.GetPolygonCount(); ++i)
            lSizes.push_back(pMesh.GetPolygonSize(i));
        return lSizes;
    }
    static std::vector<int> MaterialIndices(const KPqxMesh &pMesh)
    {
        std::vector<int> lIndices;
        KPqxLayerElementArrayTemplate<int> *lArray = nullptr;
        // The list stays empty when the mesh has no material indices.
        if (pMesh.GetMaterialIndices(&lArray))
            for (int i = 0; i < lArray->GetCount(); ++i)
                lIndices.push_back(lArray->GetAt(i));
        return lIndices;
    }
    KPqxSurfaceMaterial *OnlyMaterial(const KPqxMesh &pMesh) const
    {
        // Takes entry 0 of the first layer's materials however many there are;
        // MaterialsAndTextures calls it on a mesh with two and fetches the second itself. Null
        // when the layer, its materials or the entry is missing.
        KPqxLayerElementMaterial *lElement = pMesh.GetLayer(0) ? pMesh.GetLayer(0)->GetMaterials() : nullptr;
        return lElement && lElement->GetDirectArray().GetCount() > 0 ? lElement->GetDirectArray().GetAt(0) : nullptr;
    }

    std::string MaterialName(const KPqxMesh &pMesh) const
    {
        // A mesh without a material gives an empty name.
        KPqxSurfaceMaterial *lMaterial = OnlyMaterial(pMesh);
        return lMaterial ? lMaterial->GetName() : "";
    }
    KPqxTexture *SceneTexture(const char *pName) const
    {
        for (int i = 0; i < mScene->GetTextureCount(); ++i)
            if (std::string(mScene->GetTexture(i)->GetName()) == pName)
                return mScene->GetTexture(i);
        return nullptr;
    }

    fs::path mFolder;
    KPqxIOSettings *mSettings;
    KString mMessages;
    // Starts at a value other than the 0 that the refusal cases expect, so a code that was never
    // stored would be noticed.
    int mErrorCode = -1;
};

TEST_F(PqxObjReader, GroupsAndFaces)
{
    struct Case
    {
        const char *mName;
        std::string mObj;
        std::vector<std::string> mNodes;
        // Sizes and vertices describe the first mesh only, whereas mNodes lists all nodes. That is
        // why the case of the empty "g" names two nodes but a single triangle.
        std::vector<int> mSizes;
        std::vector<int> mVertices;
    };
    const std::string lQuad = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
    // File indices count from 1, mesh indices from 0 at the smallest vertex the group uses. So "f
    // 3 1 2" gives {2, 0, 1}. With the four vertices of lQuad, "f -3 -2 -1" counts back from the
    // last and means 2 3 4; less the smallest, 2, that is {0, 1, 2}.
    const Case cCases[] = {
        {"no group", std::string(cObjTriangle) + "f 1 2 3\n", {"default"}, {3}, {0, 1, 2}},
        {"empty g returns to default",
         lQuad + "g a\nf 1 2 3\ng\nf 1 3 4\n",
         {"a", "default"},
         {3},
         {0, 1, 2}},
        {"case-blind groups keep the first spelling", lQuad + "g Head\nf 1 2 3\ng head\nf 1 3 4\n", {"Head"}, {3, 3},
         {0, 1, 2, 0, 2, 3}},
        {"first blank joins words", std::string(cObjTriangle) + "g a b c\nf 1 2 3\n", {"a_b c"}, {3}, {0, 1, 2}},
        {"two corners or vertex 0 drop the face", lQuad + "f 1 2\nf 0 1 2\nf 1 2 3\n", {"default"}, {3}, {0, 1, 2}},
        {"negative indices", lQuad + "f -3 -2 -1\n", {"default"}, {3}, {0, 1, 2}},
        {"out-of-range corner skipped", std::string(cObjTriangle) + "f 1 2 9 3\n", {"default"}, {3}, {0, 1, 2}},
        {"vertex range starts at the smallest", std::string(cObjTriangle) + "f 3 1 2\n", {"default"}, {3}, {2, 0, 1}},
        {"corner forms", std::string(cObjTriangle) + "vt 0 0\nvn 0 0 1\nf 1 2/1 3//1\nf 1/1/1 2/1/1 3\n",
         {"default"}, {3, 3}, {0, 1, 2, 0, 1, 2}},
        {"tabs separate corners", std::string(cObjTriangle) + "f\t1\t2  3\n", {"default"}, {3}, {0, 1, 2}},
        {"group of refused faces makes no node", std::string(cObjTriangle) + "g bad\nf 0 1 2\ng good\nf 1 2 3\n",
         {"good"}, {3}, {0, 1, 2}},
    };
    ASSERT_TRUE(mSettings->SetBoolProp("Import|AdvOptGrp|FileFormat|Obj|ReferenceNode", false));
    for (const Case &lCase : cCases) {
        SCOPED_TRACE(lCase.mName);
        ASSERT_TRUE(ReadObj(lCase.mObj));
        EXPECT_EQ(NodeNames(), lCase.mNodes);
        KPqxMesh *lMesh = MeshAt(0);
        ASSERT_NE(lMesh, nullptr);
        EXPECT_EQ(PolygonSizes(*lMesh), lCase.mSizes);
        EXPECT_EQ(PolygonVertices(*lMesh), lCase.mVertices);
    }
    // The mesh holds only the vertices from the smallest to the largest index used.
    ASSERT_TRUE(ReadObj("v 9 9 9\nv 1 2 3\nv 4 5 6\nv 7 8 9\nf 2 3 4\n"));
    // The face uses vertices 2 to 4, so 4 - 2 + 1 = 3 points are kept. The first of them is (1, 2,
    // 3), not the unused (9, 9, 9).
    ASSERT_EQ(MeshAt(0)->GetControlPointsCount(), 3);
    EXPECT_DOUBLE_EQ(MeshAt(0)->GetControlPoints()[0][0], 1.0);
}

TEST_F(PqxObjReader, LayersFollowTheFaces)
{
    const std::string lData = std::string(cObjTriangle) + "vt 0.5 0.25\nvt 1 1\nvn 0 0 1\nvn 1 0 0\n";
    ASSERT_TRUE(ReadObj(lData + "f 1/1/1 2/2/2 3/1/1\n"));
    KPqxMesh *lMesh = MeshAt(0);
    ASSERT_NE(lMesh, nullptr);
    KPqxLayerElementNormal *lNormals = lMesh->GetLayer(0)->GetNormals();
    ASSERT_NE(lNormals, nullptr);
    EXPECT_EQ(lNormals->GetMappingMode(), KPqxLayerElement::eBY_POLYGON_VERTEX);
    EXPECT_EQ(lNormals->GetReferenceMode(), KPqxLayerElement::eDIRECT);
    // One normal for each corner, not one for each "vn" line. Corner 1 was written 2/2/2 and so
    // holds the second normal, (1, 0, 0).
    ASSERT_EQ(lNormals->GetDirectArray().GetCount(), 3);
    EXPECT_DOUBLE_EQ(lNormals->GetDirectArray().GetAt(1)[0], 1.0);
    // UVs are stored by corner as well: the file has two "vt" lines, but the mesh has three
    // entries. Corner 2 uses the same "vt" as corner 0 and still has its own index, 2.
    ASSERT_EQ(lMesh->GetTextureUVCount(), 3);
    EXPECT_EQ(lMesh->GetTextureUVIndex(0, 2), 2);
    KPqxLayerElementArrayTemplate<KPqxVector2> *lUVs = nullptr;
    ASSERT_TRUE(lMesh->GetTextureUV(&lUVs));
    EXPECT_DOUBLE_EQ(lUVs->GetAt(0)[1], 0.25);
    EXPECT_EQ(lMesh->GetLayer(0)->GetSmoothing(), nullptr);

    // One face without normals removes the mesh's normals; a corner without UV gets (0, 0).
    ASSERT_TRUE(ReadObj(lData + "f 1/1/1 2/2/2 3/1/1\nf 1 2/2 3/1\n"));
    EXPECT_EQ(MeshAt(0)->GetLayer(0)->GetNormals(), nullptr);
    ASSERT_TRUE(MeshAt(0)->GetTextureUV(&lUVs));
    // Entries 0 to 2 belong to the first face, so entry 3 is the corner written as a bare "1".
    EXPECT_DOUBLE_EQ(lUVs->GetAt(3)[0], 0.0);

    // Smoothing groups order the polygons: 0, then 1, then 2; "off" and 0 alone add nothing.
    ASSERT_TRUE(ReadObj(std::string(cObjTriangle) + "v 1 1 0\ns 2\nf 1 2 3\ns 0\nf 2 3 4\ns 1\nf 1 2 4\n"));
    // The file gives the faces in the order of groups 2, 0, 1. Sorted, group 0 brings "2 3 4" as
    // {1, 2, 3}, group 1 brings "1 2 4" as {0, 1, 3}, and group 2 brings "1 2 3" as {0, 1, 2}.
    EXPECT_EQ(PolygonVertices(*MeshAt(0)), (std::vector<int>{1, 2, 3, 0, 1, 3, 0, 1, 2}));
    KPqxLayerElementSmoothing *lSmoothing = MeshAt(0)->GetLayer(0)->GetSmoothing();
    ASSERT_NE(lSmoothing, nullptr);
    EXPECT_EQ(lSmoothing->GetMappingMode(), KPqxLayerElement::eBY_POLYGON);
    ASSERT_EQ(lSmoothing->GetDirectArray().GetCount(), 3);
    // The smoothing entries follow the sorted polygons, so the last one holds group 2, although
    // that face came first in the file.
    EXPECT_EQ(lSmoothing->GetDirectArray().GetAt(2), 2);
    ASSERT_TRUE(ReadObj(std::string(cObjTriangle) + "s off\nf 1 2 3\ns 0\nf 1 2 3\n"));
    EXPECT_EQ(MeshAt(0)->GetLayer(0)->GetSmoothing(), nullptr);
}

TEST_F(PqxObjReader, MaterialsAndTextures)
{
    // The path after map_Kd has an extra space before it and one behind it; the relative name is
    // expected without either.
    const std::string lMtl = "newmtl red\nKd 1 0 0\nKs 0.5 0.5 0.5\nNs 30\n"
                             "newmtl matte\nillum 1\nKd 0 1 0\nKs 1 1 1\nNs 9\nTr 0.25\n"
                             "newmtl glass\nd 0.25\n"
                             "newmtl wood\nmap_Kd  tex/wood.png \n";
    const std::string lHead = "mtllib in.mtl\n" + std::string(cObjTriangle);
    ASSERT_TRUE(ReadObj(lHead + "usemtl red\nf 1 2 3\nusemtl matte\nf 1 2 3\nusemtl red\nf 1 2 3\n", lMtl));
    KPqxMesh *lMesh = MeshAt(0);
    ASSERT_NE(lMesh, nullptr);
    // Going back to a material already used takes its old index again instead of adding a second
    // entry.
    EXPECT_EQ(MaterialIndices(*lMesh), (std::vector<int>{0, 1, 0}));
    auto *lRed = dynamic_cast<KPqxSurfacePhong *>(OnlyMaterial(*lMesh));
    ASSERT_NE(lRed, nullptr);
    EXPECT_STREQ(lRed->GetName(), "red");
    EXPECT_DOUBLE_EQ(lRed->DiffuseColor.Get()[0], 1.0);
    EXPECT_DOUBLE_EQ(lRed->DiffuseColor.Get()[1], 0.0);
    EXPECT_DOUBLE_EQ(lRed->DiffuseFactor.Get(), 1.0);
    EXPECT_DOUBLE_EQ(lRed->ShininessExponent.Get(), 30.0);
    KPqxLayerElementMaterial *lMaterials = lMesh->GetLayer(0)->GetMaterials();
    auto *lMatte = lMaterials->GetDirectArray().GetAt(1);
    ASSERT_NE(lMatte, nullptr);
    // This has to be ruled out first, because a Phong material passes the cast to Lambert as well.
    EXPECT_EQ(dynamic_cast<KPqxSurfacePhong *>(lMatte), nullptr) << "illum 1 gives a Lambert material";
    auto *lLambert = dynamic_cast<KPqxSurfaceLambert *>(lMatte);
    ASSERT_NE(lLambert, nullptr);
    // "Tr" is read as an opacity, the same as "d": 1 - 0.25 = 0.75. The glass material below
    // reaches the same factor through its "d" line.
    EXPECT_DOUBLE_EQ(lLambert->TransparencyFactor.Get(), 0.75);
    EXPECT_DOUBLE_EQ(lLambert->TransparentColor.Get()[2], 1.0);
    EXPECT_EQ(std::string(mMessages.BufferConst()), "");

    ASSERT_TRUE(ReadObj(lHead + "usemtl glass\nf 1 2 3\n", lMtl));
    auto *lGlass = dynamic_cast<KPqxSurfaceLambert *>(OnlyMaterial(*MeshAt(0)));
    ASSERT_NE(lGlass, nullptr);
    EXPECT_DOUBLE_EQ(lGlass->TransparencyFactor.Get(), 0.75);

    // Textured and untextured faces: an "_empty_" texture of alpha 0 beside the file texture,
    // whose name is full against the library's folder and whose relative name is as written;
    // the layer textures end up connected to the materials' diffuse colours.
    ASSERT_TRUE(ReadObj(lHead + "usemtl red\nf 1 2 3\nusemtl wood\nf 1 2 3\n", lMtl));
    KPqxTexture *lEmpty = SceneTexture("_empty_");
    ASSERT_NE(lEmpty, nullptr);
    EXPECT_DOUBLE_EQ(lEmpty->TextureAlpha.Get(), 0.0);
    auto *lWood = dynamic_cast<KPqxFileTexture *>(SceneTexture("wood"));
    ASSERT_NE(lWood, nullptr);
    EXPECT_EQ(std::string(lWood->GetFileName()), (mFolder / "tex/wood.png").string());
    EXPECT_STREQ(lWood->GetRelativeFileName(), "tex/wood.png");
    KPqxLayerElementMaterial *lUsed = MeshAt(0)->GetLayer(0)->GetMaterials();
    ASSERT_NE(lUsed, nullptr);
    ASSERT_EQ(lUsed->GetDirectArray().GetCount(), 2);
    auto *lWoodMaterial = dynamic_cast<KPqxSurfaceLambert *>(lUsed->GetDirectArray().GetAt(1));
    ASSERT_NE(lWoodMaterial, nullptr);
    ASSERT_EQ(lWoodMaterial->DiffuseColor.GetSrcObjectCount(), 1);
    EXPECT_EQ(lWoodMaterial->DiffuseColor.GetSrcObject(0), lWood);
    EXPECT_EQ(Parent()->GetChild(0)->GetShadingMode(), 5);

    // A missing material turns materials off for the whole file.
    ASSERT_TRUE(ReadObj(lHead + "usemtl red\nf 1 2 3\nusemtl x\nf 1 2 3\n", lMtl));
    EXPECT_EQ(std::string(mMessages.BufferConst()), "Unable to read material \"x\" in .mtl file\n");
    // The red face stands before the failing "usemtl x" and loses its material all the same.
    EXPECT_NE(MaterialName(*MeshAt(0)), "red");
    // ... unless a later library loads.
    ASSERT_TRUE(ReadObj(lHead + "usemtl x\nmtllib in.mtl\nusemtl red\nf 1 2 3\n", lMtl));
    EXPECT_EQ(MaterialName(*MeshAt(0)), "red");

    struct Message
    {
        std::string mObj;
        std::string mText;
    };
    // These problems are only reported: the read still succeeds and the rest of the file is used.
    // /dev/zero delivers zero bytes without end, so it has to be turned down rather than read to
    // its end.
    const Message cMessages[] = {
        {"mtllib missing.mtl\n", "Unable to load material library\n"},
        {"mtllib /dev/zero\n", "Unable to load material library\n"},
        {"foo 1 2\n", "Object not supported : foo\n"},
    };
    for (const Message &lCase : cMessages) {
        SCOPED_TRACE(lCase.mObj);
        ASSERT_TRUE(ReadObj(lCase.mObj + cObjTriangle + "f 1 2 3\n"));
        EXPECT_EQ(std::string(mMessages.BufferConst()), lCase.mText);
    }
}

TEST_F(PqxObjReader, ReferenceNodeAndUniqueNames)
{
    ASSERT_TRUE(ReadObj(std::string(cObjTriangle) + "g a\nf 1 2 3\n", "", "models/head.obj"));
    KPqxNode *lRoot = mScene->GetRootNode();
    ASSERT_EQ(lRoot->GetChildCount(), 1);
    // The name comes from the file name without folder or extension: "models/head.obj" gives
    // "head" and then "_root".
    EXPECT_STREQ(lRoot->GetChild(0)->GetName(), "head_root");
    EXPECT_EQ(NodeNames(), std::vector<std::string>{"a"});

    ASSERT_TRUE(mSettings->SetBoolProp("Import|AdvOptGrp|FileFormat|Obj|ReferenceNode", false));
    // A surface takes the current group's name; the renamer numbers the repeat.
    const std::string lSurface = "cstype rat bspline\ndeg 1 1\nsurf 0 1 0 1 1 2 3 4\nparm u 0 0 1 1\n"
                                 "parm v 0 0 1 1\nend\n";
    // Without a "g" line the face and the surface both belong to "default". The added vertex is
    // number 4 and completes the 2 by 2 points; at degree 1 each direction then needs 2 + 1 + 1 =
    // 4 knots, as the parm lines give.
    ASSERT_TRUE(ReadObj(std::string(cObjTriangle) + "v 1 1 0\nf 1 2 3\n" + lSurface));
    EXPECT_EQ(NodeNames(), (std::vector<std::string>{"default", "default1"}));
}

TEST_F(PqxObjReader, RationalBSplineSurfaces)
{
    std::string lObj = "g patch\n";
    // Each point carries its own number as x and the weight 2, so its place in the surface can be
    // checked later.
    for (int k = 0; k < 16; ++k)
        lObj.append("v ").append(std::to_string(k)).append(" 0 0 2\n");
    lObj += "cstype rat bspline\ndeg 3 3\nsurf 0 1 0 1";
    for (int k = 1; k <= 16; ++k)
        lObj.append(" ").append(std::to_string(k));
    // Four points of degree 3 need 4 + 3 + 1 = 8 knots. The u line ends at 1 and the v line at 2,
    // which shows where each one ends up.
    const std::string lKnots = "\nparm u 0 0 0 0 1 1 1 1\nparm v 0 0 0 0 2 2 2 2\nend\n";
    ASSERT_TRUE(ReadObj(lObj + lKnots));
    KPqxNode *lNode = mScene->GetRootNode()->GetChild(0);
    ASSERT_NE(lNode, nullptr);
    KPqxNurb *lNurb = lNode->GetNurb();
    ASSERT_NE(lNurb, nullptr) << "under the root node even with the reference node on";
    EXPECT_EQ(lNurb->GetUCount(), 4);
    EXPECT_EQ(lNurb->GetVCount(), 4);
    // The order is the degree plus one, here 3 + 1.
    EXPECT_EQ(lNurb->GetUOrder(), 4);
    EXPECT_EQ(lNurb->GetVOrder(), 4);
    EXPECT_EQ(lNurb->GetUStep(), 3);
    EXPECT_EQ(lNurb->GetVStep(), 3);
    EXPECT_DOUBLE_EQ(lNurb->GetUKnotVector()[4], 2.0) << "U knots come from the v parameter line";
    EXPECT_DOUBLE_EQ(lNurb->GetVKnotVector()[4], 1.0);
    for (int k = 0; k < 16; ++k) {
        // Rows and columns change places on the way in, in keeping with the exchanged knots. The
        // file's point 1 lands at index 4, point 4 at index 1 and point 7 at 3 * 4 + 1 = 13.
        const KPqxVector4 &lPoint = lNurb->GetControlPoints()[(k % 4) * 4 + k / 4];
        EXPECT_DOUBLE_EQ(lPoint[0], double(k));
        EXPECT_DOUBLE_EQ(lPoint[3], 2.0);
    }

    // Not rational B-splines, or knots that do not match the points, make nothing.
    std::string lBezier = lObj;
    lBezier.replace(lBezier.find("rat bspline"), 11, "bezier");
    ASSERT_TRUE(ReadObj(lBezier + lKnots));
    EXPECT_EQ(mScene->GetRootNode()->GetChild(0)->GetChildCount(), 0);
    // The u line has 7 knots where 8 are needed. The surface is left out with a message, but the
    // read as a whole succeeds.
    ASSERT_TRUE(ReadObj(lObj + "\nparm u 0 0 0 0 1 1 1\nparm v 0 0 0 0 2 2 2 2\nend\n"));
    EXPECT_EQ(std::string(mMessages.BufferConst()), "Surface skipped: control points do not match its knots\n");
}

TEST_F(PqxObjReader, RefusalsAndTruncatedBlocks)
{
    struct Refusal
    {
        std::string mObj;
        std::string mMessage;
    };
    const Refusal cRefusals[] = {
        {"v 1 2\n", "Unable to read line 1: v\n"},
        {"v 0 0 0\n\nvn 1 x 2\n", "Unable to read line 3: vn\n"},
        {"vt\n", "Unable to read line 1: vt\n"},
        {"vp abc\n", "Unable to read line 1: vp\n"},
        {"v 0 0 0\nsurf 0 1 0 1 1\n", "Unable to read line 2: surf\n"},
        {"\xFF\xFEv\0 \0", "Unable to read file: UTF-16 text\n"},
    };
    for (const Refusal &lCase : cRefusals) {
        SCOPED_TRACE(lCase.mObj);
        EXPECT_FALSE(ReadObj(lCase.mObj));
        // A refused text shows in the return value and the message only; the error code stays 0.
        EXPECT_EQ(mErrorCode, 0);
        EXPECT_EQ(std::string(mMessages.BufferConst()), lCase.mMessage);
        // Not even the reference node is left behind.
        EXPECT_EQ(mScene->GetRootNode()->GetChildCount(), 0);
    }
    // Each block breaks off at the end of the file without its "end" line. That is no failure: the
    // block adds no node, and the mesh read before it is kept.
    for (const char *lBlock : {"curv 0 1 1 2\nparm u 0 1", "curv2 1 2", "cstype bspline\nsurf 0 1 0 1 1\nparm u"}) {
        SCOPED_TRACE(lBlock);
        EXPECT_TRUE(ReadObj(std::string(cObjTriangle) + "f 1 2 3\n" + lBlock));
        EXPECT_EQ(NodeNames(), std::vector<std::string>{"default"});
    }

    // One reader goes through all the failures below, so each call also shows that the one before
    // left it usable. Closing it when no file is open succeeds.
    KPqxReaderObj lReader(*mManager, 2);
    EXPECT_FALSE(lReader.FileOpen((mFolder / "missing.obj").c_str()));
    EXPECT_EQ(lReader.GetLastErrorID(), KPqxReader::eFileNotOpened);
    EXPECT_FALSE(lReader.IsFileOpen());
    EXPECT_TRUE(lReader.FileClose());
    // No file is open here, yet the error is about the document.
    EXPECT_FALSE(lReader.Read(nullptr));
    EXPECT_EQ(lReader.GetLastErrorID(), KPqxReader::eInvalidDocumentHandle);
    // A plain document is not a scene, and the reader fills nothing else.
    KPqxDocument *lDocument = KPqxDocument::Create(mManager, "doc");
    EXPECT_FALSE(lReader.Read(lDocument));
    EXPECT_EQ(lReader.GetLastErrorID(), KPqxReader::eDocumentNotSupported);
    lDocument->Destroy();
}

TEST_F(PqxObjReader, LinesAreReadWhole)
{
    // A continued face line, a byte-order mark, CR LF ends and a last line without a break.
    ASSERT_TRUE(ReadObj("\xEF\xBB\xBFv 0 0 0\r\nv 1 0 0\r\nv 0 1 0\nv 1 1 0\nf 1 \\\n 2 \\\n3\nf 2 3 4"));
    EXPECT_EQ(PolygonSizes(*MeshAt(0)), (std::vector<int>{3, 3}));
    // An unknown keyword would be reported, so the empty text also shows that the byte-order mark
    // was not taken as part of the first "v".
    EXPECT_EQ(std::string(mMessages.BufferConst()), "");

    // A face line of 200,000 characters.
    std::string lLong = std::string(cObjTriangle) + "f";
    while (lLong.size() < 200000)
        lLong += " 1 2 3";
    ASSERT_TRUE(ReadObj(lLong + "\n"));
    // Each corner takes two characters, a space and a digit. The triangle's 24 characters and the
    // "f" make 25; 33,330 rounds of six characters bring the text to 200,005, and (200,005 - 25) /
    // 2 = 99,990 corners. Repeated vertices are all kept.
    EXPECT_EQ(MeshAt(0)->GetPolygonSize(0), int((lLong.size() - std::string(cObjTriangle).size() - 1) / 2));

    // A 5,000-character texture path in the library.
    const std::string lPath = std::string(5000, 'p') + ".png";
    // No such image is written, so the path has to be stored whole without the file being there.
    ASSERT_TRUE(ReadObj("mtllib in.mtl\nusemtl t\n" + std::string(cObjTriangle) + "f 1 2 3\n",
                        "newmtl t\nmap_Kd " + lPath + "\n"));
    auto *lTexture = dynamic_cast<KPqxFileTexture *>(SceneTexture("t"));
    ASSERT_NE(lTexture, nullptr);
    EXPECT_EQ(std::string(lTexture->GetRelativeFileName()), lPath);
}

TEST_F(PqxObjReader, NumbersIgnoreTheProcessLocale)
{
    // A named object lasts to the end of the test and so spans the read of both the model and its
    // library.
    const DecimalCommaLocale lComma;
    const std::string lMtl = "newmtl m\nKd 0.5 0.25 1.5e-1\n";
    ASSERT_TRUE(ReadObj("mtllib in.mtl\nusemtl m\nv 1.5 -2.25 3e2\nv 0 0 0\nv 0 1 0\nf 1 2 3\n", lMtl));
    const KPqxVector4 &lPoint = MeshAt(0)->GetControlPoints()[0];
    // Parsing by a decimal-comma locale would stop at the point and turn 1.5 into 1. The exponent
    // forms are covered as well: 3e2 is 300 here, and 1.5e-1 in the library is 0.15.
    EXPECT_DOUBLE_EQ(lPoint[0], 1.5);
    EXPECT_DOUBLE_EQ(lPoint[1], -2.25);
    EXPECT_DOUBLE_EQ(lPoint[2], 300.0);
    auto *lMaterial = dynamic_cast<KPqxSurfaceLambert *>(OnlyMaterial(*MeshAt(0)));
    ASSERT_NE(lMaterial, nullptr);
    EXPECT_DOUBLE_EQ(lMaterial->DiffuseColor.Get()[2], 0.15);
}

} // namespace pqx_obj_reader_test
