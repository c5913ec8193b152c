#pragma once
// The vector displacement map creator: cuts a selected patch out of a multi-resolution
// geometry, relaxes its low-resolution copy into a smooth plate and has the map extraction
// write, for each texel of the plate, the vector from the plate to the detailed surface.

#include "AdjacentVertexEnumerator.h"
#include "AttributeEnumeration.h"
#include "AttributeFilename.h"
#include "AttributeFloatRange.h"
#include "AttributeInstance.h"
#include "EventGate.h"
#include "Node.h"
#include "Store.h"
#include "Vector.h"

namespace kalvex {

class Mesh;
class SubdivisionLevel;

/// One node per use of its menu entry, shown in a floating property panel and never linked
/// into the scene. Firing "execute" runs the plate-only run ("plateonly") or the full run.
/// The node is itself the neighbour walk of the ordered smoothing (weight type 2); the walk's
/// state lives in m_pMesh, m_aDone, m_vCenter, m_fWeightSum and m_vWeightedSum.
/// Thread-safety: GUI thread only.
class Offsetforge : public virtual Node, public AdjacentVertexEnumerator
{
    KALVEX_DECLARE_CLASS(Offsetforge)

public:
    Offsetforge();
    ~Offsetforge() override;

    /// Acts only on this node's own "execute" with event type 0.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    /// Adds one neighbour to the weighted sum of the vertex being relaxed.
    void ProcessAdjacentVertex(unsigned iVertex, unsigned iFace) override;

    /// The plug-in's initialisation: the test-mode entry of the Mesh menu.
    static void Initializer();
    /// Writes vertices, texture coordinates and quads as OBJ text; a file that cannot be
    /// opened stays unwritten.
    static void WriteOBJ(const Mesh &cMesh, const QString &sFileName);

    /// Relaxes the quad mesh in place with this node's smoothing parameters. Every working
    /// array is allocated before the first position changes.
    void StrongSmooth(Mesh &cMesh);
    /// Chooses the first geometry with a selected face at its active level and lists the
    /// selected faces of its lowest level and their descendants on the highest. Raises the
    /// invalid-selection error when no face is selected or the lowest level is not made of
    /// quads.
    void GatherSelection();
    /// A copy of the listed quads of the mesh, in a geometry of its own outside the scene.
    static SubdivisionLevel *ExtractFaces(const Mesh &cMesh, const Store<unsigned> &aFaces);
    /// Texture coordinates from a projection onto the plate's own plane, scaled to 0…1; sets
    /// m_vTangent and m_vBinormal to what one unit of u and of v spans.
    void ProjectPlanarUVs(Mesh &cMesh);
    /// Hands the plate (target) and the detailed copy (source) to a new extraction and runs
    /// its vector displacement component.
    void RunExtraction();

    AttributeFilename m_sTargetFileName{this, QStringLiteral("targetfilename"), false};
    AttributeEnumeration m_iResolution{this, QStringLiteral("resolution")};
    AttributeFloatRange m_fStrength{this, QStringLiteral("strength"), 0.0f, 1.0f, 1.0f, 2};
    AttributeFloatRange m_fVolumeFactor{this, QStringLiteral("volumefactor"), 0.0f, 1.0f, 1.0f, 2};
    AttributeFloatRange m_fLockWeight{this, QStringLiteral("lockweight"), 0.0f, 1.0f, 1.0f, 2};
    AttributeFloatRange m_fEdgeWeight{this, QStringLiteral("edgeweight"), 0.0f, 1.0f, 1.0f, 2};
    AttributeInstance<int> m_iSteps{this, QStringLiteral("steps")};
    AttributeEnumeration m_iWeightType{this, QStringLiteral("weighttype")};
    AttributeEnumeration m_iLock{this, QStringLiteral("lock")};
    EventGate m_eExecute{this, QStringLiteral("execute")};
    AttributeInstance<bool> m_bReset{this, QStringLiteral("reset")};
    AttributeInstance<bool> m_bPlateOnly{this, QStringLiteral("plateonly")};
    AttributeInstance<bool> m_bConstantTangent{this, QStringLiteral("constantangent")};

    Vector m_vWeightedSum;
    float m_fWeightSum = 0.0f;
    Mesh *m_pMesh = nullptr;
    Store<bool> m_aDone{"unknown"};
    Vector m_vCenter;
    Vector m_vTangent;
    Vector m_vBinormal;
    Store<unsigned> m_aBaseFaces{"unknown"};
    Store<unsigned> m_aTopFaces{"unknown"};
    SubdivisionLevel *m_pHighestLevel = nullptr;
    SubdivisionLevel *m_pLowestLevel = nullptr;
    SubdivisionLevel *m_pSource = nullptr;
    SubdivisionLevel *m_pTarget = nullptr;

private:
    void RunPlateOnly();
    void RunFull();
};

} // namespace kalvex
