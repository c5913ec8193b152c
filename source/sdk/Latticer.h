#pragma once
/// \file Latticer.h
/// The mesh grid: a mesh's faces grouped into square grids.

#include "TreeNode.h"

namespace kalvex {

/// Groups a mesh's faces into square grids, each with a subdivision level L (cells run 2^L
/// per row, grid points 2^L + 1), addressed by column and row. A plug-in supplies it; the
/// framework creates none. Every operation raises "Pure virtual function %1 is not overriden
/// in derived class %2" in this base.
/// Thread-safety: GUI thread only.
class Latticer : public virtual TreeNode
{
    KALVEX_DECLARE_CLASS(Latticer)

public:
    Latticer();
    ~Latticer() override;

    /// The number of grids.
    virtual unsigned LatticerCount() const;                                                         // slot 15
    virtual unsigned LatticerLevel(unsigned iGrid) const;                                           // slot 16
    /// The face at a cell of the grid.
    virtual unsigned LatticerFaceIndex(unsigned iGrid, unsigned iColumn, unsigned iRow) const;      // slot 17
    /// The vertex at a grid point.
    virtual unsigned LatticerVertexIndex(unsigned iGrid, unsigned iColumn, unsigned iRow) const;    // slot 18
    /// The texture-coordinate index at a grid point.
    virtual unsigned LatticerTCIndex(unsigned iGrid, unsigned iColumn, unsigned iRow) const;        // slot 19
    /// The grid that holds the face.
    virtual unsigned LatticerIndexByFaceIndex(unsigned iFace) const;                                // slot 20
};

} // namespace kalvex
