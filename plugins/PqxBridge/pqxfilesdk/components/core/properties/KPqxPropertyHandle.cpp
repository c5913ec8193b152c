// The handle's operations: each handed to the page with the handle's id.
#include "core/properties/KPqxPropertyHandle.h"

#include "core/memory/KPqxRecordPool.h"
#include "core/properties/KPqxPropertyPage.h"

namespace pqxsdk_2012_0 {

namespace {

// Pages made through handles, one per object among them.
constinit KPqxRecordPool s_cPagePool(sizeof(KPqxPropertyPage));

// Id 0 is the root of every page. If the pool gave no page the handle still has id 0, and IsValid
// is false because of the null page.
KPqxPropertyHandle RootOf(KPqxPropertyPage *pPage)
{
    return KPqxPropertyHandle(pPage, 0);
}

} // namespace

KPqxPropertyHandle KPqxPropertyHandle::Create()
{
    return RootOf(s_cPagePool.New<KPqxPropertyPage>(nullptr));
}

KPqxPropertyHandle KPqxPropertyHandle::Create(const KPqxPropertyHandle &pTemplate)
{
    return RootOf(s_cPagePool.New<KPqxPropertyPage>(pTemplate.mPage));
}

KPqxPropertyHandle KPqxPropertyHandle::Create(const char *pName, EPqxType pType)
{
    return RootOf(s_cPagePool.New<KPqxPropertyPage>(pName, pType));
}

KPqxPropertyHandle KPqxPropertyHandle::Create(const char *pName, const KPqxPropertyHandle &pDataType)
{
    return RootOf(s_cPagePool.New<KPqxPropertyPage>(pName, pDataType.mPage));
}

// The new entry is added on this handle's page under its id. The data type is not checked here, so
// an empty handle passes a null type page on.
KPqxPropertyHandle KPqxPropertyHandle::Add(const char *pName, const KPqxPropertyHandle &pDataType) const
{
    if (!mPage)
        return KPqxPropertyHandle();
    const int lId = mPage->Add(mId, pName, pDataType.mPage);
    // Any negative id becomes an empty handle, because IsValid itself rejects only -1.
    return lId < 0 ? KPqxPropertyHandle() : KPqxPropertyHandle(mPage, lId);
}

KPqxPropertyHandle KPqxPropertyHandle::Add(const char *pName, const KPqxPropertyHandle &pDataType, uint32_t pFlags,
                                           bool pNamePooled) const
{
    if (!mPage)
        return KPqxPropertyHandle();
    const int lId = mPage->Add(mId, pName, pDataType.mPage, pFlags, pNamePooled);
    return lId < 0 ? KPqxPropertyHandle() : KPqxPropertyHandle(mPage, lId);
}

// Ends either a whole page or one entry, depending on the id. Only this handle is reset; copies of
// it keep the old page and id.
bool KPqxPropertyHandle::Destroy()
{
    if (!mPage)
        return false;
    if (mId == 0) {
        // The page came from the pool and has to go back through it; a plain delete would not
        // match how it was made.
        s_cPagePool.Delete(mPage);
        *this = KPqxPropertyHandle();
        return true;
    }
    // The first page of the chain that holds the id itself gives it up.
    const KPqxPropertyPage *lHolder = nullptr;
    // The lookup also reports which page of the chain holds the id. An id that no page holds
    // leaves the handle as it was and gives false.
    if (!mPage->GetEntry(mId, &lHolder))
        return false;
    // The holder may be a template further up, in which case the entry is taken from the template
    // itself and not merely from this page. GetEntry hands the holder out as const, hence the
    // cast.
    const_cast<KPqxPropertyPage *>(lHolder)->LocalEntry(mId, true);
    *this = KPqxPropertyHandle();
    return true;
}

// Only ending a whole page needs the mark, so an entry or an empty handle takes the ordinary way.
bool KPqxPropertyHandle::DestroyUnderClassStateLock()
{
    if (!mPage || mId != 0)
        return Destroy();
    // Has to come before Destroy, since the page no longer exists afterwards.
    mPage->SetClassStateLockHeld();
    return Destroy();
}

bool KPqxPropertyHandle::PushToTemplate() const
{
    if (!mPage || mId != 0)
        return false;
    mPage->PushToTemplate();
    return true;
}

// The owner belongs to the page, not to the entry: setting it through a handle to any id changes
// it for all handles on that page.
void KPqxPropertyHandle::SetPqxObject(KPqxObject *pObject) const
{
    if (mPage)
        mPage->SetOwner(pObject);
}

KPqxObject *KPqxPropertyHandle::GetPqxObject() const
{
    return mPage ? mPage->GetOwner() : nullptr;
}

// The referenced object is the owner of the template page. A page with a template that has no
// owner therefore gives false, and GetReferencedObject gives null.
bool KPqxPropertyHandle::HasReferencedObject() const
{
    return mPage && mPage->GetTemplate() && mPage->GetTemplate()->GetOwner();
}

KPqxObject *KPqxPropertyHandle::GetReferencedObject() const
{
    return mPage && mPage->GetTemplate() ? mPage->GetTemplate()->GetOwner() : nullptr;
}

// Counts instance pages, whether or not they have an owner. GetReferencingObject can thus give
// null for an index below this count, and callers must test for it.
int KPqxPropertyHandle::GetReferencingObjectCount() const
{
    return mPage ? mPage->GetInstanceCount() : 0;
}

KPqxObject *KPqxPropertyHandle::GetReferencingObject(int pIndex) const
{
    const KPqxPropertyPage *lInstance = mPage ? mPage->GetInstance(pIndex) : nullptr;
    return lInstance ? lInstance->GetOwner() : nullptr;
}

bool KPqxPropertyHandle::IsReferenced() const
{
    return mPage && mPage->GetInstanceCount() > 0;
}

namespace {

// Guards against a null page only. An id of -1 is passed on, giving a handle that keeps its page
// but is not valid. Such a handle differs from a default one under ==, so test the end of a walk
// with IsValid.
KPqxPropertyHandle On(KPqxPropertyPage *pPage, int pId)
{
    return pPage ? KPqxPropertyHandle(pPage, pId) : KPqxPropertyHandle();
}

} // namespace

KPqxPropertyHandle KPqxPropertyHandle::GetParent() const
{
    return mPage ? On(mPage, mPage->ParentId(mId)) : KPqxPropertyHandle();
}

KPqxPropertyHandle KPqxPropertyHandle::GetChild() const
{
    return mPage ? On(mPage, mPage->FirstChildId(mId)) : KPqxPropertyHandle();
}

KPqxPropertyHandle KPqxPropertyHandle::GetSibling() const
{
    return mPage ? On(mPage, mPage->NextSiblingId(mId)) : KPqxPropertyHandle();
}

KPqxPropertyHandle KPqxPropertyHandle::GetFirstDescendent() const
{
    return mPage ? On(mPage, mPage->FirstDescendantId(mId)) : KPqxPropertyHandle();
}

// Call this on the current entry with the same ancestor each time, starting from
// GetFirstDescendent. Only the ancestor's id is used and its page is not compared, so both handles
// must be on one page.
KPqxPropertyHandle KPqxPropertyHandle::GetNextDescendent(const KPqxPropertyHandle &pAncestor) const
{
    return mPage ? On(mPage, mPage->NextDescendantId(pAncestor.mId, mId)) : KPqxPropertyHandle();
}

bool KPqxPropertyHandle::IsChildOf(const KPqxPropertyHandle &pParent) const
{
    // Ids mean something only within their page: entry 3 of one page is unrelated to entry 3 of
    // another, so the pages are compared first.
    return mPage && mPage == pParent.mPage && mPage->IsChildOf(mId, pParent.mId);
}

bool KPqxPropertyHandle::IsDescendentOf(const KPqxPropertyHandle &pAncestor) const
{
    return mPage && mPage == pAncestor.mPage && mPage->IsDescendantOf(mId, pAncestor.mId);
}

KString KPqxPropertyHandle::GetName() const
{
    return mPage ? mPage->GetName(mId) : KString();
}

KString KPqxPropertyHandle::GetLabel() const
{
    return mPage ? mPage->GetLabel(mId) : KString();
}

bool KPqxPropertyHandle::SetLabel(const char *pLabel) const
{
    return mPage && mPage->SetLabel(mId, pLabel);
}

EPqxType KPqxPropertyHandle::GetType() const
{
    return mPage ? mPage->GetType(mId) : ePqxUndefined;
}

KPqxPropertyHandle KPqxPropertyHandle::GetDataType() const
{
    // A data type is a page of its own, and the handle to its root, id 0, stands for it.
    KPqxPropertyPage *lType = mPage ? mPage->GetDataType(mId) : nullptr;
    return lType ? KPqxPropertyHandle(lType, 0) : KPqxPropertyHandle();
}

void *KPqxPropertyHandle::GetUserPointer() const
{
    return mPage ? mPage->GetUserPointer(mId) : nullptr;
}

bool KPqxPropertyHandle::SetUserPointer(void *pPointer) const
{
    return mPage && mPage->SetUserPointer(mId, pPointer);
}

int KPqxPropertyHandle::GetUserTag() const
{
    // The answer without a page is 0, which a stored tag may also be; use IsValid where the
    // difference matters.
    return mPage ? mPage->GetTag(mId) : 0;
}

bool KPqxPropertyHandle::SetUserTag(int pTag) const
{
    return mPage && mPage->SetTag(mId, pTag);
}

uint32_t KPqxPropertyHandle::GetFlags() const
{
    return mPage ? mPage->GetFlags(mId) : 0;
}

bool KPqxPropertyHandle::GetFlagsInherited(uint32_t pBits, bool pAcrossChain) const
{
    // Without a page the answer is true, unlike the other yes-or-no queries of the handle.
    return mPage ? mPage->GetFlagsInherited(pBits, pAcrossChain, mId) != 0 : true;
}

bool KPqxPropertyHandle::SetFlags(uint32_t pBits, bool pValue) const
{
    return mPage && mPage->SetFlags(mId, pBits, pValue, true);
}

bool KPqxPropertyHandle::ModifyFlags(uint32_t pMask, uint32_t pBits) const
{
    return mPage && mPage->ModifyFlags(mId, pMask, pBits);
}

bool KPqxPropertyHandle::SetFlagsInherited(uint32_t pBits, int pMode) const
{
    return mPage && mPage->SetFlagsInherited(pMode, pBits, mId);
}

int KPqxPropertyHandle::AddEnumValue(const char *pText) const
{
    // The failure answer is -1 because 0 could be taken for the index of a first value.
    return mPage ? mPage->AddEnumValue(mId, pText) : -1;
}

void KPqxPropertyHandle::InsertEnumValue(int pIndex, const char *pText) const
{
    if (mPage)
        mPage->InsertEnumValue(mId, pIndex, pText);
}

int KPqxPropertyHandle::GetEnumCount() const
{
    return mPage ? mPage->GetEnumCount(mId) : 0;
}

void KPqxPropertyHandle::SetEnumValue(int pIndex, const char *pText) const
{
    if (mPage)
        mPage->SetEnumValue(mId, pIndex, pText);
}

void KPqxPropertyHandle::RemoveEnumValue(int pIndex) const
{
    if (mPage)
        mPage->RemoveEnumValue(mId, pIndex);
}

KString KPqxPropertyHandle::GetEnumValue(int pIndex) const
{
    // Without a page the string is built from a null pointer, so this relies on KString accepting
    // one.
    return KString(mPage ? mPage->GetEnumValue(mId, pIndex) : nullptr);
}

void KPqxPropertyHandle::BeginNameIndex() const
{
    if (mPage)
        mPage->BuildNameIndex();
}

void KPqxPropertyHandle::EndNameIndex() const
{
    // Stops the count from going below zero when there is no use left to drop.
    if (!mPage || mPage->GetNameIndexUseCount() == 0)
        return;
    // A count of 2 falls to 1 and the index stays; a count of 1 falls to 0 and the index is
    // cleared.
    mPage->SetNameIndexUseCount(mPage->GetNameIndexUseCount() - 1);
    if (mPage->GetNameIndexUseCount() == 0)
        mPage->ClearNameIndex();
}

void KPqxPropertyHandle::KeepNameIndex() const
{
    if (mPage)
        mPage->KeepNameIndex();
}

KPqxPropertyHandle KPqxPropertyHandle::Find(const char *pName, bool pCaseSensitive) const
{
    return mPage ? On(mPage, mPage->Find(mId, pName, nullptr, pCaseSensitive)) : KPqxPropertyHandle();
}

KPqxPropertyHandle KPqxPropertyHandle::Find(const char *pName, const KPqxPropertyHandle &pDataType,
                                            bool pCaseSensitive) const
{
    // An empty data type handle passes a null page, which makes this the same search as the
    // overload without a type.
    return mPage ? On(mPage, mPage->Find(mId, pName, pDataType.mPage, pCaseSensitive)) : KPqxPropertyHandle();
}

KPqxPropertyHandle KPqxPropertyHandle::FindHierarchical(const char *pPath, const char *pSeparators,
                                                        bool pCaseSensitive) const
{
    // The page takes the case flag before the separators, the reverse of the order in this
    // signature.
    return mPage ? On(mPage, mPage->FindHierarchical(mId, pPath, nullptr, pCaseSensitive, pSeparators))
                 : KPqxPropertyHandle();
}

KPqxPropertyHandle KPqxPropertyHandle::FindHierarchical(const char *pPath, const KPqxPropertyHandle &pDataType,
                                                        const char *pSeparators, bool pCaseSensitive) const
{
    return mPage ? On(mPage, mPage->FindHierarchical(mId, pPath, pDataType.mPage, pCaseSensitive, pSeparators))
                 : KPqxPropertyHandle();
}

// Goes straight to the page: the handle neither asks nor tells the owners, which is done by
// KPqxProperty's Connect. The type is also passed as given, so the default 0 arrives as 0 and not
// as the 6 that CompletedType would make of it.
bool KPqxPropertyHandle::ConnectSrc(const KPqxPropertyHandle &pOther, int pType) const
{
    return mPage && pOther.IsValid() && mPage->ConnectSrc(mId, pOther.mPage, pOther.mId, pType);
}

bool KPqxPropertyHandle::ConnectDst(const KPqxPropertyHandle &pOther, int pType) const
{
    return mPage && pOther.IsValid() && mPage->ConnectDst(mId, pOther.mPage, pOther.mId, pType);
}

bool KPqxPropertyHandle::DisconnectSrc(const KPqxPropertyHandle &pOther) const
{
    return mPage && pOther.IsValid() && mPage->DisconnectSrc(mId, pOther.mPage, pOther.mId);
}

bool KPqxPropertyHandle::DisconnectDst(const KPqxPropertyHandle &pOther) const
{
    return mPage && pOther.IsValid() && mPage->DisconnectDst(mId, pOther.mPage, pOther.mId);
}

bool KPqxPropertyHandle::IsConnectedSrc(const KPqxPropertyHandle &pOther) const
{
    return mPage && pOther.IsValid() && mPage->IsConnectedSrc(mId, pOther.mPage, pOther.mId);
}

bool KPqxPropertyHandle::IsConnectedDst(const KPqxPropertyHandle &pOther) const
{
    return mPage && pOther.IsValid() && mPage->IsConnectedDst(mId, pOther.mPage, pOther.mId);
}

bool KPqxPropertyHandle::HasConnections() const
{
    return mPage && mPage->HasConnections(mId);
}

int KPqxPropertyHandle::GetSrcCount(KPqxCriteria *pCriteria) const
{
    return mPage ? mPage->GetSrcCount(mId, pCriteria) : 0;
}

// The page fills in both the page and the id of the match, since the other end of a connection may
// lie on a different page than this one.
KPqxPropertyHandle KPqxPropertyHandle::GetSrc(KPqxCriteria *pCriteria, int pIndex) const
{
    KPqxPropertyPage *lPage = nullptr;
    int lId = -1;
    // && binds tighter than ?:, so the two locals are read only after the page has reported a
    // match.
    return mPage && mPage->GetSrc(mId, pIndex, pCriteria, &lPage, &lId) ? KPqxPropertyHandle(lPage, lId)
                                                                         : KPqxPropertyHandle();
}

int KPqxPropertyHandle::GetDstCount(KPqxCriteria *pCriteria) const
{
    return mPage ? mPage->GetDstCount(mId, pCriteria) : 0;
}

KPqxPropertyHandle KPqxPropertyHandle::GetDst(KPqxCriteria *pCriteria, int pIndex) const
{
    KPqxPropertyPage *lPage = nullptr;
    int lId = -1;
    return mPage && mPage->GetDst(mId, pIndex, pCriteria, &lPage, &lId) ? KPqxPropertyHandle(lPage, lId)
                                                                         : KPqxPropertyHandle();
}

int KPqxPropertyHandle::GetSrcCountOfClass(const KPqxClassId &pClassId) const
{
    return mPage ? mPage->GetSrcCountOfClass(mId, pClassId) : 0;
}

KPqxPropertyHandle KPqxPropertyHandle::GetSrcOfClass(const KPqxClassId &pClassId, int pIndex) const
{
    KPqxPropertyPage *lPage = nullptr;
    int lId = -1;
    return mPage && mPage->GetSrcOfClass(mId, pIndex, pClassId, &lPage, &lId) ? KPqxPropertyHandle(lPage, lId)
                                                                                : KPqxPropertyHandle();
}

int KPqxPropertyHandle::GetDstCountOfClass(const KPqxClassId &pClassId) const
{
    return mPage ? mPage->GetDstCountOfClass(mId, pClassId) : 0;
}

KPqxPropertyHandle KPqxPropertyHandle::GetDstOfClass(const KPqxClassId &pClassId, int pIndex) const
{
    KPqxPropertyPage *lPage = nullptr;
    int lId = -1;
    return mPage && mPage->GetDstOfClass(mId, pIndex, pClassId, &lPage, &lId) ? KPqxPropertyHandle(lPage, lId)
                                                                                : KPqxPropertyHandle();
}

// Touches the cached views of this entry and leaves its connections to WipeAllConnections.
void KPqxPropertyHandle::ClearConnectCache() const
{
    if (mPage)
        mPage->ClearConnectionViews(mId);
}

// Takes no criteria and, at this level, asks no owner for consent, in contrast to DisconnectAllSrc
// and DisconnectAllDst of KPqxProperty.
void KPqxPropertyHandle::WipeAllConnections() const
{
    if (mPage)
        mPage->WipeConnections(mId);
}

// The slot is passed on unchecked; the named wrappers in the header use 0 for the minimum and 2
// for the maximum.
bool KPqxPropertyHandle::HasLimit(int pSlot) const
{
    return mPage && mPage->HasLimit(mId, pSlot);
}

bool KPqxPropertyHandle::GetLimit(int pSlot, void *pValue, EPqxType pType) const
{
    return mPage && mPage->GetLimit(mId, pSlot, pValue, pType);
}

bool KPqxPropertyHandle::SetLimit(int pSlot, const void *pValue, EPqxType pType) const
{
    return mPage && mPage->SetLimit(mId, pSlot, pValue, pType);
}

// pValue must point to storage of the type that pType names. The void pointer hides any mismatch
// from the compiler, and the same holds for Set, the limits and GetRootValue.
bool KPqxPropertyHandle::Get(void *pValue, EPqxType pType) const
{
    return mPage && mPage->GetValue(mId, pValue, pType);
}

bool KPqxPropertyHandle::Set(const void *pValue, EPqxType pType, bool pCheckInherited) const
{
    return mPage && mPage->SetValue(mId, pValue, pType, pCheckInherited);
}

bool KPqxPropertyHandle::IsValueInherited(bool pRootOnly) const
{
    return mPage && mPage->IsValueInherited(mId, pRootOnly);
}

bool KPqxPropertyHandle::SetValueInherited(int pMode) const
{
    return mPage && mPage->SetValueInherited(mId, pMode);
}

bool KPqxPropertyHandle::GetRootValue(void *pValue, EPqxType pType) const
{
    return mPage && mPage->GetRootValue(mId, pValue, pType);
}

} // namespace pqxsdk_2012_0
