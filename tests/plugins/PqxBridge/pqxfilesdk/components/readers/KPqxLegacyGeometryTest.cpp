// The geometry fields of version-5 files laid out before version 6, read by the mesh reader
// after the points and polygons: normals, polygon groups, vertex colours, geometry layers with
// their texture and UV information, material and texture assignation, UVs, and the texture
// lists of older geometry versions.
#include "RecordsFixture.h"

#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxTexture.h"

#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

using Element = KPqxLayerElement;

// Tests add all their records through Mesh(), then read them once with ReadMeshes(), which hands
// the meshes back in the order the records were added. pMeshes[1] is therefore the second Mesh()
// call of the test, and moving a record means renumbering the checks.
class PqxLegacyGeometry5 : public RecordsFixture
{
protected:
    PqxLegacyGeometry5()
        : RecordsFixture(5800)
    {
    }

    /// A mesh record of the points and polygons given (each polygon's last vertex as ~v).
    PqxFixtureField &Mesh(int pPoints, const std::vector<std::vector<int>> &pPolygons)
    {
        PqxFixtureField &lRecord = Rec();
        std::vector<double> lVertices;
        // The points lie on a line, (0,0,0), (1,0,0), (2,0,0) and so on. The checks depend on
        // their number only, as it decides how normals and colours are mapped.
        for (int i = 0; i < pPoints; ++i)
            lVertices.insert(lVertices.end(), {double(i), 0.0, 0.0});
        lRecord.Field("Vertices").Doubles(lVertices, false);
        std::vector<int> lIndices;
        // The triangle {0, 1, 2} is stored as 0, 1, -3. The complement is used rather than a minus
        // sign so that vertex 0 can also end a polygon, as -1.
        for (const std::vector<int> &lPolygon : pPolygons)
            for (size_t i = 0; i < lPolygon.size(); ++i)
                lIndices.push_back(i + 1 == lPolygon.size() ? ~lPolygon[i] : lPolygon[i]);
        lRecord.Field("PolygonVertexIndex").Ints(lIndices, false);
        return lRecord;
    }

    /// Five triangles over eight points.
    PqxFixtureField &FiveTriangles()
    {
        // Five polygons make 15 polygon vertices, so no count of polygons, points or polygon
        // vertices equals another. Point 7 belongs to no triangle.
        return Mesh(8, {{0, 1, 2}, {1, 2, 3}, {2, 3, 4}, {3, 4, 5}, {4, 5, 6}});
    }

    static void Textures(PqxFixtureField &pRecord, int pCount)
    {
        // The names are T0, T1 and so on, so the number in a name is the index by which TextureId
        // refers to that texture.
        for (int i = 0; i < pCount; ++i)
            pRecord.Field("Texture").String("Texture::T" + std::to_string(i));
    }

    /// Each record read as a mesh of the older layout; the check sees the meshes.
    void ReadMeshes(const std::function<void(const std::vector<KPqxMesh *> &)> &pCheck)
    {
        // ReadMesh must answer true for each record passed through here, including those whose
        // lists do not fit. A test that expects a reading step to fail calls ReadEach itself.
        ReadEach<KPqxReaderNative5, KPqxMesh>(
            [](KPqxReaderNative5 &r, KPqxMesh &m) { EXPECT_TRUE(r.ReadMesh(&m)); },
            [&](KPqxReaderNative5 &, const std::vector<KPqxMesh *> &pMeshes) { pCheck(pMeshes); },
            [](KPqxReaderNative5 &r) { r.mFile->SetBeforeVersion6(true); });
    }

    // The layer is dereferenced unchecked, so the index must be that of an existing layer. Where a
    // mesh may have no layer at all, test GetLayer() first.
    static KPqxLayer &Layer(const KPqxMesh &pMesh, int pIndex = 0) { return *pMesh.GetLayer(pIndex); }

    /// The names of the textures in the direct array of the layer's diffuse texture element.
    static std::vector<std::string> TextureNames(const KPqxMesh &pMesh, int pLayer)
    {
        std::vector<std::string> lNames;
        // A layer without a diffuse element gives an empty list, the same as an element without
        // textures. A caller that has to tell the two apart must look at the element itself.
        const KPqxLayerElementTexture *lTextures = Layer(pMesh, pLayer).GetTextures(Element::eDIFFUSE_TEXTURES);
        for (int i = 0; lTextures && i < lTextures->GetDirectArray().GetCount(); ++i)
            lNames.emplace_back(lTextures->GetDirectArray().GetAt(i)->GetName());
        return lNames;
    }

    static std::vector<int> Indices(const KPqxLayerElement *pElement)
    {
        // A null element gives an empty list too, so comparing with a non-empty list also proves
        // that the element is there.
        std::vector<int> lIndices;
        for (int i = 0; pElement && i < pElement->GetIndexArray().GetCount(); ++i)
            lIndices.push_back(pElement->GetIndexArray().GetAt(i));
        return lIndices;
    }
};

TEST_F(PqxLegacyGeometry5, MaterialAssignationMaterialsAndPolygonGroups)
{
    PqxFixtureField &lWithMaterial = FiveTriangles();
    lWithMaterial.Field("Material").String("Material::M");
    lWithMaterial.Field("MaterialAssignation").String("ByPolygon");
    lWithMaterial.Field("Materials").Ints({0, 0, 0, 0, 0}, false);
    // Four groups are one short of the five polygons. The list is dropped as a whole: polygon 3
    // reads 0 below although the file gives it 4.
    lWithMaterial.Field("PolygonGroup").Ints({1, 2, 3, 4}, false);
    PqxFixtureField &lWithout = FiveTriangles();
    lWithout.Field("MaterialAssignation").String("ByPolygon");
    // This record has no Material field, so index 1 refers to nothing.
    lWithout.Field("Materials").Ints({1, 1, 1, 1, 1}, false);
    lWithout.Field("PolygonGroup").Ints({1, 2, 3, 4, 5}, false);
    // Neither a material nor a Materials list is given here. Unlike in the second record the
    // element stays, with one zero for each of the five polygons.
    PqxFixtureField &lAssigned = FiveTriangles();
    lAssigned.Field("MaterialAssignation").String("ByPolygon");
    ReadMeshes([&](const std::vector<KPqxMesh *> &pMeshes) {
        ASSERT_EQ(pMeshes.size(), 3u);
        const KPqxLayerElementMaterial *lMaterials = Layer(*pMeshes[0]).GetMaterials();
        ASSERT_NE(lMaterials, nullptr);
        EXPECT_EQ(lMaterials->GetMappingMode(), Element::eBY_POLYGON);
        EXPECT_EQ(lMaterials->GetReferenceMode(), Element::eINDEX_TO_DIRECT);
        EXPECT_EQ(Indices(lMaterials), (std::vector<int>{0, 0, 0, 0, 0}));
        // Four groups for five polygons: every group 0, no element.
        EXPECT_EQ(pMeshes[0]->GetPolygonGroup(3), 0);
        EXPECT_EQ(Layer(*pMeshes[0]).GetPolygonGroups(), nullptr);
        // Indices into no material: the element goes.
        EXPECT_EQ(Layer(*pMeshes[1]).GetMaterials(), nullptr);
        // With five groups for five polygons the list fits. The reference mode is eINDEX because
        // the numbers are the groups themselves and point into no direct array.
        const KPqxLayerElementPolygonGroup *lGroups = Layer(*pMeshes[1]).GetPolygonGroups();
        ASSERT_NE(lGroups, nullptr);
        EXPECT_EQ(lGroups->GetReferenceMode(), Element::eINDEX);
        EXPECT_EQ(lGroups->GetMappingMode(), Element::eBY_POLYGON);
        EXPECT_EQ(Indices(lGroups), (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_EQ(pMeshes[1]->GetPolygonGroup(4), 5);
        // The assignation alone: five zero indices.
        EXPECT_EQ(Indices(Layer(*pMeshes[2]).GetMaterials()), (std::vector<int>{0, 0, 0, 0, 0}));
    });
}

TEST_F(PqxLegacyGeometry5, NormalsAndVertexColoursByTheirCounts)
{
    // The counts choose the mapping. With 8 points, 24 doubles are 8 normals of three, one for
    // each point, and 32 doubles are 8 colours of four, which also fits.
    PqxFixtureField &lByPoint = Mesh(8, {{0, 1, 2}});
    lByPoint.Field("Normals").Doubles(std::vector<double>(24, 0.5), false);
    PqxFixtureField &lColours = lByPoint.Field("VertexColorInfo");
    lColours.Field("MappingInformationType").String("ByVertice");
    lColours.Field("Colors").Doubles(std::vector<double>(32, 0.25), false);
    // The 9 doubles are 3 normals, which match the triangle's three polygon vertices and not the 9
    // points, so the mapping becomes eBY_POLYGON_VERTEX.
    PqxFixtureField &lByVertex = Mesh(9, {{0, 1, 2}});
    lByVertex.Field("Normals").Doubles(std::vector<double>(9, 1.0), false);
    PqxFixtureField &lMisfit = lByVertex.Field("VertexColorInfo");
    lMisfit.Field("MappingInformationType").String("ByVertice");
    // The same 8 colours as before, now against 9 points: one is missing for "ByVertice".
    lMisfit.Field("Colors").Doubles(std::vector<double>(32, 0.25), false);
    ReadMeshes([&](const std::vector<KPqxMesh *> &pMeshes) {
        ASSERT_EQ(pMeshes.size(), 2u);
        const KPqxLayerElementNormal *lPointNormals = Layer(*pMeshes[0]).GetNormals();
        ASSERT_NE(lPointNormals, nullptr);
        EXPECT_EQ(lPointNormals->GetMappingMode(), Element::eBY_VERTICE);
        EXPECT_EQ(lPointNormals->GetDirectArray().GetCount(), 8);
        EXPECT_EQ(lPointNormals->GetDirectArray().GetAt(7)[1], 0.5);
        const KPqxLayerElementVertexColor *lKept = Layer(*pMeshes[0]).GetVertexColors();
        ASSERT_NE(lKept, nullptr);
        EXPECT_EQ(lKept->GetReferenceMode(), Element::eDIRECT);
        EXPECT_EQ(lKept->GetDirectArray().GetCount(), 8);
        EXPECT_EQ(Layer(*pMeshes[1]).GetNormals()->GetMappingMode(), Element::eBY_POLYGON_VERTEX);
        // ReadMesh still answers true for the misfit. Code that uses the element has to check the
        // count of its direct array and not just the pointer.
        const KPqxLayerElementVertexColor *lEmptied = Layer(*pMeshes[1]).GetVertexColors();
        ASSERT_NE(lEmptied, nullptr) << "an element that does not fit stays, empty";
        EXPECT_EQ(lEmptied->GetDirectArray().GetCount(), 0);
    });
}

TEST_F(PqxLegacyGeometry5, UVsOfTexturedModelsOnly)
{
    PqxFixtureField &lTextured = Mesh(3, {{0, 1, 2}});
    Textures(lTextured, 1);
    PqxFixtureField &lInfo = lTextured.Field("GeometryUVInfo");
    lInfo.Field("MappingInformationType").String("ByPolygon");
    // Six doubles are three UV pairs, one for each corner of the triangle. The keyword "ByPolygon"
    // thus comes out as eBY_POLYGON_VERTEX.
    lInfo.Field("TextureUV").Doubles({0, 0, 1, 0, 1, 1}, false);
    PqxFixtureField &lPlain = Mesh(3, {{0, 1, 2}});
    // This record has no texture, and its UV fields stand directly in it rather than in a
    // GeometryUVInfo block. No UV element comes of them.
    lPlain.Field("MappingInformationType").String("ByPolygon");
    lPlain.Field("TextureUV").Doubles({0, 0, 1, 0, 1, 1}, false);
    ReadMeshes([&](const std::vector<KPqxMesh *> &pMeshes) {
        ASSERT_EQ(pMeshes.size(), 2u);
        const KPqxLayerElementUV *lUVs = Layer(*pMeshes[0]).GetUVs();
        ASSERT_NE(lUVs, nullptr);
        EXPECT_EQ(lUVs->GetMappingMode(), Element::eBY_POLYGON_VERTEX);
        EXPECT_EQ(lUVs->GetReferenceMode(), Element::eINDEX_TO_DIRECT);
        EXPECT_EQ(lUVs->GetDirectArray().GetCount(), 3);
        EXPECT_EQ(Indices(lUVs), (std::vector<int>{0, 1, 2})) << "numbered without indices";
        // The mesh may have no layer here, and Layer() would then dereference null, so GetLayer(0)
        // is asked first.
        EXPECT_EQ(pMeshes[1]->GetLayer(0) ? Layer(*pMeshes[1]).GetUVs() : nullptr, nullptr);
    });
}

TEST_F(PqxLegacyGeometry5, GeometryLayersTakeTheirTexturesAndUVs)
{
    PqxFixtureField &lNormals = Mesh(3, {{0, 1, 2}});
    lNormals.Field("Normals").Doubles(std::vector<double>(9, 1.0), false);
    // Even a texture mode of 0 makes a layer of its own. The normals take layer 0, so the geometry
    // layer becomes layer 1.
    lNormals.Field("GeometryLayer").Field("LayerTextureInfo").Field("TextureMode").Int(0);
    PqxFixtureField &lByPolygon = Mesh(4, {{0, 1, 2}, {1, 2, 3}, {0, 2, 3}});
    lByPolygon.Field("GeometryVersion").Int(124);
    Textures(lByPolygon, 3);
    PqxFixtureField &lInfo = lByPolygon.Field("GeometryLayer").Field("LayerTextureInfo");
    lInfo.Field("TextureMode").Int(6);
    lInfo.Field("TextureBlendMode").Int(3);
    // One id for each of the three polygons. The element keeps each texture used once, in order of
    // first use: ids 2, 2, 0 give the textures T2, T0 and the indices 0, 0, 1. T1 is not used and
    // does not appear.
    lInfo.Field("TextureId").Ints({2, 2, 0}, false);
    lInfo.Field("UVMode").Int(4);
    lInfo.Field("UVCount").Int(2);
    lInfo.Field("UV").Doubles({0, 0, 1, 1}, false);
    // One id for each of the four points. Only two UVs exist, so 0 and 1 stay while 5 and 9 are
    // out of range and become 0.
    lInfo.Field("UVId").Ints({0, 1, 5, 9}, false);
    ReadMeshes([&](const std::vector<KPqxMesh *> &pMeshes) {
        ASSERT_EQ(pMeshes.size(), 2u);
        EXPECT_EQ(pMeshes[0]->GetLayerCount(), 2) << "a layer after the legacy normals' one";
        EXPECT_NE(Layer(*pMeshes[0]).GetNormals(), nullptr);
        const KPqxMesh &lMesh = *pMeshes[1];
        ASSERT_EQ(lMesh.GetLayerCount(), 2);
        EXPECT_EQ(TextureNames(lMesh, 1), (std::vector<std::string>{"T2", "T0"}));
        // The pointer needs no check of its own, because the two names found just before already
        // prove that the element exists.
        const KPqxLayerElementTexture *lTextures = Layer(lMesh, 1).GetTextures(Element::eDIFFUSE_TEXTURES);
        EXPECT_EQ(lTextures->GetMappingMode(), Element::eBY_POLYGON);
        EXPECT_EQ(lTextures->GetBlendMode(), 3);
        EXPECT_EQ(Indices(lTextures), (std::vector<int>{0, 0, 1}));
        const KPqxLayerElementUV *lUVs = Layer(lMesh, 1).GetUVs();
        ASSERT_NE(lUVs, nullptr);
        EXPECT_EQ(lUVs->GetMappingMode(), Element::eBY_VERTICE);
        EXPECT_EQ(Indices(lUVs), (std::vector<int>{0, 1, 0, 0})) << "indices past the UVs become 0";
        EXPECT_TRUE(TextureNames(lMesh, 0).empty()) << "with geometry layers, layer 0 takes no textures";
    });
}

TEST_F(PqxLegacyGeometry5, ALayerInfoOutsideItsModesOrListsAnswersFalse)
{
    PqxFixtureField &lRecord = Mesh(3, {{0, 1, 2}});
    Textures(lRecord, 1);
    PqxFixtureField &lInfo = lRecord.Field("GeometryLayer").Field("LayerTextureInfo");
    lInfo.Field("TextureMode").Int(2);
    // The record holds one texture, so 0 is the only id that refers to one.
    lInfo.Field("TextureId").Int(4);
    ReadEach<KPqxReaderNative5, KPqxMesh>(
        [](KPqxReaderNative5 &r, KPqxMesh &m) {
            r.mFile->SetBeforeVersion6(true);
            // The steps are called one by one because the answer of ReadGeometryLayers alone is
            // under test. The textures are read before it, so that id 4 is judged against a list
            // of one texture and not against an empty one.
            r.ReadVertices(&m);
            r.ReadPolygonVertexIndex(&m);
            r.ReadGeometryTextures(&m);
            EXPECT_FALSE(r.ReadGeometryLayers(&m));
        },
        [&](KPqxReaderNative5 &, const std::vector<KPqxMesh *> &pMeshes) {
            ASSERT_EQ(pMeshes.size(), 1u);
            EXPECT_TRUE(TextureNames(*pMeshes[0], 1).empty());
            // The false answer does not take the layer back: its texture element remains, with no
            // texture and the single index -1.
            EXPECT_EQ(Indices(Layer(*pMeshes[0], 1).GetTextures(Element::eDIFFUSE_TEXTURES)), (std::vector<int>{-1}));
        });
}

TEST_F(PqxLegacyGeometry5, OlderGeometryVersionsFillShortTextureLists)
{
    for (const int lVersion : {120, 124}) {
        PqxFixtureField &lRecord = Mesh(3, {{0, 1, 2}});
        lRecord.Field("GeometryVersion").Int(lVersion);
        Textures(lRecord, 2);
        PqxFixtureField &lInfo = lRecord.Field("GeometryLayer").Field("LayerTextureInfo");
        lInfo.Field("TextureMode").Int(2);
        lInfo.Field("TextureId").Int(1);
        // These ids stand in the record itself and concern layer 0, while the TextureId inside
        // LayerTextureInfo belongs to layer 1.
        lRecord.Field("TextureId").Ints({3, 70000}, false);
    }
    ReadMeshes([&](const std::vector<KPqxMesh *> &pMeshes) {
        ASSERT_EQ(pMeshes.size(), 2u);
        // Id 3 needs four entries, so the list T0, T1 is filled up with T0 twice. Id 70000 does
        // not make it grow any further.
        EXPECT_EQ(TextureNames(*pMeshes[0], 0), (std::vector<std::string>{"T0", "T1", "T0", "T0"}));
        EXPECT_EQ(TextureNames(*pMeshes[0], 1), (std::vector<std::string>{"T1"}));
        EXPECT_TRUE(TextureNames(*pMeshes[1], 0).empty()) << "newer geometry versions are left";
    });
}

} // namespace
} // namespace pqxsdk_2012_0::test
