#pragma once
/// \file KPqxCollection.h
/// A group of objects: its members are the objects connected as sources of its root property,
/// in connection order. The collection keeps no list of its own, so membership, order and
/// removal are those of the connections, and members outlive the collection.

#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxCriteria;

class KPqxCollection : public KPqxObjectOf<KPqxCollection, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
    using KPqxObject::GetSelected;
    using KPqxObject::SetSelected;

    // The virtual operations after those of the object, in slot order.
    /// Disconnects every member, last first; true when every disconnection succeeded.
    virtual bool Clear();
    /// False for null or when a connection notification refuses.
    virtual bool AddMember(KPqxObject *pMember);
    virtual bool RemoveMember(KPqxObject *pMember);
    virtual bool IsMember(const KPqxObject *pMember) const;
    /// Sets the selection of each member in order through `SetSelected`; stops at a null member.
    virtual void SetSelectedAll(bool pSelected);
    /// Nothing for null.
    virtual void SetSelected(KPqxObject *pMember, bool pSelected);
    /// False for null.
    virtual bool GetSelected(KPqxObject *pMember);

    int GetMemberCount() const;
    /// Null out of range.
    KPqxObject *GetMember(int pIndex = 0) const;
    /// The same among the members the criteria matches; the caller's reference on the criteria
    /// is released before returning.
    int GetMemberCount(KPqxCriteria *pCriteria) const;
    KPqxObject *GetMember(KPqxCriteria *pCriteria, int pIndex = 0) const;

protected:
    ~KPqxCollection() override = default;
};

} // namespace pqxsdk_2012_0
