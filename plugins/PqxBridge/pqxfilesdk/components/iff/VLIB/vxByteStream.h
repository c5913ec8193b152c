#pragma once
/// \file vxByteStream.h
/// `vxUtil::ByteStream`: the cache library's abstract byte stream. Slots: destructor, `read`,
/// `write`. The file transports and `vxUtil::File` implement it.

#include "iff/VLIB/vxError.h"

#include <cstdint>

namespace pqxsdk_2012_0 {
namespace vxUtil {

class ByteStream
{
public:
    virtual ~ByteStream();
    /// Up to pLength bytes into pBuffer; the count read goes to pCount when given.
    virtual Error read(void *pBuffer, uint32_t pLength, uint32_t *pCount) = 0;
    /// pLength bytes of pData; the count written goes to pCount when given.
    virtual Error write(const void *pData, uint32_t pLength, uint32_t *pCount) = 0;
};

} // namespace vxUtil
} // namespace pqxsdk_2012_0
