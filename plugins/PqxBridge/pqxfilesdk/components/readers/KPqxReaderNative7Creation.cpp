// The version-7 reader's creation of the object of a record: the create-or-reuse members of the
// classes only this version reads, and the class of an object type.
#include "readers/KPqxReaderNative7.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxCollections.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxTextures.h"
#include "readers/KPqxObjectCreation.h"
#include "scene/KPqxCachedEffect.h"
#include "scene/KPqxContainers.h"
#include "scene/KPqxNurbsCurve.h"

namespace pqxsdk_2012_0 {

#define KPQX_DEFINE(Name) KPQX_DEFINE_CREATE_OR_REUSE(KPqxReaderNative7, Name)
KPQX_CREATE_OR_REUSE_VERSION7(KPQX_DEFINE)
#undef KPQX_DEFINE

KPqxClassId KPqxReaderNative7::FindOrRegisterObjectClass(const char *pType, const char *pSubType,
                                                         KPqxSdkManager &pManager)
{
    KPqxFile *lFile = mData ? mData->mFile : nullptr;
    const auto lLookUp = [&](const char *pTypeName, const char *pSubTypeName) {
        return FindOrRegisterClass(pTypeName, pSubTypeName, pManager, lFile);
    };
    if (!mData || &pManager != mManager)
        return lLookUp(pType, pSubType);
    return mData->mRecordClasses.Find(pType, pSubType, lLookUp);
}

} // namespace pqxsdk_2012_0
