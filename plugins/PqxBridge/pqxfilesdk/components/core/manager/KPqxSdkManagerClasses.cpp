// The manager's class operations over the process-wide set and its own file-type table.
#include "core/manager/KPqxSdkManager.h"

#include "core/manager/KPqxClassSet.h"
#include "core/manager/KPqxSdkManagerPrivate.h"
#include "core/objects/KPqxObject.h"
#include "system/KPqxCriteria.h"

namespace pqxsdk_2012_0 {

KPqxClassId KPqxSdkManager::RegisterClass(const char *pName, const KPqxClassId &pParent, KPqxObjectAllocator pAllocator,
                                          const char *pFileTypeName, const char *pFileSubTypeName)
{
    const KPqxClassId lClass = KPqxClassSet::Define(pName, pParent, pAllocator, pFileTypeName, pFileSubTypeName);
    if (!lClass.IsValid())
        return lClass;
    KPqxClassSet::Insert(lClass);
    if (pFileTypeName && mPrivate)
        mPrivate->mFileTypes.Insert(lClass);
    return lClass;
}

bool KPqxSdkManager::RegisterClassId(const KPqxClassId &pClassId)
{
    if (!pClassId.IsValid())
        return false;
    KPqxClassSet::Insert(pClassId);
    return true;
}

bool KPqxSdkManager::CountReadRegisteredClass(int pLimit)
{
    if (!mPrivate || mPrivate->mReadRegisteredClasses >= pLimit)
        return false;
    ++mPrivate->mReadRegisteredClasses;
    return true;
}

KPqxClassId KPqxSdkManager::FindClass(const char *pName) const
{
    return KPqxClassSet::Find(pName);
}

KPqxClassId KPqxSdkManager::FindClassByPqxFileType(const char *pFileTypeName, const char *pFileSubTypeName) const
{
    if (!mPrivate || !pFileTypeName)
        return KPqxClassId();
    const auto *lRecord =
        mPrivate->mFileTypes.Find(KPqxClassIdCompareByFileType::KeyOf(pFileTypeName, pFileSubTypeName));
    return lRecord ? lRecord->GetValue() : KPqxClassId();
}

KPqxClassId KPqxSdkManager::GetNextClass(const KPqxClassId &pClassId) const
{
    return KPqxClassSet::Next(pClassId);
}

int KPqxSdkManager::GetRegisteredClassCount() const
{
    return KPqxClassSet::GetCount();
}

KPqxClassId KPqxSdkManager::OverrideClass(const KPqxClassId &pClassId, KPqxObjectAllocator pAllocator)
{
    KPqxClassId lClass = pClassId;
    lClass.SetAllocator(pAllocator);
    return lClass;
}

bool KPqxSdkManager::UnregisterClass(KPqxClassId pClassId)
{
    if (!pClassId.IsValid())
        return false;
    // A class that another registered class names as parent stays: its children would keep a
    // parent that is gone.
    for (int i = 0; i < KPqxClassSet::GetRegisteredCount(); ++i)
        if (KPqxClassSet::GetRegistered(i).GetParent() == pClassId)
            return false;
    const int lBatch = SuspendBatch();
    for (List *lList : {&mObjects, &mNodes, &mTextures, &mDocuments, &mClusters, &mScenes, &mMaterials}) {
        const List lCopy = *lList;
        // An object whose run-time class is the class goes too (it would keep a record that is
        // gone); one that went with an earlier one as its dependent is no longer listed.
        for (int i = 0; i < lCopy.GetCount(); ++i)
            if ((lCopy[i]->Is(pClassId) || lCopy[i]->IsRuntime(pClassId)) && mObjects.Find(lCopy[i]) >= 0)
                lCopy[i]->Destroy(false, false);
    }
    ResumeBatch(lBatch);
    if (const auto *lEntry = mPrivate ? mPrivate->mFileTypes.Find(pClassId) : nullptr; lEntry && lEntry->GetValue() == pClassId)
        mPrivate->mFileTypes.Remove(pClassId);
    KPqxCriteriaCacheRemove(pClassId);
    KPqxClassSet::Remove(pClassId);
    return true;
}

} // namespace pqxsdk_2012_0
