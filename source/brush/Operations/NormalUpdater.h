#pragma once
// Recomputes the vertex normals of the region a stroke point, a flood or an undo changed.

#include "AxisAlignedBoundingBox.h"
#include "Store.h"
#include "brush/Operations/FaceOperation.h"

#include <cstdint>
#include <type_traits>

class XMesh;

namespace Operations {

/// The face enumerator behind `UpdateNormals`. Two walks from one face: the first collects
/// every corner of the faces that touch a changed vertex (changed vertices carry the stroke
/// id collection id − 1); the second adds the geometric normal of every face around a
/// collected vertex into that vertex's sum. While an update runs a collected vertex's normal
/// slot holds its index into the sums, so no per-vertex map is needed; the slot gets the new
/// normal at the end. One instance lives for the whole process and keeps its store's room.
/// Thread-safety: GUI thread only, not reentrant.
class NormalUpdater : public FaceOperation
{
public:
    /// One collected vertex and its normal sum.
    struct TempVertexNormal
    {
        uint32_t m_iVertex;
        float x, y, z;
    };

    NormalUpdater();
    ~NormalUpdater() override;

    /// Accepts a face with a corner marked as changed (collection id − 1).
    bool Tester(kalvex::Mesh *pMesh, unsigned iFace) override;
    /// Collect pass: adds the face's corners not yet collected. Accumulate pass: adds the
    /// face's normal to the sums of its marked, collected corners and extends the box by them.
    void Operator(kalvex::Mesh *pMesh, unsigned iFace) override;

    /// The update on one mesh; see `UpdateNormals`.
    void Update(XMesh &cMesh, unsigned iFace, kalvex::AxisAlignedBoundingBox &ioWorldBox);

    kalvex::Store<TempVertexNormal> m_aNormals{"normal updater"};
    uint32_t m_iCollected = 0;      ///< entries of m_aNormals in use
    uint32_t m_iVisitedFaces = 0;   ///< faces the collect pass accepted
    kalvex::AxisAlignedBoundingBox m_cBox; ///< local box of the accumulated corners
    bool m_bCollect = false;
    XMesh *m_pMesh = nullptr;

private:
    /// The entry the vertex's normal slot names, or null when the vertex is not collected.
    TempVertexNormal *Entry(unsigned iVertex) const;
};
static_assert(sizeof(NormalUpdater::TempVertexNormal) == 16);
static_assert(std::is_trivially_copyable_v<NormalUpdater::TempVertexNormal>);

/// The one updater of the process.
extern NormalUpdater s_cNormalUpdater;

/// Renormalises the vertices of the changed region around the face: the vertices marked as
/// changed since the last mark (stroke id = collection id − 1) and their neighbours across a
/// face. The normals are those of the scaled surface (1/s² per axis; an axis of scale 0 is
/// left unscaled), and the world box is extended by the region's box under the mesh's
/// transformation. Nothing happens for a face the mesh does not have.
void UpdateNormals(XMesh *pMesh, unsigned iFace, kalvex::AxisAlignedBoundingBox &ioWorldBox);

} // namespace Operations
