#pragma once
// The blend shape channel of one sculpt layer on one exported mesh level.

#include "NodeExporter.h"

namespace kalvex {

class Mesh;

/// Turns a layer's data on a level into a blend shape channel "<layer>Channel" with one target
/// shape "<layer>Shape" at full weight 100: the exported control points of the level with this
/// layer alone added at full strength (position + mask × offset where the layer moves a vertex,
/// the position elsewhere). The level's sculpt layers are hidden while this runs, so the
/// positions are the level without any layer. The caller sets the level before each export.
/// Thread-safety: used inside one export on the GUI thread.
class LayerMeshDataExporter : public NodeExporter
{
public:
    /// The channel for a `LayerMeshData` once the level is set and its mesh exporter has made
    /// the SDK mesh; null otherwise.
    pqxsdk_2012_0::KPqxObject *DoExport(Node *pNode, PqxExportOptions *pContext) override;

    /// The mesh level being exported; null when made.
    const Mesh *m_pLevel = nullptr;
};

} // namespace kalvex
