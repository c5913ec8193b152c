// The version-5 writer's geometry fields in its model blocks: meshes with their layer
// elements, further texture layers, blend-shape targets, NURBS and patches, read back.
#include "Writer5Fixture.h"

#include "core/math/KPqxAffineMatrix.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxPatch.h"
#include "support/pqx/PqxTestScenes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer5_geometry {

using Element = KPqxLayerElement;
using Numbers = std::vector<double>;
using Texts = std::vector<std::string>;

class PqxWriter5Geometry : public Writer5Fixture
{
protected:
    PqxWriter5Geometry() : mScene(NewScene()) {}
    ~PqxWriter5Geometry() override { mScene->Destroy(); }

    /// A quad (0, 1, 2, 3) and a triangle (3, 2, 4) on a node "shape" below the root.
    KPqxMesh *AddQuadAndTriangle()
    {
        // Five points and two polygons that share the edge between points 2 and 3. The counts
        // recur in the tests: 15 coordinates, 2 polygons and 4 + 3 = 7 polygon vertices.
        KPqxMesh *lMesh = PqxMeshFromPolygons(
            mScene, {KPqxVector4(0, 0, 0), KPqxVector4(1, 0, 0), KPqxVector4(1, 1, 0), KPqxVector4(0, 1, 0),
                     KPqxVector4(2, 1, 0)},
            {{0, 1, 2, 3}, {3, 2, 4}});
        // The node is kept so that a test can add materials or exchange its geometry, and
        // WriteShape finds the written block by this name.
        mNode = PqxSceneAddNode(*mScene, nullptr, "shape");
        mNode->SetNodeAttribute(lMesh);
        return lMesh;
    }
    /// Layer n of the geometry, made with the layers before it when missing.
    static KPqxLayer *LayerOf(KPqxLayerContainer &pGeometry, int pIndex)
    {
        // Indices start at 0, so the loop runs until the count is greater than the index. Asking a
        // geometry with one layer for layer 2 makes two more.
        while (pGeometry.GetLayerCount() <= pIndex)
            pGeometry.CreateLayer();
        return pGeometry.GetLayer(pIndex);
    }
public:
    /// A diffuse texture element of the mapping on the layer, indexed, with the textures.
    KPqxLayerElementTexture *AddTextures(KPqxLayerContainer &pGeometry, int pLayer, int pMapping,
                                         const std::vector<int> &pIndices, int pTextures)
    {
        // This helper and the next are public because the tables' functions call them through a
        // reference to this class. Inside a test, which is a derived class, C++ does not allow
        // protected members to be reached that way.
        auto *lElement = KPqxLayerElementTexture::Create(&pGeometry, "");
        lElement->SetMappingMode(pMapping);
        lElement->SetReferenceMode(Element::eINDEX_TO_DIRECT);
        // The counter runs on across calls, so textures on different layers get different names
        // and are not mixed up when they are counted in the file.
        for (int i = 0; i < pTextures; ++i)
            lElement->GetDirectArray().Add(
                KPqxFileTexture::Create(mScene, ("tex" + std::to_string(mTextures++)).c_str()));
        // The indices are stored as given, even if they point past the textures. The test of the
        // further layers depends on that.
        for (const int lIndex : pIndices)
            lElement->GetIndexArray().Add(lIndex);
        LayerOf(pGeometry, pLayer)->SetTextures(Element::eDIFFUSE_TEXTURES, lElement);
        return lElement;
    }
    KPqxLayerElementUV *AddUVs(KPqxLayerContainer &pGeometry, int pLayer, int pMapping, int pReference,
                               int pUVCount, const std::vector<int> &pIndices)
    {
        auto *lElement = KPqxLayerElementUV::Create(&pGeometry, "");
        lElement->SetMappingMode(pMapping);
        lElement->SetReferenceMode(pReference);
        // The u values differ, 0, 0.1, 0.2 and so on, while v stays 0.5. Each pair gives two
        // numbers in the file.
        for (int i = 0; i < pUVCount; ++i)
            lElement->GetDirectArray().Add(KPqxVector2(0.1 * i, 0.5));
        for (const int lIndex : pIndices)
            lElement->GetIndexArray().Add(lIndex);
        LayerOf(pGeometry, pLayer)->SetUVs(lElement, Element::eDIFFUSE_TEXTURES);
        return lElement;
    }
protected:
    const PqxFileNode *WriteShape(bool pExpectSuccess = true)
    {
        // The tree is kept in the fixture because the returned node is part of it. The next call
        // replaces the tree, so nodes from an earlier write must not be used after it.
        mTree = WriteBody5(mScene, true, pExpectSuccess);
        return ModelOf(mTree, "shape");
    }

    KPqxScene *mScene;
    KPqxNode *mNode = nullptr;
    PqxFileTree mTree;
    int mTextures = 0;
};

TEST_F(PqxWriter5Geometry, MeshFieldsFollowTheLayerElementsOfLayerZero)
{
    struct Row
    {
        const char *mCase;
        std::function<void(PqxWriter5Geometry &, KPqxMesh &, KPqxNode &)> mSet;
        Texts mAssignation;
        Numbers mMaterials;
        Texts mTextureMode;
        Numbers mTextureIds;
    };
    const auto lMaterials = [](KPqxNode &pNode, int pCount) {
        // Names count up from "m0". The number of materials on the node, not their names, is what
        // the expected indices depend on.
        for (int i = 0; i < pCount; ++i)
            pNode.AddMaterial(KPqxSurfaceLambert::Create(pNode.GetScene(), std::string("m").append(std::to_string(i)).c_str()));
    };
    // Direct and indexed elements are both made here; a direct one gets an empty index list, so it
    // carries no choice for a single polygon.
    const auto lMaterialElement = [](KPqxMesh &pMesh, int pMapping, int pReference, const std::vector<int> &pIndices) {
        auto *lElement = KPqxLayerElementMaterial::Create(&pMesh, "");
        lElement->SetMappingMode(pMapping);
        lElement->SetReferenceMode(pReference);
        for (const int lIndex : pIndices)
            lElement->GetIndexArray().Add(lIndex);
        LayerOf(pMesh, 0)->SetMaterials(lElement);
    };
    // With a direct element both polygons get 2, the last of the three materials, since there is
    // no index to follow. With an index element they get their own 1 and 0. A single texture for
    // all turns into "ByModel" and needs no ids.
    const Row cRows[] = {
        {"no material", [](PqxWriter5Geometry &, KPqxMesh &, KPqxNode &) {}, {"AllSame"}, {0}, {}, {}},
        {"three materials with a direct element",
         [&](PqxWriter5Geometry &, KPqxMesh &pMesh, KPqxNode &pNode) {
             lMaterials(pNode, 3);
             lMaterialElement(pMesh, Element::eBY_POLYGON, Element::eDIRECT, {});
         },
         {"ByPolygon"}, {2, 2}, {}, {}},
        {"by polygon with an index element",
         [&](PqxWriter5Geometry &, KPqxMesh &pMesh, KPqxNode &pNode) {
             lMaterials(pNode, 3);
             lMaterialElement(pMesh, Element::eBY_POLYGON, Element::eINDEX_TO_DIRECT, {1, 0});
         },
         {"ByPolygon"}, {1, 0}, {}, {}},
        {"textures by polygon",
         [](PqxWriter5Geometry &pTest, KPqxMesh &pMesh, KPqxNode &) {
             pTest.AddTextures(pMesh, 0, Element::eBY_POLYGON, {1, 0}, 2);
         },
         {"AllSame"}, {0}, {"ByPolygon"}, {1, 0}},
        {"one texture for all",
         [](PqxWriter5Geometry &pTest, KPqxMesh &pMesh, KPqxNode &) {
             pTest.AddTextures(pMesh, 0, Element::eALL_SAME, {0}, 1);
         },
         {"AllSame"}, {0}, {"ByModel"}, {}},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        // Each row starts with a new scene, so no material or texture of the row before is
        // counted. The fixture destroys the last one.
        mScene->Destroy();
        mScene = NewScene();
        KPqxMesh *lMesh = AddQuadAndTriangle();
        lRow.mSet(*this, *lMesh, *mNode);
        const PqxFileNode *lModel = WriteShape();
        ASSERT_NE(lModel, nullptr) << mTree.Print();
        EXPECT_EQ(NumbersOf(lModel->Find("GeometryVersion")), Numbers{123});
        EXPECT_EQ(NumbersOf(lModel->Find("Vertices")).size(), 15u);
        // The last vertex of a polygon is written as minus its index minus 1, which marks the end:
        // 3 becomes -4 and 4 becomes -5. Without the shift, a polygon ending at point 0 could not
        // be marked.
        EXPECT_EQ(NumbersOf(lModel->Find("PolygonVertexIndex")), (Numbers{0, 1, 2, -4, 3, 2, -5}));
        EXPECT_EQ(lModel->Find("PolygonGroup"), nullptr) << "all polygons are in group 0";
        EXPECT_EQ(TextsOf(lModel->Find("MaterialAssignation")), lRow.mAssignation);
        EXPECT_EQ(NumbersOf(lModel->Find("Materials")), lRow.mMaterials);
        EXPECT_EQ(TextsOf(lModel->Find("TextureMode")), lRow.mTextureMode);
        EXPECT_EQ(NumbersOf(lModel->Find("TextureId")), lRow.mTextureIds);
        // Three cases: no texture mode means no texture, a mode without ids means the one shared
        // texture, and a mode with ids means the two textures of the row by polygon.
        EXPECT_EQ(lModel->Count("Texture"), lRow.mTextureMode.empty() ? 0 : int(lRow.mTextureIds.empty() ? 1 : 2));
        // The two rows with per-polygon indices are also those that add three materials. All three
        // are written, even where the polygons use only one or two of them.
        EXPECT_EQ(lModel->Count("Material"), lRow.mMaterials.size() == 2 ? 3 : 0);
    }
}

TEST_F(PqxWriter5Geometry, MeshesWithoutPointsOrWithStrayVerticesWriteNoFields)
{
    // Without control points there is nothing to describe, so the geometry fields are absent, but
    // the model block is written and the body still succeeds.
    KPqxMesh *lEmpty = KPqxMesh::Create(mScene, "empty");
    PqxSceneAddNode(*mScene, nullptr, "shape")->SetNodeAttribute(lEmpty);
    const PqxFileNode *lModel = WriteShape();
    ASSERT_NE(lModel, nullptr);
    EXPECT_EQ(lModel->Find("GeometryVersion"), nullptr);
    EXPECT_EQ(lModel->Find("GeometryUVInfo"), nullptr);

    // The triangle names point 5 although only the points 0 and 1 exist, so its vertices cannot be
    // written.
    KPqxMesh *lStray = PqxMeshFromPolygons(mScene, {KPqxVector4(0, 0, 0), KPqxVector4(1, 0, 0)}, {{0, 1, 5}}, "stray");
    mScene->GetRootNode()->GetChild(0)->SetNodeAttribute(lStray);
    // The two kinds of mesh differ here: a mesh without points is no failure, while a stray index
    // makes the body answer false. Even so, only the geometry fields are dropped.
    lModel = WriteShape(false);
    ASSERT_NE(lModel, nullptr) << "the other fields and blocks stay";
    EXPECT_EQ(lModel->Find("GeometryVersion"), nullptr);
    EXPECT_EQ(lModel->Find("Vertices"), nullptr);
    EXPECT_EQ(mBodyError, "Polygon vertex index out of range in Geometry::stray");
}

TEST_F(PqxWriter5Geometry, UVAndColourInfoNameTheirMapping)
{
    struct Row
    {
        const char *mCase;
        std::function<void(PqxWriter5Geometry &, KPqxMesh &)> mSet;
        Texts mUVMapping;
        // Counts numbers and not pairs: 3 UVs give 6 values and 5 UVs give 10.
        size_t mUVValues;
        Numbers mUVIndices;
        Texts mColorMapping;   // empty: no block
        bool mColorIndex;
    };
    const auto lColors = [](KPqxMesh &pMesh, int pMapping, int pReference, int pColors, int pIndices) {
        auto *lElement = KPqxLayerElementVertexColor::Create(&pMesh, "");
        lElement->SetMappingMode(pMapping);
        lElement->SetReferenceMode(pReference);
        for (int i = 0; i < pColors; ++i)
            lElement->GetDirectArray().Add(KPqxColor(0.5, 0.25, 1.0, 1.0));
        // The remainder keeps the indices within the colours: 7 indices over 2 colours run 0, 1,
        // 0, 1, 0, 1, 0. There must be at least one colour when indices are asked for.
        for (int i = 0; i < pIndices; ++i)
            lElement->GetIndexArray().Add(i % pColors);
        LayerOf(pMesh, 0)->SetVertexColors(lElement);
    };
    // The same mapping has two names in the file: UVs by polygon vertex are called "ByPolygon",
    // colours by polygon vertex "ByPolygonVertex". In the last row 4 colours face 5 points, so the
    // colour block is left out.
    const Row cRows[] = {
        {"nothing", [](PqxWriter5Geometry &, KPqxMesh &) {}, {"NoMappingInformation"}, 0, {}, {}, false},
        {"UVs by polygon vertex, colours by point",
         [&](PqxWriter5Geometry &pTest, KPqxMesh &pMesh) {
             pTest.AddUVs(pMesh, 0, Element::eBY_POLYGON_VERTEX, Element::eINDEX_TO_DIRECT, 3,
                          {0, 1, 2, 0, 1, 2, 0});
             lColors(pMesh, Element::eBY_VERTICE, Element::eDIRECT, 5, 0);
         },
         {"ByPolygon"}, 6, {0, 1, 2, 0, 1, 2, 0}, {"ByVertice"}, false},
        {"UVs by point, indexed colours by polygon vertex",
         [&](PqxWriter5Geometry &pTest, KPqxMesh &pMesh) {
             pTest.AddUVs(pMesh, 0, Element::eBY_VERTICE, Element::eDIRECT, 5, {});
             lColors(pMesh, Element::eBY_POLYGON_VERTEX, Element::eINDEX_TO_DIRECT, 2, 7);
         },
         {"ByVertice"}, 10, {}, {"ByPolygonVertex"}, true},
        {"colours of a count that fits nothing",
         [&](PqxWriter5Geometry &, KPqxMesh &pMesh) {
             lColors(pMesh, Element::eBY_VERTICE, Element::eDIRECT, 4, 0);
         },
         {"NoMappingInformation"}, 0, {}, {}, false},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        mScene->Destroy();
        mScene = NewScene();
        KPqxMesh *lMesh = AddQuadAndTriangle();
        lRow.mSet(*this, *lMesh);
        const PqxFileNode *lModel = WriteShape();
        ASSERT_NE(lModel, nullptr) << mTree.Print();
        // The UV block is there even without UVs and then says "NoMappingInformation". The colour
        // block, in contrast, is only written when there are colours that fit.
        EXPECT_EQ(NumbersOf(lModel->Find("GeometryUVInfo/Version")), Numbers{240});
        EXPECT_EQ(TextsOf(lModel->Find("GeometryUVInfo/MappingInformationType")), lRow.mUVMapping);
        EXPECT_EQ(NumbersOf(lModel->Find("GeometryUVInfo/TextureUV")).size(), lRow.mUVValues);
        EXPECT_EQ(NumbersOf(lModel->Find("GeometryUVInfo/TextureUVVerticeIndex")), lRow.mUVIndices);
        EXPECT_EQ(TextsOf(lModel->Find("VertexColorInfo/MappingInformationType")), lRow.mColorMapping);
        if (!lRow.mColorMapping.empty()) {
            EXPECT_EQ(NumbersOf(lModel->Find("VertexColorInfo/Version")), Numbers{100});
            EXPECT_FALSE(NumbersOf(lModel->Find("VertexColorInfo/Colors")).empty());
            EXPECT_EQ(lModel->Find("VertexColorInfo/ColorIndex") != nullptr, lRow.mColorIndex);
        }
    }
}

TEST_F(PqxWriter5Geometry, LayersBeyondTheFirstTextureLayerGetGeometryLayerBlocks)
{
    KPqxMesh *lMesh = AddQuadAndTriangle();
    // One texture layer on layer 0 is described by the mesh's own texture fields, so it needs no
    // block. This is the starting point for the layers added below.
    AddTextures(*lMesh, 0, Element::eALL_SAME, {0}, 1);
    const PqxFileNode *lModel = WriteShape();
    ASSERT_NE(lModel, nullptr);
    EXPECT_EQ(lModel->Count("GeometryLayer"), 0) << "the mesh's own fields cover its one texture layer";

    // Two textures, but an index of 5. The file may only hold ids that exist, so 1, 5 is expected
    // as 1, 0.
    AddTextures(*lMesh, 1, Element::eBY_POLYGON, {1, 5}, 2);
    // One index for each of the 7 polygon vertices, with a 9 where only 0 and 1 are valid. That
    // one becomes 0 and the others keep their places.
    AddUVs(*lMesh, 1, Element::eBY_POLYGON_VERTEX, Element::eINDEX_TO_DIRECT, 2, {0, 1, 9, 0, 1, 0, 1});
    AddTextures(*lMesh, 2, Element::eALL_SAME, {0}, 1);
    AddUVs(*lMesh, 2, Element::eBY_VERTICE, Element::eDIRECT, 5, {});
    lModel = WriteShape();
    ASSERT_NE(lModel, nullptr);
    // Three textured layers give two blocks, since the first is covered by the mesh's fields. The
    // written index is counted from the first extra layer, so layer 1 of the mesh has index 0.
    ASSERT_EQ(lModel->Count("GeometryLayer"), 2) << mTree.Print();
    const PqxFileNode *lSecond = lModel->Find("GeometryLayer[0]");
    const PqxFileNode *lThird = lModel->Find("GeometryLayer[1]");
    EXPECT_EQ(NumbersOf(lSecond->Find("LayerIndex")), Numbers{0});
    EXPECT_EQ(NumbersOf(lThird->Find("LayerIndex")), Numbers{1});
    const PqxFileNode *lInfo = lSecond->Find("LayerTextureInfo");
    ASSERT_NE(lInfo, nullptr);
    EXPECT_NE(lInfo->Find("TextureBlendMode"), nullptr);
    EXPECT_EQ(NumbersOf(lInfo->Find("TextureMode")), Numbers{6});
    EXPECT_EQ(NumbersOf(lInfo->Find("TextureIdCount")), Numbers{2});
    EXPECT_EQ(NumbersOf(lInfo->Find("TextureId")), (Numbers{1, 0})) << "an id past the textures is written as 0";
    EXPECT_EQ(NumbersOf(lInfo->Find("UVMode")), Numbers{8});
    EXPECT_EQ(NumbersOf(lInfo->Find("UVCount")), Numbers{2});
    EXPECT_EQ(NumbersOf(lInfo->Find("UV")).size(), 4u);
    EXPECT_EQ(NumbersOf(lInfo->Find("UVIdCount")), Numbers{7});
    EXPECT_EQ(NumbersOf(lInfo->Find("UVId")), (Numbers{0, 1, 0, 0, 1, 0, 1})) << "an index past the UVs is 0";
    const PqxFileNode *lThirdInfo = lThird->Find("LayerTextureInfo");
    ASSERT_NE(lThirdInfo, nullptr);
    // The numbers depend on the mapping: textures give 2 for one on all and 6 by polygon. UVs give
    // 3 by point with direct values and 8 by polygon vertex with indices.
    EXPECT_EQ(NumbersOf(lThirdInfo->Find("TextureMode")), Numbers{2});
    EXPECT_EQ(NumbersOf(lThirdInfo->Find("UVMode")), Numbers{3});
    // Direct UVs are used in their own order, so there are no ids to count.
    EXPECT_EQ(lThirdInfo->Find("UVIdCount"), nullptr);
    // The textures of all layers are written together: 1 + 2 + 1 = 4.
    EXPECT_EQ(lModel->Count("Texture"), 4);
}

TEST_F(PqxWriter5Geometry, NormalsFollowThePivotAsSurfaceNormals)
{
    KPqxMesh *lMesh = AddQuadAndTriangle();
    lMesh->InitNormals(5);
    // One normal gets a known direction along x, so that the turn by the pivot can be followed in
    // the first three numbers.
    lMesh->GetLayer(0)->GetNormals()->GetDirectArray().SetAt(0, KPqxVector4(1.0, 0.0, 0.0, 0.0));
    const PqxFileNode *lModel = WriteShape();
    ASSERT_NE(lModel, nullptr);
    Numbers lNormals = NumbersOf(lModel->Find("Normals"));
    ASSERT_EQ(lNormals.size(), 15u);
    EXPECT_EQ(Numbers(lNormals.begin(), lNormals.begin() + 3), (Numbers{1, 0, 0})) << "an identity pivot";

    // A quarter turn about z and a shift of 5 along x. Points take both: (1, 0, 0) turns to (0, 1,
    // 0) and moves to (5, 1, 0). Normals take only the turn, so (1, 0, 0) becomes (0, 1, 0)
    // without the 5.
    KPqxAffineMatrix lQuarterTurn;
    lQuarterTurn.SetR(KPqxVector4(0.0, 0.0, 90.0));
    lQuarterTurn.SetT(KPqxVector4(5.0, 0.0, 0.0));
    ASSERT_TRUE(lMesh->SetPivot(lQuarterTurn));
    lModel = WriteShape();
    lNormals = NumbersOf(lModel->Find("Normals"));
    ASSERT_EQ(lNormals.size(), 15u);
    EXPECT_NEAR(lNormals[0], 0.0, 1e-9);
    EXPECT_NEAR(lNormals[1], 1.0, 1e-9);
    EXPECT_NEAR(lNormals[2], 0.0, 1e-9);
    const Numbers lVertices = NumbersOf(lModel->Find("Vertices"));
    // Three numbers belong to each point, so index 3 is the x of the second point.
    EXPECT_NEAR(lVertices[3], 5.0, 1e-9) << "the point (1, 0, 0) turned to (0, 1, 0) and moved";
    EXPECT_NEAR(lVertices[4], 1.0, 1e-9);
}

TEST_F(PqxWriter5Geometry, ABlendShapeTargetListsWhereItDiffersFromItsBase)
{
    KPqxMesh *lMesh = AddQuadAndTriangle();
    lMesh->InitNormals(5);
    KPqxBlendShape *lBlend = KPqxBlendShape::Create(mScene, "blend");
    KPqxBlendShapeChannel *lChannel = KPqxBlendShapeChannel::Create(mScene, "channel");
    ASSERT_TRUE(lBlend->AddBlendShapeChannel(lChannel));
    lMesh->AddDeformer(lBlend);
    KPqxShape *lSame = KPqxShape::Create(mScene, "same");
    lSame->InitControlPoints(5);
    // The target starts as an exact copy of the mesh's points, so there is no difference to list.
    for (int i = 0; i < 5; ++i)
        lSame->SetControlPointAt(lMesh->GetControlPointAt(i), i);
    ASSERT_TRUE(lChannel->AddTargetShape(lSame));
    const PqxFileNode *lModel = WriteShape();
    ASSERT_NE(lModel, nullptr) << mTree.Print();
    EXPECT_EQ(TextsOf(lModel->Find("Shape")), Texts{"same"});
    // A target without any difference is not written with empty lists: it gets one entry for point
    // 0 with zero offsets.
    EXPECT_EQ(NumbersOf(lModel->Find("Shape/Indexes")), Numbers{0});
    EXPECT_EQ(NumbersOf(lModel->Find("Shape/Vertices")), (Numbers{0, 0, 0}));
    EXPECT_EQ(NumbersOf(lModel->Find("Shape/Normals")), (Numbers{0, 0, 0}));

    // Point 4 of the base is (2, 1, 0), so the target now differs by (0, 1, 0) there. The file
    // holds that offset and not the new position, and the entry for point 0 is gone.
    lSame->SetControlPointAt(KPqxVector4(2.0, 2.0, 0.0), 4);
    lModel = WriteShape();
    EXPECT_EQ(NumbersOf(lModel->Find("Shape/Indexes")), Numbers{4});
    EXPECT_EQ(NumbersOf(lModel->Find("Shape/Vertices")), (Numbers{0, 1, 0}));
}

TEST_F(PqxWriter5Geometry, NurbsAndPatchesWriteTheirSurfaceFields)
{
    KPqxNurb *lNurb = KPqxNurb::Create(mScene, "sheet");
    lNurb->SetOrder(2, 3);
    lNurb->InitControlPoints(2, KPqxNurb::eOpen, 3, KPqxNurb::ePeriodic);
    // The surface has 2 x 3 = 6 points. The weight 0.5 differs from the usual 1, so a weight that
    // is not taken from the point would be noticed.
    for (int i = 0; i < 6; ++i)
        lNurb->SetControlPointAt(KPqxVector4(double(i), 0.0, 0.0, 0.5), i);
    mNode = PqxSceneAddNode(*mScene, nullptr, "shape");
    mNode->SetNodeAttribute(lNurb);
    mNode->AddMaterial(KPqxSurfaceLambert::Create(mScene, "paint"));
    KPqxLayerElementUV *lUVs = AddUVs(*lNurb, 0, Element::eBY_POLYGON_VERTEX, Element::eDIRECT, 6, {});
    AddTextures(*lNurb, 0, Element::eALL_SAME, {0}, 1);
    for (const bool lFlip : {false, true}) {
        SCOPED_TRACE(lFlip ? "flipped" : "as it is");
        lNurb->SetApplyFlipUV(lFlip);
        // The count is taken after the surface is set up and compared after the write, so a
        // temporary object that the writer leaves behind shows as one too many.
        const int lObjects = mManager->GetObjectCount();
        const PqxFileNode *lModel = WriteShape();
        EXPECT_EQ(mManager->GetObjectCount(), lObjects) << "the flipped copy is gone";
        ASSERT_NE(lModel, nullptr) << mTree.Print();
        EXPECT_EQ(TextsOf(lModel->Find("Type")), Texts{"Nurb"});
        EXPECT_EQ(NumbersOf(lModel->Find("NurbVersion")), Numbers{100});
        EXPECT_EQ(TextsOf(lModel->Find("Form")), lFlip ? (Texts{"Periodic", "Open"}) : (Texts{"Open", "Periodic"}));
        // Flipping exchanges the two directions, and the form, the dimensions and the
        // multiplicities have to be exchanged together. One field left out would describe a
        // different surface.
        EXPECT_EQ(NumbersOf(lModel->Find("Dimensions")), lFlip ? (Numbers{3, 2}) : (Numbers{2, 3}));
        const Numbers lPoints = NumbersOf(lModel->Find("Points"));
        // Four numbers for each of the 6 points, the fourth being the weight.
        ASSERT_EQ(lPoints.size(), 24u);
        EXPECT_EQ(lPoints[3], 0.5) << "the point's own weight";
        EXPECT_EQ(NumbersOf(lModel->Find("MultiplicityU")).size(), lFlip ? 3u : 2u);
        EXPECT_FALSE(NumbersOf(lModel->Find("KnotVectorU")).empty());
        EXPECT_EQ(NumbersOf(lModel->Find("Materials")), Numbers{1});
        EXPECT_EQ(lModel->Count("Material"), 1);
        ASSERT_EQ(lModel->Count("GeometryLayer"), 1) << "every texture layer of a NURBS has its block";
        EXPECT_EQ(NumbersOf(lModel->Find("GeometryLayer/LayerTextureInfo/UVMode")), Numbers{0})
            << "UVs by polygon vertex do not fit a NURBS";
    }
    // The mapping is dropped in the file only. The scene's element must come out of both writes
    // unchanged, or the next export would find other UVs.
    EXPECT_EQ(lUVs->GetMappingMode(), Element::eBY_POLYGON_VERTEX) << "the element keeps its mapping";
    EXPECT_EQ(lUVs->GetReferenceMode(), Element::eDIRECT);

    KPqxPatch *lPatch = KPqxPatch::Create(mScene, "patch");
    lPatch->InitControlPoints(2, KPqxPatch::eBSpline, 2, KPqxPatch::eLinear);
    // The patch takes the place of the NURBS on the same node, so the node's material is still
    // there for the last check.
    mNode->SetNodeAttribute(lPatch);
    const PqxFileNode *lModel = WriteShape();
    ASSERT_NE(lModel, nullptr) << mTree.Print();
    EXPECT_EQ(TextsOf(lModel->Find("Type")), Texts{"Patch"});
    EXPECT_EQ(NumbersOf(lModel->Find("PatchVersion")), Numbers{100});
    EXPECT_EQ(TextsOf(lModel->Find("PatchType")), (Texts{"BSpline", "Linear"}));
    for (const char *lField : {"SurfaceDisplay", "Dimensions", "Step", "Closed", "UCapped", "VCapped"}) {
        EXPECT_NE(lModel->Find(lField), nullptr) << lField;
    }
    // A patch point has no weight in the file: 2 x 2 points with 3 numbers each give 12.
    EXPECT_EQ(NumbersOf(lModel->Find("Points")).size(), 12u);
    EXPECT_EQ(NumbersOf(lModel->Find("Materials")), Numbers{1});
}

} // namespace pqxsdk_2012_0::test::writer5_geometry
