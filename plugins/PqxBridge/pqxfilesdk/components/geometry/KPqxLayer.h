#pragma once
/// \file KPqxLayer.h
/// The per-layer data of a geometry: a layer holds at most one element of each type 1 to 13 and,
/// for each texture type 14 to 30, one UV element and one texture element, and ends the elements
/// it holds. Slot 6 refers to the diffuse (type 14) UV element without owning it.

#include "geometry/KPqxLayerElement.h"
#include "geometry/KPqxLayerElements.h"

namespace pqxsdk_2012_0 {

/// One layer of a layer container: one slot per element type.
class KPqxLayer
{
public:
    KPqxLayer() = default;
    ~KPqxLayer();
    KPqxLayer(const KPqxLayer &) = delete;
    KPqxLayer &operator=(const KPqxLayer &) = delete;

    KPqxLayerElement *GetMaterials() const { return mElements[KPqxLayerElement::eMATERIAL]; }
    void SetMaterials(KPqxLayerElement *pElement) { SetElement(KPqxLayerElement::eMATERIAL, pElement); }
    /// Null for a type outside 14 to 30.
    KPqxLayerElement *GetTextures(int pType) const;
    /// Ignored for a type outside 14 to 30.
    void SetTextures(int pType, KPqxLayerElement *pElement);
    KPqxLayerElement *GetNormals() const { return mElements[KPqxLayerElement::eNORMAL]; }
    void SetNormals(KPqxLayerElement *pElement) { SetElement(KPqxLayerElement::eNORMAL, pElement); }
    /// The UV element of a texture type; null outside 14 to 30.
    KPqxLayerElementUV *GetUVs(int pTextureType = KPqxLayerElement::eDIFFUSE_TEXTURES) const;
    /// Ignored for a type outside 14 to 30; the diffuse one is also what slot 6 refers to.
    void SetUVs(KPqxLayerElementUV *pElement, int pTextureType = KPqxLayerElement::eDIFFUSE_TEXTURES);
    /// The element of a type, or null.
    KPqxLayerElement *GetElement(int pType) const;
    /// Types 1 to 13: that slot; types 14 to 30: the UV element with the flag, else the texture
    /// element; null for any other type.
    KPqxLayerElement *GetLayerElementOfType(int pType, bool pIsUV = false) const;
    /// Stores the element where `GetLayerElementOfType` finds it (type 6 as the diffuse UV
    /// element); an element of another kind, or another type, is refused and stays with the caller.
    void SetLayerElementOfType(KPqxLayerElement *pElement, int pType, bool pIsUV = false);

    static bool IsTextureType(int pType)
    {
        return pType >= KPqxLayerElement::eTEXTURE_FIRST && pType <= KPqxLayerElement::eTEXTURE_LAST;
    }

private:
    friend class KPqxLayerElement;
    /// Ends the element held in the slot, then takes the new one (which must be of the slot's
    /// kind, else it is refused and stays with the caller); the new one leaves the layer it was
    /// on.
    void SetElement(int pType, KPqxLayerElement *pElement);
    void StoreElement(KPqxLayerElement *&pSlot, KPqxLayerElement *pElement);
    /// Empties the slots holding the element.
    void ForgetElement(const KPqxLayerElement *pElement);
    KPqxLayerElement *mElements[KPqxLayerElement::eLAST_ELEMENT_TYPE] = {};
    KPqxLayerElement *mUVs[KPqxLayerElement::eTEXTURE_LAST - KPqxLayerElement::eTEXTURE_FIRST + 1] = {};
};

} // namespace pqxsdk_2012_0
