// The fill pass of the OBJ reader on all threads, for a large file of one mesh: the chunks of
// lines between the scan's marks are read and filled each on its own, from the counts the scan
// noted at its first line.
#include "scene/ObjImporter.h"
#include "scene/ObjImporterFillState.h"

#include "Error.h"
#include "scene/ObjFileChunks.h"
#include "scene/ObjImportProgress.h"

#include <QtCore/QFile>

#include <omp.h>

#include <atomic>
#include <new>
#include <vector>

using namespace kalvex::detail;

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
    const int iHandle = m_pFile->handle();
    if (iHandle < 0 || m_pFile->size() != m_iScannedEnd)
        return false;
    const ObjBlock &cBlock = m_aBlocks[0];
    const int iChunks = int(m_aFillMarks.size());
    std::atomic<bool> bStop{false}, bOutOfMemory{false}, bShort{false};
    std::atomic<uint64_t> iInvalid{0};
#pragma omp parallel
    {
        kalvex::Store<int32_t> aCorners("objimport corners");
        std::vector<char> aChunk;
#pragma omp for schedule(dynamic, 1)
        for (int c = 0; c < iChunks; ++c)
        {
            if (bStop.load(std::memory_order_relaxed))
                continue;
            const FillMark &cMark = m_aFillMarks[size_t(c)];
            // Escape is seen, and the bar moves, on the calling thread only.
            if (omp_get_thread_num() == 0)
            {
                if (ObjImportProgress::TakeCancelRequest())
                {
                    outCancelled = true;
                    bStop = true;
                    continue;
                }
                cProgress.Report(cMark.m_iOffset);
            }
            FillState cState;
            cState.m_pCorners = &aCorners;
            cState.m_bQuiet = true;
            cState.m_iVertexLine = cMark.m_iVertexLine;
            cState.m_iTCLine = cMark.m_iTCLine;
            cState.m_iFaceLine = cMark.m_iFaceLine;
            cState.m_iFace = cBlock.m_bQuads ? cMark.m_iFaceLine : cMark.m_iFanTriangles;
            const int64_t iEnd = c + 1 < iChunks ? m_aFillMarks[size_t(c) + 1].m_iOffset : m_iScannedEnd;
            try
            {
                // One spare byte after the chunk ends its last line.
                const size_t iBytes = size_t(iEnd - cMark.m_iOffset);
                aChunk.resize(iBytes + 1);
                if (ReadObjFileAt(iHandle, cMark.m_iOffset, aChunk.data(), iBytes) != int64_t(iBytes))
                {
                    bShort = true;
                    bStop = true;
                    continue;
                }
                char *p = aChunk.data(), *pEnd = aChunk.data() + iBytes;
                while (p < pEnd)
                {
                    // Each line ends in a zero byte in place of its line end, as the line
                    // reader gives it.
                    char *pLineEnd = p + (ObjLineEnd(p, pEnd) - p);
                    *pLineEnd = 0;
                    FillLine(p, size_t(pLineEnd - p), cState);
                    p = pLineEnd + 1;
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
    // Escape during the chunks the calling thread did not take is seen here.
    if (!outCancelled && ObjImportProgress::TakeCancelRequest())
        outCancelled = true;
    if (outCancelled)
    {
        DeleteLevels();
        return false;
    }
    // Only memory runs out in a chunk: the import fails as the serial fill's would.
    if (bOutOfMemory.load())
        kalvex::Error::ThrowBadAlloc();
    // A file that shrank since the scan, and indices that name no vertex (logged in the file's
    // order), are the serial fill's.
    return !bShort.load() && iInvalid.load() == 0;
}
