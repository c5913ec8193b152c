// Gathering an object's dependents, and cloning a set of objects with their connections.
#include "system/KPqxCloneSet.h"

#include "core/objects/KPqxObject.h"
#include "system/KPqxCriteria.h"

namespace pqxsdk_2012_0 {

namespace {

/// Connects the clone's property to the sources of the original's, members' clones in place of
/// the members; then the same below, child by child.
void ReconnectClonedProperty(const KPqxCloneSet &pSet, const KPqxProperty &pOriginal, KPqxProperty pClone)
{
    if (!pClone.IsValid())
        return;
    const int lCount = pOriginal.GetSrcObjectCount();
    for (int i = 0; i < lCount; ++i) {
        KPqxObject *lSource = pOriginal.GetSrcObject(i);
        if (!lSource)
            continue;
        if (pSet.Contains(lSource)) {
            lSource = pSet.GetClone(lSource);
            if (!lSource)
                continue;
        }
        if (!pClone.IsConnectedSrcObject(lSource))
            pClone.ConnectSrcObject(lSource);
    }
    for (KPqxProperty c = pOriginal.GetChild(); c.IsValid(); c = c.GetSibling())
        ReconnectClonedProperty(pSet, c, pClone.Find(c.GetName().BufferConst(), true));
}

} // namespace

void KPqxAddDependents(KPqxObjectSet &pSet, KPqxObject *const *pObjects, int pCount, KPqxCriteria *pCriteria,
                       int pDepth, KPqxArray<KPqxObject *> *pOrder)
{
    // Level by level: the objects added at one level are the ones whose sources the next takes.
    KPqxArray<KPqxObject *> lLevel;
    for (int i = 0; i < pCount; ++i)
        lLevel.Add(pObjects[i]);
    const int lDepth = pDepth < KPqxCloneSet::cMaxDepth ? pDepth : KPqxCloneSet::cMaxDepth;
    for (int d = 0; d < lDepth && lLevel.GetCount() > 0; ++d) {
        KPqxArray<KPqxObject *> lNext;
        for (int i = 0; i < lLevel.GetCount(); ++i) {
            const KPqxProperty &lRoot = lLevel[i]->RootProperty;
            const int lSources = lRoot.GetSrcObjectCount(pCriteria);
            for (int s = 0; s < lSources; ++s) {
                KPqxObject *lSource = lRoot.GetSrcObject(s, pCriteria);
                if (lSource && pSet.Insert(lSource)) {
                    lNext.Add(lSource);
                    if (pOrder)
                        pOrder->Add(lSource);
                }
            }
        }
        lLevel = lNext;
    }
}

bool KPqxCloneSet::Add(KPqxObject *pObject, int pOptions)
{
    return pObject && mMembers.Insert(pObject, Entry{pOptions, nullptr});
}

void KPqxCloneSet::AddDependents(KPqxCriteria *pCriteria, int pDepth, int pOptions)
{
    KPqxObjectSet lSeen;
    KPqxArray<KPqxObject *> lMembers;
    for (auto *r = mMembers.First(); r; r = mMembers.Next(r)) {
        lSeen.Insert(r->GetValue().mObject);
        lMembers.Add(r->GetValue().mObject);
    }
    KPqxArray<KPqxObject *> lAdded;
    if (lMembers.GetCount() > 0)
        KPqxAddDependents(lSeen, lMembers.GetArray(), lMembers.GetCount(), pCriteria, pDepth, &lAdded);
    for (int i = 0; i < lAdded.GetCount(); ++i)
        Add(lAdded[i], pOptions);
}

bool KPqxCloneSet::Clone(KPqxObject *pContainer)
{
    bool lAll = true;
    for (auto *r = mMembers.First(); r; r = mMembers.Next(r)) {
        Entry &lEntry = r->GetValue().mValue;
        lEntry.mClone = r->GetValue().mObject->Clone(lEntry.mOptions, pContainer);
        lAll = lAll && lEntry.mClone;
    }
    return lAll;
}

void KPqxCloneSet::UpdateClonedConnections()
{
    for (auto *r = mMembers.First(); r; r = mMembers.Next(r))
        if (KPqxObject *lClone = r->GetValue().mValue.mClone)
            ReconnectClonedProperty(*this, r->GetValue().mObject->RootProperty, lClone->RootProperty);
}

KPqxObject *KPqxCloneSet::GetClone(const KPqxObject *pObject) const
{
    const auto *lRecord = mMembers.Find(pObject);
    return lRecord ? lRecord->GetValue().mValue.mClone : nullptr;
}

} // namespace pqxsdk_2012_0
