#pragma once
// The component that turns the distance to the source into a displacement-map texel.

#include "Component.h"

#include "AttributeEnumeration.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace kalvex {

class Mesh;
class SurfaceSmoother;

/// How far the source lies from the target at each texel: with "space" 4 the signed height
/// along the target normal in all three channels, otherwise the offset vector in the scaled
/// tangent space (0), the tangent space (1), the target's object space (2) or world space
/// (3); tangent-space vectors are (tangent, normal, binormal). With the extraction's
/// "highlimitsurface" the source point is moved to the source's limit surface.
/// Thread-safety: as `Component`; `ProcessSurfacePoint` only reads (the smoothers are
/// resolved on the GUI thread when a batch starts locating).
class DisplacementMap : public Component
{
    KALVEX_DECLARE_CLASS(DisplacementMap)

public:
    DisplacementMap();
    ~DisplacementMap() override;

    /// "normalizetosearchdistance", "space", the smoothing-failed byte after the `Component`
    /// part; older class versions convert their format, file name, preview and space.
    void Serialize(Stream &cStream) override;
    struct DataInfo DataInfo() const override;
    /// The search distance: the ray caster's "rayrange", or −1.0 with another locator.
    int Prepare() override;
    void Cleanup() override;
    Data ProcessSurfacePoint(const TargetLocation &cTarget, const SurfacePoint &cSource) override;
    /// A new `DisplacementMapUI`, in its vector form for a vector displacement map.
    ::ComponentUI *UserInterface() override;
    /// Names the layer's channel "Displacement Map".
    void SetupPaintLayer(TexturePool *pLayer) const override;
    /// Resolves the sources' smoothers when a batch starts locating.
    void OnPhaseEvent(PhaseEventType ePhase) override;

    /// The source point's position on the limit surface of its mesh, in world space; the
    /// point's own world position when its mesh has no smoother.
    Vector LimitSurfacePosition(const SurfacePoint &cSource) const;

    AttributeInstance<bool> m_bNormalizeToSearchDistance{this, QStringLiteral("normalizetosearchdistance"), true};
    AttributeEnumeration m_iSpace{this, QStringLiteral("space")};
    float m_fSearchDistance = -1.0f;
    uint8_t m_iSmoothFailed = 0;
    /// Each source mesh with its smoother (null: none) for the batch being computed.
    std::vector<std::pair<const Mesh *, const SurfaceSmoother *>> m_aSmoothers;
    /// Set by a worker that met a source without a smoother; reported after the loop.
    mutable bool m_bSmoothingRefused = false;

protected:
    /// For a derived class, which loads its own attributes.
    struct Derived
    {
    };
    explicit DisplacementMap(Derived);
    /// The display names and the default "space" of the class.
    void LoadAttributes(int iDefaultSpace);
};

} // namespace kalvex
