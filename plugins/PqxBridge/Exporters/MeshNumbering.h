#pragma once
// The control points and texture coordinates of a mesh export: numbered by first use over the
// exported faces, and written into the SDK mesh at their numbers.

#include "Store.h"

#include <cstdint>
#include <vector>

namespace pqxsdk_2012_0 {
class KPqxMesh;
template <class T>
class KPqxLayerElementArrayTemplate;
} // namespace pqxsdk_2012_0

namespace kalvex {

class Mesh;
class MeshExporter;

/// Gives each vertex (or, with bTC, texture coordinate) met over the exported faces' corners,
/// in order, the next number from 0 in aNumbers (iCount entries), the rest not numbered (all
/// ones). When every one is met, the numbering is not needed and aNumbers is emptied. The
/// count exported, or all ones when the store cannot be sized.
uint32_t NumberFirstUse(const Mesh &cMesh, bool bTC, unsigned iCount, Store<uint32_t> &aNumbers);
/// The mesh's external indices are a permutation of its vertices.
bool ExternalIndicesOrderAll(const Mesh &cMesh);
/// iPoints control points, and as many normals in layer 0, each vertex's position and normal
/// (w 1.0) at the exporter's index for it; a mesh with faces but no vertex normal at all (never
/// computed) has its normals computed first. False when the SDK arrays cannot be had.
bool WritePointsAndNormals(const Mesh &cMesh, pqxsdk_2012_0::KPqxMesh &cSdkMesh, unsigned iPoints,
                           const MeshExporter &cExporter);
/// The UV set "uvSet1" of layer 0, by polygon vertex through an index array sized for the
/// polygon vertices, holding every exported texture coordinate at its number; aNumbers keeps
/// the numbers while only part of the coordinates is exported, else it is emptied. False
/// when memory runs out.
bool WriteTextureCoordinates(const Mesh &cMesh, pqxsdk_2012_0::KPqxMesh &cSdkMesh, unsigned iPolygonVertices,
                             Store<uint32_t> &aNumbers);
/// The index array becomes the items, in one write; false when it cannot be sized or had.
bool FillIndexArray(pqxsdk_2012_0::KPqxLayerElementArrayTemplate<int> &aIndices, const std::vector<int32_t> &aItems);

} // namespace kalvex
