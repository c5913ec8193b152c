// A layer's content stream, the element name tables and the texture channels' data types.
#include "core/values/KPqxDataType.h"
#include "fileio/KPqxStream.h"
#include "geometry/KPqxContentBytes.h"
#include "geometry/KPqxLayer.h"

namespace pqxsdk_2012_0 {

const char *const KPqxLayerElement::sTypeNames[eDIFFUSE_TEXTURES - 1] = {
    "LayerElementNormal",       "LayerElementBinormal",     "LayerElementTangent",    "LayerElementMaterial",
    "LayerElementPolygonGroup", "LayerElementUV",           "LayerElementColor",      "LayerElementSmoothing",
    "LayerElementVertexCrease", "LayerElementEdgeCrease",   "LayerElementHole",       "LayerElementUserData",
    "LayerElementVisibility"};

const char *const KPqxLayerElement::sTextureUVNames[eLAST_ELEMENT_TYPE - eDIFFUSE_TEXTURES] = {
    "LayerElementUV",
    "LayerElementDiffuseFactorUV",
    "LayerElementEmissiveUV",
    "LayerElementEmissiveFactorUV",
    "LayerElementAmbientUV",
    "LayerElementAmbientFactorUV",
    "LayerElementSpecularUV",
    "LayerElementSpecularFactorUV",
    "LayerElementShininessUV",
    "LayerElementNormalMapUV",
    "LayerElementBumpUV",
    "LayerElementTransparentUV",
    "LayerElementTransparencyFactorUV",
    "LayerElementReflectionUV",
    "LayerElementReflectionFactorUV",
    "LayerElementDisplacementUV",
    "LayerElementVectorDisplacementUV"};

const char *const KPqxLayerElement::sTextureNames[eLAST_ELEMENT_TYPE - eDIFFUSE_TEXTURES] = {
    "LayerElementTexture",
    "LayerElementDiffuseFactorTextures",
    "LayerElementEmissive_Textures",
    "LayerElementEmissiveFactorTextures",
    "LayerElementAmbientTextures",
    "LayerElementAmbientFactorTextures",
    "LayerElementSpecularTextures",
    "LayerElementSpecularFactorTextures",
    "LayerElementShininessTextures",
    "LayerElementNormalMapTextures",
    "LayerElementBumpTextures",
    "LayerElementTransparentTextures",
    "LayerElementTransparencyFactorTextures",
    "LayerElementReflectionTextures",
    "LayerElementReflectionFactorTextures",
    "LayerElementDisplacementTextures",
    "LayerElementVectorDisplacementTextures"};

KPqxDataType KPqxLayer::GetTextureChannelDataType(int pTextureType)
{
    // The built-in data types are made when the manager starts, so the table names the
    // variables rather than copying them.
    static const KPqxDataType *const cChannelTypes[cTextureTypeCount] = {
        &DTDiffuse,  &DTDiffuseFactor,  &DTEmissive,        &DTEmissiveFactor,     &DTAmbient,
        &DTAmbientFactor, &DTSpecular,  &DTSpecularFactor,  &DTShininess,          &DTNormalMap,
        &DTBump,     &DTTransparent,    &DTTransparencyFactor, &DTReflection,      &DTReflectionFactor,
        &DTDisplacement, &DTVectorDisplacement};
    return IsTextureType(pTextureType) ? *cChannelTypes[pTextureType - KPqxLayerElement::eTEXTURE_FIRST] : KPqxDataType();
}

namespace {

/// Consumes the bytes without keeping them; false when the stream ends first.
bool SkipLayerContentBytes(const KPqxStream &pStream, size_t pBytes)
{
    unsigned char lScratch[4096];
    while (pBytes > 0) {
        const size_t lWant = pBytes < sizeof(lScratch) ? pBytes : sizeof(lScratch);
        if (pStream.Read(lScratch, lWant) != lWant)
            return false;
        pBytes -= lWant;
    }
    return true;
}

/// Skips one counted run of items of the size.
bool SkipLayerContentItems(const KPqxStream &pStream, size_t pItemSize)
{
    int32_t lCount = 0;
    return KPqxReadContentInt(pStream, lCount) && lCount >= 0 && SkipLayerContentBytes(pStream, size_t(lCount) * pItemSize);
}

/// Steps over a user-data element's content by its length fields: the direct items (column
/// pointers), the indices, both modes and the name.
bool SkipUserDataContent(const KPqxStream &pStream)
{
    int32_t lMode = 0;
    int32_t lLength = 0;
    return SkipLayerContentItems(pStream, KPqxLayerElementItemSize(ePqxReference)) &&
           SkipLayerContentItems(pStream, sizeof(int32_t)) && KPqxReadContentInt(pStream, lMode) &&
           KPqxReadContentInt(pStream, lMode) && KPqxReadContentInt(pStream, lLength) && lLength >= 0 &&
           SkipLayerContentBytes(pStream, size_t(lLength));
}

bool WriteLayerEntry(KPqxStream &pStream, int pType, const KPqxLayerElement *pElement)
{
    return KPqxWriteContentInt(pStream, pType) && KPqxWriteContentBool(pStream, pElement != nullptr) &&
           (!pElement || pElement->WriteContent(pStream));
}

} // namespace

bool KPqxLayer::WriteContent(KPqxStream &pStream) const
{
    for (int t = KPqxLayerElement::eNORMAL; t < KPqxLayerElement::eTEXTURE_FIRST; ++t)
        if (!WriteLayerEntry(pStream, t, mSlots[t]))
            return false;
    for (int i = 0; i < cTextureTypeCount; ++i) {
        const int lType = KPqxLayerElement::eTEXTURE_FIRST + i;
        if (!WriteLayerEntry(pStream, lType, mTextures[i]) || !WriteLayerEntry(pStream, lType, mUVs[i]))
            return false;
    }
    return true;
}

bool KPqxLayer::ReadContent(const KPqxStream &pStream)
{
    // One entry per type 1 to 13, then texture and UV entries for each texture type.
    for (int lEntry = 0; lEntry < KPqxLayerElement::eDIFFUSE_TEXTURES - 1 + 2 * cTextureTypeCount; ++lEntry) {
        const bool lSecond = lEntry >= KPqxLayerElement::eDIFFUSE_TEXTURES - 1;
        const int lType = !lSecond ? lEntry + 1 : KPqxLayerElement::eTEXTURE_FIRST + (lEntry - 13) / 2;
        const bool lIsUV = lSecond && (lEntry - 13) % 2 == 1;
        int32_t lReadType = 0;
        unsigned char lPresent = 0;
        if (!KPqxReadContentInt(pStream, lReadType) || pStream.Read(&lPresent, 1) != 1)
            return false;
        if (lReadType != lType || lPresent > 1)
            return false;
        if (lPresent == 0)
            continue;
        if (lType == KPqxLayerElement::eUSER_DATA) {
            if (!SkipUserDataContent(pStream))
                return false;
            continue;
        }
        KPqxLayerElement *lElement = GetLayerElementOfType(lType, lIsUV);
        if (!lElement)
            lElement = CreateLayerElementOfType(lType, lIsUV);
        if (!lElement || !lElement->ReadContent(pStream))
            return false;
    }
    return true;
}

} // namespace pqxsdk_2012_0
