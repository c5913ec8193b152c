// The fill pass of the OBJ reader on all threads, for a large file of one mesh: the chunks of
// lines between the scan's marks are filled each on its own, from the counts the scan noted
// at its first line, the file read in windows of whole chunks.
#include "scene/ObjImporter.h"

#include "Error.h"
#include "scene/ObjImportProgress.h"

#include <QtCore/QFile>

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <vector>

using namespace kalvex::detail;

namespace {

/// Chunks read and filled together: the window is this many chunks of the file.
constexpr size_t s_iWindowChunks = 16;

/// The end of the line that starts at p: its line feed or carriage return, or pEnd.
const char *LineEnd(const char *p, const char *pEnd)
{
    while (p < pEnd && *p != '\n' && *p != '\r')
        ++p;
    return p;
}

} // namespace

bool ObjImporter::FillsInParallel() const
{
    // Copies of earlier blocks' vertices are written in the order the whole file uses them, a
    // group's faces in the order of its lines, and a joined line is one line across a line end:
    // those files are filled in one pass.
    return m_iScannedEnd >= s_iParallelFillBytes && omp_get_max_threads() > 1 && m_aBlocks.ItemCount() == 1 &&
           m_aBlocks[0].m_pLevel && m_aCopies.empty() && m_iGroupLines <= 1 && !m_bJoinedLines && m_aFillMarks.size() > 1;
}

bool ObjImporter::FillInParallel(ObjImportProgress &cProgress, bool &outCancelled)
{
    outCancelled = false;
    // The file must still be what the scan read.
    if (m_pFile->size() != m_iScannedEnd)
        return false;
    const ObjBlock &cBlock = m_aBlocks[0];
    const size_t iChunks = m_aFillMarks.size();
    const auto ChunkEnd = [&](size_t c) { return c + 1 < iChunks ? m_aFillMarks[c + 1].m_iOffset : m_iScannedEnd; };
    std::vector<char> aWindow;
    try
    {
        int64_t iLargest = 0;
        for (size_t c = 0; c < iChunks; c += s_iWindowChunks)
            iLargest = std::max(iLargest, ChunkEnd(std::min(c + s_iWindowChunks, iChunks) - 1) - m_aFillMarks[c].m_iOffset);
        aWindow.resize(size_t(iLargest));
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }

    std::atomic<bool> bStop{false}, bOutOfMemory{false};
    std::atomic<uint64_t> iInvalid{0};
    for (size_t iFirst = 0; iFirst < iChunks && !bStop.load(); iFirst += s_iWindowChunks)
    {
        const size_t iEnd = std::min(iFirst + s_iWindowChunks, iChunks);
        const int64_t iWindowStart = m_aFillMarks[iFirst].m_iOffset;
        const int64_t iWindowBytes = ChunkEnd(iEnd - 1) - iWindowStart;
        if (!m_pFile->seek(iWindowStart) || m_pFile->read(aWindow.data(), iWindowBytes) != iWindowBytes)
            return false;
#pragma omp parallel
        {
            kalvex::Store<int32_t> aCorners("objimport corners");
            std::vector<char> aLine;
#pragma omp for schedule(dynamic, 1)
            for (int c = int(iFirst); c < int(iEnd); ++c)
            {
                if (bStop.load(std::memory_order_relaxed))
                    continue;
                // Escape is seen, and the bar moves, on the calling thread only.
                if (omp_get_thread_num() == 0)
                {
                    if (ObjImportProgress::TakeCancelRequest())
                    {
                        outCancelled = true;
                        bStop = true;
                        continue;
                    }
                    cProgress.Report(m_aFillMarks[size_t(c)].m_iOffset);
                }
                const FillMark &cMark = m_aFillMarks[size_t(c)];
                FillState cState;
                cState.m_pCorners = &aCorners;
                cState.m_bQuiet = true;
                cState.m_iVertexLine = cMark.m_iVertexLine;
                cState.m_iTCLine = cMark.m_iTCLine;
                cState.m_iFaceLine = cMark.m_iFaceLine;
                cState.m_iFace = cBlock.m_bQuads ? cMark.m_iFaceLine : cMark.m_iFanTriangles;
                const char *p = aWindow.data() + (cMark.m_iOffset - iWindowStart);
                const char *pEnd = aWindow.data() + (ChunkEnd(size_t(c)) - iWindowStart);
                try
                {
                    while (p < pEnd)
                    {
                        // Each line is read from a copy that ends in a zero byte, as the line
                        // reader gives it.
                        const char *pLineEnd = LineEnd(p, pEnd);
                        const size_t iLength = size_t(pLineEnd - p);
                        aLine.resize(iLength + 1);
                        std::memcpy(aLine.data(), p, iLength);
                        aLine[iLength] = 0;
                        FillLine(aLine.data(), iLength, cState);
                        p = pLineEnd + (pLineEnd < pEnd ? 1 : 0);
                    }
                }
                catch (kalvex::Error *pError)
                {
                    pError->Discard();
                    bOutOfMemory = true;
                    bStop = true;
                }
                catch (const std::bad_alloc &)
                {
                    bOutOfMemory = true;
                    bStop = true;
                }
                iInvalid += cState.m_iInvalid;
            }
        }
    }
    if (outCancelled)
    {
        DeleteLevels();
        return false;
    }
    // Only memory runs out in a chunk: the import fails as the serial fill's would.
    if (bOutOfMemory.load())
        kalvex::Error::ThrowBadAlloc();
    // Indices that name no vertex are logged by the serial fill, in the file's order.
    return iInvalid.load() == 0;
}
