#pragma once
// The run-length coder of written rows.

#include <cstddef>
#include <cstdint>

namespace orvt::libPSD::detail {

/// Codes one row as PackBits: literal blocks (header n, then n + 1 bytes, at most 128) and
/// repeat blocks (header 257 − length, then the byte, at most 128), a repeat of two that
/// follows a literal folded into it when the literal has room, and a no-op 0x80 making the
/// length even. The output needs at most 2n + 2 bytes; answers the bytes written, or 0
/// when the output is too small (a row of n > 0 bytes never codes to 0).
size_t PackBitsRow(const uint8_t *pRow, size_t iBytes, uint8_t *pOutput, size_t iCapacity);

} // namespace orvt::libPSD::detail
