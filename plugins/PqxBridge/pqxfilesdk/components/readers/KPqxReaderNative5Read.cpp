// The version-5 reader's top-level read: the guarded entry, then the file's sections in a fixed
// order for the layout the file has, the scene passes and fix-ups. It raises no events and
// calls no plug-in hooks; the whole read runs under the "C" numeric locale.
#include "readers/KPqxReaderNative5.h"

#include "core/documents/KPqxScene.h"
#include "core/documents/KPqxScenePasses.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "geometryconversion/KPqxTextureLayerConverter.h"
#include "readers/KPqxFieldBlocks.h"
#include "readers/KPqxNativeReadGuard.h"
#include "readers/KPqxNativeReadSteps.h"
#include "system/KPqxRenamingStrategy.h"

namespace pqxsdk_2012_0 {

namespace Steps = KPqxNativeReadSteps;

bool KPqxReaderNative5::Read(KPqxDocument *pDocument)
{
    return Read(pDocument, nullptr);
}

bool KPqxReaderNative5::Read(KPqxDocument *pDocument, KPqxFile *pFile)
{
    if (!pDocument) {
        mError.SetLastErrorID(Steps::cNullDocumentCode);
        return false;
    }
    KPqxScene *lScene = KPqxCast<KPqxScene>(pDocument);
    if (!lScene) {
        mError.SetLastErrorID(Steps::cNotSceneCode);
        return false;
    }
    const KPqxNativeReadGuard lGuard;
    mObjectNameMap.clear();
    mNodeMap.clear();
    mLookAtNames.Clear();
    mUpVectorNames.Clear();
    mBackgroundNames.Clear();

    // A caller's file read inside its open section (an embedded scene) keeps the layout the
    // caller marked; otherwise the layout is recorded once the section is open, also for a
    // password that does not match.
    const bool lEmbedded = pFile && pFile->GetCurrentSectionIndex() != -1;
    const KPqxNativeReadFrame lFrame(*this, mFile, pFile, false);
    if (!lEmbedded && lFrame.GetFile() && lFrame.GetFile()->GetCurrentSectionIndex() != -1)
        DetectPreVersion6Layout(false);
    return lFrame.IsOk() && ReadScene(*lScene, *lFrame.GetFile());
}

bool KPqxReaderNative5::ReadScene(KPqxScene &pScene, KPqxFile &pFile)
{
    // The scene is emptied only for a file that can be read.
    pScene.Clear();
    mObjectTable.Clear();
    for (KPqxNameTable &lTable : mObjectReaderTables)
        lTable.Clear();

    const bool lLater = !pFile.IsBeforeVersion6();
    KPqxObjectTypeEntries lObjectTypes;
    if (!ReadDefinitions(&pScene, lObjectTypes))
        return false;
    ReadSwitcher(&pScene);
    pFile.FieldReadResetPosition();
    const bool lObjects = lLater ? ReadObjects(&pScene, lObjectTypes) : ReadModelSection(&pScene);
    // Connections naming the scene reach its root node, also after a failed object step.
    Steps::RepointSceneEntry(mObjectNameMap, &pScene);
    if (!lObjects || !ResolveLegacyLinks(pScene.GetRootNode()))
        return false;
    if (lLater)
        MoveProducerCameras(&pScene);
    if (!ConnectCameraBackgroundTextures(&pScene))
        return false;
    MergeDuplicateTextures(&pScene);
    MergeDuplicateMaterials(&pScene);
    if (Steps::Option(mIOSettings, Steps::cTextureKey))
        ReadMedia(&pScene);
    if (Steps::Option(mIOSettings, Steps::cGoboKey))
        KPqxFieldBlocks::InField(pFile, "GoboManager", [&] { ReadGobos(&pScene); });
    if (Steps::Option(mIOSettings, Steps::cCharacterKey))
        ReadCharacterSection(&pScene);
    ReadSceneGenericPersistenceIntoDocument(&pScene);
    if (Steps::Option(mIOSettings, Steps::cGlobalSettingsKey))
        ReadGlobalSettingsBlocks(&pScene);
    if (lLater)
        ReadConnections(&pScene);
    if (Steps::Option(mIOSettings, Steps::cIncludeAnimationKey) && mTakeInfo.GetCount() > 0 && !ReadTakes(&pScene))
        return false;
    if (lLater) {
        ResolveMaterialIndices(&pScene, true);
        ResolveTextureIndices(&pScene);
        FixSkeletonInheritType(pScene.GetRootNode());
    }
    KPqxTextureLayerConverter(mManager).ConvertFromLayerElements(&pScene);
    RemapCameraSwitcherIndices(&pScene);
    KPqxRenamingStrategyV5().DecodeScene(&pScene);
    return true;
}

} // namespace pqxsdk_2012_0
