/*
 * Holds the steps that do not depend on one file layout and leaves file handling, scene
 * preparation and the scene content to derived writers. ExportAround brackets a caller-supplied
 * body: plug-in events lie outermost, then PreprocessScene and PostprocessScene, with the plug-in
 * scene hooks innermost. WritePluginsParameters relies on the virtual WriteObjectProperties to
 * fill the block it opens. Failures are recorded in the shared mError, which CloseSafeSaved later
 * consults to decide whether the written file replaces the final one.
 */
#include "writers/KPqxWriter.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxArray.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOPluginRegistry.h"
#include "scene/KPqxNode.h"
#include "system/KPqxExportEvents.h"
#include "system/KPqxPlugin.h"
#include "writers/KPqxWriterFileSafeSave.h"

#include <cstdint>
#include <cstring>

namespace pqxsdk_2012_0 {

// The order must follow EError, since the codes index this table: code 4, eInvalidDocumentHandle,
// picks "Invalid Document Handle". An enumerator added without its text would leave a null pointer
// at the end of the array.
const char *const KPqxWriter::cErrorTexts[eErrorCount] = {"File is corrupted",
                                                          "File not opened",
                                                          "File not created",
                                                          "Out of disk space",
                                                          "Invalid Document Handle",
                                                          "Unsupported Document Type",
                                                          "Unidentified error",
                                                          "Out of memory resources for embedding textures"};

KPqxWriter::KPqxWriter(KPqxSdkManager &pManager, int pId)
    : mManager(&pManager), mError(cErrorTexts, eErrorCount), mWriterId(pId)
{
}

KPqxWriter::~KPqxWriter() = default;

bool KPqxWriter::WriteObjectProperties(KPqxObject *)
{
    // WritePluginsParameters calls this between opening and closing a block, so a writer that does
    // not override it leaves that block without properties.
    return true;
}

KPqxNode *KPqxWriter::FindSelectedTopNode(KPqxScene *pScene)
{
    KPqxNode *lNode = pScene ? pScene->GetRootNode() : nullptr;
    // The root itself is never tested for selection, only the nodes below it. With a root holding
    // only A and A holding only a selected B, the answer is B; if A had two children, the loop
    // would end and the answer would be null.
    while (lNode && lNode->GetChildCount() == 1) {
        lNode = lNode->GetChild(0);
        if (lNode && lNode->GetSelected())
            return lNode;
    }
    return nullptr;
}

bool KPqxWriter::CheckNodeNames(KPqxNode *pNode, KString &ioReport)
{
    if (!pNode)
        return true;
    bool lClean = true;
    const char *lName = pNode->GetName();
    // Only these three characters count; a carriage return passes, and so does a node without a
    // name.
    if (lName && std::strpbrk(lName, " \t\n")) {
        ioReport += "\n    ";
        ioReport += lName;
        lClean = false;
    }
    // The recursive call stands left of the && on purpose: with the operands swapped, the first
    // bad name would short-circuit the rest and their names would be missing from the report.
    for (int i = 0; i < pNode->GetChildCount(); ++i)
        lClean = CheckNodeNames(pNode->GetChild(i), ioReport) && lClean;
    return lClean;
}

KPqxIOSettings *KPqxWriter::GetIOSettings()
{
    return mIOSettings;
}

void KPqxWriter::SetIOSettings(KPqxIOSettings *pSettings)
{
    mIOSettings = pSettings;
}

void KPqxWriter::SetProgress(KPqxProgress *) {}

bool KPqxWriter::SetFileExportVersion(const KString &pVersion)
{
    mExportVersion = pVersion;
    return true;
}

bool KPqxWriter::CloseSafeSaved(KPqxFile *&ioFile, KString &ioFinalName)
{
    return KPqxCloseSafeSaveFile(ioFile, ioFinalName, mError);
}

bool KPqxWriter::IsBuiltInFormat() const
{
    const KPqxIOPluginRegistry *lRegistry = mManager->GetIOPluginRegistry();
    // Without a registry the format counts as not built in.
    return lRegistry && lRegistry->IsBuiltInWriter(mWriterId);
}

namespace {

/// Calls the scene hook of every plug-in of the manager, in list order.
void PqxCallPluginsWriteHook(KPqxSdkManager &pManager, KPqxScene *pScene, bool (KPqxPlugin::*pHook)(KPqxScene *))
{
    KPqxArray<KPqxPlugin *> lPlugins;
    pManager.GetPlugins(lPlugins);
    // The hooks' answers are dropped, so a plug-in that returns false stops neither the plug-ins
    // after it nor the export.
    for (int i = 0; i < lPlugins.GetCount(); ++i)
        (lPlugins[i]->*pHook)(pScene);
}

} // namespace

void KPqxWriter::PluginsWriteBegin(KPqxScene *pScene)
{
    PqxCallPluginsWriteHook(*mManager, pScene, &KPqxPlugin::WriteBegin);
}

void KPqxWriter::PluginsWriteEnd(KPqxScene *pScene)
{
    PqxCallPluginsWriteHook(*mManager, pScene, &KPqxPlugin::WriteEnd);
}

KPqxScene *KPqxWriter::SceneToWrite(KPqxDocument *pDocument)
{
    if (!pDocument) {
        mError.SetLastErrorID(eInvalidDocumentHandle);
        return nullptr;
    }
    KPqxScene *lScene = KPqxCast<KPqxScene>(pDocument);
    // The cast gives null for a document of another kind, so the caller gets the same null as for
    // a missing document and must read the error code to tell them apart.
    if (!lScene)
        mError.SetLastErrorID(eUnsupportedDocumentType);
    return lScene;
}

bool KPqxWriter::ExportAround(KPqxDocument &pDocument, const std::function<bool()> &pBody)
{
    KPqxScene *lScene = KPqxCast<KPqxScene>(&pDocument);
    KPqxSdkManager *lManager = pDocument.GetPqxSdkManager();
    if (!lManager)
        lManager = mManager;
    // The events are sent for any document; the steps that need a scene are skipped when the cast
    // above gave null.
    lManager->EmitPluginsEvent(KPqxEventPreExport(&pDocument));
    if (lScene) {
        PreprocessScene(*lScene);
        PluginsWriteBegin(lScene);
    }
    // The answer is kept rather than returned at once, so the hooks, the scene's restoring and the
    // post-export event also run after a body that answered false.
    const bool lResult = pBody();
    if (lScene) {
        PluginsWriteEnd(lScene);
        PostprocessScene(*lScene);
    }
    lManager->EmitPluginsEvent(KPqxEventPostExport(&pDocument));
    return lResult;
}

void KPqxWriter::WritePluginsParameters(KPqxFile &pFile, bool pWriteObjectId)
{
    KPqxArray<KPqxPlugin *> lPlugins;
    mManager->GetPlugins(lPlugins);
    for (int i = 0; i < lPlugins.GetCount(); ++i) {
        KPqxPlugin *lPlugin = lPlugins[i];
        const KPqxPluginDefinition &lDefinition = lPlugin->GetDefinition();
        // A plug-in named "Foo" gets an object called "Foo Parameters"; a null name is treated as
        // empty and gives " Parameters".
        KString lName = lDefinition.mName ? lDefinition.mName : "";
        lName += " Parameters";
        KPqxObject *lParameters = KPqxObject::Create(mManager, lName.BufferConst());
        // Skipping here, before the field is begun, leaves no half-written entry in the file.
        if (!lParameters)
            continue;
        // The plug-in has to fill the object before WriteObjectProperties below reads it.
        lPlugin->WriteParameters(lParameters);
        pFile.FieldWriteBegin("PluginParameters");
        // The identity is the object's memory address, so it differs between runs and cannot serve
        // as a lasting key.
        if (pWriteObjectId)
            pFile.FieldWriteLong(int64_t(reinterpret_cast<uintptr_t>(lParameters)));
        pFile.FieldWriteString(lDefinition.mName ? lDefinition.mName : "");
        pFile.FieldWriteString(lDefinition.mVersion ? lDefinition.mVersion : "");
        pFile.FieldWriteBlockBegin();
        WriteObjectProperties(lParameters);
        pFile.FieldWriteBlockEnd();
        pFile.FieldWriteEnd();
        // The object exists for this one entry only and may go once its block is written.
        lParameters->Destroy(false, false);
    }
}

} // namespace pqxsdk_2012_0
