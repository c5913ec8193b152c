// The strong smoothing: many relaxation steps of one of four weighting schemes, optionally
// with the border held and the mesh scattered first, so that a patch flattens into a smooth
// plate spanned by its border.
#include "Offsetforge.h"

#include "AxisAlignedBoundingBox.h"
#include "Error.h"
#include "Kernel.h"
#include "Mesh.h"
#include "QuadArea.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kalvex {

namespace {

enum WeightType
{
    wtUniform = 0,
    wtFaceArea = 1,
    wtOrdered = 2,
    wtFarthest = 3
};

/// One entry of the order of weight type 2: a face and the corner that reached the vertex.
struct FaceCorner
{
    unsigned m_iFace;
    unsigned m_iCorner;
};

template <class T>
void Allocate(Store<T> &aStore, unsigned iCount, const T &tValue)
{
    if (!aStore.SetItemCount(iCount, false))
        throw &Error::s_cBadAlloc;
    std::fill(aStore.begin(), aStore.end(), tValue);
}

bool IsBorderSide(const Mesh &cMesh, unsigned f, unsigned j)
{
    return !cMesh.HasAdjacentQuad(f, j);
}

float FaceWeight(const Mesh &cMesh, unsigned f, float fVolumeFactor)
{
    return std::pow(QuadArea(cMesh.QuadVertexPosition(f, 0), cMesh.QuadVertexPosition(f, 1),
                             cMesh.QuadVertexPosition(f, 2), cMesh.QuadVertexPosition(f, 3)),
                    fVolumeFactor);
}

/// Border vertices first, in face order, then vertex after vertex inwards: each sweep passes
/// the mark from a visited corner to the next corner of its face. A sweep that marks nothing
/// ends the order, so vertices the marks never reach (no border, or no face) are left out.
/// aOrder holds a place for every vertex; returns the number of entries written.
unsigned BuildOrder(const Mesh &cMesh, Store<bool> &aVisited, Store<FaceCorner> &aOrder)
{
    unsigned iCount = 0;
    const auto Visit = [&](unsigned f, unsigned c) {
        const unsigned v = cMesh.QuadIndex(f, c);
        if (aVisited[v])
            return false;
        aVisited[v] = true;
        aOrder[iCount++] = FaceCorner{f, c};
        return true;
    };
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
        for (unsigned j = 0; j < 4; ++j)
            if (IsBorderSide(cMesh, f, j))
            {
                Visit(f, j);
                Visit(f, (j + 1) % 4);
            }
    for (bool bAdded = true; bAdded && iCount < cMesh.VertexCount();)
    {
        bAdded = false;
        for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
            for (unsigned c = 0; c < 4; ++c)
                if (aVisited[cMesh.QuadIndex(f, c)] && Visit(f, (c + 1) % 4))
                    bAdded = true;
    }
    return iCount;
}

} // namespace

void Offsetforge::StrongSmooth(Mesh &cMesh)
{
    const unsigned V = cMesh.VertexCount();
    const unsigned F = cMesh.FaceCount();
    const float s = m_fStrength.Value();
    const int iSteps = std::max(m_iSteps.Value(), 0);
    const int iType = m_iWeightType.Value();
    const float fVolumeFactor = m_fVolumeFactor.Value();
    m_pMesh = &cMesh;

    // Every working array first: a refused allocation changes no position.
    Store<bool> aLocked;
    Store<Vector> aTargets;
    Store<float> aCounts;
    Store<float> aWeights;
    Store<bool> aVisited;
    Store<FaceCorner> aOrder;
    Allocate(aLocked, V, false);
    if (iType == wtUniform || iType == wtFaceArea || iType == wtFarthest)
    {
        Allocate(aTargets, V, Vector());
        Allocate(aCounts, V, 0.0f);
        if (iType == wtFaceArea)
            Allocate(aWeights, V, 0.0f);
    }
    else if (iType == wtOrdered)
    {
        Allocate(aVisited, V, false);
        Allocate(aOrder, V, FaceCorner{0, 0});
        Allocate(m_aDone, V, false);
    }

    if (m_iLock.Value() == 1)
        for (unsigned f = 0; f < F; ++f)
            for (unsigned j = 0; j < 4; ++j)
                if (IsBorderSide(cMesh, f, j))
                {
                    aLocked[cMesh.QuadIndex(f, j)] = true;
                    aLocked[cMesh.QuadIndex(f, (j + 1) % 4)] = true;
                }

    if (m_bReset.Value())
    {
        const AxisAlignedBoundingBox cBox = cMesh.BoundingBox();
        const Vector m = cBox.low;
        const Vector d = cBox.high - cBox.low;
        // The C library's values run from 0 to RAND_MAX.
        const float fScale = 1.0f / float(RAND_MAX);
        for (unsigned i = 0; i < V; ++i)
        {
            if (aLocked[i])
                continue;
            const float r1 = float(std::rand());
            const float r2 = float(std::rand());
            const float r3 = float(std::rand());
            cMesh.SetVertexPosition(i, Vector(m.x + r3 * fScale * d.x, m.y + r2 * fScale * d.y, m.z + r1 * fScale * d.z));
        }
    }

    const auto *pKernel = Kernel();
    pKernel->ProgressStart(QStringLiteral("smoothing..."), unsigned(iSteps));
    const unsigned iOrderCount = iType == wtOrdered ? BuildOrder(cMesh, aVisited, aOrder) : 0;
    // Another weight type moves nothing and adds no progress.
    const int iRuns = iType >= wtUniform && iType <= wtFarthest ? iSteps : 0;
    for (int iStep = 0; iStep < iRuns; ++iStep)
    {
        switch (iType)
        {
        case wtUniform:
        case wtFaceArea:
        case wtFarthest:
            std::fill(aTargets.begin(), aTargets.end(), Vector());
            std::fill(aCounts.begin(), aCounts.end(), 0.0f);
            if (iType == wtFaceArea)
            {
                // Each face pulls its corners towards its centre, weighted by its area
                // relative to the mean weight of the corner's faces.
                std::fill(aWeights.begin(), aWeights.end(), 0.0f);
                for (unsigned f = 0; f < F; ++f)
                {
                    const float a = FaceWeight(cMesh, f, fVolumeFactor);
                    for (unsigned c = 0; c < 4; ++c)
                    {
                        aWeights[cMesh.QuadIndex(f, c)] += a;
                        aCounts[cMesh.QuadIndex(f, c)] += 1.0f;
                    }
                }
                for (unsigned i = 0; i < V; ++i)
                {
                    if (aCounts[i] != 0.0f)
                        aWeights[i] /= aCounts[i];
                    aTargets[i] = cMesh.VertexPosition(i);
                }
                for (unsigned f = 0; f < F; ++f)
                {
                    const float a = FaceWeight(cMesh, f, fVolumeFactor);
                    const Vector g = (cMesh.QuadVertexPosition(f, 0) + cMesh.QuadVertexPosition(f, 1) +
                                      cMesh.QuadVertexPosition(f, 2) + cMesh.QuadVertexPosition(f, 3)) *
                                     0.25f;
                    for (unsigned c = 0; c < 4; ++c)
                    {
                        const unsigned v = cMesh.QuadIndex(f, c);
                        Vector d = g - cMesh.VertexPosition(v);
                        if (aWeights[v] != 0.0f)
                            d = d * (a / aWeights[v]);
                        aTargets[v] += d;
                    }
                }
            }
            else
                for (unsigned f = 0; f < F; ++f)
                    for (unsigned j = 0; j < 4; ++j)
                    {
                        const unsigned a = cMesh.QuadIndex(f, j);
                        const unsigned b = cMesh.QuadIndex(f, (j + 1) % 4);
                        const Vector &pa = cMesh.VertexPosition(a);
                        const Vector &pb = cMesh.VertexPosition(b);
                        if (iType == wtUniform)
                        {
                            // An inner edge is met from both its faces, a border edge once.
                            aTargets[a] += pb;
                            aTargets[b] += pa;
                            aCounts[a] += 1.0f;
                            aCounts[b] += 1.0f;
                            continue;
                        }
                        const float fLength = (pa - pb).Length();
                        if (fLength > aCounts[a])
                        {
                            aCounts[a] = fLength;
                            aTargets[a] = pb;
                        }
                        if (fLength > aCounts[b])
                        {
                            aCounts[b] = fLength;
                            aTargets[b] = pa;
                        }
                    }
            // All targets come from the positions before this update.
            for (unsigned i = 0; i < V; ++i)
            {
                if (aLocked[i] || aCounts[i] == 0.0f)
                    continue;
                const Vector e = iType == wtUniform ? aTargets[i] * (1.0f / aCounts[i]) : aTargets[i];
                cMesh.SetVertexPosition(i, e * s + cMesh.VertexPosition(i) * (1.0f - s));
            }
            break;
        case wtOrdered:
            std::fill(m_aDone.begin(), m_aDone.end(), false);
            for (unsigned n = 0; n < iOrderCount; ++n)
            {
                const FaceCorner &cEntry = aOrder[n];
                const unsigned v = cMesh.QuadIndex(cEntry.m_iFace, cEntry.m_iCorner);
                m_aDone[v] = true;
                if (aLocked[v])
                    continue;
                m_fWeightSum = 0.0f;
                m_vWeightedSum = Vector();
                m_vCenter = cMesh.VertexPosition(v);
                cMesh.EnumerateAdjacentVertices(this, v, cEntry.m_iFace);
                // No weight at all (every neighbour done with lock weight 0, or all at
                // distance 0) leaves the vertex where it is.
                if (m_fWeightSum != 0.0f)
                    cMesh.SetVertexPosition(v, m_vWeightedSum * (1.0f / m_fWeightSum) * s + m_vCenter * (1.0f - s));
            }
            break;
        default:
            break;
        }
        pKernel->ProgressAdd();
    }
    pKernel->ProgressEnd();
}

void Offsetforge::ProcessAdjacentVertex(unsigned iVertex, unsigned)
{
    const Vector &p = m_pMesh->VertexPosition(iVertex);
    const float fWeight = (m_aDone[iVertex] ? m_fLockWeight.Value() : 1.0f) *
                          std::pow((m_vCenter - p).Length(), m_fEdgeWeight.Value());
    m_fWeightSum += fWeight;
    m_vWeightedSum += p * fWeight;
}

} // namespace kalvex
