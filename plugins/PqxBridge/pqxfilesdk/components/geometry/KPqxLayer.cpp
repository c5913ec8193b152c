// A layer's slots: the accessors, element creation, copy and destruction.
#include "geometry/KPqxLayer.h"

#include "core/memory/KPqxMemory.h"
#include "geometry/KPqxGeometries.h"

namespace pqxsdk_2012_0 {

namespace {

using Element = KPqxLayerElement;

/// A new element of the slot's kind, or null for user data and types without a slot.
Element *NewLayerSlotElement(int pType, bool pIsUV, KPqxLayerContainer *pOwner, const char *pName)
{
    // The flag has no influence on the types listed here; it matters only for the texture types
    // after the switch. Both crease types share one element class.
    switch (pType) {
    case Element::eNORMAL: return KPqxLayerElementNormal::Create(pOwner, pName);
    case Element::eBINORMAL: return KPqxLayerElementBinormal::Create(pOwner, pName);
    case Element::eTANGENT: return KPqxLayerElementTangent::Create(pOwner, pName);
    case Element::eMATERIAL: return KPqxLayerElementMaterial::Create(pOwner, pName);
    case Element::ePOLYGON_GROUP: return KPqxLayerElementPolygonGroup::Create(pOwner, pName);
    case Element::eUV: return KPqxLayerElementUV::Create(pOwner, pName);
    case Element::eVERTEX_COLOR: return KPqxLayerElementVertexColor::Create(pOwner, pName);
    case Element::eSMOOTHING: return KPqxLayerElementSmoothing::Create(pOwner, pName);
    case Element::eVERTEX_CREASE:
    case Element::eEDGE_CREASE: return KPqxLayerElementCrease::Create(pOwner, pName);
    case Element::eHOLE: return KPqxLayerElementHole::Create(pOwner, pName);
    case Element::eVISIBILITY: return KPqxLayerElementVisibility::Create(pOwner, pName);
    default: break;
    }
    // User data also arrives here through the default case and ends as null, as it is no texture
    // type.
    if (!KPqxLayer::IsTextureType(pType))
        return nullptr;
    if (pIsUV)
        return KPqxLayerElementUV::Create(pOwner, pName);
    return KPqxLayerElementTexture::Create(pOwner, pName);
}

// Answers false for a null element, since the cast of null is null; a caller that wants to allow
// null must test for it first.
template <typename Kind>
bool LayerElementIs(const Element *pElement)
{
    return dynamic_cast<const Kind *>(pElement) != nullptr;
}

/// Whether the element is of the kind the slot's typed getter answers.
bool LayerSlotAccepts(int pType, bool pIsUV, const Element *pElement)
{
    switch (pType) {
    case Element::eNORMAL: return LayerElementIs<KPqxLayerElementNormal>(pElement);
    case Element::eBINORMAL: return LayerElementIs<KPqxLayerElementBinormal>(pElement);
    case Element::eTANGENT: return LayerElementIs<KPqxLayerElementTangent>(pElement);
    case Element::eMATERIAL: return LayerElementIs<KPqxLayerElementMaterial>(pElement);
    case Element::ePOLYGON_GROUP: return LayerElementIs<KPqxLayerElementPolygonGroup>(pElement);
    case Element::eUV: return LayerElementIs<KPqxLayerElementUV>(pElement);
    case Element::eVERTEX_COLOR: return LayerElementIs<KPqxLayerElementVertexColor>(pElement);
    case Element::eSMOOTHING: return LayerElementIs<KPqxLayerElementSmoothing>(pElement);
    case Element::eVERTEX_CREASE:
    case Element::eEDGE_CREASE: return LayerElementIs<KPqxLayerElementCrease>(pElement);
    case Element::eHOLE: return LayerElementIs<KPqxLayerElementHole>(pElement);
    case Element::eUSER_DATA: return LayerElementIs<KPqxLayerElementUserData>(pElement);
    case Element::eVISIBILITY: return LayerElementIs<KPqxLayerElementVisibility>(pElement);
    default: break;
    }
    // Taken to be a texture type without a check: `SetLayerElementOfType` asks only after `Slot`
    // has found a slot, which excludes every other type.
    return pIsUV ? LayerElementIs<KPqxLayerElementUV>(pElement) : LayerElementIs<KPqxLayerElementTexture>(pElement);
}

/// The element assignment of the kind: the arrays the source's reference mode reads, then both
/// modes.
template <typename Kind>
bool AssignLayerElementAs(Element &pTo, const Element &pFrom)
{
    const auto *lFrom = dynamic_cast<const Kind *>(&pFrom);
    auto *lTo = dynamic_cast<Kind *>(&pTo);
    // When either element is of another kind the target is left unchanged. `AssignLayerElement`
    // does not pass this result on.
    if (!lFrom || !lTo)
        return false;
    *lTo = *lFrom;
    return true;
}

// Picks the concrete class because both arguments are base references, and assigning through those
// would not run the derived class's assignment. There is no case for type 6 or user data: `Copy`
// skips the first and clones the second.
void AssignLayerElement(int pType, bool pIsUV, Element &pTo, const Element &pFrom)
{
    switch (pType) {
    case Element::eNORMAL: AssignLayerElementAs<KPqxLayerElementNormal>(pTo, pFrom); return;
    case Element::eBINORMAL: AssignLayerElementAs<KPqxLayerElementBinormal>(pTo, pFrom); return;
    case Element::eTANGENT: AssignLayerElementAs<KPqxLayerElementTangent>(pTo, pFrom); return;
    case Element::eMATERIAL: AssignLayerElementAs<KPqxLayerElementMaterial>(pTo, pFrom); return;
    case Element::ePOLYGON_GROUP: AssignLayerElementAs<KPqxLayerElementPolygonGroup>(pTo, pFrom); return;
    case Element::eVERTEX_COLOR: AssignLayerElementAs<KPqxLayerElementVertexColor>(pTo, pFrom); return;
    case Element::eSMOOTHING: AssignLayerElementAs<KPqxLayerElementSmoothing>(pTo, pFrom); return;
    case Element::eVERTEX_CREASE:
    case Element::eEDGE_CREASE: AssignLayerElementAs<KPqxLayerElementCrease>(pTo, pFrom); return;
    case Element::eHOLE: AssignLayerElementAs<KPqxLayerElementHole>(pTo, pFrom); return;
    case Element::eVISIBILITY: AssignLayerElementAs<KPqxLayerElementVisibility>(pTo, pFrom); return;
    default: break;
    }
    if (pIsUV)
        AssignLayerElementAs<KPqxLayerElementUV>(pTo, pFrom);
    else
        AssignLayerElementAs<KPqxLayerElementTexture>(pTo, pFrom);
}

} // namespace

KPqxLayer::KPqxLayer(KPqxLayerContainer *pOwner)
    : mOwner(pOwner)
{
}

KPqxLayer::~KPqxLayer()
{
    // Destroys what the slots still hold, so an element that is to outlive the layer must be taken
    // out of its slots first.
    Clear();
}

// The one place that maps a type to its storage. Type 6 gives `mSlots[6]` whatever the flag says;
// type 16 gives `mUVs[2]` with the flag and `mTextures[2]` without, because 16 - 14 = 2.
KPqxLayerElement **KPqxLayer::Slot(int pType, bool pIsUV)
{
    if (pType > Element::eUNIDENTIFIED && pType < Element::eTEXTURE_FIRST)
        return &mSlots[pType];
    if (!IsTextureType(pType))
        return nullptr;
    return pIsUV ? &mUVs[pType - Element::eTEXTURE_FIRST] : &mTextures[pType - Element::eTEXTURE_FIRST];
}

KPqxLayerElement *const *KPqxLayer::Slot(int pType, bool pIsUV) const
{
    return const_cast<KPqxLayer *>(this)->Slot(pType, pIsUV);
}

bool KPqxLayer::HoldsElement(const KPqxLayerElement *pElement) const
{
    // All three arrays are searched, since one element may sit in several slots, as the main UV
    // set does in slot 6 and UV slot 14.
    for (const Element *lHeld : mSlots)
        if (lHeld == pElement)
            return true;
    for (int i = 0; i < cTextureTypeCount; ++i)
        if (mUVs[i] == pElement || mTextures[i] == pElement)
            return true;
    return false;
}

void KPqxLayer::Store(KPqxLayerElement **pSlot, KPqxLayerElement *pElement)
{
    KPqxLayerElement *lOld = *pSlot;
    // Storing the same element again must stop here, before the replaced element's link to the
    // layer is examined.
    if (lOld == pElement)
        return;
    *pSlot = pElement;
    // The element counts the last layer that stored it as its own, so that its destruction
    // empties that layer's slots; a replaced one lets go of a layer no longer holding it.
    if (lOld && lOld->mLayer == this && !HoldsElement(lOld))
        lOld->mLayer = nullptr;
    if (pElement)
        pElement->mLayer = this;
}

// Goes on after a match, because the same element can be in more than one slot. It leaves the
// element's own link to the layer alone.
void KPqxLayer::ForgetElement(const KPqxLayerElement *pElement)
{
    for (Element *&lHeld : mSlots)
        if (lHeld == pElement)
            lHeld = nullptr;
    for (int i = 0; i < cTextureTypeCount; ++i) {
        if (mUVs[i] == pElement)
            mUVs[i] = nullptr;
        if (mTextures[i] == pElement)
            mTextures[i] = nullptr;
    }
}

KPqxLayerElementUV *KPqxLayer::GetUVs(int pTextureType) const
{
    // The static cast relies on the slots holding only the right kind: `SetUVs` is typed and
    // `SetLayerElementOfType` checks before it stores.
    return IsTextureType(pTextureType) ? static_cast<KPqxLayerElementUV *>(mUVs[pTextureType - Element::eTEXTURE_FIRST])
                                       : nullptr;
}

void KPqxLayer::SetUVs(KPqxLayerElementUV *pElement, int pTextureType)
{
    if (!IsTextureType(pTextureType))
        return;
    // Replacing main UV set A with B: after this store A is still in slot 6 and keeps its link to
    // the layer; the second store removes it there too, and only then is the link cleared.
    Store(&mUVs[pTextureType - Element::eTEXTURE_FIRST], pElement);
    if (pTextureType == Element::eDIFFUSE_TEXTURES)
        Store(&mSlots[Element::eUV], pElement);
}

KPqxLayerElementTexture *KPqxLayer::GetTextures(int pTextureType) const
{
    return IsTextureType(pTextureType)
               ? static_cast<KPqxLayerElementTexture *>(mTextures[pTextureType - Element::eTEXTURE_FIRST])
               : nullptr;
}

void KPqxLayer::SetTextures(int pTextureType, KPqxLayerElementTexture *pElement)
{
    if (!IsTextureType(pTextureType))
        return;
    Store(&mTextures[pTextureType - Element::eTEXTURE_FIRST], pElement);
    if (pElement)
        pElement->SetDataType(GetTextureChannelDataType(pTextureType));
}

KPqxLayerElement *KPqxLayer::GetLayerElementOfType(int pType, bool pIsUV) const
{
    KPqxLayerElement *const *lSlot = Slot(pType, pIsUV);
    return lSlot ? *lSlot : nullptr;
}

void KPqxLayer::SetLayerElementOfType(KPqxLayerElement *pElement, int pType, bool pIsUV)
{
    KPqxLayerElement **lSlot = Slot(pType, pIsUV);
    // Null skips the kind check, so it can be used to empty a slot.
    if (lSlot && (!pElement || LayerSlotAccepts(pType, pIsUV, pElement)))
        Store(lSlot, pElement);
}

KPqxLayerElement *KPqxLayer::CreateLayerElementOfType(int pType, bool pIsUV)
{
    if (pType == Element::eUSER_DATA)
        return mSlots[Element::eUSER_DATA];
    KPqxLayerElement **lSlot = Slot(pType, pIsUV);
    if (!lSlot)
        return nullptr;
    // Made before the slot is touched, so a failed creation leaves the previous element in place.
    KPqxLayerElement *lElement = NewLayerSlotElement(pType, pIsUV, mOwner, "");
    if (!lElement)
        return nullptr;
    // Types 6 and 14 both go through `SetUVs` with 14, which fills the two slots together; a plain
    // `Store` would leave them holding different elements.
    if (pType == Element::eUV || (pType == Element::eDIFFUSE_TEXTURES && pIsUV))
        SetUVs(static_cast<KPqxLayerElementUV *>(lElement), Element::eDIFFUSE_TEXTURES);
    else
        Store(lSlot, lElement);
    return lElement;
}

int KPqxLayer::GetUVElementCount() const
{
    int lCount = 0;
    // Slot 6 is not looked at, so the main UV set counts once.
    for (const Element *lUV : mUVs)
        lCount += lUV ? 1 : 0;
    return lCount;
}

KPqxArray<int> KPqxLayer::GetUVTextureTypes() const
{
    KPqxArray<int> lTypes;
    for (int i = 0; i < cTextureTypeCount; ++i)
        if (mUVs[i])
            lTypes.Add(Element::eTEXTURE_FIRST + i);
    return lTypes;
}

KPqxArray<KPqxLayerElementUV *> KPqxLayer::GetUVElements() const
{
    KPqxArray<KPqxLayerElementUV *> lElements;
    for (const Element *lUV : mUVs)
        if (lUV)
            lElements.Add(static_cast<KPqxLayerElementUV *>(const_cast<Element *>(lUV)));
    return lElements;
}

// The parameter refers to the slot itself, so `ForgetElement` sets it to null as well; the local
// copy of the pointer is what remains to clear and destroy the element.
void KPqxLayer::ClearSlot(KPqxLayerElement *&pSlot)
{
    KPqxLayerElement *lElement = pSlot;
    if (!lElement)
        return;
    // Every slot of the layer holding it lets go first, so nothing is destroyed twice.
    ForgetElement(lElement);
    lElement->Clear();
    lElement->Destroy();
}

void KPqxLayer::Clear()
{
    for (int t = Element::eNORMAL; t < Element::eTEXTURE_FIRST; ++t)
        if (t != Element::eUV)
            ClearSlot(mSlots[t]);
    for (int i = 0; i < cTextureTypeCount; ++i) {
        ClearSlot(mUVs[i]);
        ClearSlot(mTextures[i]);
    }
    // Usually null by now, as clearing UV slot 14 empties every slot with that element; this
    // covers an element stored in slot 6 alone, which is dropped without being destroyed.
    mSlots[Element::eUV] = nullptr;
}

void KPqxLayer::Copy(const KPqxLayer &pSource)
{
    if (&pSource == this)
        return;
    // Empties the layer first, so slots the source leaves empty end up empty here too.
    Clear();
    for (int t = Element::eNORMAL; t < Element::eTEXTURE_FIRST; ++t) {
        const KPqxLayerElement *lFrom = pSource.mSlots[t];
        if (t == Element::eUV || !lFrom)
            continue;
        KPqxLayerElement *lTo = nullptr;
        if (t == Element::eUSER_DATA) {
            // `NewLayerSlotElement` makes no user data, so this type is cloned, and the name is
            // then set separately.
            lTo = KPqxLayerElementUserData::Clone(mOwner, *static_cast<const KPqxLayerElementUserData *>(lFrom));
            if (lTo)
                lTo->SetName(lFrom->GetName().BufferConst());
        } else if ((lTo = NewLayerSlotElement(t, false, mOwner, lFrom->GetName().BufferConst()))) {
            AssignLayerElement(t, false, *lTo, *lFrom);
        }
        // If no element could be made this stores null into a slot that is already null, and the
        // copy goes on with the next type.
        Store(t, lTo);
    }
    for (int i = 0; i < cTextureTypeCount; ++i) {
        const int lType = Element::eTEXTURE_FIRST + i;
        if (const KPqxLayerElement *lFrom = pSource.mTextures[i]) {
            auto *lTo = static_cast<KPqxLayerElementTexture *>(NewLayerSlotElement(lType, false, mOwner, lFrom->GetName().BufferConst()));
            if (lTo) {
                const auto *lFromTexture = static_cast<const KPqxLayerElementTexture *>(lFrom);
                AssignLayerElement(lType, false, *lTo, *lFrom);
                // Blend mode and alpha are carried over explicitly, in addition to the element
                // assignment above.
                lTo->SetBlendMode(lFromTexture->GetBlendMode());
                lTo->SetAlpha(lFromTexture->GetAlpha());
            }
            Store(&mTextures[i], lTo);
        }
        if (const KPqxLayerElement *lFrom = pSource.mUVs[i]) {
            KPqxLayerElement *lTo = NewLayerSlotElement(lType, true, mOwner, lFrom->GetName().BufferConst());
            if (lTo)
                AssignLayerElement(lType, true, *lTo, *lFrom);
            Store(&mUVs[i], lTo);
        }
    }
    // Comes last because it needs the finished copy of UV slot 14: slot 6 must refer to that same
    // element, not to a second copy that `Clear` would never destroy. Without a main UV set in the
    // source it stays null.
    Store(Element::eUV, mUVs[0]);
}

int KPqxLayer::MemoryUsage() const
{
    int lBytes = int(sizeof(KPqxLayer));
    // Adds up slots, not distinct elements: a main UV set of 400 bytes held in slot 6 and UV slot
    // 14 contributes 800.
    for (int t = Element::eNORMAL; t < Element::eTEXTURE_FIRST; ++t)
        lBytes += mSlots[t] ? mSlots[t]->MemoryUsage() : 0;
    for (int i = 0; i < cTextureTypeCount; ++i) {
        lBytes += mUVs[i] ? mUVs[i]->MemoryUsage() : 0;
        lBytes += mTextures[i] ? mTextures[i]->MemoryUsage() : 0;
    }
    return lBytes;
}

} // namespace pqxsdk_2012_0
