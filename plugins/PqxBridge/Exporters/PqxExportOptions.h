#pragma once
// The context of one interchange export, handed to every exporter of the export.

#include "NodeExporter.h"

#include "ClassDesc.h"
#include "Node.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <map>
#include <memory>

namespace pqxsdk_2012_0 {
class KPqxScene;
class KPqxSurfacePhong;
} // namespace pqxsdk_2012_0

namespace kalvex {

/// Lives for one `PqxExporter::Export`: the SDK scene being built (not owned), the absolute
/// export path, the temporary files to remove at the end, the problem flag, one exporter per
/// application node (owned) and the default material. Ending it deletes the exporters in
/// ascending node identifier order, removes the listed temporary files and then the export's
/// temporary folder when nothing else is left in it; what cannot be removed stays, silently.
/// Thread-safety: used inside one export on the GUI thread.
class CameraExporter;
class LayerMeshDataExporter;
class MaterialExporter;
class MeshExporter;
class PtexMaterialExporter;
class PtexTextureChannelExporter;
class TextureChannelExporter;
class TransformExporter;

class PqxExportOptions : public Node
{
    KALVEX_DECLARE_CLASS(PqxExportOptions)

public:
    PqxExportOptions();
    ~PqxExportOptions() override;

    /// The node's exporter of the kind, made on first use and kept under the node's identifier.
    /// An exporter of another kind already kept for the node gives null and stays.
    template <class Kind>
    Kind *ExporterFor(const Node *pNode);
    TransformExporter *TransformExporterFor(const Node *pNode);
    CameraExporter *CameraExporterFor(const Node *pNode);
    MeshExporter *MeshExporterFor(const Node *pNode);
    LayerMeshDataExporter *LayerMeshDataExporterFor(const Node *pNode);
    MaterialExporter *MaterialExporterFor(const Node *pNode);
    PtexMaterialExporter *PtexMaterialExporterFor(const Node *pNode);
    TextureChannelExporter *TextureChannelExporterFor(const Node *pNode);
    /// Raises the `Error` of `PtexTextureChannelExporter`'s construction.
    PtexTextureChannelExporter *PtexTextureChannelExporterFor(const Node *pNode);

    /// The Phong material "DefaultGreyMaterial" of this export (diffuse 0.4 grey, no
    /// reflection), made in the scene on the first call.
    pqxsdk_2012_0::KPqxSurfacePhong *DefaultMaterial();
    /// A new Phong of the default material's values under the name in the scene, or null.
    static pqxsdk_2012_0::KPqxSurfacePhong *CreateGreyPhong(pqxsdk_2012_0::KPqxScene *pScene, const char *pName);
    /// "<temppath>/PQX_Export.<process id>.<context identifier>"; the folder and its missing
    /// parents are made when bCreate is true.
    QString TemporaryFolder(bool bCreate);

    pqxsdk_2012_0::KPqxScene *m_pScene = nullptr;
    QString m_sExportPath;
    /// Removed when the context ends.
    QStringList m_aTemporaryFiles;
    /// Set by any exporter when something could not be exported as asked.
    bool m_bProblems = false;

private:
    std::map<int, std::unique_ptr<NodeExporter>> m_aExporters;
    pqxsdk_2012_0::KPqxSurfacePhong *m_pDefaultMaterial = nullptr;
};

template <class Kind>
Kind *PqxExportOptions::ExporterFor(const Node *pNode)
{
    if (!pNode)
        return nullptr;
    const auto it = m_aExporters.find(pNode->ID());
    if (it != m_aExporters.end())
        return dynamic_cast<Kind *>(it->second.get());
    auto pExporter = std::make_unique<Kind>();
    Kind *pResult = pExporter.get();
    m_aExporters.emplace(pNode->ID(), std::move(pExporter));
    return pResult;
}

} // namespace kalvex
