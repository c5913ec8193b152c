#pragma once
// Checked big-endian writing into a handle's stream.

#include "PSDFileHandle.h"

namespace orvt::libPSD::detail {

/// Writes, seeks and patches through the handle's stream, checking every call. The first
/// refusal sets the handle's sticky `PSDErrWriteFailed`; from then on every call answers
/// false without touching the stream.
class PSDOutput
{
public:
    explicit PSDOutput(PSDFile &cFile) : m_cFile(cFile) {}

    bool Ok() const { return !m_cFile.m_bWriteFailed; }
    bool Bytes(const void *pData, size_t iBytes);
    bool Zeros(size_t iBytes);
    bool U8(uint8_t iValue) { return Bytes(&iValue, 1); }
    bool U16(uint16_t iValue);
    bool U32(uint32_t iValue);
    /// The current position; 0 after a failure.
    uint64_t Position();
    bool SeekTo(uint64_t iPosition);
    bool SeekToEnd();
    /// Writes the value at the position, then returns to the end of the file.
    bool PatchU16(uint64_t iPosition, uint16_t iValue);
    bool PatchU32(uint64_t iPosition, uint32_t iValue);

private:
    bool Failed();

    PSDFile &m_cFile;
};

} // namespace orvt::libPSD::detail
