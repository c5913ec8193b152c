// The version-7 reader's layer elements and layers: each data field read as one typed array.
#include "readers/KPqxReaderNative7.h"

#include "geometry/KPqxLayerElementArray.h"

namespace pqxsdk_2012_0 {

#define KPQX_READER KPqxReaderNative7
#define KPQX_READER_VERSION 7
KPQX_DEFINE_LAYER_READERS(KPQX_LAYER_ELEMENT_KINDS)
KPQX_DEFINE_MESH_EDGE_READERS()
#undef KPQX_READER
#undef KPQX_READER_VERSION

KPqxFile *KPqxReaderNative7::GeometryFile() const
{
    return mData ? mData->mFile : nullptr;
}

int KPqxReaderNative7::ReadIntArrayInto(KPqxLayerElementArray &pArray)
{
    return mData && mData->mFile ? KPqxReadArrayInto<int32_t>(*mData->mFile, pArray) : 0;
}

int KPqxReaderNative7::ReadBoolArrayInto(KPqxLayerElementArray &pArray)
{
    return mData && mData->mFile ? KPqxReadArrayInto<bool>(*mData->mFile, pArray) : 0;
}

int KPqxReaderNative7::ReadFloatArrayInto(KPqxLayerElementArray &pArray)
{
    return mData && mData->mFile ? KPqxReadArrayInto<float>(*mData->mFile, pArray) : 0;
}

int KPqxReaderNative7::ReadDoubleArrayInto(KPqxLayerElementArray &pArray)
{
    return mData && mData->mFile ? KPqxReadArrayInto<double>(*mData->mFile, pArray) : 0;
}

} // namespace pqxsdk_2012_0
