#pragma once
// A cubic voxel volume of 33 × 33 × 33 samples, the cell codes over them and
// the triangle mesh that shows the surface between positive (inside) and
// non-positive (outside) samples.

#include "AttributePointer.h"
#include "Geometry.h"
#include "Node.h"
#include "Store.h"
#include "Vector.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kalvex {

class SubdivisionLevel;
class Transformation;

/// The triangles marching cubes makes from a volume: per vertex a position
/// (grid point minus 16.5 per axis, so the grid's centre is the origin) and a
/// normal, three vertex indices per triangle.
struct VoxelTriangles
{
    std::vector<Vector> m_aPositions;
    std::vector<Vector> m_aNormals;
    std::vector<uint32_t> m_aIndices;
};

/// Refers to a volume's geometry through a pointer attribute, which turns null by itself when
/// the geometry is destroyed, as when its scene is closed.
class VoxelGeometryLink : public virtual Node
{
public:
    AttributePointer<Geometry> m_pGeometry{this, QString()};
};

/// The sculpted solid of the voxel brush, or one dab's stamp. Grid point (i, j,
/// k) holds the sample at i + 33 j + 1089 k: positive inside the solid, zero or
/// negative outside, −1 after construction. Cell (i, j, k), 0 ≤ i, j, k ≤ 31,
/// keeps its corner code at 1024 i + 32 j + k. The geometry "Volume 01" shows
/// the volume in the scene; its transformation places the grid in the world,
/// one grid step being one unit of the geometry's local space. Thread-safety:
/// GUI thread only.
class VoxelVolume
{
public:
    static constexpr unsigned s_iSide = 33;
    static constexpr unsigned s_iSampleCount = 35937;
    static constexpr unsigned s_iCellSide = 32;
    static constexpr unsigned s_iCellCount = 32768;
    /// Mesh positions are grid points less this much along each axis.
    static constexpr float s_fCentre = 16.5f;

    /// Sizes both stores; when either cannot be allocated the volume is left
    /// unallocated
    /// (`IsAllocated` false) and every operation on it does nothing.
    VoxelVolume();
    /// Deletes the geometry node (the caller has taken it out of the scene
    /// before) unless it went with its scene.
    ~VoxelVolume();
    VoxelVolume(const VoxelVolume &) = delete;
    VoxelVolume &operator=(const VoxelVolume &) = delete;

    /// A new volume with its geometry in the scene, placed at p, whose field is
    /// the sphere of the radius around the grid's centre: radius − distance from
    /// (16.5, 16.5, 16.5). Null, with a log line and a heads-up message, when the
    /// volume cannot be allocated.
    static std::unique_ptr<VoxelVolume> CreateSphereVolume(const Vector &p, unsigned iRadius);
    /// A new volume with its geometry in the scene, placed at p, whose field is 1
    /// on the centred box of si × sj × sk samples (from (33 − s) / 2, rounded
    /// down) and −1 elsewhere. Null as `CreateSphereVolume`.
    static std::unique_ptr<VoxelVolume> CreateBoxVolume(const Vector &p, unsigned si, unsigned sj, unsigned sk);

    static unsigned SampleIndex(unsigned i, unsigned j, unsigned k) { return i + 33 * j + 1089 * k; }
    static unsigned CellIndex(unsigned i, unsigned j, unsigned k) { return 1024 * i + 32 * j + k; }

    bool IsAllocated() const { return m_bAllocated; }
    float Sample(unsigned i, unsigned j, unsigned k) const { return m_aField[SampleIndex(i, j, k)]; }
    void SetSample(unsigned i, unsigned j, unsigned k, float f) { m_aField[SampleIndex(i, j, k)] = f; }
    uint8_t CubeCode(unsigned i, unsigned j, unsigned k) const { return m_aCubeCodes[CellIndex(i, j, k)]; }
    bool IsDirty() const { return m_bDirty; }
    /// Every sample, in sample order; empty when the volume is not allocated.
    std::vector<float> Samples() const;
    /// Takes the samples (`s_iSampleCount` of them, in sample order; other counts change
    /// nothing) and updates the cell codes.
    void SetSamples(const std::vector<float> &aSamples);

    /// Sets the field to the sphere or box of `CreateSphereVolume` /
    /// `CreateBoxVolume` and updates the cell codes.
    void FillSphere(unsigned iRadius);
    void FillBox(unsigned si, unsigned sj, unsigned sk);

    /// Creates the geometry "Volume 01" with an empty triangle level, its active
    /// level, and adds it to the current scene.
    void CreateGeometry();
    /// Null before `CreateGeometry` and after the geometry went with its scene.
    Geometry *GeometryNode() const { return m_cGeometry.m_pGeometry.Value(); }
    SubdivisionLevel *Level() const { return GeometryNode() ? m_pLevel : nullptr; }
    /// The geometry's transformation; null without geometry.
    kalvex::Transformation *Transformation() const;
    /// Whether the geometry is one of the current scene's.
    bool IsInScene() const;
    /// Takes the geometry out of the scene (it stays owned by the volume); nothing when it
    /// is not in the scene. Its placement goes with it.
    void RemoveFromScene();
    /// Puts a geometry taken out of the scene back under a new placement at the origin;
    /// nothing when it is in the scene already.
    void AddToScene();
    /// Makes one grid step this many world units (the geometry's scale on every axis).
    void SetGridStep(float fStep);

    /// Recomputes every cell's corner code and marks the volume dirty.
    void UpdateCubeCodes();
    /// Each sample takes the greater of itself and the other volume's sample at
    /// the same world position (the cell of the other grid whose lowest point is
    /// the floor of the position in the other's grid); samples that fall outside
    /// the other grid stay.
    void Union(const VoxelVolume &cOther);
    /// Each sample that is not negative becomes −1 where the other volume's
    /// sample at the same world position is positive, and 0 where it is exactly
    /// 0; samples outside the other grid stay.
    void Subtract(const VoxelVolume &cOther);

    /// The surface's triangles by marching cubes; every grid edge gives at most
    /// one vertex.
    VoxelTriangles March() const;
    /// Replaces the level's mesh by `March`'s triangles and tells its renderer;
    /// clears dirty.
    void BuildMesh();
    void BuildMeshIfDirty();

private:
    /// Applies fRule(sample, other's sample) to every sample that maps into the
    /// other grid, then updates the codes and announces the content change.
    template <class Rule>
    void Combine(const VoxelVolume &cOther, Rule fRule);

    Store<float> m_aField;
    Store<unsigned char> m_aCubeCodes;
    /// The level, a child of the geometry: valid while the geometry is.
    SubdivisionLevel *m_pLevel = nullptr;
    VoxelGeometryLink m_cGeometry;
    bool m_bDirty = false;
    bool m_bAllocated = false;
};

} // namespace kalvex
