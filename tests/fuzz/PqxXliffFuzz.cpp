// Arbitrary bytes as an SDK string table: reading never crashes, and every id the table holds
// answers a text.
#include "core/memory/KPqxMemory.h"
#include "system/KPqxStringTable.h"

#include <cstdint>
#include <cstdlib>

using namespace pqxsdk_2012_0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    KPqxStringTable *lTable = KPqxStringTable::ReadMemory(reinterpret_cast<const char *>(pData), pSize, "xx");
    if (lTable) {
        for (const char *lId : {"a", "greeting", "pending", "_msg1"})
            if (lTable->Holds(lId) && !lTable->GetText(lId))
                std::abort();
        KPqxDelete(lTable);
    }
    return 0;
}
