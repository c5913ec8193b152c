// The COLLADA writer's meshes: sources, vertices and polygon sets compared as text, read back
// by our reader, checked against the schema and loaded by pycollada.
#include "ColladaWriterFixture.h"
#include "../../CountingMemory.h"

#include "collada/KPqxWriterCollada.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNull.h"
#include "support/pqx/PqxTestScenes.h"
#include "system/KPqxColor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace pqx_collada_writer_geometry_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

/// The corner's item of the element, as a reader of the mesh resolves it.
template <typename T>
T GeometryCornerItem(const KPqxMesh &pMesh, const KPqxLayerElementTemplate<T> &pElement, int pPolygon, int pCorner,
                     int pRunning)
{
    // The running corner number is the default and fits one item a corner; by control point or by
    // polygon replaces it. An index array, if used, then turns that place into the item's. For
    // quads, corner 0 of polygon 1 has running number 4 and so reads index entry 4. The caller
    // must count pRunning on across polygons without starting again.
    int lItem = pRunning;
    if (pElement.GetMappingMode() == KPqxLayerElement::eBY_VERTICE)
        lItem = pMesh.GetPolygonVertex(pPolygon, pCorner);
    else if (pElement.GetMappingMode() == KPqxLayerElement::eBY_POLYGON)
        lItem = pPolygon;
    if (pElement.GetReferenceMode() != KPqxLayerElement::eDIRECT)
        lItem = pElement.GetIndexArray().GetAt(lItem);
    return pElement.GetDirectArray().GetAt(lItem);
}

// Writes boxes with the real writer and compares the text. Tests call AddBox, change the mesh,
// then WriteScene; mBox always names the box AddBox made last, unless a test has set it back to
// null.
class PqxColladaWriterGeometry : public PqxColladaWriterDriver
{
protected:
    PqxColladaWriterGeometry()
    {
        mScene->SetDocumentInfo(nullptr);
        // Quads stay quads, so the index texts can be compared with the mesh's own polygons; the
        // triangle test turns the option back on. EXPECT is used because the ASSERT macros return
        // from the function and cannot stand in a constructor.
        EXPECT_TRUE(mSettings->SetBoolProp(KPqxWriterCollada::cTriangulateOption, false));
    }

    /// The node "Box" holding `ColladaBoxMesh`, in place of the one before.
    KPqxMesh *AddBox()
    {
        KPqxMesh *lMesh = ColladaBoxMesh(mScene);
        // The former node is taken out of the root before it is destroyed. Without this a test
        // that loops over cases would write all its boxes into one document.
        if (mBox) {
            mScene->GetRootNode()->RemoveChild(mBox);
            mBox->Destroy();
        }
        mBox = KPqxNode::Create(mScene, "Box");
        mScene->GetRootNode()->AddChild(mBox);
        mBox->SetNodeAttribute(lMesh);
        return lMesh;
    }
    static void ExpectSnippets(const std::string &pText, const std::vector<std::string> &pSnippets)
    {
        // The whole text goes into the message, and the check is not fatal, so one run reports
        // every snippet that is absent.
        for (const std::string &lSnippet : pSnippets)
            EXPECT_NE(pText.find(lSnippet), std::string::npos) << lSnippet << "\n" << pText;
    }
    /// The text of the first element of the name after the position.
    static std::string ElementText(const std::string &pText, const std::string &pName, size_t pFrom = 0)
    {
        // Only a tag without attributes matches, so "<p>" is not mistaken for "<param" or
        // "<polylist".
        const size_t lOpen = pText.find("<" + pName + ">", pFrom);
        if (lOpen == std::string::npos)
            return "";
        // The 2 stands for the two angle brackets: the content of "<p>" starts three characters
        // after its opening.
        const size_t lStart = lOpen + pName.size() + 2;
        return pText.substr(lStart, pText.find("</" + pName + ">", lStart) - lStart);
    }

    // Null until the first AddBox, which then has nothing to remove.
    KPqxNode *mBox = nullptr;
};

TEST_F(PqxColladaWriterGeometry, TheBoxGoesOutWithItsSourcesAndComesBack)
{
    const KPqxMesh *lMesh = AddBox();
    const std::string lText = WriteScene();
    // The snippets carry line breaks and indentation, so they check nesting and order of the
    // elements as well as their attributes.
    ExpectSnippets(lText, {
        "<geometry id=\"Box-lib\" name=\"BoxMesh\">\n      <mesh>\n        <source id=\"Box-POSITION\">",
        "<source id=\"Box-Normal0\">",
        "<source id=\"Box-UV0\">",
        "<vertices id=\"Box-VERTEX\">\n          <input semantic=\"POSITION\" source=\"#Box-POSITION\"/>\n"
        "        </vertices>",
        "<polylist count=\"6\">\n          <input semantic=\"VERTEX\" offset=\"0\" source=\"#Box-VERTEX\"/>\n"
        "          <input semantic=\"NORMAL\" offset=\"1\" source=\"#Box-Normal0\"/>\n"
        "          <input semantic=\"TEXCOORD\" offset=\"2\" set=\"0\" source=\"#Box-UV0\"/>\n"
        "          <vcount>4 4 4 4 4 4 </vcount>",
        "<instance_geometry url=\"#Box-lib\"/>",
    });
    const std::string lP = ElementText(lText, "p");
    // Each corner gives a point, a normal and a UV index, in the order of the input offsets. The
    // first quad is 0 0 0, 3 0 1, 2 0 2, 1 0 3; the second starts with point 4, normal 1, UV 0.
    // Finding the text from the end with limit 0 is a test for "starts with".
    EXPECT_EQ(lP.rfind(" 0 0 0 3 0 1 2 0 2 1 0 3 4 1 0", 0), 0u) << lP;
    // A blank stands before every number, so 6 polygons of 4 corners with 3 indices make 72.
    EXPECT_EQ(std::count(lP.begin(), lP.end(), ' '), 72);
    EXPECT_TRUE(WriteMessages().empty());
    ExpectValidColladaSchema(lText);

    // Read back: the same points, polygons and the normal and UV of every corner.
    ASSERT_TRUE(ReadText(lText));
    KPqxNode *lNode = Find("Box");
    ASSERT_NE(lNode, nullptr);
    const KPqxMesh *lRead = lNode->GetMesh();
    ASSERT_NE(lRead, nullptr);
    // The counts are fatal checks because the loops after them index both meshes up to these
    // numbers.
    ASSERT_EQ(lRead->GetControlPointsCount(), 8);
    for (int c = 0; c < 8; ++c)
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(lRead->GetControlPoints()[c][a], lMesh->GetControlPoints()[c][a], 1e-6);
    ASSERT_EQ(lRead->GetPolygonCount(), 6);
    const KPqxLayer *lLayer = lRead->GetLayer(0);
    ASSERT_NE(lLayer, nullptr);
    ASSERT_NE(lLayer->GetNormals(), nullptr);
    ASSERT_NE(lLayer->GetUVs(), nullptr);
    const KPqxLayer *lWritten = lMesh->GetLayer(0);
    // Runs over all 24 corners and is not reset for a polygon, as GeometryCornerItem expects.
    int k = 0;
    for (int p = 0; p < 6; ++p) {
        ASSERT_EQ(lRead->GetPolygonSize(p), 4);
        for (int v = 0; v < 4; ++v, ++k) {
            EXPECT_EQ(lRead->GetPolygonVertex(p, v), lMesh->GetPolygonVertex(p, v));
            // Both sides are resolved to values before comparing, so the reader may choose another
            // mapping or reference mode than the box had. The small tolerance is for numbers that
            // went through text.
            const KPqxVector4 lNormal = GeometryCornerItem(*lRead, *lLayer->GetNormals(), p, v, k);
            const KPqxVector4 lExpected = GeometryCornerItem(*lMesh, *lWritten->GetNormals(), p, v, k);
            const KPqxVector2 lUV = GeometryCornerItem(*lRead, *lLayer->GetUVs(), p, v, k);
            const KPqxVector2 lExpectedUV = GeometryCornerItem(*lMesh, *lWritten->GetUVs(), p, v, k);
            for (int a = 0; a < 3; ++a)
                EXPECT_NEAR(lNormal[a], lExpected[a], 1e-6) << p << " " << v;
            EXPECT_NEAR(lUV[0], lExpectedUV[0], 1e-6);
            EXPECT_NEAR(lUV[1], lExpectedUV[1], 1e-6);
        }
    }
    ExpectPyColladaLoadsAll();
}

// Colours of every corner, through an index array and directly, read back as they were; the
// reader takes three components of a colour and makes alpha 1, though the writer writes four.
TEST_F(PqxColladaWriterGeometry, ColoursOfEveryCornerComeBack)
{
    for (const auto lReference : {KPqxLayerElement::eINDEX_TO_DIRECT, KPqxLayerElement::eDIRECT}) {
        SCOPED_TRACE(lReference);
        KPqxMesh *lMesh = AddBox();
        auto *lColors = KPqxLayerElementVertexColor::Create(lMesh, "");
        lColors->SetMappingMode(KPqxLayerElement::eBY_POLYGON_VERTEX);
        lColors->SetReferenceMode(lReference);
        // Direct mode needs a colour for each of the 24 corners; with an index array five colours
        // are shared by all of them.
        const int lItems = lReference == KPqxLayerElement::eDIRECT ? 24 : 5;
        // Red and green change with i, so a colour at the wrong corner is noticed. Alpha runs from
        // 0.5 to 0.73 at most and is never 1, so the 1 read back cannot be the value that was
        // sent.
        for (int i = 0; i < lItems; ++i)
            lColors->GetDirectArray().Add(KPqxColor(i / 24.0, 1.0 - i / 48.0, 0.25, 0.5 + i / 100.0));
        // Steps of 3 modulo 5 give 0, 3, 1, 4, 2 and then start over, so all five colours are used
        // and the index differs from the corner number.
        if (lReference != KPqxLayerElement::eDIRECT)
            for (int k = 0; k < 24; ++k)
                lColors->GetIndexArray().Add((k * 3) % lItems);
        lMesh->GetLayer(0)->SetVertexColors(lColors);

        const std::string lText = WriteScene();
        // Shows that alpha is declared in the written source, which the colours read back could
        // not tell.
        EXPECT_NE(lText.find("<param name=\"A\" type=\"double\"/>"), std::string::npos) << lText;
        ASSERT_TRUE(ReadText(lText));
        ASSERT_NE(Find("Box"), nullptr);
        const KPqxMesh *lRead = Find("Box")->GetMesh();
        ASSERT_NE(lRead, nullptr);
        ASSERT_EQ(lRead->GetPolygonCount(), 6);
        ASSERT_NE(lRead->GetLayer(0), nullptr);
        const KPqxLayerElementVertexColor *lReadColors = lRead->GetLayer(0)->GetVertexColors();
        ASSERT_NE(lReadColors, nullptr);
        for (int p = 0, k = 0; p < 6; ++p)
            for (int v = 0; v < 4; ++v, ++k) {
                const KPqxColor lBack = GeometryCornerItem(*lRead, *lReadColors, p, v, k);
                const KPqxColor lSent = GeometryCornerItem(*lMesh, *lColors, p, v, k);
                EXPECT_NEAR(lBack.mRed, lSent.mRed, 1e-6) << p << " " << v;
                EXPECT_NEAR(lBack.mGreen, lSent.mGreen, 1e-6);
                EXPECT_NEAR(lBack.mBlue, lSent.mBlue, 1e-6);
                EXPECT_DOUBLE_EQ(lBack.mAlpha, 1.0);
            }
        // The next case writes its own box alone.
        KPqxNode *lReadBox = Find("Box");
        mScene->GetRootNode()->RemoveChild(lReadBox);
        lReadBox->Destroy();
        // With mBox null the next AddBox skips its removal and only creates a new node.
        mBox = nullptr;
    }
}

// The counting handlers for the time of one write, inside a test of another fixture.
struct GeometryWriteMemory : CountingMemory
{
    // GoogleTest leaves TestBody pure virtual, so a fixture needs one before an object of it can
    // be made by hand; here it has nothing to do.
    void TestBody() override {}
};

// A polygon list whose text cannot be had is an error, not an empty list.
TEST_F(PqxColladaWriterGeometry, APolygonListWithoutMemoryIsAnError)
{
    // The box is made before the counting handlers are in place; the inner block then limits them
    // to the write alone, and the messages are read after they are gone.
    AddBox();
    std::string lText;
    {
        const GeometryWriteMemory lMemory;
        // The box's list: 72 indices below 100, each with its blank, and the terminator.
        Counts().mFailSize = 72 * 3 + 1;
        lText = WriteScene();
    }
    const std::vector<std::string> lMessages = WriteMessages();
    // Looks for the one message among all, so further messages of the failed write do not matter.
    EXPECT_NE(std::find(lMessages.begin(), lMessages.end(), "ERROR: Could not write the polygons of Box"),
              lMessages.end())
        << ::testing::PrintToString(lMessages);
}

// Each case changes a fresh box and names the snippets, the start of the index list and the
// complete messages expected. The unchanged box has one normal a polygon and four UVs, both
// reached through index arrays, and gives " 0 0 0 3 0 1 2 0 2 1 0 3 4 1 0".
TEST_F(PqxColladaWriterGeometry, LayerMappingsGiveTheirInputsAndIndices)
{
    struct MappingCase
    {
        const char *mName;
        std::function<void(KPqxMesh &)> mChange;
        std::vector<std::string> mSnippets;
        std::string mIndexStart;
        std::vector<std::string> mMessages;
    };
    const auto lNormals = [](KPqxMesh &m) { return m.GetLayer(0)->GetNormals(); };
    const MappingCase lCases[] = {
        {"by control point",
         [&](KPqxMesh &m) {
             // One normal a control point belongs to the vertices, so the normals leave the
             // polygon list and the UVs move up to offset 1. Each corner then has two numbers: 0
             // 0, 3 1, 2 2, 1 3. Two normals are added to the six there are, to make one for each
             // of the 8 points.
             lNormals(m)->SetMappingMode(KPqxLayerElement::eBY_VERTICE);
             lNormals(m)->SetReferenceMode(KPqxLayerElement::eDIRECT);
             lNormals(m)->GetDirectArray().Add(KPqxVector4(0, 0, 1));
             lNormals(m)->GetDirectArray().Add(KPqxVector4(0, 1, 0));
         },
         {"<input semantic=\"NORMAL\" source=\"#Box-Normal0\"/>\n        </vertices>",
          "<input semantic=\"TEXCOORD\" offset=\"1\" set=\"0\" source=\"#Box-UV0\"/>"},
         " 0 0 3 1 2 2 1 3",
         {}},
        {"normals direct by corner",
         [&](KPqxMesh &m) {
             // Filled from 6 to 24 normals, one a corner. The normal index is then the running
             // corner number, so the fifth corner reads 4 4 0 where the unchanged box has 4 1 0.
             lNormals(m)->SetReferenceMode(KPqxLayerElement::eDIRECT);
             for (int k = 6; k < 24; ++k)
                 lNormals(m)->GetDirectArray().Add(KPqxVector4(0, 0, 1));
         },
         {},
         " 0 0 0 3 1 1 2 2 2 1 3 3 4 4 0",
         {}},
        {"UVs direct by corner",
         [](KPqxMesh &m) {
             // The same for UVs, which start at four: the fifth corner's UV index is 4 and no
             // longer 0.
             m.GetLayer(0)->GetUVs()->SetReferenceMode(KPqxLayerElement::eDIRECT);
             for (int k = 4; k < 24; ++k)
                 m.GetLayer(0)->GetUVs()->GetDirectArray().Add(KPqxVector2(k / 24.0, 0.5));
         },
         {},
         " 0 0 0 3 0 1 2 0 2 1 0 3 4 1 4",
         {}},
        {"normals by polygon",
         [&](KPqxMesh &m) {
             // The six normals already fit the six polygons, so none are added. The index is the
             // polygon's number, 0 for the first four corners and 1 from the fifth on.
             lNormals(m)->SetMappingMode(KPqxLayerElement::eBY_POLYGON);
             lNormals(m)->SetReferenceMode(KPqxLayerElement::eDIRECT);
         },
         {},
         " 0 0 0 3 0 1 2 0 2 1 0 3 4 1 0 5 1 1",
         {}},
        {"normals by edge",
         [&](KPqxMesh &m) { lNormals(m)->SetMappingMode(KPqxLayerElement::eBY_EDGE); },
         {},
         " 0 0 0 3 0 1 2 0 2 1 0 3 4 0 0",
         {"Warning: layer element type not supported for normals: 4"}},
        {"colours in a second layer",
         [](KPqxMesh &m) {
             // Colours in the second layer become set 1 at offset 3, so a corner has four numbers.
             // The colour index is the running corner: 0 0 0 0, 3 0 1 1, 2 0 2 2.
             auto *lColors = KPqxLayerElementVertexColor::Create(&m, "");
             lColors->SetMappingMode(KPqxLayerElement::eBY_POLYGON_VERTEX);
             lColors->SetReferenceMode(KPqxLayerElement::eDIRECT);
             for (int k = 0; k < 24; ++k)
                 lColors->GetDirectArray().Add(KPqxColor(k / 24.0, 0.5, 0.25, 1.0));
             m.GetLayer(m.CreateLayer())->SetVertexColors(lColors);
         },
         {"<source id=\"Box-VERTEX_COLOR1\">",
          "<input semantic=\"COLOR\" offset=\"3\" set=\"1\" source=\"#Box-VERTEX_COLOR1\"/>"},
         " 0 0 0 0 3 0 1 1 2 0 2 2",
         {}},
        {"polygon groups",
         [](KPqxMesh &m) { m.GetLayer(0)->SetPolygonGroups(KPqxLayerElementPolygonGroup::Create(&m, "")); },
         {},
         " 0 0 0 3 0 1",
         {"Warning: Polygon groups are not supported (node Box)"}},
    };
    // AddBox replaces the box each time, so the changes of one case do not reach the next.
    for (const MappingCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        KPqxMesh *lMesh = AddBox();
        lCase.mChange(*lMesh);
        const std::string lText = WriteScene();
        ExpectSnippets(lText, lCase.mSnippets);
        const std::string lP = ElementText(lText, "p");
        // For normals by edge the corners keep three numbers, with 0 as the normal index: the
        // fifth corner is 4 0 0, not 4 1 0, so the UV offsets still hold.
        EXPECT_EQ(lP.rfind(lCase.mIndexStart, 0), 0u) << lP;
        // The full list is compared, so a case that expects no message fails on any warning.
        EXPECT_EQ(WriteMessages(), lCase.mMessages);
        ExpectValidColladaSchema(lText);
    }
    ExpectPyColladaLoadsAll();
}

TEST_F(PqxColladaWriterGeometry, PolygonSetsHoldThePolygonsOfTheirMaterial)
{
    KPqxMesh *lMesh = AddBox();
    // With two materials, polygons 1 and 5 are red by index 0, and 0, 2 and 4 are blue by index 1.
    // Polygon 3 names material 7, which does not exist, and joins red, which makes three polygons
    // in each set.
    SetColladaPolygonMaterials(*lMesh, {1, 0, 1, 7, 1, 0});
    mBox->AddMaterial(KPqxSurfacePhong::Create(mScene, "red"));
    mBox->AddMaterial(KPqxSurfacePhong::Create(mScene, "blue"));
    const std::string lText = WriteScene();
    // A polygon without a valid material goes to the first set.
    ExpectSnippets(lText, {
        "<polylist count=\"3\" material=\"red\">",
        "<polylist count=\"3\" material=\"blue\">",
        "<instance_geometry url=\"#Box-lib\">\n          <bind_material>\n            <technique_common>\n"
        "              <instance_material symbol=\"red\" target=\"#red\"/>\n"
        "              <instance_material symbol=\"blue\" target=\"#blue\"/>",
    });
    // Searching from the red set's attribute makes ElementText return that set's lists and not
    // those of an element before it.
    const size_t lRed = lText.find("material=\"red\"");
    EXPECT_EQ(ElementText(lText, "vcount", lRed), "4 4 4 ");
    // Polygon 1 gives 4 1 0 to 7 1 3, and polygon 3 follows directly with 1 3 0. Indices still
    // point into the sources shared by the whole mesh; they are not renumbered for a set.
    EXPECT_EQ(ElementText(lText, "p", lRed).rfind(" 4 1 0 5 1 1 6 1 2 7 1 3 1 3 0", 0), 0u);
    ExpectValidColladaSchema(lText);

    // The polygons of both sets read back as the whole mesh.
    ASSERT_TRUE(ReadText(lText));
    ASSERT_NE(Find("Box"), nullptr);
    ASSERT_NE(Find("Box")->GetMesh(), nullptr);
    EXPECT_EQ(Find("Box")->GetMesh()->GetPolygonCount(), 6);
    ExpectPyColladaLoadsAll();
}

TEST_F(PqxColladaWriterGeometry, TrianglesAndNodesWithoutMesh)
{
    AddBox();
    ASSERT_TRUE(mSettings->SetBoolProp(KPqxWriterCollada::cTriangulateOption, true));
    const std::string lText = WriteScene();
    ExpectSnippets(lText, {"<triangles count=\"12\">"});
    // Triangles have a fixed corner count, so no "vcount" is written for them.
    EXPECT_EQ(lText.find("<vcount>"), std::string::npos);
    ASSERT_NE(mBox->GetMesh(), nullptr);
    // Writing with the option on changes the mesh in the scene too, from 6 quads to 12 triangles.
    // A test that needs the original polygons has to read them before WriteScene.
    EXPECT_EQ(mBox->GetMesh()->GetPolygonCount(), 12);
    const std::string lP = ElementText(lText, "p");
    EXPECT_EQ(std::count(lP.begin(), lP.end(), ' '), 12 * 3 * 3);
    ExpectValidColladaSchema(lText);
    ExpectPyColladaLoadsAll();

    KPqxNode *lEmpty = KPqxNode::Create(mScene, "n");
    lEmpty->SetNodeAttribute(KPqxNull::Create(mScene, "n"));
    mNotification->InitAccumulator();
    // The node has an attribute, but not a mesh. WriteMesh is called directly and must return null
    // with an error.
    EXPECT_EQ(mWriter->WriteMesh(lEmpty), nullptr);
    EXPECT_EQ(WriteMessages(), std::vector<std::string>{"ERROR: Could not get mesh for node n"});
}

TEST_F(PqxColladaWriterGeometry, MorphTargetsAreWrittenOnceEachAfterTheNodes)
{
    KPqxMesh *lTarget = PqxCubeMesh(mScene, "smile");
    // The same target is queued twice under one id, to see that it is written once. The first
    // write has no mesh node, so there is no geometry library to take the target; that is an error
    // and nothing of it reaches the text.
    mWriter->mQueuedTargets = {{"smile-lib", lTarget}, {"smile-lib", lTarget}};
    const std::string lNoLibrary = WriteScene();
    EXPECT_EQ(WriteMessages(), std::vector<std::string>{"ERROR: Could not find geometry library"});
    EXPECT_EQ(lNoLibrary.find("smile"), std::string::npos);

    AddBox();
    // The queue is not filled again, so this write shows that its entries outlast the failed one.
    const std::string lText = WriteScene();
    EXPECT_TRUE(WriteMessages().empty());
    ExpectSnippets(lText, {"<geometry id=\"smile-lib\" name=\"smileMesh\">", "<source id=\"smile-POSITION\">",
                           "<vertices id=\"smile-VERTEX\">", "source=\"#smile-VERTEX\""});
    size_t lGeometries = 0;
    // Going on from at + 1 steps past the match just counted; starting at the same place would
    // find it for ever.
    for (size_t at = lText.find("id=\"smile-lib\""); at != std::string::npos; at = lText.find("id=\"smile-lib\"", at + 1))
        ++lGeometries;
    EXPECT_EQ(lGeometries, 1u);
    ExpectValidColladaSchema(lText);
    // Entries stay in the queue after a write, with plain pointers to the mesh, so the test takes
    // them out itself.
    mWriter->mQueuedTargets.clear();
}

} // namespace pqx_collada_writer_geometry_test
