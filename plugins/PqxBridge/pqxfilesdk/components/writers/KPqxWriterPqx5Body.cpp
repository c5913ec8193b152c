// The version-5 writer's body: the sections in their fixed order, how a failing container stops
// the sections after it, and the shape animation prepared around them.
#include "writers/KPqxWriterPqx5.h"

#include "core/documents/KPqxScene.h"
#include "core/memory/KPqxArray.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxGeometries.h"
#include "scene/KPqxNode.h"
#include "writers/KPqxNodeWalk.h"
#include "writers/KPqxWriterPasswordOption.h"


namespace pqxsdk_2012_0 {

namespace {

/// Runs the step with the name of every animation stack of the scene, in the scene's order.
template <typename Step>
void KPqxForEachStackName(const KPqxScene &pScene, const Step &pStep)
{
    // The array owns its strings: they are deleted once the loop is done. A step may use the name
    // it gets during its call but must not keep the pointer.
    KPqxArray<KString *> lStacks;
    pScene.FillAnimStackNameArray(lStacks);
    for (int i = 0; i < lStacks.GetCount(); ++i)
        pStep(lStacks[i]->BufferConst());
    lStacks.DeleteAndClear();
}

} // namespace

// Returns false before writing anything when the document is null or not a scene. Given a file, it
// writes into that one in place of its own and leaves closing the section and the summary out.
bool KPqxWriterPqx5::WriteBody(KPqxDocument *pDocument, KPqxFile *pFile, int)
{
    KPqxScene *lScene = pDocument ? KPqxCast<KPqxScene>(pDocument) : nullptr;
    if (!lScene)
        return false;
    KPqxFile *lOwnFile = mFile;
    if (pFile) {
        mFile = pFile;
    } else if (!mFile) {
        mError.SetLastErrorID(eFileNotCreated);
        return false;
    }
    KPqxScene &s = *lScene;
    bool lOk = true;
    // Both flags are cleared here so that the result of an earlier run can't leak into this one.
    mPasswordRecorded = false;
    mGeometryFailed = false;
    // Each step runs only while no step failed; a container error after it stops the rest.
    const auto lStep = [&](bool pRun, const auto &pWrite) {
        if (!lOk || !pRun)
            return;
        pWrite();
        lOk = !SectionFailed();
    };
    // From here to the restoring call nothing returns early; a failed step only makes later ones
    // do nothing, so the shape names are restored after a failure too.
    PrepareShapeAnimation(s.GetRootNode());
    int lMediaCount = 0;
    lStep(GetOption("Texture", true), [&] { lMediaCount = WriteMedia(s, GetOption("EMBEDDED", false)); });
    lStep(true, [&] { WriteCameraSwitcher(s); });
    // The channels are collected before the models and stay until after the takes.
    lStep(true, [&] {
        CollectAnimatedChannels(s);
        WriteModels(s);
    });
    lStep(true, [&] { WritePassword(); });
    lStep(GetOption("Animation", true), [&] { WriteTakes(s); });
    // Not wrapped in a step, so the channel flags are freed even when a section failed.
    ClearAnimatedChannels();
    const bool lCharacters = GetOption("Character", true);
    lStep(GetOption("Gobo", true), [&] { WriteGobos(s); });
    lStep(lCharacters, [&] { WriteCharacters(s); });
    lStep(true, [&] { WriteSceneGenericPersistence(s); });
    lStep(lCharacters, [&] { WriteConstraints(s); });
    lStep(GetOption("Global_Settings", true), [&] { WriteGlobalSettings(s); });
    if (pFile) {
        mFile = lOwnFile;
    } else {
        mFile->ProjectCloseSection();
        WriteSummary(s, lMediaCount);
    }
    RestoreShapeAnimation(s.GetRootNode());
    // A geometry that could not be written leaves the rest of the file whole but fails it.
    return lOk && !mGeometryFailed;
}

// An id below 0 means no error: -1 goes on, 0 or more stops. Any file error is passed on under the
// same writer error id.
bool KPqxWriterPqx5::SectionFailed()
{
    if (mFile->GetLastErrorID() < 0)
        return false;
    mError.SetLastErrorID(eOutOfDiskSpace);
    return true;
}

void KPqxWriterPqx5::WritePassword()
{
    KPqxWritePasswordOption(mFile, mIOSettings, mWarnings);
    mPasswordRecorded = mFile->IsPasswordStored();
}

// The two maps hold plain pointers to flags they own. Each must be cast back to its own type
// before deletion, and deleted before the map is cleared, or the flags leak.
void KPqxWriterPqx5::ClearAnimatedChannels()
{
    for (int i = 0; i < mTextureChannels.GetCount(); ++i)
        if (auto *lFlags = static_cast<KPqxTextureChannelFlags *>(mTextureChannels.GetFromIndex(i)))
            KPqxDelete(lFlags);
    for (int i = 0; i < mMaterialChannels.GetCount(); ++i)
        if (auto *lFlags = static_cast<KPqxMaterialChannelFlags *>(mMaterialChannels.GetFromIndex(i)))
            KPqxDelete(lFlags);
    mTextureChannels.Clear();
    mMaterialChannels.Clear();
}

// Old names are dropped even for a geometry without a scene; new ones are prepared once for each
// animation stack.
void KPqxWriterPqx5::PrepareShapeAnimation(KPqxNode *pNode)
{
    for (KPqxNode *lNode : KPqxNodesChildrenFirst(pNode)) {
        KPqxGeometry *lGeometry = lNode->GetGeometry();
        KPqxScene *lScene = lNode->GetScene();
        if (!lGeometry)
            continue;
        lGeometry->ClearLegacyShapeNames();
        if (lScene)
            KPqxForEachStackName(*lScene, [lGeometry](const char *pStack) { lGeometry->PrepareLegacyShapeNames(pStack); });
    }
}

// The names are cleared only after the last stack has been restored.
void KPqxWriterPqx5::RestoreShapeAnimation(KPqxNode *pNode)
{
    for (KPqxNode *lNode : KPqxNodesChildrenFirst(pNode)) {
        KPqxGeometry *lGeometry = lNode->GetGeometry();
        KPqxScene *lScene = lNode->GetScene();
        if (!lGeometry || !lScene)
            continue;
        KPqxForEachStackName(*lScene, [lGeometry](const char *pStack) { lGeometry->RestoreLegacyShapeNames(pStack); });
        lGeometry->ClearLegacyShapeNames();
    }
}

} // namespace pqxsdk_2012_0
