#pragma once
// The per-stroke operation on meshes, base of the vertex and face operations.

#include "objectmodel/InternalOperation.h"
#include "Store.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

class LayerLevel;

namespace kalvex {
class Mesh;
}

namespace Operations {

struct StrokeRecord;

/// One connected region that a stroke touched on one side of the mirror; undo recomputes
/// normals region by region from the anchor faces. Stored raw in undo records.
struct SegmentInfo
{
    int32_t m_iSide;         ///< the picked point's mirror side, never negative
    int32_t m_iAnchorVertex; ///< first corner vertex of the anchor face, or -1
    int32_t m_iAnchorFace;
};
static_assert(sizeof(SegmentInfo) == 12, "segments are stored as 12-byte records");
static_assert(std::is_trivially_copyable_v<SegmentInfo>, "segments are stored raw");

/// The undoable operation of one stroke on meshes. It keeps one target per mesh it touched:
/// the mesh, the mesh's active sculpt-layer level (or null) and the regions touched on it.
/// This is not `kalvex::BrushOperation`, the base of plug-in brushes.
/// Thread-safety: GUI thread only.
class BrushOperation : public Operation
{
public:
    /// One mesh a stroke touched. Owned by the operation.
    struct TargetInfo
    {
        TargetInfo(kalvex::Mesh *pMesh, LayerLevel *pLayerLevel) : m_pMesh(pMesh), m_pLayerLevel(pLayerLevel) {}

        kalvex::Mesh *m_pMesh;
        LayerLevel *m_pLayerLevel;
        kalvex::Store<SegmentInfo> m_aSegments{"targetinfo segments"};
    };

    BrushOperation();
    ~BrushOperation() override;

    /// Appends a target and returns it.
    TargetInfo &AddTarget(kalvex::Mesh *pMesh, LayerLevel *pLayerLevel);
    void DeleteTargets();
    unsigned TargetCount() const { return unsigned(m_aTargets.size()); }
    TargetInfo &Target(unsigned i) { return *m_aTargets[i]; }
    const TargetInfo &Target(unsigned i) const { return *m_aTargets[i]; }
    /// The last target, null when there is none.
    TargetInfo *LastTarget() { return m_aTargets.empty() ? nullptr : m_aTargets.back().get(); }

    /// The stroke's dab history, or null; owned by the interaction code.
    StrokeRecord *m_pStrokeRecord = nullptr;
    /// The direction mode of the stroke's tool entry (`kalvex::BrushOperation::Direction`),
    /// which brushes read through `kalvex::BrushOperation::DirectionVector`.
    int m_iDirection = 0;

private:
    std::vector<std::unique_ptr<TargetInfo>> m_aTargets;
};

} // namespace Operations
