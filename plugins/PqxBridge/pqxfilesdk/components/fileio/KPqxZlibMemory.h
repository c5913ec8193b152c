#pragma once
/// \file KPqxZlibMemory.h
/// zlib streams whose allocations go through the SDK's memory entries.

#include "core/memory/KPqxMemory.h"

#include <zlib.h>

#include <cstddef>

namespace pqxsdk_2012_0 {

namespace zlibmemory {

inline voidpf Alloc(voidpf, uInt pCount, uInt pSize)
{
    return KPqxMemAlloc(size_t(pCount) * size_t(pSize));
}

inline void Free(voidpf, voidpf pBlock)
{
    KPqxMemFree(pBlock);
}

} // namespace zlibmemory

/// Makes the stream, before it is started, allocate through the SDK's entries.
inline void KPqxUseSdkMemory(z_stream &pStream)
{
    pStream.zalloc = zlibmemory::Alloc;
    pStream.zfree = zlibmemory::Free;
}

} // namespace pqxsdk_2012_0
