#pragma once
// The locator that finds the source point through the subdivision of the target.

#include "Locator.h"

#include <cstdint>
#include <vector>

namespace kalvex {

class Bakeworks;
class Mesh;

/// For a source that is a subdivision level of the target's own base mesh: the target point
/// (face f, u, v) is matched with the point of the source level that subdivision derived from
/// that very spot, the i-th source paired with the i-th target container. The level mapping
/// (down to a finer level, up within a geometry, and the step from a triangle-based level to
/// its first quad level) also serves the ray caster.
///
/// Polygons of triangle-based target levels are listed in `Prepare` (first level-1 quad, side
/// count and place of every triangle), so that the run only reads them.
/// Thread-safety: `LocateSurfacePoint` and the mappings may run on any number of threads at
/// once after `Prepare`; everything else belongs to the GUI thread.
class SubdivisionLocator : public Locator
{
    KALVEX_DECLARE_CLASS(SubdivisionLocator)

public:
    SubdivisionLocator();
    ~SubdivisionLocator() override;

    /// The `Locator` part; a stored class version 0 has one 4-byte integer before it, which
    /// is read and dropped.
    void Serialize(Stream &cStream) override;
    /// Checks the pairing and the face counts of every source and target container, fills
    /// the first-level face counts and lists the polygons of the triangle-based targets.
    /// Throws an `Error` naming what does not fit.
    void Prepare() override;
    /// The source point of the target location; false for coordinates more than 0.1 outside
    /// the face, a face beyond the mesh, face counts that no number of subdivisions
    /// reconciles, and a polygon that cannot be mapped to its quads.
    bool LocateSurfacePoint(SurfacePoint &cSource, const TargetLocation &cTarget) override;

    /// The point on the finer mesh that k subdivisions make of the point (face, u, v in
    /// [0, 1]); k = 0 fills the same face of the finer mesh. False when it cannot be mapped.
    bool MapDown(const SurfacePoint &cPoint, Mesh *pFiner, int k, SurfacePoint &outPoint) const;
    /// The point on the level k above the point's level in the same geometry; false (and a
    /// point without a mesh) when there is no such level.
    bool MapUp(const SurfacePoint &cPoint, int k, SurfacePoint &outPoint) const;
    /// The level-1 quad and its coordinates of a point on a triangle-based level whose polygons
    /// were listed; false for a quad level, a level not listed, or a polygon without its first
    /// triangle.
    bool TriangleToQuad(const SurfacePoint &cPoint, unsigned &outQuad, float &outU, float &outV) const;
    /// Lists the polygons of a triangle-based level (nothing for quad levels or levels already
    /// listed). GUI thread, before the run.
    void ListPolygons(const Mesh *pMesh);

private:
    /// One triangle's polygon: its first level-1 quad, its side count, the triangle's place in it.
    struct PolygonRecord
    {
        int32_t m_iFirstQuad;
        int32_t m_iSides;
        int32_t m_iIndex;
    };
    struct PolygonTable
    {
        const Mesh *m_pMesh = nullptr;
        std::vector<PolygonRecord> m_aRecords; ///< 1 per triangle
        bool m_bAllTriangles = true;
    };
    Bakeworks *Extraction() const;
    [[noreturn]] void ThrowTopology(const Bakeworks &cExtraction, uint32_t iLine) const;

    std::vector<PolygonTable> m_aPolygonTables;
    std::vector<int32_t> m_aFirstLevelFaceCounts; ///< 1 per source
};

} // namespace kalvex
