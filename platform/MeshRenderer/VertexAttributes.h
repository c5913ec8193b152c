#pragma once
// The per-vertex data that a mesh's providers attach to it (joint indices, joint weights, the
// weight colour), read from their component descriptions and fed to generic vertex attributes
// beside the positions and normals.

#include <QtCore/QStringList>

#include <vector>

namespace kalvex {
class Mesh;
class VertexDataProvider;
}

namespace kalvex::detail {

/// The generic attributes the skinning programs read: the weight colour, the joint indices
/// and the joint weights. One the mesh does not feed is given the current value zero, so that
/// its vertices are neither tinted nor moved.
inline constexpr unsigned s_aSkinningAttributes[] = {3, 4, 5};

/// One component of a provider as the renderer feeds it. A description is read as (element
/// type, element count, attribute index), the element type being 0 for floats, 2 for four-byte
/// colours and 3 for unsigned 16-bit integers.
struct VertexAttributeSource
{
    const VertexDataProvider *m_pProvider = nullptr;
    int m_iProviderID = 0;      ///< tells a provider from a later one at the same address
    int m_iComponent = 0;
    unsigned m_iType = 0;       ///< the OpenGL type of one value
    int m_iSize = 0;            ///< values per vertex
    bool m_bNormalized = false; ///< colour bytes read as 0 to 1
    unsigned m_iAttribute = 0;  ///< generic attribute index
    unsigned m_iBytes = 0;      ///< per vertex

    bool operator==(const VertexAttributeSource &) const = default;
};

/// The components of the mesh's provider children that can be fed, in child and component
/// order. A component that cannot be fed (an unknown element type, a count that is no
/// attribute's, attribute 0 or 16 and beyond, an attribute taken already, a description that
/// raises) is left out and described in outRefused.
std::vector<VertexAttributeSource> ListVertexAttributes(const Mesh &cMesh, QStringList &outRefused);

/// Copies the vertex's data of each source to its output, which then moves past it; a
/// provider that answers no data gives zeros. Called from the threads that fill the draw
/// arrays: providers answer these reads from per-thread buffers.
void PutVertexAttributes(const std::vector<VertexAttributeSource> &aSources, unsigned iVertex, unsigned char **aOutputs);

} // namespace kalvex::detail
