// The version-7 reader's top-level read: the guarded entry, then the file's sections handed in
// a fixed order to the section readers, the scene passes and fix-ups, the media folder and the
// events around it all.
#include "readers/KPqxReaderNative7.h"

#include "core/documents/KPqxScene.h"
#include "core/documents/KPqxScenePasses.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "readers/KPqxDocumentReferenceMap.h"
#include "readers/KPqxImportEvents.h"
#include "readers/KPqxNativeReadGuard.h"
#include "readers/KPqxNativeReadSteps.h"
#include "scene/KPqxGlobalSettings.h"

namespace pqxsdk_2012_0 {

namespace Steps = KPqxNativeReadSteps;

bool KPqxReaderNative7::Read(KPqxDocument *pDocument)
{
    if (!pDocument) {
        mError.SetLastErrorID(Steps::cNullDocumentCode);
        return false;
    }
    const KPqxNativeReadGuard lGuard;
    KPqxScene *lScene = KPqxCast<KPqxScene>(pDocument);
    if (lScene)
        CallPreImportPlugins(lScene);
    const bool lResult = Read(pDocument, nullptr);
    if (lScene)
        CallPostImportPlugins(lScene);
    return lResult;
}

bool KPqxReaderNative7::Read(KPqxDocument *pDocument, KPqxFile *pFile)
{
    if (!pDocument) {
        mError.SetLastErrorID(Steps::cNullDocumentCode);
        return false;
    }
    if (!mData) {
        mError.SetLastErrorID(eUnidentifiedError);
        return false;
    }
    const KPqxNativeReadGuard lGuard;
    KPqxReaderNative7Data &lData = *mData;
    KPqxScene *lScene = KPqxCast<KPqxScene>(pDocument);
    lData.mScene = lScene;
    mManager->EmitPluginsEvent(KPqxEventPreImport(pDocument));

    lData.ClearClassTemplates();
    lData.mObjectsById.clear();
    lData.mIdsByObject.clear();
    lData.mObjectAuxMap.clear();

    KPqxFile *lOwn = lData.mFile;
    bool lOk = true;
    if (pFile)
        lData.mFile = pFile;
    else if (!lData.mFile) {
        mError.SetLastErrorID(eFileNotOpened);
        lOk = false;
    }
    KPqxFile *lFile = lData.mFile;
    KPqxXRefManager *lPreviousXRef = lFile ? lFile->GetXRefManager() : nullptr;
    if (lFile)
        lFile->SetXRefManager(mManager->GetXRefManager());
    if (lOk && !Steps::OpenOrRewindMainSection(*lFile, !pFile)) {
        mError.SetLastErrorID(eFileCorrupted);
        lOk = false;
    }
    if (lOk && !pFile && !Steps::CheckPassword(*lFile, mIOSettings)) {
        mError.SetLastErrorID(eWrongPassword);
        lOk = false;
    }
    // The document is emptied only for a file that can be read: a caller may retry a wrong
    // password without losing what the document holds.
    if (lOk) {
        if (lScene)
            lScene->Clear();
        lData.mObjectTable.Clear();
        if (lData.mHeaderSceneInfo) {
            pDocument->SetDocumentInfo(lData.mHeaderSceneInfo);
            lData.mHeaderSceneInfo = nullptr;
        }
    }

    if (lScene && lOk && lFile->FieldReadBegin("GlobalSettings")) {
        if (lFile->FieldHasBlock()) {
            if (lFile->FieldReadBlockBegin())
                ReadObjectProperties(lScene->GetGlobalSettings());
            lFile->FieldReadBlockEnd();
        }
        lFile->FieldReadEnd();
    }
    if (lOk)
        lOk = ReadDocuments(pDocument);
    KPqxDocumentReferenceMap lReferences;
    if (lOk)
        lOk = ReadReferences(pDocument, lReferences);
    KPqxObjectTypeNames lObjectTypes;
    if (lOk)
        lOk = ReadDefinitions(pDocument, lObjectTypes);
    lData.mSuppressProgressSteps = false;
    if (lOk) {
        if (lScene)
            ReadCameraSwitcher(lScene);
        lFile->FieldReadResetPosition();
        lOk = ReadObjects(pDocument, lObjectTypes, &lReferences);
    }
    lData.mSuppressProgressSteps = true;
    if (lScene && lOk)
        MoveProducerCameras(lScene);
    if (lOk && Steps::Option(mIOSettings, Steps::cTextureKey))
        ResolveMediaFileNames();
    if (lScene && lOk && Steps::Option(mIOSettings, Steps::cGlobalSettingsKey))
        ReadVersion5Settings(lScene);
    if (lOk)
        ReadConnections(pDocument);
    if (Steps::Option(mIOSettings, Steps::cAnimationKey) && lData.mTakeInfo.GetCount() > 0) {
        lOk = lOk && ReadTakes(pDocument);
        if (lScene && lOk)
            SetCurveNodeKinds(lScene);
    }
    if (lOk)
        lOk = ReadEmbedding(pDocument);
    if (lScene && lOk) {
        ResolveTextureIndices(lScene);
        FixSkeletonInheritType(lScene->GetRootNode());
        RemapCameraSwitcherIndices(lScene);
        RebuildTrimSurfaceRegions(lScene);
        if (Steps::Option(mIOSettings, Steps::cShapeKey))
            ExpandShapes(lScene);
        FixLayeredTextureAlphas(lScene);
    }
    if (lOk) {
        Steps::SetEmbeddedUrl(*pDocument, *mManager, Steps::FindMediaFolder(*lFile, mIOSettings));
        StripDocumentNamePrefixes(pDocument);
    }
    if (pFile)
        lData.mFile = lOwn;
    if (lOk)
        mManager->EmitPluginsEvent(KPqxEventPostImport(pDocument));

    lData.mScene = nullptr;
    if (lFile)
        lFile->SetXRefManager(lPreviousXRef);
    return lOk;
}

void KPqxReaderNative7::StripDocumentNamePrefixes(KPqxDocument *pDocument)
{
    Steps::StripDocumentNamePrefixes(pDocument);
}

} // namespace pqxsdk_2012_0
