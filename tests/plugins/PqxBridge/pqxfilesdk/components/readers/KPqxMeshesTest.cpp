// Mesh blocks of the three native readers: control points, polygon-vertex indices, edges and
// subdivision settings; blend-shape targets, the version-7 shape object and the version-6
// subdivision object; and a whole version-7 read of a node with its mesh.
#include "GeometryFixture.h"

#include "core/documents/KPqxScene.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxGeometries.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxSubdiv.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

using E = KPqxLayerElement;
using Polygons = std::vector<std::vector<int>>;

// Flattens the mesh into one list of corners per polygon so a whole result compares in a single
// EXPECT_EQ. A mesh without polygons gives an empty list, which is the expected value wherever the
// corners should read as none.
Polygons PolygonsOf(const KPqxMesh &pMesh)
{
    Polygons lPolygons;
    for (int p = 0; p < pMesh.GetPolygonCount(); ++p) {
        lPolygons.emplace_back();
        for (int k = 0; k < pMesh.GetPolygonSize(p); ++k)
            lPolygons.back().push_back(pMesh.GetPolygonVertex(p, k));
    }
    return lPolygons;
}

// Leaves out the fourth component, so a comparison made through this says nothing about w. Tests
// that care about w check it separately.
std::vector<double> XyzOf(const KPqxVector4 &pPoint)
{
    return {pPoint[0], pPoint[1], pPoint[2]};
}

/// The definitions of one model and one geometry, and the objects field for them.
PqxFixtureField &OneMeshNodeObjects(PqxFixtureFile &pFixture)
{
    PqxFixtureField &lDefinitions = pFixture.Field("Definitions");
    lDefinitions.Field("Version").Int(100);
    // Both counts are 1, so a caller has to add exactly one Geometry and one Model record to the
    // returned field for the definitions to stay true.
    lDefinitions.Field("ObjectType").String("Model").Field("Count").Int(1);
    lDefinitions.Field("ObjectType").String("Geometry").Field("Count").Int(1);
    return pFixture.Field("Objects");
}

// Adds nothing to the fixture; it only gives the mesh tests their own suite name, while the shape
// tests further down need helpers of their own.
class PqxMeshes : public GeometryFixture
{
};

// Writes one record per row and reads each back with all three readers, so the same decoding rule
// is held for versions 7, 6 and 5.
TEST_F(PqxMeshes, PolygonVertexIndicesEndPolygonsByTheirComplement)
{
    // The indices as stored, the corners they should decode to, and whether the mesh should then
    // report bad polygons.
    struct Row
    {
        std::vector<int32_t> mIndices;
        Polygons mPolygons;
        bool mBad;
    };
    // A negative value v closes a polygon and stands for corner ~v: -4 gives 3 and -5 gives 4, so
    // the first row splits into a quad and a triangle. The second row has no closing value and
    // still yields its polygon. INT_MIN is the extreme case: its complement is INT_MAX, while
    // negating it would overflow.
    const Row cRows[] = {
        {{0, 1, 2, -4, 3, 2, -5}, {{0, 1, 2, 3}, {3, 2, 4}}, false},
        {{0, 1, 2}, {{0, 1, 2}}, false},
        {{-1}, {{0}}, false},
        {{INT_MIN}, {{INT_MAX}}, false},
        // Indices past the points are kept as read; a repeated point makes a bad polygon.
        {{0, 9, -3}, {{0, 9, 2}}, false},
        {{0, 0, -2}, {{0, 0, 1}}, true},
        {{}, {}, false},
    };
    EachVersion<7, 6, 5>(
        [&](GeometryBlocks &b) {
            // Records are written in the order of cRows, and the read callback uses its record
            // index to pick the row. A record added anywhere but at the matching position would
            // compare against the wrong expectation.
            for (const Row &lRow : cRows) {
                PqxFixtureField &r = b.Record();
                // Five points make index 4 of the first row valid, while 9 and INT_MAX lie past
                // the end.
                b.Doubles(r, "Vertices", {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 2, 2, 2});
                b.Ints(r, "PolygonVertexIndex", lRow.mIndices);
            }
        },
        [&](auto &pReader, KPqxFile &, int pIndex) {
            KPqxMesh *lMesh = NewMesh();
            EXPECT_TRUE(pReader.ReadMesh(lMesh));
            EXPECT_EQ(PolygonsOf(*lMesh), cRows[pIndex].mPolygons);
            EXPECT_EQ(lMesh->HasBadPolygons(), cRows[pIndex].mBad);
            // The point count stays five for every row, so indices out of range neither add nor
            // remove control points.
            EXPECT_EQ(lMesh->GetControlPointsCount(), 5);
        });
}

// The first record carries Smoothness and the other subdivision fields, the second leaves
// Smoothness out. Versions 7 and 6 take the fields only from the first; version 5 takes neither
// these nor the edges from either.
TEST_F(PqxMeshes, VerticesEdgesAndSubdivisionFields)
{
    EachVersion<7, 6, 5>(
        [&](GeometryBlocks &b) {
            PqxFixtureField &r = b.Record();
            // Ten doubles make three whole points; the lone 10 has no y and z and is dropped,
            // hence the expected count of 3.
            b.Doubles(r, "Vertices", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
            // The record has no polygon indices, so the three edges expected in versions 7 and 6
            // do not depend on polygons being present.
            b.Ints(r, "Edges", {0, 5, 9});
            // Files store bools as the integers 0 and 1.
            r.Field("Smoothness").Int(2);
            // A negative level is expected back as 0, not -2. Version 5 also shows 0, but there
            // because the field is not read.
            r.Field("PreviewDivisionLevels").Int(-2);
            r.Field("RenderDivisionLevels").Int(3);
            r.Field("DisplaySubdivisions").Int(1);
            r.Field("BoundaryRule").Int(2);
            r.Field("PreserveBorders").Int(1);
            r.Field("PreserveHardEdges").Int(1);
            r.Field("PropagateEdgeHardness").Int(1);
            // Without Smoothness these two values must be ignored, although both differ from the
            // defaults checked below.
            PqxFixtureField &s = b.Record();
            s.Field("BoundaryRule").Int(2);
            s.Field("PreserveBorders").Int(1);
        },
        [&](auto &pReader, KPqxFile &, int pIndex) {
            // The callback is instantiated once per reader type. Its parameter is a reference, so
            // decay has to strip that before the comparison; otherwise the result would be false
            // for every reader.
            constexpr bool lVersion5 = std::is_same_v<std::decay_t<decltype(pReader)>, KPqxReaderNative5>;
            KPqxMesh *lMesh = NewMesh();
            // 9 differs from the 3 in the file, which tells a field that was read from one that
            // was skipped: 3 means read, 9 means the mesh was left alone.
            lMesh->SetRenderDivisionLevels(9);
            pReader.ReadMesh(lMesh);
            if (pIndex == 1) {
                EXPECT_EQ(lMesh->GetBoundaryRule(), 0) << "no subdivision field without Smoothness";
                EXPECT_FALSE(lMesh->GetPreserveBorders());
                EXPECT_EQ(lMesh->GetRenderDivisionLevels(), 9);
                return;
            }
            // An assertion rather than an expectation, because the lines below access point 2.
            ASSERT_EQ(lMesh->GetControlPointsCount(), 3);
            EXPECT_EQ(XyzOf(lMesh->GetControlPointAt(2)), (std::vector<double>{7, 8, 9}));
            // The file stores three doubles per point, and w is filled with 0 rather than 1.
            EXPECT_EQ(lMesh->GetControlPointAt(2)[3], 0.0);
            EXPECT_EQ(lMesh->GetEdgeCount(), lVersion5 ? 0 : 3);
            EXPECT_EQ(lMesh->GetSmoothness(), lVersion5 ? 0 : 2);
            EXPECT_EQ(lMesh->GetPreviewDivisionLevels(), 0);
            EXPECT_EQ(lMesh->GetRenderDivisionLevels(), lVersion5 ? 9 : 3);
            // The flags are stored as 1, so the expected value is simply whether this reader takes
            // the field at all.
            EXPECT_EQ(lMesh->GetDisplaySubdivisions(), !lVersion5);
            EXPECT_EQ(lMesh->GetBoundaryRule(), lVersion5 ? 0 : 2);
            EXPECT_EQ(lMesh->GetPreserveBorders(), !lVersion5);
            EXPECT_EQ(lMesh->GetPreserveHardEdges(), !lVersion5);
            EXPECT_EQ(lMesh->GetPropagateEdgeHardness(), !lVersion5);
        });
}

// Each record holds an extra property in one of two layouts. The version 7 reader must add it to
// the mesh; the version 6 reader must leave the mesh without it.
TEST_F(PqxMeshes, OnlyVersion7ReadsTheMeshRecordsProperties)
{
    EachVersion<7, 6>(
        [&](GeometryBlocks &b) {
            PqxFixtureField &r = b.Record();
            // The two layouts differ in more than their names: the Properties70 form has four
            // strings before the value, the Properties60 form three.
            if (b.Typed())
                r.Field("Properties70").Field("P").String("Extra").String("double").String("Number").String("").Double(4);
            else
                r.Field("Properties60").Field("Property").String("Extra").String("double").String("").Double(4);
        },
        [&](auto &pReader, KPqxFile &, int) {
            KPqxMesh *lMesh = NewMesh();
            pReader.ReadMesh(lMesh);
            constexpr bool lVersion7 = std::is_same_v<std::decay_t<decltype(pReader)>, KPqxReaderNative7>;
            EXPECT_EQ(lMesh->FindProperty("Extra").IsValid(), lVersion7);
        });
}

// The indices are written as 64-bit integers where the reader expects 32-bit ones. A binary array
// carries its element type and is not converted, so no polygon comes back; text holds plain
// digits, so the same values read as usual.
TEST_F(PqxMeshes, PolygonIndicesOfAnotherElementType)
{
    GeometryBlocks lBlocks(7100);
    // The closing -3 stands for corner 2, which gives the triangle {0, 1, 2} in the text case.
    lBlocks.Record().Field("PolygonVertexIndex").Longs({0, 1, -3});
    for (const bool lBinary : {true, false}) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        ReadBlocks<KPqxReaderNative7>(lBlocks, lBinary, [&](KPqxReaderNative7 &pReader, KPqxFile &, int) {
            KPqxMesh *lMesh = NewMesh();
            pReader.ReadMesh(lMesh);
            EXPECT_EQ(PolygonsOf(*lMesh), (lBinary ? Polygons{} : Polygons{{0, 1, 2}}));
        });
    }
}

// Goes through FileOpen and Read instead of calling ReadMesh directly, so it also covers object
// creation, the connections between objects, and the layer that ties the elements to the mesh.
TEST_F(PqxMeshes, AWholeReadGivesTheNodeItsMesh)
{
    PqxFixtureFile lFixture(7100);
    PqxFixtureField &lObjects = OneMeshNodeObjects(lFixture);
    // 20 is the geometry's id and 10, further down, the model's. The connections refer to the
    // objects by these numbers, so they have to match.
    PqxFixtureField &lMeshRecord = lObjects.Field("Geometry").Long(20).String("Geometry::Quad").String("Mesh");
    lMeshRecord.Field("Vertices").Doubles({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0});
    // -4 closes the quad with corner 3, giving one polygon {0, 1, 2, 3}.
    lMeshRecord.Field("PolygonVertexIndex").Ints({0, 1, 2, -4});
    PqxFixtureField &lNormals = GeometryBlocks::Element(lMeshRecord, "LayerElementNormal", 101, "ByPolygonVertex", "Direct");
    // Mapped by polygon vertex with direct reference, so there is one normal for each of the
    // quad's four corners.
    lNormals.Field("Normals").Doubles({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1});
    PqxFixtureField &lUVs = GeometryBlocks::Element(lMeshRecord, "LayerElementUV", 101, "ByPolygonVertex", "IndexToDirect");
    // The part up to the double colon is dropped on reading, so the name comes back as "map1",
    // just as "Geometry::Quad" becomes "Quad".
    lUVs.Field("Name").String("UVSet::map1");
    lUVs.Field("UV").Doubles({0, 0, 1, 0, 1, 1, 0, 1});
    lUVs.Field("UVIndex").Ints({0, 1, 2, 3});
    PqxFixtureField &lMaterial = GeometryBlocks::Element(lMeshRecord, "LayerElementMaterial", 101, "AllSame", "IndexToDirect");
    // One index is enough, since AllSame applies it to the whole mesh. The file has no material
    // object, and the layer element must be read all the same.
    lMaterial.Field("Materials").Ints({0});
    GeometryBlocks::Layer(lMeshRecord, 0, {{"LayerElementNormal", 0}, {"LayerElementUV", 0}, {"LayerElementMaterial", 0}});
    lObjects.Field("Model").Long(10).String("Model::Quad").String("Mesh").Field("Version").Int(232);
    PqxFixtureField &lConnections = lFixture.Field("Connections");
    // The first id is the child and the second its parent: geometry 20 goes under model 10, and
    // model 10 under 0, the scene's root. The checks on the root's child and its attribute depend
    // on both links.
    lConnections.Field("C").String("OO").Long(20).Long(10);
    lConnections.Field("C").String("OO").Long(10).Long(0);
    for (const bool lBinary : {true, false}) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        std::string lName = "whole";
        // A different suffix for each form keeps the text file from overwriting the binary one.
        lName.append(lBinary ? "b.pqx" : "t.pqx");
        const std::string lPath = Write(lFixture, lBinary, lName);
        Owned<KPqxReaderNative7> lReader = Make<KPqxReaderNative7>();
        ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        ASSERT_TRUE(lReader->Read(lScene)) << lReader->GetLastErrorString();
        ASSERT_EQ(lScene->GetRootNode()->GetChildCount(), 1);
        KPqxNode *lNode = lScene->GetRootNode()->GetChild(0);
        ASSERT_EQ(lNode->GetNodeAttributeCount(), 1);
        // The mesh is reached through the node's attribute, so this also proves that the
        // connection from 20 to 10 was applied.
        KPqxMesh *lMesh = KPqxCast<KPqxMesh>(lNode->GetNodeAttributeByIndex(0));
        ASSERT_NE(lMesh, nullptr);
        EXPECT_STREQ(lMesh->GetName(), "Quad");
        EXPECT_EQ(PolygonsOf(*lMesh), (Polygons{{0, 1, 2, 3}}));
        ASSERT_EQ(lMesh->GetLayerCount(), 1);
        const KPqxLayer *lLayer = lMesh->GetLayer(0);
        // All three elements must be present before the lines below dereference them.
        ASSERT_TRUE(lLayer->GetNormals() && lLayer->GetUVs() && lLayer->GetMaterials());
        EXPECT_EQ(lLayer->GetNormals()->GetDirectArray().GetCount(), 4);
        EXPECT_STREQ(lLayer->GetUVs()->GetName().BufferConst(), "map1");
        EXPECT_EQ(lLayer->GetUVs()->GetIndexArray().GetCount(), 4);
        EXPECT_EQ(lLayer->GetMaterials()->GetMappingMode(), E::eALL_SAME);
        EXPECT_FALSE(lMesh->HasBadPolygons());
    }
}

TEST_F(PqxMeshes, LargeCompressedArraysOfAMeshAndItsLayerElementsReadBackWhileInflatingTogether)
{
    // A strip of quads whose points, corners, normals, UVs and UV indices are each hundreds of
    // KiB of compressed random values: they inflate on threads of their own, the layer
    // elements' from their blocks read ahead, and must read back exactly. A damaged UV array
    // reads as none, as it does when inflated at its read, and leaves the others whole; so do
    // damaged points and normals, which inflate straight into items of four doubles.
    constexpr int cQuads = 40000;
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937 lRandom(272);
    std::uniform_real_distribution<double> lReal(-1.0, 1.0);
    std::vector<double> lPoints, lNormals, lUVs;
    std::vector<int32_t> lCorners, lUVIndex;
    // Two points for each of the 40001 columns of the strip, three doubles each: 80002 points,
    // 240006 values.
    for (int i = 0; i < 2 * (cQuads + 1) * 3; ++i)
        lPoints.push_back(lReal(lRandom));
    // Column q holds points 2q and 2q+1, so neighbouring quads share two points. The last corner
    // is stored as its complement: quad 0 is 0, 1, 3, -3, and -3 decodes to 2.
    for (int q = 0; q < cQuads; ++q)
        lCorners.insert(lCorners.end(), {2 * q, 2 * q + 1, 2 * q + 3, -(2 * q + 2) - 1});
    // One normal and one UV index per corner, 160000 of each.
    for (int c = 0; c < 4 * cQuads; ++c) {
        for (int k = 0; k < 3; ++k)
            lNormals.push_back(lReal(lRandom));
        lUVIndex.push_back(int32_t(lRandom() % 50000u));
    }
    // 50000 pairs, the same number as the modulus used for the indices above, so each index points
    // at an existing pair. Change the two together.
    for (int t = 0; t < 50000 * 2; ++t)
        lUVs.push_back(lReal(lRandom));

    // Writes the whole strip scene and returns its path. A nonzero surplus appends one extra
    // double to the points and the normals. It goes into copies, because lPoints and lNormals are
    // also the expected values later on.
    const auto lWriteStrip = [&](const std::vector<double> &pUVs, const char *pName, double pSurplus = 0.0) {
        std::vector<double> lPointValues = lPoints, lNormalValues = lNormals;
        if (pSurplus != 0.0) {
            lPointValues.push_back(pSurplus);
            lNormalValues.push_back(pSurplus);
        }
        PqxFixtureFile lFixture(7100);
        // Needed by the damaging step below, which looks for arrays stored with encoding 1.
        lFixture.Compressed();
        PqxFixtureField &lObjects = OneMeshNodeObjects(lFixture);
        PqxFixtureField &lMeshRecord = lObjects.Field("Geometry").Long(20).String("Geometry::Strip").String("Mesh");
        lMeshRecord.Field("Vertices").Doubles(lPointValues);
        lMeshRecord.Field("PolygonVertexIndex").Ints(lCorners);
        GeometryBlocks::Element(lMeshRecord, "LayerElementNormal", 101, "ByPolygonVertex", "Direct")
            .Field("Normals")
            .Doubles(lNormalValues);
        PqxFixtureField &lUVElement =
            GeometryBlocks::Element(lMeshRecord, "LayerElementUV", 101, "ByPolygonVertex", "IndexToDirect");
        lUVElement.Field("UV").Doubles(pUVs);
        lUVElement.Field("UVIndex").Ints(lUVIndex);
        GeometryBlocks::Layer(lMeshRecord, 0, {{"LayerElementNormal", 0}, {"LayerElementUV", 0}});
        lObjects.Field("Model").Long(10).String("Model::Strip").String("Mesh").Field("Version").Int(232);
        PqxFixtureField &lConnections = lFixture.Field("Connections");
        lConnections.Field("C").String("OO").Long(20).Long(10);
        lConnections.Field("C").String("OO").Long(10).Long(0);
        // Always the binary form, since the damaged copies are made by patching bytes at computed
        // offsets.
        return Write(lFixture, true, pName);
    };
    const std::string lPath = lWriteStrip(lUVs, "aheadb.pqx");
    // A lone double past the last pair is dropped, whether the pairs are taken over or copied,
    // and so is one past the last point and the last normal.
    std::vector<double> lOddUVs = lUVs;
    // 100001 doubles, which is 50000 pairs and one left over. The expected result stays lUVs
    // without the extra value.
    lOddUVs.push_back(0.5);
    const std::string lOddPath = lWriteStrip(lOddUVs, "aheadodd.pqx", 0.25);

    // A copy of the file with one byte of a compressed array turned: the array of the field of
    // the name and code, its count, encoding and stored size following the code.
    std::ifstream lIn(lPath, std::ios::binary);
    // Stream buffer iterators copy every byte, whitespace included. The extra parentheses around
    // the first argument keep the line from being parsed as a function declaration.
    const std::string lWhole((std::istreambuf_iterator<char>(lIn)), std::istreambuf_iterator<char>());
    const auto lDamagedCopy = [&](const std::string &pName, char pCode, const char *pFile) {
        std::string lBytes = lWhole;
        // The length byte before the name and the type code after it make the match exact:
        // searching for "UV" with 'd' finds neither "UVIndex" nor the end of "LayerElementUV".
        const size_t lAt = lBytes.find(char(pName.size()) + pName + pCode);
        // An expectation, because a fatal assertion cannot be used in a lambda that returns a
        // value. Failure is passed on as an empty path, which the caller asserts on.
        EXPECT_NE(lAt, std::string::npos) << pName;
        if (lAt == std::string::npos)
            return std::string();
        // Skips the length byte, the name and the code: for "UV" that is 4 bytes past the match.
        // From there the count is at 0, the encoding at 4, the stored size at 8 and the data at
        // 12.
        const size_t lCount = lAt + 2 + pName.size();
        EXPECT_EQ(lBytes[lCount + 4], 1) << pName << " is not compressed";
        uint32_t lStored = 0;
        // Copied with memcpy because the offset need not be aligned for a uint32_t.
        std::memcpy(&lStored, lBytes.data() + lCount + 8, 4);
        EXPECT_GT(lStored, 1000u);
        // Flips bits in the middle of the compressed data. The mask is nonzero, so the byte is
        // sure to change, and the file keeps its length, so offsets stored in it still hold.
        lBytes[lCount + 12 + lStored / 2] ^= 0x5a;
        const std::string lCopy = mFolder.File(pFile);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned.
        std::ofstream(lCopy, std::ios::binary).write(lBytes.data(), std::streamsize(lBytes.size()));
        return lCopy;
    };
    const std::string lDamagedPath = lDamagedCopy("UV", 'd', "aheaddamaged.pqx");
    // The UV indices inflate into a block of the index array's own; the points into the
    // mesh's point block and the normals into a block of the normal array's items.
    const std::string lDamagedIndicesPath = lDamagedCopy("UVIndex", 'i', "aheaddamagedindices.pqx");
    const std::string lDamagedPointsPath = lDamagedCopy("Vertices", 'd', "aheaddamagedpoints.pqx");
    const std::string lDamagedNormalsPath = lDamagedCopy("Normals", 'd', "aheaddamagednormals.pqx");
    // The corners inflate into the mesh's polygon vertices; damaged, they read as none.
    const std::string lDamagedCornersPath = lDamagedCopy("PolygonVertexIndex", 'i', "aheaddamagedcorners.pqx");
    ASSERT_FALSE(lDamagedPath.empty() || lDamagedIndicesPath.empty() || lDamagedPointsPath.empty() ||
                 lDamagedNormalsPath.empty() || lDamagedCornersPath.empty());
    // The corners as they should decode, with 2q+2 in place of its stored complement.
    Polygons lQuads;
    for (int q = 0; q < cQuads; ++q)
        lQuads.push_back({2 * q, 2 * q + 1, 2 * q + 3, 2 * q + 2});

    // Holds pointers, so the flags below can tell the files apart by address. The intact file and
    // the one with surplus doubles set no flag and must read back in full.
    for (const std::string *lFile : {&lPath, &lDamagedPath, &lDamagedIndicesPath, &lDamagedPointsPath,
                                     &lDamagedNormalsPath, &lDamagedCornersPath, &lOddPath}) {
        const bool lDamage = lFile == &lDamagedPath, lDamagedIndex = lFile == &lDamagedIndicesPath;
        const bool lDamagedPoints = lFile == &lDamagedPointsPath, lDamagedNormals = lFile == &lDamagedNormalsPath;
        const bool lDamagedCorners = lFile == &lDamagedCornersPath;
        SCOPED_TRACE(*lFile);
        Owned<KPqxReaderNative7> lReader = Make<KPqxReaderNative7>();
        ASSERT_TRUE(lReader->FileOpen(lFile->c_str())) << lReader->GetLastErrorString();
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        // The result is not tested for any of the files; the checks below judge by what arrived in
        // the scene. The node and its mesh must exist even when one array is damaged.
        lReader->Read(lScene);
        ASSERT_EQ(lScene->GetRootNode()->GetChildCount(), 1);
        KPqxMesh *lMesh = KPqxCast<KPqxMesh>(lScene->GetRootNode()->GetChild(0)->GetNodeAttributeByIndex(0));
        ASSERT_NE(lMesh, nullptr);
        // Points and normals have w 0, as set from their three doubles.
        std::vector<double> lPointsBack;
        for (int i = 0; i < lMesh->GetControlPointsCount(); ++i) {
            for (const double v : XyzOf(lMesh->GetControlPointAt(i)))
                lPointsBack.push_back(v);
            if (lMesh->GetControlPointAt(i)[3] != 0.0)
                ADD_FAILURE() << "point " << i << " has w " << lMesh->GetControlPointAt(i)[3];
        }
        // Damage to the points must leave none at all, not a partly filled block. Damage to
        // another array must not touch them.
        EXPECT_EQ(lPointsBack, lDamagedPoints ? std::vector<double>{} : lPoints);
        // The polygons are expected whole even when the points are missing, so corners are kept
        // without any control points to refer to.
        EXPECT_EQ(PolygonsOf(*lMesh), lDamagedCorners ? Polygons{} : lQuads);
        EXPECT_EQ(lMesh->GetPolygonVertexCount(), lDamagedCorners ? 0 : 4 * cQuads);
        const KPqxLayer *lLayer = lMesh->GetLayer(0);
        ASSERT_TRUE(lLayer && lLayer->GetNormals() && lLayer->GetUVs());
        std::vector<double> lNormalsBack, lUVsBack;
        for (const KPqxVector4 &n : LayerArrayItems(lLayer->GetNormals()->GetDirectArray())) {
            lNormalsBack.insert(lNormalsBack.end(), {n[0], n[1], n[2]});
            if (n[3] != 0.0)
                ADD_FAILURE() << "a normal has w " << n[3];
        }
        for (const KPqxVector2 &t : LayerArrayItems(lLayer->GetUVs()->GetDirectArray()))
            lUVsBack.insert(lUVsBack.end(), {t[0], t[1]});
        EXPECT_EQ(lNormalsBack, lDamagedNormals ? std::vector<double>{} : lNormals);
        EXPECT_EQ(lUVsBack, lDamage ? std::vector<double>{} : lUVs);
        // The UV values grow and shrink from what they read as from any other items.
        KPqxLayerElementArrayTemplate<KPqxVector2> &lUVArray = lLayer->GetUVs()->GetDirectArray();
        // Both added pairs are exactly representable as doubles, so the exact comparison below is
        // sound. In the damaged case they become the array's only items.
        lUVArray.Add(KPqxVector2(0.25, -0.75));
        lUVArray.Add(KPqxVector2(2.0, 3.0));
        std::vector<double> lUVsGrown = lUVsBack;
        lUVsGrown.insert(lUVsGrown.end(), {0.25, -0.75, 2.0, 3.0});
        std::vector<double> lUVsGrownBack;
        for (const KPqxVector2 &t : LayerArrayItems(lUVArray))
            lUVsGrownBack.insert(lUVsGrownBack.end(), {t[0], t[1]});
        EXPECT_EQ(lUVsGrownBack, lUVsGrown);
        // Shrunk below what it holds (only the two added items where the values were damaged).
        const int lUVsKept = lUVsGrown.size() > 6 ? 3 : 1;
        lUVArray.Resize(lUVsKept);
        std::vector<double> lUVsShrunkBack;
        for (const KPqxVector2 &t : LayerArrayItems(lUVArray))
            lUVsShrunkBack.insert(lUVsShrunkBack.end(), {t[0], t[1]});
        EXPECT_EQ(lUVsShrunkBack, std::vector<double>(lUVsGrown.begin(), lUVsGrown.begin() + 2 * lUVsKept));
        KPqxLayerElementArrayTemplate<int> &lIndexArray = lLayer->GetUVs()->GetIndexArray();
        const std::vector<int> lUVIndexBack = LayerArrayItems(lIndexArray);
        EXPECT_EQ(lUVIndexBack, lDamagedIndex ? std::vector<int>{} : std::vector<int>(lUVIndex.begin(), lUVIndex.end()));
        // The array grows and shrinks from what it read as from any other items.
        lIndexArray.Add(7);
        lIndexArray.Add(8);
        std::vector<int> lGrown = lUVIndexBack;
        lGrown.insert(lGrown.end(), {7, 8});
        EXPECT_EQ(LayerArrayItems(lIndexArray), lGrown);
        // Here both sides count single items: 160002 when intact, so three are kept, and only the
        // added 7 and 8 when damaged, so one is kept.
        const int lIndicesKept = lGrown.size() > 3 ? 3 : 1;
        lIndexArray.Resize(lIndicesKept);
        EXPECT_EQ(LayerArrayItems(lIndexArray), std::vector<int>(lGrown.begin(), lGrown.begin() + lIndicesKept));
        // Releases this file's scene before the next is read. The mesh, layer and array references
        // above belong to it and must not be used after this.
        lScene->Destroy();
    }
}

class PqxShapes : public GeometryFixture
{
protected:
    /// A shape record of the block with offsets or points and normals.
    static void Shape(GeometryBlocks &b, PqxFixtureField &pBlock, const char *pName,
                      const std::vector<int32_t> &pIndices, const std::vector<double> &pVertices,
                      const std::vector<double> &pNormals = {})
    {
        // Indices and vertices are written even when empty, whereas empty normals leave their
        // field out altogether.
        PqxFixtureField &lShape = pBlock.Field("Shape").String(pName);
        b.Ints(lShape, "Indexes", pIndices);
        b.Doubles(lShape, "Vertices", pVertices);
        if (!pNormals.empty())
            b.Doubles(lShape, "Normals", pNormals);
    }
    // Returns null unless the mesh has exactly one blend-shape deformer, so a test that asserts on
    // the result rejects a second deformer as well as a missing one. The cast relies on the type
    // filter in both calls.
    static KPqxBlendShape *Deformer(KPqxMesh *pMesh)
    {
        return pMesh->GetDeformerCount(KPqxDeformer::eBlendShape) == 1
                   ? static_cast<KPqxBlendShape *>(pMesh->GetDeformer(0, KPqxDeformer::eBlendShape))
                   : nullptr;
    }
};

// Record 0 has two dotted names, record 1 a plain one, and record 2 no shape. A dotted name splits
// into deformer and channel: "Shape::A.B" loses its prefix and gives deformer "A", channel "B" and
// shape "A.B". Version 5 builds the same structure with empty names.
TEST_F(PqxShapes, NamesOfDeformersChannelsAndShapes)
{
    EachVersion<7, 6, 5>(
        [&](GeometryBlocks &b) {
            PqxFixtureField &r = b.Record();
            b.Doubles(r, "Vertices", {0, 0, 0, 1, 1, 1});
            Shape(b, r, "Shape::A.B", {0}, {1, 1, 1});
            // Joins the deformer made for the first shape although its own prefix is "C"; only its
            // channel name "D" is taken from the split.
            Shape(b, r, "C.D", {1}, {2, 2, 2});
            PqxFixtureField &s = b.Record();
            // Empty arrays still make a channel with one target shape. Without a dot, the name
            // goes to the channel and the deformer's stays empty.
            Shape(b, s, "Smile", {}, {});
            b.Record();
        },
        [&](auto &pReader, KPqxFile &, int pIndex) {
            constexpr bool lVersion5 = std::is_same_v<std::decay_t<decltype(pReader)>, KPqxReaderNative5>;
            KPqxMesh *lMesh = NewMesh();
            EXPECT_TRUE(pReader.ReadMesh(lMesh));
            KPqxBlendShape *lDeformer = Deformer(lMesh);
            if (pIndex == 2) {
                EXPECT_EQ(lDeformer != nullptr, lVersion5) << "only version 5 keeps an empty deformer";
                if (lDeformer) {
                    EXPECT_EQ(lDeformer->GetBlendShapeChannelCount(), 0);
                }
                return;
            }
            ASSERT_NE(lDeformer, nullptr);
            const std::vector<std::string> lChannels =
                pIndex == 0 ? std::vector<std::string>{"B", "D"} : std::vector<std::string>{"Smile"};
            ASSERT_EQ(lDeformer->GetBlendShapeChannelCount(), int(lChannels.size()));
            // The first shape decides the deformer's name, so it is "A" and not "C".
            EXPECT_STREQ(lDeformer->GetName(), lVersion5 || pIndex == 1 ? "" : "A");
            for (int c = 0; c < int(lChannels.size()); ++c) {
                KPqxBlendShapeChannel *lChannel = lDeformer->GetBlendShapeChannel(c);
                ASSERT_EQ(lChannel->GetTargetShapeCount(), 1);
                EXPECT_STREQ(lChannel->GetName(), lVersion5 ? "" : lChannels[size_t(c)].c_str());
                const char *lShape = pIndex == 1 ? "Smile" : c == 0 ? "A.B" : "C.D";
                EXPECT_STREQ(lChannel->GetTargetShape(0)->GetName(), lVersion5 ? "" : lShape);
            }
        });
}

TEST_F(PqxShapes, TheShapeOptionOffReadsNoShape)
{
    // Set before any reading starts, so it applies to all three versions below.
    SetShapeOption(false);
    EachVersion<7, 6, 5>(
        [&](GeometryBlocks &b) { Shape(b, b.Record(), "A.B", {0}, {1, 1, 1}); },
        [&](auto &pReader, KPqxFile &, int) {
            KPqxMesh *lMesh = NewMesh();
            pReader.ReadMesh(lMesh);
            // Zero for version 5 too, although that reader keeps an empty deformer for a mesh
            // without shapes when the option is on.
            EXPECT_EQ(lMesh->GetDeformerCount(KPqxDeformer::eBlendShape), 0);
        });
}

// Version 7 keeps a shape as its own points plus indices into the base. Versions 6 and 5 treat the
// stored values as offsets and expand them into a full copy of the base's ten points.
TEST_F(PqxShapes, SparsePointsInVersion7AndOffsetsBefore)
{
    EachVersion<7, 6, 5>(
        [&](GeometryBlocks &b) {
            PqxFixtureField &r = b.Record();
            // Base point i lies at (i, 0, 0), so each expanded point shows which base point it
            // came from.
            std::vector<double> lBase;
            for (int i = 0; i < 10; ++i)
                lBase.insert(lBase.end(), {double(i), 0, 0});
            b.Doubles(r, "Vertices", lBase);
            GeometryBlocks::Layer(r, 0, {{"LayerElementNormal", 0}});
            PqxFixtureField &n = GeometryBlocks::Element(r, "LayerElementNormal", 101, "ByVertice", "Direct");
            std::vector<double> lNormals;
            for (int i = 0; i < 10; ++i)
                lNormals.insert(lNormals.end(), {0, 0, 1});
            b.Doubles(n, "Normals", lNormals);
            // A third triple beyond the indices, and an index past the base's points.
            Shape(b, r, "S", {5, 9}, {1, 2, 3, 4, 5, 6, 7, 7, 7}, {1, 0, 0, 0, 1, 0});
            // Index 12 is past the ten base points and comes first on purpose: the valid index 0
            // after it must still get the second triple, not the first.
            Shape(b, r, "T", {12, 0}, {1, 1, 1, 2, 2, 2}, {1, 0, 0, 1, 0, 0});
        },
        [&](auto &pReader, KPqxFile &pFile, int) {
            constexpr bool lVersion7 = std::is_same_v<std::decay_t<decltype(pReader)>, KPqxReaderNative7>;
            constexpr bool lVersion5 = std::is_same_v<std::decay_t<decltype(pReader)>, KPqxReaderNative5>;
            KPqxMesh *lMesh = NewMesh();
            // Cleared before the read, so the error checked below can only come from reading this
            // mesh.
            pFile.GetError().ClearLastError();
            pReader.ReadMesh(lMesh);
            KPqxBlendShape *lDeformer = Deformer(lMesh);
            ASSERT_NE(lDeformer, nullptr);
            ASSERT_EQ(lDeformer->GetBlendShapeChannelCount(), 2);
            KPqxShape *s = lDeformer->GetBlendShapeChannel(0)->GetTargetShape(0);
            KPqxShape *t = lDeformer->GetBlendShapeChannel(1)->GetTargetShape(0);
            KPqxLayerElementArrayTemplate<KPqxVector4> *lShapeNormals = nullptr;
            if (lVersion7) {
                // Two indices limit the shape to two points, and the surplus triple (7, 7, 7) is
                // dropped.
                ASSERT_EQ(s->GetControlPointsCount(), 2) << "as many points as indices";
                EXPECT_EQ(XyzOf(s->GetControlPointAt(0)), (std::vector<double>{1, 2, 3}));
                EXPECT_EQ(XyzOf(s->GetControlPointAt(1)), (std::vector<double>{4, 5, 6}));
                ASSERT_EQ(s->GetControlPointIndicesCount(), 2);
                EXPECT_EQ(s->GetControlPointIndices()[1], 9);
                ASSERT_TRUE(s->GetNormals(&lShapeNormals));
                ASSERT_EQ(lShapeNormals->GetCount(), 2);
                EXPECT_EQ(XyzOf(lShapeNormals->GetAt(1)), (std::vector<double>{0, 1, 0}));
                EXPECT_EQ(t->GetControlPointsCount(), 2) << "version 7 keeps indices as stored";
                return;
            }
            ASSERT_EQ(s->GetControlPointsCount(), 10);
            for (int i = 0; i < 10; ++i) {
                // Base plus offset: point 5 is (5, 0, 0) + (1, 2, 3) = (6, 2, 3) and point 9 is
                // (9, 0, 0) + (4, 5, 6) = (13, 5, 6). The others keep the base position.
                const std::vector<double> lExpected = i == 5   ? std::vector<double>{6, 2, 3}
                                                      : i == 9 ? std::vector<double>{13, 5, 6}
                                                               : std::vector<double>{double(i), 0, 0};
                EXPECT_EQ(XyzOf(s->GetControlPointAt(i)), lExpected) << i;
            }
            ASSERT_EQ(t->GetControlPointsCount(), 10);
            EXPECT_EQ(XyzOf(t->GetControlPointAt(0)), (std::vector<double>{2, 2, 2})) << "the bad index is skipped";
            // Skipping the index leaves an invalid-data error on the file, yet the shape is still
            // built and the read goes on.
            EXPECT_EQ(pFile.GetError().GetLastErrorID(), KPqxFile::eInvalidData);
            if (lVersion5) {
                EXPECT_FALSE(s->GetNormals(&lShapeNormals)) << "version 5 makes no shape normals";
                return;
            }
            ASSERT_TRUE(s->GetNormals(&lShapeNormals));
            ASSERT_EQ(lShapeNormals->GetCount(), 10) << "a copy of the base's normals";
            EXPECT_EQ(XyzOf(lShapeNormals->GetAt(0)), (std::vector<double>{0, 0, 1}));
            // Normals are added to the base's as offsets and not normalised: (0, 0, 1) + (1, 0, 0)
            // stays (1, 0, 1).
            EXPECT_EQ(XyzOf(lShapeNormals->GetAt(5)), (std::vector<double>{1, 0, 1}));
            EXPECT_EQ(XyzOf(lShapeNormals->GetAt(9)), (std::vector<double>{0, 1, 1}));
        });
}

// Calls the two readers of standalone objects directly, each on an object made by the test, so no
// mesh or deformer is involved.
TEST_F(PqxShapes, ShapeObjectAndSubdivisionObject)
{
    GeometryBlocks lBlocks(7100);
    PqxFixtureField &r = lBlocks.Record();
    r.Field("Version").Int(100);
    r.Field("Indexes").Ints({3});
    r.Field("Vertices").Doubles({1, 2, 3});
    r.Field("Normals").Doubles({0, 1, 0});
    r.Field("Properties70").Field("P").String("Extra").String("double").String("Number").String("").Double(4);
    for (const bool lBinary : {true, false}) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        ReadBlocks<KPqxReaderNative7>(lBlocks, lBinary, [&](KPqxReaderNative7 &pReader, KPqxFile &, int) {
            KPqxShape *lShape = KPqxShape::Create(mManager, "shape");
            EXPECT_TRUE(pReader.ReadShapeObject(lShape));
            ASSERT_EQ(lShape->GetControlPointsCount(), 1);
            EXPECT_EQ(XyzOf(lShape->GetControlPointAt(0)), (std::vector<double>{1, 2, 3}));
            EXPECT_EQ(lShape->GetControlPointIndices()[0], 3);
            KPqxLayerElementArrayTemplate<KPqxVector4> *lNormals = nullptr;
            ASSERT_TRUE(lShape->GetNormals(&lNormals));
            EXPECT_EQ(XyzOf(lNormals->GetAt(0)), (std::vector<double>{0, 1, 0}));
            EXPECT_TRUE(lShape->FindProperty("Extra").IsValid());
            // A null shape is accepted and reported as success.
            EXPECT_TRUE(pReader.ReadShapeObject(nullptr));
        });
    }
    GeometryBlocks lSubdiv(6100);
    PqxFixtureField &d = lSubdiv.Record();
    // The level count also sets the second level option: 3 here gives option 1 as 0 and option 2
    // as 3, although the record has no field for either.
    d.Field("LevelCount").Int(3);
    d.Field("CurrentLevel").Int(1);
    d.Field("Smoothness").Int(2);
    for (const bool lBinary : {true, false}) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        ReadBlocks<KPqxReaderNative6>(lSubdiv, lBinary, [&](KPqxReaderNative6 &pReader, KPqxFile &, int) {
            KPqxSubdiv *lObject = KPqxSubdiv::Create(mManager, "subdiv");
            EXPECT_TRUE(pReader.ReadSubdiv(lObject));
            EXPECT_EQ(lObject->GetLevelCount(), 3);
            EXPECT_EQ(lObject->GetLevelOption1(), 0);
            EXPECT_EQ(lObject->GetLevelOption2(), 3);
            EXPECT_EQ(lObject->GetCurrentLevel(), 1);
            EXPECT_EQ(lObject->GetSmoothness(), 2);
        });
    }
}

} // namespace
} // namespace pqxsdk_2012_0::test
