#pragma once
/// \file KPqxLayer.h
/// The per-layer data of a geometry: one slot per element type 1 to 13, and for each texture
/// type 14 to 30 a UV slot and a texture slot. Slot 6 is a second reference to UV slot 14: it
/// holds the same element whenever that one is set through `SetUVs`, `CreateLayerElementOfType`
/// or a copy, and nothing is ever destroyed through it. The layer owns the elements in its
/// other slots; a setter only stores, so the element it replaces stays alive in its owner's
/// owned-element list.

#include "core/memory/KPqxArray.h"
#include "geometry/KPqxLayerElement.h"
#include "geometry/KPqxLayerElements.h"

namespace pqxsdk_2012_0 {

class KPqxLayerContainer;
class KPqxStream;

class KPqxLayer
{
    using Element = KPqxLayerElement;

public:
    /// Made only by its container, which it names as the owner of the elements it makes.
    explicit KPqxLayer(KPqxLayerContainer *pOwner);
    /// Runs `Clear`.
    virtual ~KPqxLayer();
    KPqxLayer(const KPqxLayer &) = delete;
    KPqxLayer &operator=(const KPqxLayer &) = delete;
    /// The layer object's own size plus the `MemoryUsage` of every occupied slot (slot 6 too).
    virtual int MemoryUsage() const;

    KPqxLayerContainer *GetOwner() const { return mOwner; }

    // Types 1 to 13 (slot 6 through the UV accessors).
    KPqxLayerElementNormal *GetNormals() const { return At<KPqxLayerElementNormal>(Element::eNORMAL); }
    void SetNormals(KPqxLayerElementNormal *pElement) { Store(Element::eNORMAL, pElement); }
    KPqxLayerElementBinormal *GetBinormals() const { return At<KPqxLayerElementBinormal>(Element::eBINORMAL); }
    void SetBinormals(KPqxLayerElementBinormal *pElement) { Store(Element::eBINORMAL, pElement); }
    KPqxLayerElementTangent *GetTangents() const { return At<KPqxLayerElementTangent>(Element::eTANGENT); }
    void SetTangents(KPqxLayerElementTangent *pElement) { Store(Element::eTANGENT, pElement); }
    KPqxLayerElementMaterial *GetMaterials() const { return At<KPqxLayerElementMaterial>(Element::eMATERIAL); }
    void SetMaterials(KPqxLayerElementMaterial *pElement) { Store(Element::eMATERIAL, pElement); }
    KPqxLayerElementPolygonGroup *GetPolygonGroups() const { return At<KPqxLayerElementPolygonGroup>(Element::ePOLYGON_GROUP); }
    void SetPolygonGroups(KPqxLayerElementPolygonGroup *pElement) { Store(Element::ePOLYGON_GROUP, pElement); }
    KPqxLayerElementVertexColor *GetVertexColors() const { return At<KPqxLayerElementVertexColor>(Element::eVERTEX_COLOR); }
    void SetVertexColors(KPqxLayerElementVertexColor *pElement) { Store(Element::eVERTEX_COLOR, pElement); }
    KPqxLayerElementSmoothing *GetSmoothing() const { return At<KPqxLayerElementSmoothing>(Element::eSMOOTHING); }
    void SetSmoothing(KPqxLayerElementSmoothing *pElement) { Store(Element::eSMOOTHING, pElement); }
    KPqxLayerElementCrease *GetVertexCrease() const { return At<KPqxLayerElementCrease>(Element::eVERTEX_CREASE); }
    void SetVertexCrease(KPqxLayerElementCrease *pElement) { Store(Element::eVERTEX_CREASE, pElement); }
    KPqxLayerElementCrease *GetEdgeCrease() const { return At<KPqxLayerElementCrease>(Element::eEDGE_CREASE); }
    void SetEdgeCrease(KPqxLayerElementCrease *pElement) { Store(Element::eEDGE_CREASE, pElement); }
    KPqxLayerElementHole *GetHole() const { return At<KPqxLayerElementHole>(Element::eHOLE); }
    void SetHole(KPqxLayerElementHole *pElement) { Store(Element::eHOLE, pElement); }
    KPqxLayerElementUserData *GetUserData() const { return At<KPqxLayerElementUserData>(Element::eUSER_DATA); }
    void SetUserData(KPqxLayerElementUserData *pElement) { Store(Element::eUSER_DATA, pElement); }
    KPqxLayerElementVisibility *GetVisibility() const { return At<KPqxLayerElementVisibility>(Element::eVISIBILITY); }
    void SetVisibility(KPqxLayerElementVisibility *pElement) { Store(Element::eVISIBILITY, pElement); }

    // Texture types 14 to 30.
    /// The UV element of a texture type (14 is the main UV set); null outside 14 to 30.
    KPqxLayerElementUV *GetUVs(int pTextureType = KPqxLayerElement::eDIFFUSE_TEXTURES) const;
    /// Stores in the UV slot, for 14 also in slot 6; ignored outside 14 to 30.
    void SetUVs(KPqxLayerElementUV *pElement, int pTextureType = KPqxLayerElement::eDIFFUSE_TEXTURES);
    /// Null outside 14 to 30.
    KPqxLayerElementTexture *GetTextures(int pTextureType) const;
    /// Stores in the texture slot and gives a stored element the channel's data type; ignored
    /// outside 14 to 30.
    void SetTextures(int pTextureType, KPqxLayerElementTexture *pElement);

    /// Types 1 to 13: that slot (6 included); 14 to 30: the UV slot with the flag, else the
    /// texture slot; null for any other type.
    KPqxLayerElement *GetLayerElementOfType(int pType, bool pIsUV = false) const;
    /// Stores in the slot `GetLayerElementOfType` reads, without touching slot 6 or UV slot 14
    /// for one another and without changing the data type. An element of another kind than
    /// the slot's is refused (the typed getters could not answer it).
    void SetLayerElementOfType(KPqxLayerElement *pElement, int pType, bool pIsUV = false);
    /// A new element with an empty name and the layer's owner in the slot (replacing, not
    /// destroying, what was there): a UV element for 6 and for 14 to 30 with the flag (for 6
    /// and 14 in slot 6 and UV slot 14 both), a texture element without. Type 12 makes
    /// nothing (user data needs its columns) and answers the slot; other types answer null.
    KPqxLayerElement *CreateLayerElementOfType(int pType, bool pIsUV = false);

    /// The texture types holding a UV element, ascending, and those elements in that order.
    int GetUVElementCount() const;
    KPqxArray<int> GetUVTextureTypes() const;
    KPqxArray<KPqxLayerElementUV *> GetUVElements() const;

    /// Clears, detaches and destroys every element (slot 6 is only emptied).
    void Clear();
    /// Clears, then fills every slot with a new element copied from the source's (user data is
    /// cloned), named as the source's and owned by this layer's owner.
    void Copy(const KPqxLayer &pSource);

    /// For each type 1 to 30, one entry for 1 to 13 and two for 14 to 30 (texture, then UV):
    /// the type (int32), a presence byte, and the element's content when present.
    bool WriteContent(KPqxStream &pStream) const;
    /// Reads what `WriteContent` writes, making the elements that are missing. A user-data entry
    /// is skipped (its items are column pointers and its columns are not in the stream). False
    /// at a short read, a failed element, an entry of another type or a presence byte other than
    /// 0 or 1.
    bool ReadContent(const KPqxStream &pStream);

    static bool IsTextureType(int pType)
    {
        return pType >= KPqxLayerElement::eTEXTURE_FIRST && pType <= KPqxLayerElement::eTEXTURE_LAST;
    }
    static constexpr int cTextureTypeCount = KPqxLayerElement::eTEXTURE_LAST - KPqxLayerElement::eTEXTURE_FIRST + 1;
    /// The data type `SetTextures` gives a texture element of the type ("Diffuse" for 14 ...
    /// "VectorDisplacement" for 30); the undefined data type outside 14 to 30.
    static KPqxDataType GetTextureChannelDataType(int pTextureType);

private:
    friend class KPqxLayerElement;
    /// The slot of a type 1 to 13 (including 6) or of a texture type; null otherwise.
    KPqxLayerElement **Slot(int pType, bool pIsUV);
    KPqxLayerElement *const *Slot(int pType, bool pIsUV) const;
    /// Stores the element in the slot; the one it replaces stays alive and no longer counts
    /// this layer as its own unless another slot still holds it.
    void Store(KPqxLayerElement **pSlot, KPqxLayerElement *pElement);
    void Store(int pType, KPqxLayerElement *pElement) { Store(&mSlots[pType], pElement); }
    template <typename Kind>
    Kind *At(int pType) const
    {
        return static_cast<Kind *>(mSlots[pType]);
    }
    /// Empties every slot holding the element.
    void ForgetElement(const KPqxLayerElement *pElement);
    bool HoldsElement(const KPqxLayerElement *pElement) const;
    void ClearSlot(KPqxLayerElement *&pSlot);

    KPqxLayerContainer *mOwner;
    /// Index = type; 0 unused.
    KPqxLayerElement *mSlots[KPqxLayerElement::eTEXTURE_FIRST] = {};
    /// Index = texture type - 14.
    KPqxLayerElement *mUVs[cTextureTypeCount] = {};
    KPqxLayerElement *mTextures[cTextureTypeCount] = {};
};

} // namespace pqxsdk_2012_0
