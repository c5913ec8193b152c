#pragma once
// The per-stroke operation on meshes, base of the vertex and face operations.

#include "AxisAlignedBoundingBox.h"
#include "Matrix.h"
#include "Store.h"
#include "Vector.h"
#include "objectmodel/InternalOperation.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

class LayerLevel;

namespace kalvex {
class BrushOperation;
class Mesh;
struct PickHit;
} // namespace kalvex

namespace Operations {

struct StrokeRecord;

/// One connected region that a stroke touched on one side of the mirror; undo recomputes
/// normals region by region from the anchor faces. Stored raw in undo records.
struct SegmentInfo
{
    int32_t m_iSide;         ///< the picked point's mirror side, never negative
    int32_t m_iAnchorVertex; ///< first corner vertex of the anchor face, or -1
    int32_t m_iAnchorFace;

    bool operator==(const SegmentInfo &) const = default;
};
static_assert(sizeof(SegmentInfo) == 12, "segments are stored as 12-byte records");
static_assert(std::is_trivially_copyable_v<SegmentInfo>, "segments are stored raw");

/// The undoable operation of one stroke on meshes. It keeps one target per mesh it touched:
/// the mesh, the mesh's active sculpt-layer level (or null) and the regions touched on it.
/// The interaction code makes one when a stroke begins, hands it every picked point (and
/// floods), reads the dirty box after each point to redraw, and stores it when the stroke
/// ends. This is not `kalvex::BrushOperation`, the base of plug-in brushes; for a tool whose
/// brush is such a class it forwards each point and flood to that brush.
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

    /// What the operation reads of the tool entry that drives the stroke.
    struct ToolSettings
    {
        int m_iOperationType = 0;
        bool m_bScreenSpace = false;   ///< falloff measured on the screen
        bool m_bJoinDabs = true;       ///< a dab continues the capsule of the one before it
        bool m_bProjectThrough = false;
    };

    /// The factory's empty form: no tool, no stroke record, modifier 0.
    BrushOperation();
    /// The tool's settings (null: none), the stroke's record (not owned; may be null) and
    /// modifier.
    BrushOperation(const ToolSettings *pTool, StrokeRecord *pStrokeRecord, int iModifier);
    /// Closes the pending change records of every target's mesh, then deletes the targets.
    ~BrushOperation() override;

    /// Applies one picked point (a hit of the stroke picker) with the size and strength
    /// already scaled by pressure, the offset added to its position, and the mirror side the
    /// brush is told. True when the point was applied; the dirty box then holds the world
    /// region to redraw.
    virtual bool ProcessPoint(const kalvex::PickHit &cPoint, float fSize, float fStrength, const kalvex::Vector &cOffset,
                              int iSide);
    /// Applies the operation to the whole mesh; with bFacing weighted by how much each vertex
    /// faces the active camera.
    virtual void Flood(kalvex::Mesh *pMesh, bool bFacing);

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
    /// which brushes read through `kalvex::BrushOperation::DirectionVector`; 1 is "Averaged
    /// Normal", for which each point keeps the mean normal under the brush.
    int m_iDirection = 0;
    bool m_bHasTool = false;
    ToolSettings m_cTool;
    /// World box of the last point's change; empty is (0, 0, 0)–(−1, −1, −1).
    kalvex::AxisAlignedBoundingBox m_cDirtyBox;
    bool m_bNeedsSurfacePoint = true;
    bool m_bMayLeaveFirstMesh = false;
    bool m_bRespectsLocks = true;
    bool m_bCanLockLayer = true;
    int32_t m_iStrokeModifier = 0;            ///< 0, 1 or 2, set before each point
    TargetInfo *m_pCurrentTarget = nullptr;
    LayerLevel *m_pActiveLayerLevel = nullptr;
    bool m_bFlood = false;
    bool m_bFacing = false;
    kalvex::Vector m_cEyePosition;             ///< the camera in the flooded mesh's space
    kalvex::Matrix m_cWorldMatrix;             ///< the picked level's local-to-world matrix
    kalvex::BrushOperation *m_pClassBrush = nullptr; ///< not owned

protected:
    /// The segment of the side on the current target, appended (anchor vertex −1, anchor
    /// face) when it has none; null when the store cannot grow.
    void EnsureSideSegment(int iSide, unsigned iFace);

private:
    /// The target of the mesh (the last one in list order), made when missing; null when
    /// there is no memory for it.
    TargetInfo *FindOrAddTarget(kalvex::Mesh *pMesh);

    std::vector<std::unique_ptr<TargetInfo>> m_aTargets;
};

/// The local-to-world matrix of the mesh's owner; the identity without one.
kalvex::Matrix LocalToWorld(const kalvex::Mesh *pMesh);
/// Whether the mesh or its geometry is locked.
bool IsLockedLevel(kalvex::Mesh *pMesh);

} // namespace Operations
