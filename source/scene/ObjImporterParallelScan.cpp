// The scan of the OBJ reader on all threads, for a large file: every chunk of s_iFillChunk bytes
// owns the lines that start in it, counts them and marks the vertices its faces use in its
// thread's own bits; the chunks' counts are then summed in file order. This holds for a file
// of one mesh, where every "v" line comes before every face line, so that a face's negative
// index counts back from the file's last "v" line: a face's vertices are marked counted from
// the front or from the back and turned into lines once the number of "v" lines is known.
#include "scene/ObjImporter.h"

#include "Error.h"
#include "scene/ObjFileChunks.h"
#include "scene/ObjImportProgress.h"
#include "scene/ObjLineReader.h"
#include "scene/ObjNumbers.h"

#include <QtCore/QFile>

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

using namespace kalvex::detail;

/// What the lines of one chunk hold.
struct ObjImporter::ScanChunk
{
    int64_t m_iStart = -1; ///< file offset of its first line; −1 when no line starts in it
    uint32_t m_iVertexLines = 0;
    uint32_t m_iTCLines = 0;
    uint32_t m_iNormalLines = 0;
    uint32_t m_iGroupLines = 0;
    uint32_t m_iFaceLines = 0;    ///< face lines of 3 corners or more, without a word that is no corner
    uint64_t m_iFanTriangles = 0; ///< the sum of their corners − 2
    bool m_bQuads = true;         ///< all of them have 4 corners
    int64_t m_iLastVertex = -1;   ///< file offset of the last "v" line
    int64_t m_iFirstFace = -1;    ///< file offset of the first line that begins with 'f'
    bool m_bNamed = false;        ///< a group line with a name came before the first face line counted
    char m_aName[64] = {};        ///< the last of them
    uint64_t m_iSkippedFaces = 0;
    std::vector<int64_t> m_aSkippedOffsets; ///< the first s_iNamedSkippedFaces of them
    int64_t m_iForeignOffset = -1;
    bool m_bHasText = false;
    bool m_bSerial = false; ///< a joined line, or a read that fell short: the file is the serial scan's
};

/// One thread's marks of used vertices and its buffers, on cache lines of its own: the corner
/// list's count changes with every corner read.
struct alignas(64) ObjImporter::ScanThread
{
    /// Bit i: a face names "v" line i + 1 (from the front) or the (i + 1)th from the last.
    std::vector<uint64_t> m_aFromFront, m_aFromBack;
    /// No file holds this many "v" lines: larger indices are left unmarked.
    uint64_t m_iIndexLimit = 0;
    std::vector<char> m_aText;
    kalvex::Store<int32_t> m_aCorners{"objimport corners"};

    void Mark(std::vector<uint64_t> &aBits, uint64_t i)
    {
        if (i >= m_iIndexLimit)
            return;
        if (i / 64 >= aBits.size())
            aBits.resize(std::max<size_t>(size_t(i / 64) + 1, 2 * aBits.size()));
        aBits[size_t(i / 64)] |= uint64_t(1) << (i % 64);
    }
};

namespace {

/// Reads from the offset up to iTo into the buffer at iAt (growing it, one spare byte kept);
/// false when the file ended before.
bool ReadObjSpan(int iHandle, int64_t iOffset, int64_t iTo, std::vector<char> &aText, size_t iAt)
{
    const size_t iBytes = size_t(iTo - iOffset);
    aText.resize(iAt + iBytes + 1);
    return ReadObjFileAt(iHandle, iOffset, aText.data() + iAt, iBytes) == int64_t(iBytes);
}

} // namespace

void ObjImporter::ScanLines(int iHandle, int64_t iFileSize, int iChunk, ScanThread &cThread, ScanChunk &cChunk)
{
    // The text from the byte before the chunk (whether a line starts at its first byte) on.
    const int64_t iBegin = int64_t(iChunk) * s_iFillChunk, iEnd = std::min(iBegin + s_iFillChunk, iFileSize);
    const int64_t iFrom = iChunk == 0 ? 0 : iBegin - 1;
    std::vector<char> &aText = cThread.m_aText;
    if (!ReadObjSpan(iHandle, iFrom, iEnd, aText, 0))
    {
        cChunk.m_bSerial = true;
        return;
    }
    size_t iValid = size_t(iEnd - iFrom);
    size_t iStart = 0;
    if (iChunk == 0)
    {
        // A UTF-8 byte-order mark is no part of the first line.
        if (iValid >= 3 && uint8_t(aText[0]) == 0xEF && uint8_t(aText[1]) == 0xBB && uint8_t(aText[2]) == 0xBF)
            iStart = 3;
    }
    else
    {
        const char *pEnd = ObjLineEnd(aText.data(), aText.data() + iValid);
        iStart = size_t(pEnd - aText.data()) + 1;
        if (iStart >= iValid)
            return; // a line from an earlier chunk goes on across this one
    }
    cChunk.m_iStart = iFrom + int64_t(iStart);
    // The chunk's last line is read to its end.
    while (!IsObjLineEnd(aText[iValid - 1]) && iFrom + int64_t(iValid) < iFileSize)
    {
        const int64_t iOffset = iFrom + int64_t(iValid);
        const int64_t iTo = std::min<int64_t>(iOffset + ObjLineReader::s_iBufferSize, iFileSize);
        if (!ReadObjSpan(iHandle, iOffset, iTo, aText, iValid))
        {
            cChunk.m_bSerial = true;
            return;
        }
        const char *pNew = aText.data() + iValid;
        iValid += size_t(iTo - iOffset);
        const char *pEnd = ObjLineEnd(pNew, aText.data() + iValid);
        if (pEnd < aText.data() + iValid)
        {
            iValid = size_t(pEnd - aText.data()) + 1;
            break;
        }
    }
    char *pText = aText.data();
    for (size_t iLine = iStart; iLine < iValid && iFrom + int64_t(iLine) < iEnd;)
    {
        const size_t iLineEnd = size_t(ObjLineEnd(pText + iLine, pText + iValid) - pText);
        if (iLineEnd < iValid && iLineEnd > iLine && pText[iLineEnd - 1] == '\\')
        {
            cChunk.m_bSerial = true; // one line across a line end
            return;
        }
        // The line ends in a zero byte, as the line reader gives it.
        pText[iLineEnd] = 0;
        const char *pLine = pText + iLine;
        const size_t iLength = iLineEnd - iLine;
        const int64_t iOffset = iFrom + int64_t(iLine);
        iLine = iLineEnd + 1;
        ScanLine(pLine, iLength, iOffset, cThread, cChunk);
    }
}

void ObjImporter::ScanLine(const char *pLine, size_t iLength, int64_t iOffset, ScanThread &cThread, ScanChunk &cChunk)
{
    const ObjLineKind eKind = ClassifyObjLine(pLine);
    if (cChunk.m_iForeignOffset < 0 && IsForeignObjLine(pLine, eKind))
        cChunk.m_iForeignOffset = iOffset;
    if (!cChunk.m_bHasText)
        cChunk.m_bHasText = *SkipObjBlanks(pLine) != 0;
    switch (eKind)
    {
    case ObjLineKind::Vertex:
        ++cChunk.m_iVertexLines;
        cChunk.m_iLastVertex = iOffset;
        break;
    case ObjLineKind::TC:
        ++cChunk.m_iTCLines;
        break;
    case ObjLineKind::Normal:
        ++cChunk.m_iNormalLines;
        break;
    case ObjLineKind::Group:
        if (cChunk.m_iFaceLines == 0 && TakeGroupName(pLine, iLength, cChunk.m_aName))
            cChunk.m_bNamed = true;
        ++cChunk.m_iGroupLines;
        break;
    case ObjLineKind::Face:
    {
        if (cChunk.m_iFirstFace < 0)
            cChunk.m_iFirstFace = iOffset;
        bool bJunk = false;
        const uint32_t n = ReadCornersInto(pLine + 1, cThread.m_aCorners, bJunk);
        if (bJunk)
        {
            ++cChunk.m_iSkippedFaces;
            if (cChunk.m_aSkippedOffsets.size() < s_iNamedSkippedFaces)
                cChunk.m_aSkippedOffsets.push_back(iOffset);
            break;
        }
        if (n < 3)
            break;
        ++cChunk.m_iFaceLines;
        cChunk.m_iFanTriangles += n - 2;
        if (n != 4)
            cChunk.m_bQuads = false;
        const int32_t *pCorners = cThread.m_aCorners.Items();
        for (uint32_t k = 0; k < n; ++k)
        {
            const int64_t v = pCorners[3 * k];
            if (v > 0)
                cThread.Mark(cThread.m_aFromFront, uint64_t(v - 1));
            else if (v < 0)
                cThread.Mark(cThread.m_aFromBack, uint64_t(-(v + 1)));
        }
        break;
    }
    case ObjLineKind::Other:
        break;
    }
}

bool ObjImporter::ScanInParallel(ObjImportProgress &cProgress, bool &outCancelled)
{
    outCancelled = false;
    const int iHandle = m_pFile->handle();
    const int64_t iFileSize = m_pFile->size();
    const int iThreads = omp_get_max_threads();
    if (iHandle < 0 || iFileSize < s_iParallelFillBytes || iThreads < 2)
        return false;
    const int iChunks = int((iFileSize + s_iFillChunk - 1) / s_iFillChunk);
    std::vector<ScanChunk> aChunks;
    std::vector<ScanThread> aThreads;
    try
    {
        aChunks.resize(size_t(iChunks));
        aThreads.resize(size_t(iThreads));
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
    std::atomic<bool> bStop{false};
    cProgress.Report(0);
#pragma omp parallel
    {
        ScanThread &cThread = aThreads[size_t(omp_get_thread_num())];
        // A "v" line takes 2 bytes at the least.
        cThread.m_iIndexLimit = uint64_t(iFileSize) / 2 + 1;
#pragma omp for schedule(dynamic, 1)
        for (int c = 0; c < iChunks; ++c)
        {
            if (bStop.load(std::memory_order_relaxed))
                continue;
            // The bar moves, and Escape is seen after each chunk, on the calling thread only.
            const bool bCalling = omp_get_thread_num() == 0;
            if (bCalling)
                cProgress.Report(int64_t(c) * s_iFillChunk);
            // The counts grow in the thread's own memory and are stored once.
            ScanChunk cChunk;
            try
            {
                ScanLines(iHandle, iFileSize, c, cThread, cChunk);
                aChunks[size_t(c)] = std::move(cChunk);
            }
            catch (kalvex::Error *pError)
            {
                // Memory ran out: the serial scan, which needs less, tries again.
                pError->Discard();
                cChunk.m_bSerial = true;
            }
            catch (const std::bad_alloc &)
            {
                cChunk.m_bSerial = true;
            }
            if (cChunk.m_bSerial)
                bStop = true;
            if (bCalling && ObjImportProgress::TakeCancelRequest())
            {
                outCancelled = true;
                bStop = true;
            }
        }
    }
    // Escape during the last chunks is seen here.
    if (!outCancelled && ObjImportProgress::TakeCancelRequest())
        outCancelled = true;
    if (outCancelled || bStop.load())
        return false;
    if (!MergeScanChunks(aChunks, aThreads, iFileSize))
        return false;
    cProgress.Report(iFileSize);
    return true;
}

bool ObjImporter::MergeScanChunks(const std::vector<ScanChunk> &aChunks, const std::vector<ScanThread> &aThreads, int64_t iFileSize)
{
    uint64_t iVertexLines = 0, iFanTriangles = 0;
    int64_t iLastVertex = -1, iFirstFace = -1;
    for (const ScanChunk &c : aChunks)
    {
        iVertexLines += c.m_iVertexLines;
        iFanTriangles += c.m_iFanTriangles;
        iLastVertex = std::max(iLastVertex, c.m_iLastVertex);
        if (iFirstFace < 0)
            iFirstFace = c.m_iFirstFace;
    }
    // A "v" line after a face line opens a second mesh; counts beyond the limits are refused
    // by the serial scan.
    if ((iFirstFace >= 0 && iLastVertex > iFirstFace) || iVertexLines > s_iMaxObjVertexLines || iFanTriangles > s_iMaxObjBlockFaces)
        return false;
    const uint32_t V = uint32_t(iVertexLines);
    if (!m_aVertexMarks.SetItemCountForOverwrite((V + 31) / 32))
        kalvex::Error::ThrowBadAlloc();
    uint32_t *pMarks = m_aVertexMarks.Items();
    std::memset(pMarks, 0, size_t(m_aVertexMarks.ItemCount()) * sizeof(uint32_t));
    const auto MarkLine = [pMarks](uint64_t i) { pMarks[i / 32] |= 1u << (i % 32); };
    for (const ScanThread &t : aThreads)
    {
        for (size_t w = 0; w < t.m_aFromFront.size(); ++w)
            for (uint64_t b = t.m_aFromFront[w]; b != 0; b &= b - 1)
            {
                const uint64_t i = 64 * w + uint64_t(std::countr_zero(b));
                if (i < V)
                    MarkLine(i);
            }
        for (size_t w = 0; w < t.m_aFromBack.size(); ++w)
            for (uint64_t b = t.m_aFromBack[w]; b != 0; b &= b - 1)
            {
                const uint64_t i = 64 * w + uint64_t(std::countr_zero(b));
                if (i < V)
                    MarkLine(V - 1 - i);
            }
    }
    ObjBlock &cBlock = m_aBlocks.LastItem();
    bool bNameTaken = false;
    for (const ScanChunk &c : aChunks)
    {
        if (c.m_iStart >= 0)
            m_aFillMarks.push_back({c.m_iStart, m_iVertexLines, m_iTCLines, cBlock.m_iFaceLines, cBlock.m_iFaceCount});
        m_iVertexLines += c.m_iVertexLines;
        m_iTCLines += c.m_iTCLines;
        m_iNormalLines += c.m_iNormalLines;
        m_iGroupLines += c.m_iGroupLines;
        cBlock.m_iFaceLines += c.m_iFaceLines;
        cBlock.m_iFaceCount += uint32_t(c.m_iFanTriangles);
        cBlock.m_bQuads = cBlock.m_bQuads && c.m_bQuads;
        // The mesh takes the name of the last named group before its first face.
        if (!bNameTaken && c.m_bNamed)
            std::memcpy(cBlock.m_aName, c.m_aName, sizeof(cBlock.m_aName));
        bNameTaken = bNameTaken || c.m_iFaceLines > 0;
        m_iSkippedFaces += c.m_iSkippedFaces;
        for (const int64_t iOffset : c.m_aSkippedOffsets)
            if (m_aSkippedOffsets.size() < s_iNamedSkippedFaces)
                m_aSkippedOffsets.push_back(iOffset);
        if (m_iForeignOffset < 0)
            m_iForeignOffset = c.m_iForeignOffset;
        m_bHasText = m_bHasText || c.m_bHasText;
    }
    m_bFaceSinceVertex = iFirstFace >= 0;
    CloseBlock();
    m_iScannedEnd = iFileSize;
    m_bJoinedLines = false;
    NumberVertices();
    return true;
}
