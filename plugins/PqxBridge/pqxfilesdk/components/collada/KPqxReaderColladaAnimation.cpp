// The COLLADA reader's animations: the clips, each an animation stack of its own, the layer
// each animation lands in, and the animations of properties and of node matrices filled into
// curves in the document's unit.
#include "collada/KPqxReaderCollada.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "collada/DaeAnimationElement.h"
#include "collada/DaeAttributes.h"
#include "collada/DaeNavigation.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/memory/KPqxMemory.h"
#include "geometry/KPqxSystemUnit.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxNode.h"

namespace pqxsdk_2012_0 {

namespace {

// The layer "Layer0" of a new stack of the name in the scene.
KPqxAnimLayer *CreateDaeStackLayer(KPqxScene *pScene, const KString &pName)
{
    // A failed stack returns before any layer is made, so no layer is left in the scene outside a
    // stack. AddMember is what ties the two together, as both are created directly in the scene.
    KPqxAnimStack *lStack = KPqxAnimStack::Create(pScene, pName.BufferConst());
    if (!lStack)
        return nullptr;
    KPqxAnimLayer *lLayer = KPqxAnimLayer::Create(pScene, "Layer0");
    if (lLayer)
        lStack->AddMember(lLayer);
    return lLayer;
}

} // namespace

// Fills mTakeInfos and mClips side by side and makes nothing in the scene: a clip's mLayer stays
// null until GetClipLayer is first asked for one of its animations.
void KPqxReaderCollada::ReadAnimationClips(xmlNode *pRoot)
{
    xmlNode *lClips = DaeFindChild(pRoot, "library_animation_clips");
    for (xmlNode *lClip = DaeFindChild(lClips, "animation_clip"); lClip;
         lClip = DaeFindChild(lClips, "animation_clip", lClip)) {
        Clip lRecord;
        lRecord.mId = DaeGetAttribute(lClip, "id");
        // The ids go into a set, so an animation instanced twice by one clip counts once.
        for (xmlNode *lInstance = DaeFindChild(lClip, "instance_animation"); lInstance;
             lInstance = DaeFindChild(lClip, "instance_animation", lInstance))
            lRecord.mAnimations.insert(DaeGetUrlId(lInstance));
        KPqxTakeInfo *lTake = KPqxNew<KPqxTakeInfo>();
        // Without a take the clip record is dropped too, and its animations are then treated by
        // GetClipLayer as belonging to no such clip.
        if (!lTake)
            continue;
        lTake->name = lRecord.mId;
        mTakeInfos.Add(lTake);
        // The move comes last because the take's name is read from the record above.
        mClips.push_back(std::move(lRecord));
    }
}

// Clips are searched in document order and the first match wins, so an animation lands in one
// stack only. With clip A holding "walk" and clip B holding "walk" and "run", "walk" goes to A's
// layer and "run" to B's.
KPqxAnimLayer *KPqxReaderCollada::GetClipLayer(const KString &pAnimationId)
{
    for (Clip &lClip : mClips) {
        if (!lClip.mAnimations.count(pAnimationId))
            continue;
        // A clip whose animations are never bound gets no stack. If creation fails, mLayer stays
        // null and the next request tries again.
        if (!lClip.mLayer)
            lClip.mLayer = CreateDaeStackLayer(mScene, lClip.mId);
        return lClip.mLayer;
    }
    // All animations outside the clips share this one layer, so "Take 001" appears only when at
    // least one of them is bound.
    if (!mDefaultAnimLayer)
        mDefaultAnimLayer = CreateDaeStackLayer(mScene, "Take 001");
    return mDefaultAnimLayer;
}

KPqxSystemUnit KPqxReaderCollada::GetDocumentUnit() const
{
    // Without an asset the document unit is the scene's own.
    const KPqxGlobalSettings *lSettings = mScene ? mScene->GetGlobalSettings() : nullptr;
    return mGlobalSettings ? mGlobalSettings->GetSystemUnit() : lSettings ? lSettings->GetSystemUnit() : KPqxSystemUnit();
}

// For example, an animation whose own asset is in centimetres, in a document in metres, gets 0.01,
// and its lengths are multiplied by that.
double KPqxReaderCollada::GetAnimationUnitFactor(xmlNode *pAnimation)
{
    const xmlNode *lUnitElement = DaeFindChild(DaeFindChild(pAnimation, "asset"), "unit");
    if (!lUnitElement)
        return 1.0;
    KPqxSystemUnit lUnit;
    ReadUnit(lUnitElement, lUnit);
    return lUnit.GetConversionFactorTo(GetDocumentUnit());
}

// The target must match an index key exactly, such as "lamp/color.R". False means that nothing is
// indexed for it or that a sampler has an unsupported width; true does not promise that a curve
// was filled, since animations without keys are passed over.
bool KPqxReaderCollada::ImportPropertyAnimation(KPqxProperty &pProperty, const KString &pTarget, const char *pChannel)
{
    const auto lAnimations = mAnimationIndex.find(pTarget);
    if (lAnimations == mAnimationIndex.end())
        return false;
    static const char *const cChannels[3] = {"X", "Y", "Z"};
    const KString lCurveNode = pProperty.GetName();
    // Only translations are lengths: angles, scalings, colours and the rest keep their values.
    const bool lLength = lCurveNode == "Lcl Translation";
    for (xmlNode *lElement : lAnimations->second) {
        DaeAnimationElement lAnimation;
        lAnimation.ReadSampler(lElement, mSourceIndex);
        const int lStride = lAnimation.GetOutputValuesPerKey();
        // Tested before the width, so an animation without keys is skipped and does not end the
        // import for the ones after it.
        if (lAnimation.mKeyCount <= 0)
            continue;
        if (lStride != 1 && lStride != 3)
            return false;
        KPqxAnimLayer *lLayer = GetClipLayer(DaeGetAttribute(lElement, "id"));
        const double lFactor = lLength ? GetAnimationUnitFactor(lElement) : 1.0;
        // With one value per key, the channel name picks the component's curve; without a name the
        // property's own curve is used, as for an angle or an intensity.
        if (lStride == 1) {
            KPqxAnimCurve *lCurve = pChannel ? pProperty.GetCurve(lLayer, lCurveNode.BufferConst(), pChannel, true)
                                             : pProperty.GetCurve<KPqxAnimCurve>(lLayer, true);
            lAnimation.FillCurve(lCurve, 0, lFactor, mManager);
            continue;
        }
        // With three values per key, value c of each key feeds channel c: a key of 1, 2, 3 puts 1
        // on X, 2 on Y and 3 on Z. pChannel plays no part here.
        for (int c = 0; c < 3; ++c)
            lAnimation.FillCurve(pProperty.GetCurve(lLayer, lCurveNode.BufferConst(), cChannels[c], true), c, lFactor,
                                 mManager);
    }
    return true;
}

bool KPqxReaderCollada::ImportMatrixAnimation(KPqxNode *pNode, const KString &pTarget)
{
    const auto lAnimations = mAnimationIndex.find(pTarget);
    if (lAnimations == mAnimationIndex.end())
        return false;
    for (xmlNode *lElement : lAnimations->second) {
        DaeAnimationElement lAnimation;
        lAnimation.ReadSampler(lElement, mSourceIndex);
        const KString lId = DaeGetAttribute(lElement, "id");
        if (lAnimation.mKeyCount <= 0)
            continue;
        // Sixteen values make one 4x4 matrix. Another width skips just this animation, while
        // ImportPropertyAnimation gives up on the whole target.
        if (lAnimation.GetOutputValuesPerKey() != 16) {
            ReportWarning(KString("Matrix animation \"") + lId + "\" does not hold 16 values per key; skipped.");
            continue;
        }
        // The unit factor is passed for every matrix, because a matrix carries a translation,
        // which is a length.
        lAnimation.FillTransformCurves(pNode, GetClipLayer(lId), GetAnimationUnitFactor(lElement));
    }
    // True means that the target is indexed, even when all its animations were skipped.
    return true;
}

} // namespace pqxsdk_2012_0
