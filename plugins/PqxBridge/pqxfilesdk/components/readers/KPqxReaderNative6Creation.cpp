// The version-6 reader's creation of the object of a record: the create-or-reuse members of the
// classes only this version reads, and the class of an object type.
#include "readers/KPqxReaderNative6.h"

#include "readers/KPqxObjectCreation.h"
#include "scene/KPqxSubdiv.h"

namespace pqxsdk_2012_0 {

#define KPQX_DEFINE(Name) KPQX_DEFINE_CREATE_OR_REUSE(KPqxReaderNative6, Name)
KPQX_CREATE_OR_REUSE_VERSION6(KPQX_DEFINE)
#undef KPQX_DEFINE

KPqxClassId KPqxReaderNative6::FindOrRegisterObjectClass(const char *pType, const char *pSubType,
                                                         KPqxSdkManager &pManager)
{
    return FindOrRegisterClass(pType, pSubType, pManager, mFile);
}

} // namespace pqxsdk_2012_0
