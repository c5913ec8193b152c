#pragma once
// A sculpt layer of a geometry: a layer of the geometry's stack that owns one set of vertex
// offsets (a LayerLevel) per subdivision level.

#include "AttributePointer.h"
#include "mesh/XLayer.h"
#include "subdivision/XSubdivisionLevel.h"

namespace kalvex {
class XGeometry;
} // namespace kalvex

class LayerLevel;

/// A sculpt layer. It owns its level data, a list of `LayerLevel` entries (one per level,
/// finest first, linked through their next field), and may be locked to one level, whose
/// data alone is ever added to or taken off the mesh. Visibility and transparency are those
/// of the tree node and of `XLayer`.
/// Thread-safety: GUI thread only.
class Layer3D : public XLayer
{
    KALVEX_DECLARE_CLASS(Layer3D)

public:
    /// A layer of no geometry, as the class factory makes it for loading: no level data,
    /// transparency 1.
    Layer3D();
    /// A new layer of the geometry with one empty entry of level data per level, finest
    /// first; a copy of the source's lock, transparency and finished records when one is
    /// given. Null when it cannot be made: out of memory for the layer, or for the data of a
    /// level (a critical message says so then). Nothing of a failed layer is left behind.
    static Layer3D *Create(kalvex::XGeometry *pGeometry, Layer3D *pSource);
    /// Deletes its children, its level data and its following siblings (one at a time, so
    /// long stacks need no deep recursion).
    ~Layer3D() override;

    /// The entry of the level, or null.
    LayerLevel *FindLayerLevel(const XSubdivisionLevel *pLevel) const;
    /// Adds an empty entry for the level at the head of the list (the level is made
    /// resident first). False when out of memory.
    bool CreateLevelData(XSubdivisionLevel *pLevel);
    /// Forgets a level that goes away: clears a lock on it and deletes its entry.
    void RemoveLevelData(XSubdivisionLevel *pLevel);
    /// Locks an unlocked layer to the level; true also when it is locked to it already.
    /// Locked to another level: a heads-up message and false.
    bool LockToLevel(XSubdivisionLevel *pLevel);
    /// The index of the locked level; all bits set when unlocked.
    unsigned LockedLevelIndex() const;
    /// Folds each record's mask and its entry's transparency into the offset; the layer's
    /// transparency becomes 1 (the mesh is not changed).
    void BakeTransparency();
    /// Whether the layer has level data (a layer of a geometry with levels always has).
    bool HasLevelData() const { return m_pLevelData != nullptr; }

    // Layer, XLayer, TreeNode, Node.
    /// The geometry's layer stack, null without a geometry.
    kalvex::LayerContainer *Container() const override;
    /// Moves the locked level's vertices by the change of the effective transparency (this
    /// layer's times its ancestors'), then passes the change on to the children.
    void ChangeTransparency(float fValue, bool bUpdateMesh, bool bForce) override;
    /// Adds factor × mask × offset of the source's records to this layer's, level by level;
    /// all or nothing. The vertices do not move.
    bool MergeFrom(XLayer *pSource, float fFactor) override;
    /// Takes the layer's offsets off (hiding) or puts them back on (showing) the locked
    /// level, which must be the active level.
    void SetVisible(bool bVisible) override;
    void Serialize(kalvex::Stream &cStream) override;
    void CheckValidity(DiagnosticLevel eLevel = dlErrors) const override;

    /// The level the layer is locked to; null when unlocked. Unnamed.
    kalvex::AttributePointer<XSubdivisionLevel> m_pLock{this, QString()};
    LayerLevel *m_pLevelData = nullptr;       ///< head of the level-data list; owned
    kalvex::XGeometry *m_pGeometry = nullptr; ///< the geometry whose stack holds the layer
    float m_fAppliedTransparency = 0.0f;      ///< the transparency last applied to the mesh

private:
    /// Gives the layer its geometry, level data and the source's content; false (with no level
    /// data kept) when the data of a level cannot be made.
    bool Build(kalvex::XGeometry *pGeometry, Layer3D *pSource);
};
