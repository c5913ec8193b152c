// What the document's objects reference in other documents and are referenced by, and the
// videos its file references need before it is written.
#include "core/documents/KPqxDocument.h"
#include "core/manager/KPqxClassSet.h"

#include "core/memory/KPqxArray.h"
#include "core/properties/KPqxPropertyPage.h"
#include "geometry/KPqxFileTexture.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNodeAttributes.h"
#include "scene/KPqxVideo.h"
#include "system/KPqxFileName.h"

namespace pqxsdk_2012_0 {

namespace {

/// Appends the item unless it is null or already there.
template <typename T>
void AppendIfAbsent(KPqxArray<T *> &pArray, T *pItem)
{
    if (pItem && pArray.Find(pItem) < 0)
        pArray.Add(pItem);
}

template <typename T>
void MergeIfAbsent(KPqxArray<T *> &pArray, const KPqxArray<T *> &pOther)
{
    for (int i = 0; i < pOther.GetCount(); ++i)
        AppendIfAbsent(pArray, pOther[i]);
}

/// The member when it is a document not met yet, which it then is.
const KPqxDocument *UnmetDocument(const KPqxObject *pMember, KPqxArray<const KPqxDocument *> &pMet)
{
    const KPqxDocument *lDocument = KPqxCast<KPqxDocument>(pMember);
    if (!lDocument || pMet.Find(lDocument) >= 0)
        return nullptr;
    pMet.Add(lDocument);
    return lDocument;
}

} // namespace

int KPqxDocument::GetReferencingDocuments(KPqxArray<KPqxDocument *> &pDocuments) const
{
    KPqxArray<const KPqxDocument *> lMet;
    lMet.Add(this);
    return CollectReferencingDocuments(pDocuments, lMet);
}

int KPqxDocument::CollectReferencingDocuments(KPqxArray<KPqxDocument *> &pDocuments,
                                              KPqxArray<const KPqxDocument *> &pMet) const
{
    pDocuments.Clear();
    const int lCount = GetMemberCount();
    for (int i = 0; i < lCount; ++i) {
        const KPqxObject *lMember = GetMember(i);
        for (int r = 0; r < lMember->GetReferencingObjectCount(); ++r)
            if (const KPqxObject *lReferencing = lMember->GetReferencingObject(r))
                AppendIfAbsent(pDocuments, lReferencing->GetDocument());
        if (const KPqxDocument *lInner = UnmetDocument(lMember, pMet)) {
            KPqxArray<KPqxDocument *> lInnerDocuments;
            lInner->CollectReferencingDocuments(lInnerDocuments, pMet);
            MergeIfAbsent(pDocuments, lInnerDocuments);
        }
    }
    for (int r = 0; r < GetReferencingObjectCount(); ++r)
        if (const KPqxObject *lReferencing = GetReferencingObject(r))
            if (KPqxDocument *lDocument = lReferencing->GetDocument(); lDocument != this)
                AppendIfAbsent(pDocuments, lDocument);
    return pDocuments.GetCount();
}

int KPqxDocument::GetReferencedDocuments(KPqxArray<KPqxDocument *> &pDocuments) const
{
    KPqxArray<const KPqxDocument *> lMet;
    lMet.Add(this);
    return CollectReferencedDocuments(pDocuments, lMet);
}

int KPqxDocument::CollectReferencedDocuments(KPqxArray<KPqxDocument *> &pDocuments,
                                             KPqxArray<const KPqxDocument *> &pMet) const
{
    pDocuments.Clear();
    const int lCount = GetMemberCount();
    for (int i = 0; i < lCount; ++i) {
        const KPqxObject *lMember = GetMember(i);
        if (const KPqxObject *lReferenced = lMember->GetReferencedObject())
            AppendIfAbsent(pDocuments, lReferenced->GetDocument());
        if (const KPqxDocument *lInner = UnmetDocument(lMember, pMet)) {
            KPqxArray<KPqxDocument *> lInnerDocuments;
            lInner->CollectReferencedDocuments(lInnerDocuments, pMet);
            MergeIfAbsent(pDocuments, lInnerDocuments);
        }
    }
    if (const KPqxObject *lReferenced = GetReferencedObject())
        AppendIfAbsent(pDocuments, lReferenced->GetDocument());
    return pDocuments.GetCount();
}

int KPqxDocument::GetReferencingObjects(const KPqxDocument *pFrom, KPqxArray<KPqxObject *> &pObjects) const
{
    pObjects.Clear();
    if (!pFrom)
        return 0;
    KPqxArray<const KPqxDocument *> lMet;
    lMet.Add(pFrom);
    CollectReferencingObjects(pFrom, pObjects, lMet);
    return pObjects.GetCount();
}

void KPqxDocument::CollectReferencingObjects(const KPqxDocument *pFrom, KPqxArray<KPqxObject *> &pObjects,
                                             KPqxArray<const KPqxDocument *> &pMet) const
{
    const int lCount = pFrom->GetMemberCount();
    for (int i = 0; i < lCount; ++i) {
        KPqxObject *lMember = pFrom->GetMember(i);
        const KPqxObject *lReferenced = lMember->GetReferencedObject();
        if (lReferenced && lReferenced->GetDocument() == this)
            AppendIfAbsent(pObjects, lMember);
        if (const KPqxDocument *lInner = UnmetDocument(lMember, pMet))
            CollectReferencingObjects(lInner, pObjects, pMet);
    }
    for (int r = 0; r < GetReferencingObjectCount(); ++r)
        if (KPqxObject *lReferencing = GetReferencingObject(r); lReferencing && lReferencing->GetDocument() == pFrom)
            AppendIfAbsent(pObjects, lReferencing);
}

int KPqxDocument::GetReferencedObjects(const KPqxDocument *pTo, KPqxArray<KPqxObject *> &pObjects) const
{
    pObjects.Clear();
    if (!pTo)
        return 0;
    KPqxArray<const KPqxDocument *> lMet;
    lMet.Add(this);
    CollectReferencedObjects(pTo, pObjects, lMet);
    return pObjects.GetCount();
}

void KPqxDocument::CollectReferencedObjects(const KPqxDocument *pTo, KPqxArray<KPqxObject *> &pObjects,
                                            KPqxArray<const KPqxDocument *> &pMet) const
{
    const int lCount = GetMemberCount();
    for (int i = 0; i < lCount; ++i) {
        const KPqxObject *lMember = GetMember(i);
        if (KPqxObject *lReferenced = lMember->GetReferencedObject(); lReferenced && lReferenced->GetDocument() == pTo)
            AppendIfAbsent(pObjects, lReferenced);
        if (const KPqxDocument *lInner = UnmetDocument(lMember, pMet))
            lInner->CollectReferencedObjects(pTo, pObjects, pMet);
    }
    if (KPqxObject *lReferenced = GetReferencedObject(); lReferenced && lReferenced->GetDocument() == pTo)
        AppendIfAbsent(pObjects, lReferenced);
}

// ----- videos -----

void KPqxDocument::CreateVideosForFiles()
{
    const int lTextureCount = RootProperty.GetSrcObjectCount<KPqxFileTexture>();
    for (int i = 0; i < lTextureCount; ++i) {
        KPqxFileTexture *lTexture = RootProperty.GetSrcObject<KPqxFileTexture>(i);
        if (lTexture->IsReferencing())
            continue;
        const KString lFileName = lTexture->GetFileName();
        const KString lRelativeFileName = lTexture->GetRelativeFileName();
        const KString lMediaName = lTexture->GetMediaName();
        if ((lFileName.IsEmpty() && lRelativeFileName.IsEmpty() && lMediaName.IsEmpty()) ||
            lTexture->RootProperty.GetSrcObjectCount<KPqxVideo>() > 0)
            continue;
        const char *lVideoName = lMediaName.IsEmpty() ? lTexture->GetName() : lMediaName.BufferConst();
        if (KPqxVideo *lVideo = KPqxVideo::Create(mManager, lVideoName)) {
            lVideo->SetFileName(lFileName.BufferConst());
            lVideo->SetRelativeFileName(lRelativeFileName.BufferConst());
            lTexture->RootProperty.ConnectSrcObject(lVideo);
        }
    }
    // Only nodes with a light get a video: while no light exists, no node is visited.
    if (!KPqxClassSet::AnyInstanceOf(KPqxLight::ClassId))
        return;
    // The nodes are looked up at once, and each node's memory is asked for a few places ahead:
    // the nodes of a large hierarchy are each read only a little.
    KPqxArray<KPqxObject *> lNodes;
    if (const KPqxPropertyPage *lPage = RootProperty.GetHandle().GetPage())
        lPage->GetSrcOwnersOfClass(RootProperty.GetHandle().GetId(), KPqxNode::ClassId, lNodes);
    constexpr int cAhead = 8;
    constexpr int cPageAhead = 4;
    for (int i = 0; i < lNodes.GetCount(); ++i) {
        if (const KPqxObject *lAhead = i + cAhead < lNodes.GetCount() ? lNodes[i + cAhead] : nullptr) {
            __builtin_prefetch(&lAhead->RootProperty);
            static_cast<const KPqxNode *>(lAhead)->PrefetchForWalk();
        }
        // Then the page, whose record the node's reference and its attributes are read from.
        if (const KPqxObject *lAhead = i + cPageAhead < lNodes.GetCount() ? lNodes[i + cPageAhead] : nullptr)
            __builtin_prefetch(lAhead->RootProperty.GetHandle().GetPage());
        // A source that cannot be reported is listed as null.
        auto *lNode = static_cast<KPqxNode *>(lNodes[i]);
        if (!lNode)
            continue;
        const KPqxLight *lLight = lNode->IsReferencing() ? nullptr : lNode->GetLight();
        if (!lLight || lLight->IsReferencing() || lNode->RootProperty.GetSrcObjectCount<KPqxVideo>() > 0)
            continue;
        const KString lFileName = lLight->FileName.Get();
        if (lFileName.IsEmpty())
            continue;
        const KString lVideoName = KPqxGetFileName(lFileName.BufferConst(), true);
        if (KPqxVideo *lVideo = KPqxVideo::Create(mManager, lVideoName.BufferConst())) {
            lVideo->SetFileName(lFileName.BufferConst());
            lNode->RootProperty.ConnectSrcObject(lVideo);
        }
    }
}

} // namespace pqxsdk_2012_0
