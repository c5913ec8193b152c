#pragma once
/// \file KPqxZlibStretch.h
/// One stretch of a raw deflate stream between restart points inflated by zlib, answering as
/// the libdeflate inflate of a piece does: a parallel inflate takes whichever of the two is
/// faster on the stream.

#include <libdeflate.h>

#include <cstddef>

namespace pqxsdk_2012_0 {

/// Raw-inflates the deflate bytes from pBegin to pEnd into exactly pCapacity bytes, their count
/// in outProduced. A stretch that is not the last must end just past a byte-aligned empty
/// stored block, at a block boundary, without a final block; the last must end the stream
/// within its bytes, outUsed telling where. Success only then. A stretch that makes other than
/// pCapacity bytes answers `LIBDEFLATE_SHORT_OUTPUT` or `LIBDEFLATE_INSUFFICIENT_SPACE`, as
/// libdeflate does; anything else that cannot be read is bad data.
libdeflate_result KPqxZlibInflateStretch(const unsigned char *pData, size_t pBegin, size_t pEnd, bool pLast,
                                         unsigned char *pOut, size_t pCapacity, size_t &outProduced, size_t &outUsed);

} // namespace pqxsdk_2012_0
