#pragma once
// The mesh exporter as the self-test drives it: a material of the test's choosing and the
// conversion of a mesh below any SDK node.

#include "Exporters/MeshExporter.h"

namespace kalvex {

/// Exports every mesh with `m_pMaterial` (not owned; null exports without material).
class TestMeshExporter : public MeshExporter
{
public:
    Material *MeshMaterial(const Mesh &) override { return m_pMaterial; }

    /// `BuildMesh` of the mesh into the options' scene, made the attribute of the parent node;
    /// null when it fails.
    pqxsdk_2012_0::KPqxMesh *ConvertMesh(const Mesh &cMesh, PqxExportOptions &cOptions,
                                         pqxsdk_2012_0::KPqxNode &cParent)
    {
        return BuildMesh(cMesh, cOptions, cParent);
    }

    Material *m_pMaterial = nullptr;
};

} // namespace kalvex
