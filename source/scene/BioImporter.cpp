#include "scene/BioImporter.h"

#include "Error.h"
#include "objectmodel/StreamHooks.h"
#include "subdivision/LevelFileBin.h"
#include "subdivision/XSubdivisionLevel.h"

#include <algorithm>
#include <limits>

using kalvex::Error;
using kalvex::Store;

namespace {

/// One progress run per level, ended however the level's reading ends.
class BioLevelProgress
{
public:
    BioLevelProgress(const QString &sTitle, int64_t iTotal)
    {
        kalvex::detail::ProgressStart(sTitle, iTotal, std::max<int64_t>(iTotal / 100, 1));
    }
    ~BioLevelProgress() { kalvex::detail::ProgressEnd(); }
    BioLevelProgress(const BioLevelProgress &) = delete;
    BioLevelProgress &operator=(const BioLevelProgress &) = delete;
    void Step() { kalvex::detail::ProgressSet(++m_iDone); }

private:
    int64_t m_iDone = 0;
};

/// The level-relative index of a file reference (1-based over the file), or corruption.
uint32_t LevelReference(kalvex::LevelFileBin &cFile, int iValue, int64_t iOffset, uint32_t iCount)
{
    const int64_t i = int64_t(iValue) - iOffset - 1;
    if (i < 0 || i >= int64_t(iCount))
        cFile.ReportCorruption();
    return uint32_t(i);
}

/// The triangle slots a triangle level needs. A face record is a polygon, a fan of n − 2
/// triangles. Files that store their polygons give the level's triangle count as face count,
/// and their records end when the triangles fill it; others give the number of polygon
/// records. The first reading is taken unless a polygon overflows it, then the second. The
/// file is left at the level's first vertex record.
uint32_t TriangleSlots(kalvex::LevelFileBin &cFile, int32_t iFaceCount, int32_t iVertexCount, int32_t iTCCount,
                       Store<int> &aVertices, Store<int> &aTCs)
{
    const uint64_t iPoints = cFile.Position();
    cFile.SkipPoints(iVertexCount, iTCCount);
    const uint64_t iFaces = cFile.Position();
    Store<int> *pTCs = iTCCount != 0 ? &aTCs : nullptr;
    uint64_t iFilled = 0;
    while (iFilled < uint64_t(iFaceCount))
    {
        cFile.ReadFace(aVertices, pTCs);
        if (aVertices.ItemCount() < 3)
            cFile.ReportCorruption();
        iFilled += aVertices.ItemCount() - 2;
    }
    if (iFilled != uint64_t(iFaceCount))
    {
        cFile.SetPosition(iFaces);
        iFilled = 0;
        for (int32_t f = 0; f < iFaceCount; ++f)
        {
            cFile.ReadFace(aVertices, pTCs);
            if (aVertices.ItemCount() < 3)
                cFile.ReportCorruption();
            iFilled += aVertices.ItemCount() - 2;
        }
        if (iFilled > std::numeric_limits<int32_t>::max())
            cFile.ReportCorruption();
    }
    cFile.SetPosition(iPoints);
    return uint32_t(iFilled);
}

} // namespace

BioImporter::BioImporter(const QString &sFileName) : m_pFile(std::make_unique<kalvex::LevelFileBin>(sFileName, false, 0))
{
}

BioImporter::~BioImporter() = default;

QList<XSubdivisionLevel *> BioImporter::Import(int32_t iOption)
{
    QList<XSubdivisionLevel *> aLevels;
    const auto DeleteAll = [&aLevels] {
        qDeleteAll(aLevels);
        aLevels.clear();
    };
    int64_t iVertexOffset = 0, iTCOffset = 0;
    Store<int> aVertices("bioimport vertices"), aTCs("bioimport tcs");
    try
    {
        for (int32_t iLevel = 0; iLevel < m_pFile->LevelCount(); ++iLevel)
        {
            QString sName;
            int32_t iLevelIndex = 0, iFaceType = 0, iFaceCount = 0, iVertexCount = 0, iTCCount = 0;
            if (!m_pFile->ReadLevel(sName, iLevelIndex, iFaceType, iFaceCount, iVertexCount, iTCCount))
                break;
            const bool bQuads = iFaceType == 1;
            const uint32_t iSlots = bQuads ? uint32_t(iFaceCount)
                                           : TriangleSlots(*m_pFile, iFaceCount, iVertexCount, iTCCount, aVertices, aTCs);
            XSubdivisionLevel *pLevel = nullptr;
            try
            {
                pLevel = new XSubdivisionLevel(iSlots, uint32_t(iVertexCount), 0, uint32_t(iTCCount), bQuads);
                aLevels.append(pLevel);
                pLevel->SetVertexCount(uint32_t(iVertexCount));
            }
            catch (Error *pError)
            {
                // A level that does not fit in memory ends the import with the levels before it.
                if (pError->Code() != Error::ecOutOfMemory)
                    throw;
                pError->Discard();
                if (pLevel)
                {
                    aLevels.removeLast();
                    delete pLevel;
                }
                return aLevels;
            }
            pLevel->m_iGenericFaceCount = iSlots;
            pLevel->m_iRecordedFaceCount = iSlots;
            pLevel->m_iRecordedVertexCount = uint32_t(iVertexCount);

            BioLevelProgress cProgress(tr("loading object..."), int64_t(iVertexCount) + iFaceCount + iTCCount);
            for (uint32_t v = 0; v < uint32_t(iVertexCount); ++v)
            {
                m_pFile->ReadVertex(pLevel->VertexPosition(v));
                cProgress.Step();
            }
            for (uint32_t t = 0; t < uint32_t(iTCCount); ++t)
            {
                m_pFile->ReadTC(pLevel->VertexTC(t));
                cProgress.Step();
            }
            const bool bTCs = iTCCount != 0;
            const bool bTakeTCs = bTCs && iOption == 0;
            const auto Vertex = [&](int iValue) { return LevelReference(*m_pFile, iValue, iVertexOffset, uint32_t(iVertexCount)); };
            const auto Coordinate = [&](int iValue) { return LevelReference(*m_pFile, iValue, iTCOffset, uint32_t(iTCCount)); };
            const auto CheckLength = [&](uint32_t iMinimum, uint32_t iMaximum) {
                if (aVertices.ItemCount() < iMinimum || aVertices.ItemCount() > iMaximum ||
                    (bTCs && aTCs.ItemCount() < aVertices.ItemCount()))
                    m_pFile->ReportCorruption();
            };
            if (bQuads)
                for (uint32_t f = 0; f < uint32_t(iFaceCount); ++f)
                {
                    m_pFile->ReadFace(aVertices, bTCs ? &aTCs : nullptr);
                    CheckLength(4, 4);
                    for (unsigned k = 0; k < 4; ++k)
                    {
                        pLevel->SetQuadIndex(f, k, Vertex(aVertices[k]));
                        pLevel->SetQuadTCI(f, k, !bTakeTCs || aTCs[k] == -1 ? XSubdivisionLevel::s_iUnassignedTC : Coordinate(aTCs[k]));
                    }
                    pLevel->SetFaceSelected(f, false, false, false);
                    pLevel->SetFaceID(f, 0);
                    cProgress.Step();
                }
            else
                for (uint32_t f = 0; f < iSlots;)
                {
                    // One polygon record: (c0, c1, c2), then (c0, c(k − 1), c(k)) as fake
                    // triangles; the slots were counted from the records, so each fits.
                    m_pFile->ReadFace(aVertices, bTCs ? &aTCs : nullptr);
                    CheckLength(3, iSlots - f + 2);
                    for (uint32_t k = 2; k < aVertices.ItemCount() && f < iSlots; ++k, ++f)
                    {
                        const uint32_t aCorner[3] = {0, k - 1, k};
                        for (unsigned c = 0; c < 3; ++c)
                        {
                            pLevel->SetTriangleIndex(f, c, Vertex(aVertices[aCorner[c]]));
                            pLevel->SetTriangleTCI(f, c, bTakeTCs ? Coordinate(aTCs[aCorner[c]]) : XSubdivisionLevel::s_iUnassignedTC);
                        }
                        pLevel->SetFakeTriangle(f, k > 2);
                        if (k > 2)
                            --pLevel->m_iGenericFaceCount;
                        pLevel->SetFaceSelected(f, false, false, false);
                        pLevel->SetFaceID(f, 0);
                    }
                    cProgress.Step();
                }
            iVertexOffset += iVertexCount;
            iTCOffset += iTCCount;
        }
        // Bytes after the last level are faces the counts left out.
        m_pFile->RequireEnd();
    }
    catch (Error *)
    {
        // A corrupt file or any other failure leaves no level behind.
        DeleteAll();
        throw;
    }
    return aLevels;
}
