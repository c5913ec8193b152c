#pragma once
// The Catmull-Clark limit surface of a quad level.

#include "Base.h"
#include "SurfaceSmoother.h"
#include "Vector.h"

#include <memory>

namespace kalvex {

namespace detail {
class LimitCage;
}

/// The limit surface of the level it hangs under (its parent), which must be made of quads:
/// positions, unit normals, texture coordinates and tangent frames at face coordinates of the
/// level's faces. Borders follow the subdivision's own rules (a border vertex moves to 3/4 of
/// itself + 1/8 of each border neighbour, the corner of a single face stays); the texture
/// coordinates form a surface of their own per UV island, with its borders held linear.
/// Beyond [0, 1] a face's own patch goes on, so any finite (u, v) gives a finite answer.
///
/// What it needs is built when it is linked; linking under anything but a quad level raises
/// "A limit surface needs a level made of quads", so that `TreeNode::ChildByClass` with the
/// creation flag answers null there. The level's positions and texture coordinates are read
/// as they are at each call; its topology must stay as it was when linked.
/// Thread-safety: the four operations may run on any number of threads at once; linking
/// belongs to the GUI thread.
class LimitSurfaceSmoother : public SurfaceSmoother
{
    KALVEX_DECLARE_CLASS(LimitSurfaceSmoother)

public:
    LimitSurfaceSmoother();
    ~LimitSurfaceSmoother() override;

    void SetName(const QString &sName) override { TreeNode::SetName(sName); }
    void Serialize(Stream &cStream) override { TreeNode::Serialize(cStream); }
    void CheckValidity(DiagnosticLevel eLevel = dlErrors) const override { TreeNode::CheckValidity(eLevel); }
    void OnLinked(const TreeNode *pPreviousParent) override;

    /// The limit position; (0, 0, 0) while unlinked or for a face the level does not have.
    Vector SmoothPosition(unsigned iFace, double dU, double dV) const override;
    /// The unit limit normal, on the side of the face's own normal.
    Vector SmoothNormal(unsigned iFace, double dU, double dV) const override;
    /// The limit texture coordinate as (u, v, 0); (0, 0, 0) without texture coordinates.
    Vector SmoothTextureCoordinate(unsigned iFace, double dU, double dV) const override;
    /// (tangent, normal, binormal): the tangent along the direction in which the texture's
    /// u grows, the binormal along its v, both of unit length, the normal `SmoothNormal`.
    Base SmoothTangent(unsigned iFace, double dU, double dV) const override;

private:
    bool Covers(unsigned iFace) const;

    std::unique_ptr<detail::LimitCage> m_pPositions;
    std::unique_ptr<detail::LimitCage> m_pTextureCoordinates;
    unsigned m_iFaceCount = 0;
};

} // namespace kalvex
