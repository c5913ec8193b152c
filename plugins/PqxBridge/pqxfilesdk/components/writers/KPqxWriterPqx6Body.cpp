// The version-6 writer's document body: its sections in their fixed order and the objects
// section with its object writers.
#include "writers/KPqxWriterPqx6.h"

#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxScene.h"
#include "core/documents/KPqxScenePasses.h"
#include "core/memory/KPqxMemory.h"
#include "core/objects/KPqxObject.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "system/KPqxProgress.h"
#include "writers/KPqxWriterPqx6DefinitionList.h"
#include "writers/KPqxWriterPqx7Options.h"

namespace pqxsdk_2012_0 {

namespace {

/// The comment line of 66 dashes under a section's banner.
const char *const cPqx6BodyDashLine = "------------------------------------------------------------------";

/// The option under the writer's path; true when there are no settings or no such option.
bool Pqx6Option(const KPqxIOSettings *pSettings, const char *pName)
{
    return !pSettings || pSettings->GetBoolProp(KPqxPqx7Option(pName).BufferConst(), true);
}

/// The object writers of a scene's objects section, in their order, after the models.
const KPqxWriterPqx6::EObjectList cPqx6SceneLists[] = {
    KPqxWriterPqx6::eGenericNodes,   KPqxWriterPqx6::eContainers,       KPqxWriterPqx6::eSceneInfo,
    KPqxWriterPqx6::ePoses,          KPqxWriterPqx6::eSelectionNodes,   KPqxWriterPqx6::eSelectionSets,
    KPqxWriterPqx6::eMaterials,      KPqxWriterPqx6::eDeformers,        KPqxWriterPqx6::eVideos,
    KPqxWriterPqx6::eTextures,       KPqxWriterPqx6::eCaches,           KPqxWriterPqx6::eImplementations,
    KPqxWriterPqx6::eBindingTables,  KPqxWriterPqx6::eBindingOperators};

/// Those of a plain document, in their order.
const KPqxWriterPqx6::EObjectList cPqx6DocumentLists[] = {
    KPqxWriterPqx6::eSceneInfo,      KPqxWriterPqx6::eMaterials,        KPqxWriterPqx6::eVideos,
    KPqxWriterPqx6::eTextures,       KPqxWriterPqx6::eImplementations,  KPqxWriterPqx6::eBindingTables,
    KPqxWriterPqx6::eBindingOperators, KPqxWriterPqx6::eLayeredTextures, KPqxWriterPqx6::eCollections,
    KPqxWriterPqx6::eThumbnails,     KPqxWriterPqx6::eModels,           KPqxWriterPqx6::eNodeAttributeObjects};

} // namespace

// Writes four comment lines: an empty one, the title, the dashes and another empty one. The title
// goes out as given, so callers put the leading space in it themselves.
void KPqxWriterPqx6::WriteSectionBanner(const char *pTitle)
{
    for (const char *lComment : {"", pTitle, cPqx6BodyDashLine, ""})
        mFile->WriteComment(lComment);
}

// True when the file has recorded an error, with -1 as the file's "no error" value. Whatever the
// file's own error ID, the writer records eOutOfDiskSpace. A missing file counts as no error here,
// so that case has to be caught before any section is written.
bool KPqxWriterPqx6::CheckFileError()
{
    if (!mFile || mFile->GetLastErrorID() == -1)
        return false;
    mError.SetLastErrorID(eOutOfDiskSpace);
    return true;
}

// Runs the sections in file order, with lOk carrying success from one to the next so that a
// failure skips the rest but still reaches the clean-up at the end. False comes back only for a
// null document; a missing file or a file error is recorded in mError instead.
bool KPqxWriterPqx6::WriteDocumentBody(KPqxDocument *pDocument, KPqxFile *pFile)
{
    if (!pDocument) {
        mError.SetLastErrorID(eInvalidDocumentHandle);
        return false;
    }
    // Drops a list left over from an earlier call before making a new one. Flattening records in
    // it each object it moves in from nested documents; WriteConnections reads the list for its
    // "OD" records and RestoreDocuments needs it to undo the move, so it must live until both are
    // done.
    KPqxDelete(mMovedObjects);
    mMovedObjects = KPqxNew<std::vector<MovedObject>>();
    FlattenDocuments(pDocument, *mMovedObjects, true);
    // Kept so that mFile can be put back after a call that writes into the caller's file.
    KPqxFile *lOwnFile = mFile;
    bool lOk = true;
    if (pFile) {
        mFile = pFile;
    } else if (!mFile) {
        mError.SetLastErrorID(eFileNotCreated);
        lOk = false;
    }
    KPqxScene *lScene = KPqxCast<KPqxScene>(pDocument);
    if (lScene) {
        ConnectMaterialsToNodes(lScene);
        ConnectTexturesToNodes(lScene);
    }
    pDocument->CreateVideosForFiles();
    if (lOk)
        lOk = WriteDocumentDescription(pDocument);
    // The reference table is rebuilt for each body and, unlike mMovedObjects, stays allocated
    // after the method returns.
    KPqxDelete(mReferenceTable);
    mReferenceTable = KPqxNew<std::vector<ReferenceEntry>>();
    if (lOk)
        lOk = WriteDocumentReferences(pDocument);
    if (lOk) {
        // One list serves both the definitions and the objects section. It must be filled before
        // the progress total is taken from it, and marked before WriteObjectsSection, which uses
        // the marks to choose what the generic writer handles.
        Version6DefinitionList lList;
        CollectDefinitions(pDocument, lList);
        if (mProgress)
            mProgress->SetTotal(float(lList.mTotal));
        MarkGenericTypes(lList);
        WriteDefinitionsSection(pDocument, lList);
        // Each section only while the file takes what is written.
        lOk = !CheckFileError();
        if (lOk) {
            WriteObjectsSection(pDocument, lList);
            lOk = !CheckFileError();
        }
        if (lOk) {
            WritePassword();
            lOk = !CheckFileError();
        }
        if (lOk) {
            WriteConnections(pDocument);
            lOk = !CheckFileError();
        }
    }
    if (lOk && Pqx6Option(mIOSettings, "Animation")) {
        WriteTakes(pDocument);
        lOk = !CheckFileError();
    }
    // The version 5 settings are read from a scene, so a plain document gets none even with the
    // option on.
    if (lScene && lOk && Pqx6Option(mIOSettings, "Global_Settings")) {
        for (const char *lComment : {"Version 5 settings", cPqx6BodyDashLine, ""})
            mFile->WriteComment(lComment);
        mFile->FieldWriteBegin("Version5");
        mFile->FieldWriteBlockBegin();
        WriteAmbientFogShadows(*lScene);
        WriteTimeSettings(*lScene);
        WriteRendererSettings(*lScene);
        // The result is not needed, since no later step depends on lOk; the call is made to record
        // a file error in mError. The block is closed either way.
        CheckFileError();
        mFile->FieldWriteBlockEnd();
        mFile->FieldWriteEnd();
    }
    // A caller's file is left open in its current section and gets no summary; only the writer's
    // own file has its section closed and, for a scene, the summary added. That also happens after
    // a failed section.
    if (pFile) {
        mFile = lOwnFile;
    } else if (mFile) {
        mFile->ProjectCloseSection();
        if (lScene)
            WriteSummary(*lScene, 0);
    }
    // Reached on every path past the null-document check, including failures, so the nested
    // documents get their objects back whatever was written. The list may be deleted only after
    // this call.
    RestoreDocuments(pDocument, *mMovedObjects);
    KPqxDelete(mMovedObjects);
    mMovedObjects = nullptr;
    return true;
}

// mOutsideObjects is false exactly while this section is being written. Dedicated writers go first
// in a fixed order, then the generic pass picks up the types they leave. The list must already
// have been through MarkGenericTypes.
void KPqxWriterPqx6::WriteObjectsSection(KPqxDocument *pDocument, Version6DefinitionList &pList)
{
    KPqxFile &lFile = *mFile;
    mOutsideObjects = false;
    WriteSectionBanner(" Object properties");
    lFile.FieldWriteBegin("Objects");
    lFile.FieldWriteBlockBegin();
    WriteObjectList(eDocuments, pDocument);
    if (KPqxScene *lScene = KPqxCast<KPqxScene>(pDocument)) {
        WritePluginsParameters(lFile, false);
        if (lScene->GetRootNode())
            WriteObjectList(eSceneModels, pDocument);
        if (Pqx6Option(mIOSettings, "Model")) {
            WriteObjectList(eNodeAttributeObjects, pDocument);
            WriteObjectList(eGeometryWeightedMaps, pDocument);
        }
        for (EObjectList lList : cPqx6SceneLists)
            WriteObjectList(lList, pDocument);
        const bool lCharacters = Pqx6Option(mIOSettings, "Character");
        if (lCharacters) {
            WriteObjectList(eCharacterPoses, pDocument);
            WriteObjectList(eControlSetPlugs, pDocument);
        }
        // Characters are constraints too, so either option brings in this list. With "Character"
        // off and "Constraint" on, for example, constraints are still written but character poses
        // and control set plugs are not.
        if (lCharacters || Pqx6Option(mIOSettings, "Constraint"))
            WriteObjectList(eConstraints, pDocument);
        WriteObjectList(eGlobalSettings, pDocument);
    } else {
        for (EObjectList lList : cPqx6DocumentLists)
            WriteObjectList(lList, pDocument);
    }
    // The objects of types no dedicated writer handles.
    const int lCount = pDocument->RootProperty.GetSrcObjectCountOfClass(KPqxObject::ClassId);
    for (int i = 0; i < lCount; ++i) {
        KPqxObject *lObject = pDocument->RootProperty.GetSrcObjectOfClass(KPqxObject::ClassId, i);
        // Objects with flag 1 set are also left out of the counts by CollectDefinitions and out of
        // the records by WriteConnections; the three tests have to agree.
        if (!lObject || lObject->GetObjectFlags(1))
            continue;
        const KString lType = lObject->GetRuntimeClassId().GetPqxFileTypeName(true);
        const Version6DefinitionList::Entry *lEntry = pList.Find(lType.BufferConst());
        // The header comes last in the test because it writes to the file: a type that is absent
        // or not generic must leave no trace. When it succeeds it has opened a field, which the
        // FieldWriteEnd below closes.
        if (!lEntry || !lEntry->mGeneric || !WriteObjectHeader(lObject, lType.BufferConst()))
            continue;
        lFile.FieldWriteBlockBegin();
        WriteObjectProperties(lObject);
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    mOutsideObjects = true;
}

} // namespace pqxsdk_2012_0
