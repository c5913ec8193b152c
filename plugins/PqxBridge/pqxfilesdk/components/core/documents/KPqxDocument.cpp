// The document's life (construction, copy, destruction), its nesting in other documents, the
// connection guard of its root, its information, path names and the off-loading of content.
#include "core/documents/KPqxDocument.h"

#include "core/documents/KPqxDocumentInfo.h"
#include "readers/KPqxTakeInfo.h"
#include "system/KPqxCriteria.h"

namespace pqxsdk_2012_0 {

namespace {

// The table and its size go to mError together. A code added to the enum needs a text here, since
// a shorter list would leave null pointers at the end.
const char *const s_aDocumentMessages[KPqxDocument::eErrorCount] = {
    "Take error.",
    "KPqx object is null.",
    "KPqx object is already owned by the Document.",
    "KPqx object does not belong to the Document.",
    "There is no Off-load peripheral associated to the Document.",
    "Failed to off-load one or more objects."};

} // namespace

KPqxDocument::KPqxDocument(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
    , mManager(pManager)
    , mError(s_aDocumentMessages, eErrorCount)
{
}

bool KPqxDocument::Construct(const KPqxObject *pFrom)
{
    const bool lResult = KPqxObject::Construct(pFrom);
    // The information is the document's own object: made through the manager, not a member.
    mDocumentInfo = KPqxDocumentInfo::Create(mManager, "");
    const KPqxDocument *lFrom = KPqxCast<KPqxDocument>(pFrom);
    // The contents are copied instead of the pointer, because each document destroys its own
    // information in SetDocumentInfo.
    if (mDocumentInfo && lFrom && lFrom->mDocumentInfo)
        mDocumentInfo->Copy(*lFrom->mDocumentInfo);
    return lResult;
}

bool KPqxDocument::ConstructProperties(bool pForceSet)
{
    // These two properties come before those of the base step and get no default here, so
    // pForceSet matters only to the base call.
    SourceObject = KPqxProperty::CreateOnObject(this, DTObject, "SourceObject", "", true);
    SourceObject.ModifyFlag(0, true);
    ActiveAnimStackName = KPqxProperty::CreateOnObject(this, DTKString, "ActiveAnimStackName", "", true);
    ActiveAnimStackName.ModifyFlag(0, true);
    KPqxCollection::ConstructProperties(pForceSet);
    return true;
}

// Manager and peripheral are shared with the other document, while the take records are duplicated
// because ClearTakeInfo deletes them. The document information is not touched here; Construct
// copies it for a new document.
KPqxObject &KPqxDocument::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    KPqxCollection::Copy(pOther);
    const KPqxDocument &lOther = static_cast<const KPqxDocument &>(pOther);
    mManager = lOther.mManager;
    mPeripheral = lOther.mPeripheral;
    ClearTakeInfo();
    for (int i = 0; i < lOther.mTakeInfos.GetCount(); ++i)
        mTakeInfos.AddNewCopy(*lOther.mTakeInfos[i]);
    return *this;
}

void KPqxDocument::ClearTakeInfo()
{
    mTakeInfos.DeleteAndClear();
}

// The document takes over pInfo and destroys the one it held. Passing the same pointer again
// changes nothing, and null just drops the old one.
void KPqxDocument::SetDocumentInfo(KPqxDocumentInfo *pInfo)
{
    if (mDocumentInfo && mDocumentInfo != pInfo)
        mDocumentInfo->Destroy(false, false);
    mDocumentInfo = pInfo;
}

void KPqxDocument::Destruct(bool pRecursive, bool pDependents)
{
    // The document's own data goes before the base class takes the object apart.
    ClearTakeInfo();
    SetDocumentInfo(nullptr);
    KPqxCollection::Destruct(pRecursive, pDependents);
}

bool KPqxDocument::Clear()
{
    // The document has no information after this until a new one is set; the take records stay.
    SetDocumentInfo(nullptr);
    return KPqxCollection::Clear();
}

bool KPqxDocument::IsSourceObject(const KPqxObject *pObject) const
{
    // Source objects hang on their own property, apart from the members on the root property.
    return SourceObject.IsConnectedSrcObject(pObject);
}

int KPqxDocument::GetSourceObjectCount(KPqxCriteria *pCriteria) const
{
    const KPqxCriteriaRelease lRelease(pCriteria);
    return SourceObject.GetSrcObjectCountOfClass(KPqxObject::ClassId, pCriteria);
}

KPqxObject *KPqxDocument::GetSourceObject(KPqxCriteria *pCriteria, int pIndex) const
{
    const KPqxCriteriaRelease lRelease(pCriteria);
    return SourceObject.GetSrcObjectOfClass(KPqxObject::ClassId, pIndex, pCriteria);
}

// ----- nesting -----

bool KPqxDocument::IsSelfOrEnclosing(const KPqxDocument *pDocument) const
{
    // Every enclosing document, not only the first, so that direct connections are covered.
    KPqxArray<const KPqxDocument *> lMet;
    // The array is both the queue of the walk and the record of what was met. AddUnique lets each
    // document in once, so the loop ends even if connections form a ring: with this document in B
    // and C, and both in D, D is looked at once.
    lMet.Add(this);
    for (int i = 0; i < lMet.GetCount(); ++i) {
        const KPqxDocument *lDocument = lMet[i];
        if (lDocument == pDocument)
            return true;
        const KPqxProperty &lRoot = lDocument->RootProperty;
        const int lCount = lRoot.GetDstObjectCountOfClass(KPqxDocument::ClassId);
        for (int d = 0; d < lCount; ++d)
            lMet.AddUnique(static_cast<KPqxDocument *>(lRoot.GetDstObjectOfClass(KPqxDocument::ClassId, d)));
    }
    return false;
}

void KPqxDocument::SetDocument(KPqxDocument *pDocument)
{
    KPqxDocument *lCurrent = GetDocument();
    // Already there: leaving and joining again would only move it to the end of the members.
    if (pDocument && pDocument == lCurrent)
        return;
    // Into itself or into one of its own sub-documents would make a cycle.
    if (pDocument && pDocument->IsSelfOrEnclosing(this))
        return;
    // With a null target the work ends after this step, which leaves the document outside the one
    // it was in.
    if (lCurrent)
        RootProperty.DisconnectDstObject(lCurrent);
    // GetDocument gives a single enclosing document, but direct connections can put this one in
    // several, so it may already be a member of the target.
    if (pDocument && !RootProperty.IsConnectedDstObject(pDocument))
        RootProperty.ConnectDstObject(pDocument);
}

// Guards the root at the connection level, so the rules also hold for connections made without
// AddMember or SetDocument. Other events, and requests that pass, are left to the base class.
bool KPqxDocument::ConnectNotify(const KPqxConnectEvent &pEvent)
{
    if (pEvent.GetType() == KPqxConnectEvent::eRequestConnect && pEvent.GetDst() == RootProperty) {
        // A member is connected once; asked on the member's side, whose list is the short one.
        if (pEvent.GetDirection() == 0 && pEvent.GetSrc().IsConnectedDstProperty(RootProperty))
            return false;
        // A document never becomes a member of itself or of one of its sub-documents.
        const KPqxDocument *lMember = pEvent.GetSrc().IsRoot() ? KPqxCast<KPqxDocument>(pEvent.GetSrc().GetPqxObject())
                                                                : nullptr;
        // Only a connection from a document's root counts as nesting; one from another of its
        // properties leaves lMember null and is not checked.
        if (lMember && IsSelfOrEnclosing(lMember))
            return false;
    }
    return KPqxCollection::ConnectNotify(pEvent);
}

// ----- names -----

KString KPqxDocument::GetPathName() const
{
    // Passed down through the recursion, so each enclosing document contributes once and a ring
    // cannot recurse without end.
    KPqxArray<const KPqxDocument *> lMet;
    return PathNameOf(lMet);
}

// Builds the path from the outside in: a document C in B in A gives "A::B::C". An outer path that
// is empty adds no separator.
KString KPqxDocument::PathNameOf(KPqxArray<const KPqxDocument *> &pMet) const
{
    pMet.Add(this);
    KString lPath;
    const KPqxDocument *lOuter = GetDocument();
    if (lOuter && pMet.Find(lOuter) < 0) {
        lPath = lOuter->PathNameOf(pMet);
        if (!lPath.IsEmpty())
            lPath += "::";
    }
    lPath += GetNameWithoutNameSpace();
    return lPath;
}

void KPqxDocument::GetPathToRootDocument(KPqxArray<KPqxDocument *> &pPath, bool pClearFirst) const
{
    if (pClearFirst)
        pPath.Clear();
    KPqxArray<const KPqxDocument *> lMet;
    for (const KPqxDocument *d = this; d && lMet.Find(d) < 0; d = d->GetDocument()) {
        lMet.Add(d);
        // Inserting at the front puts the outermost document first and this one last. If the array
        // is not cleared, the path lands ahead of what it already holds.
        pPath.InsertAt(0, const_cast<KPqxDocument *>(d));
    }
}

// ----- content -----

int KPqxDocument::UnloadContent()
{
    return WalkContent(true);
}

int KPqxDocument::LoadContent()
{
    return WalkContent(false);
}

int KPqxDocument::WalkContent(bool pUnload)
{
    const int lCount = GetMemberCount();
    // An empty document answers 0 without an error, while a missing peripheral answers 0 and sets
    // one, so the caller needs the last error to tell them apart.
    if (lCount == 0)
        return 0;
    if (!mPeripheral) {
        mError.SetLastErrorWithText(eMissingPeripheral, "");
        return 0;
    }
    int lDone = 0;
    for (int i = 0; i < lCount; ++i) {
        KPqxObject *lMember = GetMember(i);
        if (!lMember)
            continue;
        const int lResult = pUnload ? lMember->UnloadContent() : lMember->LoadContent();
        // A failure is recorded but does not stop the walk. Answers of 1, 0, 1, 2 and 1 give a
        // result of 3 with the error set; a value other than 0 or 1 is neither counted nor
        // reported.
        if (lResult == 0)
            mError.SetLastErrorWithText(eObjectPeripheralFailure, "");
        else if (lResult == 1)
            ++lDone;
    }
    return lDone;
}

} // namespace pqxsdk_2012_0
