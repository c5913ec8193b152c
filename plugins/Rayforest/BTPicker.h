#pragma once
// The ray picker over a balanced tree of bounding spheres.

#include "Picker.h"

#include <cstdint>

namespace kalvex {

class Mesh;
class SurfacePoint;

namespace rayforest {
struct PickContext;
class Tree;
} // namespace rayforest

/// Finds where a segment in the local space of its mesh meets the mesh's faces. A mesh gets
/// its picker by asking for its `Picker` child with creation allowed; linked under the mesh,
/// the picker takes its parent as its mesh and builds a `rayforest::Tree` over its faces.
///
/// The tree's spheres follow the positions at build time only: a caller that moves vertices or
/// changes faces sets the mesh again (`SetMesh`) before picking. The face tests read the
/// positions current at pick time and skip faces beyond the current face count.
///
/// Thread-safety: `SetMesh` and linking belong to the GUI thread. `Pick` and `PickNearest` may
/// run on several threads at once on one picker, with any settings: each query keeps its state
/// on its own stack, the tree is only read, and the statistics are atomic.
class BTPicker : public Picker
{
    KALVEX_DECLARE_CLASS(BTPicker)

public:
    /// Where the error of a pick without tree says it was raised.
    static constexpr const char *s_pNoTreeFunction = "BTPicker::Pick";
    static constexpr const char *s_pNoTreeSource = "plugins/Rayforest/picker";
    static constexpr uint32_t s_iNoTreeLine = 561;

    BTPicker();
    /// Destroys the tree, which logs its statistics.
    ~BTPicker() override;

    /// Takes the parent as the mesh when it is one, else none.
    void OnLinked(const TreeNode *pPreviousParent) override;
    /// Destroys the current tree and, for a mesh, builds a new one over all its faces. A tree
    /// whose build failed is dropped, so the picker is left without tree.
    void SetMesh(Mesh *pMesh) override;
    /// Keeps the tree (and its statistics) when it was built over this mesh with the same
    /// faces and corner positions, bit for bit, as now: a new build would make the same one.
    /// Otherwise as `SetMesh`.
    void RefreshMesh(Mesh *pMesh) override;
    /// Of all places where the segment from–to meets a face, writes the one whose parameter
    /// (0 at from, 1 at to) lies nearest to fReference into outPoint and answers true; false
    /// when nothing is met or the segment has no length. Faces are hit from the side their
    /// normal points to, or from both with bBothSides. A miss that reached only small spheres
    /// is retried on two parts of the segment and then once on the segment lengthened by 5 %
    /// at both ends. Raises "Mesh not yet specified for balanced picking" without tree.
    bool Pick(const Vector &cFrom, const Vector &cTo, bool bBothSides, SurfacePoint &outPoint, float fReference) override;
    /// The nearest face through the tree, pruned by the best distance so far; the same answer
    /// as a scan of every face. Raises "Mesh not yet specified for balanced picking" without tree.
    bool PickNearest(const Vector &cPoint, float fLimit, SurfacePoint &outPoint, float &outDistanceSquared) override;

    Mesh *CurrentMesh() const { return m_pMesh; }
    const rayforest::Tree *CurrentTree() const { return m_pTree; }

    /// The triangle sides of a face that the exact test may meet. A quad is tested as the
    /// triangles c0, c1, c3 (first) and c2, c3, c1 (second), a triangle face as its first.
    static constexpr unsigned s_iFirstFront = 1;
    static constexpr unsigned s_iSecondFront = 2;
    static constexpr unsigned s_iFirstBack = 4;
    static constexpr unsigned s_iSecondBack = 8;
    static constexpr unsigned s_iAllSides = 15;

    /// Tests one face, its corners as read from the mesh (four for quads, else three), against
    /// the context's segment and records its hits. iOpen names the triangle sides that may be
    /// met; the others are known to be missed and are not tested. Back sides are tested only
    /// when the context's pick hits faces from both sides.
    static void TestFace(uint32_t iFace, const Vector *pCorners, unsigned iOpen, rayforest::PickContext &cContext);

private:
    void Pick(const Vector &cFrom, const Vector &cTo, unsigned iDepth, rayforest::PickContext &cContext) const;
    static void TestTriangle(uint32_t iFace, const Vector &cOrigin, const Vector &cFirstEdge, const Vector &cSecondEdge,
                             rayforest::PickContext &cContext);
    static void RecordHit(uint32_t iFace, const Vector &cPosition, double fParameter, rayforest::PickContext &cContext);

    Mesh *m_pMesh = nullptr;
    rayforest::Tree *m_pTree = nullptr;
    /// Kept for the record's layout; every pick carries its own setting in its context.
    [[maybe_unused]] bool m_bBothSides = false;
};

} // namespace kalvex
