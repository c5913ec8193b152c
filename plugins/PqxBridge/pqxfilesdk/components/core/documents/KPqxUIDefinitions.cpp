#include "core/documents/KPqxUIDefinitions.h"

#include "core/manager/KPqxSdkManager.h"

namespace pqxsdk_2012_0 {

KPqxClassId KPqxUIWidgetDefinition::RegisterWidgetKind(KPqxSdkManager *pManager, const char *pName)
{
    return pManager ? pManager->RegisterClass(pName, ClassId, &Allocate, nullptr, pName) : KPqxClassId();
}

} // namespace pqxsdk_2012_0
