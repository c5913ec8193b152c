// The version-6 writer's layer elements and layers: which elements get a block, their values
// one by one, index values and mode names, smoothing for old version ids, texture elements,
// and the "Layer" lists that point at the written elements.
#include "Writer6Fixture.h"

#include "core/memory/KPqxArray.h"
#include "core/values/KPqxDataType.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxTexture.h"
#include "scene/KPqxNode.h"
#include "support/pqx/PqxSceneSnapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0::test::writer6_layer_elements {

namespace {

using Element = KPqxLayerElement;

// Creates an element of the given type on the given layer, adding layers until that one exists.
// Kind must be the class that belongs to pType and pIsUV, because the static_cast below does not
// check it. For the texture types pIsUV asks for the UV set in place of the texture element.
template <typename Kind>
Kind *Elements6New(KPqxMesh &pMesh, int pLayer, int pType, int pMapping, int pReference, bool pIsUV = false)
{
    while (pMesh.GetLayerCount() <= pLayer)
        pMesh.CreateLayer();
    auto *lElement = static_cast<Kind *>(pMesh.GetLayer(pLayer)->CreateLayerElementOfType(pType, pIsUV));
    // The name is built from the type number, so a normal element, type 1, is called "e1", the
    // name looked for in the file.
    lElement->SetName(("e" + std::to_string(pType)).c_str());
    lElement->SetMappingMode(pMapping);
    lElement->SetReferenceMode(pReference);
    return lElement;
}

/// Every value of the field as a number; empty without the field.
std::vector<double> Elements6Values(const PqxFileNode *pBlock, const std::string &pPath)
{
    std::vector<double> lValues;
    if (const PqxFileNode *lField = pBlock ? pBlock->Find(pPath) : nullptr)
        for (const PqxFileValue &lValue : lField->mValues)
            lValues.push_back(lValue.AsReal());
    return lValues;
}

// Returns the first value of the field as text. The marker "(none)" stands for a missing or empty
// field, so a failed comparison shows that nothing was there and not that an empty text was
// written.
std::string Elements6Text(const PqxFileNode *pBlock, const std::string &pPath)
{
    const PqxFileNode *lField = pBlock ? pBlock->Find(pPath) : nullptr;
    return lField && !lField->mValues.empty() ? lField->mValues[0].AsText() : std::string("(none)");
}

// Collects the type and typed index of each entry in file order, so a test can compare order and
// numbering in one go. Every entry must have both fields: a missing one is dereferenced as null,
// and one without values makes at() throw.
std::vector<std::pair<std::string, int>> Elements6Entries(const PqxFileNode &pLayer)
{
    std::vector<std::pair<std::string, int>> lEntries;
    for (const PqxFileNode *lEntry : pLayer.Children("LayerElement"))
        lEntries.emplace_back(lEntry->Find("Type")->mValues.at(0).AsText(),
                              int(lEntry->Find("TypedIndex")->mValues.at(0).AsInteger()));
    return lEntries;
}

} // namespace

// Provides a mesh of one quad that hangs on a node of its own scene. Tests put layer elements on
// mMesh, write it with WriteTail6 and look at the blocks in the returned tree.
class PqxWriter6LayerElements : public Writer6Fixture
{
protected:
    PqxWriter6LayerElements()
        : mScene(NewScene())
    {
        mMesh = KPqxMesh::Create(mScene, "mesh");
        mMesh->InitControlPoints(4);
        mMesh->BeginPolygon();
        for (int i = 0; i < 4; ++i)
            mMesh->AddPolygon(i);
        mMesh->EndPolygon();
        // The node is needed and not just decoration: texture and material elements are resolved
        // against the mesh's node and are not written without one.
        KPqxNode *lNode = KPqxNode::Create(mScene, "meshNode");
        lNode->SetNodeAttribute(mMesh);
        mScene->GetRootNode()->AddChild(lNode);
    }
    ~PqxWriter6LayerElements() override { mScene->Destroy(); }

    /// The geometry tail of the mesh in a "Geometry" block of a memory file, read back.
    PqxFileTree WriteTail6(const char *pVersion = "PQX201000", bool pBinary = true)
    {
        // The writer's format and the flag given to WriteInto6 come from the same pBinary, so that
        // the file is written and read back in one format.
        const Owned<Pqx6TestWriter> lWriter = NewWriter6(pBinary ? 1 : 0, pVersion);
        return WriteInto6(*lWriter, pBinary, [&] {
            lWriter->mFile->FieldWriteBegin("Geometry");
            lWriter->mFile->FieldWriteBlockBegin();
            // Every test that uses this helper expects the write to succeed, so the answer is
            // checked here and not handed back.
            EXPECT_TRUE(lWriter->WriteGeometry(mMesh));
            lWriter->mFile->FieldWriteBlockEnd();
            lWriter->mFile->FieldWriteEnd();
        });
    }

    KPqxScene *mScene;
    KPqxMesh *mMesh;
};

// Table of cases in which one function puts elements on the mesh and another checks the written
// geometry. Together they cover which mapping and reference modes give a block, how blocks are
// numbered and which version each kind carries.
TEST_F(PqxWriter6LayerElements, EachKindWritesItsValuesOnlyWhenItsModesAskForThem)
{
    struct Row
    {
        const char *mCase;
        std::function<void(KPqxMesh &)> mBuild;
        std::function<void(const PqxFileNode *)> mCheck;
    };
    // Each row is self-contained: mBuild starts from a mesh without layers, and mCheck gets the
    // "Geometry" node written from it.
    const std::vector<Row> lRows = {
        {"normals index to direct",
         [](KPqxMesh &m) {
             auto *e = Elements6New<KPqxLayerElementNormal>(m, 0, Element::eNORMAL, Element::eBY_POLYGON_VERTEX,
                                                           Element::eINDEX_TO_DIRECT);
             // The fourth component, 7, must not reach the file: "Normals" is expected with three
             // values an item, (0, 1, 0) and (1, 0, 0).
             e->GetDirectArray().Add(KPqxVector4(0, 1, 0, 7));
             e->GetDirectArray().Add(KPqxVector4(1, 0, 0, 7));
             for (int i : {0, 1, 1, 0})
                 e->GetIndexArray().Add(i);
         },
         [](const PqxFileNode *g) {
             const PqxFileNode *e = g->Find("LayerElementNormal");
             // A fatal assertion leaves just this lambda, so the loop goes on with the next row
             // after a failure.
             ASSERT_NE(e, nullptr);
             // The value on the block itself is the element's number, which the "Layer" lists
             // refer to as the typed index.
             EXPECT_EQ(e->mValues.at(0).AsInteger(), 0);
             EXPECT_EQ(Elements6Values(e, "Version"), std::vector<double>{101});
             EXPECT_EQ(Elements6Text(e, "Name"), "e1");
             EXPECT_EQ(Elements6Text(e, "MappingInformationType"), "ByPolygonVertex");
             EXPECT_EQ(Elements6Text(e, "ReferenceInformationType"), "IndexToDirect");
             EXPECT_EQ(Elements6Values(e, "Normals"), (std::vector<double>{0, 1, 0, 1, 0, 0}));
             EXPECT_EQ(Elements6Values(e, "NormalsIndex"), (std::vector<double>{0, 1, 1, 0}));
         }},
        {"materials all same write the first index, direct ones nothing",
         [](KPqxMesh &m) {
             auto *e = Elements6New<KPqxLayerElementMaterial>(m, 0, Element::eMATERIAL, Element::eALL_SAME,
                                                             Element::eINDEX_TO_DIRECT);
             // With all-same mapping one index is enough, so of 3, 3, 3 a single 3 is expected.
             for (int i : {3, 3, 3})
                 e->GetIndexArray().Add(i);
             // The second material element has an index but direct reference, and so must get no
             // block; the count of 1 below proves it.
             Elements6New<KPqxLayerElementMaterial>(m, 1, Element::eMATERIAL, Element::eBY_POLYGON, Element::eDIRECT)
                 ->GetIndexArray()
                 .Add(0);
         },
         [](const PqxFileNode *g) {
             ASSERT_EQ(g->Count("LayerElementMaterial"), 1);
             EXPECT_EQ(Elements6Values(g, "LayerElementMaterial/Materials"), std::vector<double>{3});
         }},
        {"a UV set by index is neither written nor counted",
         [](KPqxMesh &m) {
             // The skipped UV set sits on layer 0, before the written one, so that a number used
             // up by it would show.
             Elements6New<KPqxLayerElementUV>(m, 0, Element::eDIFFUSE_TEXTURES, Element::eBY_POLYGON_VERTEX,
                                             Element::eINDEX, true);
             auto *e = Elements6New<KPqxLayerElementUV>(m, 1, Element::eDIFFUSE_TEXTURES, Element::eBY_POLYGON_VERTEX,
                                                       Element::eINDEX_TO_DIRECT, true);
             e->GetDirectArray().Add(KPqxVector2(0.25, 0.5));
             e->GetIndexArray().Add(0);
         },
         [](const PqxFileNode *g) {
             ASSERT_EQ(g->Count("LayerElementUV"), 1);
             // The UV set on layer 1 gets number 0, since the one by index on layer 0 does not
             // count. Colours behave differently, as the next row shows.
             EXPECT_EQ(g->Find("LayerElementUV")->mValues.at(0).AsInteger(), 0);
             EXPECT_EQ(Elements6Values(g, "LayerElementUV/UV"), (std::vector<double>{0.25, 0.5}));
             EXPECT_EQ(Elements6Values(g, "LayerElementUV/UVIndex"), std::vector<double>{0});
         }},
        {"colours by index get no block, index to direct four values an item",
         [](KPqxMesh &m) {
             // The same arrangement as for the UV sets: an element by index on layer 0 and a
             // writable one on layer 1.
             Elements6New<KPqxLayerElementVertexColor>(m, 0, Element::eVERTEX_COLOR, Element::eBY_VERTICE,
                                                      Element::eINDEX);
             auto *e = Elements6New<KPqxLayerElementVertexColor>(m, 1, Element::eVERTEX_COLOR, Element::eBY_VERTICE,
                                                                Element::eINDEX_TO_DIRECT);
             e->GetDirectArray().Add(KPqxColor(0.5, 0.25, 1.0, 0.75));
             e->GetIndexArray().Add(0);
         },
         [](const PqxFileNode *g) {
             ASSERT_EQ(g->Count("LayerElementColor"), 1);
             // Here the skipped element does use up a number, so the colours of layer 1 are
             // written as 1 and not as 0.
             EXPECT_EQ(g->Find("LayerElementColor")->mValues.at(0).AsInteger(), 1) << "numbered by position";
             EXPECT_EQ(Elements6Values(g, "LayerElementColor/Colors"), (std::vector<double>{0.5, 0.25, 1.0, 0.75}));
             EXPECT_EQ(Elements6Values(g, "LayerElementColor/ColorIndex"), std::vector<double>{0});
         }},
        {"creases and holes are version 100, visibility 101",
         [](KPqxMesh &m) {
             // Four kinds share layer 0, each with a single direct value, so each is found under
             // its own block and field name.
             Elements6New<KPqxLayerElementCrease>(m, 0, Element::eEDGE_CREASE, Element::eBY_EDGE, Element::eDIRECT)
                 ->GetDirectArray()
                 .Add(0.5);
             Elements6New<KPqxLayerElementCrease>(m, 0, Element::eVERTEX_CREASE, Element::eBY_VERTICE,
                                                 Element::eDIRECT)
                 ->GetDirectArray()
                 .Add(0.25);
             Elements6New<KPqxLayerElementHole>(m, 0, Element::eHOLE, Element::eBY_POLYGON, Element::eDIRECT)
                 ->GetDirectArray()
                 .Add(true);
             // False is used on purpose: it must still be written, as 0, and not be left out as a
             // default.
             Elements6New<KPqxLayerElementVisibility>(m, 0, Element::eVISIBILITY, Element::eBY_EDGE, Element::eDIRECT)
                 ->GetDirectArray()
                 .Add(false);
         },
         [](const PqxFileNode *g) {
             EXPECT_EQ(Elements6Values(g, "LayerElementEdgeCrease/Version"), std::vector<double>{100});
             EXPECT_EQ(Elements6Values(g, "LayerElementEdgeCrease/EdgeCrease"), std::vector<double>{0.5});
             EXPECT_EQ(Elements6Values(g, "LayerElementVertexCrease/Version"), std::vector<double>{100});
             EXPECT_EQ(Elements6Values(g, "LayerElementVertexCrease/VertexCrease"), std::vector<double>{0.25});
             EXPECT_EQ(Elements6Values(g, "LayerElementHole/Version"), std::vector<double>{100});
             // Flags are written as numbers: true for the hole gives 1, and false for the
             // visibility gives 0.
             EXPECT_EQ(Elements6Values(g, "LayerElementHole/Hole"), std::vector<double>{1});
             EXPECT_EQ(Elements6Values(g, "LayerElementVisibility/Version"), std::vector<double>{101});
             EXPECT_EQ(Elements6Values(g, "LayerElementVisibility/Visibility"), std::vector<double>{0});
         }},
    };
    for (const Row &lRow : lRows) {
        SCOPED_TRACE(lRow.mCase);
        // The rows share one mesh, so the layers of the previous row have to go first; otherwise
        // its elements would be counted again.
        mMesh->RemoveAllLayers();
        lRow.mBuild(*mMesh);
        const PqxFileTree lTree = WriteTail6();
        const PqxFileNode *lGeometry = lTree.Find("Geometry");
        ASSERT_NE(lGeometry, nullptr);
        EXPECT_EQ(Elements6Values(lGeometry, "GeometryVersion"), std::vector<double>{124});
        lRow.mCheck(lGeometry);
    }
}

// A user data element holds several typed columns under one id. Each column gets its own
// "UserDataArray" with type, name and items, and a string column shows what is written for items
// that are not numbers.
TEST_F(PqxWriter6LayerElements, UserDataColumnsWriteTheirItemsByType)
{
    KPqxArray<KPqxDataType> lTypes;
    KPqxArray<const char *> lNames;
    // Types and names go into two parallel arrays, so both must be filled in the same order and to
    // the same length.
    for (const auto &[lType, lName] :
         std::vector<std::pair<KPqxDataType, const char *>>{{DTInteger, "count"}, {DTKString, ""}}) {
        lTypes.Add(lType);
        lNames.Add(lName);
    }
    auto *lUserData = KPqxLayerElementUserData::Create(mMesh, "extra", 3, lTypes, lNames);
    lUserData->SetMappingMode(Element::eBY_VERTICE);
    // Gives both columns two items without setting any, so the integer column is expected as 0, 0.
    lUserData->ResizeAllDirectArrays(2);
    mMesh->CreateLayer();
    mMesh->GetLayer(0)->SetUserData(lUserData);
    const PqxFileTree lTree = WriteTail6();
    const PqxFileNode *lElement = lTree.Find("Geometry/LayerElementUserData");
    ASSERT_NE(lElement, nullptr) << lTree.Print();
    EXPECT_EQ(Elements6Values(lElement, "UserDataId"), std::vector<double>{3});
    const std::vector<const PqxFileNode *> lColumns = lElement->Children("UserDataArray");
    ASSERT_EQ(lColumns.size(), 2u);
    EXPECT_EQ(Elements6Text(lColumns[0], "UserDataType"), "Integer");
    EXPECT_EQ(Elements6Text(lColumns[0], "UserDataName"), "count");
    EXPECT_EQ(Elements6Values(lColumns[0], "UserData"), (std::vector<double>{0, 0}));
    EXPECT_EQ(Elements6Text(lColumns[1], "UserDataType"), "KString");
    // No text is written for the items of a string column; each of the two is expected as -1.
    EXPECT_EQ(Elements6Values(lColumns[1], "UserData"), (std::vector<double>{-1, -1})) << "a string column";
}

// Texture ids in the file are places in the node's list of textures and not in the element's own
// array. The test makes the two orders differ, and then repeats the write for a mesh that has no
// node.
TEST_F(PqxWriter6LayerElements, TextureElementsNeedANodeAndNameTheirModeAndTexturePlaces)
{
    KPqxTexture *lFirst = KPqxTexture::Create(mScene, "first");
    KPqxTexture *lSecond = KPqxTexture::Create(mScene, "second");
    KPqxTexture *lLoose = KPqxTexture::Create(mScene, "loose");
    // Connected in reverse, so on the node the second texture has place 0 and the first place 1,
    // while the loose one is not connected and has no place.
    mMesh->GetNode(0)->RootProperty.ConnectSrcObject(lSecond);
    mMesh->GetNode(0)->RootProperty.ConnectSrcObject(lFirst);
    // One blend mode for each element: 12 is expected as the screen name, 31 and 5 both as
    // "Normal".
    const int lModes[] = {12, 31, 5};
    for (int i = 0; i < 3; ++i) {
        // Consecutive type numbers give three different block names. The last element is by index,
        // so its numbers must be written as they are, without a look at the node.
        auto *lElement = Elements6New<KPqxLayerElementTexture>(*mMesh, 0, Element::eDIFFUSE_TEXTURES + i,
                                                              Element::eBY_POLYGON,
                                                              i == 2 ? Element::eINDEX : Element::eINDEX_TO_DIRECT);
        lElement->SetBlendMode(lModes[i]);
        lElement->SetAlpha(0.5);
        for (KPqxTexture *lTexture : {lFirst, lSecond, lLoose})
            lElement->GetDirectArray().Add(lTexture);
        // The indices reach each of the three textures once, and -1 covers an item without a
        // texture.
        for (int lIndex : {0, 1, 2, -1})
            lElement->GetIndexArray().Add(lIndex);
    }
    const PqxFileTree lTree = WriteTail6();
    struct Row
    {
        const char *mField;
        const char *mBlendMode;
        std::vector<double> mIds;
    };
    // For the first two elements 0 leads to the first texture at place 1, 1 to the second at place
    // 0, and 2 to the loose one, which becomes -1; the index -1 stays -1. The third keeps 0, 1, 2,
    // -1. The tab after "Screen" is part of the expected text.
    const Row cRows[] = {
        {"LayerElementTexture", "Screen\t", {1, 0, -1, -1}},
        {"LayerElementDiffuseFactorTextures", "Normal", {1, 0, -1, -1}},
        {"LayerElementEmissive_Textures", "Normal", {0, 1, 2, -1}},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mField);
        const PqxFileNode *lElement = lTree.Find(std::string("Geometry/") + lRow.mField);
        ASSERT_NE(lElement, nullptr) << lTree.Print();
        EXPECT_EQ(Elements6Text(lElement, "BlendMode"), lRow.mBlendMode);
        EXPECT_EQ(Elements6Values(lElement, "TextureAlpha"), std::vector<double>{0.5});
        EXPECT_EQ(Elements6Values(lElement, "TextureId"), lRow.mIds);
    }

    // Without a node to resolve against, neither texture nor material elements are written.
    KPqxMesh *lAlone = KPqxMesh::Create(mScene, "alone");
    // Both elements use modes that are written elsewhere, so the missing node is what keeps them
    // out of the file here.
    Elements6New<KPqxLayerElementTexture>(*lAlone, 0, Element::eDIFFUSE_TEXTURES, Element::eBY_POLYGON,
                                          Element::eINDEX_TO_DIRECT);
    Elements6New<KPqxLayerElementMaterial>(*lAlone, 0, Element::eMATERIAL, Element::eBY_POLYGON,
                                           Element::eINDEX_TO_DIRECT);
    const Owned<Pqx6TestWriter> lWriter = NewWriter6(1);
    KPqxRefMap lMap(20);
    const PqxFileTree lAloneTree = WriteInto6(*lWriter, true, [&] {
        // The two steps are called directly and not through WriteGeometry, because their own
        // answers and the map they fill are what is checked.
        EXPECT_FALSE(lWriter->WriteTextureElements(lAlone, Element::eDIFFUSE_TEXTURES, lMap));
        EXPECT_FALSE(lWriter->WriteMaterialElements(lAlone, lMap));
    });
    EXPECT_EQ(lAloneTree.Find("LayerElementTexture"), nullptr);
    EXPECT_EQ(lAloneTree.Find("LayerElementMaterial"), nullptr);
    // An element that is not written must not be entered in the map either.
    EXPECT_EQ(lMap.GetCount(), 0);
}

// Old version ids store smoothing by edge, newer ones by polygon. The test writes one by-polygon
// element both ways and makes sure that the conversion happens for the file alone.
TEST_F(PqxWriter6LayerElements, OldVersionsWriteSmoothingByEdgeAndTheElementStaysAsItWas)
{
    // Two quads sharing an edge: the first smooth, the second hard.
    mMesh->InitControlPoints(6);
    // The second quad uses the vertices 1 and 2 of the first, so the two have 4 + 4 - 1 = 7 edges
    // between them.
    mMesh->BeginPolygon();
    for (int i : {1, 4, 5, 2})
        mMesh->AddPolygon(i);
    mMesh->EndPolygon();
    // Edges have to exist before the by-edge flags can be compared with the edge count.
    mMesh->BuildEdges();
    auto *lSmoothing =
        Elements6New<KPqxLayerElementSmoothing>(*mMesh, 0, Element::eSMOOTHING, Element::eBY_POLYGON, Element::eDIRECT);
    // One value for each polygon: 1 makes the first quad smooth, 0 makes the second one hard.
    lSmoothing->GetDirectArray().Add(1);
    lSmoothing->GetDirectArray().Add(0);
    Elements6New<KPqxLayerElementSmoothing>(*mMesh, 1, Element::eSMOOTHING, Element::eBY_POLYGON, Element::eINDEX);
    // Taken after all elements are in place, so any later difference comes from the write itself.
    const PqxSceneSnapshot lBefore(*mScene);

    const PqxFileTree lOld = WriteTail6("PQX200611");
    ASSERT_EQ(lOld.Find("Geometry")->Count("LayerElementSmoothing"), 1) << "the one by index is not written";
    const PqxFileNode *lEdges = lOld.Find("Geometry/LayerElementSmoothing");
    EXPECT_EQ(Elements6Values(lEdges, "Version"), std::vector<double>{101});
    EXPECT_EQ(Elements6Text(lEdges, "MappingInformationType"), "ByEdge");
    const std::vector<double> lFlags = Elements6Values(lEdges, "Smoothing");
    // One flag an edge, not one a polygon, which proves the conversion: the element holds just two
    // values.
    ASSERT_EQ(int(lFlags.size()), mMesh->GetEdgeCount());
    int lHard = 0;
    for (double lFlag : lFlags) {
        EXPECT_TRUE(lFlag == 0 || lFlag == 1);
        lHard += lFlag == 0 ? 1 : 0;
    }
    // Hard wins on the shared edge: of the seven edges, the four of the second quad are 0, and the
    // three that belong to the first quad alone are 1.
    EXPECT_EQ(lHard, 4) << "the edges of the hard quad, the shared one among them";
    // The element in the scene must still be by polygon with its two values, although its block
    // said "ByEdge".
    EXPECT_EQ(lSmoothing->GetMappingMode(), Element::eBY_POLYGON);
    ASSERT_EQ(lSmoothing->GetDirectArray().GetCount(), 2);
    EXPECT_EQ(lSmoothing->GetDirectArray().GetAt(0), 1);
    const PqxSceneSnapshot lAfter(*mScene);
    EXPECT_EQ(lBefore, lAfter) << lBefore.Describe(lAfter);

    // The same element is written again with the newer id. This works only if the old write left
    // it by polygon.
    const PqxFileTree lNew = WriteTail6("PQX201000");
    const PqxFileNode *lPolygons = lNew.Find("Geometry/LayerElementSmoothing");
    EXPECT_EQ(Elements6Values(lPolygons, "Version"), std::vector<double>{102});
    EXPECT_EQ(Elements6Text(lPolygons, "MappingInformationType"), "ByPolygon");
    EXPECT_EQ(Elements6Values(lPolygons, "Smoothing"), (std::vector<double>{1, 0}));
}

// A "Layer" block lists an element by type name and number and must leave out those that got no
// block. Layers without any written element disappear, and the remaining ones are numbered without
// gaps.
TEST_F(PqxWriter6LayerElements, LayersListTheirWrittenElementsInTypeOrder)
{
    // Layer 0: colours by index (not written), a normal and a diffuse texture with its UV set;
    // layer 1: nothing; layer 2: only a UV set of the diffuse factor.
    Elements6New<KPqxLayerElementVertexColor>(*mMesh, 0, Element::eVERTEX_COLOR, Element::eBY_VERTICE,
                                              Element::eINDEX);
    // The elements are added in the order UV, texture, normal, the reverse of the expected list,
    // so the order in the file cannot come from the order of creation.
    Elements6New<KPqxLayerElementUV>(*mMesh, 0, Element::eDIFFUSE_TEXTURES, Element::eBY_POLYGON_VERTEX,
                                     Element::eDIRECT, true);
    Elements6New<KPqxLayerElementTexture>(*mMesh, 0, Element::eDIFFUSE_TEXTURES, Element::eBY_POLYGON,
                                          Element::eINDEX_TO_DIRECT);
    Elements6New<KPqxLayerElementNormal>(*mMesh, 0, Element::eNORMAL, Element::eBY_VERTICE, Element::eDIRECT);
    // An empty layer 1 is added by hand; the next call then finds two layers and adds layer 2
    // itself.
    mMesh->CreateLayer();
    Elements6New<KPqxLayerElementUV>(*mMesh, 2, Element::eDIFFUSE_FACTOR_TEXTURES, Element::eBY_POLYGON_VERTEX,
                                     Element::eDIRECT, true);
    const PqxFileTree lTree = WriteTail6("PQX201000", false);
    const std::vector<const PqxFileNode *> lLayers = lTree.Find("Geometry")->Children("Layer");
    // Three layers on the mesh, but just two with something written, so two blocks.
    ASSERT_EQ(lLayers.size(), 2u) << lTree.Print();
    EXPECT_EQ(lLayers[0]->mValues.at(0).AsInteger(), 0);
    EXPECT_EQ(Elements6Values(lLayers[0], "Version"), std::vector<double>{100});
    // The colours are absent, since an entry for them would point at a block that does not exist.
    // The three others are the first of their type, hence 0 throughout.
    EXPECT_EQ(Elements6Entries(*lLayers[0]), (std::vector<std::pair<std::string, int>>{
                                                 {"LayerElementNormal", 0},
                                                 {"LayerElementTexture", 0},
                                                 {"LayerElementUV", 0}}));
    EXPECT_EQ(lLayers[1]->mValues.at(0).AsInteger(), 1) << "the empty layer is not counted";
    // Numbers run separately for each type: the diffuse factor UV set is the second UV set on the
    // mesh, but the first of its own type, so it is 0.
    EXPECT_EQ(Elements6Entries(*lLayers[1]),
              (std::vector<std::pair<std::string, int>>{{"LayerElementDiffuseFactorUV", 0}}));
}

} // namespace pqxsdk_2012_0::test::writer6_layer_elements

namespace pqxsdk_2012_0::test::writer6_layer_elements {

// An old version id turns the textures on a material's channels into texture elements before the
// geometry is written: a file texture on a Phong's diffuse channel reaches the file as a texture
// element.
TEST_F(PqxWriter6LayerElements, AnOldVersionWritesADiffuseChannelTextureAsATextureElement)
{
    // Finds the node by the name the fixture's constructor gave it; the material has to go on the
    // node that carries mMesh.
    KPqxNode *lNode = mScene->GetRootNode()->FindChild("meshNode");
    ASSERT_NE(lNode, nullptr);
    KPqxSurfacePhong *lPhong = KPqxSurfacePhong::Create(mScene, "skin");
    lNode->AddMaterial(lPhong);
    auto *lMaterials = Elements6New<KPqxLayerElementMaterial>(*mMesh, 0, Element::eMATERIAL, Element::eALL_SAME,
                                                              Element::eINDEX_TO_DIRECT);
    // Index 0 points at the Phong, the first material added to the node, so the whole mesh uses
    // it.
    lMaterials->GetIndexArray().Add(0);
    KPqxFileTexture *lWood = KPqxFileTexture::Create(mScene, "wood");
    lPhong->FindProperty("DiffuseColor", true).ConnectSrcObject(lWood);

    // WriteTail6 would make a writer of its own; here one and the same writer has to preprocess
    // the scene, write the geometry and postprocess the scene.
    const Owned<Pqx6TestWriter> lWriter = NewWriter6(1, "PQX201000");
    // This has to come before the write: the mesh has no texture element yet, and the one expected
    // in the file comes from this step.
    ASSERT_TRUE(lWriter->PreprocessScene(*mScene));
    const PqxFileTree lTree = WriteInto6(*lWriter, true, [&] {
        lWriter->mFile->FieldWriteBegin("Geometry");
        lWriter->mFile->FieldWriteBlockBegin();
        EXPECT_TRUE(lWriter->WriteGeometry(mMesh));
        lWriter->mFile->FieldWriteBlockEnd();
        lWriter->mFile->FieldWriteEnd();
    });
    // Runs before the checks, so that a failed assertion cannot leave the test with the scene
    // still in its preprocessed state.
    lWriter->PostprocessScene(*mScene);
    const PqxFileNode *lTextures = lTree.Find("Geometry/LayerElementTexture");
    ASSERT_NE(lTextures, nullptr) << lTree.Print();
    // The texture element has the same mapping as the material element above, which covers the
    // whole mesh with one material.
    EXPECT_EQ(Elements6Text(lTextures, "MappingInformationType"), "AllSame");
}

} // namespace pqxsdk_2012_0::test::writer6_layer_elements
