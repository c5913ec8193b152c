// Taking the texture coordinates of another geometry, level by level.

#include "mesh/XGeometry.h"

#include "LogFile.h"
#include "objectmodel/ApplicationServices.h"
#include "mesh/CornerPositionMatch.h"
#include "mesh/StoreGrowth.h"
#include "subdivision/XSubdivisionLevel.h"

namespace kalvex {

namespace {

/// A store of iCount coordinates, made before the level lets go of its own, so that a level
/// that cannot get one keeps what it has. A refusal is reported.
bool AllocateTCs(Store<TC> &aCoordinates, uint32_t iCount)
{
    if (detail::GrowStore(aCoordinates, iCount, false))
        return true;
    Error::s_cBadAlloc.Report();
    return false;
}

/// The level's texture-coordinate indices, present or added; false (reported) when they
/// cannot be added.
bool EnsureTCIndices(XSubdivisionLevel &cLevel)
{
    if (cLevel.FaceComponents() & Topology::compTCI)
        return true;
    try
    {
        cLevel.AddFaceComponent(Topology::compTCI);
    }
    catch (Error *pError)
    {
        if (pError->Code() != Error::ecOutOfMemory)
            throw;
        pError->Report();
        return false;
    }
    return (cLevel.FaceComponents() & Topology::compTCI) != 0;
}

/// The texture-coordinate index of corner k of face f, on a mesh of quads or of triangles.
unsigned CornerTCI(const Topology &cMesh, unsigned f, unsigned k)
{
    return cMesh.SideCount() == 4 ? cMesh.QuadTCI(f, k) : cMesh.TriangleTCI(f, k);
}

void SetCornerTCI(Topology &cMesh, unsigned f, unsigned k, unsigned t)
{
    if (cMesh.SideCount() == 4)
        cMesh.SetQuadTCI(f, k, t);
    else
        cMesh.SetTriangleTCI(f, k, t);
}

/// Gives the target a copy of the source's coordinates, all or nothing.
bool CopyTCs(const XMesh &cSource, XSubdivisionLevel &cTarget)
{
    Store<TC> aCoordinates("mesh TC");
    const uint32_t iCount = cSource.TCCount();
    if (!AllocateTCs(aCoordinates, iCount) || !EnsureTCIndices(cTarget))
        return false;
    for (uint32_t t = 0; t < iCount; ++t)
        aCoordinates[t] = cSource.VertexTC(t);
    cTarget.TakeTCs(aCoordinates);
    return true;
}

/// Same face numbers, same corners: the source's indices face by face. False when the
/// levels do not fit the mode (the target is not touched then).
bool ImportByVertexID(const XMesh &cSource, XSubdivisionLevel &cTarget)
{
    if (cSource.FaceCount() != cTarget.FaceCount() || cSource.Type() != cTarget.Type())
        return false;
    if (!CopyTCs(cSource, cTarget))
        return true;
    const unsigned n = cTarget.SideCount();
    for (unsigned f = 0; f < cTarget.FaceCount(); ++f)
        for (unsigned k = 0; k < n; ++k)
            SetCornerTCI(cTarget, f, k, CornerTCI(cSource, f, k));
    return true;
}

/// Faces matched by their corner positions; unmatched faces get index 0 on every corner.
/// False when the levels do not fit the mode (the target is not touched then).
bool ImportByPosition(const XMesh &cSource, XSubdivisionLevel &cTarget, float fTolerance)
{
    if (cSource.Type() != cTarget.Type())
        return false;
    if (!CopyTCs(cSource, cTarget))
        return true;
    const unsigned n = cTarget.SideCount();
    for (unsigned f = 0; f < cTarget.FaceCount(); ++f)
        for (unsigned k = 0; k < n; ++k)
            SetCornerTCI(cTarget, f, k, 0);

    detail::ApplicationServices &cApplication = detail::ApplicationServices::Current();
    const int64_t iTotal = cSource.FaceCount();
    cApplication.ProgressStart(XGeometry::tr("importing UV..."), iTotal, std::max<int64_t>(iTotal / 100, 1));
    std::vector<detail::CornerMatch> aMatches;
    try
    {
        aMatches = detail::MatchFacesByPosition(cSource, cTarget, fTolerance, [&] { cApplication.ProgressAdd(); });
    }
    catch (...)
    {
        cApplication.ProgressEnd();
        throw;
    }
    // In source order, so that a target face that several source faces match keeps the last.
    unsigned iMatched = 0;
    for (unsigned s = 0; s < aMatches.size(); ++s)
    {
        const detail::CornerMatch &cMatch = aMatches[s];
        if (cMatch.m_iTargetFace == detail::CornerMatch::s_iNone)
            continue;
        const unsigned f = cMatch.m_iTargetFace, r = cMatch.m_iRotation;
        for (unsigned k = 0; k < n; ++k)
            SetCornerTCI(cTarget, f, k, CornerTCI(cSource, s, (k + r) % n));
        ++iMatched;
    }
    utils::LogFile::Log(QStringLiteral("Total: %1 faces, matched: %2\n").arg(cTarget.FaceCount()).arg(iMatched));
    cApplication.ProgressEnd();
    return true;
}

} // namespace

void XGeometry::ImportUVs(const Geometry *pSource, MatchMode eMode, float fTolerance)
{
    if (!pSource)
        return;
    const XSubdivisionLevel *pActive = GetActiveLevel();
    const XSubdivisionLevel *pLowest = GetLowestLevel();
    if (!pActive || !pLowest || pActive->ID() != pLowest->ID())
        return;

    for (unsigned i = 0; i < LevelCount(); ++i)
    {
        XSubdivisionLevel *pTarget = GetLevel(i);
        pTarget->m_bExpandedTCs = false;
        if (i >= pSource->LevelCount())
        {
            // Coordinates of a level the source lacks would not fit the imported ones.
            pTarget->SetTCCount(0);
            pTarget->RecreateUVs(false);
            continue;
        }
        const auto *pSourceLevel = dynamic_cast<const XMesh *>(pSource->Level(i));
        if (!pSourceLevel || !pSourceLevel->HasTC())
            continue;
        bool bFits = true;
        if (eMode == matchVertexID)
            bFits = ImportByVertexID(*pSourceLevel, *pTarget);
        else if (eMode == matchPosition)
            bFits = ImportByPosition(*pSourceLevel, *pTarget, fTolerance);
        if (!bFits)
            continue;
        pTarget->UpdateRenderers();
        if (pTarget->m_iGenericFaceCount != pTarget->m_iRecordedFaceCount)
            pTarget->ConvertToGenericMesh();
    }
    if (XSubdivisionLevel *pHighest = GetHighestLevel())
        pHighest->RecreateUVs(true);
}

} // namespace kalvex
