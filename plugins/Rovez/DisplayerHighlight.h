#pragma once
// The corners of the faces the joint display highlights, kept while nothing they come from
// changes.

#include "Vector.h"

#include <QtCore/QVector>

#include <vector>

namespace kalvex {

class Mesh;

namespace detail {

/// The corner positions of a list of a mesh's faces in the list's order, four a quad or three
/// a triangle; faces the mesh no longer has are left out. They are gathered again only when the
/// list, the mesh, its content or its size changed: the display draws tens of thousands of
/// highlighted faces every frame, while the list changes with the cursor at most.
/// Thread-safety: GUI thread only.
class DisplayerHighlight
{
public:
    const std::vector<Vector> &Corners(const Mesh &cMesh, const QVector<unsigned> &aFaces);

private:
    const Mesh *m_pMesh = nullptr;
    /// Shares the list's data, so that a list changed since no longer does.
    QVector<unsigned> m_aFaces;
    unsigned m_iVersion = 0;
    int m_iMeshVersion = 0;
    unsigned m_iFaceCount = 0;
    unsigned m_iVertexCount = 0;
    bool m_bQuads = false;
    std::vector<Vector> m_aCorners;
};

} // namespace detail
} // namespace kalvex
