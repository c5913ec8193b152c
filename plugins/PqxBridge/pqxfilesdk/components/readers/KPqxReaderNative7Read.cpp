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
#include "readers/KPqxReferencesSection.h"
#include "scene/KPqxGlobalSettings.h"

namespace pqxsdk_2012_0 {

namespace Steps = KPqxNativeReadSteps;

bool KPqxReaderNative7::Read(KPqxDocument *pDocument)
{
    return Steps::GuardedRead(*this, pDocument, [&] { return Read(pDocument, nullptr); });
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

    KPqxNativeReadFrame lFrame(*this, lData.mFile, pFile, true);
    bool lOk = lFrame.IsOk();
    KPqxFile *lFile = lFrame.GetFile();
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
    if (lOk)
        ResolveDocumentReferences(pDocument, lReferences);
    // A reference to another document's object that no known document holds: the read goes
    // on, and records naming it read as if they named none.
    if (lOk && KPqxReferencesSection::HasUnresolvedExternal(lReferences))
        mError.SetLastErrorID(eDocumentNotSupported);
    KPqxObjectTypeNames lObjectTypes;
    if (lOk)
        lOk = ReadDefinitions(pDocument, lObjectTypes);
    lData.mSuppressProgressSteps = false;
    if (lOk) {
        if (lScene)
            ReadSwitcher(lScene);
        lFile->FieldReadResetPosition();
        lOk = ReadObjects(pDocument, lObjectTypes, &lReferences);
    }
    lData.mSuppressProgressSteps = true;
    if (lScene && lOk)
        MoveProducerCameras(lScene);
    if (lOk && Steps::Option(mIOSettings, Steps::cTextureKey))
        ResolveMediaFileNames(pDocument);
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
    lFrame.RestoreReaderFile();
    if (lOk)
        mManager->EmitPluginsEvent(KPqxEventPostImport(pDocument));
    lData.mScene = nullptr;
    return lOk;
}

void KPqxReaderNative7::StripDocumentNamePrefixes(KPqxDocument *pDocument)
{
    Steps::StripDocumentNamePrefixes(pDocument);
}

} // namespace pqxsdk_2012_0
