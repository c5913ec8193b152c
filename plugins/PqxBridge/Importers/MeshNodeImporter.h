#pragma once
// The importer of a node holding a mesh of an imported scene.

#include "SdkClassImporter.h"

#include "scene/KPqxNode.h"

namespace kalvex {

class Geometry;

/// Turns a node holding a mesh into a transformation with the geometry below it.
class MeshNodeImporter : public SdkClassImporter<pqxsdk_2012_0::KPqxNode>
{
public:
    /// A new transformation at the node's global placement holding a geometry whose one level
    /// is the node's converted mesh, both named after the node; the mesh's blend-shape channels,
    /// its skins (while joints are imported) and the node's first material (while materials are
    /// imported) come along. Null for a node without a mesh, for a mesh another node imported
    /// before (reported as an instance) and for a mesh that does not convert.
    Node *Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData) override;
    /// Gives the geometry the node's first material and puts that material in the scene, once
    /// however many geometries use it. Nothing without a material or when it does not convert.
    static void ImportMaterial(pqxsdk_2012_0::KPqxNode &cNode, Geometry &cGeometry, PqxImportData &cData);
};

} // namespace kalvex
