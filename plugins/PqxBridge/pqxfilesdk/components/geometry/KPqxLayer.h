#pragma once
/// \file KPqxLayer.h
/// The per-layer data of a geometry: a layer holds at most one element of each type (normals,
/// materials, textures of types 14 to 30) in its slots, and ends the elements it holds.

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
    /// The element of a type, or null.
    KPqxLayerElement *GetElement(int pType) const;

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
    /// Empties the slot holding the element.
    void ForgetElement(const KPqxLayerElement *pElement);
    KPqxLayerElement *mElements[KPqxLayerElement::eLAST_ELEMENT_TYPE] = {};
};

} // namespace pqxsdk_2012_0
