// The version-6 writer's takes and animation section: one "Take" per selected animation stack
// with its take file, time spans, time warps and the channels of the objects animated in the
// stack's first layer, grouped by kind.
#include "writers/KPqxWriterPqx6.h"

#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/memory/KPqxArray.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxGlobalCameraSettings.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxTexture.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxCameraSwitcher.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxContainers.h"
#include "scene/KPqxNode.h"
#include "writers/KPqxNativeSummaryFields.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// The comments of the section and of its groups: the title over 52 dashes (text files only).
void Pqx6TakesBanner(KPqxFile &pFile, const char *pTitle)
{
    pFile.WriteComment(pTitle);
    pFile.WriteComment(std::string(52, '-').c_str());
}

bool Pqx6IsZeroSpan(const KTimeSpan &pSpan)
{
    return pSpan.mStart.Get() == 0 && pSpan.mStop.Get() == 0;
}

/// A span that any interval extends: it starts at the latest time and stops at the earliest.
KTimeSpan Pqx6EmptySpan()
{
    KTimeSpan lSpan;
    lSpan.mStart = KTime(std::numeric_limits<int64_t>::max());
    lSpan.mStop = KTime(std::numeric_limits<int64_t>::min() + 1);
    return lSpan;
}

/// The node the scene's camera switcher is attached to, or null.
KPqxNode *Pqx6SwitcherNode(const KPqxScene &pScene)
{
    const KPqxGlobalCameraSettings *lCameras = pScene.GetGlobalCameraSettings();
    const KPqxCameraSwitcher *lSwitcher = lCameras ? lCameras->GetCameraSwitcher() : nullptr;
    return lSwitcher ? lSwitcher->GetNode() : nullptr;
}

/// The scene's source objects of the class, in index order.
std::vector<KPqxObject *> Pqx6SourcesOf(const KPqxScene &pScene, const KPqxClassId &pClassId)
{
    std::vector<KPqxObject *> lObjects;
    const int lCount = pScene.RootProperty.GetSrcObjectCountOfClass(pClassId);
    for (int i = 0; i < lCount; ++i)
        if (KPqxObject *lObject = pScene.RootProperty.GetSrcObjectOfClass(pClassId, i))
            lObjects.push_back(lObject);
    return lObjects;
}

} // namespace

bool KPqxWriterPqx6::WriteTakes(KPqxDocument *pDocument)
{
    KPqxScene *lScene = KPqxCast<KPqxScene>(pDocument);
    if (!lScene || !mFile)
        return false;
    // The current time-warp set is none and the warps let go however the section is left.
    struct TimeWarpRelease
    {
        KPqxWriterPqx6 &mWriter;
        ~TimeWarpRelease() { mWriter.ReleaseTimeWarps(); }
    } const lRelease{*this};
    KPqxFile &lFile = *mFile;
    struct Group
    {
        const char *mTitle;
        const char *mFieldName;
        std::vector<KPqxObject *> mObjects;
        /// One more empty comment line after the banner.
        bool mSpaced = false;
    };
    const Group lGroups[] = {
        {"Generic nodes animation", "GenericNode", Pqx6SourcesOf(*lScene, KPqxGenericNode::ClassId)},
        {"Textures animation", "Texture", Pqx6SourcesOf(*lScene, KPqxTexture::ClassId)},
        {"Materials animation", "Material", Pqx6SourcesOf(*lScene, KPqxSurfaceMaterial::ClassId), true},
        {"Constraints animation", "Constraint", Pqx6SourcesOf(*lScene, KPqxConstraint::ClassId)}};
    KPqxArray<KString *> lStacks;
    lScene->FillAnimStackNameArray(lStacks);

    Pqx6TakesBanner(lFile, "Takes and animation section");
    lFile.WriteComment("");
    lFile.FieldWriteBegin("Takes");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteStringField("Current", lScene->ActiveAnimStackName.Get());
    // One span for the whole section: a take that needs a default span also covers the
    // intervals found for the takes before it.
    KTimeSpan lDefault = Pqx6EmptySpan();
    bool lOk = true;
    for (int s = 0; s < lStacks.GetCount() && lOk; ++s) {
        const KString lName = *lStacks[s];
        if (lName == "Default")
            continue;
        KPqxTakeInfo *lInfo = lScene->GetTakeInfo(lName);
        if (lInfo && !lInfo->select)
            continue;
        // The stack and its layer are looked up before "Take" opens, so that a take without
        // them is left out and the blocks stay whole.
        KPqxAnimStack *lStack = lScene->RootProperty.FindSrcObject<KPqxAnimStack>(lName.BufferConst());
        KPqxAnimLayer *lLayer = lStack ? lStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0) : nullptr;
        if (!lLayer)
            continue;
        if (!lInfo) {
            KPqxTakeInfo lNew;
            lNew.name = lName;
            lScene->SetTakeInfo(lNew);
            lInfo = lScene->GetTakeInfo(lName);
            if (!lInfo)
                continue;
        }
        lFile.FieldWriteBegin("Take");
        lFile.FieldWriteString(lName);
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteStringField("FileName", KPqxTakeFileName(lName));
        KPqxNode *lSwitcherNode = Pqx6SwitcherNode(*lScene);
        if (Pqx6IsZeroSpan(lInfo->localTimeSpan) || Pqx6IsZeroSpan(lInfo->referenceTimeSpan)) {
            KTimeSpan lSwitcherSpan = Pqx6EmptySpan();
            if (lSwitcherNode)
                lSwitcherNode->GetAnimationInterval(lSwitcherSpan, lStack, 0);
            if (KPqxNode *lRoot = lScene->GetRootNode())
                lRoot->GetAnimationInterval(lDefault, lStack, 0);
            lDefault.Extend(lSwitcherSpan);
        }
        if (lDefault.mStop < lDefault.mStart) {
            lDefault.mStart = KTime(0);
            lDefault.mStop.SetTime(0, 0, 1);
        }
        for (auto [lField, lSpan] : {std::pair{"LocalTime", &lInfo->localTimeSpan},
                                     std::pair{"ReferenceTime", &lInfo->referenceTimeSpan}}) {
            if (Pqx6IsZeroSpan(*lSpan))
                *lSpan = lDefault;
            lFile.FieldWriteTimeSpanField(lField, *lSpan);
        }
        if (!lInfo->description.IsEmpty())
            lFile.FieldWriteStringField("Comments", lInfo->description);
        WriteTimeWarps(lScene, lStack);
        if (KPqxThumbnail *lThumbnail = lInfo->GetTakeThumbnail())
            WriteThumbnail(lThumbnail);

        lFile.WriteComment("");
        Pqx6TakesBanner(lFile, "Models animation");
        if (lSwitcherNode)
            WriteObjectChannels(lSwitcherNode, lLayer);
        WriteModelAnimation(lScene, lLayer);
        for (const Group &lGroup : lGroups) {
            lFile.WriteComment("");
            Pqx6TakesBanner(lFile, lGroup.mTitle);
            if (lGroup.mSpaced)
                lFile.WriteComment("");
            for (KPqxObject *lObject : lGroup.mObjects) {
                if (!HasAnimationInLayer(lObject, lLayer))
                    continue;
                lFile.FieldWriteBegin(lGroup.mFieldName);
                lFile.FieldWriteString(lObject->GetNameWithPrefix());
                lFile.FieldWriteBlockBegin();
                lFile.FieldWriteDoubleField("Version", 1.1);
                WriteObjectChannels(lObject, lLayer);
                lFile.FieldWriteBlockEnd();
                lFile.FieldWriteEnd();
            }
        }
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
        // A file that stopped taking what is written gets no further takes.
        lOk = lFile.GetLastErrorID() == -1;
    }
    lStacks.DeleteAndClear();
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    return lOk;
}

} // namespace pqxsdk_2012_0
