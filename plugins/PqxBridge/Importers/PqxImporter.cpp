/*
 * Answers the framework's questions about the format and brings a freshly read SDK scene to the
 * application's conventions. PrepareScene changes the SDK scene in place and has to run before the
 * first object is converted; ConvertScene calls it for that reason.
 */
#include "PqxImporter.h"

#include "PqxImportData.h"

#include "Exporters/PqxFileExtensions.h"

#include "ClassDesc.h"
#include "Kernel.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxFileVersion.h"
#include "geometry/KPqxAxisSystem.h"
#include "geometry/KPqxSystemUnit.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxPoses.h"

#include <QtCore/QCoreApplication>

namespace kalvex {

PqxImporter::PqxImporter()
{
    int iMajor = 0, iMinor = 0, iRevision = 0;
    pqxsdk_2012_0::KPqxSplitFileVersion(pqxsdk_2012_0::cPqxFileFormatVersion, iMajor, iMinor, iRevision);
    Kernel()->Log(QCoreApplication::translate("PqxImporter", "Pqx Import plugin initialized. Pqx SDK Version %1.%2.%3\n")
                      .arg(iMajor)
                      .arg(iMinor)
                      .arg(iRevision));
}

PqxImporter::~PqxImporter() = default;

QString PqxImporter::Extension() const
{
    return QStringLiteral("pqx");
}

QString PqxImporter::Description() const
{
    return QCoreApplication::translate("PqxImporter", "Orvantis Pqx");
}

QVector<FileExtension> PqxImporter::SupportedExtensions() const
{
    QVector<FileExtension> aList;
    // The list is filled through the reference; the readers side selects formats that can be
    // imported.
    PqxFileExtensions(aList, PqxFileSide::readers);
    return aList;
}

void PqxImporter::PrepareScene(PqxImportData &cData)
{
    using namespace pqxsdk_2012_0;
    KPqxScene *pScene = cData.m_pPqxScene;
    if (!pScene)
        return;
    // Import has already noted the source's original up axis in m_bSourceZUp when this runs.
    KPqxAxisSystem(KPqxAxisSystem::eYUp).ConvertScene(pScene);
    KPqxSystemUnit(1.0, 1.0).ConvertScene(pScene, KPqxSystemUnit::DefaultConversionOptions);
    // Axes, units and pivots are settled before the bind poses are rebuilt below, because the new
    // pose has to match the skins in their final state.
    if (KPqxNode *pRoot = pScene->GetRootNode())
        pRoot->ResetPivotsAndConvertAnimation(30.0, false, true, false);
    // The poses read from the file may not match the skins as they are now; the manager
    // builds one that does once none is left.
    for (int i = pScene->GetPoseCount() - 1; i >= 0; --i)
    {
        // Counting down keeps the indices still to visit valid when a destroyed pose leaves the
        // list. With a rest pose at 0 and bind poses at 1 and 2, the loop visits 2, 1, 0; counting
        // up, removing 1 would move the last pose into its place and pass over it.
        KPqxPose *pPose = pScene->GetPose(i);
        if (pPose && pPose->IsBindPose())
            pPose->Destroy(false, false);
    }
    if (KPqxSdkManager *pManager = pScene->GetPqxSdkManager())
        pManager->CompleteBindPoses(pScene);
}

} // namespace kalvex
