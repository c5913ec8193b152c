// The level record of scene files and of the geometry's temporary level-transfer stream: the
// planned counts, the temporary-file prefix and the absolute flag, the mesh, the tree part
// and the links, then the level's own fields, its CC positions, its four temporary files
// embedded, and the symmetry data. One function reads and writes; older layouts are read by
// their version thresholds (36, 50, 55, 59, 61, 62, 102, 300, 312, 374).
//
// Rows by stream version v (all little-endian):
//   1, 2  planned face and vertex counts (u32)      3  prefix (text)      4  absolute (u8)
//   5     the mesh record                             6  tree part (v ≥ 300)
//   7, 8  next and previous level references (v ≥ 374)
//   9     below 300, scene files only: a flag, then the next level's whole record
//  10–13  v ≥ 36: reserved byte, stroke-marks flag, applied stroke mark, vertex bound
//  14     36 ≤ v < 62: three counts, ignored      15  62 ≤ v < 102: count, raw CC positions
//  16     v ≥ 102: CC positions (store)            17  v ≥ 62: the four files embedded
//  18     50 ≤ v < 312: reserved u32              19  v ≥ 55: obsolete store, written empty
//  20     59 ≤ v < 312: reserved byte             21  v ≥ 61: applied-down count
//  22     62 ≤ v < 312: two index pair maps, dropped
//  23, 24 v ≥ 300: symmetry table (store), symmetry vector (3 × f32)
// Counts are checked before anything is sized: CC positions are none or one per vertex, the
// symmetry table none or one per face; the nested chain of old files is at most
// s_iMaxLevelChain deep. Links read from the file must name levels, and the chain through the
// level must end (subdivision/LevelLinkCheck.h) before anything walks it. A record that fails
// leaves the level without its read content: no CC positions, symmetry table or links, and
// none of the levels it made.
#include "subdivision/XSubdivisionLevel.h"

#include "Error.h"
#include "Map.h"
#include "StoreStream.h"
#include "mesh/XGeometry.h"
#include "objectmodel/XStream.h"
#include "subdivision/LevelLinkCheck.h"
#include "subdivision/LevelTempFiles.h"

#include <QtCore/QFile>

#include <vector>

using namespace kalvex;
using detail::LevelTempFiles;

namespace {

bool IsSceneFile(const Stream &cStream)
{
    const auto *pFile = dynamic_cast<const XStream *>(&cStream);
    return !pFile || pFile->m_bSceneFile;
}

bool WriteFailed(const Stream &cStream)
{
    const auto *pFile = dynamic_cast<const XStream *>(&cStream);
    return pFile && pFile->m_bError;
}

} // namespace

QString XSubdivisionLevel::UnsharedPrefix(const QString &sShared)
{
    // Levels outside a scene share one id, and a merged scene repeats ids: a loaded level
    // must not write into files another live level names.
    for (int i = 1;; ++i)
    {
        const QString sPrefix = QStringLiteral("%1_%2").arg(sShared).arg(i);
        if (LevelTempFiles::UseCount(sPrefix) == 0 && !QFile::exists(LevelTempFiles::FileName(sPrefix, LevelTempFiles::fkVertex)))
        {
            SetTempFilePrefix(sPrefix);
            LevelTempFiles::CreateFiles(sPrefix);
            return sPrefix;
        }
    }
}

void XSubdivisionLevel::Serialize(Stream &cStream)
{
    SerializeRecord(cStream, 0);
}

void XSubdivisionLevel::SerializeRecord(Stream &cStream, unsigned iDepth)
{
    if (cStream.IsStoring())
    {
        StreamLevelRecord(cStream, iDepth);
        return;
    }
    try
    {
        StreamLevelRecord(cStream, iDepth);
    }
    catch (...)
    {
        // Nothing half-read stays: the mesh empties itself, the level's own content goes too.
        m_aCCPositions.Clear();
        m_aSymmetryTable.Clear();
        if (cStream.IsOlderThan(300))
        {
            // The nested chain of old files was made by this record: it goes, finest first.
            std::vector<XSubdivisionLevel *> aMade;
            for (XSubdivisionLevel *p = NextLevel(false); p; p = p->NextLevel(false))
                aMade.push_back(p);
            m_pNextLevel.SetValue(nullptr, Attribute::tfSilent);
            for (auto it = aMade.rbegin(); it != aMade.rend(); ++it)
            {
                (*it)->m_pNextLevel.SetValue(nullptr, Attribute::tfSilent);
                delete *it;
            }
        }
        else
        {
            // The levels linked belong to the file; only the links go.
            m_pNextLevel.SetValue(nullptr, Attribute::tfSilent);
            m_pPrevLevel.SetValue(nullptr, Attribute::tfSilent);
        }
        throw;
    }
}

void XSubdivisionLevel::StreamLevelRecord(Stream &cStream, unsigned iDepth)
{
    const bool bStoring = cStream.IsStoring();
    const auto Older = [&](int iVersion) { return cStream.IsOlderThan(iVersion); };

    // Rows 1 to 4.
    cStream == m_iRecordedFaceCount;
    cStream == m_iRecordedVertexCount;
    QString sPrefix = m_sTempFilePrefix;
    cStream == sPrefix;
    cStream == m_bAbsolute;
    if (!bStoring)
    {
        // A scene load builds a fresh prefix from the level's id at the next use; a level
        // moved through the temporary stream takes the sender's files over.
        SetTempFilePrefix(IsSceneFile(cStream) ? QString() : sPrefix);
    }

    // Rows 5 and 6, then the links.
    XMesh::Serialize(cStream);
    if (!Older(300))
        TreeNode::Serialize(cStream);
    if (!bStoring && !Older(300) && Older(374))
    {
        auto *pPrevious = dynamic_cast<XSubdivisionLevel *>(PrevSibling());
        auto *pNext = dynamic_cast<XSubdivisionLevel *>(NextSibling());
        m_pPrevLevel.SetValue(pPrevious, Attribute::tfSilent);
        m_pNextLevel.SetValue(pNext, Attribute::tfSilent);
    }
    if (!Older(374))
    {
        if (bStoring)
        {
            cStream.WritePointer(m_pNextLevel.Value());
            cStream.WritePointer(m_pPrevLevel.Value());
        }
        else
        {
            kalvex::Node *pNextNode = cStream.ReadPointer();
            kalvex::Node *pPreviousNode = cStream.ReadPointer();
            auto *pNext = dynamic_cast<XSubdivisionLevel *>(pNextNode);
            auto *pPrevious = dynamic_cast<XSubdivisionLevel *>(pPreviousNode);
            if (pNext != pNextNode || pPrevious != pPreviousNode)
                cStream.ReportCorruption();
            m_pNextLevel.SetValue(pNext, Attribute::tfSilent);
            m_pPrevLevel.SetValue(pPrevious, Attribute::tfSilent);
        }
    }
    // Whatever the links came from, the chain must end before anything walks it (a level's
    // index, the temporary-file prefix built from it).
    if (!bStoring && !Older(300) && !detail::LevelChainEnds(*this))
        cStream.ReportCorruption();
    if (WriteFailed(cStream))
        return;

    // Row 9: the nested chain of old scene files.
    if (!bStoring && Older(300) && IsSceneFile(cStream))
    {
        bool bNext = false;
        cStream >> bNext;
        if (bNext)
        {
            if (iDepth + 1 >= detail::s_iMaxLevelChain)
                cStream.ReportCorruption();
            auto *pNext = new XSubdivisionLevel();
            m_pNextLevel.SetValue(pNext, Attribute::tfSilent);
            if (auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(Geometry()))
                pGeometry->AddLevel(pNext, false);
            // Linked down only once read: a level above quads ignores stored adjacency, which
            // its record of these versions still carries. A failure takes the chain along
            // (see SerializeRecord).
            pNext->SerializeRecord(cStream, iDepth + 1);
            pNext->m_pPrevLevel.SetValue(this, Attribute::tfSilent);
            if (!detail::LevelAdjacencyReadable(*pNext))
                cStream.ReportCorruption();
        }
    }

    // Rows 10 to 16.
    bool bFilesPresent = !Older(62);
    if (!Older(36))
    {
        unsigned char iReserved = 0;
        cStream == iReserved;
        cStream == m_bStrokeMarksPresent;
        cStream == m_iAppliedStrokeMark;
        cStream == m_iVertexBound;
        if (Older(102))
        {
            uint32_t iCount = 0;
            cStream >> iCount;
            if (Older(62))
            {
                uint32_t aIgnored[2];
                cStream >> aIgnored[0] >> aIgnored[1];
            }
            else
            {
                if (iCount != 0 && iCount != VertexCount())
                    cStream.ReportCorruption();
                cStream.RequireBytes(uint64_t(iCount) * sizeof(Vector));
                if (!m_aCCPositions.SetItemCount(iCount, false))
                    Error::ThrowBadAlloc();
                if (iCount)
                    cStream.Read(m_aCCPositions.Items(), uint64_t(iCount) * sizeof(Vector));
            }
        }
        else
        {
            cStream == m_aCCPositions;
            if (!bStoring && m_aCCPositions.ItemCount() != 0 && m_aCCPositions.ItemCount() != VertexCount())
                cStream.ReportCorruption();
        }
    }
    else
        bFilesPresent = false;

    // Row 17: the four temporary files, named anew (a scene load makes fresh ones).
    if (bFilesPresent)
    {
        QString sBase = TempFileBase();
        if (!bStoring && IsSceneFile(cStream) && LevelTempFiles::UseCount(sBase) > 1)
            sBase = UnsharedPrefix(sBase);
        for (LevelTempFiles::FileKind eKind :
             {LevelTempFiles::fkVertex, LevelTempFiles::fkVertexIndex, LevelTempFiles::fkFace, LevelTempFiles::fkFaceIndex})
        {
            const QString sFile = LevelTempFiles::FileName(sBase, eKind);
            if (bStoring)
                cStream.WriteFromFile(sFile);
            else
                cStream.ReadToFile(sFile);
        }
    }

    // Rows 18 to 24.
    if (!bStoring && !Older(50) && Older(312))
        cStream.ReadInt();
    if (!Older(55))
    {
        Store<Vector> aObsolete("xmesh serialize temp");
        if (bStoring || !Older(102))
            cStream == aObsolete;
        else
        {
            uint32_t iCount = 0;
            cStream >> iCount;
            cStream.RequireBytes(uint64_t(iCount) * sizeof(Vector));
            if (!aObsolete.SetItemCount(iCount, false))
                Error::ThrowBadAlloc();
            if (iCount)
                cStream.Read(aObsolete.Items(), uint64_t(iCount) * sizeof(Vector));
        }
    }
    if (!bStoring && !Older(59) && Older(312))
    {
        unsigned char iReserved = 0;
        cStream >> iReserved;
    }
    if (!Older(61))
        cStream == m_iAppliedDownCount;
    if (!bStoring && !Older(62) && Older(312))
        for (int i = 0; i < 2; ++i)
        {
            General::Map aDropped(0, "unknown map");
            aDropped.Serialize(cStream);
        }
    if (!Older(300))
    {
        cStream == m_aSymmetryTable;
        if (!bStoring && m_aSymmetryTable.ItemCount() != 0 && m_aSymmetryTable.ItemCount() != FaceCount())
            cStream.ReportCorruption();
        cStream == m_vSymmetryAxis.x;
        cStream == m_vSymmetryAxis.y;
        cStream == m_vSymmetryAxis.z;
    }

    // A level that stores no adjacency reads it through the level below: one must be there.
    // (A level nested in an old file is linked down, and checked, by the record around it.)
    if (!bStoring && (iDepth == 0 || !Older(300)) && !detail::LevelAdjacencyReadable(*this))
        cStream.ReportCorruption();
}
