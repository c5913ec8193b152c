// Layer elements and layers of geometry blocks in the three native readers: the keyword tables,
// the element records of every kind, texture elements, user data, and the "Layer" records that
// attach elements to layers.
#include "GeometryFixture.h"

#include "geometry/KPqxGeometries.h"

#include <string>

namespace pqxsdk_2012_0::test {
namespace {

using E = KPqxLayerElement;

// Each keyword goes straight to the static lookups of the three readers, so no file is written or
// read here. The mapping lookup answers 0 for a keyword that its table lacks.
TEST(PqxLayerKeywords, MappingAndReferenceTablesOfEachVersion)
{
    // One keyword with the code expected from each reader. The versions have separate columns
    // because they do not all know the same keywords.
    struct Row
    {
        const char *mName;
        int mMapping7, mMapping6, mMapping5;
    };
    // Names must match whole and in case: "byvertice", "ByVertice " with its trailing blank and
    // "ByPolygonVertexX" all give 0, so a lookup by prefix or without regard to case would fail
    // here. "ByEdge" is the one row where the versions part: 4 in versions 7 and 6, but 0 in
    // version 5.
    const Row cMappings[] = {
        {"ByVertice", 1, 1, 1},       {"byvertice", 0, 0, 0}, {"ByPolygonVertex", 2, 2, 2}, {"ByPolygon", 3, 3, 3},
        {"ByEdge", 4, 4, 0},          {"AllSame", 5, 5, 5},   {"ByVertice ", 0, 0, 0},      {"", 0, 0, 0},
        {"ByPolygonVertexX", 0, 0, 0},
    };
    for (const Row &lRow : cMappings) {
        SCOPED_TRACE(lRow.mName);
        EXPECT_EQ(KPqxReaderNative7::MappingModeFromName(lRow.mName), lRow.mMapping7);
        EXPECT_EQ(KPqxReaderNative6::MappingModeFromName(lRow.mName), lRow.mMapping6);
        EXPECT_EQ(KPqxReaderNative5::MappingModeFromName(lRow.mName), lRow.mMapping5);
    }
    // The readers agree on these names, so one code per row is enough. 0 is the answer both for
    // "Direct" and for a name that is not known: "index" in lower case and the empty name come out
    // as direct, and a caller cannot tell them from a real "Direct".
    const std::pair<const char *, int> cReferences[] = {
        {"Index", 1}, {"IndexToDirect", 2}, {"Direct", 0}, {"index", 0}, {"", 0}};
    for (const auto &[lName, lCode] : cReferences) {
        SCOPED_TRACE(lName);
        EXPECT_EQ(KPqxReaderNative7::ReferenceModeFromName(lName), lCode);
        EXPECT_EQ(KPqxReaderNative6::ReferenceModeFromName(lName), lCode);
        EXPECT_EQ(KPqxReaderNative5::ReferenceModeFromName(lName), lCode);
    }
}

TEST(PqxLayerKeywords, BlendTablesOfEachVersion)
{
    // The order of this array is the expectation: the entry at position i must have code i + 1.
    // "Add" at 0 has code 1, "Screen\t" at 11 has 12 and "MaxBlend" at 29 has 30, so a keyword
    // inserted in the middle shifts every code after it. The tabs after "Screen" and "Hardlight"
    // belong to the keywords.
    const char *const cKeywords[] = {
        "Add",         "Modulate",  "Modulate2",  "Over",        "Normal",       "Dissolve",    "Darken",
        "Colorburn",   "Linearburn", "Darkercolor", "Lighten",   "Screen\t",     "Colordodge",  "Lineardodge",
        "Lightercolor", "Softlight", "Hardlight\t", "Vividlight", "Linearlight", "Pinlight",    "Hardmix",
        "Difference",  "Exclusion", "Subtract",   "Divide",      "Hue",          "Saturation",  "Color",
        "Luminosity",  "MaxBlend"};
    // The loop runs over codes, which start at 1, hence the subtraction when indexing. Version 5
    // is left out because its table is much shorter and has rows of its own further down.
    for (int lCode = 1; lCode <= 30; ++lCode) {
        SCOPED_TRACE(cKeywords[lCode - 1]);
        EXPECT_EQ(KPqxReaderNative7::BlendModeFromName(cKeywords[lCode - 1]), lCode);
        EXPECT_EQ(KPqxReaderNative6::BlendModeFromName(cKeywords[lCode - 1]), lCode);
    }
    // Unknown keywords fall back to 5, the code of "Normal", and not to 0. "Screen" and
    // "Hardlight" count as unknown without their tab, so trimming the keyword on either side would
    // change the result from 5 to 12 or 17.
    for (const char *lOther : {"Screen", "Hardlight", "Translucent", "add", ""}) {
        SCOPED_TRACE(lOther);
        EXPECT_EQ(KPqxReaderNative7::BlendModeFromName(lOther), 5);
        EXPECT_EQ(KPqxReaderNative6::BlendModeFromName(lOther), 5);
    }
    // Version 5 shares the codes 1 to 4 and 30 with the later versions but falls back to 0. Even
    // "Normal" gives 0 here, where the other readers give 5, so the fallback cannot be shared
    // between the versions.
    const std::pair<const char *, int> cVersion5[] = {{"Add", 1},      {"Modulate", 2}, {"Modulate2", 3},
                                                      {"Over", 4},     {"MaxBlend", 30}, {"Normal", 0},
                                                      {"Screen\t", 0}, {"", 0}};
    for (const auto &[lName, lCode] : cVersion5) {
        SCOPED_TRACE(lName);
        EXPECT_EQ(KPqxReaderNative5::BlendModeFromName(lName), lCode);
    }
}

class PqxLayerElements : public GeometryFixture
{
};

/// The direct items of an element of vectors as x, y, z (w checked 0).
template <typename Element>
std::vector<std::vector<double>> XyzOfElement(const Element *pElement)
{
    std::vector<std::vector<double>> lItems;
    // The null test stands first in the condition, so a null element gives an empty list and the
    // caller's comparison fails, where a dereference would end the whole test run.
    for (int i = 0; pElement && i < pElement->GetDirectArray().GetCount(); ++i) {
        const KPqxVector4 lItem = pElement->GetDirectArray().GetAt(i);
        // The stored items have four components while the file holds three. The fourth is checked
        // here because the returned triples no longer show it.
        EXPECT_EQ(lItem[3], 0.0);
        lItems.push_back({lItem[0], lItem[1], lItem[2]});
    }
    return lItems;
}

// Each kind gets four records in a fixed order: a full one, one of version 100, one with an
// unknown mapping and one without a block. The lists keep the order of the file, so the position
// in a list tells which record an element came from.
TEST_F(PqxLayerElements, VectorKindsReadTheirValuesNamesAndIndices)
{
    // Normals, binormals and tangents share one layout; the index field is read under Index
    // and IndexToDirect only.
    struct Kind
    {
        const char *mRecord, *mData, *mIndex;
    };
    const Kind cKinds[] = {{"LayerElementNormal", "Normals", "NormalsIndex"},
                           {"LayerElementBinormal", "Binormals", "BinormalsIndex"},
                           {"LayerElementTangent", "Tangents", "TangentsIndex"}};
    EachVersion<7, 6>(
        [&](GeometryBlocks &b) {
            PqxFixtureField &r = b.Record();
            // All three kinds are written into the same geometry record. Each reader must
            // therefore pick out its own four records, and the count of 4 fails if it also takes
            // those of another kind.
            for (const Kind &k : cKinds) {
                PqxFixtureField &a = GeometryBlocks::Element(r, k.mRecord, 101, "ByPolygonVertex", "IndexToDirect");
                a.Field("Name").String("Normals::N1");
                // Seven numbers are one more than two vectors need. Only whole groups of three
                // become items, so (1, 2, 3) and (4, 5, 6) are expected and the 7 is dropped.
                b.Doubles(a, k.mData, {1, 2, 3, 4, 5, 6, 7});
                b.Ints(a, k.mIndex, {1, 0, 1});
                // The name is written although the record has version 100, to show that the
                // version decides whether it is read: the same field in the version 101 record
                // above gives "N1", with the part up to "::" removed.
                PqxFixtureField &c = GeometryBlocks::Element(r, k.mRecord, 100, "ByVertice", "Index");
                c.Field("Name").String("Kept::Out");
                b.Doubles(c, k.mData, {9, 8, 7});
                b.Ints(c, k.mIndex, {0});
                // "Bogus" must give no mapping without losing the element. The index field is
                // present on purpose: its 4 may not turn up, since the reference mode is "Direct".
                PqxFixtureField &d = GeometryBlocks::Element(r, k.mRecord, 101, "Bogus", "Direct");
                b.Ints(d, k.mIndex, {4});
                // This field holds a plain integer and no block. The element made for it has empty
                // arrays, but it keeps the positions of the list in step with the records of the
                // file.
                r.Field(k.mRecord).Int(3);
            }
        },
        [&](auto &pReader, KPqxFile &, int) {
            KPqxMesh *lMesh = NewMesh();
            KPqxLayerElementList lLists[3];
            pReader.ReadLayerElementNormal(lMesh, lLists[0]);
            pReader.ReadLayerElementBinormal(lMesh, lLists[1]);
            pReader.ReadLayerElementTangent(lMesh, lLists[2]);
            // The casts go to the template that the three kinds have in common, not to a class for
            // normals, binormals or tangents, which lets one loop check all the lists.
            for (const KPqxLayerElementList &lList : lLists) {
                ASSERT_EQ(lList.GetCount(), 4) << "a record without block still gives an element";
                const auto *a = static_cast<KPqxLayerElementTemplate<KPqxVector4> *>(lList[0]);
                EXPECT_STREQ(a->GetName().BufferConst(), "N1");
                EXPECT_EQ(a->GetMappingMode(), E::eBY_POLYGON_VERTEX);
                EXPECT_EQ(a->GetReferenceMode(), E::eINDEX_TO_DIRECT);
                EXPECT_EQ(XyzOfElement(a), (std::vector<std::vector<double>>{{1, 2, 3}, {4, 5, 6}}));
                EXPECT_EQ(LayerArrayItems(a->GetIndexArray()), (std::vector<int>{1, 0, 1}));
                const auto *c = static_cast<KPqxLayerElementTemplate<KPqxVector4> *>(lList[1]);
                EXPECT_STREQ(c->GetName().BufferConst(), "") << "version 100 reads no name";
                EXPECT_EQ(c->GetReferenceMode(), E::eINDEX);
                EXPECT_EQ(LayerArrayItems(c->GetIndexArray()), (std::vector<int>{0}));
                const E *d = lList[2];
                EXPECT_EQ(d->GetMappingMode(), E::eNO_MAPPING);
                EXPECT_EQ(d->GetIndexArray().GetCount(), 0) << "Direct reads no index field";
                EXPECT_EQ(lList[3]->GetDirectArray().GetCount(), 0);
                // Even the element without a block must belong to the mesh that was passed in,
                // like the ones that were read from data.
                EXPECT_EQ(lList[3]->GetOwner(), lMesh);
            }
        });
}

TEST_F(PqxLayerElements, ScalarKindsColoursAndUVs)
{
    // The colours, UVs, materials and polygon groups are read in all three versions, the other
    // kinds in versions 7 and 6 only. Both lambdas therefore have a point after which version 5
    // takes no part.
    EachVersion<7, 6, 5>(
        [&](GeometryBlocks &b) {
            PqxFixtureField &r = b.Record();
            PqxFixtureField &c = GeometryBlocks::Element(r, "LayerElementColor", 101, "ByVertice", "IndexToDirect");
            // Four numbers make one colour, so these eight give two items. The last number, 0.8,
            // is the alpha of the second colour, which proves the grouping by four as well as the
            // order of the channels.
            b.Doubles(c, "Colors", {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8});
            b.Ints(c, "ColorIndex", {1, 1});
            // This record differs from the vector kinds on purpose: there "Index" is enough for
            // the index field to be read, whereas for colours, and for UVs below, it is not.
            PqxFixtureField &c2 = GeometryBlocks::Element(r, "LayerElementColor", 101, "ByVertice", "Index");
            b.Ints(c2, "ColorIndex", {1});
            PqxFixtureField &u = GeometryBlocks::Element(r, "LayerElementUV", 101, "ByPolygonVertex", "IndexToDirect");
            // Two numbers make one UV, so five give two items, (1, 2) and (3, 4), and the odd 5 is
            // dropped.
            b.Doubles(u, "UV", {1, 2, 3, 4, 5});
            b.Ints(u, "UVIndex", {0, 1});
            PqxFixtureField &u2 = GeometryBlocks::Element(r, "LayerElementUV", 101, "ByPolygonVertex", "Index");
            b.Ints(u2, "UVIndex", {0});
            // A record with neither "UV" nor "UVIndex" still gives an element. Its reference mode
            // would allow an index, so the empty index array comes from the missing field and not
            // from the mode.
            GeometryBlocks::Element(r, "LayerElementUV", 101, "ByPolygonVertex", "IndexToDirect");
            PqxFixtureField &m = GeometryBlocks::Element(r, "LayerElementMaterial", 101, "ByPolygon", "IndexToDirect");
            m.Field("Name").String("Material::M");
            b.Ints(m, "Materials", {0, 2, 1});
            // Polygon groups do read their index field under "Index", unlike the colours and UVs
            // above, so the rule cannot be moved into one helper without a distinction by kind.
            PqxFixtureField &g = GeometryBlocks::Element(r, "LayerElementPolygonGroup", 100, "ByPolygon", "Index");
            b.Ints(g, "PolygonGroup", {4, 5});
            // The records below belong to kinds that the version 5 reader is not asked for in the
            // checks, so writing stops here when the blocks are untyped and the version is below
            // 6000.
            if (!b.Typed() && b.mFixture.GetVersion() < 6000)
                return;
            // Smoothing written as flags comes back as integers, here 1, 0, 1. The stored
            // "IndexToDirect" must not survive: the element is expected to be direct.
            PqxFixtureField &s1 = GeometryBlocks::Element(r, "LayerElementSmoothing", 101, "ByPolygon", "IndexToDirect");
            s1.Field("Name").String("S::One");
            b.Bools(s1, "Smoothing", {true, false, true});
            // With version 102 the values are whole integers, and 3, 0, 7 must come back
            // unchanged. Reading them as flags, as in the version 101 record above, would turn
            // them into 1, 0, 1.
            PqxFixtureField &s2 = GeometryBlocks::Element(r, "LayerElementSmoothing", 102, "ByEdge", "Direct");
            b.Ints(s2, "Smoothing", {3, 0, 7});
            // Version 100 hides the name of a smoothing record, as it does for the vector kinds.
            // The record has no "Smoothing" field either and still counts as the third element.
            PqxFixtureField &s3 = GeometryBlocks::Element(r, "LayerElementSmoothing", 100, "ByEdge", "Direct");
            s3.Field("Name").String("S::Hidden");
            PqxFixtureField &v = GeometryBlocks::Element(r, "LayerElementVisibility", 101, "ByEdge", "Direct");
            b.Bools(v, "Visibility", {false, true});
            // The record version is 0 here and for the vertex crease and hole below, yet the names
            // must be read: these kinds have no version test such as the one for smoothing.
            PqxFixtureField &ec = GeometryBlocks::Element(r, "LayerElementEdgeCrease", 0, "ByEdge", "IndexToDirect");
            ec.Field("Name").String("Crease::E");
            b.Doubles(ec, "EdgeCrease", {0.25, 1});
            PqxFixtureField &vc = GeometryBlocks::Element(r, "LayerElementVertexCrease", 0, "ByVertice", "Direct");
            b.Doubles(vc, "VertexCrease", {0.5});
            PqxFixtureField &h = GeometryBlocks::Element(r, "LayerElementHole", 0, "ByPolygon", "Index");
            h.Field("Name").String("H");
            b.Bools(h, "Hole", {true, false});
        },
        [&](auto &pReader, KPqxFile &, int) {
            KPqxMesh *lMesh = NewMesh();
            KPqxLayerElementList lColors, lUVs, lMaterials, lGroups;
            pReader.ReadLayerElementColor(lMesh, lColors);
            pReader.ReadLayerElementUV(lMesh, lUVs, E::eDIFFUSE_TEXTURES);
            pReader.ReadLayerElementMaterial(lMesh, lMaterials);
            pReader.ReadLayerElementPolygonGroup(lMesh, lGroups);
            ASSERT_EQ(lColors.GetCount(), 2);
            const auto *c = static_cast<KPqxLayerElementVertexColor *>(lColors[0]);
            ASSERT_EQ(c->GetDirectArray().GetCount(), 2);
            EXPECT_DOUBLE_EQ(c->GetDirectArray().GetAt(1).mAlpha, 0.8);
            EXPECT_DOUBLE_EQ(c->GetDirectArray().GetAt(0).mRed, 0.1);
            EXPECT_EQ(LayerArrayItems(c->GetIndexArray()), (std::vector<int>{1, 1}));
            EXPECT_EQ(lColors[1]->GetIndexArray().GetCount(), 0) << "ColorIndex is read under IndexToDirect only";
            ASSERT_EQ(lUVs.GetCount(), 3);
            const auto *u = static_cast<KPqxLayerElementUV *>(lUVs[0]);
            ASSERT_EQ(u->GetDirectArray().GetCount(), 2);
            EXPECT_DOUBLE_EQ(u->GetDirectArray().GetAt(1)[1], 4.0);
            EXPECT_EQ(LayerArrayItems(u->GetIndexArray()), (std::vector<int>{0, 1}));
            EXPECT_EQ(lUVs[1]->GetIndexArray().GetCount(), 0) << "UVIndex is read under IndexToDirect only";
            EXPECT_EQ(lUVs[2]->GetIndexArray().GetCount(), 0);
            ASSERT_EQ(lMaterials.GetCount(), 1);
            EXPECT_STREQ(lMaterials[0]->GetName().BufferConst(), "M");
            EXPECT_EQ(LayerArrayItems(lMaterials[0]->GetIndexArray()), (std::vector<int>{0, 2, 1}));
            ASSERT_EQ(lGroups.GetCount(), 1);
            EXPECT_EQ(lGroups[0]->GetReferenceMode(), E::eINDEX);
            EXPECT_EQ(LayerArrayItems(lGroups[0]->GetIndexArray()), (std::vector<int>{4, 5}));
            // The reader is a template parameter of this lambda, so the branch is not instantiated
            // for version 5 and that reader need not have the five methods called below. With a
            // plain "if" the lambda would compile only if it had them.
            if constexpr (!std::is_same_v<std::decay_t<decltype(pReader)>, KPqxReaderNative5>) {
                KPqxLayerElementList lSmoothing, lVisibility, lEdge, lVertex, lHoles;
                pReader.ReadLayerElementSmoothing(lMesh, lSmoothing);
                pReader.ReadLayerElementVisibility(lMesh, lVisibility);
                pReader.ReadLayerElementEdgeCrease(lMesh, lEdge);
                pReader.ReadLayerElementVertexCrease(lMesh, lVertex);
                pReader.ReadLayerElementHole(lMesh, lHoles);
                ASSERT_EQ(lSmoothing.GetCount(), 3);
                // The direct array of a smoothing element holds integers whichever way the record
                // stored them, so this helper serves both the record of flags and the record of
                // integers.
                const auto Smoothing = [&](int i) {
                    return LayerArrayItems(static_cast<KPqxLayerElementSmoothing *>(lSmoothing[i])->GetDirectArray());
                };
                EXPECT_EQ(Smoothing(0), (std::vector<int>{1, 0, 1}));
                EXPECT_STREQ(lSmoothing[0]->GetName().BufferConst(), "One");
                EXPECT_EQ(lSmoothing[0]->GetReferenceMode(), E::eDIRECT) << "smoothing stores no reference";
                EXPECT_EQ(Smoothing(1), (std::vector<int>{3, 0, 7}));
                EXPECT_EQ(lSmoothing[1]->GetMappingMode(), E::eBY_EDGE);
                EXPECT_STREQ(lSmoothing[2]->GetName().BufferConst(), "");
                ASSERT_EQ(lVisibility.GetCount(), 1);
                EXPECT_EQ(LayerArrayItems(static_cast<KPqxLayerElementVisibility *>(lVisibility[0])->GetDirectArray()),
                          (std::vector<bool>{false, true}));
                ASSERT_EQ(lEdge.GetCount(), 1);
                EXPECT_STREQ(lEdge[0]->GetName().BufferConst(), "E") << "creases read their name always";
                EXPECT_EQ(lEdge[0]->GetReferenceMode(), E::eDIRECT);
                EXPECT_EQ(LayerArrayItems(static_cast<KPqxLayerElementCrease *>(lEdge[0])->GetDirectArray()),
                          (std::vector<double>{0.25, 1}));
                ASSERT_EQ(lVertex.GetCount(), 1);
                EXPECT_EQ(LayerArrayItems(static_cast<KPqxLayerElementCrease *>(lVertex[0])->GetDirectArray()),
                          (std::vector<double>{0.5}));
                ASSERT_EQ(lHoles.GetCount(), 1);
                EXPECT_STREQ(lHoles[0]->GetName().BufferConst(), "H");
                EXPECT_EQ(lHoles[0]->GetReferenceMode(), E::eDIRECT);
                EXPECT_EQ(LayerArrayItems(static_cast<KPqxLayerElementHole *>(lHoles[0])->GetDirectArray()),
                          (std::vector<bool>{true, false}));
            }
        });
}

TEST_F(PqxLayerElements, ArraysOfAnotherElementType)
{
    // Version 7 refuses a binary array of another element type and takes any text array;
    // version 6 converts each value.
    GeometryBlocks lBlocks(7100);
    // The arrays have the right contents but the wrong width: floats where normals are stored as
    // doubles, and longs where the index is stored as integers.
    PqxFixtureField &r = lBlocks.Record();
    PqxFixtureField &n = GeometryBlocks::Element(r, "LayerElementNormal", 101, "ByVertice", "Index");
    n.Field("Normals").Floats({1, 2, 3});
    n.Field("NormalsIndex").Longs({0});
    // The same blocks are read twice, and only the encoding of the file changes. In a binary file
    // both arrays come back empty while the element itself stays; in a text file the three numbers
    // give one vector and one index.
    for (const bool lBinary : {true, false}) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        ReadBlocks<KPqxReaderNative7>(lBlocks, lBinary, [&](KPqxReaderNative7 &pReader, KPqxFile &, int) {
            KPqxLayerElementList lList;
            pReader.ReadLayerElementNormal(NewMesh(), lList);
            ASSERT_EQ(lList.GetCount(), 1);
            EXPECT_EQ(lList[0]->GetDirectArray().GetCount(), lBinary ? 0 : 1);
            EXPECT_EQ(lList[0]->GetIndexArray().GetCount(), lBinary ? 0 : 1);
        });
    }
    // Here the values are written one after another and not as one array. The long index 1 is read
    // as an integer, and the result is the same in the binary and in the text file.
    GeometryBlocks lVersion6(6100);
    PqxFixtureField &n6 =
        GeometryBlocks::Element(lVersion6.Record(), "LayerElementNormal", 101, "ByVertice", "IndexToDirect");
    n6.Field("Normals").Double(1).Double(2).Double(3);
    n6.Field("NormalsIndex").Long(1);
    for (const bool lBinary : {true, false})
    ReadBlocks<KPqxReaderNative6>(lVersion6, lBinary, [&](KPqxReaderNative6 &pReader, KPqxFile &, int) {
        KPqxLayerElementList lList;
        pReader.ReadLayerElementNormal(NewMesh(), lList);
        ASSERT_EQ(lList.GetCount(), 1);
        EXPECT_EQ(XyzOfElement(static_cast<KPqxLayerElementNormal *>(lList[0])), (std::vector<std::vector<double>>{{1, 2, 3}}));
        EXPECT_EQ(LayerArrayItems(lList[0]->GetIndexArray()), (std::vector<int>{1}));
    });
}

TEST_F(PqxLayerElements, TextureElementsNeedTextureIds)
{
    EachVersion<7, 6, 5>(
        [&](GeometryBlocks &b) {
            PqxFixtureField &r = b.Record();
            // Six records go in: this one, a "Direct" one, one with an empty list of ids, one
            // without a block, a "ByPolygon" one and a last one with an id only. The first, fifth
            // and sixth leave elements, which then stand at positions 0, 1 and 2.
            PqxFixtureField &a = GeometryBlocks::Element(r, "LayerElementTexture", 101, "AllSame", "IndexToDirect");
            a.Field("Name").String("Texture::A");
            a.Field("BlendMode").String("Screen\t");
            // An alpha above 1 is held at 1. The other end is tested further down, where -0.2 must
            // come out as 0.
            a.Field("TextureAlpha").Double(1.5);
            b.Ints(a, "TextureId", {0});
            // The id is present here, so it is the reference mode alone that costs this record its
            // element.
            PqxFixtureField &d = GeometryBlocks::Element(r, "LayerElementTexture", 101, "AllSame", "Direct");
            b.Ints(d, "TextureId", {1});
            PqxFixtureField &e = GeometryBlocks::Element(r, "LayerElementTexture", 101, "AllSame", "IndexToDirect");
            b.Ints(e, "TextureId", {});
            r.Field("LayerElementTexture").Int(3);
            PqxFixtureField &i = GeometryBlocks::Element(r, "LayerElementTexture", 101, "ByPolygon", "Index");
            i.Field("BlendMode").String("Modulate");
            i.Field("TextureAlpha").Double(-0.2);
            b.Ints(i, "TextureId", {2, 0});
            // Without a blend keyword the mode is the fallback of the version, 5 or 0. Without
            // "TextureAlpha" the alpha is 0 and not 1, so a record that leaves the field out gives
            // a texture element with no opacity.
            PqxFixtureField &n = GeometryBlocks::Element(r, "LayerElementTexture", 101, "AllSame", "IndexToDirect");
            b.Ints(n, "TextureId", {5});
        },
        [&](auto &pReader, KPqxFile &, int) {
            KPqxMesh *lMesh = NewMesh();
            // The count is taken before reading so that the check measures only what the reader
            // adds. An element created first and rejected later must also be taken off the mesh,
            // which the length of the list would not show.
            const int lElements = lMesh->GetElementCount();
            KPqxLayerElementList lList;
            pReader.ReadLayerElementTexture(lMesh, lList, E::eDIFFUSE_TEXTURES);
            ASSERT_EQ(lList.GetCount(), 3) << "Direct, empty ids and no block leave no element";
            EXPECT_EQ(lMesh->GetElementCount(), lElements + 3) << "the dropped ones are not left on the mesh";
            const bool lVersion5 = std::is_same_v<std::decay_t<decltype(pReader)>, KPqxReaderNative5>;
            const auto *a = static_cast<KPqxLayerElementTexture *>(lList[0]);
            EXPECT_STREQ(a->GetName().BufferConst(), "A");
            // "Screen\t" is code 12 in the table of versions 7 and 6. Version 5 does not have the
            // keyword and gives its fallback 0.
            EXPECT_EQ(a->GetBlendMode(), lVersion5 ? 0 : 12);
            EXPECT_DOUBLE_EQ(a->GetAlpha(), 1.0);
            EXPECT_EQ(LayerArrayItems(a->GetIndexArray()), (std::vector<int>{0}));
            const auto *i = static_cast<KPqxLayerElementTexture *>(lList[1]);
            EXPECT_EQ(i->GetReferenceMode(), E::eINDEX);
            EXPECT_EQ(i->GetMappingMode(), E::eBY_POLYGON);
            EXPECT_EQ(i->GetBlendMode(), 2);
            EXPECT_DOUBLE_EQ(i->GetAlpha(), 0.0);
            EXPECT_EQ(LayerArrayItems(i->GetIndexArray()), (std::vector<int>{2, 0}));
            const auto *n = static_cast<KPqxLayerElementTexture *>(lList[2]);
            EXPECT_EQ(n->GetBlendMode(), lVersion5 ? 0 : 5) << "no blend keyword";
            EXPECT_DOUBLE_EQ(n->GetAlpha(), 0.0) << "no alpha";
        });
}

TEST_F(PqxLayerElements, UserDataColumnsInTwoPasses)
{
    EachVersion<7, 6>(
        [&](GeometryBlocks &b) {
            PqxFixtureField &r = b.Record();
            // The first column has three values and the second has none. Both are expected to end
            // with 0 items, so the size of the last column holds for the whole element and the
            // three flags are not kept.
            PqxFixtureField &u = GeometryBlocks::Element(r, "LayerElementUserData", 101, "ByVertice", "Direct");
            u.Field("UserDataId").Int(7);
            u.Field("Name").String("UserData::U");
            PqxFixtureField &c1 = u.Field("UserDataArray");
            c1.Field("UserDataName").String("flags");
            c1.Field("UserDataType").String("Bool");
            b.Bools(c1, "UserData", {true, false, true});
            PqxFixtureField &c2 = u.Field("UserDataArray");
            c2.Field("UserDataName").String("counts");
            c2.Field("UserDataType").String("Integer");
            // A column of type "Vector" is not accepted and drops the whole record. The list
            // closes up behind it: of the four records, the first, third and fourth are at
            // positions 0, 1 and 2.
            PqxFixtureField &v = GeometryBlocks::Element(r, "LayerElementUserData", 101, "ByVertice", "Direct");
            PqxFixtureField &v1 = v.Field("UserDataArray");
            v1.Field("UserDataType").String("Vector");
            b.Doubles(v1, "UserData", {1, 2, 3});
            // Records without a block are treated differently by kind: the vector readers make an
            // empty element, the texture reader makes nothing, and user data keeps a null entry.
            // Code that walks this list must test each entry for null.
            r.Field("LayerElementUserData").Int(2);
            PqxFixtureField &w = GeometryBlocks::Element(r, "LayerElementUserData", 101, "ByPolygon", "IndexToDirect");
            PqxFixtureField &w1 = w.Field("UserDataArray");
            w1.Field("UserDataName").String("f");
            w1.Field("UserDataType").String("Float");
            // Typed blocks must store a "Float" column as floats, since a binary array of another
            // element type is refused in version 7. The other blocks carry doubles, which are
            // converted to float on reading.
            if (b.Typed())
                w1.Field("UserData").Floats({1.5f, 2.5f});
            else
                b.Doubles(w1, "UserData", {1.5, 2.5});
            PqxFixtureField &w2 = w.Field("UserDataArray");
            w2.Field("UserDataName").String("d");
            w2.Field("UserDataType").String("Number");
            b.Doubles(w2, "UserData", {3, 4});
            // The index field belongs to the element and not to a column, so one index array
            // serves both the float and the double column.
            b.Ints(w, "UserDataIndex", {1, 0, 1});
        },
        [&](auto &pReader, KPqxFile &, int) {
            KPqxLayerElementList lList;
            pReader.ReadLayerElementUserData(NewMesh(), lList);
            ASSERT_EQ(lList.GetCount(), 3) << "the Vector record takes no position";
            const auto *u = static_cast<KPqxLayerElementUserData *>(lList[0]);
            ASSERT_NE(u, nullptr);
            EXPECT_EQ(u->GetId(), 7);
            EXPECT_STREQ(u->GetName().BufferConst(), "U");
            ASSERT_EQ(u->GetDirectArrayCount(), 2);
            EXPECT_STREQ(u->GetDataName(0).BufferConst(), "flags");
            EXPECT_EQ(u->GetColumnType(1).GetType(), ePqxInt);
            EXPECT_EQ(u->GetDirectArrayVoid(0)->GetCount(), 0) << "the last column had no values";
            EXPECT_EQ(u->GetDirectArrayVoid(1)->GetCount(), 0);
            EXPECT_EQ(lList[1], nullptr) << "a record without block holds no element";
            const auto *w = static_cast<KPqxLayerElementUserData *>(lList[2]);
            ASSERT_NE(w, nullptr);
            // The columns are handed out through an untyped base, and the type of each array
            // depends on "UserDataType": "Float" gives float and "Number" gives double. A wrong
            // choice makes the cast null, and the assertion below stops before the arrays are
            // used.
            const auto *lFloats = dynamic_cast<KPqxLayerElementArrayTemplate<float> *>(w->GetDirectArrayVoid(0));
            const auto *lDoubles = dynamic_cast<KPqxLayerElementArrayTemplate<double> *>(w->GetDirectArrayVoid(1));
            ASSERT_TRUE(lFloats && lDoubles);
            EXPECT_EQ(LayerArrayItems(*lFloats), (std::vector<float>{1.5f, 2.5f}));
            EXPECT_EQ(LayerArrayItems(*lDoubles), (std::vector<double>{3, 4}));
            EXPECT_EQ(LayerArrayItems(w->GetIndexArray()), (std::vector<int>{1, 0, 1}));
        });
}

class PqxLayers : public GeometryFixture
{
};

TEST_F(PqxLayers, ReferencesAttachSharedAndDefaultElements)
{
    EachVersion<7, 6, 5>(
        [&](GeometryBlocks &b) {
            PqxFixtureField &r = b.Record();
            // Only normals and UVs have element records. The other kinds that the layers refer to
            // are missing, which separates the kinds that get a default element from those that
            // stay empty.
            GeometryBlocks::Element(r, "LayerElementNormal", 101, "ByVertice", "Direct");
            GeometryBlocks::Element(r, "LayerElementUV", 101, "ByVertice", "Direct");
            GeometryBlocks::Layer(r, 0,
                                  {{"LayerElementNormal", 0},
                                   {"LayerElementMaterial", 0},
                                   {"LayerElementTexture", 0},
                                   {"LayerElementUV", 0},
                                   {"LayerElementPolygonGroup", 0}});
            // Apart from the first two, the references of this layer must attach nothing: an index
            // of -1, index 1 where no texture records exist, a kind that is not known, and
            // binormals without records. None of them may stop the layer from being made.
            GeometryBlocks::Layer(r, 1,
                                  {{"LayerElementNormal", 0},
                                   {"LayerElementMaterial", 0},
                                   {"LayerElementColor", -1},
                                   {"LayerElementTexture", 1},
                                   {"LayerElementBogus", 0},
                                   {"LayerElementBinormal", 0}});
            // When this record is reached the mesh has the layers 0 and 1, so number 3 would leave
            // a gap and is skipped. The number -1 is skipped too, and layer 2 below has no
            // references, which leaves two layers.
            GeometryBlocks::Layer(r, 3, {{"LayerElementNormal", 0}});
            GeometryBlocks::Layer(r, -1, {{"LayerElementNormal", 0}});
            GeometryBlocks::Layer(r, 2, {});
        },
        [&](auto &pReader, KPqxFile &, int) {
            KPqxMesh *lMesh = NewMesh();
            // None of the element readers is called first: the layer reader has to load the
            // elements itself before it can attach them by their typed index.
            EXPECT_TRUE(pReader.ReadLayers(lMesh));
            ASSERT_EQ(lMesh->GetLayerCount(), 2) << "layer 3 has no layer before it, layer 2 no reference";
            KPqxLayer *l0 = lMesh->GetLayer(0);
            KPqxLayer *l1 = lMesh->GetLayer(1);
            ASSERT_NE(l0->GetNormals(), nullptr);
            EXPECT_EQ(l0->GetNormals(), l1->GetNormals()) << "both layers share the element";
            // Materials and textures get a default element when index 0 is asked for and no
            // records exist. It is mapped "all same" and direct, and unlike the normals it is not
            // shared between layers.
            KPqxLayerElementMaterial *m0 = l0->GetMaterials();
            KPqxLayerElementMaterial *m1 = l1->GetMaterials();
            ASSERT_TRUE(m0 && m1);
            EXPECT_NE(m0, m1) << "each reference gets a default element of its own";
            EXPECT_EQ(m0->GetMappingMode(), E::eALL_SAME);
            EXPECT_EQ(m0->GetReferenceMode(), E::eDIRECT);
            KPqxLayerElementTexture *t0 = l0->GetTextures(E::eDIFFUSE_TEXTURES);
            ASSERT_NE(t0, nullptr);
            EXPECT_EQ(t0->GetMappingMode(), E::eALL_SAME);
            EXPECT_EQ(t0->GetReferenceMode(), E::eDIRECT);
            EXPECT_EQ(l1->GetTextures(E::eDIFFUSE_TEXTURES), nullptr) << "typed index 1 of an empty list";
            ASSERT_NE(l0->GetUVs(E::eDIFFUSE_TEXTURES), nullptr);
            // Asking for an element by the plain UV type must lead to the UVs of the diffuse
            // channel, the same element that the channel getter returns.
            EXPECT_EQ(l0->GetLayerElementOfType(E::eUV), l0->GetUVs(E::eDIFFUSE_TEXTURES));
            EXPECT_EQ(l0->GetPolygonGroups(), nullptr) << "no polygon-group records";
            EXPECT_EQ(l1->GetVertexColors(), nullptr);
            EXPECT_EQ(l1->GetBinormals(), nullptr);
        });
}

TEST_F(PqxLayers, EveryTextureTypeByItsRecordNames)
{
    EachVersion<7, 6>(
        [&](GeometryBlocks &b) {
            PqxFixtureField &r = b.Record();
            // The two name tables start at 0 while the texture types start at eTEXTURE_FIRST, so
            // the type has to be shifted before it can index them. Both tables must have an entry
            // for every type in the range.
            for (int t = E::eTEXTURE_FIRST; t <= E::eTEXTURE_LAST; ++t) {
                const char *lTexture = E::sTextureNames[t - E::eTEXTURE_FIRST];
                const char *lUV = E::sTextureUVNames[t - E::eTEXTURE_FIRST];
                PqxFixtureField &a = GeometryBlocks::Element(r, lTexture, 101, "AllSame", "IndexToDirect");
                // The type number itself is written as texture id, and below as the first UV
                // coordinate. A channel attached in the wrong place then shows up as a wrong
                // number and not just as a missing element.
                b.Ints(a, "TextureId", {t});
                PqxFixtureField &u = GeometryBlocks::Element(r, lUV, 101, "ByPolygonVertex", "Direct");
                b.Doubles(u, "UV", {double(t), 0.0});
                // Layer 0 is written anew for each type, with two references each time. The
                // references must gather on one layer, which is why a count of 1 is expected
                // below.
                GeometryBlocks::Layer(r, 0, {{lTexture, 0}, {lUV, 0}});
            }
        },
        [&](auto &pReader, KPqxFile &, int) {
            KPqxMesh *lMesh = NewMesh();
            pReader.ReadLayers(lMesh);
            ASSERT_EQ(lMesh->GetLayerCount(), 1);
            const KPqxLayer *lLayer = lMesh->GetLayer(0);
            for (int t = E::eTEXTURE_FIRST; t <= E::eTEXTURE_LAST; ++t) {
                SCOPED_TRACE(t);
                const KPqxLayerElementTexture *lTexture = lLayer->GetTextures(t);
                ASSERT_NE(lTexture, nullptr);
                EXPECT_EQ(LayerArrayItems(lTexture->GetIndexArray()), (std::vector<int>{t}));
                // The data type of a texture element follows from its channel and is not stored in
                // the records written above.
                EXPECT_EQ(lTexture->GetDataType(), KPqxLayer::GetTextureChannelDataType(t));
                const KPqxLayerElementUV *lUV = lLayer->GetUVs(t);
                ASSERT_NE(lUV, nullptr);
                EXPECT_DOUBLE_EQ(lUV->GetDirectArray().GetAt(0)[0], double(t));
            }
            EXPECT_EQ(lLayer->GetLayerElementOfType(E::eUV), lLayer->GetUVs(E::eDIFFUSE_TEXTURES));
        },
        true);
}

} // namespace
} // namespace pqxsdk_2012_0::test
