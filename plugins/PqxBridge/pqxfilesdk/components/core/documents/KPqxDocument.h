#pragma once
/// \file KPqxDocument.h
/// A collection that stands for one file's worth of content: it owns its document information
/// and the take information of its animation stacks, keeps an error holder and the peripheral
/// that holds its objects' content while it is unloaded, nests inside other documents (as one
/// of their members) and answers which documents and objects its objects reference or are
/// referenced by. Nesting never makes a cycle: a document is refused as a member of itself or
/// of one of its own sub-documents.

#include "core/documents/KPqxCollection.h"
#include "core/memory/KPqxArray.h"
#include "core/objects/KPqxObjectOf.h"
#include "core/objects/KPqxPeripheral.h"
#include "fileio/KPqxError.h"

namespace pqxsdk_2012_0 {

class KPqxDocumentInfo;
class KPqxTakeInfo;

class KPqxDocument : public KPqxObjectOf<KPqxDocument, KPqxCollection>
{
public:
    /// The codes of the error holder.
    enum EError
    {
        eTakeError = 0,
        eKPqxObjectIsNull,
        eKPqxObjectAlreadyOwned,
        eKPqxObjectUnknown,
        eMissingPeripheral,
        eObjectPeripheralFailure,
        eErrorCount
    };

    KPqxDocument(KPqxSdkManager *pManager, const char *pName);

    // Overrides of the object and the collection.
    KPqxObject &Copy(const KPqxObject &pOther) override;
    /// The document's own peripheral, which its objects find through it.
    KPqxPeripheral *GetPeripheral() override { return mPeripheral; }
    void SetDocument(KPqxDocument *pDocument) override;
    bool Construct(const KPqxObject *pFrom) override;
    bool ConstructProperties(bool pForceSet) override;
    bool ConnectNotify(const KPqxConnectEvent &pEvent) override;
    /// Destroys the document information, then removes every member.
    bool Clear() override;

    // The document's own virtual operations.
    virtual bool IsSourceObject(const KPqxObject *pObject) const;

    /// The criteria forms release the caller's reference before returning.
    int GetSourceObjectCount(KPqxCriteria *pCriteria) const;
    KPqxObject *GetSourceObject(KPqxCriteria *pCriteria, int pIndex) const;

    KPqxDocumentInfo *GetDocumentInfo() const { return mDocumentInfo; }
    /// Destroys the current information and owns the new one (which may be null).
    void SetDocumentInfo(KPqxDocumentInfo *pInfo);

    /// The enclosing documents' names and this one's, joined by "::".
    KString GetPathName() const;
    /// Inserts this document and then each enclosing one at the front of the array, so that it
    /// begins with the outermost document and ends, before what it held, with this one.
    void GetPathToRootDocument(KPqxArray<KPqxDocument *> &pPath, bool pClearFirst = true) const;

    KPqxError &GetError() { return mError; }
    int GetLastErrorID() const { return mError.GetLastErrorID(); }
    const char *GetLastErrorString() const { return mError.GetLastErrorString(); }

    /// Not owned.
    void SetPeripheral(KPqxPeripheral *pPeripheral) { mPeripheral = pPeripheral; }
    /// The number of members whose content this call unloaded (loaded); a member that fails
    /// sets code 5 and the walk goes on; without a peripheral, code 4 and 0.
    int UnloadContent();
    int LoadContent();

    // Animation stacks and their take information.
    /// A stack of the name with one layer "Layer0"; false with code 0 for a name in use or a
    /// failed creation (a stack made before a failed layer stays).
    bool CreateAnimStack(const char *pName);
    /// Destroys the first stack of the name; false when there is none.
    bool DestroyAnimStack(const char *pName);
    bool HasAnimStack(const KString &pName) const;
    /// Deletes the strings the array holds, then appends the stack names in member order, each
    /// made with `KPqxNew` and the caller's to end.
    void FillAnimStackNameArray(KPqxArray<KString *> &pNames) const;
    /// The document's own record of the take, or null.
    KPqxTakeInfo *GetTakeInfo(const KString &pName) const;
    /// Stores a copy of the record for a stack of its name (replacing an earlier one) and
    /// updates the stack; false, with nothing changed, when no stack has the name.
    bool SetTakeInfo(const KPqxTakeInfo &pInfo);

    // References between documents; each empties the array first and answers its count.
    int GetReferencingDocuments(KPqxArray<KPqxDocument *> &pDocuments) const;
    int GetReferencedDocuments(KPqxArray<KPqxDocument *> &pDocuments) const;
    /// The objects of the other document and its sub-documents that reference objects of this
    /// one; 0 for null.
    int GetReferencingObjects(const KPqxDocument *pFrom, KPqxArray<KPqxObject *> &pObjects) const;
    /// The objects of the other document referenced from this one and its sub-documents; 0 for
    /// null.
    int GetReferencedObjects(const KPqxDocument *pTo, KPqxArray<KPqxObject *> &pObjects) const;

    /// Gives each file texture and each light with an image file a video of its file, once.
    void CreateVideosForFiles();

    /// Of data type "object": the document's source objects are connected to it.
    KPqxProperty SourceObject;
    KPqxTypedProperty<KString, ePqxString> ActiveAnimStackName;

protected:
    ~KPqxDocument() override = default;
    void Destruct(bool pRecursive, bool pDependents) override;
    /// Deletes the take records, last first.
    void ClearTakeInfo();
    KPqxSdkManager *GetDocumentManager() const { return mManager; }

private:
    /// Whether the document is this one or encloses it, through any chain of enclosing
    /// documents (each met once).
    bool IsSelfOrEnclosing(const KPqxDocument *pDocument) const;
    /// The walks below stop at a document already met.
    KString PathNameOf(KPqxArray<const KPqxDocument *> &pMet) const;
    int CollectReferencingDocuments(KPqxArray<KPqxDocument *> &pDocuments, KPqxArray<const KPqxDocument *> &pMet) const;
    int CollectReferencedDocuments(KPqxArray<KPqxDocument *> &pDocuments, KPqxArray<const KPqxDocument *> &pMet) const;
    void CollectReferencingObjects(const KPqxDocument *pFrom, KPqxArray<KPqxObject *> &pObjects,
                                   KPqxArray<const KPqxDocument *> &pMet) const;
    void CollectReferencedObjects(const KPqxDocument *pTo, KPqxArray<KPqxObject *> &pObjects,
                                  KPqxArray<const KPqxDocument *> &pMet) const;
    /// Each member's content unloaded (true) or loaded.
    int WalkContent(bool pUnload);

    KPqxSdkManager *mManager;
    KPqxPeripheral *mPeripheral = nullptr;
    /// Owned, in insertion order, one per take name.
    KPqxArray<KPqxTakeInfo *> mTakeInfos;
    KPqxError mError;
    /// Owned.
    KPqxDocumentInfo *mDocumentInfo = nullptr;
};

} // namespace pqxsdk_2012_0
