#pragma once
/// \file KPqxCacheConversions.h
/// Conversions between a point-cache file and a multi-channel cache (times in 1/6000 second).

#include <cstdint>

namespace pqxsdk_2012_0 {

/// Writes the point-cache file's samples as one channel of double vectors named after the file,
/// interpretation "Points", into a new cache of that folder and base name; sample i lies at
/// (i x sample rate + start frame) x time per frame.
bool KPqxConvertPc2ToCache(const char *pPc2Path, const char *pFolder, const char *pBaseName, int pFileMode,
                           int64_t pTimePerFrame);
/// Writes one channel (double or float vectors) of the cache of that folder and base name as
/// the point-cache file pPc2Path.
bool KPqxConvertCacheToPc2(const char *pPc2Path, const char *pFolder, const char *pBaseName, int pChannel,
                           int64_t pTimePerFrame);

} // namespace pqxsdk_2012_0
