// Marching cubes over the voxel volume and the level that shows its triangles.
#include "MarchingCubesTable.h"
#include "VoxelVolume.h"

#include "Mesh.h"
#include "MeshRenderer.h"
#include "SubdivisionLevel.h"

#include <cmath>

namespace kalvex {

using namespace cellsculpt;

// Makes two passes over the cells: the first counts triangles, the second emits them. Topology
// comes from the stored cell codes and positions from the samples, so the codes must match the
// field; after bare SetSample calls, UpdateCubeCodes has to run first.
VoxelTriangles VoxelVolume::March() const
{
    VoxelTriangles cResult;
    if (!m_bAllocated)
        return cResult;
    unsigned iTriangles = 0;
    for (unsigned n = 0; n < s_iCellCount; ++n)
        iTriangles += s_aTriangleCount[m_aCubeCodes[n]];
    // The index array gets its exact size because it is filled by position below; three vertices
    // per triangle is only an upper bound for the others, since neighbouring triangles share
    // vertices.
    cResult.m_aIndices.resize(size_t(3) * iTriangles);
    cResult.m_aPositions.reserve(size_t(3) * iTriangles);
    cResult.m_aNormals.reserve(size_t(3) * iTriangles);

    // One vertex per grid edge: key 3 × (index of the edge's lower grid point) +
    // axis.
    std::vector<int32_t> aVertexOf(size_t(3) * s_iSampleCount, -1);
    size_t iCorner = 0;
    for (unsigned i = 0; i < s_iCellSide; ++i)
        for (unsigned j = 0; j < s_iCellSide; ++j)
            for (unsigned k = 0; k < s_iCellSide; ++k)
            {
                const unsigned iCode = m_aCubeCodes[CellIndex(i, j, k)];
                const unsigned iCount = s_aTriangleCount[iCode];
                if (iCount == 0)
                    continue;
                // One normal per cell, against the field's rise: outwards.
                const float f = Sample(i, j, k);
                // Forward differences at the cell's lowest corner: with 1 there, -1 at i + 1 and 1
                // at the other two neighbours, the vector is (2, 0, 0), pointing to where the
                // solid ends.
                const Vector cNormal =
                    Vector(f - Sample(i + 1, j, k), f - Sample(i, j + 1, k), f - Sample(i, j, k + 1)).Normalized();
                for (unsigned t = 0; t < 3 * iCount; ++t)
                {
                    const unsigned e = s_aTriangleTable[iCode][t];
                    const int *pA = s_aCornerOffset[s_aEdgeCorners[e][0]];
                    const int *pB = s_aCornerOffset[s_aEdgeCorners[e][1]];
                    const unsigned ai = i + unsigned(pA[0]), aj = j + unsigned(pA[1]), ak = k + unsigned(pA[2]);
                    const float fA = std::fabs(Sample(ai, aj, ak));
                    const float fB = std::fabs(Sample(i + unsigned(pB[0]), j + unsigned(pB[1]), k + unsigned(pB[2])));
                    const unsigned iAxis = s_aEdgeAxis[e];
                    // A reference into the map, so the assignment below registers the new vertex
                    // for later cells. The key is unique only if the edge's first corner is its
                    // lower end.
                    int32_t &iVertex = aVertexOf[size_t(3) * SampleIndex(ai, aj, ak) + iAxis];
                    if (iVertex < 0)
                    {
                        iVertex = int32_t(cResult.m_aPositions.size());
                        cResult.m_aPositions.emplace_back();
                        cResult.m_aNormals.emplace_back();
                    }
                    // A vertex shared by several cells keeps the last cell's normal.
                    cResult.m_aNormals[size_t(iVertex)] = cNormal;
                    float aPoint[3] = {float(ai), float(aj), float(ak)};
                    // Linear zero crossing measured from the first corner: samples 1 and -3 give 1
                    // / (1 + 3) = 0.25 of a step. A crossed edge has one positive end, so the
                    // divisor is not zero.
                    aPoint[iAxis] += fA / (fA + fB);
                    cResult.m_aPositions[size_t(iVertex)] =
                        Vector(aPoint[0] - s_fCentre, aPoint[1] - s_fCentre, aPoint[2] - s_fCentre);
                    cResult.m_aIndices[iCorner++] = uint32_t(iVertex);
                }
            }
    return cResult;
}

void VoxelVolume::BuildMesh()
{
    SubdivisionLevel *pLevel = Level();
    // Returning here leaves the dirty flag set, so a later BuildMeshIfDirty tries again.
    if (!m_bAllocated || !pLevel)
        return;
    const VoxelTriangles cTriangles = March();
    const unsigned iFaces = unsigned(cTriangles.m_aIndices.size() / 3);
    pLevel->SetFaceCount(iFaces);
    for (unsigned f = 0; f < iFaces; ++f)
        for (unsigned c = 0; c < 3; ++c)
            pLevel->SetTriangleIndex(f, c, cTriangles.m_aIndices[size_t(3) * f + c]);
    const unsigned iVertices = unsigned(cTriangles.m_aPositions.size());
    pLevel->SetVertexCount(iVertices);
    for (unsigned v = 0; v < iVertices; ++v)
    {
        pLevel->SetVertexNormal(v, cTriangles.m_aNormals[v]);
        pLevel->SetVertexPosition(v, cTriangles.m_aPositions[v]);
    }
    // Adjacency depends on the triangle indices, so it is recalculated only after faces and
    // vertices are complete.
    pLevel->RecalculateAdjacency(true);
    pLevel->ContentChanged();
    if (MeshRenderer *pRenderer = pLevel->Renderer(1.0f))
        pRenderer->OnMeshChange();
    m_bDirty = false;
}

} // namespace kalvex
