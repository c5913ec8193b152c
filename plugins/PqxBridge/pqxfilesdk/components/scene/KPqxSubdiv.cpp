/*
 * Keeps a subdivision surface's meshes as a level array of pointer and serial pairs, checked
 * against the manager's object list whenever one is read. InitLevels must come first, since the
 * setters store nothing while the array is empty. The base and finest setters write their array
 * entry and a separate copy of it; the getters read the array, and the finest copy only decides
 * which end of it is answered.
 */
#include "scene/KPqxSubdiv.h"

#include "core/manager/KPqxSdkManager.h"

namespace pqxsdk_2012_0 {

KPqxSubdiv::LevelEntry KPqxSubdiv::EntryOf(KPqxMesh *pMesh)
{
    const uint64_t *lSerial = pMesh ? pMesh->GetUniqueId() : nullptr;
    return LevelEntry{pMesh, lSerial ? *lSerial : 0};
}

KPqxMesh *KPqxSubdiv::Alive(const LevelEntry &pEntry) const
{
    const KPqxSdkManager *lManager = GetPqxSdkManager();
    if (!pEntry.mMesh || !lManager)
        return nullptr;
    // The pointer is compared before it is followed: only a listed object is asked its serial,
    // which tells it from a later object at the same address.
    for (int i = 0; i < lManager->GetObjectCount(); ++i)
        if (lManager->GetObject(i) == pEntry.mMesh) {
            // A mesh without a serial reads as null here, although EntryOf stores 0 for it.
            const uint64_t *lSerial = pEntry.mMesh->GetUniqueId();
            return lSerial && *lSerial == pEntry.mSerial ? pEntry.mMesh : nullptr;
        }
    return nullptr;
}

void KPqxSubdiv::InitLevels(int pLevelCount, int pOption1, int pOption2)
{
    mLevelCount = pLevelCount < 0 ? 0 : pLevelCount;
    mOption1 = pOption1;
    mOption2 = pOption2;
    mLevels.Clear();
    if (mLevelCount > 0)
        mLevels.AddMultiple(mLevelCount);
    // The count is read back from the array, so it matches the entries that really exist even if
    // the array did not grow as asked.
    mLevelCount = mLevels.GetCount();
    mBase = mLevelCount > 0 ? mLevels[0] : LevelEntry{nullptr, 0};
    mFinest = mLevelCount > 0 ? mLevels[mLevelCount - 1] : LevelEntry{nullptr, 0};
}

void KPqxSubdiv::SetLevelMesh(int pIndex, KPqxMesh *pMesh)
{
    if (pIndex < 0 || pIndex >= mLevelCount || pIndex >= mLevels.GetCount())
        return;
    mLevels[pIndex] = EntryOf(pMesh);
    mCurrentLevel = pIndex;
}

KPqxMesh *KPqxSubdiv::GetLevelMesh(int pIndex) const
{
    return pIndex >= 0 && pIndex < mLevels.GetCount() ? Alive(mLevels[pIndex]) : nullptr;
}

bool KPqxSubdiv::SetBaseMesh(KPqxMesh *pMesh)
{
    if (mLevels.GetCount() == 0)
        return false;
    mBase = mLevels[0] = EntryOf(pMesh);
    return true;
}

KPqxMesh *KPqxSubdiv::GetBaseMesh() const
{
    return GetLevelMesh(0);
}

bool KPqxSubdiv::SetFinestMesh(KPqxMesh *pMesh)
{
    if (mLevelCount <= 0 || mLevelCount > mLevels.GetCount())
        return false;
    mFinest = mLevels[mLevelCount - 1] = EntryOf(pMesh);
    return true;
}

KPqxMesh *KPqxSubdiv::GetFinestMesh() const
{
    return mLevelCount > 0 ? GetLevelMesh(mLevelCount - 1) : nullptr;
}

KPqxMesh *KPqxSubdiv::GetFinestOrBaseMesh() const
{
    if (mLevels.GetCount() == 0)
        return nullptr;
    // Only the stored pointer is tested, never followed. A finest mesh that was set and later
    // destroyed therefore still selects the last entry and gives null, not the base mesh.
    return mFinest.mMesh ? GetFinestMesh() : GetBaseMesh();
}

} // namespace pqxsdk_2012_0
