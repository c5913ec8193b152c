// Geometry written by the version-7 writer, read back by the native version-7 reader and the
// test tree: a large mesh with its layer elements, a NURBS surface, a curve and a line keep
// every array, in each variant and both versions; the version-6 writer's whole files keep them
// through the version-6 reader.
#include "GeometryWriterFixture.h"
#include "Writer6Fixture.h"

#include "fileio/KPqxImporter.h"
#include "geometry/KPqxMaterials.h"
#include "readers/KPqxReaderNative6.h"
#include "readers/KPqxReaderNative7.h"
#include "scene/KPqxNurbsCurve.h"
#include "scene/KPqxNurbsSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0::test::read_write_geometry {

namespace {

// Builds a scene with a mesh, a NURBS surface, a curve and a line, writes it, reads it back and
// compares the arrays before and after. BuildGeometry fills mScene, RoundTripFind fetches a
// geometry by class and name from either scene, and RoundTripArraysOf flattens it into plain
// vectors that RoundTripExpectEqual compares. The version-7 test also checks the written file
// through the test tree, which separates writer errors from reader errors. Another test damages a
// compressed array and checks that the loss stays confined to it. The source scene has to stay
// alive and unchanged while the files are compared with it.
constexpr int cRoundTripSide = 100;

// Copies the items out one by one, so that two arrays can be compared with the vector's own
// operator== and printed when they differ.
template <typename T>
std::vector<T> RoundTripItems(KPqxLayerElementArrayTemplate<T> &pArray)
{
    std::vector<T> lItems;
    for (int i = 0; i < pArray.GetCount(); ++i)
        lItems.push_back(pArray.GetAt(i));
    return lItems;
}

// Keeps the first pTuple components of each vector, at most 4. Normals are passed with 3, so their
// fourth component takes no part in the comparison.
std::vector<double> RoundTripDoubles(const std::vector<KPqxVector4> &pItems, int pTuple)
{
    std::vector<double> lValues;
    for (const KPqxVector4 &lItem : pItems)
        for (int i = 0; i < pTuple; ++i)
            lValues.push_back(lItem.GetAt(i));
    return lValues;
}

/// Every array of a geometry that the round trip compares, flattened.
struct RoundTripArrays
{
    // Three values per point for meshes and lines, four for the NURBS kinds.
    std::vector<double> mPoints;
    // Plain control point indices, four per quad, without any mark for the end of a polygon.
    std::vector<int> mPolygonVertices;
    std::vector<double> mNormals;
    // One entry per UV set, where set l is taken from layer l; two values per UV.
    std::vector<double> mUVs[2];
    std::vector<int> mUVIndices[2];
    // Positions in the node's material list, one per polygon, not the materials themselves.
    std::vector<int> mMaterials;
    std::vector<int> mSmoothing;
    std::vector<double> mColors;
    // One value per edge, in the order of the mesh's edge list.
    std::vector<double> mCreases;

};

// Values are compared exactly, without a tolerance. Arrays that are empty on both sides count as
// equal, so a test has to make sure itself that the written side holds something.
void RoundTripExpectEqual(const RoundTripArrays &pRead, const RoundTripArrays &pWritten)
{
    EXPECT_EQ(pRead.mPoints, pWritten.mPoints);
    EXPECT_EQ(pRead.mPolygonVertices, pWritten.mPolygonVertices);
    EXPECT_EQ(pRead.mNormals, pWritten.mNormals);
    for (int l = 0; l < 2; ++l) {
        EXPECT_EQ(pRead.mUVs[l], pWritten.mUVs[l]) << "UV set " << l;
        EXPECT_EQ(pRead.mUVIndices[l], pWritten.mUVIndices[l]) << "UV set " << l;
    }
    EXPECT_EQ(pRead.mMaterials, pWritten.mMaterials);
    EXPECT_EQ(pRead.mSmoothing, pWritten.mSmoothing);
    EXPECT_EQ(pRead.mColors, pWritten.mColors);
    EXPECT_EQ(pRead.mCreases, pWritten.mCreases);
}

// Flattens points for any geometry and layer elements for meshes only. An element that is missing
// leaves its vector empty, so a reader that drops one shows up as a difference in
// RoundTripExpectEqual instead of a crash.
RoundTripArrays RoundTripArraysOf(const KPqxGeometryBase &pGeometry)
{
    RoundTripArrays lArrays;
    // Meshes and lines keep x, y and z of their points; NURBS kinds their weights too.
    const int lTuple = pGeometry.Is(KPqxMesh::ClassId) || pGeometry.Is(KPqxLine::ClassId) ? 3 : 4;
    for (int i = 0; i < pGeometry.GetControlPointsCount(); ++i)
        for (int c = 0; c < lTuple; ++c)
            lArrays.mPoints.push_back(pGeometry.GetControlPoints()[i].GetAt(c));
    const auto *lMesh = KPqxCast<KPqxMesh>(&pGeometry);
    const KPqxLayer *lLayer = pGeometry.GetLayerCount() > 0 ? pGeometry.GetLayer(0) : nullptr;
    // NURBS kinds, lines and meshes without a layer end here with just their points.
    if (!lMesh || !lLayer)
        return lArrays;
    lArrays.mPolygonVertices.assign(lMesh->GetPolygonVertices(),
                                    lMesh->GetPolygonVertices() + lMesh->GetPolygonVertexCount());
    if (KPqxLayerElementNormal *lNormals = lLayer->GetNormals())
        lArrays.mNormals = RoundTripDoubles(
            RoundTripItems(static_cast<KPqxLayerElementArrayTemplate<KPqxVector4> &>(lNormals->GetDirectArray())), 3);
    // Bounded by the layer count as well, since a mesh read back without its second layer has no
    // layer 1 to ask.
    for (int l = 0; l < 2 && l < pGeometry.GetLayerCount(); ++l)
        if (KPqxLayerElementUV *lUVs = pGeometry.GetLayer(l)->GetUVs()) {
            for (const KPqxVector2 &lUV :
                 RoundTripItems(static_cast<KPqxLayerElementArrayTemplate<KPqxVector2> &>(lUVs->GetDirectArray())))
                lArrays.mUVs[l].insert(lArrays.mUVs[l].end(), {lUV.GetAt(0), lUV.GetAt(1)});
            // Direct values and indices are kept apart and not resolved. A file that gives the
            // same UV at each corner through another indexing would still count as different.
            lArrays.mUVIndices[l] = RoundTripItems(lUVs->GetIndexArray());
        }
    if (KPqxLayerElementMaterial *lMaterials = lLayer->GetMaterials())
        lArrays.mMaterials = RoundTripItems(lMaterials->GetIndexArray());
    if (KPqxLayerElementSmoothing *lSmoothing = lLayer->GetSmoothing())
        lArrays.mSmoothing =
            RoundTripItems(static_cast<KPqxLayerElementArrayTemplate<int> &>(lSmoothing->GetDirectArray()));
    if (KPqxLayerElementVertexColor *lColors = lLayer->GetVertexColors())
        for (const KPqxColor &lColor :
             RoundTripItems(static_cast<KPqxLayerElementArrayTemplate<KPqxColor> &>(lColors->GetDirectArray())))
            lArrays.mColors.insert(lArrays.mColors.end(),
                                   {lColor.mRed, lColor.mGreen, lColor.mBlue, lColor.mAlpha});
    if (KPqxLayerElementCrease *lCreases = lLayer->GetEdgeCrease())
        lArrays.mCreases =
            RoundTripItems(static_cast<KPqxLayerElementArrayTemplate<double> &>(lCreases->GetDirectArray()));
    return lArrays;
}

// Returns the first object of the class with that name, or null. The cast is unchecked, so pClass
// must be a geometry class, as it is for the mesh, NURBS surface, curve and line ids passed here.
KPqxGeometryBase *RoundTripFind(KPqxDocument &pDocument, const KPqxClassId &pClass, const char *pName)
{
    for (int i = 0; i < pDocument.RootProperty.GetSrcObjectCountOfClass(pClass); ++i) {
        KPqxObject *lObject = pDocument.RootProperty.GetSrcObjectOfClass(pClass, i);
        if (std::string(lObject->GetName()) == pName)
            return static_cast<KPqxGeometryBase *>(lObject);
    }
    return nullptr;
}

} // namespace

// Adds the reading side to the geometry writer fixture. The importer and its settings live as long
// as the fixture, and the readers that the tests create borrow the importer.
class PqxReadWriteGeometryRoundTrip : public GeometryWriterFixture
{
protected:
    PqxReadWriteGeometryRoundTrip()
        : mImporter(KPqxImporter::Create(mManager, "importer"))
        , mImportSettings(KPqxIOSettings::Create(mManager, "IOSRoot"))
    {
        mImporter->SetIOSettings(mImportSettings);
    }
    ~PqxReadWriteGeometryRoundTrip() override
    {
        // The importer goes first because it has been given the settings object.
        mImporter->Destroy();
        mImportSettings->Destroy();
    }

    /// A grid of quads with normals by point, two UV sets, materials by polygon, smoothing by
    /// polygon, colours by point and edge creases; a NURBS surface, a curve and a line.
    void BuildGeometry(int n = cRoundTripSide)
    {
        std::vector<std::vector<int>> lQuads;
        KPqxMesh *lMesh = KPqxMesh::Create(mScene, "grid");
        lMesh->InitControlPoints((n + 1) * (n + 1));
        // Point i lies at column i % (n + 1) and row i / (n + 1). With n = 100, point 205 is (3,
        // 2, 205/1024). Dividing by a power of two keeps z exact in binary, which the comparison
        // without tolerance needs.
        for (int i = 0; i < (n + 1) * (n + 1); ++i)
            lMesh->SetControlPointAt(KPqxVector4(i % (n + 1), i / (n + 1), i / 1024.0), i);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                lMesh->BeginPolygon();
                // The corners run around the quad. With n = 100 the first one is 0, 1, 102, 101.
                for (const int v : {y * (n + 1) + x, y * (n + 1) + x + 1, (y + 1) * (n + 1) + x + 1,
                                    (y + 1) * (n + 1) + x})
                    lMesh->AddPolygon(v);
                lMesh->EndPolygon();
            }
        KPqxNode *lNode = KPqxNode::Create(mScene, "gridNode");
        lNode->SetNodeAttribute(lMesh);
        mScene->GetRootNode()->AddChild(lNode);
        // The order matters: red becomes material 0 and blue material 1, and the material indices
        // below refer to these positions.
        lNode->AddMaterial(KPqxSurfacePhong::Create(mScene, "red"));
        lNode->AddMaterial(KPqxSurfacePhong::Create(mScene, "blue"));
        // A layer holds one UV set here, so the second set needs a second layer.
        while (lMesh->GetLayerCount() < 2)
            lMesh->CreateLayer();
        KPqxLayer *lLayer = lMesh->GetLayer(0);
        using Element = KPqxLayerElement;
        auto *lNormals = static_cast<KPqxLayerElementNormal *>(lLayer->CreateLayerElementOfType(Element::eNORMAL));
        lNormals->SetMappingMode(Element::eBY_VERTICE);
        // One normal per control point, each with another y, so that a shifted or reordered array
        // cannot compare equal.
        for (int i = 0; i < lMesh->GetControlPointsCount(); ++i)
            lNormals->GetDirectArray().Add(KPqxVector4(0.0, i / 1024.0, 1.0, 0.0));
        for (int l = 0; l < 2; ++l) {
            // The type is the one of diffuse textures; the true argument makes the layer create
            // its UV element for it, which the cast relies on.
            auto *lUVs = static_cast<KPqxLayerElementUV *>(
                lMesh->GetLayer(l)->CreateLayerElementOfType(Element::eDIFFUSE_TEXTURES, true));
            lUVs->SetName(l == 0 ? "map1" : "map2");
            lUVs->SetMappingMode(Element::eBY_POLYGON_VERTEX);
            lUVs->SetReferenceMode(Element::eINDEX_TO_DIRECT);
            // One UV per control point, so the polygon's control point indices can serve as UV
            // indices below. The second set is shifted by 1 in v, so mixing up the two sets
            // changes the values.
            for (int i = 0; i < lMesh->GetControlPointsCount(); ++i)
                lUVs->GetDirectArray().Add(KPqxVector2((i % (n + 1)) / 128.0, (i / (n + 1)) / 128.0 + l));
            for (int i = 0; i < lMesh->GetPolygonVertexCount(); ++i)
                lUVs->GetIndexArray().Add(lMesh->GetPolygonVertices()[i]);
        }
        auto *lMaterials = static_cast<KPqxLayerElementMaterial *>(lLayer->CreateLayerElementOfType(Element::eMATERIAL));
        lMaterials->SetMappingMode(Element::eBY_POLYGON);
        lMaterials->SetReferenceMode(Element::eINDEX_TO_DIRECT);
        auto *lSmoothing =
            static_cast<KPqxLayerElementSmoothing *>(lLayer->CreateLayerElementOfType(Element::eSMOOTHING));
        lSmoothing->SetMappingMode(Element::eBY_POLYGON);
        // Materials repeat every 2 polygons and smoothing every 3, so the two arrays differ:
        // polygon 5 gets material 1 and smoothing 2.
        for (int p = 0; p < lMesh->GetPolygonCount(); ++p) {
            lMaterials->GetIndexArray().Add(p % 2);
            lSmoothing->GetDirectArray().Add(p % 3);
        }
        auto *lColors =
            static_cast<KPqxLayerElementVertexColor *>(lLayer->CreateLayerElementOfType(Element::eVERTEX_COLOR));
        lColors->SetMappingMode(Element::eBY_VERTICE);
        for (int i = 0; i < lMesh->GetControlPointsCount(); ++i)
            lColors->GetDirectArray().Add(KPqxColor(0.5, (i % 7) / 8.0, 0.25, 1.0));
        // Has to run before the creases are filled, because they are mapped by edge and their loop
        // runs up to GetEdgeCount.
        lMesh->BuildEdges();
        auto *lCreases = static_cast<KPqxLayerElementCrease *>(lLayer->CreateLayerElementOfType(Element::eEDGE_CREASE));
        lCreases->SetMappingMode(Element::eBY_EDGE);
        for (int e = 0; e < lMesh->GetEdgeCount(); ++e)
            lCreases->GetDirectArray().Add((e % 5) * 0.25);

        KPqxNurbsSurface *lSurface = KPqxNurbsSurface::Create(mScene, "sheet");
        lSurface->SetOrder(3, 3);
        // 4 by 5 points make the 20 that the loop sets, with the first direction running fastest:
        // point 6 is at (2, 1).
        lSurface->InitControlPoints(4, KPqxNurbsSurface::eOpen, 5, KPqxNurbsSurface::eOpen);
        for (int i = 0; i < 20; ++i)
            lSurface->SetControlPointAt(KPqxVector4(i % 4, i / 4, 0.5 * i, 1.0), i);
        KPqxNurbsCurve *lCurve = KPqxNurbsCurve::Create(mScene, "path");
        lCurve->SetOrder(4);
        // An open curve has as many knots as points plus order, here 6 + 4 = 10, which the test
        // checks after reading.
        lCurve->InitControlPoints(6, KPqxNurbsCurve::eOpen);
        for (int i = 0; i < 6; ++i)
            lCurve->SetControlPointAt(KPqxVector4(i, i * i, 0.0, 1.0), i);
        KPqxLine *lLine = KPqxLine::Create(mScene, "wire");
        lLine->InitControlPoints(3);
        for (int i = 0; i < 3; ++i) {
            lLine->SetControlPointAt(KPqxVector4(i, 1.0, 2.0), i);
            // The flag on the last index closes the line, so the three indices form one line with
            // a single end point.
            lLine->AddPointIndex(i, i == 2);
        }
        // The list type is spelled out because the three pointers have different types and only
        // share this base; a bare braced list would not compile.
        for (KPqxNodeAttribute *lAttribute : std::initializer_list<KPqxNodeAttribute *>{lSurface, lCurve, lLine}) {
            KPqxNode *lHolder = KPqxNode::Create(mScene, (std::string(lAttribute->GetName()) + "Node").c_str());
            lHolder->SetNodeAttribute(lAttribute);
            mScene->GetRootNode()->AddChild(lHolder);
        }
    }

    KPqxImporter *mImporter;
    KPqxIOSettings *mImportSettings;
};

TEST_F(PqxReadWriteGeometryRoundTrip, EveryArrayOfEveryGeometryReadsBackInEachVariantAndVersion)
{
    // With the default side of 100 the grid has 101 * 101 = 10201 points, 10000 quads and 40000
    // polygon corners.
    BuildGeometry();
    const auto *lGrid = static_cast<const KPqxMesh *>(RoundTripFind(*mScene, KPqxMesh::ClassId, "grid"));
    ASSERT_EQ(lGrid->GetPolygonCount(), cRoundTripSide * cRoundTripSide);
    const RoundTripArrays lGridArrays = RoundTripArraysOf(*lGrid);
    // Together with the crease check this makes sure that the written side holds data, as two
    // empty arrays would compare equal later.
    ASSERT_EQ(lGridArrays.mMaterials.size(), size_t(lGrid->GetPolygonCount()));
    ASSERT_FALSE(lGridArrays.mCreases.empty());
    struct Geometry
    {
        const KPqxClassId *mClass;
        const char *mName;
    };
    const Geometry lGeometries[] = {{&KPqxMesh::ClassId, "grid"},
                                    {&KPqxNurbsSurface::ClassId, "sheet"},
                                    {&KPqxNurbsCurve::ClassId, "path"},
                                    {&KPqxLine::ClassId, "wire"}};
    for (const char *lVersion : {"PQX201100", "PQX201200"}) {
        for (int lVariant = 0; lVariant < 3; ++lVariant) {
            SCOPED_TRACE(std::string(lVersion) + " variant " + std::to_string(lVariant));
            // Writes the file and also returns it parsed by the test tree, so the checks on lTree
            // judge the written content without the reader under test.
            const PqxFileTree lTree = WriteScene(lVariant, lVersion);
            const PqxFileNode *lGridBlock = GeometryOf(lTree, "grid");
            ASSERT_NE(lGridBlock, nullptr);
            // The file marks a polygon's last corner by storing it as -v - 1. The first quad 0, 1,
            // 102, 101 is stored as 0, 1, 102, -102, and -(-102) - 1 gives 101 back. Subtracting 1
            // is what lets index 0 be marked too.
            std::vector<double> lPolygons;
            for (const double v : ArrayOf(lGridBlock, "PolygonVertexIndex"))
                lPolygons.push_back(v < 0 ? -v - 1 : v);
            EXPECT_EQ(lPolygons, std::vector<double>(lGridArrays.mPolygonVertices.begin(),
                                                     lGridArrays.mPolygonVertices.end()));
            EXPECT_EQ(ArrayOf(lGridBlock, "LayerElementNormal/Normals"), lGridArrays.mNormals);
            EXPECT_EQ(ArrayOf(lGridBlock, "LayerElementUV[1]/UV"), lGridArrays.mUVs[1]);
            EXPECT_EQ(ArrayOf(lGridBlock, "LayerElementColor/Colors"), lGridArrays.mColors);
            EXPECT_EQ(ArrayOf(lGridBlock, "LayerElementEdgeCrease/EdgeCrease"), lGridArrays.mCreases);

            // Must match the name under which WriteScene has just stored this variant and version.
            const std::string lPath = Path("geometry" + std::to_string(lVariant) + lVersion + ".pqx");
            const Owned<KPqxReaderNative7> lReader(KPqxNew<KPqxReaderNative7>(*mManager, *mImporter, 0));
            ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
            KPqxScene *lRead = NewScene("read");
            EXPECT_TRUE(lReader->Read(lRead)) << lReader->GetLastErrorString();
            for (const Geometry &lGeometry : lGeometries) {
                SCOPED_TRACE(lGeometry.mName);
                // The older layout cannot hold lines; the writer leaves them out.
                if (lGeometry.mClass == &KPqxLine::ClassId && std::string(lVersion) == "PQX201100")
                    continue;
                const KPqxGeometryBase *lBack = RoundTripFind(*lRead, *lGeometry.mClass, lGeometry.mName);
                ASSERT_NE(lBack, nullptr);
                RoundTripExpectEqual(RoundTripArraysOf(*lBack),
                                     RoundTripArraysOf(*RoundTripFind(*mScene, *lGeometry.mClass, lGeometry.mName)));
            }
            const auto *lCurve = static_cast<const KPqxNurbsCurve *>(RoundTripFind(*lRead, KPqxNurbsCurve::ClassId, "path"));
            ASSERT_NE(lCurve, nullptr);
            EXPECT_EQ(lCurve->GetOrder(), 4);
            EXPECT_EQ(lCurve->GetKnotCount(), 10);
            // Null for the older version, whose files hold no line, so the checks are skipped
            // there.
            if (const auto *lLine = static_cast<const KPqxLine *>(RoundTripFind(*lRead, KPqxLine::ClassId, "wire"))) {
                EXPECT_EQ(lLine->GetIndexArraySize(), 3);
                EXPECT_EQ(lLine->GetEndPointCount(), 1);
            }
            // Each of the six combinations reads into a new scene, so nothing found by name can
            // stem from an earlier file.
            lRead->Destroy();
        }
    }
}

TEST_F(PqxReadWriteGeometryRoundTrip, ArraysLargeEnoughToInflateTogetherReadBackAndADamagedOneStaysEmpty)
{
    // A grid whose points, polygon corners, UVs and UV indices are each hundreds of KiB: they
    // are inflated ahead of their reads, several at once. Each must read back exactly; a
    // damaged compressed array must read as none, as when it is inflated at its read.
    constexpr int cSide = 300;
    BuildGeometry(cSide);
    const auto *lGrid = static_cast<const KPqxMesh *>(RoundTripFind(*mScene, KPqxMesh::ClassId, "grid"));
    const RoundTripArrays lWritten = RoundTripArraysOf(*lGrid);
    // Counts the variants in which a compressed array was found and damaged, as the loop skips the
    // others.
    int lDamagedFiles = 0;
    for (int lVariant = 0; lVariant < 3; ++lVariant) {
        SCOPED_TRACE("variant " + std::to_string(lVariant));
        WriteScene(lVariant);
        const std::string lPath = Path("geometry" + std::to_string(lVariant) + "PQX201200.pqx");
        // Used for the intact and the damaged file alike, so the result of Read is not checked;
        // the arrays tell the outcome. They are copied out before the scene is destroyed, and a
        // missing mesh yields empty ones.
        const auto lRead = [&](const std::string &pPath) {
            const Owned<KPqxReaderNative7> lReader(KPqxNew<KPqxReaderNative7>(*mManager, *mImporter, 0));
            EXPECT_TRUE(lReader->FileOpen(pPath.c_str())) << lReader->GetLastErrorString();
            KPqxScene *lScene = NewScene("read");
            lReader->Read(lScene);
            const KPqxGeometryBase *lBack = RoundTripFind(*lScene, KPqxMesh::ClassId, "grid");
            RoundTripArrays lArrays = lBack ? RoundTripArraysOf(*lBack) : RoundTripArrays();
            lScene->Destroy();
            return lArrays;
        };
        RoundTripExpectEqual(lRead(lPath), lWritten);

        // The compressed bytes of the polygon corners of a binary file, one byte turned.
        std::ifstream lIn(lPath, std::ios::binary);
        // The extra parentheses around the first iterator keep the line from being parsed as a
        // function declaration.
        std::string lBytes((std::istreambuf_iterator<char>(lIn)), std::istreambuf_iterator<char>());
        const std::string lName = "PolygonVertexIndex";
        const size_t lAt = lBytes.find(lName);
        // Goes on only if the name is directly followed by an 'i' and the byte at offset 5 after
        // the name is 1. Variants that store the array in another form have no compressed bytes to
        // damage.
        if (lAt == std::string::npos || lBytes[lAt + lName.size()] != 'i' || lBytes[lAt + lName.size() + 5] != 1)
            continue;
        uint32_t lStored = 0;
        // The stored length is taken from offset 9 after the name and the data start at offset 13.
        // The copy goes through memcpy because the position in the file need not be aligned for a
        // 32-bit read.
        std::memcpy(&lStored, lBytes.data() + lAt + lName.size() + 9, 4);
        ASSERT_GT(lStored, 100u);
        // Hits the middle of the data: with 1000 stored bytes that is offset 13 + 500. An
        // exclusive or with a non-zero value is certain to change the byte, and the file keeps its
        // size, so every other position stays valid.
        lBytes[lAt + lName.size() + 13 + lStored / 2] ^= 0x5a;
        const std::string lDamaged = Path("damaged" + std::to_string(lVariant) + ".pqx");
        // The stream is a temporary that is closed at the end of this statement, so the file is
        // complete before it is read.
        std::ofstream(lDamaged, std::ios::binary).write(lBytes.data(), std::streamsize(lBytes.size()));
        ++lDamagedFiles;
        const RoundTripArrays lBack = lRead(lDamaged);
        EXPECT_TRUE(lBack.mPolygonVertices.empty());
        // Points, UVs and UV indices are compressed separately from the corners, so they must come
        // back untouched even though they belong to the same mesh.
        EXPECT_EQ(lBack.mPoints, lWritten.mPoints);
        EXPECT_EQ(lBack.mUVs[0], lWritten.mUVs[0]);
        EXPECT_EQ(lBack.mUVIndices[0], lWritten.mUVIndices[0]);
    }
    // Without this the test would pass unnoticed if every variant had been skipped above.
    EXPECT_GT(lDamagedFiles, 0);
}

TEST_F(PqxReadWriteGeometryRoundTrip, EveryArrayReadsBackFromAWholeVersion6FileInEachMode)
{
    BuildGeometry();
    const auto *lGrid = static_cast<const KPqxMesh *>(RoundTripFind(*mScene, KPqxMesh::ClassId, "grid"));
    ASSERT_EQ(lGrid->GetPolygonCount(), cRoundTripSide * cRoundTripSide);
    for (int lMode = 0; lMode < 3; ++lMode) {
        SCOPED_TRACE("mode " + std::to_string(lMode));
        const std::string lPath = Path("geometry6_" + std::to_string(lMode) + ".pqx");
        // The whole file is written in one step here; there is no check through the test tree, so
        // the comparison covers writer and reader together.
        ASSERT_TRUE(Pqx6WriteFile(*mManager, *mExporter, mScene, lPath, lMode));
        const Owned<KPqxReaderNative6> lReader(KPqxNew<KPqxReaderNative6>(*mManager, *mImporter, 0));
        ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
        KPqxScene *lRead = NewScene("read");
        EXPECT_TRUE(lReader->Read(lRead)) << lReader->GetLastErrorString();
        // This layout has no lines: the writer leaves them out.
        for (const auto &[lClass, lName] : {std::pair{&KPqxMesh::ClassId, "grid"},
                                            std::pair{&KPqxNurbsSurface::ClassId, "sheet"},
                                            std::pair{&KPqxNurbsCurve::ClassId, "path"}}) {
            SCOPED_TRACE(lName);
            const KPqxGeometryBase *lBack = RoundTripFind(*lRead, *lClass, lName);
            ASSERT_NE(lBack, nullptr);
            RoundTripExpectEqual(RoundTripArraysOf(*lBack), RoundTripArraysOf(*RoundTripFind(*mScene, *lClass, lName)));
            // Each geometry is the attribute of its node again.
            const KPqxNode *lNode = static_cast<const KPqxNodeAttribute *>(lBack)->GetNode();
            ASSERT_NE(lNode, nullptr);
            // BuildGeometry hangs every holder node directly below the root, so the hierarchy has
            // to come back as well.
            EXPECT_EQ(lNode->GetParent(), lRead->GetRootNode());
        }
        const KPqxNode *lGridNode = lRead->FindNodeByName("gridNode");
        ASSERT_NE(lGridNode, nullptr);
        // The mesh stores only material positions, so equal indices mean the same materials only
        // if the node has red at 0 and blue at 1 again.
        ASSERT_EQ(lGridNode->GetMaterialCount(), 2);
        EXPECT_STREQ(lGridNode->GetMaterial(0)->GetName(), "red");
        EXPECT_STREQ(lGridNode->GetMaterial(1)->GetName(), "blue");
        lRead->Destroy();
    }
}

} // namespace pqxsdk_2012_0::test::read_write_geometry
