// The version-7 writer's collapse of outside documents: for the time of one write, the objects
// the written document instances from other documents, with what they reach and their shading
// implementations, become members of proxy documents below a sub-document "Externals" of the
// written document, so that the file holds them; afterwards each goes back to its own document
// and the proxies end.
#include "writers/KPqxWriterPqx7.h"

#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "core/memory/KPqxArray.h"
#include "core/properties/KPqxProperty.h"
#include "geometry/KPqxImplementation.h"
#include "system/KPqxParallelRanges.h"
#include "writers/KPqxObjectWalk.h"
#include "writers/KPqxWriterPqx7State.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

constexpr const char *cPqx7ExternalsName = "Externals";

/// One collapse over the writer's state: its maps and the externals document.
class Pqx7Collapse
{
public:
    explicit Pqx7Collapse(KPqxWriterPqx7State &pState)
        : mState(pState)
    {
    }

    bool CollapseDocument(KPqxDocument *pDocument)
    {
        // The count is read again each turn: moving a tree may take members out of the document.
        for (int i = 0; i < pDocument->GetMemberCount(); ++i) {
            KPqxObject *lMember = pDocument->GetMember(i);
            KPqxObject *lInstanced = lMember->GetReferencedObject();
            if (lInstanced && !KPqxWriterPqx7::IsInsideDocument(lInstanced->GetDocument(), pDocument)) {
                KPqxDocument *lProxy = Proxy(lInstanced->GetDocument());
                if (!lProxy)
                    return false;
                MoveTree(lInstanced, lProxy);
            }
            auto *lInner = KPqxCast<KPqxDocument>(lMember);
            if (lInner && lInner != mState.mExternalsDocument && !CollapseDocument(lInner))
                return false;
        }
        return CollectImplementations(pDocument);
    }

private:
    /// The proxy of the outside document below the externals document, made at its first use
    /// and nested as the outside document is; null when it cannot be made.
    KPqxDocument *Proxy(KPqxDocument *pOutside)
    {
        KPqxDocument *lExternals = mState.mExternalsDocument;
        if (!lExternals || !lExternals->GetDocument() || !pOutside)
            return nullptr;
        if (auto lFound = mState.mExternalDocuments.find(pOutside); lFound != mState.mExternalDocuments.end())
            return lFound->second;
        KPqxDocument *lParent = lExternals;
        if (KPqxDocument *lOuter = pOutside->GetDocument()) {
            lParent = Proxy(lOuter);
            if (!lParent)
                return nullptr;
        }
        KPqxDocument *lProxy = KPqxDocument::Create(lParent, pOutside->GetName());
        if (!lProxy)
            return nullptr;
        mState.mExternalDocuments[pOutside] = lProxy;
        KPqxDocumentInfo *lInfo = lProxy->GetDocumentInfo();
        const KPqxDocumentInfo *lWritten = lExternals->GetDocument()->GetDocumentInfo();
        if (lInfo && lWritten) {
            // The proxy stands in for the written file; its own URLs are kept beside.
            KeepOriginal(*lInfo, lInfo->SrcDocumentUrl, "SrcDocumentUrl");
            KeepOriginal(*lInfo, lInfo->DocumentUrl, "DocumentUrl");
            lInfo->SrcDocumentUrl.Set(lWritten->SrcDocumentUrl.Get());
            lInfo->DocumentUrl.Set(lWritten->DocumentUrl.Get());
        }
        return lProxy;
    }

    static void KeepOriginal(KPqxDocumentInfo &pInfo, const KPqxProperty &pProperty, const char *pName)
    {
        const KString lName = KString("Original_") + pName;
        KPqxProperty lOriginal =
            KPqxProperty::CreateOnObject(&pInfo, pProperty.GetPropertyDataType(), lName.BufferConst(), "");
        lOriginal.CopyValue(pProperty);
    }

    /// Moves the object, what it is instanced from, its sources and its properties' sources,
    /// each first visit in that order, into the target. An object is visited once per
    /// collapse, so cyclic connections end, and a work list stands in for recursion, so long
    /// chains do not exhaust the stack.
    void MoveTree(KPqxObject *pObject, KPqxDocument *pTarget)
    {
        std::vector<KPqxObject *> lWork{pObject};
        std::vector<KPqxObject *> lNext;
        while (!lWork.empty()) {
            KPqxObject *lObject = lWork.back();
            lWork.pop_back();
            if (!mVisited.insert(lObject).second)
                continue;
            KPqxDocument *lHome = lObject->GetDocument();
            if (lHome != pTarget) {
                mState.mMovedObjects.emplace(lObject, lHome);
                lObject->SetDocument(nullptr);
                lObject->SetDocument(pTarget);
            }
            lNext.clear();
            if (KPqxObject *lInstanced = lObject->GetReferencedObject())
                lNext.push_back(lInstanced);
            for (int i = 0; i < lObject->GetSrcObjectCount(); ++i)
                lNext.push_back(lObject->GetSrcObject(i));
            for (KPqxProperty lProperty = lObject->GetFirstProperty(); lProperty.IsValid();
                 lProperty = lObject->GetNextProperty(lProperty))
                for (int i = 0; i < lProperty.GetSrcObjectCount(); ++i)
                    lNext.push_back(lProperty.GetSrcObject(i));
            // Last pushed is taken first: the first child is visited next, as a recursive walk would.
            lWork.insert(lWork.end(), lNext.rbegin(), lNext.rend());
        }
    }

    /// The implementations of the moved objects that live outside the document follow them:
    /// into the proxy of their own document, or below "Externals" for those of no document.
    bool CollectImplementations(KPqxDocument *pDocument)
    {
        std::map<KPqxDocument *, std::vector<KPqxObject *>> lGroups;
        auto lConsider = [&](KPqxObject *pImplementation) {
            if (!pImplementation)
                return;
            KPqxDocument *lHome = pImplementation->GetDocument();
            if (KPqxWriterPqx7::IsInsideDocument(lHome, pDocument))
                return;
            std::vector<KPqxObject *> &lGroup = lGroups[lHome];
            if (std::find(lGroup.begin(), lGroup.end(), pImplementation) == lGroup.end())
                lGroup.push_back(pImplementation);
        };
        for (const auto &[lMoved, lHome] : mState.mMovedObjects) {
            lConsider(lMoved->GetDefaultImplementation());
            for (int i = 0; i < lMoved->GetImplementationCount(); ++i)
                lConsider(lMoved->GetImplementation(i));
        }
        for (const auto &[lHome, lGroup] : lGroups) {
            if (!lHome) {
                for (KPqxObject *lImplementation : lGroup)
                    MoveTree(lImplementation, mState.mExternalsDocument);
                continue;
            }
            KPqxDocument *lProxy = Proxy(lHome);
            if (!lProxy)
                return false;
            // In the order the home document holds them.
            std::vector<KPqxObject *> lOrdered;
            for (int i = 0; i < lHome->GetMemberCount(); ++i) {
                KPqxObject *lMember = lHome->GetMember(i);
                if (lMember->Is(KPqxImplementation::ClassId) &&
                    std::find(lGroup.begin(), lGroup.end(), lMember) != lGroup.end())
                    lOrdered.push_back(lMember);
            }
            for (KPqxObject *lImplementation : lOrdered)
                MoveTree(lImplementation, lProxy);
        }
        return true;
    }

    KPqxWriterPqx7State &mState;
    std::set<const KPqxObject *> mVisited;
};

/// Takes every object out of the documents of the tree that is not one of the proxies: it
/// joined a proxy only because it had no document and followed an object moved there.
void Pqx7ReleaseFollowers(KPqxDocument *pDocument, const std::set<const KPqxDocument *> &pProxies)
{
    std::vector<KPqxDocument *> lWork{pDocument};
    while (!lWork.empty()) {
        KPqxDocument *lDocument = lWork.back();
        lWork.pop_back();
        for (int i = lDocument->GetMemberCount() - 1; i >= 0; --i) {
            KPqxObject *lMember = lDocument->GetMember(i);
            auto *lInner = KPqxCast<KPqxDocument>(lMember);
            if (lInner && pProxies.count(lInner))
                lWork.push_back(lInner);
            else
                lMember->SetDocument(nullptr);
        }
    }
}

} // namespace

bool KPqxWriterPqx7::IsInsideDocument(const KPqxDocument *pDocument, const KPqxDocument *pContainer)
{
    if (!pDocument)
        return false;
    KPqxArray<KPqxDocument *> lChain;
    pDocument->GetPathToRootDocument(lChain);
    return lChain.Find(const_cast<KPqxDocument *>(pContainer)) >= 0;
}

namespace {

bool Pqx7HasInstances(const KPqxDocument &pDocument, std::vector<const KPqxDocument *> &ioMet,
                      KPqxDocumentClasses &ioClasses)
{
    if (pDocument.GetReferencedObject())
        return true;
    const int lMemberCount = pDocument.GetSrcObjectCount();
    auto lMembersList = std::make_unique<KPqxArray<KPqxObject *>>();
    KPqxArray<KPqxObject *> &lMembers = *lMembersList;
    KPqxPqx7SourceObjectsOfClass(pDocument, KPqxObject::ClassId, lMembers);
    const int lCount = lMembers.GetCount();
    // The members are only read here, each into its own slot, so the chunks may run on several
    // threads. Each chunk notes where its first member that cannot be read, or that is an
    // instance, is (the count when none is).
    std::vector<KPqxMemberFacts> lMemberFacts(static_cast<size_t>(lCount));
    std::vector<int> lStops(size_t((lCount + kPqxMemberChunk - 1) / kPqxMemberChunk), lCount);
    KPqxForEachChunk(lCount, kPqxMemberChunk, [&](int pBegin, int pEnd) {
        for (int i = pBegin; i < pEnd; ++i) {
            KPqxPrefetchAhead(lMembers, i);
            const KPqxObject *lMember = lMembers[i];
            // A member that cannot be read is left to the full walks.
            if (!lMember || lMember->GetReferencedObject()) {
                lStops[size_t(pBegin / kPqxMemberChunk)] = i;
                return;
            }
            lMemberFacts[size_t(i)] = {lMember->GetClassId(), lMember->GetRuntimeClassId(), lMember->GetAllObjectFlags()};
        }
    });
    const int lStop = lStops.empty() ? lCount : *std::min_element(lStops.begin(), lStops.end());
    // In the members' order up to the stop, as one walk over them meets them: each runtime
    // class once, and the sub-documents walked in turn. Members mostly come in runs of one
    // class, so a class is looked at only where a run begins.
    std::vector<KPqxClassId> lClasses;
    KPqxClassId lLast, lLastStatic;
    bool lLastIsDocument = false;
    for (int i = 0; i < lStop; ++i) {
        const KPqxMemberFacts &lMember = lMemberFacts[size_t(i)];
        if (lMember.mRuntimeClass != lLast) {
            lLast = lMember.mRuntimeClass;
            if (std::find(lClasses.begin(), lClasses.end(), lLast) == lClasses.end())
                lClasses.push_back(lLast);
        }
        if (lMember.mClass != lLastStatic) {
            lLastStatic = lMember.mClass;
            lLastIsDocument = lLastStatic.Is(KPqxDocument::ClassId);
        }
        if (!lLastIsDocument)
            continue;
        const auto *lInner = static_cast<const KPqxDocument *>(lMembers[i]);
        if (std::find(ioMet.begin(), ioMet.end(), lInner) == ioMet.end()) {
            ioMet.push_back(lInner);
            if (Pqx7HasInstances(*lInner, ioMet, ioClasses))
                return true;
        }
    }
    if (lStop < lCount)
        return true;
    ioClasses.Keep(pDocument, lMemberCount, std::move(lClasses), std::move(lMembersList), std::move(lMemberFacts));
    return false;
}

} // namespace

bool KPqxWriterPqx7::HasInstances(const KPqxDocument &pDocument, KPqxDocumentClasses &ioClasses)
{
    std::vector<const KPqxDocument *> lMet{&pDocument};
    return Pqx7HasInstances(pDocument, lMet, ioClasses);
}

bool KPqxWriterPqx7::CollapseExternals()
{
    KPqxWriterPqx7State &s = *mState;
    if (!s.mDocument || s.mExternalsDocument)
        return false;
    // Without instances no object is outside: nothing would move.
    if (!s.mHasInstances)
        return true;
    s.mExternalsDocument = KPqxDocument::Create(s.mDocument, cPqx7ExternalsName);
    if (!s.mExternalsDocument)
        return false;
    const bool lCollapsed = Pqx7Collapse(s).CollapseDocument(s.mDocument);
    if (s.mMovedObjects.empty())
        RestoreExternals();
    return lCollapsed;
}

void KPqxWriterPqx7::RestoreExternals()
{
    KPqxWriterPqx7State &s = *mState;
    // Objects of no document leave last: while they still are in a proxy, putting an object
    // back into its document cannot take them along as its sources of no document.
    for (const bool lWithHome : {true, false})
        for (const auto &[lObject, lHome] : s.mMovedObjects)
            if ((lHome != nullptr) == lWithHome) {
                lObject->SetDocument(nullptr);
                if (lHome)
                    lObject->SetDocument(lHome);
            }
    s.mMovedObjects.clear();
    if (s.mExternalsDocument) {
        std::set<const KPqxDocument *> lProxies;
        for (const auto &[lOutside, lProxy] : s.mExternalDocuments)
            lProxies.insert(lProxy);
        // Only the proxies end with the externals document; nothing else it still holds does.
        Pqx7ReleaseFollowers(s.mExternalsDocument, lProxies);
        s.mExternalsDocument->Destroy(true);
        s.mExternalsDocument = nullptr;
    }
    s.mExternalDocuments.clear();
}

} // namespace pqxsdk_2012_0
