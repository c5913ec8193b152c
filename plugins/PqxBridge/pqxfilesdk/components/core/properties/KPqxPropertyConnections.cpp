// Connections between properties: the consent protocol of both owners, and counting, reading,
// finding and disconnecting through criteria.
#include "core/objects/KPqxObject.h"
#include "core/properties/KPqxProperty.h"
#include "system/KPqxCriteria.h"

namespace pqxsdk_2012_0 {

namespace {

/// Bit 2 when neither 1 nor 2 is given; bit 4 when none of 4, 8 and 16 is.
int CompletedType(int pType)
{
    // A type of 0 becomes 6, 1 becomes 5 and 8 becomes 10, while 9 has a bit in both groups and
    // stays 9. Bits already given are kept, so 3 becomes 7 with both low bits still set.
    if (!(pType & 0x3))
        pType |= 0x2;
    // The mask 0x1C covers 4, 8 and 16 together, so any one of them keeps bit 4 from being added.
    if (!(pType & 0x1C))
        pType |= 0x4;
    return pType;
}

/// Tells the source's owner, then the destination's; false when a request is refused.
bool Tell(int pKind, int pDirection, const KPqxProperty &pSrc, const KPqxProperty &pDst, bool pRequest)
{
    // One event serves both owners, so they see the same kind, direction and pair of properties.
    const KPqxConnectEvent lEvent(pKind, pDirection, pSrc, pDst);
    // A property without an owner is skipped and so counts as consent. With pRequest the first
    // refusal ends the loop, and a refusing source owner keeps the destination's owner from being
    // asked. Without pRequest the answers are ignored and both are told. When one object owns both
    // ends, it gets the event twice.
    for (KPqxObject *lOwner : {pSrc.GetPqxObject(), pDst.GetPqxObject()})
        if (lOwner && !lOwner->ConnectNotify(lEvent) && pRequest)
            return false;
    return true;
}

// Runs the whole protocol for one connection: request, pre-event, the link itself, closing event.
// A refusal leaves before the pre-event, so nothing has changed by then. Direction only travels in
// the events, 0 when the call came from the destination and 1 when it came from the source; it has
// no influence on the link.
bool Connect(const KPqxProperty &pSrc, const KPqxProperty &pDst, int pType, int pDirection)
{
    // Checked before any event goes out, so owners are never handed an event about an invalid
    // property.
    if (!pSrc.IsValid() || !pDst.IsValid())
        return false;
    const int lType = CompletedType(pType);
    if (!Tell(KPqxConnectEvent::eRequestConnect, pDirection, pSrc, pDst, true))
        return false;
    Tell(KPqxConnectEvent::ePreConnect, pDirection, pSrc, pDst, false);
    // The link is made from the destination's side whichever end the caller started from. The
    // closing event follows whatever the page answered; the result itself goes to the caller
    // alone.
    const bool lDone = pDst.GetHandle().ConnectSrc(pSrc.GetHandle(), lType);
    Tell(KPqxConnectEvent::eConnected, pDirection, pSrc, pDst, false);
    return lDone;
}

// Mirrors Connect with the three disconnect events. No type is taken, as the pair of properties
// alone names the connection to remove.
bool Disconnect(const KPqxProperty &pSrc, const KPqxProperty &pDst, int pDirection)
{
    if (!pSrc.IsValid() || !pDst.IsValid())
        return false;
    if (!Tell(KPqxConnectEvent::eRequestDisconnect, pDirection, pSrc, pDst, true))
        return false;
    Tell(KPqxConnectEvent::ePreDisconnect, pDirection, pSrc, pDst, false);
    const bool lDone = pDst.GetHandle().DisconnectSrc(pSrc.GetHandle());
    Tell(KPqxConnectEvent::eDisconnected, pDirection, pSrc, pDst, false);
    return lDone;
}

/// The criteria of any object of the class, or of any object; combined with the caller's.
class ObjectFilter
{
public:
    // Ends up holding exactly one criteria of its own. With a caller's criteria the type criteria
    // is only an ingredient, so its reference is given up once the combination exists. The
    // caller's criteria is not released here and remains the caller's to release.
    ObjectFilter(const KPqxClassId &pClassId, KPqxCriteria *pCriteria)
    {
        KPqxCriteria *lType = KPqxCriteria::NewObjectType(pClassId.IsValid() ? pClassId : KPqxObject::ClassId);
        mCriteria = pCriteria && lType ? KPqxCriteria::NewCombine(lType, 0, pCriteria) : lType;
        if (pCriteria && lType)
            lType->Release();
    }
    // Copying is barred because the destructor releases mCriteria, and a copy would release the
    // same reference a second time.
    ObjectFilter(const ObjectFilter &) = delete;
    ObjectFilter &operator=(const ObjectFilter &) = delete;
    ~ObjectFilter()
    {
        if (mCriteria)
            mCriteria->Release();
    }
    KPqxCriteria *Get() const { return mCriteria; }

private:
    KPqxCriteria *mCriteria = nullptr;
};

// Holds the property criteria for as long as the filter lives. The callers below use it as a
// temporary, which C++ keeps until the end of the full expression, so the criteria outlasts the
// call it is passed to.
class PropertyFilter
{
public:
    PropertyFilter()
        : mCriteria(KPqxCriteria::NewIsProperty())
    {
    }
    PropertyFilter(const PropertyFilter &) = delete;
    PropertyFilter &operator=(const PropertyFilter &) = delete;
    ~PropertyFilter()
    {
        if (mCriteria)
            mCriteria->Release();
    }
    KPqxCriteria *Get() const { return mCriteria; }

private:
    KPqxCriteria *mCriteria;
};

// Turns a lookup that found nothing into a null object. This overload serves the criteria path,
// the next one the by-class path that works on handles.
KPqxObject *OwnerOf(const KPqxProperty &pProperty)
{
    return pProperty.IsValid() ? pProperty.GetPqxObject() : nullptr;
}

KPqxObject *OwnerOf(const KPqxPropertyHandle &pHandle)
{
    return pHandle.IsValid() ? pHandle.GetPqxObject() : nullptr;
}

/// The class an object filter tests: any object for the empty id.
const KPqxClassId &FilterClass(const KPqxClassId &pClassId)
{
    // The result may refer to the argument itself, so it must not be kept longer than the
    // argument. Callers use it within the expression that makes the call.
    return pClassId.IsValid() ? pClassId : KPqxObject::ClassId;
}

} // namespace

// This property is the destination here, so it goes second and the direction is 0.
// ConnectDstPropertyWithType swaps the two ends and passes 1.
bool KPqxProperty::ConnectSrcPropertyWithType(const KPqxProperty &pProperty, int pType)
{
    return Connect(pProperty, *this, pType, 0);
}

bool KPqxProperty::ConnectDstPropertyWithType(const KPqxProperty &pProperty, int pType)
{
    return Connect(*this, pProperty, pType, 1);
}

bool KPqxProperty::ConnectSrcObject(KPqxObject *pObject, int pType)
{
    // An object takes part in connections through its RootProperty. A null object gives false
    // before anything is dereferenced or any owner is told.
    return pObject && Connect(pObject->RootProperty, *this, pType, 0);
}

bool KPqxProperty::ConnectDstObject(KPqxObject *pObject, int pType)
{
    return pObject && Connect(*this, pObject->RootProperty, pType, 1);
}

bool KPqxProperty::DisconnectSrcProperty(const KPqxProperty &pProperty)
{
    return Disconnect(pProperty, *this, 0);
}

bool KPqxProperty::DisconnectDstProperty(const KPqxProperty &pProperty)
{
    return Disconnect(*this, pProperty, 1);
}

bool KPqxProperty::DisconnectSrcObject(KPqxObject *pObject)
{
    return pObject && Disconnect(pObject->RootProperty, *this, 0);
}

bool KPqxProperty::DisconnectDstObject(KPqxObject *pObject)
{
    return pObject && Disconnect(*this, pObject->RootProperty, 1);
}

bool KPqxProperty::IsConnectedSrcProperty(const KPqxProperty &pProperty) const
{
    // Queries go straight to the handle and raise no events; an invalid property on the other side
    // gives false there.
    return mHandle.IsConnectedSrc(pProperty.mHandle);
}

bool KPqxProperty::IsConnectedDstProperty(const KPqxProperty &pProperty) const
{
    return mHandle.IsConnectedDst(pProperty.mHandle);
}

bool KPqxProperty::IsConnectedSrcObject(const KPqxObject *pObject) const
{
    return pObject && mHandle.IsConnectedSrc(pObject->RootProperty.mHandle);
}

bool KPqxProperty::IsConnectedDstObject(const KPqxObject *pObject) const
{
    return pObject && mHandle.IsConnectedDst(pObject->RootProperty.mHandle);
}

int KPqxProperty::GetSrcCount(KPqxCriteria *pCriteria) const
{
    return mHandle.GetSrcCount(pCriteria);
}

KPqxProperty KPqxProperty::GetSrc(KPqxCriteria *pCriteria, int pIndex) const
{
    const KPqxPropertyHandle lFound = mHandle.GetSrc(pCriteria, pIndex);
    return lFound.IsValid() ? KPqxProperty(lFound) : KPqxProperty();
}

// Searches by name among the sources that pass the criteria. pStartIndex counts within that
// filtered list, not among all sources, and the first match wins.
KPqxProperty KPqxProperty::FindSrc(KPqxCriteria *pCriteria, const char *pName, int pStartIndex) const
{
    const int lCount = GetSrcCount(pCriteria);
    // A negative start is taken as 0. With five matches, a start of 3 tests 3 and 4, and a start
    // of 5 tests nothing and gives an invalid property.
    for (int i = pStartIndex < 0 ? 0 : pStartIndex; i < lCount; ++i) {
        const KPqxProperty lSource = GetSrc(pCriteria, i);
        if (lSource.GetName() == pName)
            return lSource;
    }
    return KPqxProperty();
}

int KPqxProperty::GetDstCount(KPqxCriteria *pCriteria) const
{
    return mHandle.GetDstCount(pCriteria);
}

KPqxProperty KPqxProperty::GetDst(KPqxCriteria *pCriteria, int pIndex) const
{
    const KPqxPropertyHandle lFound = mHandle.GetDst(pCriteria, pIndex);
    return lFound.IsValid() ? KPqxProperty(lFound) : KPqxProperty();
}

KPqxProperty KPqxProperty::FindDst(KPqxCriteria *pCriteria, const char *pName, int pStartIndex) const
{
    const int lCount = GetDstCount(pCriteria);
    for (int i = pStartIndex < 0 ? 0 : pStartIndex; i < lCount; ++i) {
        const KPqxProperty lDestination = GetDst(pCriteria, i);
        if (lDestination.GetName() == pName)
            return lDestination;
    }
    return KPqxProperty();
}

int KPqxProperty::GetSrcPropertyCount() const
{
    return GetSrcCount(PropertyFilter().Get());
}

KPqxProperty KPqxProperty::GetSrcProperty(int pIndex) const
{
    return GetSrc(PropertyFilter().Get(), pIndex);
}

KPqxProperty KPqxProperty::FindSrcProperty(const char *pName, int pStartIndex) const
{
    return FindSrc(PropertyFilter().Get(), pName, pStartIndex);
}

int KPqxProperty::GetDstPropertyCount() const
{
    return GetDstCount(PropertyFilter().Get());
}

KPqxProperty KPqxProperty::GetDstProperty(int pIndex) const
{
    return GetDst(PropertyFilter().Get(), pIndex);
}

KPqxProperty KPqxProperty::FindDstProperty(const char *pName, int pStartIndex) const
{
    return FindDst(PropertyFilter().Get(), pName, pStartIndex);
}

int KPqxProperty::GetSrcObjectCount(KPqxCriteria *pCriteria) const
{
    // The empty class id is replaced further down by KPqxObject::ClassId, so this counts objects
    // of any class.
    return GetSrcObjectCountOfClass(KPqxClassId(), pCriteria);
}

KPqxObject *KPqxProperty::GetSrcObject(int pIndex, KPqxCriteria *pCriteria) const
{
    return GetSrcObjectOfClass(KPqxClassId(), pIndex, pCriteria);
}

KPqxObject *KPqxProperty::FindSrcObject(const char *pName, int pStartIndex, KPqxCriteria *pCriteria) const
{
    return FindSrcObjectOfClass(KPqxClassId(), pName, pStartIndex, pCriteria);
}

int KPqxProperty::GetSrcObjectCountOfClass(const KPqxClassId &pClassId, KPqxCriteria *pCriteria) const
{
    // Without the caller's criteria the class's view is found without building a criteria.
    if (!pCriteria)
        return mHandle.GetSrcCountOfClass(FilterClass(pClassId));
    // The filter is a temporary that lives until the count has been returned, then releases its
    // criteria.
    return GetSrcCount(ObjectFilter(pClassId, pCriteria).Get());
}

KPqxObject *KPqxProperty::GetSrcObjectOfClass(const KPqxClassId &pClassId, int pIndex, KPqxCriteria *pCriteria) const
{
    // Chooses between the two paths by the same test as the count does. Indexes are positions in
    // the filtered list, so a loop over them must pass the same class and criteria to both calls.
    if (!pCriteria)
        return OwnerOf(mHandle.GetSrcOfClass(FilterClass(pClassId), pIndex));
    return OwnerOf(GetSrc(ObjectFilter(pClassId, pCriteria).Get(), pIndex));
}

KPqxObject *KPqxProperty::FindSrcObjectOfClass(const KPqxClassId &pClassId, const char *pName, int pStartIndex,
                                               KPqxCriteria *pCriteria) const
{
    // Unlike the count and the indexed read, the search builds a filter even without a caller's
    // criteria. The name compared is that of the connected property, and its owner is what is
    // returned.
    return OwnerOf(FindSrc(ObjectFilter(pClassId, pCriteria).Get(), pName, pStartIndex));
}

int KPqxProperty::GetDstObjectCount(KPqxCriteria *pCriteria) const
{
    return GetDstObjectCountOfClass(KPqxClassId(), pCriteria);
}

KPqxObject *KPqxProperty::GetDstObject(int pIndex, KPqxCriteria *pCriteria) const
{
    return GetDstObjectOfClass(KPqxClassId(), pIndex, pCriteria);
}

KPqxObject *KPqxProperty::FindDstObject(const char *pName, int pStartIndex, KPqxCriteria *pCriteria) const
{
    return FindDstObjectOfClass(KPqxClassId(), pName, pStartIndex, pCriteria);
}

int KPqxProperty::GetDstObjectCountOfClass(const KPqxClassId &pClassId, KPqxCriteria *pCriteria) const
{
    // Without the caller's criteria the class's view is found without building a criteria.
    if (!pCriteria)
        return mHandle.GetDstCountOfClass(FilterClass(pClassId));
    return GetDstCount(ObjectFilter(pClassId, pCriteria).Get());
}

KPqxObject *KPqxProperty::GetDstObjectOfClass(const KPqxClassId &pClassId, int pIndex, KPqxCriteria *pCriteria) const
{
    // The by-class path gives a handle and the criteria path a property, hence the two OwnerOf
    // overloads.
    if (!pCriteria)
        return OwnerOf(mHandle.GetDstOfClass(FilterClass(pClassId), pIndex));
    return OwnerOf(GetDst(ObjectFilter(pClassId, pCriteria).Get(), pIndex));
}

KPqxObject *KPqxProperty::FindDstObjectOfClass(const KPqxClassId &pClassId, const char *pName, int pStartIndex,
                                               KPqxCriteria *pCriteria) const
{
    return OwnerOf(FindDst(ObjectFilter(pClassId, pCriteria).Get(), pName, pStartIndex));
}

namespace {

/// Disconnects the matching sources (or destinations) from the last down; true when every one
/// went.
template <typename Reader, typename Disconnecter>
bool DisconnectEach(int pCount, Reader pRead, Disconnecter pDisconnect)
{
    // Starts true, so an empty list counts as success.
    bool lAll = true;
    // Going down keeps the indexes still to come in place. With sources A, B, C the order is C, B,
    // A; going up, removing A would move B to 0 and index 1 would read C. The call stands left of
    // && so that it still runs after an earlier failure, and a refused connection does not stop
    // the rest.
    for (int i = pCount - 1; i >= 0; --i)
        lAll = pDisconnect(pRead(i)) && lAll;
    return lAll;
}

} // namespace

bool KPqxProperty::DisconnectAllSrc(KPqxCriteria *pCriteria)
{
    // Each source goes through DisconnectSrcProperty, so both owners are asked about every single
    // connection and may refuse some of them.
    return DisconnectEach(
        GetSrcCount(pCriteria), [&](int i) { return GetSrc(pCriteria, i); },
        [&](const KPqxProperty &p) { return DisconnectSrcProperty(p); });
}

bool KPqxProperty::DisconnectAllDst(KPqxCriteria *pCriteria)
{
    return DisconnectEach(
        GetDstCount(pCriteria), [&](int i) { return GetDst(pCriteria, i); },
        [&](const KPqxProperty &p) { return DisconnectDstProperty(p); });
}

bool KPqxProperty::DisconnectAllSrcObject(KPqxCriteria *pCriteria)
{
    return DisconnectAllSrcObjectOfClass(KPqxClassId(), pCriteria);
}

bool KPqxProperty::DisconnectAllDstObject(KPqxCriteria *pCriteria)
{
    return DisconnectAllDstObjectOfClass(KPqxClassId(), pCriteria);
}

bool KPqxProperty::DisconnectAllSrcObjectOfClass(const KPqxClassId &pClassId, KPqxCriteria *pCriteria)
{
    // The filter is a named local because its criteria is used again for the count and for each
    // read in the loop.
    const ObjectFilter lFilter(pClassId, pCriteria);
    return DisconnectAllSrc(lFilter.Get());
}

bool KPqxProperty::DisconnectAllDstObjectOfClass(const KPqxClassId &pClassId, KPqxCriteria *pCriteria)
{
    const ObjectFilter lFilter(pClassId, pCriteria);
    return DisconnectAllDst(lFilter.Get());
}

void KPqxProperty::ClearConnectCache()
{
    mHandle.ClearConnectCache();
}

} // namespace pqxsdk_2012_0
