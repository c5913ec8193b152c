#pragma once
// The brush operations that mesh edits record and run belong to the brush folder above this
// one: it installs these entry points at load. Each is a plain function pointer; while unset,
// no vertex or sculpt-layer change is stored and a vertex enumeration visits nothing.
// Thread-safety: set during start-up, used on the GUI thread.

class Layer3D;
class XMesh;

namespace kalvex {
class MeshChange;
class VertexEnumerator;
class XGeometry;
} // namespace kalvex

namespace kalvex::detail {

/// The changes of a geometry's sculpt layers that the mesh stores, numbered as the sculpt-layer
/// undo record numbers its kinds.
enum class SculptLayerChange : int
{
    Insert = 2, ///< inserts a new layer after the given one (null: first)
    Select = 8  ///< makes the given layer the active one
};

struct MeshOperationHooks
{
    /// Stores the change's records as one vertex undo step of its mesh and that mesh's active
    /// sculpt-layer level (redo cleared, not executed; bChained: undo continues into the step
    /// before).
    void (*m_pStoreMeshChange)(MeshChange &cChange, bool bChained) = nullptr;
    /// Executes the sculpt-layer change at full transparency as an undoable step and stores it,
    /// the redo history cleared (bChained: undo continues into the step before).
    void (*m_pStoreSculptLayerChange)(XGeometry *pGeometry, SculptLayerChange eChange, Layer3D *pLayer,
                                      bool bChained) = nullptr;
    /// Runs the enumerator on the vertex collection of the face region around the start face.
    void (*m_pEnumerateVertices)(XMesh *pMesh, unsigned iStartFace, VertexEnumerator *pEnumerator) = nullptr;
};

extern constinit MeshOperationHooks s_cMeshOperationHooks;

void StoreMeshChange(MeshChange &cChange, bool bChained);
void StoreSculptLayerChange(XGeometry *pGeometry, SculptLayerChange eChange, Layer3D *pLayer, bool bChained);
void EnumerateMeshVertices(XMesh *pMesh, unsigned iStartFace, VertexEnumerator *pEnumerator);

} // namespace kalvex::detail
