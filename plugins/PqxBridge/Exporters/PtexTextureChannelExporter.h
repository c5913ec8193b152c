#pragma once
// The texture channel exporter of meshes painted per face: textures per mesh, and the ".ptx"
// files the per-face paint-layer exporter writes for them.

#include "TextureChannelExporterBase.h"

#include "FileExtension.h"

#include <QtCore/QList>

#include <map>

namespace kalvex {

class Mesh;

/// Keeps a channel's SDK textures per mesh, because each mesh painted per face becomes an SDK
/// material of its own, and has every paint layer or flattened pool written as
/// "<geometry>_<material>_<pool>.ptx" by the registered paint-layer exporter that lists the
/// extension "ptx". The files go to the export's temporary folder while textures are embedded,
/// else to the folder "<export path>-files". Thread-safety: used inside one export on the GUI
/// thread.
class PtexTextureChannelExporter : public TextureChannelExporterBase
{
public:
    /// Finds the paint-layer exporter class: of the registered classes listing "ptx", the one
    /// met last in the registry's walk. Raises an `Error` "Cannot find ptex export plugin" when
    /// there is none.
    PtexTextureChannelExporter();

    /// The class whose instances write the files.
    const ClassDesc *PtexExporterClass() const { return m_pPtexClass; }
    /// The mesh whose textures are now exported.
    void SetCurrentMesh(const Mesh *pMesh) { m_pCurrentMesh = pMesh; }
    const Mesh *CurrentMesh() const { return m_pCurrentMesh; }

    /// The texture of the first output name of the current mesh, exporting the channel first
    /// when the mesh has no entry yet; null without a node or a current mesh.
    pqxsdk_2012_0::KPqxObject *Export(Node *pChannel, PqxExportOptions *pContext) override;
    pqxsdk_2012_0::KPqxTexture *Texture(const QString &sOutputName) override;
    /// Does nothing without a current mesh.
    void SetTexture(const QString &sOutputName, pqxsdk_2012_0::KPqxTexture *pTexture) override;
    /// "<geometry>_<material>_<output name>".
    QString TextureName(TexturePool *pChannel, const QString &sOutputName) override;
    /// Writes the pool through an instance of the paint-layer exporter class and gives a file
    /// texture for the file with the UV set "uvSet1". A flattened pool is first copied into a
    /// new layer of a temporary material of the mesh material's class, which the geometry
    /// shows while the file is written; its own material is back on every way out. Null
    /// without a material on the mesh or a channel of that name in the temporary material; an
    /// exporter that fails is logged, sets the problem flag and gives null.
    pqxsdk_2012_0::KPqxFileTexture *ExportPoolTexture(TexturePool *pChannel, TexturePool *pPool,
                                                      PqxExportOptions &cContext) override;

    /// The index, among the extensions, of the last one of the format; -1 when none is.
    static int FormatIndex(const QList<FileExtension> &aExtensions, int iFormat);

private:
    const ClassDesc *m_pPtexClass = nullptr;
    std::map<const Mesh *, std::map<QString, pqxsdk_2012_0::KPqxTexture *>> m_aTextures;
    const Mesh *m_pCurrentMesh = nullptr;
};

} // namespace kalvex
