#include "core/values/KPqxTypedValue.h"

#include "core/memory/KPqxMemory.h"
#include "core/string/KString.h"
#include "core/values/KPqxBlob.h"
#include "core/values/KPqxDateTime.h"
#include "core/values/KPqxDistance.h"
#include "system/KTime.h"

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

template <typename T>
bool Same(const void *a, const void *b)
{
    return *static_cast<const T *>(a) == *static_cast<const T *>(b);
}

} // namespace

size_t KPqxSizeOfType(EPqxType pType)
{
    switch (pType) {
    case ePqxChar:
    case ePqxUChar:
    case ePqxBool:
    case ePqxReference:
        return 1;
    case ePqxShort:
    case ePqxUShort:
    case ePqxHalfFloat:
        return 2;
    case ePqxUInt:
    case ePqxInt:
    case ePqxFloat:
    case ePqxEnum:
        return 4;
    case ePqxLongLong:
    case ePqxULongLong:
    case ePqxDouble:
    case ePqxTime:
        return 8;
    case ePqxDouble2:
        return sizeof(pqxDouble2);
    case ePqxDouble3:
        return sizeof(pqxDouble3);
    case ePqxDouble4:
        return sizeof(pqxDouble4);
    case ePqxDouble44:
        return sizeof(pqxDouble44);
    case ePqxString:
        return sizeof(KString);
    case ePqxBlob:
        return sizeof(KPqxBlob);
    case ePqxDistance:
        return sizeof(KPqxDistance);
    case ePqxDateTime:
        return sizeof(KPqxDateTime);
    default:
        return 0;
    }
}

bool KPqxIsPlainType(EPqxType pType)
{
    switch (pType) {
    case ePqxString:
    case ePqxBlob:
    case ePqxDistance:
    case ePqxDateTime:
        return false;
    default:
        return KPqxSizeOfType(pType) != 0;
    }
}

void *NewTypedValue(EPqxType pType)
{
    switch (pType) {
    case ePqxString:
        return KPqxNew<KString>();
    case ePqxBlob:
        return KPqxNew<KPqxBlob>();
    case ePqxDistance:
        return KPqxNew<KPqxDistance>();
    case ePqxDateTime:
        return KPqxNew<KPqxDateTime>();
    default: {
        // Plain values, the vectors and the matrix: their zero value is all zero bytes.
        const size_t lSize = KPqxSizeOfType(pType);
        return lSize ? KPqxMemCalloc(1, lSize) : nullptr;
    }
    }
}

bool DeleteTypedValue(EPqxType pType, void *pValue)
{
    switch (pType) {
    case ePqxString:
        KPqxDelete(static_cast<KString *>(pValue));
        return true;
    case ePqxBlob:
        KPqxDelete(static_cast<KPqxBlob *>(pValue));
        return true;
    case ePqxDistance:
        KPqxDelete(static_cast<KPqxDistance *>(pValue));
        return true;
    case ePqxDateTime:
        KPqxDelete(static_cast<KPqxDateTime *>(pValue));
        return true;
    default:
        if (KPqxSizeOfType(pType) == 0)
            return false;
        KPqxMemFree(pValue);
        return true;
    }
}

bool KPqxValuesEqual(const void *pValue1, const void *pValue2, EPqxType pType)
{
    if (!pValue1 || !pValue2)
        return false;
    switch (pType) {
    case ePqxChar:
    case ePqxUChar:
    case ePqxBool:
        return Same<uint8_t>(pValue1, pValue2);
    case ePqxShort:
    case ePqxUShort:
    case ePqxHalfFloat:
        return Same<uint16_t>(pValue1, pValue2);
    case ePqxUInt:
    case ePqxInt:
    case ePqxEnum:
        return Same<uint32_t>(pValue1, pValue2);
    case ePqxLongLong:
    case ePqxULongLong:
    case ePqxTime:
        return Same<uint64_t>(pValue1, pValue2);
    case ePqxFloat:
        return Same<float>(pValue1, pValue2);
    case ePqxDouble:
        return Same<double>(pValue1, pValue2);
    case ePqxDouble2:
        return Same<pqxDouble2>(pValue1, pValue2);
    case ePqxDouble3:
        return Same<pqxDouble3>(pValue1, pValue2);
    case ePqxDouble4:
        return Same<pqxDouble4>(pValue1, pValue2);
    case ePqxDouble44:
        return Same<pqxDouble44>(pValue1, pValue2);
    case ePqxString:
        return Same<KString>(pValue1, pValue2);
    case ePqxBlob:
        return Same<KPqxBlob>(pValue1, pValue2);
    case ePqxDistance:
        return Same<KPqxDistance>(pValue1, pValue2);
    case ePqxDateTime:
        return Same<KPqxDateTime>(pValue1, pValue2);
    default:
        return false;
    }
}

} // namespace pqxsdk_2012_0
