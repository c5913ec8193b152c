#pragma once
// The locator that finds the source point for a target location by casting a ray.

#include "AttributeEnumeration.h"
#include "AttributeFloatRange.h"
#include "AttributeInstance.h"
#include "Locator.h"
#include "SubdivisionLocator.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace kalvex {

class Mesh;
class SubdivisionLevel;
class Picker;
class Transformation;

/// Casts one segment per target location along the target's normal, from "rayrange" outside
/// ("clipa") to "rayrange" inside ("clipb"), through every source with that source's picker,
/// and keeps the hit nearest the preferred point of the segment ("raycenter": its start, its
/// end or its middle). With "picklowestlevel" the pickers work on the lowest level of each
/// source geometry and hits are mapped up to the source level.
/// Thread-safety: `LocateSurfacePoint` may run on any number of threads at once after
/// `Prepare` (the pickers allow concurrent picks); everything else belongs to the GUI thread.
class RayCaster : public Locator
{
    KALVEX_DECLARE_CLASS(RayCaster)

public:
    RayCaster();
    ~RayCaster() override;

    /// "rayrange" −1.0 asks for a best guess (a tenth of the largest edge of the box of all
    /// target meshes, else of the scene's active levels, else 10.0); the clips follow
    /// "rayrange". "raycenter" sets the preferred segment parameter.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    /// "clipa", "clipb", the centre, "pickbothsides", "raycenter", "rayrange", from class
    /// version 1 "picklowestlevel", then the `Locator` part.
    void Serialize(Stream &cStream) override;
    /// Checks the search distance and finds one picker per source (creating it where
    /// missing); throws an `Error` when a source cannot be picked.
    void Prepare() override;
    bool LocateSurfacePoint(SurfacePoint &cSource, const TargetLocation &cTarget) override;
    /// A new widget (owned by the caller) with the editors of "raycenter", "rayrange" (with its
    /// best-guess button), "pickbothsides" and, in test mode, "picklowestlevel". Clips of 10.0
    /// and −10.0 (the guess of an empty scene) first ask for a new guess.
    QWidget *UserInterface() override;

    /// The pickers `Prepare` found, one per source (null for a missing source); empty before.
    const std::vector<Picker *> &Pickers() const { return m_aPickers; }
    /// The level's picker, kept from an earlier run or step (then refreshed: built again when
    /// the level has been sculpted since) or created as its child; throws an `Error` when none can be
    /// made or only the framework's bare `Picker` exists (no picking plug-in loaded).
    static Picker *PreparedPicker(SubdivisionLevel *pLevel);

    AttributeEnumeration m_iRayCenter{this, QStringLiteral("raycenter")};
    AttributeInstance<float> m_fRayRange{this, QStringLiteral("rayrange"), 1.0f};
    AttributeFloatRange m_fClipA{this, QStringLiteral("clipa"), 0.0f, 1.0f, 0.01f, 3};
    AttributeFloatRange m_fClipB{this, QStringLiteral("clipb"), 0.0f, 1.0f, 0.01f, 3};
    float m_fCentre = 0.0f;
    AttributeInstance<bool> m_bPickBothSides{this, QStringLiteral("pickbothsides"), true};
    AttributeInstance<bool> m_bPickLowestLevel{this, QStringLiteral("picklowestlevel"), false};

private:
    std::vector<Picker *> m_aPickers;      ///< 1 per source
    std::vector<int32_t> m_aLevelOffsets;  ///< 1 per source: its level index − the picked level's
    /// The placements read on the worker threads, found in `Prepare`: a level finds its
    /// geometry lazily, which only the GUI thread may do.
    std::vector<const Transformation *> m_aSourcePlacements;                     ///< 1 per source
    std::vector<std::pair<const Mesh *, const Transformation *>> m_aTargetPlacements; ///< 1 per target mesh
    SubdivisionLocator m_cLevelMapper;
};

} // namespace kalvex
