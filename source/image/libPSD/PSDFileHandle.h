#pragma once
// The state behind the library's opaque handle.

#include "libPSD.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace orvt::libPSD {

/// One open document. Reading fills the record, the layer list and the positions once at
/// open; every read seeks to what it needs. Writing keeps running lengths and the positions
/// of the length fields it patches.
struct PSDFile
{
    ~PSDFile();

    mutable PSDError m_eLastError = PSDErrNone;
    FILE *m_pStream = nullptr;
    PSDFileMeta m_cMeta;
    uint32_t m_iLayerAndMaskLength = 0;
    std::vector<std::unique_ptr<PSDLayerMeta>> m_aLayers;
    uint64_t m_iChannelDataStart = 0;
    uint64_t m_iCompositePosition = 0; ///< 0 until found
    // Writing: running lengths and the positions of their fields.
    uint32_t m_iLayerAndMaskRunning = 0;
    uint64_t m_iLayerAndMaskLengthPosition = 0;
    uint32_t m_iLayerInfoRunning = 0;
    uint64_t m_iLayerInfoLengthPosition = 0;
    // Reading: the file's size, where the channel data must end, and where damage was found.
    uint64_t m_iFileSize = 0;
    uint64_t m_iChannelDataEnd = 0;
    uint64_t m_iErrorOffset = 0;
    bool m_bCorrupt = false; ///< reads refuse once damage was found, whatever error came later
    bool m_bWriteFailed = false; ///< writers refuse once the stream refused anything
};

namespace detail {

/// The members of the records that only the library itself reaches.
struct PSDRecordAccess
{
    static bool ReadLayerRecord(PSDLayerMeta &cLayer, PSDInput &cInput, uint32_t &ioConsumed)
    {
        return cLayer.readEachLayerRecord(cInput, ioConsumed);
    }
    static void Assign(PSDLayerMeta &cTarget, const PSDLayerMeta *pSource) { cTarget.AssignFrom(pSource); }
};

/// Records damage at the offset: the sticky `PSDErrCorrupt` (the first offset kept). Reads
/// answer false from then on.
void MarkCorrupt(PSDFile &cFile, uint64_t iOffset);

} // namespace detail

} // namespace orvt::libPSD
