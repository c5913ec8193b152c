// libxml2's memory functions set to the SDK's memory entries.
#include "core/memory/KPqxMemory.h"

#include <libxml/xmlmemory.h>

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

// libxml2 refuses a null string duplication: this one allocates through the SDK's entry.
char *DuplicateThroughEntries(const char *pString)
{
    if (!pString)
        return nullptr;
    const size_t lSize = std::strlen(pString) + 1;
    void *lBlock = KPqxMemAlloc(lSize);
    if (lBlock)
        std::memcpy(lBlock, pString, lSize);
    return static_cast<char *>(lBlock);
}

} // namespace

/// Called once, by a static initialiser of the memory entries' own file.
void KPqxRouteXmlMemory()
{
    xmlMemSetup(&KPqxMemFree, &KPqxMemAlloc, &KPqxMemRealloc, &DuplicateThroughEntries);
    xmlGcMemSetup(&KPqxMemFree, &KPqxMemAlloc, &KPqxMemAlloc, &KPqxMemRealloc, &DuplicateThroughEntries);
}

} // namespace pqxsdk_2012_0
