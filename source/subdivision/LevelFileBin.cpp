/*
 * Writes mesh levels to a binary stream and reads them back in the same order. The constructor
 * opens the stream and handles the level count; after that each level passes through as header,
 * vertices, coordinates and faces. No markers separate the records, so a caller must make exactly
 * as many calls as the header announces. Close, Discard and the destructor share one stream
 * pointer, and once it is reset the reading, writing and positioning operations may no longer be
 * called.
 */
#include "subdivision/LevelFileBin.h"

#include "Error.h"
#include "objectmodel/XStream.h"

#include <algorithm>
#include <cmath>

namespace kalvex {

LevelFileBin::LevelFileBin(const QString &sFileName, bool bWriting, int32_t iLevelCount)
    : LevelFile(sFileName), m_iLevelCount(iLevelCount), m_pStream(std::make_unique<XStream>())
{
    // A file being written replaces an existing one only once it is complete.
    m_pStream->m_bSafeSave = bWriting;
    m_pStream->Open(sFileName, bWriting, 0, true);
    if (!m_pStream->IsValid())
        throw (new Error(QString(), Error::ecGeneral, "LevelFileBin::LevelFileBin", "Subdiv", 116))
            ->Format(tr("Unable to open file %1").arg(sFileName));
    if (bWriting)
        *m_pStream << m_iLevelCount;
    else
    {
        // When reading, the count in the file replaces the iLevelCount argument that the member
        // was initialised with.
        m_pStream->RequireBytes(sizeof(int32_t));
        *m_pStream >> m_iLevelCount;
        if (m_iLevelCount < 0)
            m_pStream->ReportCorruption();
    }
}

LevelFileBin::~LevelFileBin()
{
    // Does nothing after an earlier Close or Discard. The result is dropped here, so a writer that
    // has to know whether the file was completed calls Close itself.
    Close();
}

bool LevelFileBin::Close()
{
    // A second call, or one after Discard, finds no stream and answers true.
    if (!m_pStream)
        return true;
    // The error flag is read after the stream has closed, so an error set during closing counts as
    // a failure too.
    const bool bClosed = m_pStream->Close() && !m_pStream->m_bError;
    m_pStream.reset();
    return bClosed;
}

void LevelFileBin::Discard()
{
    if (!m_pStream)
        return;
    // A stream with its error flag set drops its temporary instead of replacing the file.
    m_pStream->SetError(true);
    m_pStream->Close();
    // With the pointer gone, the Close in the destructor finds nothing left to complete.
    m_pStream.reset();
}

void LevelFileBin::ReportCorruption()
{
    m_pStream->ReportCorruption();
    // The stream's report raises; should it ever return, the caller must still not go on.
    throw (new Error(QString(), Error::ecGeneral, "LevelFileBin::ReportCorruption", __FILE__, __LINE__))
        ->Format(tr("Corrupt level file %1").arg(m_sFileName));
}

void LevelFileBin::RequireEnd()
{
    // The levels end where the stream's contents table begins; a level file stores no nodes,
    // so the table is one count of 0 (and older files have none).
    const uint64_t iRemaining = m_pStream->RemainingBytes();
    if (iRemaining == 0)
        return;
    // Starts at −1 so that a remainder of any size other than four bytes fails the test below:
    // four bytes holding 0 pass, six bytes are reported without being read.
    int32_t iEntries = -1;
    if (iRemaining == sizeof(int32_t))
        *m_pStream >> iEntries;
    if (iEntries != 0)
        ReportCorruption();
}

uint64_t LevelFileBin::Position() const
{
    return m_pStream->CurrentPosition();
}

void LevelFileBin::SetPosition(uint64_t iPosition)
{
    m_pStream->SetCurrentPosition(iPosition);
}

void LevelFileBin::SkipPoints(int32_t iVertexCount, int32_t iTCCount)
{
    // Negative counts are taken as 0, and the factors are widened to 64 bits before multiplying.
    // Two vertices and three coordinates give 12 × 2 + 8 × 3 = 48 bytes.
    const uint64_t iBytes = 12 * uint64_t(std::max(iVertexCount, 0)) + 8 * uint64_t(std::max(iTCCount, 0));
    m_pStream->RequireBytes(iBytes);
    m_pStream->SetCurrentPosition(m_pStream->CurrentPosition() + iBytes);
}

void LevelFileBin::WriteGroup(const QString &sName, int32_t iLevelIndex, int32_t iFaceType, int32_t iFaceCount,
                              int32_t iVertexCount, int32_t iTCCount)
{
    *m_pStream << sName << iLevelIndex << iFaceType << iFaceCount << iVertexCount << iTCCount;
}

void LevelFileBin::WriteVertex(const Vector &cPosition)
{
    *m_pStream << cPosition.x << cPosition.y << cPosition.z;
}

void LevelFileBin::WriteTC(const TC &cCoordinate)
{
    *m_pStream << cCoordinate.u << cCoordinate.v;
}

void LevelFileBin::WriteFace(const Store<int> &aVertices, const Store<int> *pTCs)
{
    // A null pTCs writes nothing, not even a count of 0, so the reader must pass a coordinate list
    // exactly when the writer did. A triangle with coordinates takes 2 × (1 + 3) × 4 = 32 bytes.
    for (const Store<int> *pList : {&aVertices, pTCs})
    {
        if (!pList)
            continue;
        *m_pStream << int32_t(pList->ItemCount());
        for (int iValue : *pList)
            *m_pStream << int32_t(iValue);
    }
}

bool LevelFileBin::ReadLevel(QString &outName, int32_t &outLevelIndex, int32_t &outFaceType, int32_t &outFaceCount,
                             int32_t &outVertexCount, int32_t &outTCCount)
{
    m_pStream->RequireBytes(sizeof(int32_t));
    *m_pStream >> outName;
    m_pStream->RequireBytes(5 * sizeof(int32_t));
    *m_pStream >> outLevelIndex >> outFaceType >> outFaceCount >> outVertexCount >> outTCCount;
    // The signs are tested before the casts below, because a negative count turned into uint64_t
    // becomes huge and the byte sum could wrap around. For 4 vertices, no coordinates and 1 face
    // that sum is 48 + 4 = 52.
    if (outFaceCount < 0 || outVertexCount < 0 || outTCCount < 0)
        m_pStream->ReportCorruption();
    // Every record the header announces must fit: 12 bytes per vertex, 8 per coordinate and
    // at least one count (two with coordinates) per face.
    m_pStream->RequireBytes(12 * uint64_t(outVertexCount) + 8 * uint64_t(outTCCount) +
                            uint64_t(outFaceCount) * (outTCCount != 0 ? 8 : 4));
    return true;
}

void LevelFileBin::ReadVertex(Vector &outPosition)
{
    m_pStream->RequireBytes(3 * sizeof(float));
    *m_pStream >> outPosition.x >> outPosition.y >> outPosition.z;
    if (!std::isfinite(outPosition.x) || !std::isfinite(outPosition.y) || !std::isfinite(outPosition.z))
        m_pStream->ReportCorruption();
}

void LevelFileBin::ReadTC(TC &outCoordinate)
{
    m_pStream->RequireBytes(2 * sizeof(float));
    *m_pStream >> outCoordinate.u >> outCoordinate.v;
}

void LevelFileBin::ReadFace(Store<int> &outVertices, Store<int> *pTCs)
{
    ReadList(outVertices);
    if (pTCs)
        ReadList(*pTCs);
}

void LevelFileBin::ReadList(Store<int> &outList)
{
    m_pStream->RequireBytes(sizeof(int32_t));
    int32_t iCount = 0;
    *m_pStream >> iCount;
    if (iCount < 0)
        m_pStream->ReportCorruption();
    m_pStream->RequireBytes(uint64_t(iCount) * sizeof(int32_t));
    if (!outList.SetItemCount(uint32_t(iCount), false))
        Error::ThrowBadAlloc();
    for (int &iValue : outList)
    {
        // Goes through an int32_t because that is the width in the file, whatever the width of
        // int.
        int32_t iRead = 0;
        *m_pStream >> iRead;
        iValue = iRead;
    }
}

} // namespace kalvex
