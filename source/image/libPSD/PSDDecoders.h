#pragma once
// The decoders of channel and composite data. Each writes only inside the output it is given.

#include <cstddef>
#include <cstdint>

namespace orvt::libPSD::detail {

/// PackBits: a header n of 0 to 127 copies n + 1 bytes, 128 does nothing, 129 to 255
/// repeats the next byte 257 − n times. Stops at the input's end and at the output's end;
/// answers the bytes written.
size_t UnpackBits(const uint8_t *pInput, size_t iInputBytes, uint8_t *pOutput, size_t iOutputBytes);
enum class InflateResult
{
    Inflated, ///< the stream ended or the output is full
    Short,    ///< the input ran out before either: the data was cut off
    Broken    ///< zlib refused the stream
};
/// One inflate call with a sync flush into the output. When the output fills before the
/// stream ends, up to `iDrainBytes` more are inflated and dropped, so that a stream cut off
/// in data the caller does not want is still found short.
InflateResult Inflate(const uint8_t *pInput, size_t iInputBytes, uint8_t *pOutput, size_t iOutputBytes,
                      uint64_t iDrainBytes = 0);
/// Adds each sample's predecessor within its row of `iWidth` samples, over `iSamples`
/// samples, wrapping at 8 or 16 bits.
void UndoPrediction(uint8_t *pSamples, uint64_t iSamples, uint64_t iWidth);
void UndoPrediction(uint16_t *pSamples, uint64_t iSamples, uint64_t iWidth);
/// Big-endian 16-bit samples to native order, in place.
void BigEndianToNative(uint16_t *pSamples, uint64_t iSamples);

} // namespace orvt::libPSD::detail
