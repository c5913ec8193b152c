#include "PqxExportOptions.h"

#include "CameraExporter.h"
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
    for (auto &[iID, pExporter] : m_aExporters)
        pExporter.reset();
    m_aExporters.clear();
    for (const QString &sFile : std::as_const(m_aTemporaryFiles))
        QFile::remove(sFile);
    m_aTemporaryFiles.clear();
    // Only an empty folder goes; files that no exporter listed keep it.
    QDir().rmdir(TemporaryFolder(false));
}

TransformExporter *PqxExportOptions::TransformExporterFor(const Node *pNode)
{
    return ExporterFor<TransformExporter>(pNode);
}

CameraExporter *PqxExportOptions::CameraExporterFor(const Node *pNode)
{
    return ExporterFor<CameraExporter>(pNode);
}

pqxsdk_2012_0::KPqxSurfacePhong *PqxExportOptions::DefaultMaterial()
{
    if (m_pDefaultMaterial)
        return m_pDefaultMaterial;
    m_pDefaultMaterial = pqxsdk_2012_0::KPqxSurfacePhong::Create(m_pScene, "DefaultGreyMaterial");
    if (!m_pDefaultMaterial)
        return nullptr;
    m_pDefaultMaterial->GetReflectionFactor().Set(0.0);
    m_pDefaultMaterial->GetDiffuseColor().Set(pqxsdk_2012_0::pqxDouble3{{0.4, 0.4, 0.4}});
    return m_pDefaultMaterial;
}

QString PqxExportOptions::TemporaryFolder(bool bCreate)
{
    const Preferences *pPreferences = Kernel()->Preferences();
    const QString sTemp = pPreferences ? pPreferences->temppath.Value() : QDir::tempPath();
    const QString sFolder = QStringLiteral("%1/PQX_Export.%2.%3")
                                .arg(sTemp)
                                .arg(QCoreApplication::applicationPid())
                                .arg(ID());
    if (bCreate)
        QDir().mkpath(sFolder);
    return sFolder;
}

} // namespace kalvex
