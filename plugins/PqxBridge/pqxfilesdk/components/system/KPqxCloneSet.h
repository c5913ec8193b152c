#pragma once
/// \file KPqxCloneSet.h
/// A set of objects to clone together: each member with its clone options and, once cloned, its
/// clone. Cloning the set re-creates the members' connections between the clones.

#include "core/memory/KPqxArray.h"
#include "system/KPqxObjectSet.h"

namespace pqxsdk_2012_0 {

class KPqxCriteria;
class KPqxObject;

class KPqxCloneSet
{
public:
    /// The deepest a recursive add goes.
    static constexpr int cMaxDepth = 255;

    struct Entry
    {
        int mOptions = 0;
        KPqxObject *mClone = nullptr;
    };

    /// False when the object is null or a member already.
    bool Add(KPqxObject *pObject, int pOptions = 0);
    /// Adds the source objects of the members that match the criteria, then theirs, to the
    /// depth (at most `cMaxDepth` levels), with the options.
    void AddDependents(KPqxCriteria *pCriteria, int pDepth = cMaxDepth, int pOptions = 0);
    /// Clones each member into the container with its options; false when any clone is null.
    bool Clone(KPqxObject *pContainer);
    /// Connects each clone's properties to the sources of its original's, a member source
    /// replaced by its clone.
    void UpdateClonedConnections();

    int GetCount() const { return mMembers.GetCount(); }
    bool Contains(const KPqxObject *pObject) const { return mMembers.Contains(pObject); }
    /// The clone made for the object, or null.
    KPqxObject *GetClone(const KPqxObject *pObject) const;

private:
    KPqxObjectMap<Entry> mMembers;
};

/// Adds to the set the source objects of the objects that match the criteria, and theirs, to
/// the depth (at most 255 levels); each object that was new is appended to the order when one
/// is given.
void KPqxAddDependents(KPqxObjectSet &pSet, KPqxObject *const *pObjects, int pCount, KPqxCriteria *pCriteria,
                       int pDepth, KPqxArray<KPqxObject *> *pOrder);

} // namespace pqxsdk_2012_0
