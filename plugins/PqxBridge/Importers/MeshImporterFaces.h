#pragma once
// The faces of an imported mesh from the SDK mesh's polygons: one pass over the polygon records
// finds their kind and whether their corner runs lie inside the corner array, then the face
// corners go straight into the application mesh, each corner checked against the control
// points as it is copied.

#include "MeshImporter.h"

#include <cstdint>
#include <vector>

namespace kalvex {
class Mesh;
}

namespace kalvex::meshimport {

class PqxCornerUVs;

/// What one pass over an SDK mesh's polygon records found.
struct PqxPolygonSurvey
{
    /// Some polygon has fewer than three corners.
    bool m_bDegenerate = false;
    /// Every polygon's run of corners lies inside the corner array.
    bool m_bRunsInside = true;
    /// Each polygon's run starts where the one before it ended, the first at 0.
    bool m_bPacked = true;
    /// Not surveyed but guessed from the counts alone: every polygon of one size (the kind's),
    /// or for mixed polygons every one of three corners or more, packed; the faces are written
    /// on that guess and each polygon checked against it.
    bool m_bGuessed = false;
    /// A `MeshImporter::FaceKindValue`: unknown without polygons.
    int32_t m_iKind = MeshImporter::faceUnknown;
    /// The faces the polygons make: one per polygon, or a fan of n - 2 triangles per polygon
    /// when the kind is mixed (meaningful when no polygon is degenerate).
    int64_t m_iFaces = 0;
};

/// Reads every polygon record once.
PqxPolygonSurvey SurveyPqxPolygons(const pqxsdk_2012_0::KPqxMesh &cPqx);
/// The guess of quads when the corners are four per polygon, of triangles when three, of mixed
/// polygons when more than three, else of nothing (kind unknown); reads no record. Saves the
/// survey's pass for the usual mesh.
PqxPolygonSurvey GuessPqxPolygons(const pqxsdk_2012_0::KPqxMesh &cPqx);

/// What writing the faces' corners found.
enum class PqxFaceCorners
{
    written,
    outside, ///< some corner names no control point; the faces are of no use
    notAsGuessed ///< some polygon is not as guessed; the faces are of no use, survey the polygons
};

/// What the face pass learnt of the polygons besides the faces.
struct PqxFaceFinds
{
    /// Every corner has a texture coordinate (false without a UV element).
    bool m_bEveryCornerUV = false;
    /// Every place of the polygon-vertex array was looked up as a face corner: the polygons
    /// were as guessed, so their runs cover the array end to end.
    bool m_bEveryPlaceRead = false;
    /// m_aWindowPolygons holds, in ascending order, every polygon that names one of the first
    /// `KPqxMesh::kWindingCheckFirstPoints` control points, which the winding check of the
    /// file's normals adds up; false when the list could not be kept.
    bool m_bWindowListed = false;
    std::vector<int> m_aWindowPolygons;
};

/// Every face's corners, in polygon order, into the mesh whose type and face count the survey
/// or guess gave: a quad per polygon, a triangle per polygon, or a fan around each polygon's
/// first corner whose triangles after the first are marked fake. Needs surveyed polygons whose
/// runs lie inside, or a guess. With a mapped UV element also each corner's texture coordinate
/// index (-1 where it has none). Packed quads and triangles are copied corner array to corner
/// array and packed fans written polygon by polygon, each in loops of their own; only polygons
/// whose runs are not packed go face by face. Lists in cFinds the polygons the winding check
/// of the file's normals adds up.
PqxFaceCorners WritePqxFaceCorners(const pqxsdk_2012_0::KPqxMesh &cPqx, const PqxPolygonSurvey &cSurvey,
                                   const PqxCornerUVs *pUVs, Mesh &cMesh, PqxFaceFinds &cFinds);

/// Every face corner's texture coordinate index back to 0, as a new face has it.
void ClearPqxFaceUVs(Mesh &cMesh);

} // namespace kalvex::meshimport
