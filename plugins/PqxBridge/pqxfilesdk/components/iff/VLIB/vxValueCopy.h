#pragma once
/// \file vxValueCopy.h
/// Moves 2-, 4- and 8-byte values between a variable and a file buffer with their bytes as they
/// are (the byte-order step of little-endian file data on this little-endian platform), and
/// stores floating-point values with their bytes reversed, that is big-endian, the byte order of
/// IFF files. Source and destination need no alignment.

#include <cstdint>

namespace pqxsdk_2012_0 {

/// Copies 2 bytes and answers them as a 16-bit value.
uint16_t vxCopyValue2(const void *pSource, void *pDestination);
/// 32-bit integers and floating-point values alike.
void vxCopyValue4(const void *pSource, void *pDestination);
void vxCopyValue8(const void *pSource, void *pDestination);

/// The value's 4 (8) bytes in reverse order.
void vxStoreFloatReversed(float pValue, void *pDestination);
void vxStoreDoubleReversed(double pValue, void *pDestination);

} // namespace pqxsdk_2012_0
