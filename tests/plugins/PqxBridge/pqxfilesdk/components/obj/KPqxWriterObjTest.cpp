// The OBJ writer: the header, vertices in world space and faces, the index bases across
// meshes, texture coordinates and normals per mapping, material switches and MTL entries, the
// MTL file's name, texture files copied beside the output, and the driver's errors.
#include "ObjWriterFixture.h"

#include "../../DecimalCommaLocale.h"
#include "core/documents/KPqxDocument.h"
#include "core/properties/KPqxProperty.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pqx_obj_writer_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;
namespace fs = std::filesystem;

/// The numbers of a line after its key, to six decimals (so -0 and 0 compare equal).
std::vector<double> ObjWriterNumbers(const std::string &pLine)
{
    // The key ends at the first blank. Without one, npos + 1 wraps to 0 and the whole line is
    // parsed.
    std::istringstream lText(pLine.substr(pLine.find(' ') + 1));
    std::vector<double> lNumbers;
    // Extraction ends at the first word that is not a number. A value such as -0.0000001 rounds to
    // -0, and adding 0.0 makes it 0.
    for (double lValue; lText >> lValue;)
        lNumbers.push_back(std::round(lValue * 1e6) / 1e6 + 0.0);
    return lNumbers;
}

class PqxObjWriter : public ObjWriterFixture
{
protected:
    /// One normal per control point: the point's direction from the cube's centre.
    static void AddPointNormals(KPqxMesh &pMesh)
    {
        KPqxLayerElementNormal *lNormals = KPqxLayerElementNormal::Create(&pMesh, "");
        lNormals->SetMappingMode(KPqxLayerElement::eBY_VERTICE);
        lNormals->SetReferenceMode(KPqxLayerElement::eDIRECT);
        // Normals are added in control point order, which is what lets the direct array be looked
        // up by point number. The components are 1 or -1 on each axis, so the vectors are longer
        // than unit length.
        for (int i = 0; i < pMesh.GetControlPointsCount(); ++i) {
            const KPqxVector4 &lPoint = pMesh.GetControlPoints()[i];
            lNormals->GetDirectArray().Add(KPqxVector4(lPoint[0] * 2.0, lPoint[1] * 2.0, lPoint[2] * 2.0, 1.0));
        }
        pMesh.GetLayer(0)->SetNormals(lNormals);
    }
    /// The MTL file's lines from "newmtl <name>" up to the next entry.
    std::vector<std::string> EntryLines(const std::string &pName) const
    {
        // Empty if the entry does not exist, so tests that index the result rely on the entry
        // being there. Element 0 is the "newmtl" line itself.
        std::vector<std::string> lEntry;
        bool lInside = false;
        for (const std::string &lLine : FileLines(MtlPath())) {
            // Every "newmtl" line decides anew whether the following lines are wanted. The whole
            // line is compared, so asking for "my_red" does not pick up "my_red1".
            if (lLine.rfind("newmtl ", 0) == 0)
                lInside = lLine == "newmtl " + pName;
            if (lInside && !lLine.empty())
                lEntry.push_back(lLine);
        }
        return lEntry;
    }
    std::string WriteTextureSource(const std::string &pName, const std::string &pBytes) const
    {
        fs::create_directories(mFolder / "textures");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned.
        std::ofstream(mFolder / "textures" / pName, std::ios::binary) << pBytes;
        return (mFolder / "textures" / pName).string();
    }
};

TEST_F(PqxObjWriter, ACubeWithoutMaterialsWritesTheHeaderItsVerticesInWorldSpaceAndItsFaces)
{
    // The offset of 2 sits in the node's translation, not in the control points: x of -0.5 and 0.5
    // must come out as 1.5 and 2.5.
    AddCube("Box", 2.0);
    for (const bool lTriangulate : {false, true}) {
        SCOPED_TRACE(lTriangulate);
        SetOption(KPqxWriterObj::cTriangulateOption, lTriangulate);
        ASSERT_TRUE(WriteScene());
        // Only the beginning of the text is compared here; the remaining vertices are covered by
        // the count of 8 below.
        EXPECT_EQ(FileText(mObjPath).rfind("# \n# Corvell OBJ file\n# Created with Velmora PQX\n# \n"
                                           "g Box\nv 1.500000 -0.500000 -0.500000\nv 2.500000 -0.500000 -0.500000\n",
                                           0),
                  0u)
            << FileText(mObjPath);
        const std::vector<std::string> lLines = ObjLines();
        EXPECT_TRUE(LinesOf(lLines, "mtllib").empty());
        EXPECT_TRUE(LinesOf(lLines, "usemtl").empty());
        EXPECT_EQ(LinesOf(lLines, "v").size(), 8u);
        const std::vector<std::string> lFaces = LinesOf(lLines, "f");
        ASSERT_EQ(lFaces.size(), lTriangulate ? 12u : 6u);
        // A corner carries slashes only when it refers to a texture coordinate or a normal, and
        // this mesh has neither.
        for (const std::string &lFace : lFaces)
            EXPECT_EQ(lFace.find('/'), std::string::npos) << lFace;
        if (!lTriangulate) {
            // The cube's first face has the control points 0, 2, 3, 1, and OBJ indices start at 1.
            EXPECT_EQ(lFaces[0], "f 1 3 4 2");
        }
        EXPECT_FALSE(fs::exists(MtlPath()));
    }
}

TEST_F(PqxObjWriter, APatchIsWrittenAsTrianglesWhateverTheTriangulateOption)
{
    KPqxNode *lNode = AddPatch("patch");
    ASSERT_TRUE(WriteScene());
    const std::vector<std::string> lLines = ObjLines();
    EXPECT_EQ(LinesOf(lLines, "g"), std::vector<std::string>{"g patch"});
    const std::vector<std::string> lFaces = LinesOf(lLines, "f");
    ASSERT_FALSE(lFaces.empty());
    // Three blanks mean the key and exactly three corners.
    for (const std::string &lFace : lFaces)
        EXPECT_EQ(std::count(lFace.begin(), lFace.end(), ' '), 3) << lFace;
    // The node was given a patch as its attribute; after the write it must answer with a mesh.
    ASSERT_NE(lNode->GetMesh(), nullptr);
}

TEST_F(PqxObjWriter, ASecondMeshNumbersOnFromTheFirstOnesVerticesAndNormals)
{
    struct Case
    {
        bool mFirstHasNormals;
        const char *mFirstFaceOfFirst;
        const char *mFirstFaceOfSecond;
    };
    // Vertices and normals are numbered separately. The first cube always takes vertices 1 to 8,
    // so the second starts at 9; its normals start at 9 only if the first cube wrote 8 of its own,
    // and at 1 otherwise.
    const Case cCases[] = {
        {true, "f 1//1 3//3 4//4 2//2", "f 9//9 11//11 12//12 10//10"},
        {false, "f 1 3 4 2", "f 9//1 11//3 12//4 10//2"},
    };
    for (const Case &lCase : cCases) {
        SCOPED_TRACE(lCase.mFirstHasNormals);
        mScene->Clear();
        KPqxNode *lFirst = AddCube("first");
        KPqxNode *lSecond = AddCube("second", 3.0);
        if (lCase.mFirstHasNormals)
            AddPointNormals(*lFirst->GetMesh());
        AddPointNormals(*lSecond->GetMesh());
        ASSERT_TRUE(WriteScene());
        const std::vector<std::string> lFaces = LinesOf(ObjLines(), "f");
        ASSERT_EQ(lFaces.size(), 12u);
        EXPECT_EQ(lFaces[0], lCase.mFirstFaceOfFirst);
        // The first cube fills faces 0 to 5, so face 6 is the first one of the second cube.
        EXPECT_EQ(lFaces[6], lCase.mFirstFaceOfSecond);
        EXPECT_EQ(LinesOf(ObjLines(), "vn").size(), lCase.mFirstHasNormals ? 16u : 8u);
    }
}

TEST_F(PqxObjWriter, NormalsByCornerAreWrittenAndReferencedPerCornerThroughTheNodesRotation)
{
    KPqxNode *lNode = AddCube("Box");
    AddCornerNormals(*lNode->GetMesh());
    lNode->LclRotation.Set(pqxDouble3{{0.0, 0.0, 90.0}});
    ASSERT_TRUE(WriteScene());
    const std::vector<std::string> lLines = ObjLines();
    const std::vector<std::string> lNormals = LinesOf(lLines, "vn");
    // One normal for each of the 6 x 4 corners, in polygon order, so face 5 owns the elements 20
    // to 23.
    ASSERT_EQ(lNormals.size(), 24u);
    // Face 5 points along +x; turned a quarter about z it points along +y.
    EXPECT_EQ(ObjWriterNumbers(lNormals[20]), (std::vector<double>{0.0, 1.0, 0.0}));
    const std::vector<std::string> lFaces = LinesOf(lLines, "f");
    ASSERT_EQ(lFaces.size(), 6u);
    // Normal indices count corners while vertex indices still name control points: face 0 uses
    // normals 1 to 4, face 5 starts at 5 * 4 + 1 = 21.
    EXPECT_EQ(lFaces[0], "f 1//1 3//2 4//3 2//4");
    EXPECT_EQ(lFaces[5], "f 2//21 4//22 8//23 6//24");
    EXPECT_TRUE(mWarnings.empty()) << mWarnings;
}

TEST_F(PqxObjWriter, NormalsShorterThanTheirMappingAreLeftOutWithAMessage)
{
    KPqxNode *lNode = AddCube("Box");
    AddCornerNormals(*lNode->GetMesh());
    // Mapping by corner needs 24 normals. With 5 left, the writer has to drop them all, and the
    // faces go back to bare vertex indices.
    lNode->GetMesh()->GetLayer(0)->GetNormals()->GetDirectArray().Resize(5);
    ASSERT_TRUE(WriteScene());
    EXPECT_TRUE(LinesOf(ObjLines(), "vn").empty());
    EXPECT_EQ(LinesOf(ObjLines(), "f")[0], "f 1 3 4 2");
    EXPECT_EQ(mWarnings, "Mesh Box: normals incomplete, not written\n");
}

TEST_F(PqxObjWriter, TextureCoordinatesFollowTheUVAndTextureMappings)
{
    struct Case
    {
        const char *mName;
        int mUVMapping;
        int mTextureMapping; // 0: no texture
        bool mSwap;
        size_t mUVLines;
        const char *mFirstFace;
        const char *mLastFace;
    };
    const Case cCases[] = {
        // Every UV of the element in order, corners referring to their control point's UV.
        {"by control point", KPqxLayerElement::eBY_VERTICE, 0, false, 8, "f 1/1 3/3 4/4 2/2",
         "f 2/2 4/4 8/8 6/6"},
        {"one swapped texture", KPqxLayerElement::eBY_VERTICE, KPqxLayerElement::eALL_SAME, true, 8,
         "f 1/1 3/3 4/4 2/2", "f 2/2 4/4 8/8 6/6"},
        // Textures by polygon: one UV per corner, numbered on.
        {"textures by polygon", KPqxLayerElement::eBY_VERTICE, KPqxLayerElement::eBY_POLYGON, false, 24,
         "f 1/1 3/2 4/3 2/4", "f 2/21 4/22 8/23 6/24"},
        {"by corner", KPqxLayerElement::eBY_POLYGON_VERTEX, 0, false, 8,
         "f 1/1 3/3 4/4 2/2", "f 2/2 4/4 8/8 6/6"},
    };
    for (const Case &lCase : cCases) {
        SCOPED_TRACE(lCase.mName);
        mScene->Clear();
        KPqxMesh &lMesh = *AddCube("Box")->GetMesh();
        lMesh.InitTextureUVIndices(lCase.mUVMapping);
        // UV i is (i / 8, 1 - i / 8), so every UV is distinct and its line tells which control
        // point it came from.
        for (int i = 0; i < 8; ++i)
            lMesh.AddTextureUV(KPqxVector2(i * 0.125, 1.0 - i * 0.125));
        // Each corner is given the UV index of its own control point, so this case must produce
        // the same faces as the mapping by control point.
        if (lCase.mUVMapping == KPqxLayerElement::eBY_POLYGON_VERTEX)
            for (int p = 0; p < 6; ++p)
                for (int k = 0; k < 4; ++k)
                    lMesh.SetTextureUVIndex(p, k, lMesh.GetPolygonVertex(p, k));
        if (lCase.mTextureMapping) {
            AddTexture(lMesh, "a", "a.png")->SetSwapUV(lCase.mSwap);
            AddTexture(lMesh, "b", "b.png")->SetSwapUV(lCase.mSwap);
            // The empty material list leaves the mesh's material indices untouched; only the
            // textures are spread over the polygons.
            if (lCase.mTextureMapping == KPqxLayerElement::eBY_POLYGON)
                SetPolygonIndices(lMesh, {}, {0, 0, 1, 1, 0, 1});
            else
                lMesh.GetLayer(0)->GetTextures(KPqxLayerElement::eDIFFUSE_TEXTURES)->SetMappingMode(lCase.mTextureMapping);
        }
        ASSERT_TRUE(WriteScene());
        const std::vector<std::string> lLines = ObjLines();
        const std::vector<std::string> lUVs = LinesOf(lLines, "vt");
        ASSERT_EQ(lUVs.size(), lCase.mUVLines);
        // Control points 0 and 1 have the UVs (0, 1) and (0.125, 0.875).
        EXPECT_EQ(lUVs[0], lCase.mSwap ? "vt 1.000000 0.000000" : "vt 0.000000 1.000000");
        const std::string lSecond = lCase.mSwap ? "vt 0.875000 0.125000" : "vt 0.125000 0.875000";
        // With one UV per corner the lines follow the corners of the first face, control points 0,
        // 2, 3, 1, so point 1 comes fourth. Otherwise the lines follow the element's own order and
        // it comes second.
        EXPECT_EQ(lUVs[lCase.mUVLines == 24 ? 3 : 1], lSecond);
        const std::vector<std::string> lFaces = LinesOf(lLines, "f");
        ASSERT_EQ(lFaces.size(), 6u);
        EXPECT_EQ(lFaces[0], lCase.mFirstFace);
        EXPECT_EQ(lFaces[5], lCase.mLastFace);
    }
}

TEST_F(PqxObjWriter, PolygonsSwitchMaterialsOnlyWhereTheirPairChanges)
{
    KPqxNode *lNode = AddCube("Box");
    KPqxMesh &lMesh = *lNode->GetMesh();
    AddPhong(*lNode, "my red", pqxDouble3{{1.0, 0.0, 0.0}});
    AddPhong(*lNode, "blue", pqxDouble3{{0.0, 0.0, 1.0}});
    AddTexture(lMesh, "a", "a.png");
    AddTexture(lMesh, "b", "b.png");
    // (red, a) (red, a) (blue, a) (red, a) (red, b) (red, b)
    SetPolygonIndices(lMesh, {0, 0, 1, 0, 0, 0}, {0, 0, 0, 0, 1, 1});
    ASSERT_TRUE(WriteScene());
    std::vector<std::string> lSwitches;
    // Faces are reduced to a bare "f", so the list shows only where the switches fall between
    // them.
    for (const std::string &lLine : ObjLines())
        if (lLine.rfind("usemtl ", 0) == 0 || lLine.rfind("f ", 0) == 0)
            lSwitches.push_back(lLine.substr(0, lLine.find(' ')) == "f" ? "f" : lLine);
    // The blank in "my red" becomes an underscore. Red with texture b needs an entry of its own,
    // named with a 1 appended, while polygon 3 returns to the pair (red, a) and reuses the first
    // entry.
    EXPECT_EQ(lSwitches, (std::vector<std::string>{"usemtl my_red", "f", "f", "usemtl blue", "f", "usemtl my_red", "f",
                                                   "usemtl my_red1", "f", "f"}));
    EXPECT_EQ(LinesOf(ObjLines(), "mtllib"), std::vector<std::string>{"mtllib scene.mtl"});
    // Six polygons hold three distinct pairs, and the entries stand in the order in which the
    // pairs are first used.
    EXPECT_EQ(LinesOf(FileLines(MtlPath()), "newmtl"),
              (std::vector<std::string>{"newmtl my_red", "newmtl blue", "newmtl my_red1"}));
    EXPECT_EQ(FileText(MtlPath()).rfind("# \n# Corvell material file\n# Created with Velmora PQX\n# \n\nnewmtl my_red\n", 0),
              0u);
}

TEST_F(PqxObjWriter, MaterialEntriesWriteTheLinesOfTheirClass)
{
    KPqxNode *lPhongNode = AddCube("phong");
    KPqxSurfacePhong *lPhong = AddPhong(*lPhongNode, "shiny", pqxDouble3{{0.5, 0.25, 1.0}});
    // Each colour is written multiplied by its factor: the diffuse (0.5, 0.25, 1.0) at 0.5 becomes
    // "Kd 0.25 0.125 0.5".
    lPhong->DiffuseFactor.Set(0.5);
    lPhong->AmbientColor.Set(pqxDouble3{{0.1, 0.2, 0.3}});
    lPhong->AmbientFactor.Set(1.0);
    lPhong->SpecularColor.Set(pqxDouble3{{1.0, 1.0, 1.0}});
    lPhong->SpecularFactor.Set(0.5);
    lPhong->ShininessExponent.Set(20.0);
    // The transparency is colour times factor, 0.5 * 0.5 = 0.25, and "d" is the opacity that
    // remains, 0.75.
    lPhong->TransparentColor.Set(pqxDouble3{{0.5, 0.5, 0.5}});
    lPhong->TransparencyFactor.Set(0.5);

    KPqxNode *lLambertNode = AddCube("lambert", 2.0);
    KPqxSurfaceLambert *lLambert = KPqxSurfaceLambert::Create(mScene, "matte");
    lLambert->DiffuseColor.Set(pqxDouble3{{0.0, 1.0, 0.0}});
    lLambert->DiffuseFactor.Set(1.0);
    // A factor of 0 must give a black "Ka" line, not leave the line out.
    lLambert->AmbientFactor.Set(0.0);
    lLambert->TransparencyFactor.Set(0.0);
    lLambertNode->AddMaterial(lLambert);

    KPqxNode *lOtherNode = AddCube("other", 4.0);
    // A material of the base class is neither Lambert nor Phong. The writer can find its values
    // only as properties looked up by name, so the two are created by hand.
    KPqxSurfaceMaterial *lOther = KPqxSurfaceMaterial::Create(mScene, "custom");
    // Unlike the Phong exponent, which is written as it stands, this value comes out times 100:
    // 0.2 gives "Ns 20".
    double lShininess = 0.2;
    KPqxProperty::CreateOnObject(lOther, DTNumber, "ShininessExponent").Set(&lShininess, ePqxDouble);
    // There is no transparent colour here, so the factor alone sets the opacity: 1 - 0.25 = 0.75.
    double lFactor = 0.25;
    KPqxProperty::CreateOnObject(lOther, DTNumber, "TransparencyFactor").Set(&lFactor, ePqxDouble);
    lOtherNode->AddMaterial(lOther);

    AddCube("plain", 6.0);
    ASSERT_TRUE(WriteScene());
    EXPECT_EQ(EntryLines("shiny"),
              (std::vector<std::string>{"newmtl shiny", "Ka 0.100000 0.200000 0.300000", "Kd 0.250000 0.125000 0.500000",
                                        "Ks 0.500000 0.500000 0.500000", "illum 2", "Ns 20.000000", "d 0.750000"}));
    // A Lambert entry has no "Ks" or "Ns" line and uses illumination model 1.
    EXPECT_EQ(EntryLines("matte"), (std::vector<std::string>{"newmtl matte", "Ka 0.000000 0.000000 0.000000",
                                                             "Kd 0.000000 1.000000 0.000000", "illum 1", "d 1.000000"}));
    EXPECT_EQ(EntryLines("custom"),
              (std::vector<std::string>{"newmtl custom", "illum 2", "Ns 20.000000", "d 0.750000"}));
    // A mesh without material or texture among meshes with them takes the default entry.
    EXPECT_EQ(EntryLines("default"), (std::vector<std::string>{"newmtl default", "illum 2"}));
    EXPECT_EQ(LinesOf(ObjLines(), "usemtl"),
              (std::vector<std::string>{"usemtl shiny", "usemtl matte", "usemtl custom", "usemtl default"}));
}

TEST_F(PqxObjWriter, TheMaterialFileIsNamedAfterTheObjFileBesideIt)
{
    struct Case
    {
        const char *mObjName;
        const char *mMtlPath;
        const char *mMtlLine;
    };
    // The extension .obj is replaced whatever its case, while any other extension is kept and .mtl
    // added to it. A dot in a folder's name is no extension. The "mtllib" line holds the bare file
    // name, since the two files lie side by side.
    const Case cCases[] = {
        {"scene.obj", "scene.mtl", "mtllib scene.mtl"},
        {"Models/Scene.OBJ", "Models/Scene.mtl", "mtllib Scene.mtl"},
        {"scene.data", "scene.data.mtl", "mtllib scene.data.mtl"},
        {"obj.dir/model", "obj.dir/model.mtl", "mtllib model.mtl"},
    };
    KPqxNode *lNode = AddCube("Box");
    AddPhong(*lNode, "red", pqxDouble3{{1.0, 0.0, 0.0}});
    for (const Case &lCase : cCases) {
        SCOPED_TRACE(lCase.mObjName);
        // The folders "Models" and "obj.dir" do not exist yet; creating the output file has to
        // create them.
        ASSERT_TRUE(WriteScene(lCase.mObjName));
        EXPECT_EQ(LinesOf(ObjLines(), "mtllib"), std::vector<std::string>{lCase.mMtlLine});
        EXPECT_EQ(LinesOf(FileLines((mFolder / lCase.mMtlPath).string()), "newmtl"),
                  std::vector<std::string>{"newmtl red"});
    }
}

TEST_F(PqxObjWriter, AMaterialFileThatCannotBeCreatedLeavesTheEntriesOut)
{
    KPqxNode *lNode = AddCube("Box");
    AddPhong(*lNode, "red", pqxDouble3{{1.0, 0.0, 0.0}});
    // A folder that already has the MTL file's name makes creating the file fail, while the OBJ
    // file beside it can still be written.
    fs::create_directories(mFolder / "scene.mtl");
    ASSERT_TRUE(WriteScene());
    // The OBJ file keeps its references to the library and the material although no entries could
    // be written.
    EXPECT_EQ(LinesOf(ObjLines(), "mtllib"), std::vector<std::string>{"mtllib scene.mtl"});
    EXPECT_EQ(LinesOf(ObjLines(), "usemtl"), std::vector<std::string>{"usemtl red"});
    EXPECT_EQ(LinesOf(ObjLines(), "f").size(), 6u);
}

TEST_F(PqxObjWriter, TextureFilesAreCopiedBesideTheOutputOnce)
{
    KPqxNode *lNode = AddCube("Box");
    AddPhong(*lNode, "red", pqxDouble3{{1.0, 0.0, 0.0}});
    // The zero byte with text after it shows that the copy is made by length: one that stopped at
    // the zero would lose "end".
    const std::string lSource = WriteTextureSource("wood.png", std::string(3000, 'w') + '\0' + "end");
    AddTexture(*lNode->GetMesh(), "wood", lSource);
    // The output goes to a folder other than the source's, so a file found beside it can only be a
    // copy.
    ASSERT_TRUE(WriteScene("out/scene.obj"));
    EXPECT_EQ(EntryLines("red")[1], "map_Kd wood.png");
    EXPECT_EQ(FileText((mFolder / "out/wood.png").string()), FileText(lSource));
    EXPECT_TRUE(mWarnings.empty()) << mWarnings;

    // A file of that name beside the output stays as it is.
    std::ofstream(mFolder / "out/wood.png", std::ios::binary) << "mine";
    ASSERT_TRUE(WriteScene("out/scene.obj"));
    EXPECT_EQ(FileText((mFolder / "out/wood.png").string()), "mine");
    EXPECT_TRUE(mWarnings.empty()) << mWarnings;
}

TEST_F(PqxObjWriter, TextureFilesThatCannotBeCopiedAreReported)
{
    KPqxNode *lNode = AddCube("Box");
    AddPhong(*lNode, "red", pqxDouble3{{1.0, 0.0, 0.0}});
    KPqxFileTexture *lTexture = AddTexture(*lNode->GetMesh(), "wood", (mFolder / "missing.png").string());
    ASSERT_TRUE(WriteScene("out/scene.obj"));
    // WriteScene makes a new writer each time and replaces mWarnings, so each comparison sees the
    // messages of one write only.
    EXPECT_EQ(mWarnings, "Unable to locate texture file \"" + (mFolder / "missing.png").string() + "\".\n");
    // The entry still names the texture when there was nothing to copy.
    EXPECT_EQ(EntryLines("red")[1], "map_Kd missing.png");

    // A folder is no texture file.
    fs::create_directories(mFolder / "textures" / "folder.png");
    lTexture->SetFileName((mFolder / "textures" / "folder.png").string().c_str());
    ASSERT_TRUE(WriteScene("out/scene.obj"));
    EXPECT_EQ(mWarnings, "Unable to locate texture file \"" + (mFolder / "textures/folder.png").string() + "\".\n");
    EXPECT_FALSE(fs::exists(mFolder / "out" / "folder.png"));

    // A destination whose name is too long for the system cannot be written, even by root.
    const std::string lLongName = std::string(250, 't') + ".png";
    // The name has 254 bytes, within the usual limit of 255 for a single name, so the source file
    // itself can be created.
    lTexture->SetFileName(WriteTextureSource(lLongName, "texels").c_str());
    // The output's folder is 3,880 bytes long: the output fits, its folder joined with the
    // texture's name does not.
    fs::path lDeep = mFolder;
    // Each turn adds 201 bytes, a slash and 200 letters, and the loop ends when another turn would
    // pass 3880.
    while (lDeep.string().size() + 201 <= 3880)
        lDeep /= std::string(200, 'd');
    // The last folder fills up the rest exactly; the 1 taken off is its slash. The output then has
    // 3880 + 6 bytes, while the texture's path has 3880 + 1 + 254 = 4135, over Linux's limit of
    // 4096.
    lDeep /= std::string(3880 - lDeep.string().size() - 1, 'e');
    // WriteScene puts the scratch folder in front again, so it is cut off here together with its
    // slash.
    const std::string lObj = lDeep.string().substr(mFolder.string().size() + 1) + "/s.obj";
    ASSERT_TRUE(WriteScene(lObj));
    EXPECT_EQ(mWarnings, "Error writing texture file \"" + (lDeep / lLongName).string() + "\".\n");
}

TEST_F(PqxObjWriter, TheDriverAnswersItsErrors)
{
    // The writer is driven directly because WriteScene returns early when the file cannot be
    // created and so never reaches these error codes.
    KPqxWriterObj lWriter(*mManager, 7);
    lWriter.SetIOSettings(mSettings);
    // No file has been created yet, so Write must refuse even a valid scene.
    EXPECT_FALSE(lWriter.Write(mScene));
    EXPECT_EQ(lWriter.GetLastErrorID(), KPqxWriter::eFileNotOpened);
    // /dev/null is not a folder, so nothing can be created below it, whatever the user's rights.
    EXPECT_FALSE(lWriter.FileCreate("/dev/null/scene.obj"));
    EXPECT_EQ(lWriter.GetLastErrorID(), KPqxWriter::eFileNotOpened);
    EXPECT_FALSE(lWriter.IsFileOpen());

    const std::string lNested = (mFolder / "a" / "b" / "scene.obj").string();
    // The same writer must recover from the failed attempt, and the missing folders a and b are
    // created on the way.
    ASSERT_TRUE(lWriter.FileCreate(lNested.c_str()));
    EXPECT_TRUE(lWriter.IsFileOpen());
    // A refused document leaves the file open, so the next call fails for its own reason and not
    // for want of a file.
    EXPECT_FALSE(lWriter.Write(nullptr));
    EXPECT_EQ(lWriter.GetLastErrorID(), KPqxWriter::eInvalidDocumentHandle);
    KPqxDocument *lPlain = KPqxDocument::Create(mManager, "plain");
    EXPECT_FALSE(lWriter.Write(lPlain));
    EXPECT_EQ(lWriter.GetLastErrorID(), KPqxWriter::eUnsupportedDocumentType);
    lPlain->Destroy();
    EXPECT_TRUE(lWriter.FileClose());
    EXPECT_FALSE(lWriter.IsFileOpen());
    // The file exists after closing although no document was written to it.
    EXPECT_TRUE(fs::is_regular_file(lNested));
}

TEST_F(PqxObjWriter, NumbersKeepAPointUnderADecimalCommaLocale)
{
    KPqxNode *lNode = AddCube("Box", 0.25);
    AddPhong(*lNode, "red", pqxDouble3{{0.5, 0.0, 0.0}});
    // Declared after the scene is built and alive to the end of the test, so the write and the
    // reading back both run under it.
    const DecimalCommaLocale lComma;
    ASSERT_TRUE(WriteScene());
    // Control point 0 has x = -0.5, moved by 0.25 to -0.25; a fraction is needed for the decimal
    // sign to matter.
    EXPECT_EQ(LinesOf(ObjLines(), "v")[0], "v -0.250000 -0.500000 -0.500000");
    EXPECT_EQ(EntryLines("red")[2], "Kd 0.500000 0.000000 0.000000");
}

} // namespace pqx_obj_writer_test
