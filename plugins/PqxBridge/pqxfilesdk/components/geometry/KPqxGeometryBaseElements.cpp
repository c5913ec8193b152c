// A geometry's layers as pools of elements of one type, and its UV elements as named UV sets.
#include "geometry/KPqxGeometries.h"

#include "core/string/KString.h"
#include "core/string/KStringList.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElement.h"
#include "geometry/KPqxLayerElements.h"

namespace pqxsdk_2012_0 {

namespace {

using Element = KPqxLayerElement;

bool IsElementAccessType(int pType)
{
    // Relies on the order of the enumeration: the types from eNORMAL to eTEXTURE_LAST, both
    // included, must stay contiguous.
    return pType >= Element::eNORMAL && pType <= Element::eTEXTURE_LAST;
}

/// Calls the visitor with each UV element in layer order, then type order, until it answers true;
/// the element it stopped at, or null.
template <typename Visitor>
KPqxLayerElementUV *VisitUVSets(const KPqxGeometryBase &pGeometry, Visitor &&pVisit)
{
    for (int l = 0; l < pGeometry.GetLayerCount(); ++l) {
        KPqxLayer *lLayer = pGeometry.GetLayer(l);
        // The visitor also receives the layer and the texture type, which together name the slot
        // holding the element; RemoveUVSet needs both to clear it.
        for (int t = Element::eTEXTURE_FIRST; t <= Element::eTEXTURE_LAST; ++t)
            if (KPqxLayerElementUV *lUV = lLayer->GetUVs(t); lUV && pVisit(lLayer, t, lUV))
                return lUV;
    }
    return nullptr;
}

} // namespace

// ----- by type -----

KPqxLayerElement *KPqxGeometryBase::CreateElementOfType(int pType)
{
    // A user-data element needs its column description: the layer makes none, and an empty
    // layer for it would only be written out as one.
    if (!IsElementAccessType(pType) || pType == Element::eUSER_DATA)
        return nullptr;
    // Every layer that lacks the type gets an element, and the last one made is returned. With
    // three layers of which only the middle one has normals, layers 0 and 2 receive them and layer
    // 2's is the result. A new layer is added only when no existing layer lacks the type, which
    // includes having no layers at all.
    KPqxLayerElement *lLast = nullptr;
    // Separates a full set of layers from a failed creation: if an empty slot was found but
    // nothing could be made, the result is null and no layer is added.
    bool lFoundEmpty = false;
    for (int l = 0; l < GetLayerCount(); ++l) {
        KPqxLayer *lLayer = GetLayer(l);
        if (lLayer->GetLayerElementOfType(pType, true))
            continue;
        lFoundEmpty = true;
        if (KPqxLayerElement *lMade = lLayer->CreateLayerElementOfType(pType, true))
            lLast = lMade;
    }
    if (lFoundEmpty)
        return lLast;
    const int lNew = CreateLayer();
    return lNew < 0 ? nullptr : GetLayer(lNew)->CreateLayerElementOfType(pType, true);
}

bool KPqxGeometryBase::RemoveElementOfType(int pType, KPqxLayerElement *pElement)
{
    if (!pElement || !IsElementAccessType(pType))
        return false;
    for (int l = 0; l < GetLayerCount(); ++l) {
        KPqxLayer *lLayer = GetLayer(l);
        // The match is by pointer, so an element of this geometry passed with the wrong type is
        // not found and the result is false.
        if (lLayer->GetLayerElementOfType(pType, true) != pElement)
            continue;
        // The legacy UV slot refers to the main UV element: it must not keep a removed one.
        if (pType == Element::eDIFFUSE_TEXTURES)
            lLayer->SetUVs(nullptr, Element::eDIFFUSE_TEXTURES);
        else
            lLayer->SetLayerElementOfType(nullptr, pType, true);
        return true;
    }
    return false;
}

// Counts the layers that hold an element of the type, not the layers themselves; an unsupported
// type counts as 0.
int KPqxGeometryBase::GetElementOfTypeCount(int pType) const
{
    if (!IsElementAccessType(pType))
        return 0;
    int lCount = 0;
    for (int l = 0; l < GetLayerCount(); ++l)
        lCount += GetLayer(l)->GetLayerElementOfType(pType, true) ? 1 : 0;
    return lCount;
}

KPqxLayerElement *KPqxGeometryBase::GetElementOfType(int pType, int pIndex)
{
    if (!IsElementAccessType(pType) || pIndex < 0)
        return nullptr;
    // The index counts only layers that have the element, so it is not a layer number. With
    // normals on layers 0 and 2, index 1 skips layer 1 without counting down and returns layer
    // 2's.
    for (int l = 0; l < GetLayerCount(); ++l)
        if (KPqxLayerElement *lElement = GetLayer(l)->GetLayerElementOfType(pType, true); lElement && pIndex-- == 0)
            return lElement;
    return nullptr;
}

const KPqxLayerElement *KPqxGeometryBase::GetElementOfType(int pType, int pIndex) const
{
    // Casting const away is harmless because the other overload only searches and changes just its
    // own copy of the index.
    return const_cast<KPqxGeometryBase *>(this)->GetElementOfType(pType, pIndex);
}

// Generates the typed create, remove, get and count methods over the functions above. The static
// casts are unchecked, so Kind must be the class a layer really stores for Type; a wrong pair
// would still compile.
#define KPQX_GEOMETRY_ELEMENT_ACCESS(Name, Kind, Type)                                             \
    Kind *KPqxGeometryBase::Create##Name##Element()                                                 \
    {                                                                                               \
        return static_cast<Kind *>(CreateElementOfType(Type));                                      \
    }                                                                                               \
    bool KPqxGeometryBase::Remove##Name##Element(Kind *pElement)                                    \
    {                                                                                               \
        return RemoveElementOfType(Type, pElement);                                                 \
    }                                                                                               \
    Kind *KPqxGeometryBase::Get##Name##Element(int pIndex)                                          \
    {                                                                                               \
        return static_cast<Kind *>(GetElementOfType(Type, pIndex));                                 \
    }                                                                                               \
    const Kind *KPqxGeometryBase::Get##Name##Element(int pIndex) const                              \
    {                                                                                               \
        return static_cast<const Kind *>(GetElementOfType(Type, pIndex));                           \
    }                                                                                               \
    int KPqxGeometryBase::Get##Name##ElementCount() const                                           \
    {                                                                                               \
        return GetElementOfTypeCount(Type);                                                         \
    }
// Vertex and edge creases share one class and are told apart by the type alone. The UserData
// create method returns null, since CreateElementOfType refuses that type.
KPQX_GEOMETRY_ELEMENT_ACCESS(Normal, KPqxLayerElementNormal, Element::eNORMAL)
KPQX_GEOMETRY_ELEMENT_ACCESS(Binormal, KPqxLayerElementBinormal, Element::eBINORMAL)
KPQX_GEOMETRY_ELEMENT_ACCESS(Tangent, KPqxLayerElementTangent, Element::eTANGENT)
KPQX_GEOMETRY_ELEMENT_ACCESS(Material, KPqxLayerElementMaterial, Element::eMATERIAL)
KPQX_GEOMETRY_ELEMENT_ACCESS(PolygonGroup, KPqxLayerElementPolygonGroup, Element::ePOLYGON_GROUP)
KPQX_GEOMETRY_ELEMENT_ACCESS(VertexColor, KPqxLayerElementVertexColor, Element::eVERTEX_COLOR)
KPQX_GEOMETRY_ELEMENT_ACCESS(Smoothing, KPqxLayerElementSmoothing, Element::eSMOOTHING)
KPQX_GEOMETRY_ELEMENT_ACCESS(VertexCrease, KPqxLayerElementCrease, Element::eVERTEX_CREASE)
KPQX_GEOMETRY_ELEMENT_ACCESS(EdgeCrease, KPqxLayerElementCrease, Element::eEDGE_CREASE)
KPQX_GEOMETRY_ELEMENT_ACCESS(Hole, KPqxLayerElementHole, Element::eHOLE)
KPQX_GEOMETRY_ELEMENT_ACCESS(UserData, KPqxLayerElementUserData, Element::eUSER_DATA)
KPQX_GEOMETRY_ELEMENT_ACCESS(Visibility, KPqxLayerElementVisibility, Element::eVISIBILITY)
#undef KPQX_GEOMETRY_ELEMENT_ACCESS

// ----- UV sets -----

int KPqxGeometryBase::GetUVSetCount() const
{
    // Sums over the layers, since one layer can hold several UV elements, one for each texture
    // type.
    int lCount = 0;
    for (int l = 0; l < GetLayerCount(); ++l)
        lCount += GetLayer(l)->GetUVElementCount();
    return lCount;
}

KPqxLayerElementUV *KPqxGeometryBase::GetUVSet(int pIndex)
{
    if (pIndex < 0)
        return nullptr;
    // The visitor counts the index down by reference and stops at zero. An index past the last UV
    // set never gets there, so the visit ends with null.
    return VisitUVSets(*this, [&](KPqxLayer *, int, KPqxLayerElementUV *) { return pIndex-- == 0; });
}

const KPqxLayerElementUV *KPqxGeometryBase::GetUVSet(int pIndex) const
{
    return const_cast<KPqxGeometryBase *>(this)->GetUVSet(pIndex);
}

KPqxLayerElementUV *KPqxGeometryBase::FindUVSet(const char *pName)
{
    // The first match in layer order, then type order, wins when several sets share a name.
    return VisitUVSets(*this, [&](KPqxLayer *, int, KPqxLayerElementUV *pUV) { return pUV->GetName() == pName; });
}

const KPqxLayerElementUV *KPqxGeometryBase::FindUVSet(const char *pName) const
{
    return const_cast<KPqxGeometryBase *>(this)->FindUVSet(pName);
}

KPqxLayerElementUV *KPqxGeometryBase::FindUVSet(const KString &pName)
{
    return FindUVSet(pName.BufferConst());
}

const KPqxLayerElementUV *KPqxGeometryBase::FindUVSet(const KString &pName) const
{
    return FindUVSet(pName.BufferConst());
}

KPqxLayerElementUV *KPqxGeometryBase::CreateUVSet(const char *pName)
{
    // Names must be unique: an existing set of this name, in any layer and texture type, makes the
    // creation fail with null.
    if (FindUVSet(pName))
        return nullptr;
    // Fills each layer that has no diffuse UV element and keeps the last one made, which alone
    // receives the name below.
    KPqxLayerElement *lLast = nullptr;
    for (int l = 0; l < GetLayerCount(); ++l) {
        KPqxLayer *lLayer = GetLayer(l);
        if (lLayer->GetUVs(Element::eDIFFUSE_TEXTURES))
            continue;
        if (KPqxLayerElement *lMade = lLayer->CreateLayerElementOfType(Element::eDIFFUSE_TEXTURES, true))
            lLast = lMade;
    }
    // Reached when every layer already had a diffuse UV element or none could be made. Unlike
    // CreateElementOfType, a failed creation here still goes on to try a new layer.
    if (!lLast) {
        const int lNew = CreateLayer();
        lLast = lNew < 0 ? nullptr : GetLayer(lNew)->CreateLayerElementOfType(Element::eDIFFUSE_TEXTURES, true);
    }
    if (!lLast)
        return nullptr;
    lLast->SetName(pName);
    return static_cast<KPqxLayerElementUV *>(lLast);
}

// Uses the visit as both search and action: the matching visitor clears the slot and answers true,
// which ends the loop. The element pointer was read before the slot was cleared, so a non-null
// result still means that the set was found.
bool KPqxGeometryBase::RemoveUVSet(KPqxLayerElementUV *pElement)
{
    if (!pElement)
        return false;
    return VisitUVSets(*this, [&](KPqxLayer *pLayer, int pType, KPqxLayerElementUV *pUV) {
               if (pUV != pElement)
                   return false;
               // The type the visit found is used, so a UV set of a texture type other than
               // diffuse is cleared from its own slot.
               pLayer->SetUVs(nullptr, pType);
               return true;
           }) != nullptr;
}

void KPqxGeometryBase::GetUVSetNames(KStringList &pNames) const
{
    pNames.Clear();
    VisitUVSets(*this, [&](KPqxLayer *, int, KPqxLayerElementUV *pUV) {
        pNames.Add(pUV->GetName().BufferConst(), nullptr);
        // Answering false keeps the visit going through all sets, so the names come in the order
        // that GetUVSet counts by.
        return false;
    });
}

} // namespace pqxsdk_2012_0
