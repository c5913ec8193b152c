// The second pass of the OBJ reader: positions, texture coordinates, faces and the selection
// sets of named groups, written into the levels that the scan sized.
#include "scene/ObjImporter.h"
#include "scene/ObjImporterFillState.h"

#include "Kernel.h"
#include "StoredQuad.h"
#include "StoredTriangle.h"
#include "scene/ObjImportProgress.h"
#include "scene/ObjLineReader.h"
#include "scene/ObjNumbers.h"
#include "scene/SelectionSet.h"
#include "scene/XScene.h"
#include "subdivision/XSubdivisionLevel.h"

#include <cstring>

using namespace kalvex::detail;
using kalvex::Topology;

// Tries the parallel fill first; otherwise streams the file again through one FillState, whose
// line counters must advance as they did in the scan, because blocks, vertex entries and
// coordinates are found by them.
bool ObjImporter::Fill()
{
    m_iReplaced = 0;
    ObjImportProgress cProgress(tr("importing from file..."), m_iFileSize, 50);
    if (FillsInParallel())
    {
        bool bCancelled = false;
        if (FillInParallel(cProgress, bCancelled))
        {
            kalvex::Kernel()->Log(QStringLiteral(" Import completed\n"));
            return true;
        }
        // False without a cancel means the parallel fill did not complete; the serial pass then
        // starts at the first line and writes everything again.
        if (bCancelled)
            return false;
    }
    m_pReader->Rewind();
    FillState cState;
    cState.m_pScene = dynamic_cast<kalvex::XScene *>(kalvex::Kernel()->Scene());
    cState.m_pCorners = &m_aCorners;
    const char *pLine = nullptr;
    size_t iLength = 0;
    for (;;)
    {
        if (ObjImportProgress::TakeCancelRequest())
        {
            DeleteLevels();
            return false;
        }
        if (!m_pReader->NextLine(pLine, iLength))
            break;
        FillLine(pLine, iLength, cState);
        cProgress.Report(m_pReader->FilePosition());
    }
    // NextLine returns false at the end of the file and after a failed read alike, so the two are
    // told apart here. Without the failure code Import would report a cancel.
    if (m_pReader->ReadFailed())
    {
        kalvex::Kernel()->Log(QStringLiteral("Reading <%1> failed, nothing imported\n").arg(m_sFileName));
        m_eFailure = Failure::ReadFailed;
        DeleteLevels();
        return false;
    }
    if (m_iReplaced != 0)
        kalvex::Kernel()->Log(QStringLiteral("\tInvalid indices replaced: %1\n").arg(m_iReplaced));
    kalvex::Kernel()->Log(QStringLiteral(" Import completed\n"));
    return true;
}

void ObjImporter::FillLine(const char *pLine, size_t iLength, FillState &cState)
{
    switch (ClassifyObjLine(pLine))
    {
    case ObjLineKind::Vertex:
        FillVertex(pLine, cState);
        break;
    case ObjLineKind::TC:
        FillTC(pLine, cState);
        break;
    case ObjLineKind::Group:
        FillGroup(pLine, iLength, cState);
        break;
    case ObjLineKind::Face:
        // Cleared before FillFace, so even a face line that FillFace leaves out makes the next "v"
        // line open a block.
        cState.m_bInVertices = false;
        FillFace(pLine, cState);
        break;
    case ObjLineKind::Normal: // the mesh computes its own normals
    case ObjLineKind::Other:
        break;
    }
}

void ObjImporter::FillVertex(const char *pLine, FillState &cState)
{
    if (!cState.m_bInVertices)
    {
        // The first "v" line after a face line opens the next block; a group collects the
        // faces of its own mesh only.
        ++cState.m_iBlock;
        cState.m_bInVertices = true;
        cState.m_iFaceLine = cState.m_iFace = 0;
        cState.m_pGroup = nullptr;
    }
    // Counts every "v" line, used or not: the vertex list has an entry for each, and negative
    // indices count back from this number.
    const uint32_t iLine = cState.m_iVertexLine++;
    if (iLine >= m_aVertexList.ItemCount() || cState.m_iBlock >= m_aBlocks.ItemCount())
        return; // the file grew since the scan
    const ObjBlock &cBlock = m_aBlocks[cState.m_iBlock];
    const int32_t iEntry = m_aVertexList[iLine];
    // An unused vertex has entry −1, which the signed comparison keeps out of every block's range.
    const bool bOwn = cBlock.m_pLevel && iEntry >= int32_t(cBlock.m_iFirstVertex) && iEntry < int32_t(cBlock.m_iEndVertex);
    const bool bCopied = cState.m_iNextCopy < m_aCopies.size() && m_aCopies[cState.m_iNextCopy].m_iLine == iLine;
    if (!bOwn && !bCopied)
        return;
    const char *p = pLine + 2;
    float aValues[3];
    for (float &fValue : aValues)
    {
        p = SkipObjBlanks(p);
        fValue = ReadObjFloat(p);
    }
    const kalvex::Vector cPosition(aValues[0], aValues[1], aValues[2]);
    const auto Place = [&cPosition](XSubdivisionLevel &cLevel, uint32_t iVertex) {
        cLevel.SetVertexPosition(iVertex, cPosition);
        cLevel.SetVertexStrokeID(iVertex, 0);
    };
    if (bOwn)
        Place(*cBlock.m_pLevel, uint32_t(iEntry) - cBlock.m_iFirstVertex);
    // Later blocks whose faces use this vertex hold copies of it after their own vertices.
    for (; cState.m_iNextCopy < m_aCopies.size() && m_aCopies[cState.m_iNextCopy].m_iLine == iLine; ++cState.m_iNextCopy)
    {
        const ObjCopy &cCopy = m_aCopies[cState.m_iNextCopy];
        const ObjBlock &cUser = m_aBlocks[cCopy.m_iBlock];
        // In a block with 8 own vertices, copy number 1 lands at index 9.
        if (cUser.m_pLevel)
            Place(*cUser.m_pLevel, cUser.m_iEndVertex - cUser.m_iFirstVertex + cCopy.m_iCopy);
    }
}

void ObjImporter::FillTC(const char *pLine, FillState &cState)
{
    const uint32_t iLine = cState.m_iTCLine++;
    if (cState.m_iBlock >= m_aBlocks.ItemCount())
        return;
    const ObjBlock &cBlock = m_aBlocks[cState.m_iBlock];
    // The comparison with m_iFirstTC must come before the unsigned difference, which would wrap
    // for a smaller iLine. TCCount bounds the write by the level's own size.
    if (!cBlock.m_pLevel || iLine < cBlock.m_iFirstTC || iLine - cBlock.m_iFirstTC >= cBlock.m_pLevel->TCCount())
        return;
    const char *p = SkipObjBlanks(pLine + 2);
    const float u = ReadObjFloat(p);
    p = SkipObjBlanks(p);
    const float v = ReadObjFloat(p);
    cBlock.m_pLevel->VertexTC(iLine - cBlock.m_iFirstTC) = kalvex::TC(u, v);
}

void ObjImporter::FillGroup(const char *pLine, size_t iLength, FillState &cState)
{
    // A file with a single group line gets no selection sets.
    if (m_iGroupLines <= 1 || !cState.m_pScene || cState.m_iBlock >= m_aBlocks.ItemCount())
        return;
    XSubdivisionLevel *pLevel = m_aBlocks[cState.m_iBlock].m_pLevel;
    if (!pLevel || iLength < 2)
        return;
    // The name is what follows the byte after the 'g'.
    const QString sName = QString::fromUtf8(pLine + 2, qsizetype(std::min<size_t>(iLength - 2, 63)));
    // "g arm" leads to the set "armSet"; "default", "default1" and the like make none.
    if (sName.isEmpty() || sName.startsWith(QLatin1String("default")))
        return;
    kalvex::SelectionSet *pSet = cState.m_pScene->FindOrCreateSelectionSet(QStringLiteral("%1%2").arg(sName, QStringLiteral("Set")), false);
    if (!pSet)
        return;
    // A group named twice in one mesh goes on in the entry it has.
    cState.m_pGroup = nullptr;
    // One set can hold several meshes, so the entry is looked up by level; a group of the same
    // name in another block gets its own entry in the same set.
    for (const auto &pInfo : pSet->MeshInfos())
        if (pInfo->m_pMesh == pLevel)
            cState.m_pGroup = pInfo.get();
    if (!cState.m_pGroup)
        cState.m_pGroup = pSet->AddMesh(pLevel);
}

void ObjImporter::FillFace(const char *pLine, FillState &cState)
{
    const uint32_t n = ReadCornersInto(pLine + 1, *cState.m_pCorners, cState.m_bCornerJunk);
    // A line rejected here advances neither m_iFaceLine nor m_iFace, so the faces that follow stay
    // packed without gaps.
    if (n < 3 || cState.m_bCornerJunk || cState.m_iBlock >= m_aBlocks.ItemCount())
        return;
    const ObjBlock &cBlock = m_aBlocks[cState.m_iBlock];
    XSubdivisionLevel *pLevel = cBlock.m_pLevel;
    if (!pLevel || (cBlock.m_bQuads && n != 4))
        return;
    const uint32_t iFirstFace = cState.m_iFace;
    const uint32_t iFaceCount = pLevel->FaceCount();
    int32_t *pCorners = cState.m_pCorners->Items();
    // Block-relative vertex and coordinate of every corner, in place.
    for (uint32_t k = 0; k < n; ++k)
    {
        pCorners[3 * k] = int32_t(ResolveVertex(pCorners[3 * k], cBlock, cState));
        pCorners[3 * k + 1] = int32_t(ResolveTC(pCorners[3 * k + 1], cBlock, cState));
    }
    // Counted after the corners are resolved, so the face numbers in the log start at 0 in each
    // block.
    ++cState.m_iFaceLine;
    if (cBlock.m_bQuads)
    {
        // Keeps writes inside the level if the file has gained face lines since the scan.
        if (cState.m_iFace >= iFaceCount)
            return;
        kalvex::StoredQuad cQuad;
        cQuad.m_iFaceID = 0;
        for (unsigned k = 0; k < 4; ++k)
        {
            cQuad.m_aCorners[k].SetIndex(uint32_t(pCorners[3 * k]));
            cQuad.m_aTCI[k] = uint32_t(pCorners[3 * k + 1]);
            cQuad.m_aAdjacency[k] = Topology::s_iNoNeighbour;
        }
        // Bit 31 of corner 1 is the selected state: visible, active and mapped stay set.
        cQuad.m_aCorners[1].m_iWord &= ~kalvex::StoredCorner::s_iFlag0;
        cQuad.StoreTo(*pLevel, cState.m_iFace++);
    }
    else
    {
        // A fan from corner 0: (c0, c1, c2), (c0, c2, c3) …, the later ones fake triangles.
        kalvex::StoredTriangle cTriangle;
        cTriangle.m_iFaceID = 0;
        for (unsigned k = 0; k < 3; ++k)
            cTriangle.m_aAdjacency[k] = Topology::s_iNoNeighbour;
        // Corner 1's bit 31 is the selected state, its bit 30 the mapped state.
        cTriangle.m_aCorners[1].m_iWord &= ~kalvex::StoredCorner::s_iFlag0;
        // Five corners run k = 1, 2, 3 and store (0,1,2), (0,2,3) and (0,3,4): n − 2 triangles,
        // the last two marked fake. Only corner indices and coordinates change from turn to turn.
        for (uint32_t k = 1; k + 1 < n && cState.m_iFace < iFaceCount; ++k)
        {
            const uint32_t aCorner[3] = {0, k, k + 1};
            for (unsigned c = 0; c < 3; ++c)
            {
                cTriangle.m_aCorners[c].SetIndex(uint32_t(pCorners[3 * aCorner[c]]));
                cTriangle.m_aTCI[c] = uint32_t(pCorners[3 * aCorner[c] + 1]);
            }
            const uint32_t iFace = cState.m_iFace++;
            cTriangle.StoreTo(*pLevel, iFace);
            pLevel->SetFakeTriangle(iFace, k > 1);
        }
    }
    // One entry per face line: for a polygon, the fan's first triangle, which is not marked fake.
    // The range test drops a line that found the level full. FillVertex clears m_pGroup at a new
    // block, so the entry belongs to this level.
    if (cState.m_pGroup && iFirstFace < cState.m_pGroup->m_pMesh->FaceCount())
        cState.m_pGroup->m_aFaces.Add(iFirstFace);
}

uint32_t ObjImporter::ResolveVertex(int64_t iIndex, const ObjBlock &cBlock, FillState &cState)
{
    // Positive indices count "v" lines from 1, negative ones back from the last line read.
    const int64_t iLine = iIndex > 0 ? iIndex - 1 : (iIndex < 0 ? int64_t(cState.m_iVertexLine) + iIndex : -1);
    const bool bNamesLine = iLine >= 0 && iLine < int64_t(m_aVertexList.ItemCount());
    const int32_t iEntry = bNamesLine ? m_aVertexList[uint32_t(iLine)] : -1;
    // Entries are numbered through the whole file, the level's vertices from 0: with
    // m_iFirstVertex 100, entry 107 becomes vertex 7.
    if (iLine >= int64_t(cBlock.m_iFirstEntry) && iEntry >= int32_t(cBlock.m_iFirstVertex) && iEntry < int32_t(cBlock.m_iEndVertex))
        return uint32_t(iEntry) - cBlock.m_iFirstVertex;
    // The key joins block and line because each block numbers its copies on its own. A line
    // without a copy falls through to the invalid case.
    if (iLine >= 0 && iLine < int64_t(cBlock.m_iFirstEntry))
    {
        // A vertex of an earlier block: the level's own copy of it.
        const auto it = m_mCopies.find(CopyKey(cState.m_iBlock, uint32_t(iLine)));
        if (it != m_mCopies.end())
            return cBlock.m_iEndVertex - cBlock.m_iFirstVertex + it->second;
    }
    // A quiet state counts only in itself, leaving the log and the importer's m_iReplaced alone.
    // An invalid index in a chunk makes the serial fill run, which logs in file order.
    if (cState.m_bQuiet)
    {
        ++cState.m_iInvalid;
        return 0;
    }
    ++m_iReplaced;
    kalvex::Kernel()->Log(QStringLiteral("\tInvalid vertex index (%1) in face %2, using 1\n").arg(iIndex).arg(cState.m_iFaceLine));
    return 0;
}

uint32_t ObjImporter::ResolveTC(int64_t iIndex, const ObjBlock &cBlock, FillState &cState)
{
    // In a block without "vt" lines every corner is unassigned, and no index counts as replaced.
    if (cBlock.m_iEndTC == cBlock.m_iFirstTC)
        return XSubdivisionLevel::s_iUnassignedTC;
    // Negative indices (a missing one is −1) count back from the last "vt" line read.
    const int64_t t = iIndex < 0 ? int64_t(cState.m_iTCLine) + 1 + iIndex : iIndex;
    // Here t counts from 1. With 4 "vt" lines read, −1 gives t = 4, the last one; with m_iFirstTC
    // 2 that is the block's coordinate 1.
    if (t - 1 >= int64_t(cBlock.m_iFirstTC) && t - 1 < int64_t(cBlock.m_iEndTC))
        return uint32_t(t - 1 - cBlock.m_iFirstTC);
    if (cState.m_bQuiet)
    {
        ++cState.m_iInvalid;
        return 0;
    }
    ++m_iReplaced;
    // An index naming an earlier block's coordinate is replaced and counted but not logged: with
    // m_iFirstTC 20, t = 15 stays silent.
    if (!(t >= 1 && t - 1 < int64_t(cBlock.m_iFirstTC)))
        kalvex::Kernel()->Log(QStringLiteral("\tInvalid tc index (%1) in face %2, using 1\n").arg(iIndex).arg(cState.m_iFaceLine));
    return 0;
}
