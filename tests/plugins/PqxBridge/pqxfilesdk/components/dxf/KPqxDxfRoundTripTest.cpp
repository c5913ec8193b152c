// Scenes written by the DXF writer and read back by the DXF reader: world positions, faces and
// colours per polygon; names cut at a blank; meshes written in their deformed shape while the
// scene's meshes keep theirs; and two exports of one scene writing the same file.
#include "DxfWriterFixture.h"

#include "dxf/DxfColors.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace pqx_dxf_round_trip_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

/// The nodes holding meshes below the node, by name.
void GatherDxfMeshNodes(KPqxNode *pNode, std::map<std::string, KPqxNode *> &ioNodes)
{
    // A later node of the same name replaces an earlier one, so callers check the map's size or
    // the names they expect.
    if (pNode->GetMesh())
        ioNodes[pNode->GetName()] = pNode;
    for (int i = 0; i < pNode->GetChildCount(); ++i)
        GatherDxfMeshNodes(pNode->GetChild(i), ioNodes);
}

/// The diffuse colour of each polygon's material; black without one.
std::vector<pqxDouble3> DxfPolygonColors(const KPqxNode &pNode)
{
    // The node must have a mesh; the pointer is not tested.
    const KPqxMesh &lMesh = *pNode.GetMesh();
    const KPqxLayerElementMaterial *lElement = lMesh.GetLayer(0) ? lMesh.GetLayer(0)->GetMaterials() : nullptr;
    std::vector<pqxDouble3> lColors;
    for (int p = 0; p < lMesh.GetPolygonCount(); ++p) {
        // The index array is read as one entry per polygon. A polygon past its end, or a mesh
        // without the element, gets index -1.
        const int lIndex = lElement && lElement->GetIndexArray().GetCount() > p ? lElement->GetIndexArray().GetAt(p) : -1;
        const auto *lLambert = KPqxCast<KPqxSurfaceLambert>(pNode.GetMaterial(lIndex));
        lColors.push_back(lLambert ? lLambert->DiffuseColor.Get() : pqxDouble3{{0.0, 0.0, 0.0}});
    }
    return lColors;
}

// The file stores colour numbers, not components, so tests expect the colour of the number: 15
// gives (0.5, 0.25, 0.25).
pqxDouble3 DxfNumberColor(int pNumber)
{
    double lRgb[3] = {0.0, 0.0, 0.0};
    DxfColorToRgb(pNumber, lRgb);
    return pqxDouble3{{lRgb[0], lRgb[1], lRgb[2]}};
}

class PqxDxfRoundTrip : public DxfWriterFixture
{
protected:
    // A second scene receives the file, leaving the written one in place for comparison.
    PqxDxfRoundTrip() : mRead(KPqxScene::Create(mManager, "read")) {}

    // Reads the file written last and does not empty the scene first; a test that reads repeatedly
    // clears it in between.
    std::map<std::string, KPqxNode *> ReadNodes()
    {
        std::map<std::string, KPqxNode *> lNodes;
        // An assertion that returns early is not possible in a function with a result, so a failed
        // read is recorded and the walk goes on.
        EXPECT_TRUE(ReadBackDxf(mRead));
        GatherDxfMeshNodes(mRead->GetRootNode(), lNodes);
        return lNodes;
    }

    KPqxScene *mRead;
};

TEST_F(PqxDxfRoundTrip, TheReaderGetsBackWorldPositionsFacesAndColours)
{
    KPqxNode *lBox = AddColoredCube("Box", pqxDouble3{{1.0, 0.0, 0.0}}, 1.5);
    // Rotation and uneven scaling on the parent also reach the child added below, so its corners
    // come out right only if the whole chain of transforms is applied.
    lBox->LclRotation.Set(pqxDouble3{{30.0, 45.0, 10.0}});
    lBox->LclScaling.Set(pqxDouble3{{2.0, 1.0, 0.5}});
    KPqxNode *lFaces = AddColoredCube("faces", pqxDouble3{{0.5, 0.25, 0.25}}, -3.0);
    AddPhong(*lFaces, "orange", pqxDouble3{{1.0, 0.5, 0.0}});
    // This second material has index 1, the cube's own colour index 0; the next line alternates
    // them over the six faces.
    SetPolygonIndices(*lFaces->GetMesh(), {0, 1, 1, 0, 0, 1}, {});
    KPqxNode *lChild = AddCube("my box");
    lChild->LclTranslation.Set(pqxDouble3{{0.0, 1.0, 0.0}});
    // The child leaves the root before it joins the box, and from then on its translation counts
    // in the box's axes.
    mScene->GetRootNode()->RemoveChild(lChild);
    lBox->AddChild(lChild);
    const std::vector<KPqxVector4> lBoxCorners = WorldCorners(*lBox);
    const std::vector<KPqxVector4> lFacesCorners = WorldCorners(*lFaces);
    const std::vector<KPqxVector4> lChildCorners = WorldCorners(*lChild);
    ASSERT_TRUE(WriteDxf());

    std::map<std::string, KPqxNode *> lRead = ReadNodes();
    ASSERT_EQ(lRead.size(), 3u);
    // The names are checked first because the map's brackets would insert a null node for a
    // missing one.
    ASSERT_TRUE(lRead.count("Box") && lRead.count("faces") && lRead.count("my"));
    EXPECT_STREQ(lRead["Box"]->GetParent()->GetName(), "Pqx_Root");
    ExpectNearPoints(WorldCorners(*lRead["Box"]), lBoxCorners, 3);
    ExpectNearPoints(WorldCorners(*lRead["faces"]), lFacesCorners, 3);
    ExpectNearPoints(WorldCorners(*lRead["my"]), lChildCorners, 3);

    EXPECT_EQ(DxfPolygonColors(*lRead["Box"]), std::vector<pqxDouble3>(6, DxfNumberColor(1)));
    const pqxDouble3 lBrown = DxfNumberColor(15), lOrange = DxfNumberColor(30);
    EXPECT_EQ(DxfPolygonColors(*lRead["faces"]),
              (std::vector<pqxDouble3>{lBrown, lOrange, lOrange, lBrown, lBrown, lOrange}));
    // Without a material the faces take the layer's colour, that of black.
    EXPECT_EQ(DxfPolygonColors(*lRead["my"]), std::vector<pqxDouble3>(6, DxfNumberColor(250)));
}

TEST_F(PqxDxfRoundTrip, SplitPolygonsAndTrianglesComeBackWithTheirCounts)
{
    // The pentagon comes back as 5 - 2 = 3 triangles with the option on or off, as a face record
    // holds at most four corners. The cube's quads are split only when it is on: 6 * 2 = 12.
    KPqxNode *lPentagon = AddPentagon("five");
    AddColoredCube("Box", pqxDouble3{{0.0, 0.0, 1.0}}, 3.0);
    // The node has no transform of its own, so these local points can be compared with world
    // corners.
    const std::vector<KPqxVector4> lPentagonPoints(lPentagon->GetMesh()->GetControlPoints(),
                                                   lPentagon->GetMesh()->GetControlPoints() + 5);
    for (const bool lTriangulate : {false, true}) {
        SCOPED_TRACE(lTriangulate);
        SetOption(KPqxWriterDxf::cTriangulateOption, lTriangulate);
        // The second pass would otherwise find the first pass's nodes as well.
        mRead->Clear();
        ASSERT_TRUE(WriteDxf());
        std::map<std::string, KPqxNode *> lRead = ReadNodes();
        ASSERT_EQ(lRead.size(), 2u);
        EXPECT_EQ(lRead["five"]->GetMesh()->GetPolygonCount(), 3);
        EXPECT_EQ(lRead["Box"]->GetMesh()->GetPolygonCount(), lTriangulate ? 12 : 6);
        // Every corner of the split pentagon is one of its points.
        for (const KPqxVector4 &lCorner : WorldCorners(*lRead["five"])) {
            bool lFound = false;
            for (const KPqxVector4 &lPoint : lPentagonPoints)
                lFound |= std::fabs(lCorner[0] - lPoint[0]) < 1e-6 && std::fabs(lCorner[1] - lPoint[1]) < 1e-6 &&
                          std::fabs(lCorner[2] - lPoint[2]) < 1e-6;
            EXPECT_TRUE(lFound) << lCorner[0] << " " << lCorner[1] << " " << lCorner[2];
        }
    }
}

TEST_F(PqxDxfRoundTrip, MeshesAreWrittenDeformedWhileTheScenesMeshesStay)
{
    struct Case
    {
        bool mDeformation;
        double mWeight;
        double mMoveX;
        // Multiplied by 1.5 when the expected points are made, so 2.0 stands for a rise of 3.0.
        double mMoveY;
    };
    // Halving the weight halves the move along x but leaves the one along y; with the option off,
    // the corners stay where they were.
    const Case cCases[] = {{true, 50.0, 0.5, 2.0}, {true, 100.0, 1.0, 2.0}, {false, 50.0, 0.0, 0.0}};
    for (const Case &lCase : cCases) {
        SCOPED_TRACE(testing::Message() << lCase.mDeformation << " " << lCase.mWeight);
        mScene->Clear();
        mRead->Clear();
        KPqxNode *lNode = BuildDeformedCube(lCase.mWeight);
        // The bone's parent moves it further up; its global matrix is the product of both.
        KPqxNode *lBone = mScene->GetRootNode()->GetChild(1);
        KPqxNode *lRig = KPqxNode::Create(mScene, "rig");
        lRig->LclTranslation.Set(pqxDouble3{{0.0, 1.0, 0.0}});
        mScene->GetRootNode()->RemoveChild(lBone);
        mScene->GetRootNode()->AddChild(lRig);
        lRig->AddChild(lBone);
        SetOption(KPqxWriterDxf::cDeformationOption, lCase.mDeformation);
        const std::vector<KPqxVector4> lBefore = WorldCorners(*lNode);
        ASSERT_TRUE(WriteDxf("first.dxf"));
        // Kept now, because the next write changes the path that the text is read from.
        const std::string lFirst = DxfText();
        ASSERT_TRUE(WriteDxf("second.dxf"));
        // A first export that left its deformation in the scene's mesh would deform it again here,
        // and the texts would differ.
        EXPECT_EQ(DxfText(), lFirst);
        ExpectNearPoints(WorldCorners(*lNode), lBefore, 4);

        // This reads "second.dxf", the file written last.
        std::map<std::string, KPqxNode *> lRead = ReadNodes();
        ASSERT_EQ(lRead.count("Box"), 1u);
        std::vector<KPqxVector4> lExpected = lBefore;
        for (KPqxVector4 &lPoint : lExpected) {
            // At weight 50, a corner at (x, y, z) is expected at (x + 0.5, y + 3, z).
            lPoint[0] += lCase.mMoveX;
            lPoint[1] += lCase.mMoveY * 1.5;
        }
        ExpectNearPoints(WorldCorners(*lRead["Box"]), lExpected, 3);
    }
}

} // namespace pqx_dxf_round_trip_test
