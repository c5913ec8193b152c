// The manager's life: the process-wide set-up by the first manager and the teardown by the
// last, and its services.
#include "core/manager/KPqxSdkManager.h"

#include "core/manager/KPqxClassSet.h"
#include "core/manager/KPqxSdkManagerPrivate.h"
#include "core/objects/KPqxObject.h"
#include "geometry/KPqxBindings.h"
#include "system/KPqxCriteria.h"
#include "system/KPqxEvents.h"
#include "system/KPqxLogMessageKinds.h"
#include "system/KPqxPooledName.h"

namespace pqxsdk_2012_0 {

namespace {

int s_iManagerCount = 0;
KPqxSdkManager *s_pDefaultManager = nullptr;

} // namespace

void KPqxResetBuiltInClassIds();

KPqxSdkManager *KPqxSdkManager::Create()
{
    return KPqxNew<KPqxSdkManager>();
}

void KPqxSdkManager::Destroy()
{
    KPqxDelete(this);
}

KPqxSdkManager *KPqxSdkManager::GetDefaultManager()
{
    return s_pDefaultManager;
}

KPqxSdkManager::KPqxSdkManager()
    : mPrivate(KPqxNew<Private>())
{
    const bool lFirst = s_iManagerCount == 0;
    if (lFirst) {
        KPqxStringPoolCreate();
        s_pDefaultManager = this;
        KPqxClassSet::Create();
        RegisterClasses();
        KPqxDataType::RegisterBuiltIns();
    } else if (mPrivate) {
        // A later manager knows the classes by file type as the first does, in registration
        // order, so that a shared key goes to the class that took it first.
        for (int i = 0; i < KPqxClassSet::GetRegisteredCount(); ++i) {
            const KPqxClassId lClass = KPqxClassSet::GetRegistered(i);
            if (KPqxClassSet::Holds(lClass) && !lClass.GetInfo()->mFileTypeName.IsEmpty())
                mPrivate->mFileTypes.Insert(lClass);
        }
    }
    ++s_iManagerCount;
}

KPqxSdkManager::~KPqxSdkManager()
{
    // Persistent objects go with the rest.
    mPersistent.Clear();
    DestroyAllObjects(nullptr, true);
    const bool lLast = s_iManagerCount == 1;
    if (lLast) {
        KPqxDataType::DestroyAll();
        KPqxBindingOperator::UnregisterFunctions();
        KPqxRemoveBuiltInLogMessageKinds();
        KPqxCriteriaCacheClear();
        KPqxClassSet::Destroy();
        KPqxResetBuiltInClassIds();
    }
    KPqxDelete(mPrivate);
    KPqxDelete(mMessageSink);
    if (lLast) {
        s_pDefaultManager = nullptr;
        KPqxStringPoolDestroy();
    }
    --s_iManagerCount;
}

// ----- data types and services -----

KPqxDataType KPqxSdkManager::CreateDataType(const char *pName, EPqxType pType)
{
    return pqxsdk_2012_0::CreateDataType(pName, pType);
}

KPqxDataType KPqxSdkManager::FindDataType(const char *pName) const
{
    return pqxsdk_2012_0::FindDataType(pName);
}

int KPqxSdkManager::GetDataTypeCount() const
{
    return pqxsdk_2012_0::GetDataTypeCount();
}

KPqxDataType KPqxSdkManager::GetDataType(int pIndex) const
{
    return pqxsdk_2012_0::GetDataType(pIndex);
}

KPqxMessageSink *KPqxSdkManager::GetMessageSink()
{
    if (!mMessageSink)
        mMessageSink = KPqxNew<KPqxMessageSink>();
    return mMessageSink;
}

const char *KPqxSdkManager::Localize(const char *pId, const char *pDefault) const
{
    return pDefault ? pDefault : pId;
}

} // namespace pqxsdk_2012_0
