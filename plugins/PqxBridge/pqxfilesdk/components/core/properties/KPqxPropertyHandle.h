#pragma once
/// \file KPqxPropertyHandle.h
/// A handle names one entry of one property page: the page (not owned) and the id. Every
/// operation is handed to the page with the handle's id and has a fixed answer without a page.
/// Handles are plain values; a page lives until `Destroy` on a handle to its root. A handle to
/// a destroyed page must not be used. Pages made by `Create` come from a record pool (one per
/// object is made and ended by the thousand), so only `Destroy` may end them.

#include "core/string/KString.h"
#include "core/values/KPqxTypes.h"

namespace pqxsdk_2012_0 {

class KPqxClassId;
class KPqxCriteria;
class KPqxObject;
class KPqxPropertyPage;

class KPqxPropertyHandle
{
public:
    KPqxPropertyHandle() = default;
    KPqxPropertyHandle(KPqxPropertyPage *pPage, int pId)
        : mPage(pPage)
        , mId(pId)
    {
    }

    bool operator==(const KPqxPropertyHandle &pOther) const { return mPage == pOther.mPage && mId == pOther.mId; }
    bool operator!=(const KPqxPropertyHandle &pOther) const { return !(*this == pOther); }
    bool IsValid() const { return mPage && mId != -1; }
    KPqxPropertyPage *GetPage() const { return mPage; }
    int GetId() const { return mId; }

    /// A handle to the root of a new page: empty, instanced from the template's page, with a
    /// root of the name and type, or with a root typed by a data type's page. Without memory
    /// the handle has no page and id 0.
    static KPqxPropertyHandle Create();
    static KPqxPropertyHandle Create(const KPqxPropertyHandle &pTemplate);
    static KPqxPropertyHandle Create(const char *pName, EPqxType pType);
    static KPqxPropertyHandle Create(const char *pName, const KPqxPropertyHandle &pDataType);
    /// A child of this entry typed by the data type's page.
    KPqxPropertyHandle Add(const char *pName, const KPqxPropertyHandle &pDataType) const;
    /// The same with flag values set on the new property (see `KPqxPropertyPage::Add`), the name
    /// a pool string already when marked pooled.
    KPqxPropertyHandle Add(const char *pName, const KPqxPropertyHandle &pDataType, uint32_t pFlags,
                           bool pNamePooled = false) const;
    /// The root destroys the page; another id removes that entry from the first page of the
    /// chain that holds it. The handle is then invalid; false when nothing was destroyed.
    bool Destroy();
    /// As `Destroy`, for a caller that holds the class state lock already.
    bool DestroyUnderClassStateLock();
    /// On a root handle: the page's own parts move into its template.
    bool PushToTemplate() const;

    void SetPqxObject(KPqxObject *pObject) const;
    KPqxObject *GetPqxObject() const;
    bool HasReferencedObject() const;
    KPqxObject *GetReferencedObject() const;
    int GetReferencingObjectCount() const;
    KPqxObject *GetReferencingObject(int pIndex) const;
    bool IsReferenced() const;

    KPqxPropertyHandle GetParent() const;
    KPqxPropertyHandle GetChild() const;
    KPqxPropertyHandle GetSibling() const;
    KPqxPropertyHandle GetFirstDescendent() const;
    KPqxPropertyHandle GetNextDescendent(const KPqxPropertyHandle &pAncestor) const;
    bool IsChildOf(const KPqxPropertyHandle &pParent) const;
    bool IsDescendentOf(const KPqxPropertyHandle &pAncestor) const;

    KString GetName() const;
    KString GetLabel() const;
    bool SetLabel(const char *pLabel) const;
    EPqxType GetType() const;
    KPqxPropertyHandle GetDataType() const;
    void *GetUserPointer() const;
    bool SetUserPointer(void *pPointer) const;
    int GetUserTag() const;
    bool SetUserTag(int pTag) const;

    uint32_t GetFlags() const;
    bool GetFlagsInherited(uint32_t pBits, bool pAcrossChain) const;
    bool SetFlags(uint32_t pBits, bool pValue) const;
    /// Each bit of the mask as `pBits` has it, as `SetFlags` bit by bit would leave it.
    bool ModifyFlags(uint32_t pMask, uint32_t pBits) const;
    bool SetFlagsInherited(uint32_t pBits, int pMode) const;

    int AddEnumValue(const char *pText) const;
    void InsertEnumValue(int pIndex, const char *pText) const;
    int GetEnumCount() const;
    void SetEnumValue(int pIndex, const char *pText) const;
    void RemoveEnumValue(int pIndex) const;
    KString GetEnumValue(int pIndex) const;

    /// Builds the page's name index when it has none; calls do not nest.
    void BeginNameIndex() const;
    /// Drops one use of the index, and the index with the last.
    void EndNameIndex() const;
    /// The page's index is kept from now on for its instances (see `KPqxPropertyPage::KeepNameIndex`).
    void KeepNameIndex() const;
    KPqxPropertyHandle Find(const char *pName, bool pCaseSensitive) const;
    KPqxPropertyHandle Find(const char *pName, const KPqxPropertyHandle &pDataType, bool pCaseSensitive) const;
    KPqxPropertyHandle FindHierarchical(const char *pPath, const char *pSeparators, bool pCaseSensitive) const;
    KPqxPropertyHandle FindHierarchical(const char *pPath, const KPqxPropertyHandle &pDataType, const char *pSeparators,
                                        bool pCaseSensitive) const;

    bool ConnectSrc(const KPqxPropertyHandle &pOther, int pType = 0) const;
    bool ConnectDst(const KPqxPropertyHandle &pOther, int pType = 0) const;
    bool DisconnectSrc(const KPqxPropertyHandle &pOther) const;
    bool DisconnectDst(const KPqxPropertyHandle &pOther) const;
    bool IsConnectedSrc(const KPqxPropertyHandle &pOther) const;
    bool IsConnectedDst(const KPqxPropertyHandle &pOther) const;
    /// Whether the entry has any source or destination (one look-up for both counts).
    bool HasConnections() const;
    int GetSrcCount(KPqxCriteria *pCriteria = nullptr) const;
    KPqxPropertyHandle GetSrc(KPqxCriteria *pCriteria, int pIndex) const;
    int GetDstCount(KPqxCriteria *pCriteria = nullptr) const;
    KPqxPropertyHandle GetDst(KPqxCriteria *pCriteria, int pIndex) const;
    /// As with the class's object-type criteria, without building one.
    int GetSrcCountOfClass(const KPqxClassId &pClassId) const;
    KPqxPropertyHandle GetSrcOfClass(const KPqxClassId &pClassId, int pIndex) const;
    int GetDstCountOfClass(const KPqxClassId &pClassId) const;
    KPqxPropertyHandle GetDstOfClass(const KPqxClassId &pClassId, int pIndex) const;
    void ClearConnectCache() const;
    void WipeAllConnections() const;

    bool HasMinLimit() const { return HasLimit(0); }
    bool GetMinLimit(void *pValue, EPqxType pType) const { return GetLimit(0, pValue, pType); }
    bool SetMinLimit(const void *pValue, EPqxType pType) const { return SetLimit(0, pValue, pType); }
    bool HasMaxLimit() const { return HasLimit(2); }
    bool GetMaxLimit(void *pValue, EPqxType pType) const { return GetLimit(2, pValue, pType); }
    bool SetMaxLimit(const void *pValue, EPqxType pType) const { return SetLimit(2, pValue, pType); }
    bool HasLimit(int pSlot) const;
    bool GetLimit(int pSlot, void *pValue, EPqxType pType) const;
    bool SetLimit(int pSlot, const void *pValue, EPqxType pType) const;

    bool Get(void *pValue, EPqxType pType) const;
    bool Set(const void *pValue, EPqxType pType, bool pCheckInherited = true) const;
    bool IsValueInherited(bool pRootOnly = false) const;
    bool SetValueInherited(int pMode) const;
    bool GetRootValue(void *pValue, EPqxType pType) const;

private:
    KPqxPropertyPage *mPage = nullptr;
    int mId = -1;
};

} // namespace pqxsdk_2012_0
