// The version-5 writer's takes and animation section: one "Take" per animation stack with its
// time spans and one block per node, texture and material holding the curves of that object in
// the stack's first layer.
#include "writers/KPqxWriterPqx5.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveNode.h"
#include "animation/KPqxAnimCurves.h"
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
#include "scene/KPqxNode.h"
#include "writers/KPqxNativeSummaryFields.h"
#include "writers/KPqxNodeWalk.h"

#include <string>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// The section's banner: the title, a line of dashes and an empty line (text files only).
void Pqx5Banner(KPqxFile &pFile, const char *pTitle)
{
    pFile.WriteComment(pTitle);
    pFile.WriteComment(std::string(52, '-').c_str());
    pFile.WriteComment("");
}

// Start and stop both at zero mark a span nobody has filled in. A span from 0 to a later time does
// not count as zero.
bool Pqx5IsZero(const KTimeSpan &pSpan)
{
    return pSpan.mStart.Get() == 0 && pSpan.mStop.Get() == 0;
}

// Compares the full name and returns the first match among the stacks connected to the scene's
// root property, or null when there is none.
KPqxAnimStack *Pqx5FindStack(const KPqxScene &pScene, const KString &pName)
{
    for (int i = 0; i < pScene.RootProperty.GetSrcObjectCount<KPqxAnimStack>(); ++i) {
        KPqxAnimStack *lStack = pScene.RootProperty.GetSrcObject<KPqxAnimStack>(i);
        if (lStack && pName == lStack->GetName())
            return lStack;
    }
    return nullptr;
}

} // namespace

// Finds the time range covered by a stack's animation, for takes that carry no span of their own.
// It joins the interval found from the root node with that of the camera switcher's node, which is
// asked for separately.
KTimeSpan KPqxWriterPqx5::GetTakeSpan(KPqxScene &pScene, KPqxAnimStack &pStack)
{
    KTimeSpan lSpan;
    // Starting inverted, with the start at plus infinity and the stop at minus infinity, lets the
    // first real interval replace both ends, and lets the test below recognise that nothing was
    // found.
    lSpan.mStart = KTime(KTime::kInfinite);
    lSpan.mStop = KTime(KTime::kMinusInfinite);
    if (KPqxNode *lRoot = pScene.GetRootNode())
        lRoot->GetAnimationInterval(lSpan, &pStack);
    const KPqxGlobalCameraSettings *lCameras = pScene.GetGlobalCameraSettings();
    const KPqxCameraSwitcher *lSwitcher = lCameras ? lCameras->GetCameraSwitcher() : nullptr;
    if (KPqxNode *lNode = lSwitcher ? lSwitcher->GetNode() : nullptr) {
        KTimeSpan lSwitcherSpan = lSpan;
        if (lNode->GetAnimationInterval(lSwitcherSpan, &pStack))
            lSpan.Extend(lSwitcherSpan);
    }
    // Catches both the untouched inverted span and one of zero length, such as when all keys sit
    // at the same time. The result is then 0 to one second, so callers get a start before the
    // stop.
    if (!(lSpan.mStart < lSpan.mStop)) {
        lSpan.mStart = KTime(0);
        lSpan.mStop.SetTime(0, 0, 1, 0);
    }
    return lSpan;
}

// Writes the "Takes" field with one block for each stack that passes the tests in the loop. It
// also changes the scene: missing take information is created and zero spans are filled in, and
// both stay there after the write.
void KPqxWriterPqx5::WriteTakes(KPqxScene &pScene)
{
    KPqxFile &lFile = *mFile;
    Pqx5Banner(lFile, "Takes and animation section");
    lFile.FieldWriteBegin("Takes");
    lFile.FieldWriteBlockBegin();
    // Names the active stack even when the loop below leaves that stack out.
    lFile.FieldWriteStringField("Current", pScene.ActiveAnimStackName.Get());
    KPqxArray<KString *> lStacks;
    pScene.FillAnimStackNameArray(lStacks);
    for (int i = 0; i < lStacks.GetCount(); ++i) {
        const KString lName = *lStacks[i];
        // The continue statements all come before the "Take" field is opened, so a skipped stack
        // leaves no unclosed block.
        if (lName == "Default")
            continue;
        // A stack without take information still counts as selected; only existing information
        // with its select flag off excludes it.
        KPqxTakeInfo *lInfo = pScene.GetTakeInfo(lName);
        if (lInfo && !lInfo->select)
            continue;
        // A take whose stack or layer is missing is left out, so that the blocks stay whole.
        KPqxAnimStack *lStack = Pqx5FindStack(pScene, lName);
        auto *lLayer = lStack ? KPqxCast<KPqxAnimLayer>(lStack->GetMember(0)) : nullptr;
        if (!lLayer)
            continue;
        if (!lInfo) {
            KPqxTakeInfo lNew;
            lNew.name = lName;
            pScene.SetTakeInfo(lNew);
            // The pointer is fetched from the scene again because lNew is a local that ends with
            // this block, and the spans filled in below have to land in the scene's own record.
            lInfo = pScene.GetTakeInfo(lName);
            if (!lInfo)
                continue;
        }
        // The span is worked out once and only when needed, and each zero span is filled
        // separately: with local 0 to 0 and reference 1 s to 5 s, only the local one is replaced.
        if (Pqx5IsZero(lInfo->localTimeSpan) || Pqx5IsZero(lInfo->referenceTimeSpan)) {
            const KTimeSpan lSpan = GetTakeSpan(pScene, *lStack);
            if (Pqx5IsZero(lInfo->localTimeSpan))
                lInfo->localTimeSpan = lSpan;
            if (Pqx5IsZero(lInfo->referenceTimeSpan))
                lInfo->referenceTimeSpan = lSpan;
        }
        lFile.FieldWriteBegin("Take");
        lFile.FieldWriteString(lName);
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteStringField("FileName", KPqxTakeFileName(lName));
        lFile.FieldWriteTimeSpanField("LocalTime", lInfo->localTimeSpan);
        lFile.FieldWriteTimeSpanField("ReferenceTime", lInfo->referenceTimeSpan);
        if (!lInfo->description.IsEmpty())
            lFile.FieldWriteStringField("Comments", lInfo->description);
        WriteThumbnail(lInfo->GetTakeThumbnail());
        Pqx5Banner(lFile, "Models animation");
        const KPqxGlobalCameraSettings *lCameras = pScene.GetGlobalCameraSettings();
        const KPqxCameraSwitcher *lSwitcher = lCameras ? lCameras->GetCameraSwitcher() : nullptr;
        // The camera switcher's node gets its block ahead of the nodes walked from the root.
        if (KPqxNode *lNode = lSwitcher ? lSwitcher->GetNode() : nullptr)
            WriteObjectAnimation(*lNode, *lLayer, "Model", false);
        if (KPqxNode *lRoot = pScene.GetRootNode())
            for (KPqxNode *lNode : KPqxNodesParentsFirst(lRoot))
                if (lNode != lRoot)
                    WriteObjectAnimation(*lNode, *lLayer, "Model", false);
        Pqx5Banner(lFile, "Textures animation");
        for (int t = 0; t < pScene.GetTextureCount(); ++t)
            if (KPqxTexture *lTexture = pScene.GetTexture(t))
                WriteObjectAnimation(*lTexture, *lLayer, "Texture", false);
        Pqx5Banner(lFile, "Materials animation");
        for (int m = 0; m < pScene.GetMaterialCount(); ++m)
            if (KPqxSurfaceMaterial *lMaterial = pScene.GetMaterial(m))
                WriteObjectAnimation(*lMaterial, *lLayer, "Material", true);
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
    // The name array holds pointers to strings this method has to free, so this comes after the
    // last use of lStacks.
    lStacks.DeleteAndClear();
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

// Collects the object's curve nodes of the given layer under a temporary root, has
// WriteChannelTree write them, then takes the tree apart again. An object without animation still
// gets its field, with a block holding only the version.
void KPqxWriterPqx5::WriteObjectAnimation(KPqxObject &pObject, KPqxAnimLayer &pLayer, const char *pFieldName,
                                          bool pScaleShininess)
{
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteBegin(pFieldName);
    lFile.FieldWriteString(pObject.GetNameWithPrefix());
    KFCurveNode *lTree = KFCurveNodeCreate("temp", static_cast<KFCurveNodeType *>(nullptr));
    std::vector<KPqxAnimCurveNode *> lMirrored;
    for (KPqxProperty lProperty = pObject.GetFirstProperty(); lTree && lProperty.IsValid();
         lProperty = pObject.GetNextProperty(lProperty)) {
        KPqxAnimCurveNode *lCurveNode = lProperty.GetCurveNode(&pLayer);
        KFCurveNode *lMirror = lCurveNode ? lCurveNode->GetKFCurveNode() : nullptr;
        if (!lMirror)
            continue;
        // Remembers which curve nodes handed out a mirror, so that exactly those are released at
        // the end.
        lMirrored.push_back(lCurveNode);
        lTree->AddChild(lMirror);
    }
    WriteChannelTree(lTree, pScaleShininess);
    // The mirrors belong to their curve nodes: they leave the tree before it goes.
    for (int i = lTree ? lTree->GetChildCount() - 1 : -1; i >= 0; --i)
        lTree->RemoveChild(i);
    KFCurveNodeDestroy(lTree);
    // The mirrors are released only after the temporary tree has let go of them and been
    // destroyed, so the tree never holds a released child.
    for (KPqxAnimCurveNode *lCurveNode : lMirrored)
        lCurveNode->ReleaseKFCurveNode();
    lFile.FieldWriteEnd();
}

// Writes the block with one "Channel" per child of the tree. A null tree gives a block with the
// version alone, which keeps the enclosing field whole.
void KPqxWriterPqx5::WriteChannelTree(KFCurveNode *pTree, bool pScaleShininess)
{
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteDoubleField("Version", 1.1);
    // The key format number depends on the file's version state: 4004 when the file is marked as
    // before version 6, otherwise 4005.
    const int lKeyVersion = lFile.IsBeforeVersion6() ? 4004 : 4005;
    for (int i = 0; pTree && i < pTree->GetChildCount(); ++i) {
        KFCurveNode *lChannel = pTree->GetChild(i);
        // A material's shininess is stored 100 times larger, from a copy: the scene's curve
        // keeps its keys exactly.
        const bool lScaled = pScaleShininess && lChannel->GetCurve() && std::string(lChannel->GetName()) == "Shininess";
        KFCurveNode *lCopy = lScaled ? lChannel->Clone(false) : nullptr;
        if (lCopy && lCopy->GetCurve()) {
            // A key value of 0.2 is written as 20. Only the copy is scaled, and it is destroyed at
            // the end of this pass of the loop.
            lCopy->GetCurve()->ScaleAllKeysValue(false, 100.0f);
            lCopy->WriteToFile(&lFile, false, true, true, "Channel", false, lKeyVersion);
        } else {
            lChannel->WriteToFile(&lFile, false, true, true, "Channel", false, lKeyVersion);
        }
        KFCurveNodeDestroy(lCopy);
    }
    lFile.FieldWriteBlockEnd();
}

} // namespace pqxsdk_2012_0
