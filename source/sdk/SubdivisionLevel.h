#pragma once
/// \file SubdivisionLevel.h
/// One level of a geometry's chain of ever finer meshes.

#include "Mesh.h"
#include "Store.h"

namespace kalvex {

class Geometry;

/// The exported interface of a subdivision level. A geometry holds a chain of levels: level 0
/// is the base mesh, every higher level the Catmull-Clark refinement of the one below it.
/// Each level is a complete `Mesh` of its own, so brushes, renderers and pickers use any level
/// as a mesh, and a level knows its neighbours in the chain.
///
/// The one implementation is the framework's concrete level; plug-ins use this interface and
/// never derive from it. The virtual operations below continue the slot table of `Mesh`; most
/// base bodies raise "Pure virtual function %1 is not overriden in derived class %2" (code 4),
/// and the two link accessors answer through the concrete level.
///
/// The static quad index tables address the descendants of a quad: after L further
/// subdivisions quad q has the 4^L consecutive descendants 4^L × q .. 4^L × q + 4^L − 1, which
/// cover q as an n × n grid (n = 2^L, x along side 0, y along side 3).
/// Thread-safety: the level itself belongs to the GUI thread. The quad index tables may be
/// requested from any thread, also in parallel loops; a request for an existing table takes
/// no lock.
class SubdivisionLevel : public virtual Mesh
{
public:
    ~SubdivisionLevel() override;

    static ClassDesc s_cMyClass;
    static const ClassDesc *StaticClass() { return &s_cMyClass; }
    const ClassDesc *RuntimeClass() const override { return &s_cMyClass; }
    /// The registered factory: concrete levels, one for a count below 2, otherwise an array;
    /// each initialised.
    static Node *CreateInstances(unsigned iCount);

    /// Whether new levels receive texture coordinates (process-wide, initially true).
    static void SetUVCreation(bool bCreate);
    static bool UVCreation();

    /// The next finer level, or null; never creates one.
    virtual SubdivisionLevel *NextLevel();                                               // slot 0
    /// The next coarser level, or null.
    virtual SubdivisionLevel *PrevLevel();                                               // slot 1
    /// The number of levels below this one: level 0 answers 0.
    virtual unsigned Index() const;                                                      // slot 2
    /// The face count of the complete level, also while it holds no faces yet.
    virtual unsigned TotalFaceCount() const;                                             // slot 3
    /// Makes the next finer level.
    virtual SubdivisionLevel *Subdivide(bool bCreateUVs, bool bSmoothPositions, bool bSmoothUVs); // slot 4
    using Mesh::CopyTo;
    /// Copies the mesh content, and between concrete levels also the level counts.
    virtual void CopyTo(SubdivisionLevel *pTarget) const;                                // slot 5
    /// Carries this level's shape up (bDown false) or its strokes down (bDown true).
    virtual void ApplyChanges(bool bDown);                                               // slot 6
    virtual void RecreateUVs(bool bFlag);                                                // slot 7
    /// An extension point for mesh-grid services; does nothing.
    virtual void CheckLatticer(unsigned iValue1, unsigned iValue2) const;                // slot 8
    /// Turns absolute vertex positions into offsets from the positions the level below gives.
    virtual void ConvertToRelative();                                                    // slot 9
    virtual void ConvertToAbsolute();                                                    // slot 10

    kalvex::Geometry *Geometry() const override;

    /// n × n entries (n = 2^L), index x + n × y: the offset of the descendant in cell (x, y),
    /// the Morton code with the bits of x in the even positions and those of y in the odd.
    /// The reference stays valid until the tables are released (a new scene, or the kernel's
    /// memory clean-up). L above 15 raises the shared out-of-memory error.
    static const Store<unsigned int> &QuadIndexTable(unsigned iLevel);
    /// n × n entries, index offset: x + n × y of the cell of that offset.
    static const Store<unsigned int> &InvertedQuadIndexTable(unsigned iLevel);
    /// (n + 1) × (n + 1) entries, index x + (n + 1) × y: 4 × offset + corner of a descendant
    /// corner on grid vertex (x, y): corner 0 of cell (x, y) inside, corner 3 of the cell below
    /// on the top row, corner 1 of the cell to the left on the right column, corner 2 of the
    /// last cell at (n, n).
    static const Store<unsigned int> &QuadVertexIndexTable(unsigned iLevel);

protected:
    /// Builds the virtual bases, when it is the one to build them, as a mesh of the face type.
    explicit SubdivisionLevel(FaceType eType = typeQuad);
};

} // namespace kalvex
