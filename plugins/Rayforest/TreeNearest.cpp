#include "Tree.h"

#include "Kernel.h"
#include "Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kalvex::rayforest {

namespace {

/// A lower bound of the squared distance from the point to anything inside the node's sphere.
/// The spheres and the face distances are rounded floats: the bound is taken a little below
/// the exact one (relative to the coordinates' size), so that no face that can win is skipped.
double LowerBoundSquared(const TNode &cNode, const Vector &cPoint)
{
    const double dx = double(cPoint.x) - cNode.m_fCenter[0];
    const double dy = double(cPoint.y) - cNode.m_fCenter[1];
    const double dz = double(cPoint.z) - cNode.m_fCenter[2];
    const double fCentre = std::sqrt(dx * dx + dy * dy + dz * dz);
    const double fRadius = std::sqrt(double(cNode.m_fRadiusSquare));
    const double fScale = std::fabs(double(cPoint.x)) + std::fabs(double(cPoint.y)) + std::fabs(double(cPoint.z)) +
                          std::fabs(double(cNode.m_fCenter[0])) + std::fabs(double(cNode.m_fCenter[1])) +
                          std::fabs(double(cNode.m_fCenter[2])) + fRadius;
    const double fGap = fCentre - fRadius - 1e-5 * fScale;
    return fGap > 0.0 ? fGap * fGap : 0.0;
}

/// A lower bound of the squared distance from the point to anything within the corners' box,
/// taken a little low (relative to the coordinates' size) for the same reason as above.
double BoxBoundSquared(const Vector &p, const Vector *c, unsigned n)
{
    double fSum = 0.0, fScale = std::fabs(double(p.x)) + std::fabs(double(p.y)) + std::fabs(double(p.z));
    for (int a = 0; a < 3; ++a)
    {
        float fLow = c[0][a], fHigh = c[0][a];
        for (unsigned k = 1; k < n; ++k)
        {
            fLow = std::min(fLow, c[k][a]);
            fHigh = std::max(fHigh, c[k][a]);
        }
        fScale += std::fabs(double(fLow)) + std::fabs(double(fHigh));
        const double fGap = p[a] < fLow ? double(fLow) - p[a] : p[a] > fHigh ? double(p[a]) - fHigh : 0.0;
        fSum += fGap * fGap;
    }
    const double fGap = std::sqrt(fSum) - 1e-5 * fScale;
    return fGap > 0.0 ? fGap * fGap : 0.0;
}

} // namespace

bool Tree::Nearest(const Vector &cPoint, float fLimit, uint32_t &outFace, NearestFacePoint &outNearest) const
{
    if (!m_pRoot || !m_pMesh || !(fLimit >= 0.0f))
        return false;
    const Mesh &cMesh = *m_pMesh;
    const uint32_t iFaceCount = cMesh.FaceCount();
    const bool bQuads = cMesh.Type() == Topology::typeQuad;
    // The best starts at the limit with no face: a face at exactly the limit is still taken.
    float fBest = fLimit;
    uint32_t iBest = std::numeric_limits<uint32_t>::max();
    NearestFacePoint cBest;
    // Depth first, the nearer child on top, so that the best distance falls early and prunes
    // the rest.
    struct Pending
    {
        const TNode *m_pNode;
        double m_fBound;
    };
    Pending aStack[s_iStackSize];
    unsigned n = 0;
    aStack[n++] = {m_pRoot, LowerBoundSquared(*m_pRoot, cPoint)};
    uint32_t iNodes = 0, iFaces = 0;
    while (n > 0)
    {
        const Pending cTop = aStack[--n];
        if (cTop.m_fBound > double(fBest))
            continue;
        ++iNodes;
        const TNode *pNode = cTop.m_pNode;
        if (pNode->IsLeaf())
        {
            const uint32_t *pFace = pNode->Faces();
            for (unsigned j = 0; j < s_iLeafFaces && pFace[j] != TNode::s_iEndOfList; ++j)
            {
                const uint32_t f = pFace[j];
                if (f >= iFaceCount)
                    continue;
                Vector c[4];
                for (unsigned k = 0; k < (bQuads ? 4u : 3u); ++k)
                    c[k] = bQuads ? cMesh.QuadVertexPosition(f, k) : cMesh.TriangleVertexPosition(f, k);
                // The corners' box rules most faces out before the exact test.
                if (BoxBoundSquared(cPoint, c, bQuads ? 4u : 3u) > double(fBest))
                    continue;
                ++iFaces;
                const NearestFacePoint cFace = bQuads ? NearestFacePoint::OnQuad(cPoint, c[0], c[1], c[2], c[3])
                                                      : NearestFacePoint::OnTriangle(cPoint, c[0], c[1], c[2]);
                if (cFace.m_fDistanceSquared < fBest || (cFace.m_fDistanceSquared == fBest && f < iBest))
                {
                    fBest = cFace.m_fDistanceSquared;
                    iBest = f;
                    cBest = cFace;
                }
            }
            continue;
        }
        const TNode *pFirst = pNode->FirstChild();
        const TNode *pSecond = pNode->m_pSecond;
        const double fFirst = LowerBoundSquared(*pFirst, cPoint);
        const double fSecond = LowerBoundSquared(*pSecond, cPoint);
        // A full stack drops nothing: the depth of a tree over 32-bit face counts stays far below it.
        if (n + 2 > s_iStackSize)
        {
            Kernel()->Log(QStringLiteral("Balanced tree stack is full!\n"));
            break;
        }
        if (fFirst <= fSecond)
        {
            aStack[n++] = {pSecond, fSecond};
            aStack[n++] = {pFirst, fFirst};
        }
        else
        {
            aStack[n++] = {pFirst, fFirst};
            aStack[n++] = {pSecond, fSecond};
        }
    }
    AddToStatistics(iNodes, iFaces);
    if (iBest == std::numeric_limits<uint32_t>::max())
        return false;
    outFace = iBest;
    outNearest = cBest;
    return true;
}

} // namespace kalvex::rayforest
