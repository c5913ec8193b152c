// Arbitrary bytes as a text converted into every value type code, as a date-time text and as
// a unit name: the texts that the readers of ASCII interchange files hand to the SDK's values.
#include "core/string/KString.h"
#include "core/values/KPqxConvertValue.h"
#include "core/values/KPqxDateTime.h"
#include "core/values/KPqxDistance.h"
#include "core/values/KPqxTypedValue.h"

#include <cstdint>
#include <cstdlib>

using namespace pqxsdk_2012_0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    const KString sText(reinterpret_cast<const char *>(pData), iSize);
    for (int iType = 0; iType < ePqxTypeCount + 1; ++iType) {
        void *pValue = NewTypedValue(EPqxType(iType));
        if (!pValue)
            continue;
        if (KPqxConvertValue(pValue, EPqxType(iType), &sText, ePqxString)) {
            // What a text became converts back into a text.
            KString sBack;
            if (KPqxConverts(ePqxString, EPqxType(iType)) && !KPqxConvertValue(&sBack, ePqxString, pValue, EPqxType(iType)))
                std::abort();
        }
        DeleteTypedValue(EPqxType(iType), pValue);
    }
    KPqxDateTime cDate(1, 1, 2000, 0, 0, 0, 0);
    if (cDate.FromString(sText.BufferConst()) && !cDate.IsValid())
        std::abort();
    const KPqxDistance cDistance(1.0f, sText.BufferConst());
    if (cDistance.GetUnitName().IsEmpty())
        std::abort();
    return 0;
}
