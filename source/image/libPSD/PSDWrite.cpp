// Writing a document front to back: header and resources, layer records, channel data with
// the lengths patched as they become known, and the merged image.
#include "PSDFileHandle.h"
#include "PSDOutput.h"
#include "PSDPascalString.h"
#include "PackBitsEncoder.h"

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <new>

namespace orvt::libPSD {

using detail::PSDOutput;

namespace {

// The format's largest side; it also keeps each coded row's byte count within 16 bits.
constexpr uint32_t s_iLargestSide = 30000;
// A locked record keeps bits 3 and 5 and whether it is hidden (bit 1).
constexpr uint8_t s_iLockedFlags = 0x2A;

// The public writers check this before touching the stream. Once PSDFlush has set m_bWriteFailed,
// they refuse further work, so nothing is added behind a failed write.
bool Writable(const PSDFile *pFile)
{
    return pFile && pFile->m_pStream && !pFile->m_bWriteFailed;
}

// A Pascal string: the length byte, the text, and zero bytes up to the alignment.
bool WritePascal(PSDOutput &cOut, const QByteArray &aText, int iAlignment)
{
    // The length goes into a single byte, so the text must not exceed 255 bytes; both callers pass
    // it through PascalText first. The zeros are the written length less the length byte and the
    // text: "Sky" aligned to 4 fills 1 + 3 bytes and needs none.
    return cOut.U8(uint8_t(aText.size())) && cOut.Bytes(aText.constData(), size_t(aText.size())) &&
           cOut.Zeros(size_t(detail::PascalWrittenLength(aText, iAlignment) - 1 - int(aText.size())));
}

// Codes the rows of planes one after the other behind a table of their byte counts (plane c
// at table + c × height × 2). False when the row buffer cannot be allocated, before anything
// is written.
bool WriteCodedPlanes(PSDOutput &cOut, const uint8_t *const *aPlanes, int iPlanes, unsigned iWidth, unsigned iHeight,
                      uint64_t &outBytes)
{
    // This is the coder's upper bound for one row, so a row of at least one byte never comes back
    // as 0 for lack of room.
    const size_t iCapacity = size_t(iWidth) * 2 + 2;
    std::unique_ptr<uint8_t[]> pRow(new (std::nothrow) uint8_t[iCapacity]);
    std::unique_ptr<uint16_t[]> pCounts(new (std::nothrow) uint16_t[size_t(iPlanes) * iHeight + 1]);
    if (!pRow || !pCounts)
        return false;
    const uint64_t iTable = cOut.Position();
    const size_t iTableBytes = size_t(iPlanes) * iHeight * 2;
    // Zeros hold the table's place, because the counts are known only after the rows are coded.
    // Three planes of 100 rows reserve 600 bytes, and the loop at the end returns to fill them in.
    cOut.Zeros(iTableBytes);
    outBytes = iTableBytes;
    for (int c = 0; c < iPlanes; ++c)
        for (unsigned iY = 0; iY < iHeight; ++iY)
        {
            const size_t iCoded = detail::PackBitsRow(aPlanes[c] + size_t(iY) * iWidth, iWidth, pRow.get(), iCapacity);
            // The cast loses nothing while the width stays within s_iLargestSide: 30000 bytes code
            // to at most 60002, below 65535. Callers check the width for this reason.
            pCounts[size_t(c) * iHeight + iY] = uint16_t(iCoded);
            cOut.Bytes(pRow.get(), iCoded);
            outBytes += iCoded;
        }
    cOut.SeekTo(iTable);
    for (size_t i = 0; i < size_t(iPlanes) * iHeight; ++i)
        cOut.U16(pCounts[i]);
    // The table lies before the coded rows, so the position has to return to the end or the next
    // write would overwrite the first row.
    cOut.SeekToEnd();
    // True says only that the buffers were allocated. Stream errors are left to the caller, which
    // asks cOut.Ok().
    return true;
}

bool WriteComposite(PSDFile *pFile, unsigned iWidth, unsigned iHeight, CompressionMethod eMethod,
                    const uint8_t *const *aPlanes, int iPlanes)
{
    PSDOutput cOut(*pFile);
    if (!cOut.SeekToEnd())
        return false;
    const uint64_t iWordPosition = cOut.Position();
    uint64_t iBytes = 0;
    // Any method other than raw is written as RLE, and the compression word says so whatever
    // eMethod held.
    if (eMethod != CompressionRaw)
    {
        if (cOut.U16(CompressionRLE) && WriteCodedPlanes(cOut, aPlanes, iPlanes, iWidth, iHeight, iBytes))
            return cOut.Ok();
        // No memory for the row buffer: the composite goes raw instead, from its start.
        cOut.SeekTo(iWordPosition);
    }
    cOut.U16(CompressionRaw);
    for (int c = 0; c < iPlanes; ++c)
        cOut.Bytes(aPlanes[c], size_t(iWidth) * iHeight);
    return cOut.Ok();
}

} // namespace

bool PSDSetFileMeta(PSDFile *pFile, const PSDFileMeta &cMeta)
{
    if (!Writable(pFile))
        return false;
    const PSDFileHeader &cHeader = cMeta.header;
    if (cHeader.signature != FourCC("8BPS") || cHeader.columns > s_iLargestSide || cHeader.rows > s_iLargestSide)
    {
        pFile->m_eLastError = PSDErrBadHeader;
        return false;
    }
    pFile->m_cMeta = cMeta;
    // A slot per layer; a channel written for a layer whose record never came is refused.
    pFile->m_aLayers.clear();
    // The new slots are null until PSDSetLayerMeta fills them, which is how
    // PSDWriteChannelImageData recognises a layer without a record.
    pFile->m_aLayers.resize(cMeta.layerCount);

    PSDOutput cOut(*pFile);
    cOut.U32(cHeader.signature);
    cOut.U16(cHeader.version);
    cOut.Bytes(cHeader.reserved, sizeof(cHeader.reserved));
    cOut.U16(cHeader.channels);
    cOut.U32(cHeader.rows);
    cOut.U32(cHeader.columns);
    cOut.U16(cHeader.depth);
    cOut.U16(cHeader.colorMode);
    cOut.U32(uint32_t(cMeta.colorModeData.size()));
    cOut.Bytes(cMeta.colorModeData.constData(), size_t(cMeta.colorModeData.size()));
    // The length is written as the caller gave it and is not recounted from the blocks below, so
    // the two have to agree for a reader to find the next section.
    cOut.U32(cMeta.resourceSectionLength);
    for (const ImageResource &cBlock : cMeta.resources)
    {
        cOut.U32(cBlock.signature);
        cOut.U16(cBlock.id);
        WritePascal(cOut, detail::PascalText(QByteArray::fromStdString(cBlock.name)), 2);
        cOut.U32(cBlock.size);
        // The block always fills exactly the size it announces: 7 bytes of data under a size of 10
        // are followed by 3 zeros, and data beyond the size is cut.
        const size_t iData = std::min<size_t>(cBlock.data.size(), cBlock.size);
        cOut.Bytes(cBlock.data.data(), iData);
        cOut.Zeros(cBlock.size - iData);
    }
    // Both length fields start as 0 and their positions are kept, so that PSDWriteChannelImageData
    // can patch them as the section grows.
    pFile->m_iLayerAndMaskLengthPosition = cOut.Position();
    cOut.U32(0);
    pFile->m_iLayerInfoLengthPosition = cOut.Position();
    cOut.U32(0);
    // A negative count says that the merged image's first extra channel is its transparency.
    const bool bMergedAlpha = cMeta.header.channels > 3 && cMeta.layerCount <= 0x7FFF;
    // Two layers in a four-channel file give −2, stored as 0xFFFE. A count above 0x7FFF has no
    // negative 16-bit form and is written as it is.
    cOut.U16(uint16_t(bMergedAlpha ? -int32_t(cMeta.layerCount) : int32_t(cMeta.layerCount)));
    // Neither length counts its own field. The outer one starts with the 4-byte layer info length
    // and the 2-byte layer count, the inner one with the count alone.
    pFile->m_iLayerAndMaskRunning = 6;
    pFile->m_iLayerInfoRunning = 2;
    return cOut.Ok();
}

void PSDSetLayerMeta(PSDFile *pFile, unsigned iLayer, PSDLayerMeta &cLayer)
{
    if (!Writable(pFile))
        return;
    // The handle owns a separate copy of the record. The channels' file positions are noted in
    // that copy, while the flags, the extra length and the written mark are changed in the
    // caller's record.
    auto pStored = std::make_unique<PSDLayerMeta>();
    detail::PSDRecordAccess::Assign(*pStored, &cLayer);
    PSDLayerMeta &cStored = *pStored;
    if (iLayer < pFile->m_aLayers.size())
        pFile->m_aLayers[iLayer] = std::move(pStored);
    else
        pFile->m_aLayers.push_back(std::move(pStored));
    if (cLayer.written)
        return;

    PSDOutput cOut(*pFile);
    cOut.SeekToEnd();
    const bool bLocked = cLayer.getLocked();
    if (bLocked)
        cLayer.flags &= s_iLockedFlags;
    cOut.U32(uint32_t(cLayer.rect.top));
    cOut.U32(uint32_t(cLayer.rect.left));
    cOut.U32(uint32_t(cLayer.rect.bottom));
    cOut.U32(uint32_t(cLayer.rect.right));
    cOut.U16(uint16_t(cStored.channels.size()));
    for (ChannelInfo &cChannel : cStored.channels)
    {
        cOut.U16(uint16_t(cChannel.id));
        // This is where the channel's length field lies. The value written now is provisional;
        // PSDWriteChannelImageData patches it here once the coded size is known.
        cChannel.filePosition = uint32_t(cOut.Position());
        cOut.U32(cChannel.dataLength);
    }
    cOut.U32(cLayer.blendSignature);
    cOut.U32(cLayer.blendKey);
    cOut.U8(cLayer.opacity);
    cOut.U8(cLayer.clipping);
    cOut.U8(cLayer.flags);
    cOut.U8(cLayer.filler);
    const uint64_t iExtraField = cOut.Position();
    // This first value leaves out the name. The full length is patched in below, after the name
    // has been padded.
    cOut.U32(bLocked ? 24 : 8);
    // No mask data and no blending ranges follow, so both lengths are 0 whatever the
    // record (one read from a file) says.
    cOut.U32(0);
    cOut.U32(0);
    const QByteArray aName = detail::PascalText(cLayer.getName().toUtf8());
    WritePascal(cOut, aName, 4);
    const uint32_t iNameBytes = uint32_t(detail::PascalWrittenLength(aName, 4));
    if (bLocked)
    {
        // The lock block takes 16 bytes: 8 of signature and key, 4 of length and 4 of value. The
        // sums below add the same 16.
        cOut.Bytes("8BIMlspf", 8);
        cOut.U32(4);
        cOut.U32(0x80000000u);
    }
    // The 8 stands for the two zero lengths. A locked layer named "Sky" has 8 + 4 + 16 = 28 bytes
    // of extra data.
    cLayer.extraDataLength = 8 + iNameBytes + (bLocked ? 16 : 0);
    cOut.PatchU32(iExtraField, cLayer.extraDataLength);
    // The 18 is the rectangle and channel count, the 6 each channel's id and length, the 24 the
    // blend fields, the extra length and the two zero lengths. Four channels and a 4-byte name,
    // unlocked, make 18 + 24 + 24 + 4 = 70. A field added above must be added here too, or both
    // section lengths go wrong.
    const uint32_t iRecordBytes = 18 + 6 * uint32_t(cStored.channels.size()) + 24 + iNameBytes + (bLocked ? 16 : 0);
    pFile->m_iLayerAndMaskRunning += iRecordBytes;
    pFile->m_iLayerInfoRunning += iRecordBytes;
    cLayer.written = true;
}

// Appends one channel at the end of the file. Calls have to follow the order of the records, layer
// by layer and channel by channel, because the data carries no index and the last channel of the
// last layer closes the section.
bool PSDWriteChannelImageData(PSDFile *pFile, unsigned iLayer, unsigned iChannel, const void *pData, uint64_t iSize)
{
    if (!Writable(pFile))
        return false;
    if (iLayer >= pFile->m_aLayers.size())
    {
        pFile->m_eLastError = PSDErrLayerIndex;
        return false;
    }
    PSDLayerMeta *pLayer = pFile->m_aLayers[iLayer].get();
    if (!pLayer)
    {
        pFile->m_eLastError = PSDErrNoLayer;
        return false;
    }
    if (iChannel >= pLayer->channels.size())
    {
        pFile->m_eLastError = PSDErrChannelIndex;
        return false;
    }
    // A negative side counts as 0, so such a layer gets only its compression word.
    const unsigned iWidth = unsigned(std::max(pLayer->width, 0));
    const unsigned iHeight = unsigned(std::max(pLayer->height, 0));
    const uint64_t iSamples = uint64_t(iWidth) * iHeight;
    if (!pData || iSize < iSamples || iWidth > s_iLargestSide)
        return false;
    ChannelInfo &cChannel = pLayer->channels[iChannel];
    const auto *pSamples = static_cast<const uint8_t *>(pData);

    PSDOutput cOut(*pFile);
    cOut.SeekToEnd();
    const uint64_t iStart = cOut.Position();
    uint64_t iBytes = 0;
    const uint8_t *aPlanes[1] = {pSamples};
    bool bCoded = false;
    if (cChannel.compression != CompressionRaw)
    {
        cOut.U16(CompressionRLE);
        bCoded = WriteCodedPlanes(cOut, aPlanes, 1, iWidth, iHeight, iBytes);
        // The coder gave up before writing anything, so only the RLE word lies after iStart, and
        // the raw word replaces it.
        if (!bCoded)
            cOut.SeekTo(iStart);
    }
    if (!bCoded)
    {
        cOut.U16(CompressionRaw);
        cOut.Bytes(pSamples, size_t(iSamples));
        iBytes = iSamples;
    }
    // The channel's length includes its compression word: 10 × 10 raw samples give 102.
    iBytes += 2;
    cOut.PatchU32(cChannel.filePosition, uint32_t(iBytes));
    pFile->m_iLayerInfoRunning += uint32_t(iBytes);
    pFile->m_iLayerAndMaskRunning += uint32_t(iBytes);

    // Reaching the last channel of the last slot ends the layer info, whether or not earlier
    // channels were written, so this one must come last and only once.
    if (iLayer + 1 == pFile->m_aLayers.size() && iChannel + 1 == pLayer->channels.size())
    {
        // The layer info ends here; the format wants its length even.
        if (pFile->m_iLayerInfoRunning % 2 != 0)
        {
            cOut.U8(0);
            ++pFile->m_iLayerInfoRunning;
            ++pFile->m_iLayerAndMaskRunning;
        }
        cOut.U32(0); // empty global layer mask information
        pFile->m_iLayerAndMaskRunning += 4;
    }
    // Both lengths are patched after each channel, so they match what has been written so far.
    cOut.PatchU32(pFile->m_iLayerInfoLengthPosition, pFile->m_iLayerInfoRunning);
    cOut.PatchU32(pFile->m_iLayerAndMaskLengthPosition, pFile->m_iLayerAndMaskRunning);
    return cOut.Ok();
}

bool PSDWriteCompositeImageData(PSDFile *pFile, unsigned iWidth, unsigned iHeight, CompressionMethod eMethod,
                                const void *pData, uint64_t iSize)
{
    const uint64_t iPlane = uint64_t(iWidth) * iHeight;
    // The data is planar, three full planes one after the other, so a 10 × 10 image needs at least
    // 300 bytes.
    if (!Writable(pFile) || !pData || iSize < 3 * iPlane || iWidth > s_iLargestSide)
        return false;
    const auto *pBytes = static_cast<const uint8_t *>(pData);
    const uint8_t *aPlanes[3] = {pBytes, pBytes + iPlane, pBytes + 2 * iPlane};
    return WriteComposite(pFile, iWidth, iHeight, eMethod, aPlanes, 3);
}

// The planes come as separate pointers without a size, so the caller must make sure that each
// holds width × height bytes.
bool PSDWrite4ChanCompositeImageData(PSDFile *pFile, unsigned iWidth, unsigned iHeight, CompressionMethod eMethod,
                                     const uint8_t *const aPlanes[4])
{
    if (!Writable(pFile) || !aPlanes || !aPlanes[0] || !aPlanes[1] || !aPlanes[2] || !aPlanes[3] ||
        iWidth > s_iLargestSide)
        return false;
    return WriteComposite(pFile, iWidth, iHeight, eMethod, aPlanes, 4);
}

bool PSDFlush(PSDFile *pFile)
{
    if (!pFile || !pFile->m_pStream)
        return false;
    // fflush hands the library's buffer to the system and fsync then asks for it to reach the
    // disk; the other way round, the buffered bytes would be missed. A failure sticks, and later
    // flushes answer false without trying again.
    if (!pFile->m_bWriteFailed && (std::fflush(pFile->m_pStream) != 0 || fsync(fileno(pFile->m_pStream)) != 0))
    {
        pFile->m_bWriteFailed = true;
        pFile->m_eLastError = PSDErrWriteFailed;
    }
    return !pFile->m_bWriteFailed;
}

} // namespace orvt::libPSD
