// The mesh's set-up and queries of layer 0's material, texture and UV elements.
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"

namespace pqxsdk_2012_0 {

namespace {

/// Index-to-direct, the indices cleared, then by polygon with one 0 per polygon for mapping 3
/// or all same with one 0 for any other.
void MeshInitPolygonIndices(KPqxLayerElement &pElement, int pMapping, int pPolygons)
{
    pElement.SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
    pElement.GetIndexArray().Clear();
    const bool lByPolygon = pMapping == KPqxLayerElement::eBY_POLYGON;
    pElement.SetMappingMode(lByPolygon ? KPqxLayerElement::eBY_POLYGON : KPqxLayerElement::eALL_SAME);
    // Since the array was emptied above, no earlier assignment survives this resize. The size
    // follows the polygons present at the time of the call: a mesh of 12 polygons gets 12 entries
    // by polygon and a single one otherwise.
    pElement.GetIndexArray().SetCount(lByPolygon ? pPolygons : 1);
}

/// The indices of an element that references through them.
bool MeshIndicesOf(KPqxLayerElement *pElement, KPqxLayerElementArrayTemplate<int> **outIndices)
{
    if (!outIndices || !pElement)
        return false;
    const int lReference = pElement->GetReferenceMode();
    // A direct element is refused even if its index array holds items, because its data is not
    // read through them. On refusal the caller's pointer is left unwritten.
    if (lReference != KPqxLayerElement::eINDEX && lReference != KPqxLayerElement::eINDEX_TO_DIRECT)
        return false;
    *outIndices = &pElement->GetIndexArray();
    return true;
}

/// Whether the UV element records one index per polygon vertex.
bool MeshUVsByPolygonVertex(const KPqxLayerElementUV *pUVs)
{
    // The null test comes first, so callers can pass the result of a failed lookup straight in.
    return pUVs && pUVs->GetMappingMode() == KPqxLayerElement::eBY_POLYGON_VERTEX &&
           pUVs->GetReferenceMode() == KPqxLayerElement::eINDEX_TO_DIRECT;
}

} // namespace

// Reuses layer 0's material element or makes one, then resets its indices. By-vertex mapping is
// handled here because the shared helper would turn it into all same.
void KPqxMesh::InitMaterialIndices(int pMapping)
{
    KPqxLayer *lLayer = GetOrCreateLayer0();
    if (!lLayer)
        return;
    if (!lLayer->GetMaterials())
        lLayer->SetMaterials(KPqxLayerElementMaterial::Create(this, ""));
    // The element is read back from the layer, so a failed creation or attachment shows up as null
    // here.
    KPqxLayerElement *lMaterials = lLayer->GetMaterials();
    if (!lMaterials)
        return;
    if (pMapping != KPqxLayerElement::eBY_VERTICE) {
        MeshInitPolygonIndices(*lMaterials, pMapping, GetPolygonCount());
        return;
    }
    // These two steps come before the control-point test, so a mesh without points still ends up
    // index-to-direct with no indices.
    lMaterials->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
    lMaterials->GetIndexArray().Clear();
    // Without control points the mapping stays as it was.
    if (GetControlPointsCount() == 0)
        return;
    lMaterials->SetMappingMode(KPqxLayerElement::eBY_VERTICE);
    lMaterials->GetIndexArray().SetCount(GetControlPointsCount());
}

void KPqxMesh::InitTextureIndices(int pMapping, int pTextureType)
{
    // The type is tested before the layer is requested, so an unsupported type does not cause
    // layer 0 to be created.
    KPqxLayer *lLayer = KPqxLayer::IsTextureType(pTextureType) ? GetOrCreateLayer0() : nullptr;
    if (!lLayer)
        return;
    if (!lLayer->GetTextures(pTextureType))
        lLayer->SetTextures(pTextureType, KPqxLayerElementTexture::Create(this, ""));
    // Unlike the material version, by-vertex mapping has no branch of its own here: it goes to the
    // helper and becomes all same with one index.
    if (KPqxLayerElement *lTextures = lLayer->GetTextures(pTextureType))
        MeshInitPolygonIndices(*lTextures, pMapping, GetPolygonCount());
}

void KPqxMesh::InitTextureElementIndices(KPqxLayerElementTexture *pElement, int pMapping)
{
    if (pElement)
        MeshInitPolygonIndices(*pElement, pMapping, GetPolygonCount());
}

// Sizes the coordinate array and leaves mapping, reference mode and indices alone. Call it after
// InitTextureUVIndices, which empties this array again.
void KPqxMesh::InitTextureUV(int pCount, int pTextureType)
{
    if (KPqxLayerElementUV *lUVs = GetOrCreateUVs(pTextureType)) {
        lUVs->GetDirectArray().Clear();
        lUVs->GetDirectArray().SetCount(pCount);
    }
}

void KPqxMesh::InitTextureUVIndices(int pMapping, int pTextureType)
{
    KPqxLayerElementUV *lUVs = GetOrCreateUVs(pTextureType);
    if (!lUVs)
        return;
    lUVs->GetDirectArray().Clear();
    lUVs->GetIndexArray().Clear();
    // These defaults stay for a mapping not handled below, such as by polygon, which therefore
    // ends as no mapping with direct reference.
    int lMapping = KPqxLayerElement::eNO_MAPPING;
    int lReference = KPqxLayerElement::eDIRECT;
    if (pMapping == KPqxLayerElement::eBY_VERTICE || pMapping == KPqxLayerElement::eALL_SAME) {
        lMapping = pMapping;
    } else if (pMapping == KPqxLayerElement::eBY_POLYGON_VERTEX) {
        lMapping = pMapping;
        // Only this combination passes MeshUVsByPolygonVertex, so it is the one that
        // GetTextureUVIndex and SetTextureUVIndex work with. The index array is still empty at
        // this point and grows on the first SetTextureUVIndex.
        lReference = KPqxLayerElement::eINDEX_TO_DIRECT;
    }
    lUVs->SetMappingMode(lMapping);
    lUVs->SetReferenceMode(lReference);
}

// Appends to an existing UV element and does not create one: without layer 0 or an element for the
// type, the coordinate is dropped silently.
void KPqxMesh::AddTextureUV(const KPqxVector2 &pUV, int pTextureType)
{
    KPqxLayer *lLayer = GetLayer(0);
    if (KPqxLayerElementUV *lUVs = lLayer ? lLayer->GetUVs(pTextureType) : nullptr)
        lUVs->GetDirectArray().Add(pUV);
}

// Hands out the element's own array, not a copy, so changes made through the pointer change the
// mesh.
bool KPqxMesh::GetTextureUV(KPqxLayerElementArrayTemplate<KPqxVector2> **outUVs, int pTextureType) const
{
    KPqxLayer *lLayer = GetLayer(0);
    KPqxLayerElementUV *lUVs = lLayer ? lLayer->GetUVs(pTextureType) : nullptr;
    if (!outUVs || !lUVs)
        return false;
    *outUVs = &lUVs->GetDirectArray();
    return true;
}

// A result of 0 can mean either an empty UV element or none at all.
int KPqxMesh::GetTextureUVCount(int pTextureType) const
{
    KPqxLayerElementArrayTemplate<KPqxVector2> *lUVs = nullptr;
    return GetTextureUV(&lUVs, pTextureType) ? lUVs->GetCount() : 0;
}

int KPqxMesh::GetTextureUVIndex(int pPolygon, int pPosition, int pTextureType) const
{
    KPqxLayer *lLayer = GetLayer(0);
    KPqxLayerElementUV *lUVs = lLayer ? lLayer->GetUVs(pTextureType) : nullptr;
    if (!MeshUVsByPolygonVertex(lUVs) || GetPolygonSize(pPolygon) <= pPosition || pPosition < 0)
        return -1;
    // Indices are stored corner by corner in polygon order: if a polygon starts at corner 4, its
    // position 2 reads entry 6.
    const int lIndex = GetPolygonVertexStart(pPolygon) + pPosition;
    const KPqxLayerElementArrayTemplate<int> &lIndices = lUVs->GetIndexArray();
    // The index array can be shorter than the corner count, for instance right after
    // InitTextureUVIndices, and such corners report -1.
    return lIndex < lIndices.GetCount() ? lIndices.GetAt(lIndex) : -1;
}

void KPqxMesh::SetTextureUVIndex(int pPolygon, int pPosition, int pUVIndex, int pTextureType)
{
    KPqxLayer *lLayer = GetLayer(0);
    KPqxLayerElementUV *lUVs = lLayer ? lLayer->GetUVs(pTextureType) : nullptr;
    if (!MeshUVsByPolygonVertex(lUVs) || GetPolygonSize(pPolygon) <= pPosition || pPosition < 0)
        return;
    KPqxLayerElementArrayTemplate<int> &lIndices = lUVs->GetIndexArray();
    const int lVertices = GetPolygonVertexCount();
    // Growing to the full corner count at once gives every corner an entry. With two triangles the
    // first call makes 6 entries, and polygon 1, position 2 then writes entry 5.
    if (lIndices.GetCount() < lVertices)
        lIndices.SetCount(lVertices);
    // The UV index is stored as given, without comparing it to the number of coordinates, so
    // indices can be set before the coordinates are added.
    lIndices.SetAt(GetPolygonVertexStart(pPolygon) + pPosition, pUVIndex);
}

bool KPqxMesh::GetMaterialIndices(KPqxLayerElementArrayTemplate<int> **outIndices) const
{
    KPqxLayer *lLayer = GetLayer(0);
    // A missing layer is passed on as a null element, so it gives false just as a missing or
    // direct element does.
    return MeshIndicesOf(lLayer ? lLayer->GetMaterials() : nullptr, outIndices);
}

bool KPqxMesh::GetTextureIndices(KPqxLayerElementArrayTemplate<int> **outIndices, int pTextureType) const
{
    KPqxLayer *lLayer = GetLayer(0);
    return MeshIndicesOf(lLayer ? lLayer->GetTextures(pTextureType) : nullptr, outIndices);
}

// Counts layers rather than UV sets: a layer with UVs for three texture types adds 1.
int KPqxMesh::GetUVLayerCount() const
{
    int lCount = 0;
    for (int l = 0; l < GetLayerCount(); ++l)
        if (GetUVTextureTypes(l).GetCount() > 0)
            ++lCount;
    return lCount;
}

// Lists the types in ascending order, with both ends of the texture range included.
KPqxArray<int> KPqxMesh::GetUVTextureTypes(int pLayer) const
{
    KPqxArray<int> lTypes;
    // A layer the mesh does not have holds no UVs.
    if (KPqxLayer *lLayer = GetLayer(pLayer))
        for (int t = KPqxLayerElement::eTEXTURE_FIRST; t <= KPqxLayerElement::eTEXTURE_LAST; ++t)
            if (lLayer->GetUVs(t))
                lTypes.Add(t);
    return lTypes;
}

} // namespace pqxsdk_2012_0
