#include "gui/dialogs/UVWireframe.h"

#include "CurrentGLFunctions.h"
#include "SubdivisionLevel.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <algorithm>

namespace GUI {

int FinerWireframeLevel(std::span<const unsigned> aFaceCounts)
{
    if (aFaceCounts.size() < 2)
        return -1;
    int iLevel = int(aFaceCounts.size()) - 1;
    while (iLevel > 0 && (aFaceCounts[iLevel] > s_iMaxFinerWireframeFaces || aFaceCounts[iLevel] == 0))
        --iLevel;
    return iLevel;
}

OutlineLoops TriangleOutlineLoops(std::span<const unsigned> aCorners, std::span<const std::uint8_t> aContinues)
{
    OutlineLoops cLoops;
    const std::size_t iTriangles = std::min(aCorners.size() / 3, aContinues.size());
    cLoops.m_aCorners.reserve(iTriangles * 3);
    for (std::size_t f = 0; f < iTriangles; ++f)
    {
        const unsigned *pCorner = &aCorners[3 * f];
        if (aContinues[f] && !cLoops.m_aCounts.empty())
        {
            cLoops.m_aCorners.push_back(pCorner[2]);
            ++cLoops.m_aCounts.back();
            continue;
        }
        cLoops.m_aFirsts.push_back(int(cLoops.m_aCorners.size()));
        cLoops.m_aCounts.push_back(3);
        cLoops.m_aCorners.insert(cLoops.m_aCorners.end(), pCorner, pCorner + 3);
    }
    return cLoops;
}

namespace {

/// Whether every corner of the face names an existing coordinate.
bool HasValidCorners(const unsigned *pCorners, unsigned iSides, unsigned iCoordinates)
{
    for (unsigned k = 0; k < iSides; ++k)
        if (pCorners[k] >= iCoordinates)
            return false;
    return true;
}

bool IsValidQuad(const kalvex::SubdivisionLevel &cLevel, unsigned f, unsigned iCoordinates)
{
    const unsigned aFace[4] = {cLevel.QuadTCI(f, 0), cLevel.QuadTCI(f, 1), cLevel.QuadTCI(f, 2), cLevel.QuadTCI(f, 3)};
    return HasValidCorners(aFace, 4, iCoordinates);
}

/// The sides of a quad level as pairs of coordinate indices, each side once: a side shared
/// by two quads is drawn by the quad of the lower number unless the two quads give it other
/// coordinates (a seam of the layout), which draws both. Without side links every side of
/// every quad is listed (a level made by subdivision may not have them yet).
std::vector<unsigned> QuadSides(const kalvex::SubdivisionLevel &cLevel)
{
    const unsigned iFaces = cLevel.FaceCount();
    const unsigned iCoordinates = cLevel.TCCount();
    const bool bLinked = (cLevel.FaceComponents() & kalvex::Topology::compAdjacency) != 0 &&
                         cLevel.AdjacencyCount() >= std::size_t(iFaces) * 4;
    std::vector<unsigned> aSides;
    aSides.reserve(std::size_t(iFaces) * 4);
    for (unsigned f = 0; f < iFaces; ++f)
    {
        const unsigned aFace[4] = {cLevel.QuadTCI(f, 0), cLevel.QuadTCI(f, 1), cLevel.QuadTCI(f, 2), cLevel.QuadTCI(f, 3)};
        if (!HasValidCorners(aFace, 4, iCoordinates))
            continue;
        for (unsigned k = 0; k < 4; ++k)
        {
            const unsigned a = aFace[k], b = aFace[(k + 1) % 4];
            if (bLinked)
            {
                const unsigned iLink = cLevel.QuadAdjacency_ForcedInline(f, k);
                const unsigned g = iLink / 4, s = iLink % 4;
                // The neighbour draws the side when it comes first and gives it the same two
                // coordinates; a link that names no face counts as none.
                if ((iLink & kalvex::Topology::s_iNoNeighbour) == 0 && g < f && cLevel.QuadTCI(g, s) == b &&
                    cLevel.QuadTCI(g, (s + 1) % 4) == a && IsValidQuad(cLevel, g, iCoordinates))
                    continue;
            }
            aSides.push_back(a);
            aSides.push_back(b);
        }
    }
    return aSides;
}

/// The corner indices of every triangle whose corners all name existing coordinates, with
/// the continuation flags alongside.
void TriangleCorners(const kalvex::SubdivisionLevel &cLevel, std::vector<unsigned> &outCorners,
                     std::vector<std::uint8_t> &outContinues)
{
    const unsigned iFaces = cLevel.FaceCount();
    const unsigned iCoordinates = cLevel.TCCount();
    outCorners.reserve(std::size_t(iFaces) * 3);
    outContinues.reserve(iFaces);
    for (unsigned f = 0; f < iFaces; ++f)
    {
        const unsigned aFace[3] = {cLevel.TriangleTCI(f, 0), cLevel.TriangleTCI(f, 1), cLevel.TriangleTCI(f, 2)};
        if (!HasValidCorners(aFace, 3, iCoordinates))
            continue;
        outCorners.insert(outCorners.end(), aFace, aFace + 3);
        outContinues.push_back(cLevel.IsFakeTriangle(f) ? 1 : 0);
    }
}

} // namespace

void DrawLevelWireframe(const kalvex::SubdivisionLevel &cLevel, const float aColour[4], float fDepth)
{
    QOpenGLFunctions_4_5_Compatibility *pGL = kalvex::detail::CurrentGLFunctions();
    if (!pGL || !cLevel.HasTC() || cLevel.FaceCount() == 0)
        return;
    const bool bQuads = cLevel.Type() == kalvex::Topology::typeQuad;
    std::vector<unsigned> aSides;
    OutlineLoops cLoops;
    if (bQuads)
        aSides = QuadSides(cLevel);
    else
    {
        std::vector<unsigned> aCorners;
        std::vector<std::uint8_t> aContinues;
        TriangleCorners(cLevel, aCorners, aContinues);
        cLoops = TriangleOutlineLoops(aCorners, aContinues);
    }
    if (aSides.empty() && cLoops.m_aCounts.empty())
        return;

    pGL->glColor4fv(aColour);
    pGL->glMatrixMode(GL_MODELVIEW);
    pGL->glPushMatrix();
    pGL->glTranslatef(0.0f, 0.0f, fDepth);
    pGL->glEnableClientState(GL_VERTEX_ARRAY);
    if (bQuads)
    {
        // The coordinates are the vertex array.
        pGL->glVertexPointer(2, GL_FLOAT, sizeof(kalvex::TC), &cLevel.VertexTC(0));
        pGL->glDrawElements(GL_LINES, GLsizei(aSides.size()), GL_UNSIGNED_INT, aSides.data());
    }
    else
    {
        std::vector<float> aPoints(cLoops.m_aCorners.size() * 2);
        for (std::size_t i = 0; i < cLoops.m_aCorners.size(); ++i)
        {
            const kalvex::TC &cTC = cLevel.VertexTC(cLoops.m_aCorners[i]);
            aPoints[2 * i] = cTC.u;
            aPoints[2 * i + 1] = cTC.v;
        }
        pGL->glVertexPointer(2, GL_FLOAT, 0, aPoints.data());
        pGL->glMultiDrawArrays(GL_LINE_LOOP, cLoops.m_aFirsts.data(), cLoops.m_aCounts.data(), GLsizei(cLoops.m_aCounts.size()));
    }
    pGL->glDisableClientState(GL_VERTEX_ARRAY);
    pGL->glPopMatrix();
}

} // namespace GUI
