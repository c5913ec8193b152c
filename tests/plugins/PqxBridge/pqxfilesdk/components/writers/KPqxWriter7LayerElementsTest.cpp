// The version-7 writer's layer elements and layers: which elements get a field, their arrays,
// numbers and mode names, texture elements, and the "Layer" lists that point at them.
#include "GeometryWriterFixture.h"

#include "core/values/KPqxDataType.h"
#include "geometry/KPqxTexture.h"
#include "writers/KPqxWriterPqx7.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0::test::writer7_layer_elements {

namespace {

using Element = KPqxLayerElement;

/// The layer of the index, made as needed.
KPqxLayer *LayerElementsLayerOf(KPqxMesh &pMesh, int pIndex)
{
    // Layers are added until the index exists, so asking for layer 2 of a mesh without layers also
    // makes 0 and 1, and those stay empty unless they are filled separately.
    while (pMesh.GetLayerCount() <= pIndex)
        pMesh.CreateLayer();
    return pMesh.GetLayer(pIndex);
}

// Kind must be the class that the layer creates for pType and pIsUV, since the cast is not
// checked. The flag is needed because a UV set and a texture element share the same type number.
// The modes are plain integers so that a test can pass values outside the enumerations.
template <typename Kind>
Kind *LayerElementsNew(KPqxMesh &pMesh, int pLayer, int pType, int pMapping, int pReference, bool pIsUV = false)
{
    KPqxLayer *lLayer = LayerElementsLayerOf(pMesh, pLayer);
    auto *lElement = static_cast<Kind *>(lLayer->CreateLayerElementOfType(pType, pIsUV));
    // The name is "e" and the type number, for example "e1" for normals. A 32-bit integer takes at
    // most 11 characters, so with the letter and the terminator 16 are enough.
    char lName[16];
    std::snprintf(lName, sizeof lName, "e%d", pType);
    lElement->SetName(lName);
    lElement->SetMappingMode(pMapping);
    lElement->SetReferenceMode(pReference);
    return lElement;
}

/// The "Type" and "TypedIndex" entries of a "Layer" block.
std::vector<std::pair<std::string, int>> LayerElementsEntries(const PqxFileNode &pLayer)
{
    // Entries keep the order of the file, which the comparisons rely on. A block without
    // "LayerElement" children gives an empty list.
    std::vector<std::pair<std::string, int>> lEntries;
    for (const PqxFileNode *lEntry : pLayer.Children("LayerElement"))
        lEntries.emplace_back(lEntry->Find("Type")->mValues[0].AsText(),
                              int(lEntry->Find("TypedIndex")->mValues[0].AsInteger()));
    return lEntries;
}

} // namespace

class PqxWriter7LayerElements : public GeometryWriterFixture
{
protected:
    // The base fixture is constructed before the members, so AddMesh can already be called in the
    // initialiser. The mesh is a single quad, which gives four points and four polygon corners to
    // map elements to.
    PqxWriter7LayerElements()
        : mMesh(AddMesh("mesh", 4, {{0, 1, 2, 3}}))
    {
    }
    KPqxMesh *mMesh;
};

// A row builds elements on a mesh without layers and checks the block written from it. An
// assertion that fails inside a check leaves just that lambda, so the remaining rows still run.
TEST_F(PqxWriter7LayerElements, EachKindWritesItsArraysOnlyWhenItsModesAskForThem)
{
    struct Row
    {
        const char *mCase;
        std::function<void(KPqxMesh &)> mBuild;
        // The second argument tells whether the tree came from a binary write. Type codes are
        // compared for that form alone, while the values must be equal in both.
        std::function<void(const PqxFileNode *, bool)> mCheck;
    };
    const std::vector<Row> lRows = {
        {"normals by polygon vertex, direct",
         [](KPqxMesh &m) {
             auto *e = LayerElementsNew<KPqxLayerElementNormal>(m, 0, Element::eNORMAL, Element::eBY_POLYGON_VERTEX,
                                                                Element::eDIRECT);
             // The fourth component is 7 so that it would stand out if it were written. Each
             // normal gives three values, so four of them make the twelve expected below, and none
             // of those is a 7.
             for (int i = 0; i < 4; ++i)
                 e->GetDirectArray().Add(KPqxVector4(i, 0, 1, 7));
         },
         [](const PqxFileNode *g, bool) {
             const PqxFileNode *e = g->Find("LayerElementNormal");
             ASSERT_NE(e, nullptr);
             EXPECT_EQ(e->mValues[0].AsInteger(), 0);
             EXPECT_EQ(e->Find("Version")->mValues[0].AsInteger(), 101);
             EXPECT_EQ(TextsOf(e, "Name"), std::vector<std::string>{"e1"});
             EXPECT_EQ(TextsOf(e, "MappingInformationType"), std::vector<std::string>{"ByPolygonVertex"});
             EXPECT_EQ(TextsOf(e, "ReferenceInformationType"), std::vector<std::string>{"Direct"});
             EXPECT_EQ(ArrayOf(e, "Normals"), (std::vector<double>{0, 0, 1, 1, 0, 1, 2, 0, 1, 3, 0, 1}));
             EXPECT_EQ(e->Find("NormalsIndex"), nullptr);
         }},
        {"normals index to direct",
         [](KPqxMesh &m) {
             auto *e = LayerElementsNew<KPqxLayerElementNormal>(m, 0, Element::eNORMAL, Element::eBY_POLYGON_VERTEX,
                                                                Element::eINDEX_TO_DIRECT);
             e->GetDirectArray().Add(KPqxVector4(0, 1, 0));
             // One normal serves the four corners, so the index array holds four zeros against a
             // single direct item. Both arrays must be written in this mode.
             for (int i = 0; i < 4; ++i)
                 e->GetIndexArray().Add(0);
         },
         [](const PqxFileNode *g, bool) {
             EXPECT_EQ(ArrayOf(g, "LayerElementNormal/Normals"), (std::vector<double>{0, 1, 0}));
             EXPECT_EQ(ArrayOf(g, "LayerElementNormal/NormalsIndex"), (std::vector<double>{0, 0, 0, 0}));
         }},
        {"an array without items is left out",
         [](KPqxMesh &m) {
             // The modes ask for a direct and an index array, but neither gets an item. The
             // element's field is still written, with its two arrays missing.
             LayerElementsNew<KPqxLayerElementBinormal>(m, 0, Element::eBINORMAL, Element::eBY_VERTICE,
                                                        Element::eINDEX_TO_DIRECT);
         },
         [](const PqxFileNode *g, bool) {
             ASSERT_NE(g->Find("LayerElementBinormal"), nullptr);
             EXPECT_EQ(g->Find("LayerElementBinormal/Binormals"), nullptr);
             EXPECT_EQ(g->Find("LayerElementBinormal/BinormalsIndex"), nullptr);
         }},
        {"materials direct get no field",
         [](KPqxMesh &m) {
             auto *e = LayerElementsNew<KPqxLayerElementMaterial>(m, 0, Element::eMATERIAL, Element::eBY_POLYGON,
                                                                  Element::eDIRECT);
             // The element does hold an index, so it is the direct reference mode and not an empty
             // array that keeps the field out.
             e->GetIndexArray().Add(0);
         },
         [](const PqxFileNode *g, bool) { EXPECT_EQ(g->Find("LayerElementMaterial"), nullptr); }},
        {"materials by polygon write their indices, all same only the first",
         [](KPqxMesh &m) {
             auto *e = LayerElementsNew<KPqxLayerElementMaterial>(m, 0, Element::eMATERIAL, Element::eBY_POLYGON,
                                                                  Element::eINDEX_TO_DIRECT);
             e->GetIndexArray().Add(2);
             auto *s = LayerElementsNew<KPqxLayerElementMaterial>(m, 1, Element::eMATERIAL, Element::eALL_SAME,
                                                                  Element::eINDEX_TO_DIRECT);
             // Two indices are added although the mapping covers the whole mesh with one. Just the
             // 3 may be written, which shows that the writer cuts the array down and does not copy
             // it.
             s->GetIndexArray().Add(3);
             s->GetIndexArray().Add(4);
         },
         [](const PqxFileNode *g, bool) {
             EXPECT_EQ(ArrayOf(g, "LayerElementMaterial/Materials"), (std::vector<double>{2}));
             EXPECT_EQ(ArrayOf(g, "LayerElementMaterial[1]/Materials"), (std::vector<double>{3}));
             EXPECT_EQ(TextsOf(g, "LayerElementMaterial[1]/MappingInformationType"),
                       std::vector<std::string>{"AllSame"});
         }},
        {"colours by index get no field, index to direct four values an item",
         [](KPqxMesh &m) {
             // This element goes first on purpose. It is skipped, yet it uses up number 0, so the
             // one on layer 1 is written with number 1.
             LayerElementsNew<KPqxLayerElementVertexColor>(m, 0, Element::eVERTEX_COLOR, Element::eBY_VERTICE,
                                                           Element::eINDEX);
             auto *e = LayerElementsNew<KPqxLayerElementVertexColor>(m, 1, Element::eVERTEX_COLOR,
                                                                     Element::eBY_VERTICE, Element::eINDEX_TO_DIRECT);
             e->GetDirectArray().Add(KPqxColor(0.5, 0.25, 1.0, 0.75));
             for (int i = 0; i < 4; ++i)
                 e->GetIndexArray().Add(0);
         },
         [](const PqxFileNode *g, bool) {
             ASSERT_EQ(g->Children("LayerElementColor").size(), 1u);
             const PqxFileNode *e = g->Find("LayerElementColor");
             EXPECT_EQ(e->mValues[0].AsInteger(), 1) << "numbered by position: the skipped one leaves a gap";
             EXPECT_EQ(ArrayOf(e, "Colors"), (std::vector<double>{0.5, 0.25, 1.0, 0.75}));
             EXPECT_EQ(ArrayOf(e, "ColorIndex"), (std::vector<double>{0, 0, 0, 0}));
         }},
        {"a UV set by index is neither written nor counted",
         [](KPqxMesh &m) {
             // The same arrangement as for the colours, with the opposite numbering: the skipped
             // UV set is not counted, so the set on layer 1 is written with number 0.
             LayerElementsNew<KPqxLayerElementUV>(m, 0, Element::eDIFFUSE_TEXTURES, Element::eBY_POLYGON_VERTEX,
                                                  Element::eINDEX, true);
             auto *e = LayerElementsNew<KPqxLayerElementUV>(m, 1, Element::eDIFFUSE_TEXTURES,
                                                            Element::eBY_POLYGON_VERTEX, Element::eINDEX_TO_DIRECT,
                                                            true);
             e->GetDirectArray().Add(KPqxVector2(0.25, 0.5));
             e->GetIndexArray().Add(0);
         },
         [](const PqxFileNode *g, bool) {
             ASSERT_EQ(g->Children("LayerElementUV").size(), 1u);
             EXPECT_EQ(g->Find("LayerElementUV")->mValues[0].AsInteger(), 0);
             EXPECT_EQ(ArrayOf(g, "LayerElementUV/UV"), (std::vector<double>{0.25, 0.5}));
             EXPECT_EQ(ArrayOf(g, "LayerElementUV/UVIndex"), (std::vector<double>{0}));
         }},
        {"smoothing by polygon, direct, as integers; by index no field",
         [](KPqxMesh &m) {
             auto *e = LayerElementsNew<KPqxLayerElementSmoothing>(m, 0, Element::eSMOOTHING, Element::eBY_POLYGON,
                                                                   Element::eDIRECT);
             // The value 5 is neither 0 nor 1, so a writer that treated smoothing as a bool would
             // not pass.
             e->GetDirectArray().Add(5);
             LayerElementsNew<KPqxLayerElementSmoothing>(m, 1, Element::eSMOOTHING, Element::eBY_POLYGON,
                                                         Element::eINDEX);
         },
         [](const PqxFileNode *g, bool) {
             ASSERT_EQ(g->Children("LayerElementSmoothing").size(), 1u);
             EXPECT_EQ(g->Find("LayerElementSmoothing/Version")->mValues[0].AsInteger(), 102);
             EXPECT_EQ(ArrayOf(g, "LayerElementSmoothing/Smoothing"), (std::vector<double>{5}));
         }},
        {"visibility and holes as bools, creases as doubles",
         [](KPqxMesh &m) {
             LayerElementsNew<KPqxLayerElementVisibility>(m, 0, Element::eVISIBILITY, Element::eBY_EDGE,
                                                          Element::eDIRECT)
                 ->GetDirectArray()
                 .Add(true);
             LayerElementsNew<KPqxLayerElementHole>(m, 0, Element::eHOLE, Element::eBY_POLYGON, Element::eDIRECT)
                 ->GetDirectArray()
                 .Add(true);
             LayerElementsNew<KPqxLayerElementCrease>(m, 0, Element::eEDGE_CREASE, Element::eBY_EDGE,
                                                      Element::eDIRECT)
                 ->GetDirectArray()
                 .Add(0.5);
             // Edge and vertex creases share one class and differ in their type number, which
             // decides the field name. The values 0.5 and 0.25 tell the two apart.
             LayerElementsNew<KPqxLayerElementCrease>(m, 0, Element::eVERTEX_CREASE, Element::eBY_VERTICE,
                                                      Element::eDIRECT)
                 ->GetDirectArray()
                 .Add(0.25);
         },
         [](const PqxFileNode *g, bool pBinary) {
             // The array type is part of the format: 'b' for bools and 'd' for doubles. Comparing
             // values alone would not notice a bool written as a wider number, since it reads back
             // as 1 either way.
             if (pBinary) {
                 EXPECT_EQ(g->Find("LayerElementVisibility/Visibility")->mValues[0].mType, 'b');
                 EXPECT_EQ(g->Find("LayerElementHole/Hole")->mValues[0].mType, 'b');
                 EXPECT_EQ(g->Find("LayerElementEdgeCrease/EdgeCrease")->mValues[0].mType, 'd');
             }
             EXPECT_EQ(ArrayOf(g, "LayerElementVisibility/Visibility"), (std::vector<double>{1}));
             EXPECT_EQ(ArrayOf(g, "LayerElementHole/Hole"), (std::vector<double>{1}));
             EXPECT_EQ(ArrayOf(g, "LayerElementEdgeCrease/EdgeCrease"), (std::vector<double>{0.5}));
             EXPECT_EQ(ArrayOf(g, "LayerElementVertexCrease/VertexCrease"), (std::vector<double>{0.25}));
         }},
        {"direct polygon groups and textures get no field",
         [](KPqxMesh &m) {
             LayerElementsNew<KPqxLayerElementPolygonGroup>(m, 0, Element::ePOLYGON_GROUP, Element::eBY_POLYGON,
                                                            Element::eDIRECT);
             LayerElementsNew<KPqxLayerElementTexture>(m, 0, Element::eSPECULAR_TEXTURES, Element::eBY_POLYGON,
                                                       Element::eDIRECT);
             // The indexed group on layer 1 is the counterpart of the direct one on layer 0: one
             // field must remain, and its value 6 shows which of the two it is.
             LayerElementsNew<KPqxLayerElementPolygonGroup>(m, 1, Element::ePOLYGON_GROUP, Element::eBY_POLYGON,
                                                            Element::eINDEX)
                 ->GetIndexArray()
                 .Add(6);
         },
         [](const PqxFileNode *g, bool) {
             EXPECT_EQ(g->Find("LayerElementSpecularTextures"), nullptr);
             ASSERT_EQ(g->Children("LayerElementPolygonGroup").size(), 1u);
             EXPECT_EQ(ArrayOf(g, "LayerElementPolygonGroup/PolygonGroup"), (std::vector<double>{6}));
         }},
        {"unknown modes get the fallback names",
         [](KPqxMesh &m) {
             // The first element has a mapping and a reference mode outside the named ones, the
             // second just a mapping mode. An unknown mapping becomes "NoMappingInformation" and
             // an unknown reference becomes "Direct".
             LayerElementsNew<KPqxLayerElementNormal>(m, 0, Element::eNORMAL, 0, 7);
             LayerElementsNew<KPqxLayerElementNormal>(m, 1, Element::eNORMAL, 9, Element::eDIRECT);
         },
         [](const PqxFileNode *g, bool) {
             EXPECT_EQ(TextsOf(g, "LayerElementNormal/MappingInformationType"),
                       std::vector<std::string>{"NoMappingInformation"});
             EXPECT_EQ(TextsOf(g, "LayerElementNormal/ReferenceInformationType"), std::vector<std::string>{"Direct"});
             EXPECT_EQ(TextsOf(g, "LayerElementNormal[1]/MappingInformationType"),
                       std::vector<std::string>{"NoMappingInformation"});
         }},
    };
    for (const Row &lRow : lRows) {
        SCOPED_TRACE(lRow.mCase);
        // The mesh is shared by the rows, so its layers are cleared before each build. Elements
        // left from an earlier row would change the numbers and the counts that the checks expect.
        mMesh->RemoveAllLayers();
        lRow.mBuild(*mMesh);
        // The mesh is built once and written twice, as text and as binary. The second pass
        // therefore also fails if the first write changed the elements.
        for (const bool lBinary : {false, true}) {
            const PqxFileTree lTree = WriteAttributeBlock(mMesh, lBinary);
            const PqxFileNode *lGeometry = GeometryOf(lTree, "mesh");
            ASSERT_NE(lGeometry, nullptr);
            lRow.mCheck(lGeometry, lBinary);
        }
    }
}

TEST_F(PqxWriter7LayerElements, UserDataWritesOneBlockPerColumnByItsType)
{
    // Types and names are parallel arrays in which the same index describes one column. The
    // written blocks must follow that order, because the checks compare them by position.
    KPqxArray<KPqxDataType> lTypes;
    KPqxArray<const char *> lNames;
    for (const auto &[lType, lName] : std::vector<std::pair<KPqxDataType, const char *>>{
             {DTBool, "flag"}, {DTInteger, "count"}, {DTFloat, "f"}, {DTNumber, "weight"}, {DTKString, ""}}) {
        lTypes.Add(lType);
        lNames.Add(lName);
    }
    auto *lUserData = KPqxLayerElementUserData::Create(mMesh, "extra", 3, lTypes, lNames);
    lUserData->SetMappingMode(Element::eBY_VERTICE);
    // Gives the columns two items each, which is the array size checked below for the first four.
    // The string column has no array type to be written with, so its block carries a name and a
    // type but no values.
    lUserData->ResizeAllDirectArrays(2);
    LayerElementsLayerOf(*mMesh, 0)->SetUserData(lUserData);
    const PqxFileTree lTree = WriteScene(1);
    const PqxFileNode *lElement = GeometryOf(lTree, "mesh")->Find("LayerElementUserData");
    ASSERT_NE(lElement, nullptr);
    EXPECT_EQ(lElement->Find("UserDataId")->mValues[0].AsInteger(), 3);
    const std::vector<const PqxFileNode *> lArrays = lElement->Children("UserDataArray");
    ASSERT_EQ(lArrays.size(), 5u);
    const char *const lTypeNames[] = {"Bool", "Integer", "Float", "Number", "KString"};
    // Four codes stand against five type names, because the string column writes no array. The
    // loop below reads this table just for indices under 4.
    const char lCodes[] = {'b', 'i', 'f', 'd'};
    for (size_t i = 0; i < lArrays.size(); ++i) {
        SCOPED_TRACE(lTypeNames[i]);
        EXPECT_EQ(TextsOf(lArrays[i], "UserDataName"), std::vector<std::string>{lNames[int(i)]});
        EXPECT_EQ(TextsOf(lArrays[i], "UserDataType"), std::vector<std::string>{lTypeNames[i]});
        const PqxFileNode *lData = lArrays[i]->Find("UserData");
        if (i < 4) {
            ASSERT_NE(lData, nullptr);
            ASSERT_EQ(lData->mValues.size(), 1u);
            EXPECT_EQ(lData->mValues[0].mType, lCodes[i]);
            EXPECT_EQ(lData->mValues[0].mArray.size(), 2u);
        } else {
            EXPECT_EQ(lData, nullptr) << "a column without items of an array type has no values";
        }
    }
    EXPECT_EQ(lElement->Find("UserDataIndex"), nullptr);
}

// For an index to direct element the written number is the position of the texture among those
// connected to the node, not its position in the element. For an element by index the numbers are
// passed through unchanged.
TEST_F(PqxWriter7LayerElements, TextureElementsNameTheirBlendModeAndTheirTexturesPlaceOnTheNode)
{
    const int lModes[] = {12, 17, 31};
    const char *const lNames[] = {"Screen\t", "Hardlight\t", "Normal"};
    // The names are checked directly at both ends of the range: 0 and 30 have names of their own,
    // while -1 falls back to "Normal", as 31 does in the written element. The trailing tabs in two
    // of the names above are part of what is written.
    EXPECT_STREQ(KPqxWriterPqx7::GetBlendModeName(0), "Translucent");
    EXPECT_STREQ(KPqxWriterPqx7::GetBlendModeName(30), "MaxBlend");
    EXPECT_STREQ(KPqxWriterPqx7::GetBlendModeName(-1), "Normal");
    KPqxTexture *lFirst = KPqxTexture::Create(mScene, "first");
    KPqxTexture *lSecond = KPqxTexture::Create(mScene, "second");
    // The second texture is connected to the node first, so it comes first there.
    mMesh->GetNode(0)->RootProperty.ConnectSrcObject(lSecond);
    mMesh->GetNode(0)->RootProperty.ConnectSrcObject(lFirst);
    for (int i = 0; i < 3; ++i) {
        // The three texture types have consecutive numbers, so adding i walks through them in the
        // order of the field names listed below. The middle one is by index, to set it against its
        // neighbours.
        auto *lElement = LayerElementsNew<KPqxLayerElementTexture>(*mMesh, 0, Element::eDIFFUSE_TEXTURES + i,
                                                                   Element::eBY_POLYGON,
                                                                   i == 1 ? Element::eINDEX : Element::eINDEX_TO_DIRECT);
        lElement->SetBlendMode(lModes[i]);
        lElement->SetAlpha(0.5);
        lElement->GetDirectArray().Add(lFirst);
        lElement->GetDirectArray().Add(lSecond);
        // The indices cover both textures, the value for no texture and a position beyond the two
        // items.
        for (const int lIndex : {0, 1, -1, 5})
            lElement->GetIndexArray().Add(lIndex);
    }
    const PqxFileTree lTree = WriteScene(1);
    const PqxFileNode *lGeometry = GeometryOf(lTree, "mesh");
    ASSERT_NE(lGeometry, nullptr);
    const char *const lFields[] = {"LayerElementTexture", "LayerElementDiffuseFactorTextures",
                                   "LayerElementEmissive_Textures"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(lFields[i]);
        const PqxFileNode *lElement = lGeometry->Find(lFields[i]);
        ASSERT_NE(lElement, nullptr);
        EXPECT_EQ(TextsOf(lElement, "BlendMode"), std::vector<std::string>{lNames[i]});
        EXPECT_EQ(lElement->Find("TextureAlpha")->mValues[0].AsReal(), 0.5);
        // Index 0 is the first texture, which is second on the node, so it becomes 1, and index 1
        // becomes 0. In the remapped elements -1 stays and 5, which has no item, becomes -1 too.
        // The element by index keeps 0, 1, -1, 5.
        EXPECT_EQ(ArrayOf(lElement, "TextureId"),
                  i == 1 ? (std::vector<double>{0, 1, -1, 5}) : (std::vector<double>{1, 0, -1, -1}));
    }

    // Without a node a geometry writes no texture elements.
    KPqxMesh *lLoose = KPqxMesh::Create(mScene, "loose");
    lLoose->InitControlPoints(1);
    auto *lElement = static_cast<KPqxLayerElementTexture *>(
        LayerElementsLayerOf(*lLoose, 0)->CreateLayerElementOfType(Element::eDIFFUSE_TEXTURES));
    // The mode is set to the one that gave a field above, and an index is added. The missing node
    // is then what keeps the element out of the file.
    lElement->SetReferenceMode(Element::eINDEX_TO_DIRECT);
    lElement->GetIndexArray().Add(0);
    const PqxFileTree lLooseTree = WriteScene(1);
    ASSERT_NE(GeometryOf(lLooseTree, "loose"), nullptr);
    EXPECT_EQ(GeometryOf(lLooseTree, "loose")->Find("LayerElementTexture"), nullptr);
}

// The numbers in a "Layer" list must be those of the element fields themselves, or the list would
// point at the wrong element. A skipped material and an empty layer are put in to disturb both
// kinds of numbering.
TEST_F(PqxWriter7LayerElements, LayersListTheirWrittenElementsInKindOrder)
{
    // Layer 0: normals, a direct material (no field) and a diffuse texture with its UVs; layer 1
    // empty; layer 2: an indexed material, which is numbered 1 after the skipped one.
    auto *lNormals = LayerElementsNew<KPqxLayerElementNormal>(*mMesh, 0, Element::eNORMAL, Element::eBY_VERTICE,
                                                              Element::eDIRECT);
    lNormals->GetDirectArray().Add(KPqxVector4(0, 0, 1));
    LayerElementsNew<KPqxLayerElementMaterial>(*mMesh, 0, Element::eMATERIAL, Element::eALL_SAME, Element::eDIRECT);
    // The UV set is created before the texture element, but the written list has the texture
    // first. The order comes from the kinds and not from the order of creation.
    LayerElementsNew<KPqxLayerElementUV>(*mMesh, 0, Element::eDIFFUSE_TEXTURES, Element::eBY_POLYGON_VERTEX,
                                         Element::eDIRECT, true)
        ->GetDirectArray()
        .Add(KPqxVector2(0, 1));
    // An index of -1 names no texture, yet the element gets its field and its entry in the layer.
    LayerElementsNew<KPqxLayerElementTexture>(*mMesh, 0, Element::eDIFFUSE_TEXTURES, Element::eALL_SAME,
                                              Element::eINDEX_TO_DIRECT)
        ->GetIndexArray()
        .Add(-1);
    LayerElementsLayerOf(*mMesh, 1);
    LayerElementsNew<KPqxLayerElementMaterial>(*mMesh, 2, Element::eMATERIAL, Element::eALL_SAME,
                                               Element::eINDEX_TO_DIRECT)
        ->GetIndexArray()
        .Add(0);
    const PqxFileTree lTree = WriteAttributeBlock(mMesh, false);
    const PqxFileNode *lGeometry = GeometryOf(lTree, "mesh");
    ASSERT_NE(lGeometry, nullptr);
    const std::vector<const PqxFileNode *> lLayers = lGeometry->Children("Layer");
    // The mesh has three layers and the file two, because the empty one is dropped. The written
    // numbers stay consecutive, so the mesh's layer 2 appears as "Layer" 1.
    ASSERT_EQ(lLayers.size(), 2u);
    EXPECT_EQ(lLayers[0]->mValues[0].AsInteger(), 0);
    EXPECT_EQ(lLayers[1]->mValues[0].AsInteger(), 1);
    EXPECT_EQ(lLayers[0]->Find("Version")->mValues[0].AsInteger(), 100);
    using Entries = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(LayerElementsEntries(*lLayers[0]),
              (Entries{{"LayerElementNormal", 0}, {"LayerElementTexture", 0}, {"LayerElementUV", 0}}));
    EXPECT_EQ(LayerElementsEntries(*lLayers[1]), (Entries{{"LayerElementMaterial", 1}}));
    // This is the number that the second layer's entry refers to. The skipped direct material took
    // 0, so the field and the entry must both say 1.
    EXPECT_EQ(lGeometry->Find("LayerElementMaterial")->mValues[0].AsInteger(), 1);
}

} // namespace pqxsdk_2012_0::test::writer7_layer_elements
