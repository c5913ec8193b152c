#pragma once
// The component that turns the source's surface normal into a normal-map texel.

#include "Component.h"

#include "Base.h"

#include <cstdint>

namespace kalvex {

/// The source normal (interpolated, or the face normal without smoothNormals) in the
/// target's object space (0), its tangent space (1) or world space (2), encoded into 0 to 1.
/// In tangent space the texel is (tangent, binormal, normal); the "Quadrel" preset of the
/// extraction's tangent generator ("Preset" 2) inverts the binormal.
/// Thread-safety: as `Component`; `ProcessSurfacePoint` only reads.
class NormalMap : public Component
{
    KALVEX_DECLARE_CLASS(NormalMap)

public:
    NormalMap();
    ~NormalMap() override;

    /// smoothNormals (1 byte) and coordinateSpace (4 bytes) after the `Component` part;
    /// files older than class version 2 hand their file name (and, version 1, the preview
    /// flag) to the utilizer.
    void Serialize(Stream &cStream) override;
    struct DataInfo DataInfo() const override;
    Data ProcessSurfacePoint(const TargetLocation &cTarget, const SurfacePoint &cSource) override;
    /// Tells the layer's material the compatibility preset and the coordinate space, where
    /// it has those attributes.
    void SetupPaintLayer(TexturePool *pLayer) const override;
    /// A new `NormalMapUI` for this map.
    ::ComponentUI *UserInterface() override;
    /// (0.5, 0.5, 1.0, 1.0): the unperturbed tangent-space normal.
    Data DefaultData() const override;

    /// Whether the extraction's tangent generator has the "Quadrel" preset.
    bool FlipsBinormal() const;
    /// The frame of the location: its stored tangent base, or the one of the point at its UV
    /// face when it has one.
    Base TangentFrame(const TargetLocation &cTarget) const;

    bool m_bSmoothNormals = true;
    int32_t m_iCoordinateSpace = 1;
};

} // namespace kalvex
