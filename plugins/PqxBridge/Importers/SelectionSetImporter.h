#pragma once
// The importer of a selection set of an imported scene.

#include "SdkClassImporter.h"

#include "Store.h"

#include "geometry/KPqxSelectionSet.h"

#include <cstdint>

namespace pqxsdk_2012_0 {
class KPqxMesh;
}

namespace kalvex {

class Mesh;
class SelectionSet;

/// Turns a selection set into a selection set.
class SelectionSetImporter : public SdkClassImporter<pqxsdk_2012_0::KPqxSelectionSet>
{
public:
    /// The application faces that one SDK polygon became: first and last face, both included.
    /// Polygon 0 starts at face 0 and each further polygon after the last face of the one
    /// before; a polygon of s corners covers s - 2 triangles.
    struct IndexRange
    {
        uint32_t m_iFirst = 0;
        uint32_t m_iLast = 0;
    };

    /// A new selection set named after the SDK set, listing the meshes of its member nodes:
    /// whole for nodes held directly or flagged whole, else the faces their selected polygons
    /// became. Members that are not nodes with a converted mesh are skipped.
    Node *Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData) override;
    /// Adds the mesh to the set with every one of its faces, in order.
    static void AddWholeMesh(Mesh &cMesh, SelectionSet &cSet);
    /// The face range of every polygon of the mesh, for a mesh whose polygons were split into
    /// triangle fans.
    static void BuildFaceRanges(const pqxsdk_2012_0::KPqxMesh &cMesh, Store<IndexRange> &aRanges);
};

} // namespace kalvex
