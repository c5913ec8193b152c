#pragma once
// The map component that darkens each texel by how much of the sky above the source point
// the source meshes hide.

#include "Bakeworks/Component.h"
#include "Occlusionbaker/OcclusionScene.h"

#include "AttributeFloatRange.h"
#include "AttributeInstance.h"
#include "AttributeNumber.h"
#include "Vector.h"

#include <future>
#include <memory>
#include <mutex>
#include <vector>

namespace kalvex {

class Picker;
class SubdivisionLevel;
class Transformation;

/// Casts 16 × 4^"quality" rays per texel over the cosine-weighted hemisphere about the source
/// point's normal, from the point pushed out by "tolerance" × the sources' box size, and counts
/// the rays that meet any source's triangles within the ray length (the sources' box size, or with
/// "customdepth" the locator's "rayrange"). The texel is 1 − "darkness" × that fraction, raised
/// to "contrast". The ray set is a Hammersley set turned about the normal by a hash of the
/// texel's layout word, so a texel gets the same rays on any thread.
/// "mapresolution", "depthresolution" and "useasdiffuse" are kept for older operations only.
/// The rays are traced in one scene of all the sources' triangles, built once per run before
/// its first values; the pickers only move each texel's start onto the faces they test. On
/// more than one thread the scene is copied in Prepare and built on a thread of its own while
/// the run prepares and lays out its texels; the first batch takes it only if the sources
/// still hold, bit for bit, what was copied, and builds it anew otherwise.
/// Thread-safety: as `Component`; `ProcessSurfacePoint` reads what `Prepare` set and the scene.
class AOBakerComponent : public Component
{
    KALVEX_DECLARE_CLASS(AOBakerComponent)

public:
    AOBakerComponent();
    ~AOBakerComponent() override;

    /// The `Component` part, then the ten attributes in their listed order.
    void Serialize(Stream &cStream) override;
    struct DataInfo DataInfo() const override;
    /// Copies "filename" into the utilizer's "filemask" when set, builds the ray set and finds
    /// one picker per source; throws an `Error` when no ray would be cast, over no distance,
    /// or a source cannot be picked.
    int Prepare() override;
    void Cleanup() override;
    /// Before the values of each batch: finds the sources' pickers again.
    void OnPhaseEvent(PhaseEventType ePhase) override;
    Data ProcessSurfacePoint(const TargetLocation &cTarget, const SurfacePoint &cSource) override;
    /// Each of its rays costs about what locating the texel does: 4 units per ray.
    int ProgressWeight() const override;
    /// A new `AOBakerUI` for this map.
    ::ComponentUI *UserInterface() override;
    /// White: a texel without a source point is not occluded.
    Data DefaultData() const override;

    AttributeNumber m_iQuality{this, QStringLiteral("quality"), 0, 3};
    AttributeNumber m_iMapResolution{this, QStringLiteral("mapresolution"), 1, 16384};
    AttributeNumber m_iDepthResolution{this, QStringLiteral("depthresolution"), 1, 16384};
    AttributeInstance<bool> m_bUseAsDiffuse{this, QStringLiteral("useasdiffuse"), false};
    AttributeFloatRange m_fDarkness{this, QStringLiteral("darkness"), 0.0f, 1.0f, 1.0f, 2};
    AttributeFloatRange m_fContrast{this, QStringLiteral("contrast"), 0.1f, 10.0f, 1.0f, 2};
    AttributeFloatRange m_fTolerance{this, QStringLiteral("tolerance"), 0.0f, 1.0f, 1.0f, 4};
    AttributeInstance<QString> m_sFileName{this, QStringLiteral("filename")};
    AttributeInstance<bool> m_bSkipBackLights{this, QStringLiteral("skipbacklights"), false};
    AttributeInstance<bool> m_bCustomDepth{this, QStringLiteral("customdepth"), false};

private:
    /// The source point's world position moved along the unit normal N onto the pickers'
    /// faces when it lies just behind them; the position itself otherwise.
    Vector OnPickedFaces(const SurfacePoint &cSource, const Vector &N) const;
    /// One picker per source: outside Prepare the ray caster's when it is the run's locator,
    /// else the source's own; else a new one. Throws an `Error` when a source cannot be picked.
    void FindPickers(bool bPrepare);
    /// Builds the rays' scene over the sources, the first time it is called after Prepare;
    /// any thread may call it.
    void BuildSceneOnce();
    /// The found sources with their placements, as the rays' scene takes them.
    std::vector<OcclusionScene::Source> SceneSources() const;
    /// The same from the extraction's sources, before they are found.
    std::vector<OcclusionScene::Source> ExtractionSources() const;
    /// Copies the sources into a scene that a thread of its own builds meanwhile.
    void StartSceneEarly();
    /// Waits for the scene started early, if any, and drops it with what its build raised.
    void DropEarlyScene() noexcept;

    struct Source
    {
        Picker *m_pPicker = nullptr;
        const SubdivisionLevel *m_pLevel = nullptr;
        const Transformation *m_pPlacement = nullptr;
    };
    std::vector<Vector> m_aDirections; ///< about +z, before the texel's turn
    std::vector<Source> m_aSources;
    float m_fOffset = 0.0f;    ///< how far the ray start lies off the surface
    float m_fSnap = 0.0f;      ///< how far along the normal the start is moved onto the pickers' faces
    float m_fRayLength = 0.0f;
    std::unique_ptr<OcclusionScene> m_pScene;       ///< every source's triangles, for the rays
    std::unique_ptr<std::once_flag> m_pSceneOnce; ///< made anew by each Prepare
    std::unique_ptr<OcclusionScene> m_pEarlyScene; ///< copied in Prepare, built by m_cEarlyBuild
    std::future<void> m_cEarlyBuild;
};

} // namespace kalvex
