// The COLLADA geometry reader: the primitives and their inputs as polygons and layer elements,
// the per-point data of "vertices", lines, the messages of bad meshes, shared and further
// geometry instances, a geometry's own unit, and index lists that name what is not there.
#include "DaeNodeReadingFixture.h"

#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElementArray.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNurbsCurve.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pqx_collada_reader_geometry_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

// Eight positions, three normals and four UVs, and a "vertices" of the positions only.
const char *const cGeometrySources =
    "<source id=\"g-p\"><float_array id=\"g-pa\" count=\"24\">0 0 0 1 0 0 1 1 0 0 1 0 0 0 1 1 0 1 1 1 1 0 1 1"
    "</float_array><technique_common><accessor source=\"#g-pa\" count=\"8\" stride=\"3\"/></technique_common></source>"
    "<source id=\"g-n\"><float_array id=\"g-na\" count=\"9\">0 0 1 0 1 0 1 0 0</float_array>"
    "<technique_common><accessor source=\"#g-na\" count=\"3\" stride=\"3\"/></technique_common></source>"
    "<source id=\"g-t\"><float_array id=\"g-ta\" count=\"8\">0 0 1 0 1 1 0 1</float_array>"
    "<technique_common><accessor source=\"#g-ta\" count=\"4\" stride=\"2\"/></technique_common></source>";
// POSITION alone here, so a per-point normal, colour or UV set appears only when a test passes its
// own "vertices". Primitives name this id, "g-v", as the source of their VERTEX input, not the
// position source itself.
const char *const cGeometryVertices = "<vertices id=\"g-v\"><input semantic=\"POSITION\" source=\"#g-p\"/></vertices>";

// The default scene: one node instancing geometry "g". The tests find the result through the
// node's COLLADA id "n", so the id has to stay in step with the calls of MeshOf("n").
const char *const cOneInstance = "<node id=\"n\"><instance_geometry url=\"#g\"/></node>";

// Each test wraps primitives into a small document, reads it with ReadMesh and then looks at the
// node attribute and at Messages(). The static helpers flatten SDK arrays into plain vectors, so
// that one EXPECT_EQ compares a whole array and prints it in full when it differs.
class PqxColladaReaderGeometry : public DaeNodeReadingFixture
{
protected:
    /// A document of geometry "g" of the sources above, the vertices and the mesh content, and
    /// of the nodes.
    bool ReadMesh(const std::string &pMesh, const std::string &pNodes = cOneInstance,
                  const std::string &pVertices = cGeometryVertices, const std::string &pGeometryExtra = "")
    {
        // pGeometryExtra lands before the mesh as a direct child of the geometry, which is where a
        // geometry's own asset or an unknown element has to stand. Sources and vertices come ahead
        // of the primitives that refer to them by id.
        return ReadNodes(pNodes, "<library_geometries><geometry id=\"g\" name=\"g\">" + pGeometryExtra + "<mesh>" +
                                     cGeometrySources + pVertices + pMesh + "</mesh></geometry></library_geometries>");
    }
    // The result is null both when no node has the id and when the node's attribute is not a mesh,
    // so a null check here covers a refused geometry. Tests look the mesh up again after each new
    // read.
    KPqxMesh *MeshOf(const char *pNode) const
    {
        KPqxNode *lNode = FindByColladaId(pNode);
        return lNode ? KPqxCast<KPqxMesh>(lNode->GetNodeAttribute()) : nullptr;
    }
    // Copies an index array item by item in array order, so a comparison also checks the count of
    // items.
    static std::vector<int> Items(const KPqxLayerElementArrayTemplate<int> &pArray)
    {
        std::vector<int> lItems;
        for (int i = 0; i < pArray.GetCount(); ++i)
            lItems.push_back(pArray.GetAt(i));
        return lItems;
    }
    // One entry per polygon, in mesh order. Together with Corners it describes the topology: sizes
    // {4, 3} with corners 0 to 6 mean a quad 0 1 2 3 followed by a triangle 4 5 6.
    static std::vector<int> PolygonSizes(const KPqxMesh *pMesh)
    {
        std::vector<int> lSizes;
        for (int i = 0; i < pMesh->GetPolygonCount(); ++i)
            lSizes.push_back(pMesh->GetPolygonSize(i));
        return lSizes;
    }
    static std::vector<int> Corners(const KPqxMesh *pMesh)
    {
        // The corners of all polygons come as one run without boundaries between them. The end
        // pointer is built from the polygon vertex count, which is the sum of the polygon sizes
        // and not the number of control points.
        return std::vector<int>(pMesh->GetPolygonVertices(), pMesh->GetPolygonVertices() + pMesh->GetPolygonVertexCount());
    }
    /// The index array of a layer element mapped by polygon vertex through indices; "none" when
    /// the layer or element is missing and "modes" when it is mapped otherwise.
    static std::vector<int> PolygonVertexIndices(const KPqxLayerElement *pElement)
    {
        // One-item vectors of negative marker values stand for the two failures. They differ from
        // any index list the tests expect, and a failed comparison then shows which of the two
        // happened.
        if (!pElement)
            return {-100};
        if (pElement->GetMappingMode() != KPqxLayerElement::eBY_POLYGON_VERTEX ||
            pElement->GetReferenceMode() != KPqxLayerElement::eINDEX_TO_DIRECT)
            return {-200};
        return Items(pElement->GetIndexArray());
    }
};

// Every case goes through the same checks: no messages, all eight control points, the polygon
// sizes and corners, the layer count, and the indices of normals and UVs in layer 0.
TEST_F(PqxColladaReaderGeometry, PrimitivesBecomePolygonsWithTheirLayerElements)
{
    // Equals what PolygonVertexIndices returns for a null element, so a case with cNone demands
    // that layer 0 has no such element at all.
    const std::vector<int> cNone{-100};
    struct PrimitiveCase
    {
        const char *mLabel;
        std::string mPrimitives;
        std::vector<int> mSizes;
        std::vector<int> mCorners;
        // The number of layers in the mesh, not of UV sets. A single UV input of set 2 gives 3,
        // because layers 0 and 1 exist below it.
        int mLayers;
        std::vector<int> mNormalIndices;
        std::vector<int> mUVIndices;
    };
    // With offsets 0, 1 and 2, three numbers of "p" make one corner. In "0 0 0 1 0 1 2 0 2" the
    // corners are points 0 1 2, the normals 0 0 0 and the UVs 0 1 2.
    const std::string lTriangleInputs =
        "<input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/><input semantic=\"NORMAL\" source=\"#g-n\" offset=\"1\"/>"
        "<input semantic=\"TEXCOORD\" source=\"#g-t\" offset=\"2\" set=\"0\"/>";
    const std::string lVertexOnly = "<input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/>";
    // Index lists are stepped by the largest offset plus one, whatever the order of the inputs.
    // With the vertex at offset 1, "0 0 0 1 0 2" is normals 0 0 0 and points 0 1 2. UVs present in
    // just one of two primitives give no element, as the other triangle has no indices for it. The
    // TANGENT indices of 9 lie beyond the three items of their source, yet cause no message
    // because that input is not read.
    const PrimitiveCase lCases[] = {
        {"triangles with normals and UVs", "<triangles count=\"2\">" + lTriangleInputs +
                                               "<p>0 0 0 1 0 1 2 0 2  0 1 0 2 1 2 3 2 3</p></triangles>",
         {3, 3}, {0, 1, 2, 0, 2, 3}, 1, {0, 0, 0, 1, 1, 2}, {0, 1, 2, 0, 2, 3}},
        {"the vertex at offset 1",
         "<triangles count=\"2\"><input semantic=\"VERTEX\" source=\"#g-v\" offset=\"1\"/>"
         "<input semantic=\"NORMAL\" source=\"#g-n\" offset=\"0\"/><p>0 0 0 1 0 2  1 0 1 2 2 3</p></triangles>",
         {3, 3}, {0, 1, 2, 0, 2, 3}, 1, {0, 0, 0, 1, 1, 2}, cNone},
        {"polylist of a quad and a triangle",
         "<polylist count=\"2\">" + lVertexOnly + "<vcount>4 3</vcount><p>0 1 2 3 4 5 6</p></polylist>", {4, 3},
         {0, 1, 2, 3, 4, 5, 6}, 1, cNone, cNone},
        {"polygons of two p",
         "<polygons count=\"2\">" + lVertexOnly + "<p>0 1 2 3</p><p>4 5 6</p></polygons>", {4, 3},
         {0, 1, 2, 3, 4, 5, 6}, 1, cNone, cNone},
        {"a UV set 2",
         "<triangles count=\"1\">" + lVertexOnly +
             "<input semantic=\"TEXCOORD\" source=\"#g-t\" offset=\"1\" set=\"2\"/><p>0 0 1 1 2 2</p></triangles>",
         {3}, {0, 1, 2}, 3, cNone, cNone},
        {"UVs in one of two primitives",
         "<triangles count=\"1\">" + lVertexOnly +
             "<input semantic=\"TEXCOORD\" source=\"#g-t\" offset=\"1\"/><p>0 3 1 3 2 3</p></triangles>"
             "<triangles count=\"1\">" + lVertexOnly + "<p>4 5 6</p></triangles>",
         {3, 3}, {0, 1, 2, 4, 5, 6}, 1, cNone, cNone},
        {"a TANGENT input is stepped over",
         "<triangles count=\"1\">" + lVertexOnly +
             "<input semantic=\"TANGENT\" source=\"#g-n\" offset=\"1\"/><p>0 9 1 9 2 9</p></triangles>",
         {3}, {0, 1, 2}, 1, cNone, cNone},
    };
    for (const PrimitiveCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mLabel);
        ASSERT_TRUE(ReadMesh(lCase.mPrimitives));
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        const KPqxMesh *lMesh = MeshOf("n");
        ASSERT_NE(lMesh, nullptr);
        // All positions of the source become control points, also those no polygon uses: the cases
        // touch seven at most, but eight are expected.
        EXPECT_EQ(lMesh->GetControlPointsCount(), 8);
        EXPECT_EQ(PolygonSizes(lMesh), lCase.mSizes);
        EXPECT_EQ(Corners(lMesh), lCase.mCorners);
        EXPECT_EQ(lMesh->GetLayerCount(), lCase.mLayers);
        KPqxLayer *lLayer0 = lMesh->GetLayer(0);
        ASSERT_NE(lLayer0, nullptr);
        EXPECT_EQ(PolygonVertexIndices(lLayer0->GetNormals()), lCase.mNormalIndices);
        EXPECT_EQ(PolygonVertexIndices(lLayer0->GetUVs()), lCase.mUVIndices);
        // Applies to the case of UV set 2. Its UVs sit in layer 2 with their indices intact, and
        // layer 1 exists without UVs.
        if (lCase.mLayers == 3) {
            EXPECT_EQ(PolygonVertexIndices(lMesh->GetLayer(2)->GetUVs()), (std::vector<int>{0, 1, 2}));
            EXPECT_EQ(lMesh->GetLayer(1)->GetUVs(), nullptr);
        }
    }
    // The UVs hold their source's values, two to an item.
    ASSERT_TRUE(ReadMesh("<triangles count=\"2\">" + lTriangleInputs + "<p>0 0 0 1 0 1 2 0 2  0 1 0 2 1 2 3 2 3</p></triangles>"));
    const KPqxLayerElementUV *lUVs = MeshOf("n")->GetLayer(0)->GetUVs();
    // Eight floats at a stride of 2 make four items. Item 2 takes the floats at positions 4 and 5
    // of "0 0 1 0 1 1 0 1", which is (1, 1).
    ASSERT_EQ(lUVs->GetDirectArray().GetCount(), 4);
    EXPECT_EQ(lUVs->GetDirectArray().GetAt(2), KPqxVector2(1.0, 1.0));
}

// Inputs inside "vertices" have no offset or indices of their own: their item i belongs to point
// i. That is why the elements here are expected by control point and direct, unlike those made
// from the inputs of a primitive.
TEST_F(PqxColladaReaderGeometry, VerticesGiveControlPointsAndPerPointElements)
{
    // The mesh brings its own "vertices" with id "v", so the last argument is empty to leave out
    // the shared one. The triangle 0 1 0 uses a point twice and is still taken without a message.
    ASSERT_TRUE(ReadMesh(
        "<source id=\"p\"><float_array id=\"pa\" count=\"6\">1 2 3 4 5 6</float_array>"
        "<technique_common><accessor source=\"#pa\" count=\"2\" stride=\"3\"/></technique_common></source>"
        "<source id=\"c\"><float_array id=\"ca\" count=\"6\">0.1 0.2 0.3 0.4 0.5 0.6</float_array>"
        "<technique_common><accessor source=\"#ca\" count=\"2\" stride=\"3\"/></technique_common></source>"
        "<source id=\"t\"><float_array id=\"ta\" count=\"4\">0.5 0.25 1 0</float_array>"
        "<technique_common><accessor source=\"#ta\" count=\"2\" stride=\"2\"/></technique_common></source>"
        "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/><input semantic=\"NORMAL\" source=\"#c\"/>"
        "<input semantic=\"COLOR\" source=\"#c\"/><input semantic=\"TEXCOORD\" source=\"#t\"/></vertices>"
        "<polygons count=\"1\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>0 1 0</p></polygons>",
        cOneInstance, ""));
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    const KPqxMesh *lMesh = MeshOf("n");
    ASSERT_NE(lMesh, nullptr);
    ASSERT_EQ(lMesh->GetControlPointsCount(), 2);
    // Values 3 to 5 of the position source form point 1. The source has three components per
    // point, and the fourth is expected as 1.
    EXPECT_EQ(lMesh->GetControlPoints()[1], KPqxVector4(4.0, 5.0, 6.0, 1.0));
    const KPqxLayer *lLayer = lMesh->GetLayer(0);
    // The per-point UVs are looked up with argument 14, whereas UVs from a primitive's input of
    // set 0 are found by GetUVs() without an argument.
    const KPqxLayerElement *lElements[] = {lLayer->GetNormals(), lLayer->GetVertexColors(), lLayer->GetUVs(14)};
    for (const KPqxLayerElement *lElement : lElements) {
        ASSERT_NE(lElement, nullptr);
        EXPECT_EQ(lElement->GetMappingMode(), KPqxLayerElement::eBY_VERTICE);
        EXPECT_EQ(lElement->GetReferenceMode(), KPqxLayerElement::eDIRECT);
    }
    // Normals and colours share source "c", so the same six floats have to arrive in both
    // elements. Item 1 is the second triple, with a fourth component of 1.
    EXPECT_EQ(lLayer->GetNormals()->GetDirectArray().GetAt(1), KPqxVector4(0.4, 0.5, 0.6, 1.0));
    const KPqxColor lColor = lLayer->GetVertexColors()->GetDirectArray().GetAt(0);
    EXPECT_DOUBLE_EQ(lColor.mRed, 0.1);
    EXPECT_DOUBLE_EQ(lColor.mBlue, 0.3);
    // The colour source has three components, so the alpha is not in the document and has to be
    // filled in as 1.
    EXPECT_DOUBLE_EQ(lColor.mAlpha, 1.0);
    EXPECT_EQ(lLayer->GetUVs(14)->GetDirectArray().GetAt(0), KPqxVector2(0.5, 0.25));
}

// Separates two outcomes: problems that drop an input or some polygons but leave a mesh, and
// problems that leave the node without one. A reader change that moves a case from one group to
// the other shows up in mMeshMade.
TEST_F(PqxColladaReaderGeometry, BadMeshesAreReportedAndRefused)
{
    const std::string lVertexOnly = "<input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/>";
    struct BadCase
    {
        const char *mLabel;
        std::string mMesh;
        std::vector<std::string> mMessages;
        bool mMeshMade;
        std::vector<int> mSizes;
        // Has to stay the last member: the cases are aggregate initialisers, and those that leave
        // it out get the shared "vertices" through this default.
        std::string mVertices = cGeometryVertices;
    };
    // For "indices outside their sources" the list holds five triangles under a count of 4, and
    // the expectations account for all five. The first is kept; the others fail on point 8 of 0 to
    // 7, normal 3 of 0 to 2, normal -1, and "x", which is no number. A bad offset refuses the
    // whole mesh, while an unsupported set costs only that input. A missing count refuses the mesh
    // silently, and a "p" that runs out of indices is not reported either.
    const BadCase lCases[] = {
        {"a BINORMAL in vertices", "<triangles count=\"1\">" + lVertexOnly + "<p>0 1 2</p></triangles>",
         {"ERROR: BINORMAL not supported in vertices element"}, true, {3},
         "<vertices id=\"g-v\"><input semantic=\"POSITION\" source=\"#g-p\"/>"
         "<input semantic=\"BINORMAL\" source=\"#g-n\"/></vertices>"},
        {"a source outside the mesh",
         "<triangles count=\"1\">" + lVertexOnly + "<input semantic=\"NORMAL\" source=\"#m-n\" offset=\"1\"/>"
         "<p>0 0 1 0 2 0</p></triangles>",
         {"ERROR: source \"m-n\" not found as <source> for <input>"}, false, {}},
        {"no VERTEX input",
         "<triangles count=\"1\"><input semantic=\"NORMAL\" source=\"#g-n\" offset=\"0\"/><p>0 1 2</p></triangles>",
         {"ERROR: No vertices defined in mesh g"}, false, {}},
        {"no count", "<triangles>" + lVertexOnly + "<p>0 1 2</p></triangles>", {}, false, {}},
        {"indices outside their sources",
         "<triangles count=\"4\">" + lVertexOnly + "<input semantic=\"NORMAL\" source=\"#g-n\" offset=\"1\"/>"
         "<p>0 0 1 0 2 0  0 0 1 0 8 0  0 0 1 0 2 3  0 -1 1 0 2 0  0 x 1 0 2 0</p></triangles>",
         {"ERROR: Mesh g: 4 polygons with indices outside their sources were dropped."}, true, {3}},
        {"a huge offset",
         "<triangles count=\"1\">" + lVertexOnly + "<input semantic=\"NORMAL\" source=\"#g-n\" offset=\"2000000000\"/>"
         "<p>0 1 2</p></triangles>",
         {"ERROR: Invalid input offset in mesh g"}, false, {}},
        {"a negative offset",
         "<triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#g-v\" offset=\"-1\"/><p>0 1 2</p></triangles>",
         {"ERROR: Invalid input offset in mesh g"}, false, {}},
        {"a set beyond the layers made",
         "<triangles count=\"1\">" + lVertexOnly + "<input semantic=\"TEXCOORD\" source=\"#g-t\" offset=\"1\" set=\"100000\"/>"
         "<p>0 0 1 0 2 0</p></triangles>",
         {"ERROR: Input set 100000 is not supported (mesh g)"}, true, {3}},
        {"p ending inside polygons",
         "<triangles count=\"2\">" + lVertexOnly + "<p>0 1 2 3 4</p></triangles>"
         "<polylist count=\"3\">" + lVertexOnly + "<vcount>3 4 3 3</vcount><p>0 1 2 3 4 5</p></polylist>",
         {}, true, {3, 3, 3}},
    };
    for (const BadCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mLabel);
        ASSERT_TRUE(ReadMesh(lCase.mMesh, cOneInstance, lCase.mVertices));
        // The whole list is compared, so an additional message fails the case as well, and
        // messages of an earlier case may not carry over into this one.
        EXPECT_EQ(Messages(), lCase.mMessages);
        const KPqxMesh *lMesh = MeshOf("n");
        // Asserted rather than expected, so that the sizes are only looked at when the presence of
        // the mesh matches the case.
        ASSERT_EQ(lMesh != nullptr, lCase.mMeshMade);
        if (lMesh) {
            EXPECT_EQ(PolygonSizes(lMesh), lCase.mSizes);
        }
    }
    // Kept polygons keep their own layer indices: the dropped ones take theirs with them.
    ASSERT_TRUE(ReadMesh("<triangles count=\"2\">" + lVertexOnly + "<input semantic=\"NORMAL\" source=\"#g-n\" offset=\"1\"/>"
                         "<p>0 0 1 0 9 0  3 2 4 2 5 1</p></triangles>"));
    // Point 9 does not exist, so the first triangle goes. The second has the pairs 3 2, 4 2 and 5
    // 1, which leaves normals 2 2 1. Had the dropped triangle's indices stayed, the array would
    // start with 0 0 0 and each kept corner would read a wrong normal.
    EXPECT_EQ(PolygonVertexIndices(MeshOf("n")->GetLayer(0)->GetNormals()), (std::vector<int>{2, 2, 1}));
}

TEST_F(PqxColladaReaderGeometry, AFailedGeometryIsReadAgainAtEachInstance)
{
    // Both nodes name the same geometry, which gives the reader the chance to reuse a result from
    // the first instance when it comes to the second.
    const std::string lTwoNodes = "<node id=\"a\"><instance_geometry url=\"#g\"/></node>"
                                  "<node id=\"b\"><instance_geometry url=\"#g\"/></node>";
    ASSERT_TRUE(ReadMesh("<triangles><input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/><p>0 1 2</p></triangles>",
                         lTwoNodes, cGeometryVertices, "<spline/>"));
    // The triangles lack a count, which makes the mesh fail without a message of its own. The only
    // message is about the unknown element, and it is expected once even though two instances ask
    // for the geometry.
    EXPECT_EQ(Messages(), std::vector<std::string>{"Warning: Unrecognized <geometry> element: spline"});
    // Each instance made a mesh of its own reading, and neither kept it.
    int lMeshes = 0;
    // Meshes are counted among the scene's members and not through nodes, because a refused mesh
    // is no node's attribute and could not be found that way.
    for (int i = 0; i < mScene->GetMemberCount(); ++i)
        lMeshes += KPqxCast<KPqxMesh>(mScene->GetMember(i)) ? 1 : 0;
    EXPECT_EQ(lMeshes, 2);
    EXPECT_EQ(MeshOf("a"), nullptr);
    EXPECT_EQ(MeshOf("b"), nullptr);
}

TEST_F(PqxColladaReaderGeometry, InstancesShareTheirGeometryAndFurtherOnesGetChildNodes)
{
    const std::string lTriangle =
        "<triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/><p>0 1 2</p></triangles>";
    ASSERT_TRUE(ReadMesh(lTriangle, "<node id=\"a\"><instance_geometry url=\"#g\"/></node>"
                                    "<node id=\"b\"><instance_geometry url=\"#g\"/></node>"));
    // This check has to come first: without it, two null results would pass as a shared mesh.
    ASSERT_NE(MeshOf("a"), nullptr);
    EXPECT_EQ(MeshOf("a"), MeshOf("b"));

    ASSERT_TRUE(ReadNodes("<node id=\"a\"><instance_geometry url=\"#g\"/><instance_geometry url=\"#h\"/></node>",
                          "<library_geometries><geometry id=\"g\"><mesh>" + std::string(cGeometrySources) +
                              cGeometryVertices + lTriangle + "</mesh></geometry><geometry id=\"h\" name=\"second\"><mesh>" +
                              cGeometrySources + cGeometryVertices + lTriangle + "</mesh></geometry></library_geometries>"));
    // The first instance fills the attribute of node "a" itself. The second, "#h", becomes the
    // attribute of a child node, which takes the geometry's name "second".
    KPqxNode *lNode = FindByColladaId("a");
    ASSERT_NE(MeshOf("a"), nullptr);
    ASSERT_EQ(lNode->GetChildCount(), 1);
    KPqxNode *lChild = lNode->GetChild(0);
    EXPECT_STREQ(lChild->GetName(), "second");
    ASSERT_NE(KPqxCast<KPqxMesh>(lChild->GetNodeAttribute()), nullptr);
    // Both geometries have identical content, but they are separate elements and so must give
    // separate meshes. Sharing goes by the geometry, not by equal data.
    EXPECT_NE(lChild->GetNodeAttribute(), lNode->GetNodeAttribute());

    // A geometry in centimetres inside a document in metres: points scaled, normals not.
    ASSERT_TRUE(ReadNodes(cOneInstance, "<asset><unit meter=\"1\"/></asset><library_geometries><geometry id=\"g\">"
                                        "<asset><unit meter=\"0.01\"/></asset><mesh>" + std::string(cGeometrySources) +
                                            cGeometryVertices +
                                            "<triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/>"
                                            "<input semantic=\"NORMAL\" source=\"#g-n\" offset=\"1\"/><p>1 2 6 2 2 2</p>"
                                            "</triangles></mesh></geometry></library_geometries>"));
    const KPqxMesh *lScaled = MeshOf("n");
    ASSERT_NE(lScaled, nullptr);
    // Point 6 is (1, 1, 1). A unit of 0.01 inside a document unit of 1 gives a factor of 0.01 / 1,
    // so its coordinates become 0.01, while the fourth component has to stay 1.
    const KPqxVector4 lPoint = lScaled->GetControlPoints()[6];
    EXPECT_DOUBLE_EQ(lPoint[0], 0.01);
    EXPECT_DOUBLE_EQ(lPoint[2], 0.01);
    EXPECT_DOUBLE_EQ(lPoint[3], 1.0);
    // Normals are directions, so the unit must not shorten them: item 2 keeps the (1, 0, 0) of its
    // source.
    EXPECT_EQ(lScaled->GetLayer(0)->GetNormals()->GetDirectArray().GetAt(2), KPqxVector4(1.0, 0.0, 0.0, 1.0));
}

// A line is stored as a run of point indices plus a list of end points. The end points are
// positions in that run, not point numbers, which is what the expected values below show.
TEST_F(PqxColladaReaderGeometry, LinesAndLineStripsBecomeLines)
{
    // The counterpart of MeshOf for lines: null when the node is missing or its attribute is
    // something else, such as a mesh.
    const auto LineOf = [this](const char *pNode) {
        KPqxNode *lNode = FindByColladaId(pNode);
        return lNode ? KPqxCast<KPqxLine>(lNode->GetNodeAttribute()) : nullptr;
    };
    const auto Points = [](const KPqxLine *pLine) {
        std::vector<int> lPoints;
        for (int i = 0; i < pLine->GetIndexArraySize(); ++i)
            lPoints.push_back(pLine->GetPointIndexAt(i));
        return lPoints;
    };
    // Each entry is the position in the index array of the last point of one line, so the next
    // line starts one position later.
    const auto Ends = [](const KPqxLine *pLine) {
        std::vector<int> lEnds;
        for (int i = 0; i < pLine->GetEndPointCount(); ++i)
            lEnds.push_back(pLine->GetEndPointAt(i));
        return lEnds;
    };
    ASSERT_TRUE(ReadMesh("<lines count=\"3\"><input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/>"
                         "<p>0 1 1 2 5 6</p></lines>"));
    const KPqxLine *lLine = LineOf("n");
    ASSERT_NE(lLine, nullptr);
    EXPECT_EQ(lLine->GetControlPointsCount(), 8);
    // The segments are 0-1, 1-2 and 5-6. The second starts where the first ends, so the two join
    // into 0 1 2 and point 1 is stored once. 5-6 starts a new line, which puts the ends at
    // positions 2 and 4.
    EXPECT_EQ(Points(lLine), (std::vector<int>{0, 1, 2, 5, 6}));
    EXPECT_EQ(Ends(lLine), (std::vector<int>{2, 4}));

    ASSERT_TRUE(ReadMesh("<linestrips count=\"2\"><input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/>"
                         "<input semantic=\"NORMAL\" source=\"#g-n\" offset=\"1\"/>"
                         "<p>0 0 1 0 2 0</p><p>3 1 4 1 99 1</p></linestrips>"));
    lLine = LineOf("n");
    ASSERT_NE(lLine, nullptr);
    EXPECT_EQ(Points(lLine), (std::vector<int>{0, 1, 2, 3, 4})) << "an index of no point is not taken";
    // The normal input makes a pair of each point, so the second strip is 3 4 99. Unlike a
    // polygon, which is dropped whole, the strip loses just point 99 of the eight and goes on as 3
    // 4, ending at position 4.
    EXPECT_EQ(Ends(lLine), (std::vector<int>{2, 4}));

    // Colours and UVs of a line's points go into a layer 0 made for them.
    ASSERT_TRUE(ReadMesh("<linestrips count=\"1\"><input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/><p>0 1</p>"
                         "</linestrips>",
                         cOneInstance,
                         "<vertices id=\"g-v\"><input semantic=\"POSITION\" source=\"#g-p\"/>"
                         "<input semantic=\"COLOR\" source=\"#g-n\"/><input semantic=\"TEXCOORD\" source=\"#g-t\"/></vertices>"));
    lLine = LineOf("n");
    ASSERT_NE(lLine, nullptr);
    // The primitive itself has no input besides VERTEX, so this layer can only stem from the
    // inputs in "vertices".
    ASSERT_EQ(lLine->GetLayerCount(), 1);
    EXPECT_NE(lLine->GetLayer(0)->GetVertexColors(), nullptr);
    EXPECT_NE(lLine->GetLayer(0)->GetUVs(14), nullptr);
}

TEST_F(PqxColladaReaderGeometry, IndexListsBeyondTenMegabytesRead)
{
    // Two million triangles' worth of text in one "p", though most name nothing.
    std::string lIndices;
    // Reserving more than the final length avoids repeated copying of a string that grows in steps
    // of seven characters. The loop stops at 11,000,002 characters, and the last three indices
    // bring it to 11,000,007.
    lIndices.reserve(12'000'000);
    lIndices += "0 1 2 ";
    while (lIndices.size() < 11'000'000)
        lIndices += "123456 ";
    lIndices += "3 4 5";
    ASSERT_TRUE(ReadMesh("<polygons count=\"2\"><input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/><p>0 1 2</p>"
                         "<p>" + lIndices + "</p></polygons>"));
    const KPqxMesh *lMesh = MeshOf("n");
    ASSERT_NE(lMesh, nullptr);
    // The long "p" is a single polygon of about 1.57 million corners. Its valid indices at both
    // ends do not save it: one index out of range drops the polygon, and it counts once in the
    // message however many of its indices are bad.
    EXPECT_EQ(PolygonSizes(lMesh), std::vector<int>{3});
    EXPECT_EQ(Messages(), std::vector<std::string>{"ERROR: Mesh g: 1 polygons with indices outside their sources were dropped."});
}

// The expectations here depend on the content of two files on disk, so a change to either file has
// to be matched below.
TEST_F(PqxColladaReaderGeometry, FixtureFilesReadWithTheirGeometries)
{
    ASSERT_TRUE(ReadFixtureFile("geometry_primitives.dae"));
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    const KPqxMesh *lQuad = MeshOf("quad-node");
    ASSERT_NE(lQuad, nullptr);
    EXPECT_EQ(PolygonSizes(lQuad), (std::vector<int>{3, 3, 4, 3, 4}));
    // Two nodes of the file instance one geometry and must hold the very same mesh object, as in
    // the test of shared instances.
    EXPECT_EQ(MeshOf("quad-again"), lQuad);
    EXPECT_DOUBLE_EQ(lQuad->GetControlPoints()[2][1], 0.01);
    EXPECT_EQ(lQuad->GetLayerCount(), 1) << "UVs of set 1 in one primitive of three";
    // The node's own attribute is already the mesh, so the line it also has comes as the attribute
    // of a child node.
    KPqxNode *lQuadNode = FindByColladaId("quad-node");
    ASSERT_EQ(lQuadNode->GetChildCount(), 1);
    EXPECT_NE(KPqxCast<KPqxLine>(lQuadNode->GetChild(0)->GetNodeAttribute()), nullptr);
    const KPqxLine *lStrips = KPqxCast<KPqxLine>(FindByColladaId("strip-node")->GetNodeAttribute());
    ASSERT_NE(lStrips, nullptr);
    EXPECT_EQ(lStrips->GetEndPointCount(), 2);

    ASSERT_TRUE(ReadFixtureFile("geometry_bad_indices.dae"));
    // Two geometries fail differently: "outside" loses one polygon but keeps its mesh, while "far"
    // is refused because of its offset, so its node ends up without a mesh.
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "ERROR: Mesh outside: 1 polygons with indices outside their sources were dropped.",
                              "ERROR: Invalid input offset in mesh far"}));
    const KPqxMesh *lOutside = MeshOf("outside-node");
    ASSERT_NE(lOutside, nullptr);
    // The normals are in one primitive of two: their indices are not read, nor checked.
    EXPECT_EQ(Corners(lOutside), (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(MeshOf("far-node"), nullptr);
}

} // namespace pqx_collada_reader_geometry_test
