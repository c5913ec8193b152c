// The version-5 reader's passes over the finished read: duplicate textures and materials merged
// into the first of them, and the camera switcher indices.
#include "readers/KPqxReaderNative5.h"

#include "core/documents/KPqxScene.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "readers/KPqxReadFixUps.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// Every entry of the element's direct array naming a removed object names what it was merged
/// into.
template <typename T, typename Element>
void Repoint(Element *pElement, const std::vector<std::pair<T *, T *>> &pMerged)
{
    if (!pElement)
        return;
    auto &lItems = pElement->GetDirectArray();
    for (int i = 0, n = lItems.GetCount(); i < n; ++i) {
        T *lItem = lItems.GetAt(i);
        const auto lFound = std::find_if(pMerged.begin(), pMerged.end(), [&](const auto &p) { return p.first == lItem; });
        if (lFound != pMerged.end())
            lItems.SetAt(i, lFound->second);
    }
}

/// The later duplicates of each object, in the scene's order, removed from the scene and paired
/// with the first of them; the caller repoints the geometry and destroys them.
template <typename T, typename Count, typename At, typename Same, typename Remove>
std::vector<std::pair<T *, T *>> RemoveDuplicates(Count pCount, At pAt, Same pSame, Remove pRemove)
{
    std::vector<std::pair<T *, T *>> lMerged;
    for (int i = 0; i < pCount(); ++i) {
        T *lKept = pAt(i);
        if (!lKept)
            continue;
        for (int j = pCount() - 1; j > i; --j) {
            T *lOther = pAt(j);
            if (lOther && pSame(*lOther, *lKept) && pRemove(lOther))
                lMerged.emplace_back(lOther, lKept);
        }
    }
    return lMerged;
}

} // namespace

void KPqxReaderNative5::MergeDuplicateTextures(KPqxScene *pScene)
{
    if (!pScene)
        return;
    const auto lMerged = RemoveDuplicates<KPqxTexture>(
        [&] { return pScene->GetTextureCount(); },
        [&](int i) -> KPqxTexture * { return KPqxCast<KPqxFileTexture>(pScene->GetTexture(i)); },
        [](const KPqxTexture &a, const KPqxTexture &b) {
            return static_cast<const KPqxFileTexture &>(a).IsEqual(static_cast<const KPqxFileTexture &>(b));
        },
        [&](KPqxTexture *t) { return pScene->RemoveTexture(t); });
    if (lMerged.empty())
        return;
    for (int g = 0, n = pScene->GetGeometryCount(); g < n; ++g) {
        KPqxGeometry *lGeometry = pScene->GetGeometry(g);
        for (int l = 0, m = lGeometry->GetLayerCount(); l < m; ++l)
            Repoint(lGeometry->GetLayer(l)->GetTextures(KPqxLayerElement::eDIFFUSE_TEXTURES), lMerged);
    }
    for (const auto &lPair : lMerged)
        lPair.first->Destroy();
}

void KPqxReaderNative5::MergeDuplicateMaterials(KPqxScene *pScene)
{
    if (!pScene)
        return;
    const auto lMerged = RemoveDuplicates<KPqxSurfaceMaterial>(
        [&] { return pScene->GetMaterialCount(); }, [&](int i) { return pScene->GetMaterial(i); },
        [](const KPqxSurfaceMaterial &a, const KPqxSurfaceMaterial &b) { return a.IsEqual(b); },
        [&](KPqxSurfaceMaterial *m) { return pScene->RemoveMaterial(m); });
    if (lMerged.empty())
        return;
    for (int g = 0, n = pScene->GetGeometryCount(); g < n; ++g) {
        KPqxGeometry *lGeometry = pScene->GetGeometry(g);
        for (int l = 0, m = lGeometry->GetLayerCount(); l < m; ++l)
            Repoint(lGeometry->GetLayer(l)->GetMaterials(), lMerged);
    }
    for (const auto &lPair : lMerged)
        lPair.first->Destroy();
}

void KPqxReaderNative5::RemapCameraSwitcherIndices(KPqxScene *pScene)
{
    if (pScene)
        KPqxRemapCameraSwitcherIndices(*pScene, true);
}

} // namespace pqxsdk_2012_0
