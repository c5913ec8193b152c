// The geometry fields of version-5 files laid out before version 6: normals, polygon groups,
// vertex colours, geometry layers with their texture and UV information, material and
// texture assignation, UVs and their indices, and the texture lists of older geometry
// versions. Everything goes through layer 0 but the geometry layers, which append layers of
// their own. The model's texture list is the textures of the geometry block's "Texture"
// records, in their order.
#include "readers/KPqxReaderNative5.h"

#include "fileio/KPqxFile.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "readers/KPqxFieldBlocks.h"

#include <algorithm>
#include <map>
#include <vector>

namespace pqxsdk_2012_0 {
namespace {

using Element = KPqxLayerElement;

/// The geometry version up to which a geometry's texture lists are filled up from the model's.
constexpr int cLastGeometryVersionWithShortTextureLists = 123;
/// The largest texture index a short texture list is filled up to.
constexpr int cLastFilledTextureIndex = 65535;

bool IsMesh(const KPqxLayerContainer *pGeometry)
{
    return pGeometry && pGeometry->GetAttributeType() == KPqxNodeAttribute::eMesh;
}

/// Layer 0, made when missing.
KPqxLayer *Layer0(KPqxLayerContainer &pGeometry)
{
    // The layer can still be null if creation fails, so callers test the result.
    if (!pGeometry.GetLayer(0))
        pGeometry.CreateLayer();
    return pGeometry.GetLayer(0);
}

/// The layer's diffuse texture element, made when missing.
KPqxLayerElementTexture *DiffuseTextures(KPqxLayerContainer &pGeometry, KPqxLayer &pLayer)
{
    if (!pLayer.GetTextures(Element::eDIFFUSE_TEXTURES))
        pLayer.SetTextures(Element::eDIFFUSE_TEXTURES, KPqxLayerElementTexture::Create(&pGeometry, ""));
    return pLayer.GetTextures(Element::eDIFFUSE_TEXTURES);
}

/// The named field's integers, when it is present: at most the count given (all without one).
bool ReadInts(KPqxFile &pFile, const char *pName, std::vector<int> &outValues, int pCount = -1)
{
    // The result says whether the field was there, not whether it held anything: an empty field
    // gives true and an empty vector. A missing field leaves outValues untouched.
    if (!pFile.FieldReadBegin(pName))
        return false;
    const int lHeld = pFile.FieldReadGetCount();
    const int lCount = pCount < 0 ? lHeld : pCount;
    outValues.resize(size_t(lCount > 0 ? lCount : 0));
    for (int &lValue : outValues)
        lValue = pFile.FieldReadInt();
    pFile.FieldReadEnd();
    return true;
}

} // namespace

// Runs the field readers in an order they depend on: texture ids and UV fields work on what the
// steps before them put into layer 0 and the model's texture list. The results of the single steps
// are not passed on; the method returns true in every case.
bool KPqxReaderNative5::ReadLegacyMeshBlocks(KPqxMesh *pMesh, int pGeometryVersion)
{
    if (!pMesh || !mFile)
        return true;
    ReadLegacyNormals(pMesh);
    ReadLegacyPolygonGroups(pMesh);
    ReadVertexColorInfo(pMesh);
    ReadGeometryMaterials(pMesh);
    ReadGeometryTextures(pMesh);
    ReadGeometryLinks(pMesh);
    ReadShapes(pMesh);
    ReadGeometryLayers(pMesh);
    ReadMaterialAssignation(pMesh);
    ReadLegacyMaterials(pMesh);
    ReadLegacyTextureIds(pMesh);
    // The UV fields may stand in a block of their own, or in the geometry block itself.
    const auto lReadUVs = [&] {
        // A geometry without textures gets no UVs from these fields, even where the fields are
        // present.
        if (mGeometryTextures.GetCount() == 0)
            return;
        ReadLegacyUVMapping(pMesh);
        ReadTextureUV(pMesh);
        ReadTextureVertexIndex(pMesh);
    };
    // The callback sets this flag, which is how the code below knows that the block was found and
    // the fields must not be looked for a second time in the geometry block.
    bool lInBlock = false;
    KPqxFieldBlocks::InField(*mFile, "GeometryUVInfo", [&] {
        lInBlock = true;
        lReadUVs();
    });
    if (!lInBlock)
        lReadUVs();
    // Runs last because it goes by the finished texture index arrays. Version 123 is still filled
    // up, version 124 is not.
    if (pGeometryVersion <= cLastGeometryVersionWithShortTextureLists)
        FixLegacyTextureLists(pMesh);
    return true;
}

bool KPqxReaderNative5::ReadLegacyNormals(KPqxMesh *pMesh)
{
    if (!mFile->FieldReadBegin("Normals"))
        return true;
    // Three values make a normal, so 12 values give 4 and a remainder is ignored.
    const int lCount = mFile->FieldReadGetCount() / 3;
    pMesh->InitNormals(lCount);
    KPqxLayerElementNormal *lNormals = pMesh->GetLayer(0) ? pMesh->GetLayer(0)->GetNormals() : nullptr;
    // The loop is bounded by what the element really holds as well as by the field. Without an
    // element this is 0 and no value is read, but the field is still closed.
    const int lHeld = lNormals ? lNormals->GetDirectArray().GetCount() : 0;
    for (int i = 0; i < lCount && i < lHeld; ++i) {
        const double lX = mFile->FieldReadDouble();
        const double lY = mFile->FieldReadDouble();
        const double lZ = mFile->FieldReadDouble();
        lNormals->GetDirectArray().SetAt(i, KPqxVector4(lX, lY, lZ, 0.0));
    }
    mFile->FieldReadEnd();
    return true;
}

bool KPqxReaderNative5::ReadLegacyPolygonGroups(KPqxMesh *pMesh)
{
    const int lPolygons = pMesh->GetPolygonCount();
    std::vector<int> lGroups;
    // The groups count only as a full set. With 8 polygons, 7 values are dropped altogether, every
    // polygon goes to group 0 and no layer element is made.
    if (!ReadInts(*mFile, "PolygonGroup", lGroups) || int(lGroups.size()) != lPolygons) {
        for (int i = 0; i < lPolygons; ++i)
            pMesh->SetPolygonGroup(i, 0);
        return true;
    }
    KPqxLayer *lLayer = Layer0(*pMesh);
    if (!lLayer)
        return true;
    if (!lLayer->GetPolygonGroups())
        lLayer->SetPolygonGroups(KPqxLayerElementPolygonGroup::Create(pMesh, ""));
    KPqxLayerElementPolygonGroup *lElement = lLayer->GetPolygonGroups();
    if (!lElement)
        return true;
    // The group numbers themselves stand in the index array; the direct array is not used.
    lElement->SetReferenceMode(Element::eINDEX);
    lElement->SetMappingMode(Element::eBY_POLYGON);
    lElement->GetIndexArray().SetCount(lPolygons);
    for (int i = 0; i < lPolygons; ++i) {
        // Each group is stored twice, on the polygon and in the layer element, and the two must
        // stay equal.
        pMesh->SetPolygonGroup(i, lGroups[size_t(i)]);
        lElement->GetIndexArray().SetAt(i, lGroups[size_t(i)]);
    }
    return true;
}

// Reads the colours and indices first and judges them afterwards, once the mapping and both counts
// are known. Colours that do not fit the mesh are emptied out again.
bool KPqxReaderNative5::ReadVertexColorInfo(KPqxMesh *pMesh)
{
    if (!mFile->FieldReadBegin("VertexColorInfo"))
        return true;
    KPqxLayer *lLayer = Layer0(*pMesh);
    if (lLayer && !lLayer->GetVertexColors())
        lLayer->SetVertexColors(KPqxLayerElementVertexColor::Create(pMesh, ""));
    KPqxLayerElementVertexColor *lColors = lLayer ? lLayer->GetVertexColors() : nullptr;
    if (!lColors) {
        // The field was opened above, so this early way out has to close it too.
        mFile->FieldReadEnd();
        return true;
    }
    KString lMapping;
    KPqxFieldBlocks::InBlock(*mFile, [&] {
        mFile->FieldReadIntField("Version", 0);
        lMapping = mFile->FieldReadStringField("MappingInformationType", "");
        lColors->SetReferenceMode(Element::eINDEX_TO_DIRECT);
        if (mFile->FieldReadBegin("Colors")) {
            const int lCount = mFile->FieldReadGetCount() / 4;
            for (int i = 0; i < lCount; ++i) {
                // Red, green and blue go into locals because C++ does not fix the order in which
                // arguments are evaluated. Only the fourth value can be read within the call, as
                // nothing else is read there.
                const double lRed = mFile->FieldReadDouble();
                const double lGreen = mFile->FieldReadDouble();
                const double lBlue = mFile->FieldReadDouble();
                lColors->GetDirectArray().Add(KPqxColor(lRed, lGreen, lBlue, mFile->FieldReadDouble()));
            }
            mFile->FieldReadEnd();
        }
        std::vector<int> lIndices;
        if (ReadInts(*mFile, "ColorIndex", lIndices))
            for (const int lIndex : lIndices)
                lColors->GetIndexArray().Add(lIndex);
    });
    mFile->FieldReadEnd();
    const int lColorCount = lColors->GetDirectArray().GetCount();
    const int lIndexCount = lColors->GetIndexArray().GetCount();
    bool lAccepted = false;
    if (lColorCount > 0) {
        lColors->SetReferenceMode(lIndexCount > 0 ? Element::eINDEX_TO_DIRECT : Element::eDIRECT);
        // With indices, their number has to match the mesh; without them, the number of colours
        // does. On a mesh with 8 control points, "ByVertice" accepts 3 colours with 8 indices, or
        // 8 colours without indices, but not 7 indices.
        const int lMapped = lIndexCount > 0 ? lIndexCount : lColorCount;
        if (lMapping == "ByVertice") {
            lColors->SetMappingMode(Element::eBY_VERTICE);
            lAccepted = lMapped == pMesh->GetControlPointsCount();
        } else if (lMapping == "ByPolygonVertex") {
            lColors->SetMappingMode(Element::eBY_POLYGON_VERTEX);
            lAccepted = lMapped == pMesh->GetPolygonVertexCount();
        }
    }
    // Also reached for a mapping name other than the two above and for a field without colours.
    // The element stays on the layer with both arrays empty.
    if (!lAccepted) {
        lColors->GetDirectArray().Clear();
        lColors->GetIndexArray().Clear();
    }
    return true;
}

// Appends a layer for each GeometryLayer field that holds a LayerTextureInfo block. A mesh without
// any such field gets the model's whole texture list on layer 0 instead. False means that some
// layer's data did not fit, though what could be read is kept.
bool KPqxReaderNative5::ReadGeometryLayers(KPqxLayerContainer *pGeometry)
{
    if (!pGeometry || !mFile)
        return true;
    bool lSound = true;
    int lLayerFields = 0;
    while (mFile->FieldReadBegin("GeometryLayer")) {
        ++lLayerFields;
        KPqxFieldBlocks::InBlock(*mFile, [&] {
            KPqxFieldBlocks::InField(*mFile, "LayerTextureInfo", [&] {
                const int lLayer = pGeometry->CreateLayer();
                // The call stands before lSound so that it still runs after an earlier layer has
                // failed; the other way round, && would skip the reading.
                if (lLayer >= 0)
                    lSound = ReadLayerTextureInfo(pGeometry, lLayer) && lSound;
            });
        });
        mFile->FieldReadEnd();
    }
    // Fields are counted, not layers made: a GeometryLayer without texture information still keeps
    // the fallback below from running.
    if (lLayerFields > 0 || !IsMesh(pGeometry))
        return lSound;
    for (int i = 0; i < mGeometryTextures.GetCount(); ++i)
        pGeometry->AddLayerTexture(mGeometryTextures[i], 0, Element::eDIFFUSE_TEXTURES);
    return lSound;
}

// Fills the layer's diffuse textures first, then its UVs. False reports data that did not fit;
// what was read up to then stays on the layer.
bool KPqxReaderNative5::ReadLayerTextureInfo(KPqxLayerContainer *pGeometry, int pLayerIndex)
{
    KPqxLayer *lLayer = pGeometry ? pGeometry->GetLayer(pLayerIndex) : nullptr;
    KPqxLayerElementTexture *lTextures = lLayer ? DiffuseTextures(*pGeometry, *lLayer) : nullptr;
    if (!lTextures)
        return false;
    KPqxMesh *lMesh = KPqxCast<KPqxMesh>(pGeometry);
    bool lSound = true;
    const int lMode = mFile->FieldReadIntField("TextureMode", 0);
    lTextures->SetReferenceMode(Element::eINDEX_TO_DIRECT);
    int lMapping = Element::eNO_MAPPING;
    // Mode 2 puts one texture on the whole geometry and mode 6 one on each polygon, which takes a
    // mesh. Mode 0 leaves the textures unmapped without complaint; other modes, and 6 on a
    // geometry that is no mesh, do so and make the result false.
    if (lMode == 2)
        lMapping = Element::eALL_SAME;
    else if (lMode == 6 && lMesh)
        lMapping = Element::eBY_POLYGON;
    else if (lMode != 0)
        lSound = false;
    lTextures->SetMappingMode(lMapping);
    lTextures->SetBlendMode(mFile->FieldReadIntField("TextureBlendMode", 2));

    // Each texture of the model's list joins the direct array once, the first time an index
    // names it; an index outside the list adds nothing and records -1.
    std::map<int, int> lPositions;
    // lPositions leads from an index in the model's list to its place in the direct array. With
    // six textures in the model, the ids 4, 2, 4 give a direct array of textures 4 and 2 and the
    // indices 0, 1, 0.
    const auto lAddTexture = [&](int pTexture) {
        if (pTexture < 0 || pTexture >= mGeometryTextures.GetCount()) {
            lTextures->GetIndexArray().Add(-1);
            lSound = false;
            return;
        }
        auto lFound = lPositions.find(pTexture);
        if (lFound == lPositions.end())
            lFound = lPositions.emplace(pTexture, lTextures->GetDirectArray().Add(mGeometryTextures[pTexture])).first;
        lTextures->GetIndexArray().Add(lFound->second);
    };
    const int lPolygons = lMesh ? lMesh->GetPolygonCount() : 0;
    if (lMapping == Element::eBY_POLYGON && lPolygons > 0) {
        // The value is not used: the mesh's polygon count sets how many ids are read, one for each
        // polygon.
        mFile->FieldReadIntField("TextureIdCount", 0);
        std::vector<int> lIds;
        if (ReadInts(*mFile, "TextureId", lIds, lPolygons))
            for (const int lId : lIds)
                lAddTexture(lId);
    } else if (mFile->FieldReadBegin("TextureId")) {
        // Without a mapping by polygon one texture is enough, so only the field's first id is
        // taken.
        const int lId = mFile->FieldReadInt();
        mFile->FieldReadEnd();
        lAddTexture(lId);
    } else if (mGeometryTextures.GetCount() > 0) {
        // With no TextureId field, the first texture of the model's list is used.
        lAddTexture(0);
    }

    // UV mode 0 means the layer has no UVs, and no element is made for them.
    const int lUVMode = mFile->FieldReadIntField("UVMode", 0);
    if (lUVMode == 0)
        return lSound;
    KPqxLayerElementUV *lUVs = KPqxLayerElementUV::Create(pGeometry, "");
    if (!lUVs)
        return false;
    // The element joins the layer before the mode is judged, so after an unusable mode it stays
    // there, empty and without mapping, while the method returns false.
    lLayer->SetUVs(lUVs, Element::eDIFFUSE_TEXTURES);
    int lUVMapping = Element::eNO_MAPPING;
    int lUVReference = Element::eDIRECT;
    // 3 and 4 map by control point, 7 and 8 by polygon vertex. The even mode of each pair goes
    // through indices, the odd one takes the UVs directly. 7 and 8 need a mesh; without one the
    // mapping stays at none.
    if (lUVMode == 3 || lUVMode == 4) {
        lUVMapping = Element::eBY_VERTICE;
        lUVReference = lUVMode == 4 ? Element::eINDEX_TO_DIRECT : Element::eDIRECT;
    } else if ((lUVMode == 7 || lUVMode == 8) && lMesh) {
        lUVMapping = Element::eBY_POLYGON_VERTEX;
        lUVReference = lUVMode == 8 ? Element::eINDEX_TO_DIRECT : Element::eDIRECT;
    }
    lUVs->SetMappingMode(lUVMapping);
    lUVs->SetReferenceMode(lUVReference);
    if (lUVMapping == Element::eNO_MAPPING)
        return false;
    // No more UVs than the field's values make.
    const int lUVCount = mFile->FieldReadIntField("UVCount", 0);
    if (lUVCount > 0 && mFile->FieldReadBegin("UV")) {
        // A UVCount of 10 over 12 values gives 6 pairs, and a UVCount of 4 over the same values
        // gives 4.
        const int lPairs = std::min(lUVCount, mFile->FieldReadGetCount() / 2);
        for (int i = 0; i < lPairs; ++i) {
            const double lU = mFile->FieldReadDouble();
            lUVs->GetDirectArray().Add(KPqxVector2(lU, mFile->FieldReadDouble()));
        }
        mFile->FieldReadEnd();
    }
    if (lUVReference != Element::eINDEX_TO_DIRECT)
        return lSound;
    const auto *lPoints = KPqxCast<KPqxGeometryBase>(pGeometry);
    // The index count comes from the geometry and not from the file. Control points are there for
    // any KPqxGeometryBase, polygon vertices for a mesh only; 0 means there is nothing to index.
    const int lMapped = lUVMapping == Element::eBY_VERTICE ? (lPoints ? lPoints->GetControlPointsCount() : 0)
                                                         : (lMesh ? lMesh->GetPolygonVertexCount() : 0);
    if (lMapped <= 0)
        return lSound;
    mFile->FieldReadIntField("UVIdCount", 0);
    std::vector<int> lIds;
    if (ReadInts(*mFile, "UVId", lIds, lMapped)) {
        const int lHeld = lUVs->GetDirectArray().GetCount();
        for (const int lId : lIds) {
            // An id outside the UVs read becomes 0 instead of being dropped, so the ids after it
            // keep their places. It still makes the result false.
            const bool lInside = lId >= 0 && lId < lHeld;
            lSound = lSound && lInside;
            lUVs->GetIndexArray().Add(lInside ? lId : 0);
        }
    }
    return lSound;
}

// Sets up the material and texture index modes that ReadLegacyMaterials and ReadLegacyTextureIds
// then build on. An absent or unknown material name leaves the materials as they are.
bool KPqxReaderNative5::ReadMaterialAssignation(KPqxMesh *pMesh)
{
    const KString lMaterials = mFile->FieldReadStringField("MaterialAssignation", "");
    if (lMaterials == "ByVertice")
        pMesh->InitMaterialIndices(Element::eBY_VERTICE);
    else if (lMaterials == "ByPolygon")
        pMesh->InitMaterialIndices(Element::eBY_POLYGON);
    else if (lMaterials == "AllSame")
        pMesh->InitMaterialIndices(Element::eALL_SAME);
    if (mGeometryTextures.GetCount() == 0)
        return true;
    const KString lTextures = mFile->FieldReadStringField("TextureMode", "");
    // Anything but "ByPolygon", a missing field included, counts as one texture for the whole
    // mesh.
    pMesh->InitTextureIndices(lTextures == "ByPolygon" ? Element::eBY_POLYGON : Element::eALL_SAME,
                              Element::eDIFFUSE_TEXTURES);
    return true;
}

// Copies the indices only into an element whose reference mode uses them; with any other mode the
// field's values are read and let go.
bool KPqxReaderNative5::ReadLegacyMaterials(KPqxMesh *pMesh)
{
    std::vector<int> lIndices;
    if (!ReadInts(*mFile, "Materials", lIndices))
        return true;
    KPqxLayer *lLayer = Layer0(*pMesh);
    if (lLayer && !lLayer->GetMaterials())
        lLayer->SetMaterials(KPqxLayerElementMaterial::Create(pMesh, ""));
    KPqxLayerElementMaterial *lElement = lLayer ? lLayer->GetMaterials() : nullptr;
    if (!lElement)
        return true;
    const int lReference = lElement->GetReferenceMode();
    if (lReference == Element::eINDEX || lReference == Element::eINDEX_TO_DIRECT) {
        lElement->GetIndexArray().SetCount(int(lIndices.size()));
        for (size_t i = 0; i < lIndices.size(); ++i)
            lElement->GetIndexArray().SetAt(int(i), lIndices[i]);
    }
    // Indices into no material at all name nothing: the element goes.
    if (lReference == Element::eINDEX_TO_DIRECT && lElement->GetDirectArray().GetCount() == 0) {
        // The layer has to let go of the element before it is destroyed, or it would keep a
        // pointer to freed memory.
        lLayer->SetMaterials(nullptr);
        lElement->Destroy();
    }
    return true;
}

// With the field present, a missing layer 0 and texture element are made and the ids are added
// behind any indices already there. Without it, only an element that already exists is touched.
bool KPqxReaderNative5::ReadLegacyTextureIds(KPqxMesh *pMesh)
{
    std::vector<int> lIds;
    const bool lPresent = ReadInts(*mFile, "TextureId", lIds);
    KPqxLayer *lLayer = lPresent ? Layer0(*pMesh) : pMesh->GetLayer(0);
    KPqxLayerElementTexture *lTextures = nullptr;
    if (lLayer)
        lTextures = lPresent ? DiffuseTextures(*pMesh, *lLayer) : lLayer->GetTextures(Element::eDIFFUSE_TEXTURES);
    if (!lTextures)
        return true;
    if (lPresent) {
        for (const int lId : lIds)
            lTextures->GetIndexArray().Add(lId);
        return true;
    }
    // Without ids the last texture of layer 0 is the one used: three textures give the index 2,
    // and none give no index.
    const int lLast = pMesh->GetLayerTextureCount(0, Element::eDIFFUSE_TEXTURES) - 1;
    if (lLast >= 0)
        lTextures->GetIndexArray().Add(lLast);
    return true;
}

bool KPqxReaderNative5::ReadLegacyUVMapping(KPqxMesh *pMesh)
{
    const KString lMapping = mFile->FieldReadStringField("MappingInformationType", "");
    int lCode = Element::eALL_SAME;
    // "ByPolygon" in the file stands for one UV at each polygon vertex, not one for each polygon.
    // Other names, or none, give a single mapping for the whole mesh. ReadTextureUV and
    // ReadTextureVertexIndex go by the mode chosen here.
    if (lMapping == "ByVertice")
        lCode = Element::eBY_VERTICE;
    else if (lMapping == "ByPolygon")
        lCode = Element::eBY_POLYGON_VERTEX;
    pMesh->InitTextureUVIndices(lCode, Element::eDIFFUSE_TEXTURES);
    return true;
}

bool KPqxReaderNative5::ReadTextureUV(KPqxMesh *pMesh)
{
    // The second name is tried only when the first is missing, so just one field is open and the
    // single FieldReadEnd below closes it.
    if (!mFile->FieldReadBegin("TextureUV") && !mFile->FieldReadBegin("TexturePUV"))
        return true;
    KPqxLayer *lLayer = pMesh->GetLayer(0);
    KPqxLayerElementUV *lUVs = lLayer ? lLayer->GetUVs(Element::eDIFFUSE_TEXTURES) : nullptr;
    const bool lByPolygonVertex = lUVs && lUVs->GetMappingMode() == Element::eBY_POLYGON_VERTEX;
    // By polygon vertex, the field decides the count, 12 values making 6 UVs. With any other
    // mapping there is one UV for each control point.
    const int lCount = lByPolygonVertex ? mFile->FieldReadGetCount() / 2 : pMesh->GetControlPointsCount();
    pMesh->InitTextureUV(lCount, Element::eDIFFUSE_TEXTURES);
    // Layer and element are fetched again because the call above may have made them; the pointers
    // taken before it may be null.
    lLayer = pMesh->GetLayer(0);
    lUVs = lLayer ? lLayer->GetUVs(Element::eDIFFUSE_TEXTURES) : nullptr;
    const int lHeld = lUVs ? lUVs->GetDirectArray().GetCount() : 0;
    for (int i = 0; i < lHeld; ++i) {
        const double lU = mFile->FieldReadDouble();
        lUVs->GetDirectArray().SetAt(i, KPqxVector2(lU, mFile->FieldReadDouble()));
    }
    mFile->FieldReadEnd();
    return true;
}

bool KPqxReaderNative5::ReadTextureVertexIndex(KPqxMesh *pMesh)
{
    KPqxLayer *lLayer = pMesh->GetLayer(0);
    KPqxLayerElementUV *lUVs = lLayer ? lLayer->GetUVs(Element::eDIFFUSE_TEXTURES) : nullptr;
    // Only the mapping by polygon vertex takes indices here, so ReadLegacyUVMapping must have run
    // before.
    if (!lUVs || lUVs->GetMappingMode() != Element::eBY_POLYGON_VERTEX)
        return true;
    std::vector<int> lIndices;
    if (ReadInts(*mFile, "TextureVertexIndex", lIndices) || ReadInts(*mFile, "TextureUVVerticeIndex", lIndices)) {
        // A field that is present but empty leaves the index array as it was and does not lead to
        // the numbering below.
        if (lIndices.empty())
            return true;
        lUVs->GetIndexArray().Clear();
        lUVs->GetIndexArray().SetCount(int(lIndices.size()));
        for (size_t i = 0; i < lIndices.size(); ++i)
            lUVs->GetIndexArray().SetAt(int(i), lIndices[i]);
        return true;
    }
    // Without an index field the UVs are taken to stand in polygon vertex order, so UV i gets
    // index i: 0, 1, 2 and so on.
    const int lCount = pMesh->GetTextureUVCount(Element::eDIFFUSE_TEXTURES);
    lUVs->GetIndexArray().Clear();
    for (int i = 0; i < lCount; ++i)
        lUVs->GetIndexArray().Add(i);
    return true;
}

// Lengthens direct arrays that are shorter than their indices call for, so that each index up to
// the limit finds an entry. Geometries with at most one diffuse texture layer are left alone, and
// so are those without model textures, as there would be nothing to fill with.
void KPqxReaderNative5::FixLegacyTextureLists(KPqxLayerContainer *pGeometry)
{
    if (!pGeometry || pGeometry->GetLayerCountOfType(Element::eDIFFUSE_TEXTURES) <= 1 ||
        mGeometryTextures.GetCount() == 0)
        return;
    for (int lLayerIndex = 0; lLayerIndex < pGeometry->GetLayerCount(); ++lLayerIndex) {
        KPqxLayer *lLayer = pGeometry->GetLayer(lLayerIndex);
        KPqxLayerElementTexture *lTextures = lLayer ? lLayer->GetTextures(Element::eDIFFUSE_TEXTURES) : nullptr;
        if (!lTextures || lTextures->GetReferenceMode() != Element::eINDEX_TO_DIRECT)
            continue;
        auto &lDirect = lTextures->GetDirectArray();
        const auto &lIndices = lTextures->GetIndexArray();
        for (int i = 0; i < lIndices.GetCount(); ++i) {
            const int lIndex = lIndices.GetAt(i);
            // Only indices a list of sensible length can hold are filled up to.
            if (lIndex < 0 || lIndex > cLastFilledTextureIndex) {
                // The index itself stays in the array; the file's error is set and the remaining
                // indices are still handled. The upper limit keeps a damaged index from growing
                // the list without measure.
                mFile->GetError().SetLastErrorID(KPqxFile::eInvalidData);
                continue;
            }
            while (lDirect.GetCount() <= lIndex) {
                const int lNext = lDirect.GetCount();
                // Each new place takes the model texture of the same number, or the first one past
                // the end of the model's list. With 2 entries, 4 model textures and the index 4,
                // places 2 and 3 get textures 2 and 3, and place 4 gets texture 0.
                lDirect.Add(mGeometryTextures[lNext < mGeometryTextures.GetCount() ? lNext : 0]);
            }
        }
    }
}

} // namespace pqxsdk_2012_0
