// libFuzzer target of the interchange plug-in's whole import: the bytes are written to a ".pqx"
// file that the plug-in's importer reads into its scene with a load's data, the password
// question answering "cancelled". Every answer is allowed; a crash, a sanitizer report, an
// exception leaving the import, or an SDK object the import leaves behind is a finding.
#include "FuzzHarness.h"

#include "PqxBridge/Exporters/PqxSdkManager.h"
#include "PqxBridge/Importers/PqxImporter.h"

#include "Error.h"
#include "Scene.h"

#include "core/manager/KPqxSdkManager.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-pqx-import-fuzz-%2.pqx"));
    fuzz::RemoveInputFileAtExit();
    kalvex::PqxImporter::SetPasswordPrompt([](const QString &, const QString &, QString &) { return false; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    if (!fuzz::WriteInputFile(pData, iSize))
        return 0;
    pqxsdk_2012_0::KPqxSdkManager *pManager = kalvex::PqxSdkManager();
    if (!pManager)
        return 0;
    const QSet<kalvex::Node *> aBefore = fuzz::ExistingNodes();
    {
        // One import first, so that the settings object every import leaves current is counted.
        static const bool s_bSettled = [] {
            kalvex::PqxImporter cImporter;
            kalvex::Scene::LoadData cData;
            cImporter.Import(fuzz::InputFile(), cData);
            return true;
        }();
        (void)s_bSettled;
    }
    const int iObjects = pManager->GetObjectCount();
    {
        kalvex::PqxImporter cImporter;
        kalvex::Scene::LoadData cData;
        try
        {
            cImporter.Import(fuzz::InputFile(), cData);
        }
        catch (kalvex::Error *pError)
        {
            pError->Discard();
            __builtin_trap();
        }
    }
    if (pManager->GetObjectCount() != iObjects)
        __builtin_trap();
    fuzz::DeleteNodesAfter(aBefore);
    return 0;
}
