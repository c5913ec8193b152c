// What an object reaches through its root property: its properties, the objects connected to
// it, the objects it references or is referenced by, its document and its implementations.
#include "core/objects/KPqxObject.h"

#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxLibrary.h"
#include "core/documents/KPqxScene.h"
#include "core/objects/KPqxConnectedProperties.h"
#include "core/objects/KPqxObjectData.h"
#include "core/properties/KPqxPropertyPage.h"
#include "geometry/KPqxImplementation.h"

namespace pqxsdk_2012_0 {

KPqxDocument *KPqxConnectEvent::GetDstDocument() const
{
    return mDst.IsRoot() ? KPqxCast<KPqxDocument>(mDst.GetPqxObject()) : nullptr;
}

KPqxObject *KPqxConnectEvent::GetDstObject() const
{
    return mDst.IsRoot() ? KPqxCast<KPqxObject>(mDst.GetPqxObject()) : nullptr;
}

// ----- properties -----

KPqxProperty KPqxObject::FindProperty(const char *pName, bool pCaseSensitive) const
{
    return RootProperty.Find(pName, pCaseSensitive);
}

KPqxProperty KPqxObject::FindProperty(const char *pName, const KPqxDataType &pDataType, bool pCaseSensitive) const
{
    return RootProperty.Find(pName, pDataType, pCaseSensitive);
}

KPqxProperty KPqxObject::FindPropertyHierarchical(const char *pName, bool pCaseSensitive) const
{
    return RootProperty.FindHierarchical(pName, pCaseSensitive);
}

KPqxProperty KPqxObject::FindPropertyOfType(const char *pName, const KPqxDataType &pDataType,
                                            bool pCaseSensitive) const
{
    return RootProperty.Find(pName, pDataType, pCaseSensitive);
}

KPqxProperty KPqxObject::GetFirstProperty() const
{
    return GetNextProperty(RootProperty);
}

KPqxProperty KPqxObject::GetNextProperty(const KPqxProperty &pProperty) const
{
    KPqxPropertyPage *lPage = RootProperty.GetHandle().GetPage();
    if (!lPage || pProperty.GetHandle().GetPage() != lPage)
        return KPqxProperty();
    // Ids in order along the template chain, the entries without a definition passed over.
    for (int lId = lPage->NextId(pProperty.GetHandle().GetId()); lId >= 0; lId = lPage->NextId(lId))
        if (lPage->GetDefinition(lId))
            return KPqxProperty(KPqxPropertyHandle(lPage, lId));
    return KPqxProperty();
}

int KPqxObject::GetPropertyCount() const
{
    int lCount = 0;
    for (KPqxProperty p = GetFirstProperty(); p.IsValid(); p = GetNextProperty(p))
        ++lCount;
    return lCount;
}

// ----- connected objects -----

int KPqxObject::GetSrcObjectCount() const
{
    return RootProperty.GetSrcObjectCountOfClass(KPqxObject::ClassId);
}

KPqxObject *KPqxObject::GetSrcObject(int pIndex) const
{
    return RootProperty.GetSrcObjectOfClass(KPqxObject::ClassId, pIndex);
}

KPqxObject *KPqxObject::FindSrcObjectOfClass(const KPqxClassId &pClassId, const char *pName, int pStartIndex) const
{
    return RootProperty.FindSrcObjectOfClass(pClassId, pName, pStartIndex);
}

bool KPqxObject::DisconnectAllSrcObject()
{
    return RootProperty.DisconnectAllSrcObject();
}

bool KPqxObject::DisconnectAllDstObject()
{
    return RootProperty.DisconnectAllDstObject();
}

bool KPqxObject::IsConnectedDstObject(const KPqxObject *pObject) const
{
    return RootProperty.IsConnectedDstObject(pObject);
}

KPqxProperty KPqxObject::GetDstProperty(int pIndex) const
{
    return RootProperty.GetDstProperty(pIndex);
}

void KPqxObject::ResetRootConnections()
{
    if (RootProperty.IsValid())
        RootProperty.GetHandle().WipeAllConnections();
}

// ----- references -----

bool KPqxObject::IsReferencing() const
{
    return RootProperty.GetHandle().HasReferencedObject();
}

KPqxObject *KPqxObject::GetReferencedObject() const
{
    return RootProperty.GetHandle().GetReferencedObject();
}

int KPqxObject::GetReferencingObjectCount() const
{
    return RootProperty.GetHandle().GetReferencingObjectCount();
}

KPqxObject *KPqxObject::GetReferencingObject(int pIndex) const
{
    return RootProperty.GetHandle().GetReferencingObject(pIndex);
}

bool KPqxObject::IsReferenced() const
{
    return RootProperty.GetHandle().IsReferenced();
}

// ----- documents -----

KPqxDocument *KPqxObject::GetDocument() const
{
    return static_cast<KPqxDocument *>(RootProperty.GetDstObjectOfClass(KPqxDocument::ClassId));
}

KPqxDocument *KPqxObject::GetRootDocument() const
{
    KPqxDocument *lDocument = GetDocument();
    if (!lDocument)
        return KPqxCast<KPqxDocument>(const_cast<KPqxObject *>(this));
    // Stops at a document met before: connections made below the consent protocol can close
    // a cycle.
    KPqxArray<const KPqxDocument *> lMet;
    lMet.Add(lDocument);
    for (KPqxDocument *o = lDocument->GetDocument(); o && lMet.Find(o) < 0; o = o->GetDocument()) {
        lMet.Add(o);
        lDocument = o;
    }
    return lDocument;
}

KPqxScene *KPqxObject::GetScene() const
{
    return static_cast<KPqxScene *>(RootProperty.GetDstObjectOfClass(KPqxScene::ClassId));
}

KPqxObject *KPqxObject::GetLibrary() const
{
    return RootProperty.GetDstObjectOfClass(KPqxLibrary::ClassId);
}

void KPqxObject::SetDocument(KPqxDocument *pDocument)
{
    KPqxDocument *lCurrent = GetDocument();
    if (!pDocument) {
        if (lCurrent)
            RootProperty.DisconnectDstObject(lCurrent);
        return;
    }
    // An object changes document only after it left the old one.
    if (lCurrent && lCurrent != pDocument)
        return;
    if (!RootProperty.IsConnectedDstObject(pDocument))
        RootProperty.ConnectDstObject(pDocument);
    // The objects connected to the root or to any property follow; only properties holding
    // connections are visited, not every property the object inherits from its class.
    ForEachConnectedProperty(this, [pDocument](const KPqxProperty &pProperty) {
        for (int i = 0; i < pProperty.GetSrcObjectCountOfClass(KPqxObject::ClassId); ++i) {
            KPqxObject *lSource = pProperty.GetSrcObjectOfClass(KPqxObject::ClassId, i);
            if (!lSource->GetDocument())
                lSource->SetDocument(pDocument);
        }
    });
}

// ----- implementations -----

bool KPqxObject::AddImplementation(KPqxObject *pImplementation)
{
    return pImplementation && RootProperty.ConnectDstObject(pImplementation);
}

bool KPqxObject::RemoveImplementation(KPqxObject *pImplementation)
{
    if (mData && mData->mDefaultImplementation == pImplementation)
        mData->mDefaultImplementation = nullptr;
    return RootProperty.DisconnectDstObject(pImplementation);
}

bool KPqxObject::SetDefaultImplementation(KPqxObject *pImplementation)
{
    if (!mData || !pImplementation || !RootProperty.IsConnectedDstObject(pImplementation))
        return false;
    mData->mDefaultImplementation = pImplementation;
    return true;
}

KPqxObject *KPqxObject::GetDefaultImplementation() const
{
    return mData ? mData->mDefaultImplementation : nullptr;
}

bool KPqxObject::HasDefaultImplementation() const
{
    return GetDefaultImplementation() != nullptr;
}

int KPqxObject::GetImplementationCount(const ImplementationFilter *pFilter) const
{
    const int lAll = RootProperty.GetDstObjectCountOfClass(KPqxImplementation::ClassId);
    if (!pFilter)
        return lAll;
    int lCount = 0;
    for (int i = 0; i < lAll; ++i)
        lCount += pFilter->Match(RootProperty.GetDstObjectOfClass(KPqxImplementation::ClassId, i)) ? 1 : 0;
    return lCount;
}

KPqxObject *KPqxObject::GetImplementation(int pIndex, const ImplementationFilter *pFilter) const
{
    if (!pFilter)
        return RootProperty.GetDstObjectOfClass(KPqxImplementation::ClassId, pIndex);
    const int lAll = RootProperty.GetDstObjectCountOfClass(KPqxImplementation::ClassId);
    for (int i = 0; i < lAll; ++i) {
        KPqxObject *lImplementation = RootProperty.GetDstObjectOfClass(KPqxImplementation::ClassId, i);
        if (pFilter->Match(lImplementation) && pIndex-- == 0)
            return lImplementation;
    }
    return nullptr;
}

} // namespace pqxsdk_2012_0
