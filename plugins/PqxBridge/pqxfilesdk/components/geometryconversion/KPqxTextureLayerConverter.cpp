// The converter object and what both directions share: the channel table, the blend modes,
// the validation of a node's layer elements and the per-polygon look-ups.
#include "geometryconversion/KPqxTextureLayerConverter.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxTextures.h"
#include "geometryconversion/KPqxTextureLayerConverterItems.h"
#include "geometryconversion/KPqxTextureLayerConverterLayerImage.h"
#include "scene/KPqxNode.h"

#include <unordered_set>

namespace pqxsdk_2012_0 {

// Indexed by the channel numbers of KPqxTextureCombination, whose cChannelCount sizes the array.
// If that constant grew without a new name here, the code would still compile and the extra
// entries would be null pointers.
const char *const KPqxTextureLayerConverter::sChannelNames[KPqxTextureCombination::cChannelCount] = {
    "DiffuseColor",   "DiffuseFactor",      "EmissiveColor",    "EmissiveFactor",   "AmbientColor",
    "AmbientFactor",  "SpecularColor",      "SpecularFactor",   "ShininessExponent", "NormalMap",
    "Bump",           "TransparentColor",   "TransparencyFactor", "ReflectionColor", "ReflectionFactor",
    "DisplacementColor", "VectorDisplacementColor"};

// A mode's number is its position, so "Normal" is 5 and "MaxBlend" is 30. Inserting a name
// anywhere but the end shifts the number of those after it.
const char *const KPqxTextureLayerConverter::sBlendModeNames[31] = {
    "Translucent", "Add",         "Modulate",    "Modulate2",  "Over",       "Normal",     "Dissolve",
    "Darken",      "Colorburn",   "Linearburn",  "Darkercolor", "Lighten",   "Screen",     "Colordodge",
    "Lineardodge", "Lightercolor", "Softlight",  "Hardlight",  "Vividlight", "Linearlight", "Pinlight",
    "Hardmix",     "Difference",  "Exclusion",   "Subtract",   "Divide",     "Hue",        "Saturation",
    "Color",       "Luminosity",  "MaxBlend"};

// The work table is allocated here and freed by the destructor. The manager and the default
// material are only stored, and either may be null: GetDefaultMaterial() checks both.
KPqxTextureLayerConverter::KPqxTextureLayerConverter(KPqxSdkManager *pManager, KPqxSurfaceMaterial *pDefaultMaterial)
    : mManager(pManager)
    , mDefaultMaterial(pDefaultMaterial)
    , mWorkTable(KPqxNew<KPqxTextureLayerWorkTable>(cWorkBuckets))
{
}

KPqxTextureLayerConverter::~KPqxTextureLayerConverter()
{
    DestroySetAside();
    KPqxDelete(mWorkTable);
}

// Creates the material on first need and keeps it for later calls. Without a stored material or a
// manager the result is null, and nothing is remembered, so a later call tries again.
KPqxSurfaceMaterial *KPqxTextureLayerConverter::GetDefaultMaterial()
{
    if (!mDefaultMaterial && mManager)
        mDefaultMaterial = KPqxSurfaceMaterial::Create(mManager, "DefaultMaterial");
    return mDefaultMaterial;
}

void KPqxTextureLayerConverter::DestroySetAside()
{
    // Entries are dereferenced unchecked, so null must not be put in the list. Clearing it
    // afterwards keeps a second call, such as the destructor's, from destroying the same objects
    // twice.
    for (int i = 0; i < mSetAside.GetCount(); ++i)
        mSetAside[i]->Destroy(false, false);
    mSetAside.Clear();
}

// ----- look-ups -----

bool KPqxTextureLayerConverter::HasTextureElements(const KPqxGeometry *pGeometry)
{
    if (!pGeometry)
        return false;
    for (int l = 0; l < pGeometry->GetLayerCount(); ++l)
        for (int t = KPqxLayerElement::eTEXTURE_FIRST; t <= KPqxLayerElement::eTEXTURE_LAST; ++t)
            if (pGeometry->GetLayer(l)->GetTextures(t))
                return true;
    return false;
}

// True as soon as one material or texture element is mapped by polygon. Elements mapped all same
// do not count, so a geometry holding nothing else gives false, as does a null one.
bool KPqxTextureLayerConverter::HasByPolygonElements(const KPqxGeometry *pGeometry)
{
    if (!pGeometry)
        return false;
    for (int l = 0; l < pGeometry->GetLayerCount(); ++l) {
        const KPqxLayer *lLayer = pGeometry->GetLayer(l);
        if (lLayer->GetMaterials() && lLayer->GetMaterials()->GetMappingMode() == KPqxLayerElement::eBY_POLYGON)
            return true;
        for (int t = KPqxLayerElement::eTEXTURE_FIRST; t <= KPqxLayerElement::eTEXTURE_LAST; ++t)
            if (lLayer->GetTextures(t) && lLayer->GetTextures(t)->GetMappingMode() == KPqxLayerElement::eBY_POLYGON)
                return true;
    }
    return false;
}

// The node serves only as a gate: null gives -1, otherwise the index comes from the layer alone
// and is not checked against the node's materials.
int KPqxTextureLayerConverter::GetMaterialIndex(int pPolygon, const KPqxLayer *pLayer, const KPqxNode *pNode)
{
    return pNode ? KPqxTextureLayerImage(pLayer).MaterialIndexAt(pPolygon) : -1;
}

// Builds the layer image and reads the node's material list anew on each call. A loop over many
// polygons can build both once and call MaterialAt() instead.
KPqxSurfaceMaterial *KPqxTextureLayerConverter::GetPolygonMaterial(int pPolygon, const KPqxLayer *pLayer,
                                                                   const KPqxNode *pNode)
{
    return pNode ? MaterialAt(KPqxTextureLayerImage(pLayer), pPolygon, KPqxReadNodeMaterials(*pNode)) : nullptr;
}

KPqxSurfaceMaterial *KPqxTextureLayerConverter::MaterialAt(const KPqxTextureLayerImage &pLayer, int pPolygon,
                                                           const std::vector<KPqxSurfaceMaterial *> &pMaterials)
{
    const int lIndex = pLayer.MaterialIndexAt(pPolygon);
    switch (pLayer.GetMaterialReference()) {
    case KPqxLayerElement::eINDEX_TO_DIRECT:
        // Only this reference mode turns -1 into the default material, which may be created at
        // this point. In direct mode -1 goes to the node's list like another index.
        return lIndex == -1 ? GetDefaultMaterial() : KPqxNodeMaterialAt(pMaterials, lIndex);
    case KPqxLayerElement::eDIRECT: return KPqxNodeMaterialAt(pMaterials, lIndex);
    default: return nullptr;
    }
}

void KPqxTextureLayerConverter::GetPolygonTextures(int pPolygon, const KPqxLayer *pLayer,
                                                   KPqxTextureCombination &pRecord)
{
    KPqxTextureLayerImage(pLayer).TexturesAt(pPolygon, pRecord);
}

// Matches by name, and the first match wins. Null entries are skipped but keep their place: with
// {null, "a", "b"} recorded, a texture naming "b" gives 2. A null texture or an unknown name gives
// -1.
int KPqxTextureLayerConverter::FindRecordedUVSet(const KPqxArray<KPqxLayerElementUV *> &pRecorded,
                                                 const KPqxTexture *pTexture)
{
    if (!pTexture)
        return -1;
    const KString lName = pTexture->UVSet.Get();
    for (int i = 0; i < pRecorded.GetCount(); ++i)
        if (pRecorded[i] && pRecorded[i]->GetName() == lName)
            return i;
    return -1;
}

// ----- flattening -----

namespace {

constexpr int cMaxStackDepth = 64;

// Walks depth first, so a stack of A, a nested stack of B and C, then D comes out as A, B, C, D,
// with B and C taking their modes from the nested stack. The set of met stacks lasts for the whole
// walk: it ends cycles, and a stack reached twice contributes only once. Plain textures may
// repeat.
void FlattenInto(const KPqxLayeredTexture *pLayered, KPqxArray<KPqxTextureLayerConverter::TextureWithMode> &pOut,
                 std::unordered_set<const KPqxLayeredTexture *> &pMet, int pDepth)
{
    // The outermost stack has depth 0, so depths up to 64 are read and anything nested deeper is
    // left out without an error.
    if (pDepth > cMaxStackDepth || !pMet.insert(pLayered).second)
        return;
    const int lCount = pLayered->RootProperty.GetSrcObjectCount<KPqxTexture>();
    for (int i = 0; i < lCount; ++i) {
        KPqxTexture *lSource = pLayered->RootProperty.GetSrcObject<KPqxTexture>(i);
        if (const auto *lNested = KPqxCast<KPqxLayeredTexture>(lSource)) {
            FlattenInto(lNested, pOut, pMet, pDepth + 1);
            continue;
        }
        int lMode = KPqxTextureLayerConverter::cNormalBlendMode;
        // Only a mode read from the stack goes through MapBlendMode(); the preset normal mode is
        // already in the converter's own numbering.
        if (pLayered->GetTextureBlendMode(i, lMode))
            lMode = KPqxTextureLayerConverter::MapBlendMode(lMode);
        pOut.Add({lSource, lMode});
    }
}

} // namespace

// Appends to the output without clearing it, so entries from earlier calls stay. A null texture
// adds nothing.
void KPqxTextureLayerConverter::FlattenLayeredTexture(const KPqxLayeredTexture *pLayered,
                                                      KPqxArray<TextureWithMode> &pOut)
{
    std::unordered_set<const KPqxLayeredTexture *> lMet;
    if (pLayered)
        FlattenInto(pLayered, pOut, lMet, 0);
}

// ----- validation -----

namespace {

/// Index-to-direct, mapped by polygon or all same: the only forms a polygon's entry is read from.
bool IsUsableElement(const KPqxLayerElement &pElement)
{
    const int lMapping = pElement.GetMappingMode();
    return pElement.GetReferenceMode() == KPqxLayerElement::eINDEX_TO_DIRECT &&
           (lMapping == KPqxLayerElement::eBY_POLYGON || lMapping == KPqxLayerElement::eALL_SAME);
}

bool ValidMaterialElement(const KPqxLayerElementMaterial &pElement,
                          const std::vector<KPqxSurfaceMaterial *> &pMaterials, const KPqxMesh *pMesh)
{
    if (!IsUsableElement(pElement))
        return false;
    const std::vector<int> lIndices = KPqxReadIndexItems(pElement);
    // With 12 polygons, 11 indices fail while 13 pass this test, though the surplus one must still
    // be -1 or name a node material below. An all-same element needs at least one index.
    if (pElement.GetMappingMode() == KPqxLayerElement::eBY_POLYGON) {
        if (!pMesh || int(lIndices.size()) < pMesh->GetPolygonCount())
            return false;
    } else if (lIndices.empty()) {
        return false;
    }
    for (const int lIndex : lIndices)
        if (lIndex != -1 && !KPqxNodeMaterialAt(pMaterials, lIndex))
            return false;
    return true;
}

// Unlike the material check, this one may change the element: a by-polygon list that is too short
// is filled up with -1, meaning no texture, and written back. For 12 polygons and 9 indices, three
// are added.
bool ValidTextureElement(KPqxLayerElementTexture &pElement, const KPqxMesh *pMesh)
{
    if (!IsUsableElement(pElement))
        return false;
    std::vector<int> lIndices = KPqxReadIndexItems(pElement);
    if (pElement.GetMappingMode() == KPqxLayerElement::eBY_POLYGON) {
        if (!pMesh)
            return false;
        if (int(lIndices.size()) < pMesh->GetPolygonCount()) {
            lIndices.resize(size_t(pMesh->GetPolygonCount()), -1);
            if (!KPqxWriteIndexItems(pElement, lIndices))
                return false;
        }
    }
    // Each listed object is looked at once, however many polygons show it.
    std::vector<bool> lUsable;
    // An entry that is not a texture is only marked here; it fails the element if some index
    // refers to it.
    for (void *lItem : KPqxReadObjectItems(pElement.GetDirectArray()))
        lUsable.push_back(KPqxCast<KPqxTexture>(static_cast<KPqxObject *>(lItem)) != nullptr);
    // The range tests must stay ahead of the look-up, since they keep it inside lUsable.
    for (const int lIndex : lIndices)
        if (lIndex != -1 && (lIndex < 0 || size_t(lIndex) >= lUsable.size() || !lUsable[size_t(lIndex)]))
            return false;
    return true;
}

} // namespace

bool KPqxTextureLayerConverter::ValidateLayerElements(KPqxNode *pNode, KPqxGeometry *pGeometry)
{
    if (!pNode || !pGeometry)
        return false;
    // Null for geometry that is not a mesh. Its by-polygon elements then fail, while all-same ones
    // can still pass.
    const KPqxMesh *lMesh = KPqxCast<KPqxMesh>(pGeometry);
    const std::vector<KPqxSurfaceMaterial *> lNodeMaterials = KPqxReadNodeMaterials(*pNode);
    for (int l = 0; l < pGeometry->GetLayerCount(); ++l) {
        KPqxLayer *lLayer = pGeometry->GetLayer(l);
        const KPqxLayerElementMaterial *lMaterials = lLayer->GetMaterials();
        // Layer 0 must have a material element and later layers must have none; either mismatch
        // rejects the geometry.
        if ((l == 0) != (lMaterials != nullptr))
            return false;
        if (lMaterials && !ValidMaterialElement(*lMaterials, lNodeMaterials, lMesh))
            return false;
        // Index lists filled up before a later element fails stay filled up, so a false result
        // does not mean the geometry is unchanged.
        for (int t = KPqxLayerElement::eTEXTURE_FIRST; t <= KPqxLayerElement::eTEXTURE_LAST; ++t)
            if (KPqxLayerElementTexture *lTextures = lLayer->GetTextures(t))
                if (!ValidTextureElement(*lTextures, lMesh))
                    return false;
    }
    return true;
}

} // namespace pqxsdk_2012_0
