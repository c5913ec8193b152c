#pragma once
// The one concrete geometry: a group node whose child tree nodes are its subdivision levels
// and whose own layer stack (the XLayerContainer base) holds its sculpt layers.

#include "AttributeInstance.h"
#include "AxisAlignedBoundingBox.h"
#include "Geometry.h"
#include "Material.h"
#include "Store.h"
#include "foundation/XGroupNode.h"
#include "mesh/XLayerContainer.h"

#include <QtCore/QCoreApplication>

#include <cstdint>

class Layer3D;
class XSubdivisionLevel;

namespace kalvex {

/// A scene object. Its levels are its child tree nodes of the concrete level class: the first
/// one is the lowest level, and each reaches the next finer one through its next-level link.
/// Its sculpt layers are `Layer3D` objects of its own layer stack; the first layer owns the
/// others, and the geometry deletes it when it goes. The material, its override and the
/// mirror layer are references.
///
/// Every geometry takes a number from a process-wide counter when it is built (1, 2, 3, …);
/// the number is not stored in files, and undoing a deletion gives it back through
/// `RestoreGeometryID`.
///
/// The members are public in their fixed order: the level code (stepping, subdividing,
/// importing) and the viewport work on them directly.
/// Thread-safety: GUI thread only.
class XGeometry : public Geometry, public XLayerContainer, public virtual XGroupNode
{
    Q_DECLARE_TR_FUNCTIONS(kalvex::XGeometry)
    KALVEX_DECLARE_CLASS(XGeometry)

public:
    /// Named "mesh", with the scene's first material, no level and no sculpt layer.
    XGeometry();
    /// Tells the interface to have no active geometry when this was it, deletes the sculpt
    /// layers, then the levels.
    ~XGeometry() override;

    // Geometry.
    unsigned LevelCount() const override;
    void AddLevel(SubdivisionLevel *pLevel, bool bAsFirst) override;
    unsigned LayerCount() const override;
    LayerMeshData *LayerData(unsigned iIndex, const SubdivisionLevel *pLevel) const override;
    LayerMeshData *LayerData(const QString &sName) const override;
    kalvex::Material *Material() const override;
    void SetMaterial(kalvex::Material *pMaterial) override;
    kalvex::Material *MaterialOverride() const override;
    void SetMaterialOverride(kalvex::Material *pMaterial) override;
    int GeometryID() const override;

    // Node, TreeNode.
    /// Unique among the transformation's siblings once the geometry has one.
    void SetName(const QString &sName) override;
    /// A change of the material or its override (value or content) redraws every level.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    void Serialize(Stream &cStream) override;
    /// After the tree-node check, every sculpt layer must be a `Layer3D` of this geometry
    /// locked to no level or to one of its levels.
    void CheckValidity(DiagnosticLevel eLevel = dlErrors) const override;
    /// "Levels: %1\tLayers: %2".
    QString Info() const override;
    bool Visible() const override;
    void SetVisible(bool bVisible) override;

    // Levels.
    XSubdivisionLevel *GetLowestLevel() const;
    XSubdivisionLevel *GetHighestLevel() const;
    /// Level i; the index one past the highest level makes a new empty level there.
    XSubdivisionLevel *GetLevel(unsigned iIndex) const;
    /// The active level; when none is set, the level of the stored index (made when it is
    /// the next one), which then becomes the active level.
    XSubdivisionLevel *GetActiveLevel() const;
    void AddLevel(XSubdivisionLevel *pLevel, bool bAsFirst);
    void SetActiveLevel(XSubdivisionLevel *pLevel);
    using Geometry::SetActiveLevel;
    /// The lowest level's box in the geometry's own space; raises "GetLowestLevel returned
    /// NULL" without a level.
    AxisAlignedBoundingBox GetAABB(bool bRecalculate);
    /// The lowest level's box taken into world space through the transformation.
    AxisAlignedBoundingBox WorldBoundingBox(bool bRecalculate);
    bool HasSelectedFaces() const;

    // Level stepping, subdivision and removal (XGeometryLevelStepping.cpp,
    // XGeometryRemoveLevel.cpp).
    /// One step up (direction 1 or more) or down; true without execution. A step from the
    /// highest level up or from level 0 down changes nothing and answers true. False when the
    /// active level is locked elsewhere, when a lowest level that is not full is to be
    /// stepped up (a red status text), or when the step itself failed (the active level's
    /// faces are deselected then).
    bool StepLevel(int iDirection, bool bExecute);
    /// As many steps as lie between the active level and the level; false for a level of
    /// another geometry, or as soon as a step fails.
    bool ChangeActiveLevel(const SubdivisionLevel *pLevel) override;
    /// Subdivides the active level into the next finer one and makes that active. The lowest
    /// level must be full and free of faces that share more than one edge (the bad-geometry
    /// dialog lists them otherwise).
    bool SubdivideActiveLevel();
    /// Refills the three problem lists from the level: the interior vertices used by exactly
    /// two faces. True when there are any. The highlight is switched off.
    bool FindSubdivisionProblems(const XSubdivisionLevel &cLevel);
    /// Removes the finest level unless it is active or has hidden faces (a critical box
    /// then); false without levels.
    bool RemoveHighestLevel() override;
    /// Logs the request and rebuilds a coarser level 0 beneath the lowest level
    /// (`XSubdivisionLevel::Unsubdivide`); false when that cannot be done.
    bool Unsubdivide();

    // Imports from another geometry (XGeometryUVImport.cpp, XGeometryToLayer.cpp).
    /// Takes the source's texture coordinates level by level, matched by face number or by
    /// corner positions; only while the lowest level is active.
    void ImportUVs(const Geometry *pSource, MatchMode eMode, float fTolerance) override;
    /// A new sculpt layer, named after the source and locked to the active level, whose
    /// offsets move the active level onto the source's active level (paired by vertex
    /// number or by texture coordinate). Undoable in one step.
    void GeometryToLayer(Geometry *pSource, MatchMode eMode, bool bDeltaToBase, float fTolerance);

    // Sculpt layers.
    /// A new sculpt layer (a copy of the source when given) after the given layer, first
    /// when that is null. Null when it cannot be made: out of memory, or level data that
    /// could not be built (the layer is discarded then).
    Layer3D *CreateSculptLayer(Layer3D *pAfter, Layer3D *pSource);
    /// Refuses, with a message, a layer locked to another level than the active one.
    void DeleteSculptLayer(Layer3D *pLayer);
    /// Makes the layer active and gives every level that layer's data for it.
    void SetActiveSculptLayer(Layer3D *pLayer);
    /// The stack's own choice of active layer goes through `SetActiveSculptLayer`, so that no
    /// level keeps the data of a layer that was deleted or merged away.
    void SetActiveLayer(kalvex::Layer *pLayer) override;

    /// Hands the levels from the last complete one (its face count equals its recorded face
    /// count) up to the highest to the scene's level export.
    void ExportSelectedLevels(const QString &sFileName);
    /// Takes the number back when no scene geometry holds it and it is above 0.
    void RestoreGeometryID(int iID);
    /// The level data stays where it is; kept for the interaction code's question.
    void MoveLevelDataToMemory() {}
    void MoveLevelDataToDisk() {}

    /// The number the next geometry takes.
    static int32_t NextGeometryID() { return s_iNextGeometryID; }

    // Members in their fixed order.
    Store<unsigned int> m_aProblemVertices;  ///< vertices the last subdivide check found
    Store<unsigned int> m_aProblemFaces;     ///< 1 per problem vertex: a face using it
    Store<unsigned int> m_aProblemCorners;   ///< 1 per problem vertex: its corner in that face
    bool m_bProblemHighlight;                ///< the viewport draws the problem vertices
    Layer3D *m_pMirrorLayer;                 ///< preferred by the mirror and flip commands
    bool m_bLevelDataOnDisk;                 ///< the level data lives in the temporary files
    uint32_t m_iStoredActiveLevel;           ///< read from a file; used while no level is active
    AttributePointer<kalvex::Material> m_pMaterial;         ///< "Material"
    AttributePointer<kalvex::Material> m_pMaterialOverride; ///< "MaterialOverride"
    AttributeInstance<bool> m_bPtexDisabled;                ///< "isptexdisabled", hidden
    int32_t m_iGeometryID;
    bool m_bVisible;

private:
    /// Reads the sculpt layers of files before stream version 503.
    void SerializeOldLayers(Stream &cStream);
    /// Tells the level-of-detail-1.0 renderer of every level, then refreshes the panels.
    void AfterMaterialChange();

    static int32_t s_iNextGeometryID;
};

namespace detail {

/// A new sculpt layer of the level's geometry, locked to the level, every corner of the level
/// announced to its renderers; the layer's data for the level. Null for a mesh that is not a
/// level of a geometry, or when the layer cannot be made.
LayerMeshData *AddSculptLayer(Mesh &cMesh);
/// Tells the level's renderers that the vertex of every corner of every face changed.
void NotifyEveryCorner(XSubdivisionLevel &cLevel);

} // namespace detail

} // namespace kalvex
