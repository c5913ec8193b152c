/*
 * Turns the list of meshes into an SDK scene and has the SDK write that scene to a file. The
 * caller sets the count, then the entries, then calls Export, which creates the scene and a
 * context, lets ExportScene fill them with meshes, cameras and the axis pass, and hands the scene
 * to a writer. Trouble on the way is collected in the context's m_bProblems flag, which leads to
 * one message at the end. The SDK manager and its I/O settings are shared with later exports.
 */
#include "PqxExporter.h"

#include "CameraExporter.h"
#include "MeshExporter.h"
#include "PqxExportOptions.h"
#include "PqxExportPreferences.h"
#include "PqxFileExtensions.h"
#include "PqxSdkManager.h"
#include "PqxSendlinkAxisPass.h"

#include "PqxSdkHolders.h"

#include "Camera.h"
#include "ClassDesc.h"
#include "Error.h"
#include "Kernel.h"
#include "Mesh.h"
#include "Scene.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/string/KString.h"
#include "fileio/KPqxExporter.h"
#include "fileio/KPqxIOPluginRegistry.h"
#include "fileio/KPqxIOSettings.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

#include <memory>

namespace kalvex {

namespace {

[[noreturn]] void ThrowCantExport()
{
    // The error is thrown as a pointer to a heap object, so a handler has to catch Error * and
    // discard it, as Export does around the writing.
    throw new Error(QCoreApplication::translate("PqxExporter", "Can't export"), Error::ecGeneral,
                    "PqxExporter::Export", __FILE__, __LINE__);
}

/// The four views every scene has; they are the application's own and never exported.
bool IsStandardView(const QString &sName)
{
    // The comparison is by name alone and minds letter case: a camera named "front" is exported,
    // one named "Front" is not.
    return sName == QLatin1String("Perspective") || sName == QLatin1String("Top") || sName == QLatin1String("Side") ||
           sName == QLatin1String("Front");
}

void WriterFailed(PqxExportOptions &cContext, const QString &sName)
{
    Kernel()->Log(QCoreApplication::translate("PqxExporter", "PQX writer failed to write to: %1\n").arg(sName));
    cContext.m_bProblems = true;
}

} // namespace

PqxExporter::PqxExporter() = default;
PqxExporter::~PqxExporter() = default;

QString PqxExporter::Extension()
{
    return QStringLiteral("pqx");
}

QString PqxExporter::Description()
{
    return QCoreApplication::translate("PqxExporter", "Orvantis Pqx");
}

QList<FileExtension> PqxExporter::SupportedExtensions()
{
    QList<FileExtension> aList;
    PqxFileExtensions(aList);
    return aList;
}

void PqxExporter::SetMeshCount(unsigned iCount)
{
    // Going from 2 to 3 leaves three null entries, so SetMesh has to be called again for each
    // mesh; going from 3 to 2 keeps the first two. An equal count also keeps the entries.
    if (iCount > m_aMeshes.ItemCount())
    {
        if (!m_aMeshes.SetItemCount(iCount, false))
        {
            // With the count at 0, later SetMesh calls fall outside the list and do nothing, and
            // ExportScene finds no mesh.
            m_aMeshes.SetItemCount(0);
            return;
        }
        for (unsigned i = 0; i < iCount; ++i)
            m_aMeshes[i] = nullptr;
        return;
    }
    m_aMeshes.SetItemCount(iCount);
}

void PqxExporter::SetMesh(unsigned iIndex, const Mesh *pMesh)
{
    if (iIndex < m_aMeshes.ItemCount())
        m_aMeshes[iIndex] = pMesh;
}

void PqxExporter::ExportScene(PqxExportOptions &cContext)
{
    for (unsigned i = 0; i < m_aMeshes.ItemCount(); ++i)
    {
        Mesh *pMesh = const_cast<Mesh *>(m_aMeshes[i]);
        if (!pMesh)
            continue;
        MeshExporter *pExporter = cContext.MeshExporterFor(pMesh);
        // One mesh that fails, or has no exporter, does not stop the others; the failure is logged
        // below and only raises the flag.
        if (pExporter && pExporter->Export(pMesh, &cContext))
            continue;
        Kernel()->Log(QCoreApplication::translate("PqxExporter", "\nError: Fail to export mesh: %1 - %2.\n")
                          .arg(pMesh->RuntimeClass()->DisplayName(), pMesh->Name()));
        cContext.m_bProblems = true;
    }

    if (PqxExportPreferences::ExportCameras())
    {
        // The count is read again at each step: an exporter may change the scene's cameras.
        for (unsigned i = 0;; ++i)
        {
            Scene *pScene = Kernel()->Scene();
            if (!pScene || i >= pScene->CameraCount())
                break;
            Camera *pCamera = pScene->Camera(i);
            if (!pCamera || IsStandardView(pCamera->Name()))
                continue;
            if (CameraExporter *pExporter = cContext.CameraExporterFor(pCamera))
                pExporter->Export(pCamera, &cContext);
        }
    }

    // Has to come last, since it converts the scene that the loops above have filled.
    RunSendlinkAxisPass(m_aMeshes, cContext);
}

int PqxExporter::ExportWriter(const pqxsdk_2012_0::KPqxIOPluginRegistry &cRegistry)
{
    // The setting is read at each export, so a change takes effect without a new exporter. The
    // ASCII search itself falls back to the same "PQX" lookup when no description matches.
    return PqxExportPreferences::ExportAscii() ? FindAsciiWriter(cRegistry) : cRegistry.WriterIdForExtension("PQX");
}

int PqxExporter::FindAsciiWriter(const pqxsdk_2012_0::KPqxIOPluginRegistry &cRegistry)
{
    return FindAsciiWriterIn(cRegistry);
}

void PqxExporter::Export(const QString &sFileName, const QString &)
{
    pqxsdk_2012_0::KPqxSdkManager *pManager = PqxSdkManager();
    // This check and the next one stand outside the try block below, so without a manager or a
    // scene the error does reach the caller. The same goes for an exception that leaves
    // ExportScene.
    if (!pManager)
        ThrowCantExport();
    PqxSceneHolder pScene(pqxsdk_2012_0::KPqxScene::Create(pManager, ""));
    if (!pScene)
        ThrowCantExport();
    // A name beginning with "//" is an absolute path here, kept as it is.
    const QString sName = sFileName;
    Kernel()->Log(QCoreApplication::translate("PqxExporter", "Exporting PQX file %1\n").arg(sName));

    // Declared after the scene: the context, and the exporters it owns, end first.
    std::unique_ptr<PqxExportOptions> pContext(static_cast<PqxExportOptions *>(PqxExportOptions::CreateInstances(1)));
    pContext->m_pScene = pScene.get();
    // The exporters get the absolute path to derive their own file locations from, while the SDK
    // writer below gets the name as the caller gave it.
    pContext->m_sExportPath = QDir(sName).absolutePath();
    ExportScene(*pContext);

    {
        PqxObjectHolder<pqxsdk_2012_0::KPqxExporter> pWriter(pqxsdk_2012_0::KPqxExporter::Create(pManager, ""));
        try
        {
            pqxsdk_2012_0::KPqxIOPluginRegistry *pRegistry = pManager->GetIOPluginRegistry();
            pqxsdk_2012_0::KPqxIOSettings *pSettings = pManager->GetIOSettings();
            // From here on ThrowCantExport only jumps to the handler below, which turns the error
            // into a log line and the problem flag.
            if (!pWriter || !pRegistry || !pSettings)
                ThrowCantExport();
            const int iWriter = ExportWriter(*pRegistry);
            // Set on every export, on or off, because the settings object belongs to the shared
            // manager and would otherwise keep the value of the previous export. It must precede
            // Initialize, which receives these settings.
            pSettings->SetBoolProp("Export|AdvOptGrp|Pqx|EMBEDDED", PqxExportPreferences::EmbedTextures());
            if (!pWriter->Initialize(sName.toUtf8().constData(), iWriter, pSettings))
                ThrowCantExport();
            const pqxsdk_2012_0::KString sVersion =
                pSettings->GetEnumProp("Export|AdvOptGrp|Pqx|ExportFileVersion", pqxsdk_2012_0::KString(""));
            if (!pWriter->SetFileExportVersion(sVersion, 0))
                ThrowCantExport();
            if (!pWriter->Export(pScene.get(), false))
                ThrowCantExport();
        }
        catch (Error *pError)
        {
            pError->Discard();
            WriterFailed(*pContext, sName);
        }
        catch (...)
        {
            WriterFailed(*pContext, sName);
        }
        // Covers failed meshes and channels as well as a failed write, so the message can also
        // appear when the file was written.
        if (pContext->m_bProblems)
            Kernel()->HUDMessageShow(
                QCoreApplication::translate("PqxExporter", "Problems were encountered during PQX export. <p>For more "
                                                           "information, select <b>Log</b> under the <b>Windows</b> menu."),
                Kernel::hmMessage);
    }
    // The writer's holder has ended with the block above, so the order is writer, context, scene.
    pContext.reset();
}

} // namespace kalvex
