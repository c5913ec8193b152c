#include "readers/KPqxReaderNative7Data.h"

#include "core/documents/KPqxDocumentInfo.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxImporter.h"
#include "readers/KPqxClassTemplates.h"
#include "readers/KPqxStatistics.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxGlobalSettings.h"

namespace pqxsdk_2012_0 {

KPqxReaderNative7Data::KPqxReaderNative7Data(KPqxSdkManager &pManager, KPqxImporter &pImporter,
                                             KPqxReaderNative7 &pReader, KPqxError &pError)
    : mManager(&pManager)
    , mImporter(&pImporter)
    , mReader(&pReader)
    , mError(&pError)
    , mTempGlobalSettings(KPqxGlobalSettings::Create(&pManager, "TempGlobalSettings"))
    , mTemplatePlans(std::make_unique<KPqxClassTemplates::Plans>())
    , mIOSettings(pImporter.GetIOSettings())
{
}

KPqxReaderNative7Data::~KPqxReaderNative7Data()
{
    KPqxDelete(mStatistics);
    if (mTempGlobalSettings)
        mTempGlobalSettings->Destroy();
    KPqxNativeReaderFile::DestroySceneInfo(mSceneInfo);
    ClearTakeInfo();
    KPqxNativeReaderFile::DestroySceneInfo(mHeaderSceneInfo);
    ClearClassTemplates();
    mObjectsById.clear();
    mIdsByObject.clear();
    mObjectAuxMap.clear();
    mRetainedSet.clear();
    mObjectTable.Clear();
}

void KPqxReaderNative7Data::ClearClassTemplates()
{
    KPqxClassTemplates::Destroy(mClassTemplates);
}

void KPqxReaderNative7Data::ClearTakeInfo()
{
    KPqxNativeReaderFile::DeleteTakeInfo(mTakeInfo);
}

} // namespace pqxsdk_2012_0
