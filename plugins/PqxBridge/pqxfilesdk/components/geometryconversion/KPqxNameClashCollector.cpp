/*
 * Decides node by node whether a name is already taken, and records both what was met and what
 * clashed. Test runs the node check and then, for a geometry, the material, texture and clip
 * checks, which go through NameClashCheckObject. These records outlive a walk, so visiting order
 * matters: of the objects met under one name, the first is not reported on account of the later
 * ones. CheckName stands apart and reads only generic nodes.
 */
#include "geometryconversion/KPqxNameClashCollector.h"

#include "core/documents/KPqxScene.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxTexture.h"
#include "scene/KPqxContainers.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxVideo.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace pqxsdk_2012_0 {

namespace {

// A null name becomes a real string here because both strcmp and the string_view taken by the name
// index need a non-null pointer.
const char *NameClashNameOf(const KPqxObject *pObject)
{
    const char *lName = pObject->GetName();
    return lName ? lName : "";
}

/// Whether one of the scene's objects of the kind has the name.
template <typename T>
bool NameClashInScene(const KPqxScene *pScene, const char *pName)
{
    if (!pScene)
        return false;
    int lCount = 0;
    if constexpr (std::is_same_v<T, KPqxSurfaceMaterial>)
        lCount = pScene->GetMaterialCount();
    else if constexpr (std::is_same_v<T, KPqxTexture>)
        lCount = pScene->GetTextureCount();
    else
        lCount = pScene->GetVideoCount();
    for (int i = 0; i < lCount; ++i) {
        const KPqxObject *lObject = nullptr;
        if constexpr (std::is_same_v<T, KPqxSurfaceMaterial>)
            lObject = pScene->GetMaterial(i);
        else if constexpr (std::is_same_v<T, KPqxTexture>)
            lObject = pScene->GetTexture(i);
        else
            lObject = pScene->GetVideo(i);
        if (lObject && std::strcmp(NameClashNameOf(lObject), pName) == 0)
            return true;
    }
    return false;
}

/// One material, texture or clip met by the walk: noted as seen, compared with the scene and,
/// while nothing clashed yet in the same check, with those seen before.
template <typename T>
void NameClashCheckObject(KPqxNameClashCollector::Lists<T> &pLists, T *pObject, bool pOn, const KPqxScene *pScene,
                          bool &ioClashed)
{
    const char *lName = NameClashNameOf(pObject);
    // With the switch off nothing is compared, and the repeat flag lists the object at each
    // meeting: a texture met three times is in mSeen three times.
    if (!pOn) {
        pLists.NoteSeen(pObject, lName, true);
        return;
    }
    if (NameClashInScene<T>(pScene, lName)) {
        pLists.mClashing.Add(pObject);
        ioClashed = true;
    }
    // Compared with those seen before only while nothing clashed in this check.
    const bool lCompared = !ioClashed;
    // NoteSeen stands first so that the object is recorded even when its answer is not used.
    // lCompared was taken after the scene search, so an object that clashes there is not added to
    // mClashing a second time here.
    if (pLists.NoteSeen(pObject, lName) && lCompared) {
        pLists.mClashing.Add(pObject);
        ioClashed = true;
    }
}

/// Calls the visitor with every texture element of the attribute that can clash (present and
/// not in reference mode "Index"); ORs the answers.
template <typename Visitor>
bool NameClashForTextureElements(KPqxLayerContainer &pAttribute, Visitor &&pVisit)
{
    bool lClashed = false;
    for (int l = 0; l < pAttribute.GetLayerCount(); ++l) {
        const KPqxLayer *lLayer = pAttribute.GetLayer(l);
        for (int t = KPqxLayerElement::eTEXTURE_FIRST; lLayer && t <= KPqxLayerElement::eTEXTURE_LAST; ++t) {
            KPqxLayerElementTexture *lElement = lLayer->GetTextures(t);
            if (lElement && lElement->GetReferenceMode() != KPqxLayerElement::eINDEX)
                lClashed = pVisit(*lElement) || lClashed;
        }
    }
    return lClashed;
}

} // namespace

// The names and both holder tables must be emptied together: numbering restarts at 0, and a holder
// left behind would be matched to another name's number.
template <typename T>
void KPqxNameClashCollector::Lists<T>::Clear()
{
    mSeen.Clear();
    mClashing.Clear();
    mNames.Clear();
    mFirstByName.clear();
    mMoreByName.clear();
}

// Objects are told apart by address, names by text. With A and B both named "x", meeting A, B, A
// returns false, true, true; mSeen ends as A, B, or as A, B, A when the repeat flag is set.
template <typename T>
bool KPqxNameClashCollector::Lists<T>::NoteSeen(T *pObject, const char *pName, bool pRepeat)
{
    // A new name's number equals the length of mFirstByName at that moment, so the push below
    // lands at exactly that index.
    const auto [lNumber, lNew] = mNames.FindOrAdd(pName);
    if (lNew) {
        mFirstByName.push_back(pObject);
        mSeen.Add(pObject);
        return false;
    }
    bool lThere = mFirstByName[size_t(lNumber)] == pObject;
    if (!lThere) {
        std::vector<const T *> &lMore = mMoreByName[lNumber];
        lThere = std::find(lMore.begin(), lMore.end(), pObject) != lMore.end();
        if (!lThere)
            lMore.push_back(pObject);
    }
    if (!lThere || pRepeat)
        mSeen.Add(pObject);
    return true;
}

template <typename T>
bool KPqxNameClashCollector::Lists<T>::HasSeenName(const char *pName) const
{
    return mNames.Find(pName) >= 0;
}

KPqxNameClashCollector::KPqxNameClashCollector(KPqxScene *pScene)
    : mScene(pScene)
{
}

KPqxNameClashCollector::~KPqxNameClashCollector() = default;

// The switches and the comparison scene are kept, so the next walk runs with the same settings.
void KPqxNameClashCollector::Clear()
{
    KPqxNodeCollector::Clear();
    mNodes.Clear();
    mMaterials.Clear();
    mTextures.Clear();
    mVideos.Clear();
    mGenericNodesSeen.Clear();
    mGenericNodesClashing.Clear();
}

void KPqxNameClashCollector::SetSwitch(int pIndex, bool pOn)
{
    if (pIndex >= 0 && pIndex < eSwitchCount)
        mSwitches[pIndex] = pOn;
}

bool KPqxNameClashCollector::GetSwitch(int pIndex) const
{
    return pIndex >= 0 && pIndex < eSwitchCount && mSwitches[pIndex];
}

bool KPqxNameClashCollector::Test(KPqxNode *pNode)
{
    // The walk lists a node's children before its test and visits them next: the slots their
    // names look up in the index of nodes are asked for now, while this node is checked.
    if (const KPqxArray<KPqxNode *> *lChildren = pNode->ListedChildren(false))
        for (int i = 0; i < lChildren->GetCount(); ++i)
            mNodes.mNames.Prefetch(NameClashNameOf((*lChildren)[i]));
    bool lClashed = CheckNode(pNode);
    // The default attribute, when it is a geometry.
    if (KPqxGeometry *lGeometry = pNode->GetGeometry()) {
        KPqxLayerContainer &lLayers = *lGeometry;
        // Each check is called to the left of the OR so that it runs even after an earlier clash;
        // otherwise its objects would be missing from the seen lists and later nodes would not be
        // compared with them.
        lClashed = CheckMaterials(lLayers, pNode) || lClashed;
        lClashed = CheckTextures(lLayers, false) || lClashed;
        lClashed = CheckTextures(lLayers, true) || lClashed;
    }
    return lClashed;
}

bool KPqxNameClashCollector::CheckNode(KPqxNode *pNode)
{
    const char *lName = NameClashNameOf(pNode);
    if (!mSwitches[eNodes]) {
        mNodes.NoteSeen(pNode, lName, true);
        return false;
    }
    const KPqxNode *lRoot = mScene ? mScene->GetRootNode() : nullptr;
    const bool lInScene = lRoot && lRoot->FindChild(lName, true, false);
    // NoteSeen is called first so that a node found in the scene is still recorded.
    const bool lClashed = mNodes.NoteSeen(pNode, lName) || lInScene;
    if (lClashed)
        mNodes.mClashing.Add(pNode);
    return lClashed;
}

bool KPqxNameClashCollector::CheckMaterials(KPqxLayerContainer &pAttribute, KPqxNode *pNode)
{
    // One note for the whole check: after a clash, later materials compare with the scene only.
    bool lClashed = false;
    for (int l = 0; l < pAttribute.GetLayerCount(); ++l) {
        const KPqxLayer *lLayer = pAttribute.GetLayer(l);
        const KPqxLayerElementMaterial *lElement = lLayer ? lLayer->GetMaterials() : nullptr;
        if (!lElement || lElement->GetReferenceMode() == KPqxLayerElement::eINDEX)
            continue;
        // The element only decides whether this layer counts; the materials themselves come from
        // the node's own list.
        for (int m = 0; m < pNode->GetMaterialCount(); ++m)
            if (KPqxSurfaceMaterial *lMaterial = pNode->GetMaterial(m))
                NameClashCheckObject(mMaterials, lMaterial, mSwitches[eMaterials], mScene, lClashed);
    }
    return lClashed;
}

bool KPqxNameClashCollector::CheckTextures(KPqxLayerContainer &pAttribute, bool pClips)
{
    return NameClashForTextureElements(pAttribute, [this, pClips](KPqxLayerElementTexture &pElement) {
        // The note starts afresh for each texture element, unlike the one in CheckMaterials, which
        // spans all layers: after a clash in one element, the textures of the next are again
        // compared with those seen before.
        bool lClashed = false;
        KPqxLayerElementArrayTemplate<KPqxTexture *> &lTextures = pElement.GetDirectArray();
        for (int i = 0; i < lTextures.GetCount(); ++i) {
            KPqxTexture *lTexture = lTextures.GetAt(i);
            if (!lTexture)
                continue;
            if (!pClips)
                NameClashCheckObject(mTextures, lTexture, mSwitches[eTextures], mScene, lClashed);
            else if (KPqxVideo *lClip = lTexture->RootProperty.GetSrcObject<KPqxVideo>(0))
                NameClashCheckObject(mVideos, lClip, mSwitches[eVideos], mScene, lClashed);
        }
        return lClashed;
    });
}

bool KPqxNameClashCollector::CheckName(const char *pName)
{
    if (!pName || !mSwitches[eGenericNodes])
        return false;
    // The scene is searched first and the first match ends the call, so one call adds at most one
    // generic node to the clashing list. A null scene skips the loop.
    for (int i = 0; mScene && i < mScene->GetGenericNodeCount(); ++i) {
        KPqxGenericNode *lGeneric = mScene->GetGenericNode(i);
        if (lGeneric && std::strcmp(NameClashNameOf(lGeneric), pName) == 0) {
            mGenericNodesClashing.Add(lGeneric);
            return true;
        }
    }
    // These names are read at the time of the call, whereas Lists looks names up in copies made
    // when an object was met: a generic node renamed since is matched by its new name.
    for (int i = 0; i < mGenericNodesSeen.GetCount(); ++i) {
        KPqxGenericNode *lGeneric = mGenericNodesSeen[i];
        if (lGeneric && std::strcmp(NameClashNameOf(lGeneric), pName) == 0) {
            mGenericNodesClashing.Add(lGeneric);
            return true;
        }
    }
    return false;
}

} // namespace pqxsdk_2012_0
