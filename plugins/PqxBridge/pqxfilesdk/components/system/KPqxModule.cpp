#include "system/KPqxModule.h"

#include <dlfcn.h>

namespace pqxsdk_2012_0 {

void *KPqxLoadModule(const char *pPath)
{
    if (!pPath || !*pPath)
        return nullptr;
    return dlopen(pPath, RTLD_NOW | RTLD_LOCAL);
}

void *KPqxModuleEntry(void *pModule, const char *pName)
{
    if (!pModule || !pName || !*pName)
        return nullptr;
    return dlsym(pModule, pName);
}

bool KPqxFreeModule(void *pModule)
{
    return pModule && dlclose(pModule) == 0;
}

const char *KPqxModuleError()
{
    return dlerror();
}

} // namespace pqxsdk_2012_0
