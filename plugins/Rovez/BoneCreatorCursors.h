#pragma once
// The walkers of the joint creation tool's ring search (a face and one of its sides, on quads
// or triangles) and the neighbour collector of its weight spread.

#include "AdjacentVertexEnumerator.h"
#include "Geometry.h"
#include "Mesh.h"
#include "Transformation.h"
#include "Vector.h"

namespace kalvex {

/// A face of a mesh with S sides and its current side; positions in world space.
template <unsigned S>
struct FaceCursor
{
    static constexpr unsigned s_iSides = S;

    FaceCursor(Mesh *pMesh, unsigned iFace, unsigned iSide) : m_pMesh(pMesh), m_iFace(iFace), m_iSide(iSide)
    {
        const Geometry *pGeometry = pMesh ? pMesh->Geometry() : nullptr;
        m_pPlacement = pGeometry ? pGeometry->Transformation() : nullptr;
    }

    /// Steps across the current side: the face there, arriving at the side they share. False,
    /// unchanged, at a border.
    bool Cross()
    {
        const unsigned r = S == 4 ? m_pMesh->QuadAdjacency(m_iFace, m_iSide) : m_pMesh->TriangleAdjacency(m_iFace, m_iSide);
        if (r & Topology::s_iNoNeighbour)
            return false;
        m_iFace = r / S;
        m_iSide = r % S;
        return true;
    }
    unsigned Corner(unsigned k) const
    {
        return S == 4 ? m_pMesh->QuadIndex(m_iFace, k % S) : m_pMesh->TriangleIndex(m_iFace, k % S);
    }
    Vector World(unsigned iVertex) const
    {
        const Vector &p = m_pMesh->VertexPosition(iVertex);
        return m_pPlacement ? m_pPlacement->TransformToWorld(p, 1.0f) : p;
    }
    /// The corner k of the face.
    Vector WorldCorner(unsigned k) const { return World(Corner(k)); }
    /// The corner at offset k from the current side.
    Vector WorldVertex(unsigned k) const { return World(Corner(m_iSide + k)); }
    Vector WorldCentroid() const
    {
        Vector c;
        for (unsigned k = 0; k < S; ++k)
            c += WorldCorner(k);
        return S == 4 ? c * 0.25f : c * 0.333333f;
    }
    void TurnLeft() { m_iSide = (m_iSide + S - 1) % S; }
    void TurnRight() { m_iSide = (m_iSide + 1) % S; }

    Mesh *m_pMesh;
    unsigned m_iFace;
    unsigned m_iSide;
    const Transformation *m_pPlacement = nullptr;
};

using QuadCursor = FaceCursor<4>;
using TriangleCursor = FaceCursor<3>;

/// Up to 16 neighbours of a vertex, each with the face holding the edge to it.
class VertexArea : public AdjacentVertexEnumerator
{
public:
    static constexpr int s_iMaximum = 16;

    explicit VertexArea(const Mesh *pMesh) : m_pMesh(pMesh) {}
    void ProcessAdjacentVertex(unsigned iVertex, unsigned iFace) override
    {
        if (m_iCount >= s_iMaximum)
            return;
        m_aVertices[m_iCount] = iVertex;
        m_aFaces[m_iCount++] = iFace;
    }
    /// Collects the neighbours of the vertex, starting in the face.
    void Collect(unsigned iVertex, unsigned iFace)
    {
        m_iCount = 0;
        m_bBorder = false;
        m_pMesh->EnumerateAdjacentVertices(this, iVertex, iFace);
    }

    const Mesh *m_pMesh;
    unsigned m_aVertices[s_iMaximum] = {};
    unsigned m_aFaces[s_iMaximum] = {};
    int m_iCount = 0;
};

} // namespace kalvex
