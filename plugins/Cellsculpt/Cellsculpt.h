#pragma once
// The voxel sketching brush: every dab of a stroke adds a sphere to a voxel
// volume, or carves one out of it with the inverse modifier, and the volume
// shows in the scene as the triangle mesh "Volume 01", rebuilt once per frame
// after a change.

#include "BrushOperation.h"
#include "EventGate.h"
#include "VoxelVolume.h"

#include <QtCore/QCoreApplication>

#include <cstdint>
#include <memory>
#include <vector>

namespace kalvex {

/// The voxel sketching brush of the tool "Pop/Push". The volume is made by the
/// first stroke and lives as long as the brush; each dab replaces the stamp,
/// the sphere volume of the dab. A stroke that made or changed the volume is one
/// undo step: its record holds the samples before and after it and whether the
/// stroke made the volume, and the brushes that undo re-creates from it put them
/// back into the live brush's volume. Undoing the stroke that made the volume
/// takes the volume and the stamp out of the scene; redoing it puts the volume
/// back, and the next stroke after the undo starts a new volume.
/// Thread-safety: GUI thread only.
class Cellsculpt : public BrushOperation
{
    Q_DECLARE_TR_FUNCTIONS(Cellsculpt)
    KALVEX_DECLARE_CLASS(Cellsculpt)

public:
    /// The modifier the framework passes for an inverted stroke.
    static constexpr int s_iInvertModifier = 2;

    Cellsculpt();
    /// Takes the volume's and the stamp's geometries out of the scene and deletes
    /// them.
    ~Cellsculpt() override;
    Cellsculpt(const Cellsculpt &) = delete;
    Cellsculpt &operator=(const Cellsculpt &) = delete;
    using BrushOperation::operator=;

    /// The render gate (once per frame after the scene is drawn) rebuilds a
    /// changed volume's mesh.
    void OnEvent(const EventGate &cGate) override;
    /// The undo record: the undo state, whether the stroke made the volume, then
    /// the sample count and the samples before the stroke and after it.
    void Serialize(Stream &cStream) override;
    /// The first execution (the stroke's end) only records; undo puts the samples
    /// before the stroke back into the live volume, redo those after it. True.
    bool ExecuteAndInvert() override;
    /// Creates the volume, an 11-sample cube in the middle of its grid, on the
    /// first stroke (or the first after its undo), and keeps its samples as they
    /// are before the stroke.
    void BeginStroke(Mesh *pMesh, Modifier eModifier, TriggerType eTrigger) override;
    /// Records the stroke for undo when it made or changed the volume.
    void EndStroke() override;
    /// One dab: a sphere of the brush size around the hit point, added or
    /// (inverse modifier) carved. Nothing without a surface point or a volume, or
    /// below size 1.
    void AddPatch(const SurfacePoint *pPoint, const Vector &cPosition, float fSize, float fRawStrength,
                  float fStrengthFactor, AxisAlignedBoundingBox &cDirty) override;
    /// Does nothing.
    void Flood(Mesh *pMesh, float fStrength, bool bFacing) override;
    using BrushOperation::SetActiveConfiguration;
    /// Keeps the size per tool ("remembersize", silently), size 2 grid steps, no
    /// stroke smoothing.
    void SetActiveConfiguration(BrushConfiguration *pConfiguration) override;

    /// Adds the tool "Pop/Push" in test mode only.
    static void RegisterTools();

    VoxelVolume *Volume() const { return m_pVolume.get(); }
    VoxelVolume *Stamp() const { return m_pStamp.get(); }

    /// World units per grid step: the volume's, or for a volume still to be made the
    /// one that fits the scene's meshes (a first size of 2 steps is then the size the
    /// sculpt tools take there); 1 without meshes.
    float GridStep() const;

private:
    /// The tool's brush, whose volume strokes change and undo puts back; null when
    /// it has no volume in a scene.
    static Cellsculpt *LiveBrush();
    /// Undo or redo of the record on the live brush.
    void Apply(bool bUndo) const;
    /// The first size in grid steps.
    static constexpr float s_fFirstSize = 2.0f;

    EventGate m_eRender;
    std::unique_ptr<VoxelVolume> m_pVolume;
    std::unique_ptr<VoxelVolume> m_pStamp;
    float m_fGridStep = 1.0f;     ///< world units per grid step of the volume, once made
    /// 2 not yet recorded, 1 the stroke applied, 0 the stroke undone.
    int32_t m_iUndoState = 2;
    std::vector<float> m_aBefore; ///< the samples before the stroke
    std::vector<float> m_aAfter;  ///< the samples after it
    int32_t m_iMadeVolume = 0;    ///< 1 when the stroke made the volume
    /// The geometry that was active before the stroke that made the volume (which makes the
    /// volume active): its undo makes it active again.
    VoxelGeometryLink m_cActiveBefore;
};

} // namespace kalvex
