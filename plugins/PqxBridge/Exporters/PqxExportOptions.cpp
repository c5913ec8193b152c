/*
 * Keeps the state that the exporters of one export share, and cleans up after them. The typed
 * lookups all go through ExporterFor, which creates exporters lazily in one map keyed by node
 * identifier. The default material is also made on demand, so the scene must be set before it is
 * first asked for.
 */
#include "PqxExportOptions.h"

#include "CameraExporter.h"
#include "LayerMeshDataExporter.h"
#include "MaterialExporter.h"
#include "MeshExporter.h"
#include "PtexMaterialExporter.h"
#include "PtexTextureChannelExporter.h"
#include "TextureChannelExporter.h"
#include "TransformExporter.h"

#include "Kernel.h"
#include "Preferences.h"

#include "core/documents/KPqxScene.h"
#include "geometry/KPqxMaterials.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>

namespace kalvex {

PqxExportOptions::PqxExportOptions() : Node(QString(), QString()) {}

PqxExportOptions::~PqxExportOptions()
{
    // Exporters go before the file list is read, so a file that one lists while being destroyed is
    // still removed.
    for (auto &[iID, pExporter] : m_aExporters)
        pExporter.reset();
    m_aExporters.clear();
    // The files must go before the folder, because rmdir leaves a folder that is not empty.
    for (const QString &sFile : std::as_const(m_aTemporaryFiles))
        QFile::remove(sFile);
    m_aTemporaryFiles.clear();
    // Only an empty folder goes; files that no exporter listed keep it.
    QDir().rmdir(TemporaryFolder(false));
}

TransformExporter *PqxExportOptions::TransformExporterFor(const Node *pNode)
{
    // ExporterFor needs the complete exporter type, which is included here while the header only
    // declares it.
    return ExporterFor<TransformExporter>(pNode);
}

CameraExporter *PqxExportOptions::CameraExporterFor(const Node *pNode)
{
    return ExporterFor<CameraExporter>(pNode);
}

MeshExporter *PqxExportOptions::MeshExporterFor(const Node *pNode)
{
    return ExporterFor<MeshExporter>(pNode);
}

LayerMeshDataExporter *PqxExportOptions::LayerMeshDataExporterFor(const Node *pNode)
{
    return ExporterFor<LayerMeshDataExporter>(pNode);
}

MaterialExporter *PqxExportOptions::MaterialExporterFor(const Node *pNode)
{
    return ExporterFor<MaterialExporter>(pNode);
}

PtexMaterialExporter *PqxExportOptions::PtexMaterialExporterFor(const Node *pNode)
{
    // A node has one slot whatever the kind: if it already holds an exporter that does not cast to
    // this kind, the result is null, so callers must check.
    return ExporterFor<PtexMaterialExporter>(pNode);
}

TextureChannelExporter *PqxExportOptions::TextureChannelExporterFor(const Node *pNode)
{
    return ExporterFor<TextureChannelExporter>(pNode);
}

PtexTextureChannelExporter *PqxExportOptions::PtexTextureChannelExporterFor(const Node *pNode)
{
    return ExporterFor<PtexTextureChannelExporter>(pNode);
}

pqxsdk_2012_0::KPqxSurfacePhong *PqxExportOptions::CreateGreyPhong(pqxsdk_2012_0::KPqxScene *pScene, const char *pName)
{
    pqxsdk_2012_0::KPqxSurfacePhong *pPhong = pScene ? pqxsdk_2012_0::KPqxSurfacePhong::Create(pScene, pName) : nullptr;
    if (!pPhong)
        return nullptr;
    pPhong->GetReflectionFactor().Set(0.0);
    pPhong->GetDiffuseColor().Set(pqxsdk_2012_0::pqxDouble3{{0.4, 0.4, 0.4}});
    return pPhong;
}

pqxsdk_2012_0::KPqxSurfacePhong *PqxExportOptions::DefaultMaterial()
{
    // A failed creation leaves the pointer null, so the next call tries again.
    if (!m_pDefaultMaterial)
        m_pDefaultMaterial = CreateGreyPhong(m_pScene, "DefaultGreyMaterial");
    return m_pDefaultMaterial;
}

QString PqxExportOptions::TemporaryFolder(bool bCreate)
{
    const Preferences *pPreferences = Kernel()->Preferences();
    const QString sTemp = pPreferences ? pPreferences->temppath.Value() : QDir::tempPath();
    // Process 1234 and context 56 under /tmp give /tmp/PQX_Export.1234.56, which keeps exports
    // running at the same time apart.
    const QString sFolder = QStringLiteral("%1/PQX_Export.%2.%3")
                                .arg(sTemp)
                                .arg(QCoreApplication::applicationPid())
                                .arg(ID());
    if (bCreate)
        QDir().mkpath(sFolder);
    return sFolder;
}

} // namespace kalvex
