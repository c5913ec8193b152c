#include "vxCache/vxCacheTypeName.h"

#include "vxCache/vxCacheDataType.h"

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

struct VxCacheTypeEntry
{
    const char *name;
    int type;
};

// 32-bit float arrays have a name of their own so that they read back as what they are.
constexpr VxCacheTypeEntry kVxCacheTypeNames[] = {
    {"Double", vxCacheDouble},         {"DoubleArray", vxCacheDoubleArray},
    {"DoubleVectorArray", vxCacheDoubleVectorArray}, {"Int32Array", vxCacheInt32Array},
    {"FloatVectorArray", vxCacheFloatVectorArray},   {"FloatArray", vxCacheFloatArray},
};

} // namespace

int vxCacheTypeFromName(const char *pName)
{
    if (pName)
        for (const VxCacheTypeEntry &lEntry : kVxCacheTypeNames)
            if (std::strcmp(lEntry.name, pName) == 0)
                return lEntry.type;
    return vxCacheUnknownData;
}

const char *vxCacheTypeName(int pType)
{
    for (const VxCacheTypeEntry &lEntry : kVxCacheTypeNames)
        if (lEntry.type == pType)
            return lEntry.name;
    return "UnknownData";
}

} // namespace pqxsdk_2012_0
