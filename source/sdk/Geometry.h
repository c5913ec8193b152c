#pragma once
/// \file Geometry.h
/// One sculptable object of the scene: its subdivision levels, sculpt layers and material.

#include "GroupNode.h"
#include "SubdivisionLevel.h"

#include <QtCore/QString>

namespace kalvex {

class LayerMeshData;
class Material;

/// The exported interface of a geometry: one mesh held at several subdivision levels (its
/// child tree nodes, linked coarse to fine), its sculpt layers and its material. Level 0 is
/// the lowest level; asking for the level whose index equals the level count creates it.
///
/// The framework's concrete geometry is the only implementation, and the level accessors
/// below (slots 1, 2, 3, 6 and 15) answer through it. The operations that the interface
/// cannot answer by itself raise "Pure virtual function %1 is not overriden in derived class
/// %2" (code 4) in this base.
/// Thread-safety: GUI thread only.
class Geometry : public virtual GroupNode
{
public:
    static ClassDesc s_cMyClass;
    static const ClassDesc *StaticClass() { return &s_cMyClass; }
    const ClassDesc *RuntimeClass() const override { return &s_cMyClass; }
    /// The registered factory: concrete geometries, one for a count below 2, otherwise an
    /// array; each initialised.
    static Node *CreateInstances(unsigned iCount);

    /// How two geometries are matched vertex by vertex.
    enum MatchMode
    {
        matchVertexID = 0,    ///< by vertex number
        matchUVPosition = 1,  ///< by texture-coordinate position
        matchPosition = 2     ///< by vertex position
    };

    Geometry();
    ~Geometry() override;

    /// The number of levels; 0 without levels. Never creates a level.
    virtual unsigned LevelCount() const;                                                   // slot 0
    // The level accessors below serve the framework's geometry; for any other implementation
    // they answer no level (the active level: the attribute's value, set without an event).

    /// The lowest level, null without levels.
    virtual SubdivisionLevel *LowestLevel() const;                                         // slot 1
    /// The finest level, null without levels.
    virtual SubdivisionLevel *HighestLevel() const;                                        // slot 2
    /// Level i; the index equal to the level count creates an empty level, a higher one
    /// answers null.
    virtual SubdivisionLevel *Level(unsigned iIndex) const;                                // slot 3
    /// Makes the level a child of the geometry (the caller links the chain); the first level
    /// becomes the active level.
    virtual void AddLevel(SubdivisionLevel *pLevel, bool bAsFirst);                        // slot 4
    virtual bool RemoveHighestLevel();                                                     // slot 5
    /// The level the user works on; creates the lowest level when there is none.
    virtual SubdivisionLevel *ActiveLevel() const;                                         // slot 6
    virtual bool ChangeActiveLevel(const SubdivisionLevel *pLevel);                        // slot 7
    /// The number of sculpt layers.
    virtual unsigned LayerCount() const;                                                   // slot 8
    /// Layer i's data on the level, only when the layer is locked to that level.
    virtual LayerMeshData *LayerData(unsigned iIndex, const SubdivisionLevel *pLevel) const; // slot 9
    /// The data of the first layer of that name on the level it is locked to.
    virtual LayerMeshData *LayerData(const QString &sName) const;                          // slot 10
    virtual kalvex::Material *Material() const;                                            // slot 11
    virtual void SetMaterial(kalvex::Material *pMaterial);                                 // slot 12
    /// A material that takes the place of the material when set.
    virtual kalvex::Material *MaterialOverride() const;                                    // slot 13
    virtual void SetMaterialOverride(kalvex::Material *pMaterial);                         // slot 14
    /// Sets the active level without an attribute event, then reports a content change.
    virtual void SetActiveLevel(SubdivisionLevel *pLevel);                                 // slot 15
    /// The process-unique number of the geometry (1, 2, 3, … in construction order).
    virtual int GeometryID() const;                                                        // slot 16
    /// Takes texture coordinates from another geometry, matched by the mode.
    virtual void ImportUVs(const Geometry *pSource, MatchMode eMode, float fTolerance);     // slot 17

    /// The level the user works on; null after construction.
    AttributePointer<SubdivisionLevel> m_pActiveLevel;
};

} // namespace kalvex
