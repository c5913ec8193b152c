#pragma once
// The importer of a mesh of an imported scene, and the helpers of its conversion.

#include "SdkClassImporter.h"

#include "geometry/KPqxMesh.h"

#include <cstdint>

namespace pqxsdk_2012_0 {
class KPqxLayerElement;
class KPqxLayerElementUV;
}

namespace kalvex {

class Mesh;
class Node;

/// Turns an SDK mesh into an application mesh: all triangles, all quads, or mixed polygons
/// split into triangles.
class MeshImporter : public SdkClassImporter<pqxsdk_2012_0::KPqxMesh>
{
public:
    /// What the conversion made of the polygons.
    enum FaceKindValue : int32_t
    {
        faceTriangles = 0,
        faceQuads = 1,
        faceMixed = 2, ///< polygons of any size, split into triangles
        faceUnknown = 3 ///< not converted yet
    };

    int32_t FaceKind() const { return m_iFaceKind; }

    /// The mesh `BuildMesh` makes of an SDK mesh; null for any other object.
    Node *Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData) override;
    /// A new application mesh of one face type, named after the SDK mesh: its control points
    /// as vertices with per-point normals (rebuilt from the polygons when the file's are per
    /// polygon corner or disagree with the winding), its polygons as quads when all are quads,
    /// as triangles when all are triangles, else split into triangle fans whose later triangles
    /// are marked fake, and the texture coordinates of `FindUVSet`. Null, with a report, when a
    /// polygon has fewer than three corners or names a point the mesh does not have; null
    /// without polygons or without usable normals. UVs that some corner cannot reach are left
    /// out with a report; UVs crossing tile borders are kept with a report. Sets `FaceKind`.
    Node *BuildMesh(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData);
    /// The first UV element with values, by layer and then by texture type (diffuse first);
    /// null when the mesh has none.
    static pqxsdk_2012_0::KPqxLayerElementUV *FindUVSet(const pqxsdk_2012_0::KPqxMesh *pMesh);

    /// The item of the UV element's direct array that the polygon's corner uses, or -1 when
    /// there is none: for a mapping other than by control point or by polygon vertex, for a
    /// polygon or corner outside the mesh, for an index-array read outside the index array and
    /// for an item outside the direct array. Indices come from the file unchecked, so each is
    /// tested here before a caller reads the coordinate.
    static int UVIndex(const pqxsdk_2012_0::KPqxMesh *pMesh, const pqxsdk_2012_0::KPqxLayerElement *pUVs,
                       int iPolygon, int iCorner);
    /// Every face keeps its texture coordinates inside the UV tile of its first corner (a tile
    /// border counts as inside). A null mesh and one without texture coordinates pass.
    static bool UVsWithinTiles(const Mesh *pMesh);

protected:
    int32_t m_iFaceKind = faceUnknown;
};

} // namespace kalvex
