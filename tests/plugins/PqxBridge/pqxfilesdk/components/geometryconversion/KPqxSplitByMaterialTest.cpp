// Meshes split by material: the meshes made and where they go, the polygons and control points
// each one takes, the layer values that travel with them, and the meshes left alone.
#include "geometryconversion/KPqxGeometryConverter.h"

#include "core/values/KPqxDataType.h"
#include "geometry/KPqxMaterials.h"

#include "CubeRampLayers.h"
#include "support/pqx/PqxTestScenes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_split_by_material_test {

// Splits small cubes by material and checks the meshes that appear on their nodes. A test puts a
// cube on one or more nodes, gives it a material index per polygon, runs the converter and reads
// the new meshes as node attributes, where slot 0 stays the source and the parts follow from slot
// 1. Layer values are numbered so that each tells which corner, polygon vertex or polygon it came
// from, which makes a value that went astray visible. The remaining tests cover the refusals, the
// cases with nothing to split and the run over a whole scene.
class PqxSplitByMaterial : public ::testing::Test
{
protected:
    /// The cube on node "Box" (and node "Copy") with two materials and, on the layer, a
    /// material element by polygon of the indices.
    KPqxMesh *SplitCube(const std::vector<int> &pMaterials, int pLayer = 0)
    {
        KPqxMesh *lCube = PqxCubeMesh(mWorld.mScene, "cube");
        // Both nodes hold the same mesh, so a split has to reach each of them.
        mBox = PqxSceneAddMeshNode(*mWorld.mScene, nullptr, "Box", lCube);
        mCopy = PqxSceneAddMeshNode(*mWorld.mScene, nullptr, "Copy", lCube);
        // Only Box gets materials. Copy has none and still has to receive the same parts.
        for (const char *lName : {"red", "blue"})
            mBox->AddMaterial(KPqxSurfaceLambert::Create(mWorld.mScene, lName));
        PqxAddMaterialIndices(lCube, pLayer, KPqxLayerElement::eBY_POLYGON, pMaterials);
        return lCube;
    }
    /// The mesh's control points as indices of the cube's corners (x + 2y + 4z ... as the
    /// cube numbers them).
    static std::vector<int> SplitCorners(const KPqxMesh &pMesh, const KPqxMesh &pCube)
    {
        std::vector<int> lCorners;
        // Keeps the mesh's own point order, so the result shows the order in which points were
        // taken. The match is exact, which suits copied points; a point that equals no corner adds
        // nothing and leaves the list too short.
        for (int i = 0; i < pMesh.GetControlPointsCount(); ++i)
            for (int c = 0; c < pCube.GetControlPointsCount(); ++c)
                if (!(pMesh.GetControlPoints()[i] != pCube.GetControlPoints()[c]))
                    lCorners.push_back(c);
        return lCorners;
    }
    static std::vector<int> SplitVertices(const KPqxMesh &pMesh)
    {
        const int *lVertices = pMesh.GetPolygonVertices();
        // A mesh without polygon vertices may give a null pointer, which becomes an empty list.
        return lVertices ? std::vector<int>(lVertices, lVertices + pMesh.GetPolygonVertexCount()) : std::vector<int>();
    }

    PqxTestManager mWorld;
    // Set anew by each SplitCube call, so a test that calls it in a loop destroys the two nodes
    // before the next round.
    KPqxNode *mBox = nullptr;
    KPqxNode *mCopy = nullptr;
};

TEST_F(PqxSplitByMaterial, EachMaterialGetsAMeshOfItsPolygonsAndTheirPoints)
{
    struct Part
    {
        // Corners of the source cube in the order of the part's points; mVertices then indexes
        // this list, not the cube.
        std::vector<int> mCorners;
        std::vector<int> mVertices;
    };
    struct Case
    {
        const char *mName;
        std::vector<int> mMaterials;
        std::vector<Part> mParts;
    };
    // Polygons: bottom {0,3,2,1}, top {4,5,6,7}, front {0,1,5,4}, right {1,2,6,5}, back
    // {2,3,7,6}, left {3,0,4,7}. Corners 0 and 1 are in both meshes, once each.
    const Part lRed = {{0, 3, 2, 1, 5, 4}, {0, 1, 2, 3, 0, 3, 4, 5}};
    // Points are numbered at their first use. Red takes bottom {0,3,2,1} as points 0 to 3; front
    // {0,1,5,4} then finds corner 0 at 0 and corner 1 at 3 and adds 5 and 4, which gives
    // {0,3,4,5}. An index of -1 gets a mesh of its own, while a polygon with index 7, which the
    // node lacks, goes into no part.
    const Case lCases[] = {
        {"two materials",
         {0, 1, 0, 1, 1, 1},
         {lRed, {{4, 5, 6, 7, 1, 2, 3, 0}, {0, 1, 2, 3, 4, 5, 2, 1, 5, 6, 3, 2, 6, 7, 0, 3}}}},
        {"one polygon without material",
         {0, 1, 0, 1, 1, -1},
         {lRed, {{4, 5, 6, 7, 1, 2, 3}, {0, 1, 2, 3, 4, 5, 2, 1, 5, 6, 3, 2}}, {{3, 0, 4, 7}, {0, 1, 2, 3}}}},
        {"one polygon of a material the node lacks",
         {0, 1, 0, 1, 1, 7},
         {lRed, {{4, 5, 6, 7, 1, 2, 3}, {0, 1, 2, 3, 4, 5, 2, 1, 5, 6, 3, 2}}}},
    };
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        KPqxMesh *lCube = SplitCube(lCase.mMaterials);
        KPqxGeometryConverter lConverter(mWorld.mManager);
        ASSERT_TRUE(lConverter.SplitMeshByMaterial(lCube));
        for (KPqxNode *lNode : {mBox, mCopy}) {
            // The parts are added beside the source, hence one attribute more than there are
            // parts.
            ASSERT_EQ(lNode->GetNodeAttributeCount(), int(lCase.mParts.size()) + 1);
            // The default attribute is still the source cube, so adding the parts must not switch
            // it.
            EXPECT_EQ(lNode->GetNodeAttribute(), lCube);
        }
        for (size_t i = 0; i < lCase.mParts.size(); ++i) {
            auto *lMesh = static_cast<KPqxMesh *>(mBox->GetNodeAttributeByIndex(int(i) + 1));
            // One mesh shared by both nodes, not a copy for each.
            EXPECT_EQ(mCopy->GetNodeAttributeByIndex(int(i) + 1), lMesh);
            // The name comes from the node that has the materials and the number of the part,
            // starting at 0.
            EXPECT_EQ(std::string(lMesh->GetName()), "Box_" + std::to_string(i));
            EXPECT_EQ(SplitCorners(*lMesh, *lCube), lCase.mParts[i].mCorners);
            EXPECT_EQ(SplitVertices(*lMesh), lCase.mParts[i].mVertices);
            const KPqxLayerElementMaterial *lMaterials = lMesh->GetLayer(0)->GetMaterials();
            ASSERT_NE(lMaterials, nullptr);
            // A part has one material throughout, so a single index replaces the index per
            // polygon.
            EXPECT_EQ(lMaterials->GetMappingMode(), KPqxLayerElement::eALL_SAME);
            EXPECT_EQ(lMaterials->GetReferenceMode(), KPqxLayerElement::eINDEX_TO_DIRECT);
            ASSERT_EQ(lMaterials->GetIndexArray().GetCount(), 1);
            // The index equals the number of the part. The part for polygons of index -1 therefore
            // holds 2, one past the node's two materials.
            EXPECT_EQ(lMaterials->GetIndexArray().GetAt(0), int(i));
        }
        // Six quads with four corners each, as before the split.
        EXPECT_EQ(SplitVertices(*lCube).size(), 24u) << "the source stays whole";
        mBox->Destroy();
        mCopy->Destroy();
    }
}

TEST_F(PqxSplitByMaterial, LayerValuesTravelWithTheirPolygons)
{
    KPqxMesh *lCube = SplitCube({0, 1, 0, 1, 1, 1});
    // The checks below count on these layers: normals whose x is the polygon vertex number and
    // colours whose red is the corner number divided by 10.
    AddCubeRampLayers(lCube);
    std::vector<KPqxVector2> lUVs;
    for (int i = 0; i < 6; ++i)
        lUVs.emplace_back(i, 0);
    // The indices run backwards, so polygon p reads item 5 - p. A copy that took item p without
    // following the index would show up.
    PqxAddUVs(lCube, 0, KPqxLayerElement::eDIFFUSE_TEXTURES, KPqxLayerElement::eBY_POLYGON,
              KPqxLayerElement::eINDEX_TO_DIRECT, lUVs, {5, 4, 3, 2, 1, 0});
    KPqxArray<KPqxDataType> lTypes;
    KPqxArray<const char *> lNames;
    // One column for each type, so that copying has to handle values of different sizes.
    for (const KPqxDataType &lType : {DTBool, DTInteger, DTFloat, DTNumber, DTVector}) {
        lTypes.Add(lType);
        lNames.Add("column");
    }
    // Types and names are paired by position, so both arrays have the same length. The names may
    // repeat, since columns are reached by number.
    auto *lUserData = KPqxLayerElementUserData::Create(lCube, "extra", 4, lTypes, lNames);
    lUserData->SetMappingMode(KPqxLayerElement::eBY_POLYGON_VERTEX);
    // Sizes all five columns for the cube's 24 polygon vertices; SetAt below then writes into
    // existing places. The vector column is sized but gets no values.
    lUserData->ResizeColumns(24);
    for (int i = 0; i < 24; ++i) {
        const bool b = i % 2 == 1;
        const int n = 100 + i;
        // Multiples of 0.5 and 0.25 are exact in binary, so the copies can be compared with plain
        // equality.
        const float f = 0.5f * float(i);
        const double d = 0.25 * i;
        lUserData->GetDirectArrayVoid(0)->SetAt(i, &b, ePqxBool);
        lUserData->GetDirectArrayVoid(1)->SetAt(i, &n, ePqxInt);
        lUserData->GetDirectArrayVoid(2)->SetAt(i, &f, ePqxFloat);
        lUserData->GetDirectArrayVoid(3)->SetAt(i, &d, ePqxDouble);
    }
    PqxMeshLayer(lCube, 0)->SetUserData(lUserData);

    KPqxGeometryConverter lConverter(mWorld.mManager);
    ASSERT_TRUE(lConverter.SplitMeshByMaterial(lCube));
    // The red mesh: polygons 0 and 2, polygon vertices 0 to 3 and 8 to 11, corners 0, 3, 2,
    // 1, 5 and 4.
    auto *lRed = static_cast<KPqxMesh *>(mBox->GetNodeAttributeByIndex(1));
    const KPqxLayer *lLayer = lRed->GetLayer(0);
    // Polygon 2 starts at polygon vertex 2 * 4 = 8, so item 4 of the red mesh has to hold what
    // item 8 of the cube held.
    const std::vector<int> lVertices = {0, 1, 2, 3, 8, 9, 10, 11};
    ASSERT_EQ(lLayer->GetNormals()->GetDirectArray().GetCount(), 8);
    EXPECT_EQ(lLayer->GetNormals()->GetMappingMode(), KPqxLayerElement::eBY_POLYGON_VERTEX);
    for (size_t k = 0; k < lVertices.size(); ++k)
        EXPECT_EQ(lLayer->GetNormals()->GetDirectArray().GetAt(int(k))[0], lVertices[k]);
    const std::vector<int> lCorners = {0, 3, 2, 1, 5, 4};
    // Colours follow the points: one for each of the red mesh's 6 corners, in the order the part
    // took them.
    ASSERT_EQ(lLayer->GetVertexColors()->GetDirectArray().GetCount(), 6);
    EXPECT_EQ(std::string(lLayer->GetVertexColors()->GetName().BufferConst()), "colours");
    for (size_t k = 0; k < lCorners.size(); ++k)
        EXPECT_DOUBLE_EQ(lLayer->GetVertexColors()->GetDirectArray().GetAt(int(k)).mRed, lCorners[k] / 10.0);
    // The UVs of polygons 0 and 2 were items 5 and 3; the copies are indexed in order.
    const KPqxLayerElementUV *lRedUVs = lLayer->GetUVs(KPqxLayerElement::eDIFFUSE_TEXTURES);
    // Only the two values in use are copied, and the indices then count 0, 1 instead of keeping 5
    // and 3.
    ASSERT_EQ(lRedUVs->GetDirectArray().GetCount(), 2);
    EXPECT_EQ(lRedUVs->GetDirectArray().GetAt(0)[0], 5.0);
    EXPECT_EQ(lRedUVs->GetDirectArray().GetAt(1)[0], 3.0);
    EXPECT_EQ(lRedUVs->GetIndexArray().GetCount(), 2);
    EXPECT_EQ(lRedUVs->GetIndexArray().GetAt(1), 1);
    const KPqxLayerElementUserData *lRedData = lLayer->GetUserData();
    ASSERT_NE(lRedData, nullptr);
    // The vector column has to come along as well, although its values are not read.
    ASSERT_EQ(lRedData->GetDirectArrayCount(), 5);
    for (size_t k = 0; k < lVertices.size(); ++k) {
        // Item k of the part is compared with item i of the cube: k = 4 reads i = 8, so n has to
        // be 108, f 4.0 and d 2.0.
        const int i = lVertices[k];
        bool b = false;
        int n = 0;
        float f = 0;
        double d = 0;
        lRedData->GetDirectArrayVoid(0)->GetAt(int(k), &b, ePqxBool);
        lRedData->GetDirectArrayVoid(1)->GetAt(int(k), &n, ePqxInt);
        lRedData->GetDirectArrayVoid(2)->GetAt(int(k), &f, ePqxFloat);
        lRedData->GetDirectArrayVoid(3)->GetAt(int(k), &d, ePqxDouble);
        EXPECT_EQ(b, i % 2 == 1);
        EXPECT_EQ(n, 100 + i);
        EXPECT_EQ(f, 0.5f * float(i));
        EXPECT_EQ(d, 0.25 * i);
    }
    EXPECT_EQ(lRedData->GetDirectArrayVoid(0)->GetCount(), 8);
    EXPECT_EQ(lRedData->GetIndexArray().GetCount(), 0) << "a direct element gets no indices";
}

// Runs three mappings with two reference modes each, six splits of a fresh cube, and checks
// normals, UVs and colours in each.
TEST_F(PqxSplitByMaterial, NormalsColoursAndUVsOfEveryMappingTravelDirectOrIndexed)
{
    // The red mesh's items read: corners 0, 3, 2, 1, 5, 4; polygon vertices 0 to 3 and 8 to
    // 11; polygons 0 and 2.
    struct Mapping
    {
        // mCount is the number of items the whole cube has under the mapping: 8 corners, 24
        // polygon vertices or 6 polygons. mItems lists those the red mesh takes, in its own order.
        int mMode, mCount;
        std::vector<int> mItems;
    };
    const Mapping lMappings[] = {{KPqxLayerElement::eBY_VERTICE, 8, {0, 3, 2, 1, 5, 4}},
                                 {KPqxLayerElement::eBY_POLYGON_VERTEX, 24, {0, 1, 2, 3, 8, 9, 10, 11}},
                                 {KPqxLayerElement::eBY_POLYGON, 6, {0, 2}}};
    for (const Mapping &lMapping : lMappings) {
        for (const int lReference : {KPqxLayerElement::eDIRECT, KPqxLayerElement::eINDEX_TO_DIRECT}) {
            SCOPED_TRACE(std::to_string(lMapping.mMode) + " " + std::to_string(lReference));
            KPqxMesh *lCube = SplitCube({0, 1, 0, 1, 1, 1});
            // Item i holds i; indexed, the index of item i names the value count - 1 - i.
            const bool lIndexed = lReference == KPqxLayerElement::eINDEX_TO_DIRECT;
            std::vector<KPqxVector4> lVectors;
            std::vector<KPqxVector2> lUVs;
            std::vector<KPqxColor> lColors;
            std::vector<int> lIndices;
            for (int i = 0; i < lMapping.mCount; ++i) {
                lVectors.emplace_back(i, 0, 0, 0);
                lUVs.emplace_back(i, 0);
                lColors.emplace_back(i / 100.0, 0, 0, 1);
                // Left empty for a direct element, which has no index array to fill.
                if (lIndexed)
                    lIndices.push_back(lMapping.mCount - 1 - i);
            }
            PqxAddNormals(lCube, 0, lMapping.mMode, lReference, lVectors, lIndices);
            PqxAddUVs(lCube, 0, KPqxLayerElement::eDIFFUSE_TEXTURES, lMapping.mMode, lReference, lUVs, lIndices);
            auto *lColorElement = KPqxLayerElementVertexColor::Create(lCube, "colours");
            PqxMeshLayer(lCube, 0)->SetVertexColors(lColorElement);
            PqxFillElement(lColorElement, lMapping.mMode, lReference, lColors, lIndices);
            KPqxGeometryConverter lConverter(mWorld.mManager);
            ASSERT_TRUE(lConverter.SplitMeshByMaterial(lCube));
            const KPqxLayer *lRed = static_cast<KPqxMesh *>(mBox->GetNodeAttributeByIndex(1))->GetLayer(0);
            // Pointers to the common base class let one loop check the modes and index counts of
            // all three kinds.
            const KPqxLayerElement *lElements[] = {lRed->GetNormals(), lRed->GetUVs(), lRed->GetVertexColors()};
            for (const KPqxLayerElement *lElement : lElements) {
                ASSERT_NE(lElement, nullptr);
                EXPECT_EQ(lElement->GetMappingMode(), lMapping.mMode);
                EXPECT_EQ(lElement->GetReferenceMode(), lReference);
                EXPECT_EQ(lElement->GetIndexArray().GetCount(), lIndexed ? int(lMapping.mItems.size()) : 0);
            }
            // Values the part does not use are left behind: by polygon vertex, 8 of the 24 remain.
            ASSERT_EQ(lRed->GetNormals()->GetDirectArray().GetCount(), int(lMapping.mItems.size()));
            for (size_t k = 0; k < lMapping.mItems.size(); ++k) {
                // By polygon vertex, k = 4 is item 8 of the cube. Direct, it holds 8; indexed, it
                // holds 24 - 1 - 8 = 15, and the colour's red is 0.15.
                const int lValue = lIndexed ? lMapping.mCount - 1 - lMapping.mItems[k] : lMapping.mItems[k];
                EXPECT_EQ(lRed->GetNormals()->GetDirectArray().GetAt(int(k))[0], lValue);
                EXPECT_EQ(lRed->GetUVs()->GetDirectArray().GetAt(int(k))[0], lValue);
                EXPECT_DOUBLE_EQ(lRed->GetVertexColors()->GetDirectArray().GetAt(int(k)).mRed, lValue / 100.0);
                if (lIndexed) {
                    // The values were copied in reading order, so each index simply names its own
                    // place.
                    EXPECT_EQ(lRed->GetNormals()->GetIndexArray().GetAt(int(k)), int(k));
                }
            }
            // The next round makes new nodes, and the fixture's pointers then move on to those.
            mBox->Destroy();
            mCopy->Destroy();
        }
    }
}

TEST_F(PqxSplitByMaterial, MeshesWithNothingToSplitOrTwoMaterialLayersAreLeftAlone)
{
    struct Case
    {
        const char *mName;
        int mMapping;
        int mSecondLayer; ///< a second material element on this layer, or -1
        int mMaterialsOnNode;
        // True also covers a mesh with nothing to split, so only the attribute count tells whether
        // parts were made.
        bool mResult;
    };
    const Case lCases[] = {{"all same", KPqxLayerElement::eALL_SAME, -1, 2, true},
                           {"one material", KPqxLayerElement::eBY_POLYGON, -1, 1, true},
                           {"two material layers", KPqxLayerElement::eBY_POLYGON, 1, 2, false}};
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        KPqxMesh *lCube = PqxCubeMesh(mWorld.mScene, "cube");
        KPqxNode *lNode = PqxSceneAddMeshNode(*mWorld.mScene, nullptr, "Box", lCube);
        // With two materials on the node, the first case depends on its mapping alone and the last
        // on its second material layer alone.
        for (int m = 0; m < lCase.mMaterialsOnNode; ++m)
            lNode->AddMaterial(KPqxSurfaceLambert::Create(mWorld.mScene, "m"));
        // All six polygons have material 0, so even the by-polygon case has nothing to separate.
        PqxAddMaterialIndices(lCube, 0, lCase.mMapping, {0, 0, 0, 0, 0, 0});
        if (lCase.mSecondLayer >= 0)
            PqxAddMaterialIndices(lCube, lCase.mSecondLayer, KPqxLayerElement::eBY_POLYGON, {0, 1, 0, 1, 0, 1});
        KPqxGeometryConverter lConverter(mWorld.mManager);
        EXPECT_EQ(lConverter.SplitMeshByMaterial(lCube), lCase.mResult);
        // Only the source is on the node, whatever the answer was.
        EXPECT_EQ(lNode->GetNodeAttributeCount(), 1);
    }
    KPqxGeometryConverter lConverter(mWorld.mManager);
    EXPECT_FALSE(lConverter.SplitMeshByMaterial(nullptr));
    EXPECT_FALSE(lConverter.SplitMeshByMaterial(PqxCubeMesh(mWorld.mScene, "loose"))) << "no node holds it";
}

TEST_F(PqxSplitByMaterial, MaterialsOnAnotherLayerStillGiveEachMeshItsSlot)
{
    // The indices are on layer 1. Polygons 2 and 3 have material 0 and the other four have
    // material 1.
    KPqxMesh *lCube = SplitCube({1, 1, 0, 0, 1, 1}, 1);
    KPqxGeometryConverter lConverter(mWorld.mManager);
    ASSERT_TRUE(lConverter.SplitMeshByMaterial(lCube));
    ASSERT_EQ(mBox->GetNodeAttributeCount(), 3);
    for (int i = 0; i < 2; ++i) {
        auto *lMesh = static_cast<KPqxMesh *>(mBox->GetNodeAttributeByIndex(i + 1));
        // Parts are ordered by material index, not by first use: polygon 0 has material 1, yet the
        // first part is the one with the 2 polygons of material 0.
        EXPECT_EQ(lMesh->GetPolygonCount(), i == 0 ? 2 : 4);
        // The part's own material element is on layer 0, although the source kept its indices on
        // layer 1.
        const KPqxLayerElementMaterial *lMaterials = lMesh->GetLayer(0)->GetMaterials();
        ASSERT_NE(lMaterials, nullptr);
        EXPECT_EQ(lMaterials->GetIndexArray().GetAt(0), i);
    }
}

TEST_F(PqxSplitByMaterial, TheSceneSplitRunsEveryMeshAndAnswersTheirAnd)
{
    KPqxMesh *lRefused = PqxCubeMesh(mWorld.mScene, "refused");
    KPqxNode *lRefusedNode = PqxSceneAddMeshNode(*mWorld.mScene, nullptr, "Refused", lRefused);
    // Two materials on the node and mixed indices make this mesh worth splitting, so its second
    // material layer is the only ground for refusing it.
    for (int m = 0; m < 2; ++m)
        lRefusedNode->AddMaterial(KPqxSurfaceLambert::Create(mWorld.mScene, "m"));
    PqxAddMaterialIndices(lRefused, 0, KPqxLayerElement::eBY_POLYGON, {0, 1, 0, 1, 0, 1});
    PqxAddMaterialIndices(lRefused, 1, KPqxLayerElement::eBY_POLYGON, {0, 1, 0, 1, 0, 1});
    SplitCube({0, 1, 0, 1, 1, 1});
    KPqxGeometryConverter lConverter(mWorld.mManager);
    // One refusal makes the whole answer false but does not undo or prevent the split of the other
    // mesh.
    EXPECT_FALSE(lConverter.SplitSceneMeshesByMaterial(*mWorld.mScene));
    // The source cube and its two parts; the refused node below keeps just its own mesh.
    EXPECT_EQ(mBox->GetNodeAttributeCount(), 3);
    EXPECT_EQ(lRefusedNode->GetNodeAttributeCount(), 1);
}

} // namespace pqx_split_by_material_test
