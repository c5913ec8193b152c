// The first pass of the OBJ reader: blocks, their counts and the vertex numbering.
#include "scene/ObjImporter.h"

#include "Error.h"
#include "Kernel.h"
#include "Scene.h"
#include "scene/ObjImportProgress.h"
#include "scene/ObjLineReader.h"
#include "scene/ObjNumbers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

using namespace kalvex::detail;

// Splits the file into blocks, a new one wherever a "v" line follows a face line, counts what each
// holds and gives each vertex its faces use an index, so that the fill pass knows where to store
// before it reads. Scan first tries all threads and otherwise reads line by line; both ways go
// through CloseBlock and then NumberVertices, which needs the marks of used vertices that the face
// lines set. The running line counts are shared state: OpenBlock and CloseBlock copy them as a
// block's start and end. A false result means the user cancelled; running out of memory throws.
bool ObjImporter::Scan()
{
    kalvex::Kernel()->Log(QStringLiteral("Scanning file\n"));
    m_iVertexLines = m_iTCLines = m_iNormalLines = m_iGroupLines = m_iVerticesNumbered = 0;
    m_bFaceSinceVertex = false;
    m_bHasText = false;
    m_iForeignOffset = -1;
    m_iSkippedFaces = 0;
    m_aSkippedOffsets.clear();
    m_aSkippedLines.clear();
    m_aBlocks.Clear();
    m_aVertexList.Clear();
    m_aVertexMarks.Clear();
    m_mCopies.clear();
    m_aCopies.clear();
    m_aFillMarks.clear();
    int64_t iNextMark = 0;
    OpenBlock();
    ObjImportProgress cProgress(tr("scanning file..."), m_iFileSize, 100);
    bool bCancelled = false;
    // The merge writes into the last block, so one must be open by now. When it declines, it has
    // changed none of the counts reset above, and the loop below starts from zero.
    if (ScanInParallel(cProgress, bCancelled))
    {
        LogScan();
        return true;
    }
    if (bCancelled)
        return false;
    const char *pLine = nullptr;
    size_t iLength = 0;
    for (;;)
    {
        if (ObjImportProgress::TakeCancelRequest())
            return false;
        if (!m_pReader->NextLine(pLine, iLength))
            break;
        // A mark holds the counts before its own line, so it is noted ahead of the switch. It
        // falls on the first line at or after the wanted offset, never inside a line.
        if (m_pReader->LineOffset() >= iNextMark)
        {
            const ObjBlock &cBlock = m_aBlocks.LastItem();
            m_aFillMarks.push_back({m_pReader->LineOffset(), m_iVertexLines, m_iTCLines, cBlock.m_iFaceLines, cBlock.m_iFaceCount});
            iNextMark = m_pReader->LineOffset() + s_iFillChunk;
        }
        const ObjLineKind eKind = ClassifyObjLine(pLine);
        // The first line that is no OBJ statement is kept to explain an import that makes
        // nothing.
        if (m_iForeignOffset < 0 && IsForeignObjLine(pLine, eKind))
            m_iForeignOffset = m_pReader->LineOffset();
        if (!m_bHasText)
            m_bHasText = *SkipObjBlanks(pLine) != 0;
        switch (eKind)
        {
        case ObjLineKind::Vertex:
            if (m_bFaceSinceVertex)
            {
                CloseBlock();
                OpenBlock();
                m_bFaceSinceVertex = false;
            }
            if (m_iVertexLines == s_iMaxObjVertexLines ||
                (m_iVertexLines % 32 == 0 && m_aVertexMarks.Add(0) == ~uint32_t(0)))
                kalvex::Error::ThrowBadAlloc();
            ++m_iVertexLines;
            break;
        case ObjLineKind::TC:
            ++m_iTCLines;
            break;
        case ObjLineKind::Normal:
            ++m_iNormalLines;
            break;
        case ObjLineKind::Group:
            // Until the block's first counted face line a later named group replaces an earlier
            // one; after it the name stays.
            if (m_aBlocks.LastItem().m_iFaceLines == 0)
                TakeGroupName(pLine, iLength, m_aBlocks.LastItem().m_aName);
            ++m_iGroupLines;
            break;
        case ObjLineKind::Face:
        {
            // Set before the corners are checked: even a face that is left out makes the next "v"
            // line open a block.
            m_bFaceSinceVertex = true;
            const uint32_t n = ReadCorners(pLine + 1);
            // A face with a word that is no corner is left out whole, and said so.
            if (m_bCornerJunk)
            {
                ++m_iSkippedFaces;
                if (m_aSkippedOffsets.size() < s_iNamedSkippedFaces)
                    m_aSkippedOffsets.push_back(m_pReader->LineOffset());
                break;
            }
            if (n < 3)
                break;
            ObjBlock &cBlock = m_aBlocks.LastItem();
            // The sum is taken in 64 bits so that it cannot wrap before it is compared. Here the
            // count is in fan triangles: a face of 5 corners adds 3.
            if (cBlock.m_iFaceCount + uint64_t(n - 2) > s_iMaxObjBlockFaces)
                kalvex::Error::ThrowBadAlloc();
            cBlock.m_iFaceCount += n - 2;
            ++cBlock.m_iFaceLines;
            if (n != 4)
                cBlock.m_bQuads = false;
            // Vertices that a face of the block uses are marked; the block's end counts them.
            uint32_t *pMarks = m_aVertexMarks.Items();
            for (uint32_t k = 0; k < n; ++k)
            {
                const int64_t v = m_aCorners[3 * k];
                const int64_t iLine = v > 0 ? v - 1 : (v < 0 ? int64_t(m_iVertexLines) + v : -1);
                if (iLine >= int64_t(cBlock.m_iFirstEntry) && iLine < int64_t(m_iVertexLines))
                    pMarks[iLine / 32] |= 1u << (iLine % 32);
                else if (iLine >= 0 && iLine < int64_t(cBlock.m_iFirstEntry))
                    AddCopy(uint32_t(iLine));
            }
            break;
        }
        case ObjLineKind::Other:
            break;
        }
        cProgress.Report(m_pReader->FilePosition());
    }
    CloseBlock();
    m_iScannedEnd = m_pReader->FilePosition();
    m_bJoinedLines = m_pReader->JoinedLines();
    NumberVertices();
    LogScan();
    return true;
}

bool ObjImporter::TakeGroupName(const char *pLine, size_t iLength, char (&aName)[64])
{
    // A group line without a name leaves the mesh its name.
    const char *pName = SkipObjBlanks(pLine + 1);
    // At most 63 bytes are taken, which leaves room for the closing zero.
    const size_t iName = std::min<size_t>(iLength - size_t(pName - pLine), 63);
    if (iName == 0)
        return false;
    std::memcpy(aName, pName, iName);
    aName[iName] = 0;
    return true;
}

void ObjImporter::OpenBlock()
{
    const uint32_t iIndex = m_aBlocks.ItemCount();
    const kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    // Numbering goes on from the scene's geometry count: with 2 there, the first block is "mesh2".
    const unsigned iNumber = iIndex + (pScene ? pScene->GeometryCount() : 0u);
    ObjBlock cBlock{};
    cBlock.m_iFirstVertex = cBlock.m_iEndVertex = m_iVerticesNumbered;
    cBlock.m_iFirstNormal = cBlock.m_iEndNormal = m_iNormalLines;
    cBlock.m_iFirstTC = cBlock.m_iEndTC = m_iTCLines;
    // This counts all "v" lines, while m_iFirstVertex counts only used vertices; the two differ
    // once a line is unused.
    cBlock.m_iFirstEntry = m_iVertexLines;
    cBlock.m_bQuads = true;
    std::snprintf(cBlock.m_aName, sizeof(cBlock.m_aName), iNumber == 0 ? "mesh" : "mesh%u", iNumber);
    if (m_aBlocks.Add(cBlock) == ~uint32_t(0))
        kalvex::Error::ThrowBadAlloc();
}

// Must run before the next OpenBlock, which starts its vertex range at the total reached here.
// Copies are not part of that range; m_iCopies counts them.
void ObjImporter::CloseBlock()
{
    ObjBlock &cBlock = m_aBlocks.LastItem();
    cBlock.m_iEndNormal = m_iNormalLines;
    cBlock.m_iEndTC = m_iTCLines;
    // A quad block has one face per face line (its sum of corners − 2 is twice that).
    if (cBlock.m_bQuads)
        cBlock.m_iFaceCount = cBlock.m_iFaceLines;
    // The used vertices keep the order of their lines; unused ones are dropped.
    const uint32_t *pMarks = m_aVertexMarks.Items();
    for (uint32_t i = cBlock.m_iFirstEntry; i < m_iVertexLines; ++i)
        if (pMarks[i / 32] & (1u << (i % 32)))
            ++m_iVerticesNumbered;
    cBlock.m_iEndVertex = m_iVerticesNumbered;
}

void ObjImporter::AddCopy(uint32_t iLine)
{
    const uint32_t iBlock = m_aBlocks.ItemCount() - 1;
    try
    {
        // Only the first use of a line in a block inserts; repeats change nothing. The map holds
        // the copy's index within its block, counted from 0, the same number that the ObjCopy gets
        // below.
        if (m_mCopies.try_emplace(CopyKey(iBlock, iLine), m_aBlocks[iBlock].m_iCopies).second)
        {
            ++m_aBlocks[iBlock].m_iCopies;
            m_aCopies.push_back(ObjCopy{iLine, iBlock, m_aBlocks[iBlock].m_iCopies - 1});
        }
    }
    catch (const std::bad_alloc &)
    {
        kalvex::Error::ThrowBadAlloc();
    }
}

void ObjImporter::NumberVertices()
{
    // Blocks follow each other in line order, so one run over all lines gives every block's
    // vertices the indices that its range holds.
    if (!m_aVertexList.SetItemCount(m_iVertexLines, false))
        kalvex::Error::ThrowBadAlloc();
    const uint32_t *pMarks = m_aVertexMarks.Items();
    int32_t *pEntries = m_aVertexList.Items();
    int32_t iNext = 0;
    for (uint32_t i = 0; i < m_iVertexLines; ++i)
        pEntries[i] = pMarks[i / 32] & (1u << (i % 32)) ? iNext++ : -1;
    // The marks are gone from here on, so every block has to be closed before.
    m_aVertexMarks.Clear();
    // The fill pass meets the copied vertices in line order.
    std::stable_sort(m_aCopies.begin(), m_aCopies.end(),
                     [](const ObjCopy &a, const ObjCopy &b) { return a.m_iLine < b.m_iLine; });
}

// Expects closed blocks, as CloseBlock sets the end values and turns the face count of a quad
// block into quads. Each end printed is one past the last.
void ObjImporter::LogScan() const
{
    kalvex::Kernel()->Log(QStringLiteral("\tScan completed. Mesh count: %1\n").arg(m_aBlocks.ItemCount()));
    for (uint32_t i = 0; i < m_aBlocks.ItemCount(); ++i)
    {
        const ObjBlock &c = m_aBlocks[i];
        kalvex::Kernel()->Log(QStringLiteral("\t\tMesh %1 (%2 %3): position %4-%5, tc %6-%7, normal %8-%9\n")
                                  .arg(i)
                                  .arg(c.m_iFaceCount)
                                  .arg(c.m_bQuads ? QStringLiteral("quads") : QStringLiteral("triangles"))
                                  .arg(c.m_iFirstVertex)
                                  .arg(c.m_iEndVertex)
                                  .arg(c.m_iFirstTC)
                                  .arg(c.m_iEndTC)
                                  .arg(c.m_iFirstNormal)
                                  .arg(c.m_iEndNormal));
    }
}

// The result lands in members that the next call overwrites; the threads of the parallel scan pass
// their own list to ReadCornersInto instead.
uint32_t ObjImporter::ReadCorners(const char *p)
{
    return ReadCornersInto(p, m_aCorners, m_bCornerJunk);
}

// Stores three numbers per corner, as written in the file: vertex, texture coordinate, normal.
// Corners read before a junk word still count in the result, so callers check outJunk first.
uint32_t ObjImporter::ReadCornersInto(const char *p, kalvex::Store<int32_t> &aCorners, bool &outJunk)
{
    aCorners.SetItemCount(0);
    uint32_t n = 0;
    // An index too large for 32 bits sticks at the limit; cut off, 4294967297 would turn into 1
    // and name a real vertex.
    const auto Clamp = [](int64_t i) { return int32_t(std::clamp<int64_t>(i, INT32_MIN, INT32_MAX)); };
    for (;;)
    {
        p = SkipObjBlanks(p);
        if (!StartsObjInteger(*p))
        {
            // The line ends here, or a comment starts; anything else is no corner.
            outJunk = *p != 0 && *p != '#' && *p != '\r' && *p != '\n';
            return n;
        }
        const int64_t v = ReadObjInteger(p);
        // A part that is left out stays -1: "7//5" gives 7, -1, 5 and "7/2" gives 7, 2, -1.
        int64_t t = -1, iNormal = -1;
        if (*p == '/')
        {
            ++p;
            if (*p != '/')
                t = ReadObjInteger(p);
            if (*p == '/')
            {
                ++p;
                iNormal = ReadObjInteger(p);
            }
        }
        if (!aCorners.Extend(3 * n + 2))
            kalvex::Error::ThrowBadAlloc();
        // Fetched anew for each corner, because growing the list may move its items.
        int32_t *pCorner = aCorners.Items() + 3 * n;
        pCorner[0] = Clamp(v);
        pCorner[1] = Clamp(t);
        pCorner[2] = Clamp(iNormal);
        ++n;
    }
}
