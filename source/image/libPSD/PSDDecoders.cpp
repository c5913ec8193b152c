/*
 * Turns packed channel bytes into native samples, working only on buffers the caller supplies and
 * keeping no state between calls. Unpacking or inflating comes first. For 16-bit samples the byte
 * order has to be changed before the prediction is undone, because the additions carry between the
 * two bytes.
 */
#include "PSDDecoders.h"

#include <QtCore/QtEndian>

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace orvt::libPSD::detail {

size_t UnpackBits(const uint8_t *pInput, size_t iInputBytes, uint8_t *pOutput, size_t iOutputBytes)
{
    size_t iIn = 0;
    size_t iOut = 0;
    while (iIn < iInputBytes && iOut < iOutputBytes)
    {
        const uint8_t iHeader = pInput[iIn++];
        if (iHeader < 128)
        {
            const size_t iCount = std::min({size_t(iHeader) + 1, iInputBytes - iIn, iOutputBytes - iOut});
            std::memcpy(pOutput + iOut, pInput + iIn, iCount);
            // Advances by the full announced length even when fewer bytes were copied. That
            // happens only when input or output is exhausted, so the loop then ends.
            iIn += size_t(iHeader) + 1;
            iOut += iCount;
        }
        else if (iHeader > 128)
        {
            if (iIn >= iInputBytes)
                break;
            // Header 254 stands for 257 - 254 = 3 copies, cut to the room left.
            const size_t iCount = std::min(size_t(257 - iHeader), iOutputBytes - iOut);
            std::memset(pOutput + iOut, pInput[iIn++], iCount);
            iOut += iCount;
        }
    }
    return iOut;
}

InflateResult Inflate(const uint8_t *pInput, size_t iInputBytes, uint8_t *pOutput, size_t iOutputBytes,
                      uint64_t iDrainBytes)
{
    z_stream cStream{};
    if (inflateInit(&cStream) != Z_OK)
        return InflateResult::Broken;
    cStream.next_in = const_cast<Bytef *>(pInput);
    // zlib counts in uInt, so larger sizes are capped instead of wrapping to a small number.
    cStream.avail_in = uInt(std::min<size_t>(iInputBytes, UINT_MAX));
    cStream.next_out = pOutput;
    cStream.avail_out = uInt(std::min<size_t>(iOutputBytes, UINT_MAX));
    int iResult = inflate(&cStream, Z_SYNC_FLUSH);
    uint8_t aScratch[16384];
    // Room left in the output means inflate stalled for lack of input, so draining goes on only
    // while each chunk fills.
    while (iResult == Z_OK && cStream.avail_out == 0 && iDrainBytes > 0)
    {
        const size_t iChunk = size_t(std::min<uint64_t>(iDrainBytes, sizeof(aScratch)));
        iDrainBytes -= iChunk;
        cStream.next_out = aScratch;
        cStream.avail_out = uInt(iChunk);
        iResult = inflate(&cStream, Z_SYNC_FLUSH);
    }
    const bool bEnded = inflateEnd(&cStream) == Z_OK;
    if (!bEnded)
        return InflateResult::Broken;
    // After draining, avail_out describes the last scratch chunk, not the caller's output.
    if (iResult == Z_STREAM_END || ((iResult == Z_OK || iResult == Z_BUF_ERROR) && cStream.avail_out == 0))
        return InflateResult::Inflated;
    if ((iResult == Z_OK || iResult == Z_BUF_ERROR) && cStream.avail_in == 0)
        return InflateResult::Short;
    return InflateResult::Broken;
}

template <typename T>
static void UndoRowPrediction(T *pSamples, uint64_t iSamples, uint64_t iWidth)
{
    if (iWidth == 0)
        return;
    for (uint64_t iRowStart = 0; iRowStart < iSamples; iRowStart += iWidth)
    {
        const uint64_t iRowEnd = std::min(iSamples, iRowStart + iWidth);
        // Runs left to right because each sum needs its restored predecessor: 250, 10, 1 becomes
        // 250, 4, 5 in bytes. A row's first sample is stored whole.
        for (uint64_t i = iRowStart + 1; i < iRowEnd; ++i)
            pSamples[i] = T(pSamples[i] + pSamples[i - 1]);
    }
}

void UndoPrediction(uint8_t *pSamples, uint64_t iSamples, uint64_t iWidth)
{
    UndoRowPrediction(pSamples, iSamples, iWidth);
}

void UndoPrediction(uint16_t *pSamples, uint64_t iSamples, uint64_t iWidth)
{
    UndoRowPrediction(pSamples, iSamples, iWidth);
}

void BigEndianToNative(uint16_t *pSamples, uint64_t iSamples)
{
    for (uint64_t i = 0; i < iSamples; ++i)
        pSamples[i] = qFromBigEndian(pSamples[i]);
}

} // namespace orvt::libPSD::detail
