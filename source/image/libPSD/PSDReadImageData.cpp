// Decoding the pixel data of layer channels and of the merged image.
#include "PSDDecoders.h"
#include "PSDFileHandle.h"
#include "PSDInput.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace orvt::libPSD {

using detail::PSDInput;

namespace {

std::unique_ptr<uint8_t[]> AllocateDecodeBuffer(PSDFile &cFile, uint64_t iBytes)
{
    std::unique_ptr<uint8_t[]> pBytes(new (std::nothrow) uint8_t[std::max<uint64_t>(iBytes, 1)]);
    if (!pBytes)
        cFile.m_eLastError = PSDErrNoMemory;
    return pBytes;
}

bool HandleReadable(const PSDFile *pFile)
{
    return pFile && pFile->m_pStream && !pFile->m_bCorrupt;
}

// Where the channel's data begins: after every channel of the earlier layers and the
// earlier channels of its own layer (their lengths were checked against the section).
uint64_t ChannelStart(const PSDFile &cFile, unsigned iLayer, unsigned iChannel)
{
    uint64_t iStart = cFile.m_iChannelDataStart;
    for (unsigned i = 0; i <= iLayer; ++i)
    {
        const std::vector<ChannelInfo> &aChannels = cFile.m_aLayers[i]->channels;
        const size_t iCount = i < iLayer ? aChannels.size() : iChannel;
        for (size_t j = 0; j < iCount; ++j)
            iStart += aChannels[j].dataLength;
    }
    return iStart;
}

// Decodes PackBits rows listed in a table of big-endian byte counts, one after the other
// into the output. False when the rows need more bytes than the data holds.
bool UnpackRows(const uint8_t *pTable, uint64_t iRows, const uint8_t *pData, uint64_t iDataBytes, uint8_t *pOutput,
                uint64_t iOutputBytes)
{
    uint64_t iNeeded = 0;
    for (uint64_t i = 0; i < iRows; ++i)
        iNeeded += uint64_t(pTable[2 * i] << 8 | pTable[2 * i + 1]);
    if (iNeeded > iDataBytes)
        return false;
    uint64_t iWritten = 0;
    for (uint64_t i = 0; i < iRows; ++i)
    {
        const size_t iCount = size_t(pTable[2 * i] << 8 | pTable[2 * i + 1]);
        iWritten += detail::UnpackBits(pData, iCount, pOutput + iWritten, size_t(iOutputBytes - iWritten));
        pData += iCount;
    }
    return true;
}

// Inflates into the output; a stream cut off short is damage found at the data's offset, a
// stream zlib refuses only a failed read.
bool InflateInto(PSDFile &cFile, const uint8_t *pData, uint64_t iDataBytes, uint8_t *pOutput, uint64_t iOutputBytes,
                 uint64_t iDataOffset, uint64_t iDrainBytes = 0)
{
    if (iOutputBytes == 0)
        return true;
    switch (detail::Inflate(pData, size_t(iDataBytes), pOutput, size_t(iOutputBytes), iDrainBytes))
    {
    case detail::InflateResult::Inflated:
        return true;
    case detail::InflateResult::Short:
        detail::MarkCorrupt(cFile, iDataOffset);
        return false;
    case detail::InflateResult::Broken:
        break;
    }
    return false;
}

} // namespace

bool PSDReadChannelImageData(PSDFile *pFile, unsigned iLayer, unsigned iChannel, void *pBuffer, uint64_t iBufferSamples)
{
    if (!pFile || iBufferSamples == 0 || !pBuffer)
        return false;
    const unsigned iSampleBytes = pFile->m_cMeta.header.depth == 16 ? 2 : 1;
    auto *pOutput = static_cast<uint8_t *>(pBuffer);
    std::memset(pOutput, 0, iSampleBytes);
    std::memset(pOutput + (iBufferSamples - 1) * iSampleBytes, 0, iSampleBytes);
    if (!HandleReadable(pFile) || iLayer >= pFile->m_aLayers.size() || iChannel >= pFile->m_aLayers[iLayer]->channels.size())
        return false;
    const PSDLayerMeta &cLayer = *pFile->m_aLayers[iLayer];
    const uint64_t iStart = ChannelStart(*pFile, iLayer, iChannel);
    const uint32_t iLength = cLayer.channels[iChannel].dataLength;

    PSDInput cInput(pFile->m_pStream, pFile->m_iChannelDataEnd, iStart);
    PSDInput::Section cChannel(cInput, iLength, iStart);
    const uint16_t iCompression = cInput.U16();
    const uint64_t iPayloadBytes = cInput.Left();
    std::unique_ptr<uint8_t[]> pPayload = AllocateDecodeBuffer(*pFile, iPayloadBytes);
    if (!pPayload)
        return false;
    cInput.Read(pPayload.get(), iPayloadBytes);
    if (cInput.Failed())
    {
        detail::MarkCorrupt(*pFile, cInput.FailOffset());
        return false;
    }

    const uint64_t iSamples = std::min(uint64_t(cLayer.area), iBufferSamples);
    const uint64_t iBytes = iSamples * iSampleBytes;
    switch (iCompression)
    {
    case CompressionRaw:
        std::memcpy(pOutput, pPayload.get(), size_t(std::min(iBytes, iPayloadBytes)));
        break;
    case CompressionRLE:
    {
        const uint64_t iTableBytes = uint64_t(cLayer.height) * 2;
        if (iTableBytes > iPayloadBytes ||
            !UnpackRows(pPayload.get(), uint64_t(cLayer.height), pPayload.get() + iTableBytes, iPayloadBytes - iTableBytes,
                        pOutput, iBytes))
        {
            detail::MarkCorrupt(*pFile, iStart + 2);
            return false;
        }
        break;
    }
    case CompressionZIP:
    case CompressionZIPPrediction:
        if (!InflateInto(*pFile, pPayload.get(), iPayloadBytes, pOutput, iBytes, iStart + 2))
            return false;
        break;
    default:
        return false;
    }
    if (iSampleBytes == 2)
        detail::BigEndianToNative(static_cast<uint16_t *>(pBuffer), iSamples);
    if (iCompression == CompressionZIPPrediction)
    {
        if (iSampleBytes == 2)
            detail::UndoPrediction(static_cast<uint16_t *>(pBuffer), iSamples, uint64_t(cLayer.width));
        else
            detail::UndoPrediction(pOutput, iSamples, uint64_t(cLayer.width));
    }
    return true;
}

bool PSDReadCompositeImageData(PSDFile *pFile, unsigned iWidth, unsigned iHeight, void *pBuffer, uint64_t iBufferBytes)
{
    return PSDReadCompositePlanes(pFile, iWidth, iHeight, 3, pBuffer, iBufferBytes);
}

bool PSDReadCompositePlanes(PSDFile *pFile, unsigned iWidth, unsigned iHeight, unsigned iPlanes, void *pBuffer,
                            uint64_t iBufferBytes)
{
    if (!HandleReadable(pFile) || pFile->m_iCompositePosition == 0 || !pBuffer)
        return false;
    iPlanes = std::min<unsigned>(iPlanes, pFile->m_cMeta.header.channels);
    auto *pOutput = static_cast<uint8_t *>(pBuffer);
    PSDInput cInput(pFile->m_pStream, pFile->m_iFileSize, pFile->m_iCompositePosition);
    const uint16_t iCompression = cInput.U16();
    if (cInput.Failed())
    {
        detail::MarkCorrupt(*pFile, cInput.FailOffset());
        return false;
    }
    const uint64_t iPlaneBytes = uint64_t(iWidth) * iHeight;
    const uint64_t iBytes = std::min(iPlanes * iPlaneBytes, iBufferBytes);
    switch (iCompression)
    {
    case CompressionRaw:
    {
        // Every plane of the document must be in the file, also those not decoded here.
        const PSDFileHeader &cHeader = pFile->m_cMeta.header;
        if (uint64_t(cHeader.channels) * iPlaneBytes * (cHeader.depth == 16 ? 2 : 1) > cInput.Left())
        {
            detail::MarkCorrupt(*pFile, cInput.Position());
            return false;
        }
        cInput.Read(pOutput, iBytes);
        break;
    }
    case CompressionRLE:
    {
        // The table lists every channel's rows; only the planes asked for are decoded, so
        // only their rows are read.
        const uint64_t iChannels = pFile->m_cMeta.header.channels;
        const uint64_t iTableBytes = iChannels * iHeight * 2;
        const uint64_t iTableField = cInput.Position();
        if (iTableBytes > cInput.Left())
        {
            detail::MarkCorrupt(*pFile, iTableField);
            return false;
        }
        std::unique_ptr<uint8_t[]> pTable = AllocateDecodeBuffer(*pFile, iTableBytes);
        if (!pTable)
            return false;
        cInput.Read(pTable.get(), iTableBytes);
        const uint64_t iRows = uint64_t(iPlanes) * iHeight;
        uint64_t iDataBytes = 0;
        uint64_t iAllBytes = 0;
        for (uint64_t i = 0; i < iChannels * iHeight; ++i)
        {
            iAllBytes += uint64_t(pTable[2 * i] << 8 | pTable[2 * i + 1]);
            if (i + 1 == iRows)
                iDataBytes = iAllBytes;
        }
        // Rows of every channel must be in the file, also those not decoded here.
        if (iAllBytes > cInput.Left())
        {
            detail::MarkCorrupt(*pFile, iTableField);
            return false;
        }
        std::unique_ptr<uint8_t[]> pData = AllocateDecodeBuffer(*pFile, iDataBytes);
        if (!pData)
            return false;
        cInput.Read(pData.get(), iDataBytes);
        UnpackRows(pTable.get(), iRows, pData.get(), iDataBytes, pOutput, iBytes);
        break;
    }
    case CompressionZIP:
    case CompressionZIPPrediction:
    {
        const uint64_t iDataBytes = cInput.Left();
        std::unique_ptr<uint8_t[]> pData = AllocateDecodeBuffer(*pFile, iDataBytes);
        if (!pData)
            return false;
        cInput.Read(pData.get(), iDataBytes);
        // The planes not decoded, and one byte more to reach the stream's end, are inflated
        // and dropped: the composite runs to the end of the file, and a cut shows only there.
        const uint64_t iAllBytes =
            uint64_t(pFile->m_cMeta.header.channels) * iPlaneBytes * (pFile->m_cMeta.header.depth == 16 ? 2 : 1);
        if (!InflateInto(*pFile, pData.get(), iDataBytes, pOutput, iBytes, pFile->m_iCompositePosition + 2,
                         (iAllBytes > iBytes ? iAllBytes - iBytes : 0) + 1))
            return false;
        if (iCompression == CompressionZIPPrediction)
            detail::UndoPrediction(pOutput, iBytes, iWidth);
        break;
    }
    default:
        return false;
    }
    if (cInput.Failed())
    {
        detail::MarkCorrupt(*pFile, cInput.FailOffset());
        return false;
    }
    return true;
}

} // namespace orvt::libPSD
