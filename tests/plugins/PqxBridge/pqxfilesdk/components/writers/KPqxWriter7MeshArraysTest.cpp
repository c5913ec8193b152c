// The version-7 writer's mesh arrays: polygon ends, points through the pivot, the subdivision
// settings, edges, meshes without points or with bad indices, and weighted maps.
#include "GeometryWriterFixture.h"

#include "core/math/KPqxAffineMatrix.h"
#include "scene/KPqxGeometryWeightedMap.h"
#include "system/KPqxIndexWeightTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer7_mesh_arrays {

// Tests build small meshes with the fixture's AddMesh, write the scene through the version-7
// writer and compare the arrays read back from the file with hand-computed values. WriteScene
// takes an encoding variant and returns the parsed tree; GeometryOf and BlockOf then find a block
// in it by name, so the tree has to stay alive while a found node is in use. The test for bad
// indices drives a writer by hand instead, because it needs the writer's error and the file left
// on disk. The weighted map test needs no mesh at all.
class PqxWriter7MeshArrays : public GeometryWriterFixture
{
};

TEST_F(PqxWriter7MeshArrays, PolygonEndsAreComplementedAndPointsGoThroughThePivot)
{
    KPqxMesh *lMesh = AddMesh("mesh", 5, {{0, 1, 2}, {2, 1, 3, 4}});
    // The pivot is set on the same mesh and not reset, so the identity pass has to come first.
    for (const bool lMoved : {false, true}) {
        SCOPED_TRACE(lMoved ? "pivot moves by x 1" : "identity pivot");
        if (lMoved)
            lMesh->SetPivot(KPqxAffineMatrix(KPqxVector4(1.0, 0.0, 0.0), KPqxVector4(0.0, 0.0, 0.0),
                                             KPqxVector4(1.0, 1.0, 1.0)));
        for (const int lVariant : {0, 1}) {
            const PqxFileTree lTree = WriteScene(lVariant);
            const PqxFileNode *lGeometry = GeometryOf(lTree, "mesh");
            ASSERT_NE(lGeometry, nullptr) << lTree.Print();
            ASSERT_EQ(lGeometry->mValues.size(), 3u) << "identity, name, \"Mesh\"";
            EXPECT_EQ(lGeometry->mValues[2].AsText(), "Mesh");
            // The last index of a polygon is stored as its bitwise complement, which marks the end
            // without a separate count: 2 becomes -3 and 4 becomes -5. Plain negation could not
            // mark an end at index 0, whereas its complement is -1.
            EXPECT_EQ(ArrayOf(lGeometry, "PolygonVertexIndex"), (std::vector<double>{0, 1, -3, 2, 1, 3, -5}));
            // Point i is expected at (i, 2i, -i), with the pivot's translation added to x: point 2
            // is (2, 4, -2) at first and (3, 4, -2) once the pivot has moved.
            std::vector<double> lExpected;
            for (int i = 0; i < 5; ++i)
                lExpected.insert(lExpected.end(), {double(i) + (lMoved ? 1.0 : 0.0), 2.0 * i, -double(i)});
            EXPECT_EQ(ArrayOf(lGeometry, "Vertices"), lExpected);
            // No edge count was set on this mesh, so the field is absent and not an empty array.
            EXPECT_EQ(lGeometry->Find("Edges"), nullptr);
            EXPECT_EQ(lGeometry->Find("GeometryVersion")->mValues[0].AsInteger(), 124);
        }
    }
}

TEST_F(PqxWriter7MeshArrays, SubdivisionSettingsAboveLevelOneAndEdgesAreWrittenInOrder)
{
    KPqxMesh *lMesh = AddMesh("mesh", 4, {{0, 1, 2, 3}});
    // The count comes first, since the two calls after it fill edges 0 and 1 by index.
    lMesh->SetEdgeCount(2);
    lMesh->SetEdgeVertex(0, 0);
    lMesh->SetEdgeVertex(1, 3);
    static const char *const sFields[] = {"Smoothness",         "PreviewDivisionLevels", "RenderDivisionLevels",
                                          "DisplaySubdivisions", "BoundaryRule",          "PreserveBorders",
                                          "PreserveHardEdges",   "PropagateEdgeHardness"};
    // Level 1 must leave out all eight settings and level 2 must write them, while the edges
    // appear at both levels.
    for (const int lLevel : {1, 2}) {
        SCOPED_TRACE(lLevel);
        lMesh->SetSmoothness(lLevel);
        const PqxFileTree lTree = WriteScene(0);
        const PqxFileNode *lGeometry = GeometryOf(lTree, "mesh");
        ASSERT_NE(lGeometry, nullptr);
        EXPECT_EQ(ArrayOf(lGeometry, "Edges"), (std::vector<double>{0, 3}));
        for (const char *lField : sFields)
            EXPECT_EQ(lGeometry->Find(lField) != nullptr, lLevel > 1) << lField;
        if (lLevel == 1)
            continue;
        EXPECT_EQ(lGeometry->Find("Smoothness")->mValues[0].AsInteger(), 2);
        // The tree cannot tell the order of plain fields; the text of the file can.
        std::ifstream lIn(Path("geometry0PQX201200.pqx"));
        // Each search starts where the previous field was found, so a field written too early is
        // missed and gives npos. The colon ties the match to a field name.
        std::stringstream lText;
        lText << lIn.rdbuf();
        size_t lAt = 0;
        for (const char *lField : sFields) {
            const size_t lNext = lText.str().find(std::string(lField) + ":", lAt);
            ASSERT_NE(lNext, std::string::npos) << lField;
            lAt = lNext;
        }
    }
}

TEST_F(PqxWriter7MeshArrays, AMeshWithoutPointsHoldsOnlyItsProperties)
{
    // The mesh is created directly and not by AddMesh, so it has no points. It still hangs under
    // the root through a node, like an ordinary mesh.
    KPqxMesh *lMesh = KPqxMesh::Create(mScene, "empty");
    KPqxNode *lNode = KPqxNode::Create(mScene, "holder");
    lNode->SetNodeAttribute(lMesh);
    mScene->GetRootNode()->AddChild(lNode);
    const PqxFileTree lTree = WriteScene(1);
    const PqxFileNode *lGeometry = GeometryOf(lTree, "empty");
    ASSERT_NE(lGeometry, nullptr);
    for (const PqxFileNode &lField : lGeometry->mChildren)
        EXPECT_TRUE(lField.mName == "Properties70" || lField.mName == "ObjectFlags") << lField.mName;
}

TEST_F(PqxWriter7MeshArrays, AnIndexOutsideThePointsFailsTheWriteAndKeepsThePreviousFile)
{
    KPqxMesh *lMesh = AddMesh("broken", 3, {{0, 1, 2}});
    // Three points allow indices 0 to 2, so 3 is the first one out of range. It is put straight
    // into the polygon array after AddMesh has built a valid triangle.
    lMesh->GetPolygonVertices()[2] = 3;
    const std::string lPath = Path("kept.pqx");
    {
        // The inner scope closes this stream, so the old content is on disk before the writer
        // opens the same path.
        std::ofstream lOut(lPath);
        lOut << "previous";
    }
    const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
    ASSERT_TRUE(lWriter->FileCreate(lPath.c_str()));
    // The failure is read from the error ID and text below, not from a result of this call.
    lWriter->Write(mScene);
    EXPECT_EQ(lWriter->GetLastErrorID(), KPqxWriter::eUnidentifiedError);
    EXPECT_STREQ(lWriter->GetLastErrorString(), "Polygon vertex index out of range in Geometry::broken");
    // The file is closed before it is read back: the old content has to survive the create, the
    // failed write and the close.
    lWriter->FileClose();
    std::ifstream lIn(lPath);
    std::string lContent;
    std::getline(lIn, lContent);
    EXPECT_EQ(lContent, "previous");
}

TEST_F(PqxWriter7MeshArrays, WeightedMapsListTheirCountsAndEachMappedSource)
{
    KPqxGeometryWeightedMap *lMap = KPqxGeometryWeightedMap::Create(mScene, "map");
    KPqxGeometryWeightedMap *lEmpty = KPqxGeometryWeightedMap::Create(mScene, "nothing");
    (void)lEmpty;
    // The table has 3 sources and 2 destinations. Add takes source, destination and weight; source
    // 1 gets no entry.
    auto *lTable = KPqxNew<KPqxIndexWeightTable>(3, 2);
    lTable->Add(0, 1, 0.25);
    lTable->Add(0, 0, 0.75);
    lTable->Add(2, 1, 1.0);
    lMap->SetValues(lTable);
    const PqxFileTree lTree = WriteScene(0);
    const PqxFileNode *lBlock = BlockOf(lTree, "GeometryWeightedMap", "GeometryWeightedMap::map");
    ASSERT_NE(lBlock, nullptr) << lTree.Print();
    EXPECT_EQ(lBlock->Find("Version")->mValues[0].AsInteger(), 100);
    EXPECT_EQ(lBlock->Find("SourceCount")->mValues[0].AsInteger(), 3);
    EXPECT_EQ(lBlock->Find("DestinationCount")->mValues[0].AsInteger(), 2);
    const std::vector<const PqxFileNode *> lMappings = lBlock->Children("IndexMapping");
    ASSERT_EQ(lMappings.size(), 2u) << "source 1 has no entries";
    std::vector<double> lFirst;
    for (const PqxFileValue &lValue : lMappings[0]->mValues)
        lFirst.push_back(lValue.AsReal());
    // The values are the source, its number of entries, then destination and weight pairs. Source
    // 0 has 2 entries, kept in the order they were added: destination 1 before destination 0.
    EXPECT_EQ(lFirst, (std::vector<double>{0, 2, 1, 0.25, 0, 0.75}));
    EXPECT_EQ(lMappings[1]->mValues[0].AsInteger(), 2);
    // A map that was given no table still gets its block, with both counts at 0.
    const PqxFileNode *lNothing = BlockOf(lTree, "GeometryWeightedMap", "GeometryWeightedMap::nothing");
    ASSERT_NE(lNothing, nullptr);
    EXPECT_EQ(lNothing->Find("SourceCount")->mValues[0].AsInteger(), 0);
    EXPECT_EQ(lNothing->Find("DestinationCount")->mValues[0].AsInteger(), 0);
}

} // namespace pqxsdk_2012_0::test::writer7_mesh_arrays
