#pragma once
/// \file KPqxProperty.h
/// The value handle of every named, typed property of SDK objects: one entry of a property page
/// and the operations on it. The object that owns the page is asked before every read and write
/// (kinds 2 and 0; false refuses) and told after every write (kind 1); a property without owner
/// is read and written without a word. Connections between properties go through both owners'
/// consent (connect kinds 0 to 2, disconnect kinds 3 to 5). An invalid property answers the zero
/// value, false, -1, null or empty text everywhere.

#include "core/objects/KPqxClassId.h"
#include "core/properties/KPqxPropertyHandle.h"
#include "core/values/KPqxBlob.h"
#include "core/values/KPqxDataType.h"
#include "core/values/KPqxDateTime.h"
#include "core/values/KPqxDistance.h"
#include "system/KTime.h"

namespace pqxsdk_2012_0 {

class KPqxAnimCurve;
class KPqxAnimCurveNode;
class KPqxAnimLayer;
class KPqxCriteria;
class KPqxDocument;
class KPqxObject;

class KPqxProperty
{
public:
    /// Flag bits with a fixed meaning.
    enum EFlags : uint32_t
    {
        eAnimatable = 1,
        eUser = 2,
        eTemporary = 4,
        eAnimated = 8,
        eNotSavable = 32,
        eHidden = 64
    };
    /// What an owner is told: before a write (refusable), after it, before a read (refusable).
    enum ENotify
    {
        eSetValue = 0,
        eValueSet = 1,
        eGetValue = 2
    };

    KPqxProperty() = default;
    explicit KPqxProperty(const KPqxPropertyHandle &pHandle)
        : mHandle(pHandle)
    {
    }

    bool operator==(const KPqxProperty &pOther) const { return mHandle == pOther.mHandle; }
    bool operator!=(const KPqxProperty &pOther) const { return mHandle != pOther.mHandle; }
    bool IsValid() const { return mHandle.IsValid(); }
    bool IsRoot() const { return mHandle.GetPage() && mHandle.GetId() == 0; }
    const KPqxPropertyHandle &GetHandle() const { return mHandle; }
    KPqxObject *GetPqxObject() const { return mHandle.GetPqxObject(); }
    KPqxProperty GetParent() const;
    KPqxDataType GetPropertyDataType() const;

    // Creation and destruction.
    static KPqxProperty Create(const KPqxProperty &pParent, const KPqxDataType &pDataType, const char *pName,
                               const char *pLabel = "", bool pCheckForDuplicate = true, bool *pWasFound = nullptr);
    static KPqxProperty CreateOnObject(KPqxObject *pObject, const KPqxDataType &pDataType, const char *pName,
                                       const char *pLabel = "", bool pCheckForDuplicate = true,
                                       bool *pWasFound = nullptr);
    static KPqxProperty CreateFrom(const KPqxProperty &pParent, const KPqxProperty &pSource,
                                   bool pCheckForDuplicate = true);
    static KPqxProperty CreateOnObjectFrom(KPqxObject *pObject, const KPqxProperty &pSource,
                                           bool pCheckForDuplicate = true);
    /// Disconnects everything with the full protocol, then removes the entry (the page for the
    /// root property).
    bool Destroy();
    /// Every descendant first; stops when a child cannot be removed.
    bool DestroyRecursively();
    bool DestroyChildren();

    // Names.
    KString GetName() const;
    KString GetLabel(bool pReturnNameIfEmpty = true) const;
    bool SetLabel(const KString &pLabel);
    /// The names from below the root down to this property, joined by "|".
    KString GetHierarchicalName() const;

    // Values.
    bool Set(const void *pValue, EPqxType pType, bool pCheckInherited = true);
    bool Get(void *pValue, EPqxType pType) const;
    /// The value read as the type, or its zero value when the read is refused or fails.
    template <typename T>
    T Get(EPqxType pType) const
    {
        T lValue{};
        Get(&lValue, pType);
        return lValue;
    }
    bool CopyValue(const KPqxProperty &pSource);
    bool CompareValue(const KPqxProperty &pOther) const;
    int IsValueInherited() const;
    bool HasValueOverride() const;
    bool SetValueInheritance(int pMode);
    bool IsDefaultValue() const;

    // Flags.
    bool ModifyFlag(uint32_t pFlags, bool pValue);
    bool GetFlag(uint32_t pFlags) const;
    int IsFlagInherited(uint32_t pFlags) const;
    bool HasFlagOverride(uint32_t pFlags) const;
    bool SetFlagInheritance(uint32_t pFlags, int pMode);

    // Limits.
    bool HasMinLimit() const;
    bool HasMaxLimit() const;
    bool SetMinLimit(double pMin);
    bool SetMaxLimit(double pMax);
    /// 0.0 without that limit.
    double GetMinLimit() const;
    double GetMaxLimit() const;
    bool SetLimits(double pMin, double pMax);

    // Enumerations.
    int AddEnumValue(const char *pText);
    void InsertEnumValue(int pIndex, const char *pText);
    int GetEnumCount() const;
    void SetEnumValue(int pIndex, const char *pText);
    void RemoveEnumValue(int pIndex);
    KString GetEnumValue(int pIndex) const;

    // Program data.
    bool SetTag(int pTag);
    int GetTag() const;
    bool SetUserPointer(void *pPointer);
    void *GetUserPointer() const;

    // Look-ups below this property.
    KPqxProperty Find(const char *pName, bool pCaseSensitive = true) const;
    KPqxProperty Find(const char *pName, const KPqxDataType &pDataType, bool pCaseSensitive = true) const;
    KPqxProperty FindHierarchical(const char *pName, bool pCaseSensitive = true) const;
    KPqxProperty GetChild() const;
    KPqxProperty GetSibling() const;
    KPqxProperty GetFirstDescendent() const;
    KPqxProperty GetNextDescendent(const KPqxProperty &pProperty) const;

    // Animation: a curve node is a source object of the property it animates and a member of
    // its layer. Each answers null for an invalid property or a missing layer.
    /// The first curve node of the property in the layer; with create, a new one when there is
    /// none.
    KPqxAnimCurveNode *GetCurveNode(KPqxAnimLayer *pLayer, bool pCreate = false) const;
    /// The curve of the named channel ("" for channel 0) of the property's curve node in the
    /// layer of that name, or of its child curve node of that name; with create, the curve node
    /// and the curve are made when missing. Null for a property that is not animatable, an
    /// empty curve node name or an unknown channel.
    KPqxAnimCurve *GetCurve(KPqxAnimLayer *pLayer, const char *pCurveNodeName, const char *pChannelName,
                            bool pCreate = false) const;
    /// The curve of the channel named as the property in the property's own curve node in the
    /// layer (the one channel of a single value), made with create; answered only when it is of
    /// the class. Given for `KPqxAnimCurve`.
    template <typename T>
    T *GetCurve(KPqxAnimLayer *pLayer, bool pCreate = false) const;
    /// The same as the first form in the layer the owner is, when the owner is a layer, else in
    /// the first layer of the owner's scene's stack of that name (its first stack for none).
    KPqxAnimCurveNode *GetCurveNode(bool pCreate, const char *pStackName = nullptr) const;
    /// The layer's new curve node of the property; null for a property that is not animatable
    /// or a layer in no scene.
    KPqxAnimCurveNode *CreateCurveNode(KPqxAnimLayer *pLayer) const;

    // Connections.
    bool ConnectSrcProperty(const KPqxProperty &pProperty) { return ConnectSrcPropertyWithType(pProperty, 0); }
    bool ConnectSrcPropertyWithType(const KPqxProperty &pProperty, int pType);
    bool ConnectDstProperty(const KPqxProperty &pProperty) { return ConnectDstPropertyWithType(pProperty, 0); }
    bool ConnectDstPropertyWithType(const KPqxProperty &pProperty, int pType);
    bool ConnectSrcObject(KPqxObject *pObject, int pType = 0);
    bool ConnectDstObject(KPqxObject *pObject, int pType = 0);
    bool DisconnectSrcProperty(const KPqxProperty &pProperty);
    bool DisconnectDstProperty(const KPqxProperty &pProperty);
    bool DisconnectSrcObject(KPqxObject *pObject);
    bool DisconnectDstObject(KPqxObject *pObject);
    bool IsConnectedSrcProperty(const KPqxProperty &pProperty) const;
    bool IsConnectedDstProperty(const KPqxProperty &pProperty) const;
    bool IsConnectedSrcObject(const KPqxObject *pObject) const;
    bool IsConnectedDstObject(const KPqxObject *pObject) const;

    int GetSrcCount(KPqxCriteria *pCriteria = nullptr) const;
    KPqxProperty GetSrc(int pIndex) const { return GetSrc(nullptr, pIndex); }
    KPqxProperty GetSrc(KPqxCriteria *pCriteria, int pIndex) const;
    KPqxProperty FindSrc(KPqxCriteria *pCriteria, const char *pName, int pStartIndex = 0) const;
    int GetDstCount(KPqxCriteria *pCriteria = nullptr) const;
    KPqxProperty GetDst(int pIndex) const { return GetDst(nullptr, pIndex); }
    KPqxProperty GetDst(KPqxCriteria *pCriteria, int pIndex) const;
    KPqxProperty FindDst(KPqxCriteria *pCriteria, const char *pName, int pStartIndex = 0) const;

    int GetSrcPropertyCount() const;
    KPqxProperty GetSrcProperty(int pIndex) const;
    KPqxProperty FindSrcProperty(const char *pName, int pStartIndex = 0) const;
    int GetDstPropertyCount() const;
    KPqxProperty GetDstProperty(int pIndex) const;
    KPqxProperty FindDstProperty(const char *pName, int pStartIndex = 0) const;

    /// Objects through their root properties; any object unless a class id or criteria is given.
    int GetSrcObjectCount(KPqxCriteria *pCriteria = nullptr) const;
    KPqxObject *GetSrcObject(int pIndex = 0, KPqxCriteria *pCriteria = nullptr) const;
    KPqxObject *FindSrcObject(const char *pName, int pStartIndex = 0, KPqxCriteria *pCriteria = nullptr) const;
    int GetSrcObjectCountOfClass(const KPqxClassId &pClassId, KPqxCriteria *pCriteria = nullptr) const;
    KPqxObject *GetSrcObjectOfClass(const KPqxClassId &pClassId, int pIndex = 0, KPqxCriteria *pCriteria = nullptr) const;
    KPqxObject *FindSrcObjectOfClass(const KPqxClassId &pClassId, const char *pName, int pStartIndex = 0,
                                     KPqxCriteria *pCriteria = nullptr) const;
    int GetDstObjectCount(KPqxCriteria *pCriteria = nullptr) const;
    KPqxObject *GetDstObject(int pIndex = 0, KPqxCriteria *pCriteria = nullptr) const;
    KPqxObject *FindDstObject(const char *pName, int pStartIndex = 0, KPqxCriteria *pCriteria = nullptr) const;
    int GetDstObjectCountOfClass(const KPqxClassId &pClassId, KPqxCriteria *pCriteria = nullptr) const;
    KPqxObject *GetDstObjectOfClass(const KPqxClassId &pClassId, int pIndex = 0, KPqxCriteria *pCriteria = nullptr) const;
    KPqxObject *FindDstObjectOfClass(const KPqxClassId &pClassId, const char *pName, int pStartIndex = 0,
                                     KPqxCriteria *pCriteria = nullptr) const;
    /// The typed forms over a class's static class id.
    template <typename T>
    int GetSrcObjectCount() const
    {
        return GetSrcObjectCountOfClass(T::ClassId);
    }
    template <typename T>
    T *GetSrcObject(int pIndex = 0) const
    {
        return static_cast<T *>(GetSrcObjectOfClass(T::ClassId, pIndex));
    }
    template <typename T>
    T *FindSrcObject(const char *pName, int pStartIndex = 0) const
    {
        return static_cast<T *>(FindSrcObjectOfClass(T::ClassId, pName, pStartIndex));
    }
    template <typename T>
    int GetDstObjectCount() const
    {
        return GetDstObjectCountOfClass(T::ClassId);
    }
    template <typename T>
    T *GetDstObject(int pIndex = 0) const
    {
        return static_cast<T *>(GetDstObjectOfClass(T::ClassId, pIndex));
    }

    bool DisconnectAllSrc(KPqxCriteria *pCriteria = nullptr);
    bool DisconnectAllDst(KPqxCriteria *pCriteria = nullptr);
    bool DisconnectAllSrcObject(KPqxCriteria *pCriteria = nullptr);
    bool DisconnectAllDstObject(KPqxCriteria *pCriteria = nullptr);
    bool DisconnectAllSrcObjectOfClass(const KPqxClassId &pClassId, KPqxCriteria *pCriteria = nullptr);
    bool DisconnectAllDstObjectOfClass(const KPqxClassId &pClassId, KPqxCriteria *pCriteria = nullptr);
    /// Drops the cached views of the connection lists.
    void ClearConnectCache();

private:
    KPqxPropertyHandle mHandle;
};

/// A typed member property of an SDK class: reads return the value (or its zero value), writes
/// take the check-inherited flag from the caller.
template <typename T, EPqxType Type>
class KPqxTypedProperty : public KPqxProperty
{
public:
    KPqxTypedProperty() = default;
    KPqxTypedProperty &operator=(const KPqxProperty &pProperty)
    {
        KPqxProperty::operator=(pProperty);
        return *this;
    }
    T Get() const { return KPqxProperty::Get<T>(Type); }
    bool Get(T *pValue) const { return KPqxProperty::Get(pValue, Type); }
    bool Set(const T &pValue, bool pCheckInherited = true) { return KPqxProperty::Set(&pValue, Type, pCheckInherited); }
    /// Creates the member's property on the object (empty label, an existing one reused), then
    /// sets the flag.
    static void Define(KPqxTypedProperty &pMember, KPqxObject *pObject, const KPqxDataType &pDataType,
                       const char *pName, uint32_t pFlag = eAnimatable)
    {
        pMember = KPqxProperty::CreateOnObject(pObject, pDataType, pName, "", true);
        pMember.ModifyFlag(pFlag, true);
    }
    /// Becomes the object's property of the name (empty label, an existing one reused) and
    /// takes the default when forced or when the property is new.
    void DefineWithDefault(KPqxObject *pObject, const KPqxDataType &pDataType, const char *pName, bool pForceSet,
                           const T &pDefault)
    {
        bool lFound = false;
        *this = KPqxProperty::CreateOnObject(pObject, pDataType, pName, "", true, &lFound);
        if (pForceSet || !lFound)
            Set(pDefault);
    }
};

/// Walks the destination objects of one class of a property: made (and reset) before the first,
/// `GetFirst` starts over, `GetNext` advances; null past the end.
class KPqxDstObjectWalker
{
public:
    KPqxDstObjectWalker(const KPqxProperty &pProperty, const KPqxClassId &pClassId)
        : mProperty(pProperty)
        , mClassId(pClassId)
    {
        Reset();
    }
    void Reset()
    {
        mCount = mProperty.GetDstObjectCountOfClass(mClassId);
        mIndex = -1;
    }
    int GetCount() const { return mCount; }
    KPqxObject *GetFirst()
    {
        Reset();
        return GetNext();
    }
    KPqxObject *GetNext()
    {
        if (mIndex + 1 >= mCount)
            return nullptr;
        return mProperty.GetDstObjectOfClass(mClassId, ++mIndex);
    }

private:
    KPqxProperty mProperty;
    KPqxClassId mClassId;
    int mCount = 0;
    int mIndex = -1;
};

/// What both owners are told around a connection: kind 0 request to connect, 1 about to
/// connect, 2 connected, 3 request to disconnect, 4 about to disconnect, 5 disconnected;
/// direction 0 when a source is added or removed (called on the destination), 1 for a
/// destination.
struct KPqxConnectEvent
{
    enum EKind
    {
        eRequestConnect = 0,
        ePreConnect = 1,
        eConnected = 2,
        eRequestDisconnect = 3,
        ePreDisconnect = 4,
        eDisconnected = 5
    };
    KPqxConnectEvent(int pKind, int pDirection, const KPqxProperty &pSrc, const KPqxProperty &pDst)
        : mKind(pKind)
        , mDirection(pDirection)
        , mSrc(pSrc)
        , mDst(pDst)
    {
    }
    int GetType() const { return mKind; }
    int GetDirection() const { return mDirection; }
    const KPqxProperty &GetSrc() const { return mSrc; }
    const KPqxProperty &GetDst() const { return mDst; }
    /// The owner of the destination when the destination is its root property and the owner
    /// is a document, else null.
    KPqxDocument *GetDstDocument() const;
    /// The same for any object.
    KPqxObject *GetDstObject() const;

    int mKind;
    int mDirection;
    KPqxProperty mSrc;
    KPqxProperty mDst;
};

template <>
KPqxAnimCurve *KPqxProperty::GetCurve<KPqxAnimCurve>(KPqxAnimLayer *pLayer, bool pCreate) const;

/// The type a property's value is copied as (`KPqxProperty::CopyValue`): its own, an enumeration
/// as an integer; ePqxUndefined for the codes that hold no value.
EPqxType KPqxCopiedValueType(EPqxType pType);

} // namespace pqxsdk_2012_0
