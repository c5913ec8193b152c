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

/// The corner indices of every face whose corners all name existing coordinates, and for
/// triangles the continuation flags alongside.
void CollectCorners(const kalvex::SubdivisionLevel &cLevel, std::vector<unsigned> &outCorners,
                    std::vector<std::uint8_t> &outContinues)
{
    const unsigned iSides = cLevel.SideCount();
    const unsigned iFaces = cLevel.FaceCount();
    const unsigned iCoordinates = cLevel.TCCount();
    const bool bQuads = cLevel.Type() == kalvex::Topology::typeQuad;
    outCorners.reserve(std::size_t(iFaces) * iSides);
    if (!bQuads)
        outContinues.reserve(iFaces);
    for (unsigned f = 0; f < iFaces; ++f)
    {
        unsigned aFace[4];
        bool bValid = true;
        for (unsigned k = 0; k < iSides; ++k)
        {
            aFace[k] = bQuads ? cLevel.QuadTCI(f, k) : cLevel.TriangleTCI(f, k);
            bValid = bValid && aFace[k] < iCoordinates;
        }
        if (!bValid)
            continue;
        outCorners.insert(outCorners.end(), aFace, aFace + iSides);
        if (!bQuads)
            outContinues.push_back(cLevel.IsFakeTriangle(f) ? 1 : 0);
    }
}

} // namespace

void DrawLevelWireframe(const kalvex::SubdivisionLevel &cLevel, const float aColour[4], float fDepth)
{
    QOpenGLFunctions_4_5_Compatibility *pGL = kalvex::detail::CurrentGLFunctions();
    if (!pGL || !cLevel.HasTC() || cLevel.FaceCount() == 0)
        return;
    std::vector<unsigned> aCorners;
    std::vector<std::uint8_t> aContinues;
    CollectCorners(cLevel, aCorners, aContinues);
    if (aCorners.empty())
        return;

    pGL->glColor4fv(aColour);
    pGL->glMatrixMode(GL_MODELVIEW);
    pGL->glPushMatrix();
    pGL->glTranslatef(0.0f, 0.0f, fDepth);
    pGL->glEnableClientState(GL_VERTEX_ARRAY);
    if (cLevel.Type() == kalvex::Topology::typeQuad)
    {
        // The coordinates are the vertex array; polygons are drawn as lines.
        pGL->glVertexPointer(2, GL_FLOAT, sizeof(kalvex::TC), &cLevel.VertexTC(0));
        pGL->glDrawElements(GL_QUADS, GLsizei(aCorners.size()), GL_UNSIGNED_INT, aCorners.data());
    }
    else
    {
        const OutlineLoops cLoops = TriangleOutlineLoops(aCorners, aContinues);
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
