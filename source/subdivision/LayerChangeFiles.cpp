/*
 * Reads a level's pairs and vertex records whole into memory, changes the records there and
 * replaces the vertex file in one step. The pairs are sorted by vertex so that a single forward
 * walk over the layer records, which ascend by vertex too, finds each match. Running out of
 * memory, whether reported by a return value or a thrown error, ends in false; a failed write is
 * logged and still ends in true.
 */
#include "subdivision/LayerChangeFiles.h"

#include "Array.h"
#include "Error.h"
#include "LogFile.h"
#include "Map.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>

#include <algorithm>
#include <cstring>
#include <limits>

namespace kalvex::detail {

namespace {

// Adds the pairs' layer offsets into the records and stamps them; pairs sorted by vertex.
void MergePairs(const General::Map &aPairs, unsigned char *pRecords, uint32_t iRecordSize,
                const LayerVertexData *pLayer, uint32_t iLayerCount, float fWeight, int32_t iStrokeMark)
{
    const uint32_t iPairCount = aPairs.ItemCount();
    uint32_t iCursor = 0;
    for (const General::IntPair &cPair : aPairs)
    {
        // The buffer has room for at least as many records as there are pairs, so this bound keeps
        // the record pointer inside it, also after a short read of the pairs.
        if (cPair.second < 0 || uint32_t(cPair.second) >= iPairCount)
            continue;
        // The cursor stays on a match, so a vertex that occurs in several pairs gets its offset in
        // each of their records. Comparing in 64 bits keeps a negative pair vertex from turning
        // into a large unsigned one.
        while (iCursor < iLayerCount && int64_t(pLayer[iCursor].m_iVertex) < int64_t(cPair.first))
            ++iCursor;
        unsigned char *pRecord = pRecords + uint64_t(uint32_t(cPair.second)) * iRecordSize;
        if (iCursor < iLayerCount && int64_t(pLayer[iCursor].m_iVertex) == int64_t(cPair.first))
        {
            const LayerVertexData &cLayer = pLayer[iCursor];
            const float fScale = fWeight * cLayer.m_fMask;
            float aPosition[3];
            // The record is raw bytes, so the floats are copied out and back instead of being
            // reached through a cast pointer, which the aliasing rules forbid.
            std::memcpy(aPosition, pRecord, sizeof(aPosition));
            aPosition[0] += fScale * cLayer.m_vDelta.x;
            aPosition[1] += fScale * cLayer.m_vDelta.y;
            aPosition[2] += fScale * cLayer.m_vDelta.z;
            std::memcpy(pRecord, aPosition, sizeof(aPosition));
        }
        // Stamped even when no layer record matches the pair's vertex; the mark sits right behind
        // the three floats.
        std::memcpy(pRecord + 12, &iStrokeMark, sizeof(iStrokeMark));
    }
}

bool ApplyToFiles(const QString &sVertexFile, QFile &cIndex, uint32_t iRecordSize, const LayerVertexData *pLayer,
                  uint32_t iLayerCount, float fWeight, int32_t iStrokeMark)
{
    const uint64_t iPairs64 = uint64_t(cIndex.size()) / sizeof(General::IntPair);
    const uint64_t iBytes64 = iPairs64 * iRecordSize;
    // The product is formed in 64 bits because the array takes a 32-bit size: at 28 bytes a
    // record, 153,391,690 pairs are the first count that no longer fits.
    if (iBytes64 > std::numeric_limits<uint32_t>::max())
        return false;
    const uint32_t iPairCount = uint32_t(iPairs64);

    General::Map aPairs(iPairCount, "unknown map");
    if (aPairs.ItemCount() != iPairCount)
        return false;
    if (iPairCount)
    {
        const qint64 iRead = cIndex.read(reinterpret_cast<char *>(aPairs.Items()), qint64(iPairCount) * 8);
        // A file that shrank under us keeps the pairs that were read.
        aPairs.SetItemCount(iRead > 0 ? uint32_t(iRead / 8) : 0);
    }
    // Sorted inline with the map's own order: one pass of std::sort instead of the C
    // library's sort through a comparison function.
    std::sort(aPairs.begin(), aPairs.end(), [](const General::IntPair &a, const General::IntPair &b) {
        return General::Map::Less(a, b, General::Map::smFirst);
    });
    aPairs.SetSortMode(General::Map::smFirst);

    Array<unsigned char> aRecords;
    const uint32_t iBytes = uint32_t(iBytes64);
    if (iBytes && !aRecords.Resize(iBytes))
        return false;
    // Bytes that the read below does not fill must be defined, since the whole buffer is written
    // back.
    if (iBytes)
        std::memset(aRecords.Items(), 0, iBytes);
    {
        // The inner scope closes the vertex file before its replacement is committed.
        QFile cVertices(sVertexFile);
        if (iBytes && cVertices.open(QIODevice::ReadOnly))
            cVertices.read(reinterpret_cast<char *>(aRecords.Items()), iBytes);
    }

    MergePairs(aPairs, aRecords.Items(), iRecordSize, pLayer, iLayerCount, fWeight, iStrokeMark);

    QSaveFile cOut(sVertexFile);
    // QSaveFile drops its temporary file unless the commit succeeds, so a failure at one of these
    // steps leaves the old file in place.
    const bool bWritten = cOut.open(QIODevice::WriteOnly) &&
                          (iBytes == 0 || cOut.write(reinterpret_cast<const char *>(aRecords.Items()), iBytes) == qint64(iBytes)) &&
                          cOut.commit();
    if (!bWritten)
        utils::LogFile::Log(QStringLiteral("Cannot write the vertex file %1: %2\n").arg(sVertexFile, cOut.errorString()));
    return true;
}

} // namespace

bool ApplyLayerChangeToFiles(const QString &sVertexFile, const QString &sIndexFile, uint32_t iRecordSize,
                             const LayerVertexData *pRecords, uint32_t iRecordCount, float fWeight,
                             int32_t iStrokeMark)
{
    QFile cIndex(sIndexFile);
    if (!cIndex.open(QIODevice::ReadOnly) || cIndex.size() == 0)
        return true;
    try
    {
        return ApplyToFiles(sVertexFile, cIndex, iRecordSize, pRecords, iRecordCount, fWeight, iStrokeMark);
    }
    catch (Error *pError)
    {
        // The bare throw passes the same error object on, so it must not be discarded on that
        // path.
        if (pError->Code() != Error::ecOutOfMemory)
            throw;
        pError->Discard();
        return false;
    }
}

} // namespace kalvex::detail
