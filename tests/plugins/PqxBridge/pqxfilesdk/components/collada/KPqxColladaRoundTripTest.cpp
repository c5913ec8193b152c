// Documents of independent implementations (pycollada's corpus and the scenes assimp writes)
// read, written by the COLLADA writer and read back: the same nodes, meshes, polygons and
// corners, but for the differences listed with their reasons; the written documents are valid
// against the schema and load in pycollada.
#include "ColladaWriterFixture.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "collada/DaeUnits.h"
#include "core/documents/KPqxAnimStack.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "collada/KPqxSemanticEntryView.h"
#include "collada/KPqxWriterCollada.h"
#include "core/math/KPqxMatrix.h"
#include "geometry/KPqxBindings.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxImplementation.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElementArray.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxNode.h"
#include "support/pqx/OutsideScenes.h"
#include "system/KPqxColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace pqx_collada_round_trip_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;
namespace fs = std::filesystem;

// Totals of one scene, compared as a whole. Names, positions and hierarchy are not part of it, so
// two scenes that differ only in those count as equal.
struct RoundTripCounts
{
    int mNodes = 0;
    int mMeshes = 0;
    int mPolygons = 0;
    int mCorners = 0;
    // The ties hold references, so nothing is copied. A field added to the struct must be added
    // here and to the output operator too, or it would be counted but never compared.
    bool operator==(const RoundTripCounts &pOther) const
    {
        return std::tie(mNodes, mMeshes, mPolygons, mCorners) ==
               std::tie(pOther.mNodes, pOther.mMeshes, pOther.mPolygons, pOther.mCorners);
    }
};

// GoogleTest finds this operator through the namespace of the struct and uses it to print both
// sides of a failed comparison. It has to stay in the same namespace as RoundTripCounts.
std::ostream &operator<<(std::ostream &pOut, const RoundTripCounts &pCounts)
{
    return pOut << pCounts.mNodes << " nodes, " << pCounts.mMeshes << " meshes, " << pCounts.mPolygons
                << " polygons, " << pCounts.mCorners << " corners";
}

// Walks the tree depth first and adds to ioCounts without resetting it, so callers pass a fresh
// struct. The node passed in is not counted itself: a root with one child holding a cube of six
// quads gives 1 node, 1 mesh, 6 polygons and 24 corners.
void CountRoundTripNodes(KPqxNode *pNode, RoundTripCounts &ioCounts)
{
    for (int i = 0; i < pNode->GetChildCount(); ++i) {
        KPqxNode *lChild = pNode->GetChild(i);
        ++ioCounts.mNodes;
        // Counted for each node that carries it, so a mesh shared by two nodes adds its polygons
        // and corners twice. A writer that duplicates the shared mesh therefore still gives the
        // same totals.
        if (const KPqxMesh *lMesh = KPqxCast<KPqxMesh>(lChild->GetNodeAttribute())) {
            ++ioCounts.mMeshes;
            ioCounts.mPolygons += lMesh->GetPolygonCount();
            for (int p = 0; p < lMesh->GetPolygonCount(); ++p)
                ioCounts.mCorners += lMesh->GetPolygonSize(p);
        }
        // Descends whether or not the child holds a mesh, as meshes may hang below plain group
        // nodes.
        CountRoundTripNodes(lChild, ioCounts);
    }
}

// A file whose written document is not checked against the schema, or whose counts differ
// after the round trip ("counts"), and why.
struct RoundTripException
{
    // Compared with the bare file name, without its folder.
    const char *mFile;
    // Either "schema" or "counts", the two words RoundTripFile asks for. Another word would match
    // no request and leave the check switched on.
    const char *mWhat;
    const char *mReason;
};
const RoundTripException cRoundTripExceptions[] = {
    {"node_tree.dae", "schema", "a library node instanced twice is written twice under its one id"},
    {"node_tree_bom.dae", "schema", "a library node instanced twice is written twice under its one id"},
    {"node_tree_utf16.dae", "schema", "a library node instanced twice is written twice under its one id"},
    {"special_names.dae", "schema", "names with blanks, quotes, ampersands and angle brackets are no valid XML ids"},
    {"camera_light.dae", "schema", "a camera and a light named like their nodes are written under the nodes' ids"},
    {"skin_two_joints.dae", "counts", "skin controllers are not written yet: the instanced controller is missing"},
    {"morph.dae", "counts", "morph controllers are not written yet: the instanced controller is missing"},
};

// Both strings must match exactly, so a file with both kinds of difference needs two rows.
// "morph.dae" is listed for "counts" alone: its written document is still checked against the
// schema.
bool RoundTripExcepted(const std::string &pFile, const std::string &pWhat)
{
    for (const RoundTripException &lException : cRoundTripExceptions)
        if (pFile == lException.mFile && pWhat == lException.mWhat)
            return true;
    return false;
}

// Adds the cycle of reading, writing and reading again to the writer's driver. After ReadText,
// Find and Root look at the scene read back, while several tests still compare with objects they
// built before, so those objects must outlive the read.
class PqxColladaRoundTrip : public PqxColladaWriterDriver
{
protected:
    PqxColladaRoundTrip()
    {
        // Without this a quad, 1 polygon with 4 corners, could come back as 2 triangles with 6
        // corners, and the counts would differ. A constructor cannot use the ASSERT macros, hence
        // EXPECT.
        EXPECT_TRUE(mSettings->SetBoolProp(KPqxWriterCollada::cTriangulateOption, false));
    }

    /// Reads the file, writes the scene and reads that back, comparing the counts.
    void RoundTripFile(const fs::path &pFile)
    {
        // The exception table is keyed by this name, and the trace puts it into the message of
        // each failure below.
        const std::string lName = pFile.filename().string();
        SCOPED_TRACE(lName);
        std::ifstream lIn(pFile, std::ios::binary);
        // A document the reader refuses is skipped without a failure. Callers have to check
        // mFilesRead, or a run in which nothing could be read would pass.
        if (!ReadText(std::string(std::istreambuf_iterator<char>(lIn), {})))
            return;
        // Counted before the write, so the number tells how many files were read and not how many
        // came back right.
        ++mFilesRead;
        RoundTripCounts lRead;
        // Has to happen before the second ReadText, after which Root gives the tree read back.
        CountRoundTripNodes(Root(), lRead);
        const std::string lText = WriteScene();
        // A failed ASSERT leaves only this function, so the loop of the caller goes on with the
        // next file.
        ASSERT_FALSE(lText.empty());
        if (!RoundTripExcepted(lName, "schema"))
            ExpectValidColladaSchema(lText);
        // Demanded of excepted files too: an exception waives the schema check or the comparison
        // of counts, never the reading back.
        ASSERT_TRUE(ReadText(lText));
        RoundTripCounts lBack;
        CountRoundTripNodes(Root(), lBack);
        if (!RoundTripExcepted(lName, "counts")) {
            EXPECT_EQ(lBack, lRead);
        }
    }

    // Starts at zero in each test, as GoogleTest builds a new fixture object for each one.
    int mFilesRead = 0;
};

TEST_F(PqxColladaRoundTrip, TheIndependentCorpusComesBackWithItsCounts)
{
    const fs::path lCorpus = mFolder / "corpus";
    // The script gets the corpus folder as its argument, and its standard output, one file name
    // per line, becomes the list read below. The single quotes keep the shell from splitting paths
    // that hold blanks.
    const std::string lCommand = std::string("'") + PQX_PYTHON3 + "' '" + PQX_COLLADA_SCRIPTS + "/collada_corpus.py' '" +
                                 lCorpus.string() + "' > '" + (mFolder / "corpus.txt").string() + "'";
    ASSERT_EQ(std::system(lCommand.c_str()), 0) << lCommand;
    std::ifstream lList(mFolder / "corpus.txt");
    for (std::string lName; std::getline(lList, lName);)
        RoundTripFile(lCorpus / lName);
    // RoundTripFile passes over unreadable files, so at least six must have been read for the loop
    // to prove anything.
    EXPECT_GT(mFilesRead, 5);

    // Names holding quotes, an ampersand and angle brackets are escaped on writing and come
    // back whole: the node's, its mesh's and the geometry's the writer names after the node.
    const char *const cSpecialNode = "Tom & \"Jerry\" <cat>";
    // Read once more because the loop leaves the scene with whatever file came last in the list.
    std::ifstream lSpecial(lCorpus / "special_names.dae", std::ios::binary);
    ASSERT_TRUE(ReadText(std::string(std::istreambuf_iterator<char>(lSpecial), {})));
    ASSERT_NE(Find(cSpecialNode), nullptr);
    ASSERT_NE(Find(cSpecialNode)->GetMesh(), nullptr);
    const std::string lMeshName = Find(cSpecialNode)->GetMesh()->GetName();
    // The mesh has a name of its own in the source document. It is not kept: further down the mesh
    // comes back named after the node, with "Mesh" appended.
    EXPECT_NE(lMeshName.find("box 'A' & <B>"), std::string::npos) << lMeshName;
    const std::string lWritten = WriteScene();
    // Looks at the raw text, since a reader could undo a wrong escape made by its own writer. The
    // ampersand, both quotes and both angle brackets must each appear as an entity.
    EXPECT_NE(lWritten.find("Tom &amp; &quot;Jerry&quot; &lt;cat&gt;"), std::string::npos) << lWritten;
    ASSERT_TRUE(ReadText(lWritten));
    ASSERT_NE(Find(cSpecialNode), nullptr);
    ASSERT_NE(Find(cSpecialNode)->GetMesh(), nullptr);
    EXPECT_EQ(Find(cSpecialNode)->GetMesh()->GetName(), std::string(cSpecialNode) + "Mesh");
    ExpectPyColladaLoadsAll();
}

TEST_F(PqxColladaRoundTrip, ScenesTheIndependentLibraryWritesComeBackWithTheirCounts)
{
    std::vector<std::string> lErrors;
    const std::vector<std::string> lFiles = WriteOutsideScenes((mFolder / "outside").string(), "collada", "dae", lErrors);
    // Comparing with an empty list, rather than asking whether it is empty, makes a failure print
    // the error texts themselves.
    EXPECT_EQ(lErrors, std::vector<std::string>{});
    for (const std::string &lFile : lFiles)
        RoundTripFile(lFile);
    // Stricter than for the corpus: here each file has to be readable, so one that RoundTripFile
    // skipped makes the numbers differ.
    EXPECT_EQ(mFilesRead, int(lFiles.size()));
    ExpectPyColladaLoadsAll();
}

// The material of the node of the name read back, or null.
KPqxSurfaceMaterial *RoundTripMaterialOf(KPqxNode *pNode, int pIndex = 0)
{
    // A null node is accepted, so the result of Find can be passed straight in. An index past the
    // last material gives null; the index must be zero or more.
    return pNode && pIndex < pNode->GetMaterialCount() ? pNode->GetMaterial(pIndex) : nullptr;
}

// Takes the plain property, so colours of all material and light classes fit. The tolerance allows
// for numbers that have passed through decimal text, and the message names the component: "diffuse
// 2" is the blue of the diffuse colour.
void ExpectRoundTripColor(const KPqxProperty &pProperty, const pqxDouble3 &pExpected, const char *pWhat)
{
    const pqxDouble3 lRead = pProperty.Get<pqxDouble3>(ePqxDouble3);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(lRead[c], pExpected[c], 1e-6) << pWhat << " " << c;
}

// The document stores one colour where the material has a colour and a factor. The factors differ
// between channels, so a factor applied to the wrong channel shows up in the products.
TEST_F(PqxColladaRoundTrip, LambertAndPhongShadingComesBack)
{
    KPqxSurfacePhong *lPhong = KPqxSurfacePhong::Create(mScene, "shiny");
    lPhong->EmissiveColor.Set(pqxDouble3{{0.5, 0.25, 1.0}});
    // Gives the emissive colour expected below: (0.5, 0.25, 1.0) times 0.5 is (0.25, 0.125, 0.5).
    lPhong->EmissiveFactor.Set(0.5);
    lPhong->AmbientColor.Set(pqxDouble3{{1.0, 1.0, 1.0}});
    lPhong->AmbientFactor.Set(0.25);
    lPhong->DiffuseColor.Set(pqxDouble3{{1.0, 0.5, 0.0}});
    lPhong->DiffuseFactor.Set(0.5);
    lPhong->SpecularColor.Set(pqxDouble3{{0.5, 0.5, 0.5}});
    // A factor above 1 is multiplied in like the others: 0.5 times 2.0 gives 1.0 in each
    // component.
    lPhong->SpecularFactor.Set(2.0);
    lPhong->ShininessExponent.Set(12.5);
    lPhong->ReflectionColor.Set(pqxDouble3{{0.0, 1.0, 0.0}});
    // Reflection is the one channel here whose factor is kept apart: the colour comes back
    // unscaled and 0.75 is found in the factor again.
    lPhong->ReflectionFactor.Set(0.75);
    lPhong->TransparentColor.Set(pqxDouble3{{0.5, 1.0, 0.25}});
    lPhong->TransparencyFactor.Set(0.5);
    KPqxSurfaceLambert *lLambert = KPqxSurfaceLambert::Create(mScene, "matte");
    lLambert->DiffuseColor.Set(pqxDouble3{{0.25, 0.5, 1.0}});
    lLambert->DiffuseFactor.Set(0.5);
    lLambert->TransparentColor.Set(pqxDouble3{{1.0, 1.0, 1.0}});
    // White times 0.25 comes back as a grey of 0.25.
    lLambert->TransparencyFactor.Set(0.25);
    ColladaBoxNodeWith(mScene, "shinyBox", lPhong);
    ColladaBoxNodeWith(mScene, "matteBox", lLambert);
    const std::string lText = WriteScene();
    ASSERT_FALSE(lText.empty());
    ExpectValidColladaSchema(lText);
    ASSERT_TRUE(ReadText(lText));

    // Colours come back as colour times factor with the factor 1.
    KPqxSurfacePhong *lShiny = KPqxCast<KPqxSurfacePhong>(RoundTripMaterialOf(Find("shinyBox")));
    // The cast gives null for a material that is missing or no longer a Phong, and the lines below
    // dereference it.
    ASSERT_NE(lShiny, nullptr);
    EXPECT_STREQ(lShiny->GetName(), "shiny");
    ExpectRoundTripColor(lShiny->EmissiveColor, {{0.25, 0.125, 0.5}}, "emissive");
    ExpectRoundTripColor(lShiny->AmbientColor, {{0.25, 0.25, 0.25}}, "ambient");
    ExpectRoundTripColor(lShiny->DiffuseColor, {{0.5, 0.25, 0.0}}, "diffuse");
    ExpectRoundTripColor(lShiny->SpecularColor, {{1.0, 1.0, 1.0}}, "specular");
    ExpectRoundTripColor(lShiny->ReflectionColor, {{0.0, 1.0, 0.0}}, "reflection");
    ExpectRoundTripColor(lShiny->TransparentColor, {{0.25, 0.5, 0.125}}, "transparent");
    // Compared exactly, because the factor is expected to be a plain 1 and not the result of a
    // calculation.
    EXPECT_EQ(lShiny->DiffuseFactor.Get(), 1.0);
    EXPECT_EQ(lShiny->TransparencyFactor.Get(), 1.0);
    EXPECT_NEAR(lShiny->ShininessExponent.Get(), 12.5, 1e-6);
    EXPECT_NEAR(lShiny->ReflectionFactor.Get(), 0.75, 1e-6);

    KPqxSurfaceLambert *lMatte = KPqxCast<KPqxSurfaceLambert>(RoundTripMaterialOf(Find("matteBox")));
    ASSERT_NE(lMatte, nullptr);
    // The material must stay a Lambert: coming back as a Phong would add a highlight it never had.
    EXPECT_EQ(KPqxCast<KPqxSurfacePhong>(lMatte), nullptr);
    EXPECT_STREQ(lMatte->GetName(), "matte");
    ExpectRoundTripColor(lMatte->DiffuseColor, {{0.125, 0.25, 0.5}}, "diffuse");
    ExpectRoundTripColor(lMatte->TransparentColor, {{0.25, 0.25, 0.25}}, "transparent");
}

TEST_F(PqxColladaRoundTrip, PolygonMaterialsComeBack)
{
    KPqxMesh *lMesh = ColladaBoxMesh(mScene);
    // One entry per polygon, each an index into the materials of the node: polygons 0 to 3 use
    // material 0 and polygons 4 and 5 use material 1.
    SetColladaPolygonMaterials(*lMesh, {0, 0, 0, 0, 1, 1});
    KPqxNode *lBox = KPqxNode::Create(mScene, "Box");
    mScene->GetRootNode()->AddChild(lBox);
    lBox->SetNodeAttribute(lMesh);
    // The order of the two calls decides the indices: "red" becomes 0 and "blue" becomes 1, as the
    // polygon list above expects.
    lBox->AddMaterial(KPqxSurfacePhong::Create(mScene, "red"));
    lBox->AddMaterial(KPqxSurfaceLambert::Create(mScene, "blue"));
    const std::string lText = WriteScene();
    ASSERT_FALSE(lText.empty());
    ASSERT_TRUE(ReadText(lText));

    KPqxNode *lRead = Find("Box");
    ASSERT_NE(lRead, nullptr);
    ASSERT_EQ(lRead->GetMaterialCount(), 2);
    ASSERT_NE(RoundTripMaterialOf(lRead, 0), nullptr);
    ASSERT_NE(RoundTripMaterialOf(lRead, 1), nullptr);
    const KPqxMesh *lReadMesh = lRead->GetMesh();
    ASSERT_NE(lReadMesh, nullptr);
    // The material indices belong to the mesh and the materials to the node, so both have to come
    // back for the lookup below to work.
    const KPqxLayerElementMaterial *lMaterials = lReadMesh->GetLayer(0)->GetMaterials();
    ASSERT_NE(lMaterials, nullptr);
    std::vector<std::string> lPolygonMaterials;
    // Each polygon is resolved to the name of its material, so this comparison says what a polygon
    // looks like and not which number it carries. The array is read by polygon number, which needs
    // one index per polygon.
    for (int p = 0; p < lReadMesh->GetPolygonCount(); ++p)
        lPolygonMaterials.push_back(RoundTripMaterialOf(lRead, lMaterials->GetIndexArray().GetAt(p))->GetName());
    EXPECT_EQ(lPolygonMaterials, (std::vector<std::string>{"red", "red", "red", "red", "blue", "blue"}));
    // Settles the slot as well: "blue", the Lambert, has to be the second material again.
    EXPECT_NE(KPqxCast<KPqxSurfaceLambert>(RoundTripMaterialOf(lRead, 1)), nullptr);
}

TEST_F(PqxColladaRoundTrip, AShaderMaterialComesBack)
{
    KPqxSurfaceMaterial *lShader = ColladaShaderMaterial(mScene, "toon", "/opt/fx/toon.cgfx", "");
    KPqxMatrix lWorld;
    // This entry and the next lie off the diagonal, with no equal partner across it, so a matrix
    // that came back transposed would not compare equal.
    lWorld[3][0] = 1.0;
    lWorld[2][1] = 0.5;
    BindColladaShaderParameter(lShader, "Count", "Count", DTInteger, 7, ePqxInt);
    BindColladaShaderParameter(lShader, "Tint", "Tint", DTVector, pqxDouble3{{0.5, 0.25, 1.0}}, ePqxDouble3);
    BindColladaShaderParameter(lShader, "Gloss", "Gloss", DTFloat, 0.5f, ePqxFloat);
    BindColladaShaderParameter(lShader, "World", "World", DTMatrixTransformation, lWorld.ToValue(), ePqxDouble44);
    BindColladaShaderParameter(lShader, "Label", "Label", DTKString, KString("abc"), ePqxString);
    // The value is only a placeholder for the connection: what counts for this parameter is the
    // texture connected below, so it is left out of the loop that compares values.
    BindColladaShaderParameter(lShader, "Map", "Map", DTVector, pqxDouble3{}, ePqxDouble3);
    KPqxFileTexture *lTexture = KPqxFileTexture::Create(mScene, "grain");
    lTexture->SetFileName("/opt/maps/grain.png");
    lShader->FindProperty("Map").ConnectSrcObject(lTexture);
    ColladaBoxNodeWith(mScene, "toonBox", lShader);
    // Fetched before the read and used after it, as the expected side of the comparisons of the
    // implementation and its table.
    const KPqxImplementation *lWritten = KPqxCast<KPqxImplementation>(lShader->GetDefaultImplementation());
    const std::string lText = WriteScene();
    ASSERT_FALSE(lText.empty());
    ASSERT_TRUE(ReadText(lText));

    KPqxSurfaceMaterial *lRead = RoundTripMaterialOf(Find("toonBox"));
    ASSERT_NE(lRead, nullptr);
    EXPECT_STREQ(lRead->GetName(), "toon");
    const KPqxImplementation *lBack = KPqxCast<KPqxImplementation>(lRead->GetDefaultImplementation());
    ASSERT_NE(lBack, nullptr);
    // Pointers to members let one loop compare the five text properties. The expected values come
    // from the written object, so the test repeats none of them.
    for (const auto lText : {&KPqxImplementation::ShaderLanguage, &KPqxImplementation::ShaderLanguageVersion,
                             &KPqxImplementation::RenderAPI, &KPqxImplementation::RenderAPIVersion,
                             &KPqxImplementation::RootBindingName})
        EXPECT_EQ((lBack->*lText).Get(), (lWritten->*lText).Get());
    const KPqxBindingTable *lWrittenTable = lWritten->GetRootTable();
    const KPqxBindingTable *lBackTable = lBack->GetRootTable();
    ASSERT_NE(lBackTable, nullptr);
    EXPECT_EQ(lBackTable->DescAbsoluteURL.Get(), lWrittenTable->DescAbsoluteURL.Get());
    EXPECT_EQ(lBackTable->DescRelativeURL.Get(), lWrittenTable->DescRelativeURL.Get());
    // Must stop on a difference, because the loop below indexes both tables up to the count of the
    // written one.
    ASSERT_EQ(lBackTable->GetEntryCount(), lWrittenTable->GetEntryCount());
    for (size_t e = 0; e < lWrittenTable->GetEntryCount(); ++e) {
        // Compared position by position, so the order of the entries has to survive as well as
        // their content.
        EXPECT_STREQ(lBackTable->GetEntry(e).GetSource(), lWrittenTable->GetEntry(e).GetSource());
        EXPECT_STREQ(lBackTable->GetEntry(e).GetDestination(), lWrittenTable->GetEntry(e).GetDestination());
    }
    for (const char *lName : {"Count", "Tint", "Gloss", "World", "Label"}) {
        SCOPED_TRACE(lName);
        const KPqxProperty lWrittenProperty = lShader->FindProperty(lName);
        const KPqxProperty lBackProperty = lRead->FindProperty(lName);
        ASSERT_TRUE(lBackProperty.IsValid());
        // The type is checked apart from the value, so that a failure tells a parameter that
        // changed its type from one that changed its number.
        EXPECT_EQ(lBackProperty.GetPropertyDataType(), lWrittenProperty.GetPropertyDataType());
        EXPECT_TRUE(lBackProperty.CompareValue(lWrittenProperty));
    }
    const KPqxFileTexture *lMap = lRead->FindProperty("Map").GetSrcObject<KPqxFileTexture>(0);
    ASSERT_NE(lMap, nullptr);
    EXPECT_STREQ(lMap->GetFileName(), "/opt/maps/grain.png");
}

TEST_F(PqxColladaRoundTrip, MaterialTexturesComeBack)
{
    KPqxSurfacePhong *lPhong = KPqxSurfacePhong::Create(mScene, "wood");
    KPqxFileTexture *lGrain = KPqxFileTexture::Create(mScene, "grain");
    // The blank in the file name has to be escaped in a URI and restored on reading. The test
    // creates no such image; only the path is compared.
    lGrain->SetFileName((mFolder / "maps" / "grain map.png").string().c_str());
    // The second texture has the opposite pair, 0 and 1, so wrap modes swapped between U and V or
    // between the two textures are noticed. The blend modes differ for the same reason.
    lGrain->SetWrapMode(1, 0);
    lGrain->SetBlendMode(0);
    lGrain->SetMaterialUse(0);
    lPhong->DiffuseColor.ConnectSrcObject(lGrain);
    KPqxFileTexture *lShine = KPqxFileTexture::Create(mScene, "shine");
    lShine->SetFileName("/opt/maps/shine.png");
    lShine->SetWrapMode(0, 1);
    lShine->SetBlendMode(1);
    lShine->SetMaterialUse(0);
    lPhong->SpecularColor.ConnectSrcObject(lShine);
    ColladaBoxNodeWith(mScene, "woodBox", lPhong);
    const std::string lText = WriteScene();
    ASSERT_FALSE(lText.empty());
    ExpectValidColladaSchema(lText);
    // Both textures must be written without a single message, so a channel dropped with a warning
    // fails here already.
    EXPECT_EQ(WriteMessages(), std::vector<std::string>{});
    ASSERT_TRUE(ReadText(lText));

    KPqxSurfacePhong *lRead = KPqxCast<KPqxSurfacePhong>(RoundTripMaterialOf(Find("woodBox")));
    ASSERT_NE(lRead, nullptr);
    // Pairs a channel of the material read back with the texture that was connected to the same
    // channel before writing.
    struct TextureBack
    {
        KPqxProperty mChannel;
        const KPqxFileTexture *mWritten;
    };
    for (const TextureBack &lCase : {TextureBack{lRead->DiffuseColor, lGrain}, TextureBack{lRead->SpecularColor, lShine}}) {
        SCOPED_TRACE(lCase.mWritten->GetName());
        // Index 0 is the first texture connected to the channel; null means that the connection
        // was lost.
        const KPqxFileTexture *lBack = lCase.mChannel.GetSrcObject<KPqxFileTexture>(0);
        ASSERT_NE(lBack, nullptr);
        EXPECT_STREQ(lBack->GetName(), lCase.mWritten->GetName());
        EXPECT_STREQ(lBack->GetFileName(), lCase.mWritten->GetFileName());
        EXPECT_EQ(lBack->GetWrapModeU(), lCase.mWritten->GetWrapModeU());
        EXPECT_EQ(lBack->GetWrapModeV(), lCase.mWritten->GetWrapModeV());
        EXPECT_EQ(lBack->GetBlendMode(), lCase.mWritten->GetBlendMode());
        EXPECT_EQ(lBack->GetMaterialUse(), 0);
    }
}

TEST_F(PqxColladaRoundTrip, CamerasLightsAndTheAmbientColourComeBack)
{
    // One camera to write and what to expect of it. The mode set and the mode read back are
    // separate because the document does not keep each mode.
    struct CameraBack
    {
        const char *mName;
        int mProjection;
        int mAperture;
        int mApertureBack;
    };
    // All modes but one come back as set: "lens" is written with mode 3 and returns with mode 1,
    // its angle derived from the focal length. "flat" is the orthographic camera.
    const CameraBack lCameras[] = {
        {"wide", 0, 1, 1}, {"tall", 0, 2, 2}, {"both", 0, 0, 0}, {"lens", 0, 3, 1}, {"flat", 1, 1, 1}};
    for (const CameraBack &lCase : lCameras) {
        KPqxCamera *lCamera = KPqxCamera::Create(mScene, lCase.mName);
        int lProjection = lCase.mProjection;
        // The value is handed over by address with its type beside it, so the variable must have
        // the matching type: an int for the enum, a double for the fields below.
        lCamera->CameraProjectionType.Set(&lProjection, ePqxEnum);
        lCamera->SetApertureMode(KPqxCamera::EApertureMode(lCase.mAperture));
        // Each camera gets all three values; which of them is compared later depends on its
        // projection and aperture mode.
        const double lFov = 50.0, lFocal = 35.0, lZoom = 12.0;
        lCamera->FieldOfView.Set(&lFov, ePqxDouble);
        lCamera->FocalLength.Set(&lFocal, ePqxDouble);
        lCamera->OrthoZoom.Set(&lZoom, ePqxDouble);
        lCamera->SetNearPlane(2.0);
        lCamera->SetFarPlane(500.0);
        lCamera->SetApertureWidth(1.0);
        lCamera->SetApertureHeight(0.5);
        // The node is named differently from its camera, since a camera named like its node is
        // written under the node's id, as the exception table notes.
        KPqxNode *lNode = KPqxNode::Create(mScene, (std::string(lCase.mName) + "Node").c_str());
        mScene->GetRootNode()->AddChild(lNode);
        lNode->SetNodeAttribute(lCamera);
    }
    struct LightBack
    {
        const char *mName;
        int mType;
    };
    const LightBack lLights[] = {{"pointLight", 0}, {"sunLight", 1}, {"spotLight", 2}};
    for (const LightBack &lCase : lLights) {
        KPqxLight *lLight = KPqxLight::Create(mScene, lCase.mName);
        lLight->LightType.Set(lCase.mType);
        lLight->Color.Set(pqxDouble3{{1.0, 0.5, 0.25}});
        // Set on each light but compared for type 2, the spot light, alone.
        lLight->ConeAngle.Set(40.0);
        lLight->Intensity.Set(80.0);
        KPqxNode *lNode = KPqxNode::Create(mScene, (std::string(lCase.mName) + "Node").c_str());
        mScene->GetRootNode()->AddChild(lNode);
        lNode->SetNodeAttribute(lLight);
    }
    mScene->GetGlobalSettings()->SetAmbientColor(KPqxColor(0.25, 0.5, 0.75));
    // Saved with the computed angle of the focal length, which depends on the camera's film.
    KPqxCamera *lLens = Find("lensNode")->GetCamera();
    // Has to be computed before the document is read back: Find would then give the new camera,
    // whose film has other numbers than the one written.
    const double lLensFov = lLens->ComputeFieldOfView(35.0);
    const std::string lText = WriteScene();
    ASSERT_FALSE(lText.empty());
    ASSERT_TRUE(ReadText(lText));

    for (const CameraBack &lCase : lCameras) {
        SCOPED_TRACE(lCase.mName);
        KPqxNode *lNode = Find((std::string(lCase.mName) + "Node").c_str());
        ASSERT_NE(lNode, nullptr);
        const KPqxCamera *lCamera = lNode->GetCamera();
        ASSERT_NE(lCamera, nullptr);
        EXPECT_EQ(lCamera->CameraProjectionType.Get<int>(ePqxEnum), lCase.mProjection);
        EXPECT_NEAR(lCamera->GetNearPlane(), 2.0, 1e-6);
        EXPECT_NEAR(lCamera->GetFarPlane(), 500.0, 1e-6);
        // The film comes back in the units it was written in: centimetres read as inches.
        EXPECT_NEAR(lCamera->GetApertureHeight(), DaeInchesToCentimeters(0.5), 1e-6);
        // A width of 1.0 set above comes back as 2.54, and the height of 0.5 as 1.27.
        EXPECT_NEAR(lCamera->GetApertureWidth(), DaeInchesToCentimeters(1.0), 1e-6);
        // An orthographic camera is described by its zoom, so the aperture mode and the angles
        // below are not compared for it.
        if (lCase.mProjection == 1) {
            EXPECT_NEAR(lCamera->OrthoZoom.Get<double>(ePqxDouble), 12.0, 1e-6);
            continue;
        }
        EXPECT_EQ(int(lCamera->GetApertureMode()), lCase.mApertureBack);
        // In modes 1 and 2 the angle of 50 degrees returns as it was set. For mode 0 only the mode
        // itself is compared.
        if (lCase.mAperture == 1 || lCase.mAperture == 2) {
            EXPECT_NEAR(lCamera->FieldOfView.Get<double>(ePqxDouble), 50.0, 1e-6);
        }
        // The 50 degrees set above must not come back here: in mode 3 the angle that follows from
        // the focal length of 35 is expected.
        if (lCase.mAperture == 3) {
            EXPECT_NEAR(lCamera->FieldOfView.Get<double>(ePqxDouble), lLensFov, 1e-5);
        }
    }
    for (const LightBack &lCase : lLights) {
        SCOPED_TRACE(lCase.mName);
        KPqxNode *lNode = Find((std::string(lCase.mName) + "Node").c_str());
        ASSERT_NE(lNode, nullptr);
        KPqxLight *lLight = lNode->GetLight();
        ASSERT_NE(lLight, nullptr);
        EXPECT_EQ(lLight->LightType.Get(), lCase.mType);
        ExpectRoundTripColor(lLight->Color, {{1.0, 0.5, 0.25}}, "colour");
        EXPECT_NEAR(lLight->Intensity.Get(), 80.0, 1e-6);
        if (lCase.mType == 2) {
            EXPECT_NEAR(lLight->ConeAngle.Get(), 40.0, 1e-6);
        }
    }
    const KPqxColor lAmbient = mScene->GetGlobalSettings()->GetAmbientColor();
    EXPECT_NEAR(lAmbient.mRed, 0.25, 1e-6);
    EXPECT_NEAR(lAmbient.mGreen, 0.5, 1e-6);
    EXPECT_NEAR(lAmbient.mBlue, 0.75, 1e-6);
}

/// (seconds, value, interpolation) of each key of the curve.
std::vector<std::tuple<double, float, uint32_t>> RoundTripKeys(const KPqxAnimCurve *pCurve)
{
    std::vector<std::tuple<double, float, uint32_t>> lKeys;
    // A missing curve gives an empty list, so the comparison fails with a readable message instead
    // of a crash. Times are rounded to a millionth of a second, which lets the lists be compared
    // for exact equality.
    for (int k = 0; pCurve && k < pCurve->GetKeyCount(); ++k)
        lKeys.emplace_back(std::round(pCurve->GetKeyTime(k).ToSeconds() * 1e6) / 1e6, pCurve->GetKeyValue(k),
                           pCurve->GetKeyInterpolation(k));
    return lKeys;
}

// Starts each test with a stack holding one layer, and with the components of a transform written
// as separate curves. Tests fill curves on mLayer, write, read and then look at the layer
// ReadLayer gives.
class PqxColladaRoundTripAnimated : public PqxColladaRoundTrip
{
protected:
    PqxColladaRoundTripAnimated()
    {
        mLayer = KPqxAnimLayer::Create(mScene, "base");
        // The layer must be a member of a stack, the same path by which ReadLayer looks for it
        // after the round trip.
        KPqxAnimStack::Create(mScene, "take")->AddMember(mLayer);
        // With a single matrix the animation is written as samples, and the keys would not come
        // back one by one; MatrixSamplesComeBackAtTheirTimes turns the option on to test that.
        EXPECT_TRUE(mSettings->SetBoolProp(KPqxWriterCollada::cSingleMatrixOption, false));
    }
    // The curve must not be null, so callers pass true to GetCurve to have it created.
    static void Fill(KPqxAnimCurve *pCurve, const std::vector<std::tuple<double, float, uint32_t>> &pKeys)
    {
        for (const auto &[lSeconds, lValue, lInterpolation] : pKeys) {
            KTime lTime;
            lTime.SetSeconds(lSeconds);
            // AddKeyAtTime gives the index that SetKeyFull then fills. Tangent flags, slopes and
            // weights are the same for each key; only time, value and interpolation vary, and
            // these are what RoundTripKeys gives back.
            pCurve->SetKeyFull(pCurve->AddKeyAtTime(lTime), lTime, lValue, lInterpolation, 0x100u, 0.0f, 0.0f, 0u,
                               float(1.0 / 3.0), float(1.0 / 3.0), 0.0f, 0.0f);
        }
    }
    /// The first layer of the read scene's first stack.
    KPqxAnimLayer *ReadLayer() const
    {
        // Goes through mScene at each call, so it has to be called after ReadText to give the
        // layer read back. mLayer remains the layer the test was built on.
        const KPqxAnimStack *lStack = mScene->RootProperty.GetSrcObject<KPqxAnimStack>(0);
        return lStack ? lStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0) : nullptr;
    }
    /// Writes the scene, checks it against the schema and reads it back: the mesh of the node
    /// of the name, null when the document or the mesh is missing.
    const KPqxMesh *WriteAndReadMesh(const char *pNode)
    {
        // The schema check does not end the function, so an invalid document is still read, and
        // the test can report differences in the mesh as well.
        const std::string lText = WriteScene();
        if (lText.empty())
            return nullptr;
        ExpectValidColladaSchema(lText);
        const KPqxNode *lNode = ReadText(lText) ? Find(pNode) : nullptr;
        return lNode ? lNode->GetMesh() : nullptr;
    }
    static KPqxAnimCurve *ChannelCurve(const KPqxProperty &pProperty, KPqxAnimLayer *pLayer, const char *pChannel)
    {
        // Looks up the curve of one component, such as "X", under the name of the property. Unlike
        // the calls that fill curves it does not ask for a missing one to be created.
        return pProperty.GetCurve(pLayer, pProperty.GetName().BufferConst(), pChannel);
    }

    KPqxAnimLayer *mLayer;
};

TEST_F(PqxColladaRoundTripAnimated, CurvesOfNodesLightsAndCamerasComeBackKeyByKey)
{
    using Keys = std::vector<std::tuple<double, float, uint32_t>>;
    // Key values in this test are binary fractions or whole numbers, so they survive the way
    // through text exactly and can be compared without a tolerance.
    const Keys lLinear{{0.0, 1.0f, 4u}, {0.5, 2.0f, 4u}, {1.0, 4.0f, 4u}};
    // The steps carry another interpolation than the linear keys and end at another time, so a
    // channel that got its neighbour's keys would be noticed.
    const Keys lSteps{{0.0, 10.0f, 2u}, {2.0, 30.0f, 2u}};
    const Keys lVisible{{0.0, 1.0f, 2u}, {1.0, 0.0f, 2u}};
    KPqxNode *lNode = PqxSceneAddNode(*mScene, nullptr, "N");
    // Each transform property has a different component animated: X, Y and Z. A curve attached to
    // the wrong component leaves the expected one empty.
    Fill(lNode->LclTranslation.GetCurve(mLayer, "Lcl Translation", "X", true), lLinear);
    Fill(lNode->LclRotation.GetCurve(mLayer, "Lcl Rotation", "Y", true), lSteps);
    Fill(lNode->LclScaling.GetCurve(mLayer, "Lcl Scaling", "Z", true), lLinear);
    Fill(lNode->Visibility.GetCurve<KPqxAnimCurve>(mLayer, true), lVisible);
    KPqxLight *lLight = KPqxLight::Create(mScene, "lamp");
    // Type 2 is the spot light, the kind that has the cone angle animated below.
    lLight->LightType.Set(2);
    PqxSceneAddNode(*mScene, nullptr, "L")->SetNodeAttribute(lLight);
    Fill(lLight->Color.GetCurve(mLayer, "Color", "Y", true), {{0.0, 0.25f, 4u}, {1.0, 0.75f, 4u}});
    Fill(lLight->ConeAngle.GetCurve<KPqxAnimCurve>(mLayer, true), {{0.0, 30.0f, 4u}, {1.0, 60.0f, 4u}});
    KPqxCamera *lCamera = KPqxCamera::Create(mScene, "cam");
    lCamera->SetApertureMode(KPqxCamera::eHorizontal);
    PqxSceneAddNode(*mScene, nullptr, "C")->SetNodeAttribute(lCamera);
    Fill(lCamera->FieldOfView.GetCurve<KPqxAnimCurve>(mLayer, true), {{0.0, 40.0f, 4u}, {1.0, 50.0f, 4u}});

    const std::string lText = WriteScene();
    ASSERT_FALSE(lText.empty());
    ExpectValidColladaSchema(lText);
    ASSERT_TRUE(ReadText(lText));
    // Fetched after the read, as the curves of the read scene hang on its own layer and not on
    // mLayer.
    KPqxAnimLayer *lLayer = ReadLayer();
    ASSERT_NE(lLayer, nullptr);
    KPqxNode *lRead = Find("N");
    ASSERT_NE(lRead, nullptr);
    EXPECT_EQ(RoundTripKeys(ChannelCurve(lRead->LclTranslation, lLayer, "X")), lLinear);
    EXPECT_EQ(RoundTripKeys(ChannelCurve(lRead->LclRotation, lLayer, "Y")), lSteps);
    EXPECT_EQ(RoundTripKeys(ChannelCurve(lRead->LclScaling, lLayer, "Z")), lLinear);
    EXPECT_EQ(RoundTripKeys(lRead->Visibility.GetCurve<KPqxAnimCurve>(lLayer)), lVisible);
    KPqxLight *lReadLight = Find("L")->GetLight();
    ASSERT_NE(lReadLight, nullptr);
    EXPECT_EQ(RoundTripKeys(ChannelCurve(lReadLight->Color, lLayer, "Y")), (Keys{{0.0, 0.25f, 4u}, {1.0, 0.75f, 4u}}));
    EXPECT_EQ(RoundTripKeys(lReadLight->ConeAngle.GetCurve<KPqxAnimCurve>(lLayer)),
              (Keys{{0.0, 30.0f, 4u}, {1.0, 60.0f, 4u}}));
    KPqxCamera *lReadCamera = Find("C")->GetCamera();
    ASSERT_NE(lReadCamera, nullptr);
    EXPECT_EQ(RoundTripKeys(lReadCamera->FieldOfView.GetCurve<KPqxAnimCurve>(lLayer)),
              (Keys{{0.0, 40.0f, 4u}, {1.0, 50.0f, 4u}}));
}

TEST_F(PqxColladaRoundTripAnimated, MatrixSamplesComeBackAtTheirTimes)
{
    // Replaces the setting made by the constructor and has to come before WriteScene.
    EXPECT_TRUE(mSettings->SetBoolProp(KPqxWriterCollada::cSingleMatrixOption, true));
    KPqxNode *lNode = PqxSceneAddNode(*mScene, nullptr, "N");
    // Only two keys are set, yet the matrix is written as samples along the way between them.
    Fill(lNode->LclTranslation.GetCurve(mLayer, "Lcl Translation", "X", true), {{0.0, 0.0f, 4u}, {1.0, 3.0f, 4u}});
    const std::string lText = WriteScene();
    ASSERT_FALSE(lText.empty());
    ExpectValidColladaSchema(lText);
    ASSERT_TRUE(ReadText(lText));
    const KPqxAnimCurve *lCurve = ChannelCurve(Find("N")->LclTranslation, ReadLayer(), "X");
    ASSERT_NE(lCurve, nullptr);
    // One second at 30 samples per second, with both ends included, gives 31 keys. The loop below
    // relies on that number.
    ASSERT_EQ(lCurve->GetKeyCount(), 31);
    for (int k = 0; k < 31; ++k) {
        // Key 15, for example, lies at 0.5 seconds with the value 1.5, halfway between 0 and 3.
        EXPECT_NEAR(lCurve->GetKeyTime(k).ToSeconds(), k / 30.0, 1e-6);
        EXPECT_NEAR(lCurve->GetKeyValue(k), 3.0 * k / 30.0, 1e-4);
    }
}

TEST_F(PqxColladaRoundTripAnimated, SkinsComeBackWithTheirJointsWeightsAndBindMatrices)
{
    KPqxMesh *lMesh = PqxCubeMesh(mScene, "NShape");
    PqxSceneAddMeshNode(*mScene, nullptr, "N", lMesh);
    KPqxSkin *lSkin = KPqxSkin::Create(mScene, "skin");
    lMesh->AddDeformer(lSkin);
    // For each joint, the control points it moves and their weights. Points 0 and 2 are shared,
    // with 0.5 and 0.5, and 0.25 and 0.75, so the weights of each listed point add up to 1.
    const std::vector<std::pair<const char *, std::vector<std::pair<int, double>>>> lJoints{
        {"hip", {{0, 0.5}, {1, 1.0}, {2, 0.25}}}, {"knee", {{0, 0.5}, {2, 0.75}, {3, 1.0}}}};
    // Gives each joint its own bind height, 1 for "hip" and 2 for "knee", so that exchanged bind
    // matrices are noticed.
    double lLift = 1.0;
    for (const auto &[lName, lWeights] : lJoints) {
        // The cluster has no name; the node linked to it tells which joint it stands for, and that
        // is what is checked after reading.
        KPqxCluster *lCluster = KPqxCluster::Create(mScene, "");
        lCluster->SetLink(PqxSceneAddNode(*mScene, nullptr, lName));
        for (const auto &[lPoint, lWeight] : lWeights)
            lCluster->AddControlPointIndex(lPoint, lWeight);
        KPqxAffineMatrix lBind;
        lBind.SetT(KPqxVector4(0, lLift, 0));
        lLift += 1.0;
        lCluster->SetTransformLinkMatrix(lBind);
        lSkin->AddCluster(lCluster);
    }
    const KPqxMesh *lRead = WriteAndReadMesh("N");
    ASSERT_NE(lRead, nullptr);
    ASSERT_EQ(lRead->GetDeformerCount(KPqxDeformer::eSkin), 1);
    // The cast is unchecked. It holds because the count asserted above and this call both ask for
    // skins only.
    const auto *lReadSkin = static_cast<const KPqxSkin *>(lRead->GetDeformer(0, KPqxDeformer::eSkin));
    ASSERT_EQ(lReadSkin->GetClusterCount(), 2);
    // Set back so that the loop expects the same heights in the same order as they were written.
    lLift = 1.0;
    for (int c = 0; c < 2; ++c) {
        const KPqxCluster *lCluster = lReadSkin->GetCluster(c);
        ASSERT_NE(lCluster->GetLink(), nullptr);
        EXPECT_STREQ(lCluster->GetLink()->GetName(), lJoints[size_t(c)].first);
        std::vector<std::pair<int, double>> lWeights;
        for (int i = 0; i < lCluster->GetControlPointIndicesCount(); ++i)
            lWeights.emplace_back(lCluster->GetControlPointIndices()[i], lCluster->GetControlPointWeights()[i]);
        // Compared as a list, so the points must come back in their order and without entries of
        // weight zero added.
        EXPECT_EQ(lWeights, lJoints[size_t(c)].second);
        KPqxAffineMatrix lBind;
        lCluster->GetTransformLinkMatrix(lBind);
        EXPECT_NEAR(lBind.GetT()[1], lLift, 1e-6);
        lLift += 1.0;
    }
}

TEST_F(PqxColladaRoundTripAnimated, MorphsComeBackWithTheirChannelsWeightsAndShapes)
{
    KPqxMesh *lMesh = PqxCubeMesh(mScene, "NShape");
    PqxSceneAddMeshNode(*mScene, nullptr, "N", lMesh);
    KPqxBlendShape *lBlendShape = KPqxBlendShape::Create(mScene, "blend");
    lMesh->AddDeformer(lBlendShape);
    // The names belong to the shapes, as the channels are created without one. The percentages
    // differ so that swapped weights are noticed.
    const std::vector<std::pair<const char *, double>> lChannels{{"smile", 50.0}, {"frown", 25.0}};
    double lLift = 1.0;
    for (const auto &[lName, lPercent] : lChannels) {
        KPqxBlendShapeChannel *lChannel = KPqxBlendShapeChannel::Create(mScene, "");
        lBlendShape->AddBlendShapeChannel(lChannel);
        lChannel->DeformPercent.Set(lPercent);
        KPqxShape *lShape = KPqxShape::Create(mScene, lName);
        // The eight points of the cube: a target shape needs as many points as its mesh.
        lShape->InitControlPoints(8);
        // The shape stores whole positions and not offsets: the cube raised by 1 for "smile" and
        // by 2 for "frown".
        for (int k = 0; k < 8; ++k)
            lShape->SetControlPointAt(lMesh->GetControlPointAt(k) + KPqxVector4(0, lLift, 0), k);
        lChannel->AddTargetShape(lShape);
        lLift += 1.0;
    }
    // The heights of the unmorphed cube are copied before the round trip and serve as the base of
    // the expected values.
    std::vector<double> lHeights;
    for (int k = 0; k < 8; ++k)
        lHeights.push_back(lMesh->GetControlPointAt(k)[1]);
    const KPqxMesh *lRead = WriteAndReadMesh("N");
    ASSERT_NE(lRead, nullptr);
    ASSERT_EQ(lRead->GetDeformerCount(KPqxDeformer::eBlendShape), 1);
    const auto *lReadBlend = static_cast<const KPqxBlendShape *>(lRead->GetDeformer(0, KPqxDeformer::eBlendShape));
    ASSERT_EQ(lReadBlend->GetBlendShapeChannelCount(), 2);
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(lChannels[size_t(c)].first);
        const KPqxBlendShapeChannel *lReadChannel = lReadBlend->GetBlendShapeChannel(c);
        EXPECT_NEAR(lReadChannel->DeformPercent.Get(), lChannels[size_t(c)].second, 1e-6);
        // Each channel was given one shape, so more than one means that targets were merged into a
        // channel.
        ASSERT_EQ(lReadChannel->GetTargetShapeCount(), 1);
        const KPqxShape *lReadShape = lReadChannel->GetTargetShape(0);
        ASSERT_EQ(lReadShape->GetControlPointsCount(), 8);
        // Channel 0 expects each point 1 above the cube and channel 1 expects it 2 above, which
        // also proves the order of the channels.
        for (int k = 0; k < 8; ++k)
            EXPECT_NEAR(lReadShape->GetControlPointAt(k)[1], lHeights[size_t(k)] + c + 1.0, 1e-6);
    }
}

} // namespace pqx_collada_round_trip_test
