#pragma once
// The face-count reduction grid: a quad mesh's faces grouped into square grids of 1, 4 or 16
// faces, renumbered so that each grid's faces are consecutive in subdivision order.

#include "AttributePointer.h"
#include "Latticer.h"
#include "Store.h"

#include <cstdint>

namespace kalvex {

class Mesh;

/// One grid (8 bytes, stored raw in scene files). The grid covers 2^level × 2^level faces
/// from `first`, in the order of the level's quad index table. During a pass a negative
/// level, −1 − c, marks a grid that a merge consumed; c is its corner on an outer corner of
/// the merged grid.
struct LatticerItem
{
    uint32_t first;
    int32_t level;
};
static_assert(sizeof(LatticerItem) == 8);

/// The grid of one mesh, a child node of that mesh. Linking it under the mesh runs the
/// reduction once (when the preferences allow it); afterwards it answers which grid holds a
/// face and which faces, vertices and texture-coordinate indices lie at a grid position. With
/// no grid every face is a grid of level 0 of its own index.
/// Invariants after a reduction: every face belongs to exactly one grid; a grid of level L
/// holds the 4^L consecutive faces from its first; m_aFaceToGrid[f] is the grid of face f;
/// no level above 2 occurs.
/// Thread-safety: GUI thread only.
class KalvexLatticer : public Latticer
{
    KALVEX_DECLARE_CLASS(KalvexLatticer)

public:
    KalvexLatticer();
    ~KalvexLatticer() override;

    void SetName(const QString &sName) override { TreeNode::SetName(sName); }
    void CheckValidity(DiagnosticLevel eLevel = dlErrors) const override { TreeNode::CheckValidity(eLevel); }
    /// Reading checks every count against the stream and every grid, level and map entry
    /// against the others; anything inconsistent leaves no grid and is reported as corruption.
    /// A grid whose map does not match its mesh's face count answers on the no-grid path.
    void Serialize(Stream &cStream) override;

    void OnLinked(const TreeNode *pPreviousParent) override;

    unsigned LatticerCount() const override;
    unsigned LatticerLevel(unsigned iGrid) const override;
    unsigned LatticerFaceIndex(unsigned iGrid, unsigned iColumn, unsigned iRow) const override;
    unsigned LatticerVertexIndex(unsigned iGrid, unsigned iColumn, unsigned iRow) const override;
    unsigned LatticerTCIndex(unsigned iGrid, unsigned iColumn, unsigned iRow) const override;
    unsigned LatticerIndexByFaceIndex(unsigned iFace) const override;

    /// Whether a reduction built grids (otherwise every face is a grid of its own).
    bool HasGrid() const { return UsesGrid(); }
    /// The mesh the grid describes; null before the grid is linked or loaded.
    Mesh *GridMesh() const { return m_pMesh.Value(); }
    /// Three times the number of merges of the last reduction.
    uint32_t RemovedCount() const { return m_iRemoved; }

    /// Registers the three preferences unless they exist; does nothing without preferences.
    static void RegisterPreferences();

private:
    /// Raised inside a reduction when a store cannot grow: the reduction is abandoned.
    struct GrowthFailed
    {
    };

    /// The grid path applies: there are grids and they cover the mesh's faces as it is now.
    bool UsesGrid() const;
    bool MayReduce() const;
    void Reduce();
    void RunPass(int iLevel);
    void BuildCornerLists();
    void CountCorners(unsigned v, int iLevel, unsigned &outSame, unsigned &outOuter) const;
    unsigned TryMergeAround(unsigned v, int iLevel);
    bool TryMerge(unsigned w, int iLevel);
    void Rebuild();
    void ClearPassStores();
    uint32_t AppendFaces(unsigned iCount);

    unsigned CornerVertex(unsigned g, unsigned c) const;
    unsigned SideVertex(unsigned g, unsigned d, unsigned t) const;
    unsigned SideTCIndex(unsigned g, unsigned d, unsigned t) const;
    bool SidesMatch(unsigned g1, unsigned d1, unsigned g2, unsigned d2) const;
    void DropGrid();

    AttributePointer<Mesh> m_pMesh;
    bool m_bTC = false;
    uint32_t m_iRemoved = 0;
    Store<LatticerItem> m_aGrids{"latticer grid"};
    Store<uint32_t> m_aFaceToGrid{"latticer facegridmap"};
    Store<LatticerItem> m_aNewGrids{"latticer newgrid"};
    Store<uint32_t> m_aNewIndices{"latticer new indices"};
    Store<uint32_t> m_aNewTCIndices{"latticer new tc indices"};
    Store<uint32_t> m_aCornerHeads{"latticer gridmapa"};
    Store<uint32_t> m_aCornerNext{"latticer gridmapb"};
    /// During a pass, the face each new face comes from, one per new face, so that the
    /// mesh's per-face state follows its face.
    Store<uint32_t> m_aNewSources{"latticer new sources"};
};

} // namespace kalvex
