#pragma once
/// \file KPqxSmoothingAdjacency.h
/// What the smoothing conversions read of a mesh: its smoothing element in the n-th layer that
/// holds one, and for each edge the polygons using it and for each polygon its edges.

#include <cstddef>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxLayerElementSmoothing;
class KPqxMesh;

/// Lists of ints per entry: entry k's list is items[offsets[k]] .. items[offsets[k + 1] - 1].
struct KPqxSmoothingLists
{
    std::vector<int> mItems;
    std::vector<int> mOffsets;

    int Begin(int pEntry) const { return mOffsets[size_t(pEntry)]; }
    int End(int pEntry) const { return mOffsets[size_t(pEntry) + 1]; }
    int Item(int pAt) const { return mItems[size_t(pAt)]; }
};

struct KPqxSmoothingAdjacency
{
    /// The polygons of every edge (a polygon once even where two of its sides run there).
    KPqxSmoothingLists mPolygonsOfEdges;
    /// The edges of every polygon, each once.
    KPqxSmoothingLists mEdgesOfPolygons;
};

/// The smoothing element of the n-th layer holding one, or null.
KPqxLayerElementSmoothing *KPqxSmoothingOfLayer(const KPqxMesh &pMesh, int pLayer);

/// Builds the mesh's edge array when it has none, then both tables.
KPqxSmoothingAdjacency KPqxBuildSmoothingAdjacency(KPqxMesh &pMesh);

/// The direct integers of a smoothing element when it is mapped as asked, references directly
/// and holds exactly the count; false otherwise.
bool KPqxReadSmoothingValues(const KPqxLayerElementSmoothing &pElement, int pMapping, int pCount,
                             std::vector<int> &outValues);

/// Empties the element's direct array and fills it with the values, mapped as asked; false,
/// with the element unchanged, when the array refuses the write.
bool KPqxWriteSmoothingValues(KPqxLayerElementSmoothing &pElement, int pMapping, const std::vector<int> &pValues);

} // namespace pqxsdk_2012_0
