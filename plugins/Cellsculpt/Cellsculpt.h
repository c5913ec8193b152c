#pragma once
// The voxel sketching brush: every dab of a stroke adds a sphere to a voxel
// volume, or carves one out of it with the inverse modifier, and the volume
// shows in the scene as the triangle mesh "Volume 01", rebuilt once per frame
// after a change.

#include "BrushOperation.h"
#include "EventGate.h"

#include <QtCore/QCoreApplication>

#include <memory>

namespace kalvex {

class VoxelVolume;

/// The voxel sketching brush of the tool "Pop/Push". The volume is made by the
/// first stroke and lives as long as the brush; each dab replaces the stamp,
/// the sphere volume of the dab. Nothing is recorded for undo. Thread-safety:
/// GUI thread only.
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
    /// Writes and reads nothing: the brush keeps no state worth storing.
    void Serialize(Stream &cStream) override;
    /// False: dabs are not undone.
    bool ExecuteAndInvert() override;
    /// Creates the volume, an 11-sample cube in the middle of its grid, on the
    /// first stroke.
    void BeginStroke(Mesh *pMesh, Modifier eModifier, TriggerType eTrigger) override;
    void EndStroke() override;
    /// One dab: a sphere of the brush size around the hit point, added or
    /// (inverse modifier) carved. Nothing without a surface point or a volume, or
    /// below size 1.
    void AddPatch(const SurfacePoint *pPoint, const Vector &cPosition, float fSize, float fRawStrength,
                  float fStrengthFactor, AxisAlignedBoundingBox &cDirty) override;
    /// Does nothing.
    void Flood(Mesh *pMesh, float fStrength, bool bFacing) override;
    using BrushOperation::SetActiveConfiguration;
    /// Keeps the size per tool ("remembersize", silently), size 2, no stroke
    /// smoothing.
    void SetActiveConfiguration(BrushConfiguration *pConfiguration) override;

    /// Adds the tool "Pop/Push" in test mode only.
    static void RegisterTools();

    VoxelVolume *Volume() const { return m_pVolume.get(); }
    VoxelVolume *Stamp() const { return m_pStamp.get(); }

private:
    EventGate m_eRender;
    std::unique_ptr<VoxelVolume> m_pVolume;
    std::unique_ptr<VoxelVolume> m_pStamp;
};

} // namespace kalvex
