// The version-6 reader's top-level read: the guarded entry, then the file's sections handed in
// a fixed order to the section readers, the scene passes and fix-ups, the media folder and the
// events around it all. The whole read runs under the "C" numeric locale, also when called
// directly.
#include "readers/KPqxReaderNative6.h"

#include "core/documents/KPqxScene.h"
#include "core/documents/KPqxScenePasses.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "geometryconversion/KPqxTextureLayerConverter.h"
#include "readers/KPqxDocumentReferenceMap.h"
#include "readers/KPqxImportEvents.h"
#include "readers/KPqxNativeReadGuard.h"
#include "readers/KPqxNativeReadSteps.h"
#include "readers/KPqxReferencesSection.h"
#include "system/KPqxRenamingStrategy.h"

namespace pqxsdk_2012_0 {

namespace Steps = KPqxNativeReadSteps;

bool KPqxReaderNative6::Read(KPqxDocument *pDocument)
{
    return Steps::GuardedRead(*this, pDocument, [&] { return Read(pDocument, nullptr); });
}

bool KPqxReaderNative6::Read(KPqxDocument *pDocument, KPqxFile *pFile)
{
    if (!pDocument) {
        mError.SetLastErrorID(Steps::cNullDocumentCode);
        return false;
    }
    const KPqxNativeReadGuard lGuard;
    KPqxScene *lScene = KPqxCast<KPqxScene>(pDocument);
    mScene = lScene;
    mManager->EmitPluginsEvent(KPqxEventPreImport(pDocument));

    DestroyClassTemplates(mClassTemplates);
    mObjectNameMap.clear();
    mObjectReaderNameMap.clear();
    mAttributeMap.clear();

    KPqxNativeReadFrame lFrame(*this, mFile, pFile, true);
    bool lOk = lFrame.IsOk();
    KPqxFile *lFile = lFrame.GetFile();
    // The document is emptied only for a file that can be read: a caller may retry a wrong
    // password without losing what the document holds.
    if (lOk) {
        if (lScene)
            lScene->Clear();
        mObjectTable.Clear();
        KString lName;
        ReadDocumentName(pDocument, lName);
    }

    KPqxDocumentReferenceMap lReferences;
    if (lOk)
        lOk = ReadReferences(pDocument, lReferences);
    if (lOk)
        ResolveDocumentReferences(pDocument, lReferences);
    // A reference to another document's object that no known document holds: the read goes
    // on, and records naming it read as if they named none.
    if (lOk && KPqxReferencesSection::HasUnresolvedExternal(lReferences))
        mError.SetLastErrorID(eDocumentNotSupported);
    KPqxObjectTypeEntries lObjectTypes;
    if (lOk)
        lOk = ReadDefinitions(pDocument, lObjectTypes);
    mSuppressProgressSteps = false;
    if (lOk) {
        if (lScene)
            ReadSwitcher(lScene);
        lFile->FieldReadResetPosition();
        lOk = ReadObjects(pDocument, lObjectTypes, &lReferences);
        // Connections naming the scene reach its root node.
        Steps::RepointSceneEntry(mObjectNameMap, lScene);
    }
    mSuppressProgressSteps = true;
    if (lScene && lOk)
        MoveProducerCameras(lScene);
    if (lOk && Steps::Option(mIOSettings, Steps::cTextureKey))
        ResolveMediaFileNames(pDocument);
    if (lScene && lOk && Steps::Option(mIOSettings, Steps::cGlobalSettingsKey))
        ReadVersion5Settings(lScene);
    if (lOk)
        ReadConnections(pDocument);
    if (lOk && Steps::Option(mIOSettings, Steps::cAnimationKey) && mTakeInfo.GetCount() > 0)
        lOk = ReadTakes(pDocument);
    if (lScene && lOk) {
        ResolveMaterialIndices(lScene, false);
        ResolveTextureIndices(lScene);
        FixSkeletonInheritType(lScene->GetRootNode());
        RemapCameraSwitcherIndices(lScene);
        RebuildTrimSurfaceRegions(lScene);
        LinkSubdivLevels(lScene);
        MoveShapeAnimation(lScene);
        KPqxTextureLayerConverter(mManager).ConvertFromLayerElements(lScene);
        FixLayeredTextureAlphas(lScene);
        KPqxRenamingStrategyV6().DecodeScene(lScene);
    }
    if (lOk) {
        Steps::SetEmbeddedUrl(*pDocument, *mManager, Steps::FindMediaFolder(*lFile, mIOSettings));
        StripDocumentNamePrefixes(pDocument);
    }
    lFrame.RestoreReaderFile();
    if (lOk)
        mManager->EmitPluginsEvent(KPqxEventPostImport(pDocument));
    mScene = nullptr;
    return lOk;
}

void KPqxReaderNative6::StripDocumentNamePrefixes(KPqxDocument *pDocument)
{
    Steps::StripDocumentNamePrefixes(pDocument);
}

} // namespace pqxsdk_2012_0
