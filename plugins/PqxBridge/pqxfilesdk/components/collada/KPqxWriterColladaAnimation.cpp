// The COLLADA writer's animations: node transforms curve by curve or as sampled matrices, and
// the curves of visibility, lights, cameras and blend shape weights; and the turn of lights
// and cameras to the axes the format points them along, taken back after the write.
#include "collada/KPqxWriterCollada.h"

#include "animation/KPqxAnimCurves.h"
#include "collada/DaeAnimationElement.h"
#include "collada/DaeAttributes.h"
#include "collada/DaeBuild.h"
#include "collada/DaeIds.h"
#include "collada/DaeSourceBuild.h"
#include "core/math/KPqxAffineMatrix.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxNode.h"
#include "system/KPqxIsAnimated.h"

#include <algorithm>
#include <cstdint>

namespace pqxsdk_2012_0 {

namespace {

// Turns lights and cameras to the format's axes and back, and fills the animation library from the
// scene's curves. WriteAnimations descends the node tree and gives an animated node one element;
// WriteNodeAnimation then picks the node's and its attribute's curves and hands them on to be
// written as key sources, a sampler and a channel. Curves are read from mAnimLayer and the
// sampling interval from mAnimStack, so both have to be chosen first. Channels address elements by
// id, so those ids must match the ones the node tree was written with. RemoveEmptyAnimations has
// to follow the descent and precede the linking of the libraries.
constexpr double cDaeTurnDegrees = 90.0;

// The curve of the layer when it has the two keys an animation needs.
KPqxAnimCurve *DaeWrittenCurve(KPqxAnimCurve *pCurve)
{
    // A curve with fewer than two keys is answered as null, so callers need a single test for
    // "nothing to write".
    return pCurve && pCurve->GetKeyCount() >= 2 ? pCurve : nullptr;
}

KPqxAnimCurve *DaeChannelCurve(const KPqxProperty &pProperty, KPqxAnimLayer *pLayer, const char *pChannel)
{
    // A property that was not found gives null, which WriteCurveAnimation accepts; a light without
    // "Color" thus needs no check of its own.
    if (!pProperty.IsValid())
        return nullptr;
    const KString lName = pProperty.GetName();
    return DaeWrittenCurve(pProperty.GetCurve(pLayer, lName.BufferConst(), pChannel));
}

KPqxAnimCurve *DaeValueCurve(const KPqxProperty &pProperty, KPqxAnimLayer *pLayer)
{
    return pProperty.IsValid() ? DaeWrittenCurve(pProperty.GetCurve<KPqxAnimCurve>(pLayer)) : nullptr;
}

// The id the node's element was written with.
KString DaeNodeElementId(const KPqxNode &pNode)
{
    // The stored id wins over the node's name, because a channel target built from a differing
    // name would point at no element.
    const KPqxProperty lId = pNode.FindProperty("COLLADA_ID");
    return lId.IsValid() ? lId.Get<KString>(ePqxString) : KString(pNode.GetName());
}

// Some channel of a blend shape of the mesh has a keyed weight.
bool DaeBlendShapesAnimated(const KPqxNodeAttribute *pAttribute)
{
    // The type is tested before the cast, since the attribute may be a light, a camera or nothing.
    if (!pAttribute || pAttribute->GetAttributeType() != KPqxNodeAttribute::eMesh)
        return false;
    const auto *lMesh = static_cast<const KPqxGeometry *>(pAttribute);
    for (int b = 0; b < lMesh->GetDeformerCount(KPqxDeformer::eBlendShape); ++b)
        if (const auto *lBlendShape = static_cast<const KPqxBlendShape *>(lMesh->GetDeformer(b, KPqxDeformer::eBlendShape)))
            for (int c = 0; c < lBlendShape->GetBlendShapeChannelCount(); ++c)
                if (KPqxIsAnimated(lBlendShape->GetBlendShapeChannel(c)))
                    return true;
    return false;
}

} // namespace

// Works from the node down through its children and records what it turns in mTurnedNodes, which
// RestoreLightsAndCameras needs to undo it. Running it twice without a restore between would turn
// the same nodes by 180 degrees.
void KPqxWriterCollada::OrientLightsAndCameras(KPqxNode *pNode)
{
    if (!pNode)
        return;
    pNode->SetPivotState(ePqxSourcePivot, 0);
    pNode->SetPivotState(ePqxDestinationPivot, 0);
    const KPqxNodeAttribute *lAttribute = pNode->GetNodeAttribute();
    const int lType = lAttribute ? lAttribute->GetAttributeType() : -1;
    // Stays -1 for nodes that need no turn; otherwise it is the index of the component to change,
    // 0 for X and 1 for Y.
    int lAxis = -1;
    if (lType == KPqxNodeAttribute::eLight) {
        const int lLightType = static_cast<const KPqxLight *>(lAttribute)->LightType.Get();
        // Lights of other types keep their post-rotation.
        if (lLightType == 1 || lLightType == 2)
            lAxis = 0;
    } else if (lType == KPqxNodeAttribute::eCamera) {
        lAxis = 1;
    }
    if (lAxis >= 0) {
        const KPqxVector4 lBefore = pNode->GetPostRotation(ePqxSourcePivot);
        KPqxVector4 lTurned = lBefore;
        // A camera with post-rotation (0, 0, 0) gets (0, 90, 0). Both vectors are recorded: the
        // turned one tells later whether the node is still as left here, the earlier one is what
        // it goes back to.
        lTurned[lAxis] += cDaeTurnDegrees;
        pNode->SetPostRotation(ePqxSourcePivot, lTurned);
        mTurnedNodes.push_back({pNode, lBefore, lTurned});
    }
    for (int i = 0; i < pNode->GetChildCount(); ++i)
        OrientLightsAndCameras(pNode->GetChild(i));
}

void KPqxWriterCollada::RestoreLightsAndCameras()
{
    // A post-rotation the pivot conversion has folded into the animation is not turned back:
    // the conversion has changed the node for good.
    for (const TurnedNode &lTurned : mTurnedNodes)
        if (pqxDouble4(lTurned.mNode->GetPostRotation(ePqxSourcePivot)) == pqxDouble4(lTurned.mTurned))
            lTurned.mNode->SetPostRotation(ePqxSourcePivot, lTurned.mBefore);
    // Emptied so that a second call undoes nothing and no node pointers are kept beyond the write.
    mTurnedNodes.clear();
}

bool KPqxWriterCollada::WriteAnimations(KPqxNode *pNode)
{
    if (!pNode)
        return true;
    KPqxNodeAttribute *lAttribute = pNode->GetNodeAttribute();
    // Weights are keyed on the blend shape channels, so they get a test of their own beside the
    // node and its attribute.
    if (KPqxIsAnimated(pNode) || KPqxIsAnimated(lAttribute) || DaeBlendShapesAnimated(lAttribute)) {
        const KString lName(pNode->GetName());
        // GetLibrary makes the library on first use, so a scene without animated nodes gets none.
        // The element is added before it is known whether something will go into it; a curve with
        // a single key, for instance, adds nothing.
        xmlNode *lAnimation = DaeAddElement(GetLibrary(eAnimations), "animation");
        DaeSetAttribute(lAnimation, "id", (lName + cDaeAnimationSuffix).BufferConst());
        DaeSetAttribute(lAnimation, "name", lName.BufferConst());
        WriteNodeAnimation(pNode, lAnimation);
    }
    for (int i = 0; i < pNode->GetChildCount(); ++i) {
        mStatus = WriteAnimations(pNode->GetChild(i));
        if (!mStatus)
            return false;
    }
    return true;
}

bool KPqxWriterCollada::WriteNodeAnimation(KPqxNode *pNode, xmlNode *pAnimation)
{
    const KString lName = DaeGetAttribute(pAnimation, "name");
    const KString lNodeId = DaeNodeElementId(*pNode);
    if (!mSingleMatrix) {
        struct TransformRow
        {
            KPqxProperty mProperty;
            const char *mChannel;
            const char *mTarget;
        };
        // The last column has to agree with the names the node's transform elements carry, since
        // it becomes the part of the channel target behind the node id. Changing one side alone
        // would leave the channel without a target.
        const TransformRow cRows[] = {
            {pNode->LclTranslation, "X", "translate.X"}, {pNode->LclTranslation, "Y", "translate.Y"},
            {pNode->LclTranslation, "Z", "translate.Z"}, {pNode->LclRotation, "X", "rotateX.ANGLE"},
            {pNode->LclRotation, "Y", "rotateY.ANGLE"},  {pNode->LclRotation, "Z", "rotateZ.ANGLE"},
            {pNode->LclScaling, "X", "scale.X"},         {pNode->LclScaling, "Y", "scale.Y"},
            {pNode->LclScaling, "Z", "scale.Z"},
        };
        for (const TransformRow &lRow : cRows)
            if (KPqxAnimCurve *lCurve = DaeChannelCurve(lRow.mProperty, mAnimLayer, lRow.mChannel)) {
                DaeAnimationElement lElement;
                lElement.SetFromCurve(lCurve, 1.0);
                // Goes into the library itself and not under pAnimation, so a node with nothing
                // but transform curves leaves pAnimation empty for RemoveEmptyAnimations to drop.
                lElement.Write(GetLibrary(eAnimations), lName, lRow.mTarget, lNodeId);
            }
    } else if (IsTranslationAnimated(pNode) || IsRotationAnimated(pNode) || IsScalingAnimated(pNode)) {
        // Keys on a single transform property are enough to sample the whole matrix, because the
        // node then has one "matrix" element and no separate parts to address.
        WriteMatrixAnimation(pNode, pAnimation, lName, lNodeId);
    }

    WriteCurveAnimation(pAnimation, DaeValueCurve(pNode->Visibility, mAnimLayer), "visibility", "", false, false, false,
                        lNodeId);
    KPqxNodeAttribute *lAttribute = pNode->GetNodeAttribute();
    const int lType = lAttribute ? lAttribute->GetAttributeType() : -1;
    if (lType == KPqxNodeAttribute::eLight) {
        auto *lLight = static_cast<KPqxLight *>(lAttribute);
        const KString lLightId(lLight->GetName());
        const KPqxProperty lColor = lLight->FindProperty("Color");
        static const char *const cChannels[3][2] = {{"X", "R"}, {"Y", "G"}, {"Z", "B"}};
        // The curve channels X, Y and Z are written as R, G and B: for a light named "Key" the Y
        // curve gets the target "Key/color.G".
        for (const auto &lChannel : cChannels)
            WriteCurveAnimation(pAnimation, DaeChannelCurve(lColor, mAnimLayer, lChannel[0]), "color", lChannel[1],
                                false, false, true, lLightId);
        // Passed as a percent, so an intensity of 100 is written as 1.
        WriteCurveAnimation(pAnimation, DaeValueCurve(lLight->Intensity, mAnimLayer), "intensity", "", false, true,
                            true, lLightId);
        WriteCurveAnimation(pAnimation, DaeValueCurve(lLight->ConeAngle, mAnimLayer), "angle", "", false, false, true,
                            lLightId);
    } else if (lType == KPqxNodeAttribute::eCamera) {
        WriteCameraAnimation(static_cast<KPqxCamera *>(lAttribute), pAnimation);
    } else if (lType == KPqxNodeAttribute::eMesh) {
        const auto *lMesh = static_cast<const KPqxGeometry *>(lAttribute);
        for (int b = 0; b < lMesh->GetDeformerCount(KPqxDeformer::eBlendShape); ++b) {
            const auto *lBlendShape = static_cast<const KPqxBlendShape *>(lMesh->GetDeformer(b, KPqxDeformer::eBlendShape));
            // A null blend shape ends the loop at once through its condition. The indices form the
            // component name: channel 2 of blend shape 0 gives "Weight_0_2". The target id stays
            // empty because a morph target is built from the animation's own name.
            for (int c = 0; lBlendShape && c < lBlendShape->GetBlendShapeChannelCount(); ++c)
                if (KPqxBlendShapeChannel *lChannel = lBlendShape->GetBlendShapeChannel(c))
                    WriteCurveAnimation(pAnimation, DaeValueCurve(lChannel->DeformPercent, mAnimLayer),
                                        "morph-weights", KString("Weight_") + KString(b) + "_" + KString(c), true,
                                        false, false, KString());
        }
    }
    return true;
}

void KPqxWriterCollada::WriteMatrixAnimation(KPqxNode *pNode, xmlNode *pAnimation, const KString &pName,
                                             const KString &pNodeId)
{
    // Start and stop begin the wrong way round, so an interval that is not filled in fails lStart
    // <= lStop and no frame is sampled.
    KTime lStart(KTime::kInfinite);
    KTime lStop(-KTime::kInfinite);
    pNode->GetAnimationInterval(lStart, lStop, mAnimStack);
    KPqxArray<double> lTimes;
    KPqxArray<KPqxAffineMatrix> lMatrices;
    KStringList lInterpolations;
    KPqxNode *lParent = pNode->GetParent();
    // At least one tick, because a step of 0 would keep the loop below on the same time for ever.
    const int64_t lStep = std::max<int64_t>(1, mFrameStep.Get());
    // Counts in whole ticks, so no rounding error builds up over a long interval.
    for (int64_t t = lStart.Get(); lStart <= lStop && t <= lStop.Get(); t += lStep) {
        const KTime lTime(t);
        lTimes.Add(lTime.ToSeconds());
        // One name per sample: the sampler pairs times, matrices and interpolations by index, so
        // the three lists must stay equally long.
        lInterpolations.Add("LINEAR");
        const KPqxAffineMatrix lGlobal = pNode->EvaluateGlobalTransform(lTime, KPqxNode::eDestinationPivot);
        if (lParent) {
            const KPqxAffineMatrix lParentGlobal = lParent->EvaluateGlobalTransform(lTime, KPqxNode::eDestinationPivot);
            // The node's element stands inside its parent's, so its matrix must be relative to the
            // parent at the same time. With no rotation or scaling, a parent at x = 5 and a node
            // at x = 8 give x = 3.
            lMatrices.Add(lParentGlobal.Inverse() * lGlobal);
        } else {
            lMatrices.Add(lGlobal);
        }
        // Leaves before t can step past the stop, which also keeps the addition from overflowing
        // when the stop is near the largest tick. With start 0, stop 10 and step 4 the samples are
        // 0, 4 and 8.
        if (lStop.Get() - t < lStep)
            break;
    }
    xmlNode *lElement = DaeAddElement(pAnimation, "animation");
    // The sampler's inputs refer to the sources by these ids, so each string must be the same in
    // both places.
    const KString lBase = pName + "-Matrix-animation";
    KStringList lTimeNames;
    lTimeNames.Add("TIME");
    DaeAddFloatSource(lElement, (lBase + "-input").BufferConst(), lTimeNames, lTimes);
    DaeAddAffineMatrixSource(lElement, (lBase + "-output-transform").BufferConst(), lMatrices);
    DaeAddNameSource(lElement, (pName + "-Interpolations").BufferConst(), lInterpolations, "name");
    xmlNode *lSampler = DaeAddElement(lElement, "sampler");
    DaeSetAttribute(lSampler, "id", (lBase + "-transform").BufferConst());
    DaeAddInput(lSampler, "INPUT", (lBase + "-input").BufferConst(), -1, -1);
    DaeAddInput(lSampler, "OUTPUT", (lBase + "-output-transform").BufferConst(), -1, -1);
    DaeAddInput(lSampler, "INTERPOLATION", (pName + "-Interpolations").BufferConst(), -1, -1);
    xmlNode *lChannel = DaeAddElement(lElement, "channel");
    DaeSetAttribute(lChannel, "source", (KString("#") + lBase + "-transform").BufferConst());
    // Uses the element id and not pName, as the two may differ. No member follows "matrix", since
    // a key replaces the whole matrix.
    DaeSetAttribute(lChannel, "target", (pNodeId + "/matrix").BufferConst());
}

void KPqxWriterCollada::WriteCameraAnimation(KPqxCamera *pCamera, xmlNode *pAnimation)
{
    if (pCamera->CameraProjectionType.Get<int>(ePqxEnum) != 0)
        return;
    const KString lId(pCamera->GetName());
    // Takes null curves as well, since WriteCurveAnimation skips them; the cases below need no
    // tests of their own.
    const auto lWrite = [&](KPqxAnimCurve *pCurve, const char *pName) {
        WriteCurveAnimation(pAnimation, pCurve, pName, "", false, false, true, lId);
    };
    // FieldOfView is one property whose meaning follows the aperture mode, so it is written as
    // yfov or xfov; the mode with both angles reads two separate properties instead.
    switch (pCamera->GetApertureMode()) {
    case KPqxCamera::eVertical:
        lWrite(DaeValueCurve(pCamera->FieldOfView, mAnimLayer), "yfov");
        break;
    case KPqxCamera::eHorizontal:
        lWrite(DaeValueCurve(pCamera->FieldOfView, mAnimLayer), "xfov");
        break;
    case KPqxCamera::eHorizAndVert:
        lWrite(DaeValueCurve(pCamera->FieldOfViewX, mAnimLayer), "xfov");
        lWrite(DaeValueCurve(pCamera->FieldOfViewY, mAnimLayer), "yfov");
        break;
    case KPqxCamera::eFocalLength:
        if (KPqxAnimCurve *lFocalLength = DaeValueCurve(pCamera->FocalLength, mAnimLayer)) {
            // The focal length is not written itself: a temporary curve takes the converted keys.
            // If it cannot be made, just this curve is left out.
            KPqxAnimCurve *lFieldOfView = KPqxAnimCurve::Create(&GetSdkManager(), "tmpFOV");
            if (!lFieldOfView)
                break;
            ConvertFocalLengthCurve(*lFieldOfView, *lFocalLength, *pCamera);
            AddWarning("Camera Focal Length converted to Field Of View");
            lWrite(lFieldOfView, "xfov");
            // Can go right after the write, because WriteCurveAnimation copies the keys into
            // arrays of its own and keeps no pointer to the curve.
            lFieldOfView->Destroy();
        }
        break;
    }
}

bool KPqxWriterCollada::WriteCurveAnimation(xmlNode *pAnimation, KPqxAnimCurve *pCurve, const KString &pName,
                                            const KString &pComponent, bool pMorph, bool pPercent, bool pAttribute,
                                            const KString &pTargetId)
{
    // Too few keys count as success, so callers pass on whatever their lookup gave them.
    if (!pCurve || pCurve->GetKeyCount() < 2)
        return true;
    xmlNode *lElement = DaeAddElement(pAnimation, "animation");
    const KString lOwner = DaeGetAttribute(pAnimation, "name") + (pMorph || pAttribute ? cDaeGeometrySuffix : "");
    // The component is part of the ids below to keep the curves of one property apart: for a
    // light's node "Lamp", the red curve has the sampler id "Lamp-lib-color-animationR" and the
    // green one the same ending in G.
    const KString lBase = lOwner + "-" + pName;
    const KString lInput = lBase + "-animation-input" + pComponent;
    const KString lOutput = lBase + "-animation-output" + pComponent;
    const KString lInTangent = lBase + "-animation-intan" + pComponent;
    const KString lOutTangent = lBase + "-animation-outtan" + pComponent;
    const KString lInterpolation = lBase + "-animation-interpolation" + pComponent;
    const KString lSamplerId = lBase + "-animation" + pComponent;
    // A morph on the node "Head" gets "Head-lib-morph-weights(Weight_0_2)". Other curves get id,
    // slash and name, with a dot and the component just when there is one, as in "Arm/visibility".
    const KString lTarget = pMorph ? lBase + "(" + pComponent + ")"
                                   : pTargetId + "/" + pName + (pComponent.IsEmpty() ? KString() : "." + pComponent);

    // Applies to values and tangents alike, or the curve's shape would not fit its keys; a weight
    // of 50 becomes 0.5. Times are not scaled.
    const double lScale = pMorph || pPercent ? 0.01 : 1.0;
    const int n = pCurve->GetKeyCount();
    KPqxArray<double> lTimes, lValues, lInTangents, lOutTangents;
    KStringList lNames;
    // Times are gathered in a loop of their own because the out tangent of key k already needs the
    // time of key k + 1.
    for (int k = 0; k < n; ++k)
        lTimes.Add(pCurve->GetKeyTime(k).ToSeconds());
    for (int k = 0; k < n; ++k) {
        lValues.Add(pCurve->GetKeyValue(k) * lScale);
        // The tangent is written as a rise in value: weight times slope times the length of the
        // segment before the key. Weight 0.5, slope 4 and keys at 1 and 3 seconds give 0.5 * 4 * 2
        // = 4, or 0.04 for a percent. The first key has no segment before it and gets 0.
        lInTangents.Add(k == 0 ? 0.0
                               : pCurve->GetKeyLeftWeight(k) * pCurve->GetKeyLeftDerivative(k) *
                                     (lTimes[k] - lTimes[k - 1]) * lScale);
        // The same with the segment after the key; the last key has none, and reading lTimes[k +
        // 1] there would run past the end.
        lOutTangents.Add(k + 1 == n ? 0.0
                                    : pCurve->GetKeyRightWeight(k) * pCurve->GetKeyRightDerivative(k) *
                                          (lTimes[k + 1] - lTimes[k]) * lScale);
        lNames.Add(DaeInterpolationName(pCurve->GetKeyInterpolation(k)));
    }
    KStringList lTimeParam, lValueParam;
    lTimeParam.Add("TIME");
    lValueParam.Add(pComponent.BufferConst());
    DaeAddFloatSource(lElement, lInput.BufferConst(), lTimeParam, lTimes);
    DaeAddFloatSource(lElement, lOutput.BufferConst(), lValueParam, lValues);
    DaeAddFloatSource(lElement, lInTangent.BufferConst(), lValueParam, lInTangents);
    DaeAddFloatSource(lElement, lOutTangent.BufferConst(), lValueParam, lOutTangents);
    DaeAddNameSource(lElement, lInterpolation.BufferConst(), lNames, "name");
    xmlNode *lSampler = DaeAddElement(lElement, "sampler");
    DaeSetAttribute(lSampler, "id", lSamplerId.BufferConst());
    DaeAddInput(lSampler, "INPUT", lInput.BufferConst(), -1, -1);
    DaeAddInput(lSampler, "OUTPUT", lOutput.BufferConst(), -1, -1);
    DaeAddInput(lSampler, "IN_TANGENT", lInTangent.BufferConst(), -1, -1);
    DaeAddInput(lSampler, "OUT_TANGENT", lOutTangent.BufferConst(), -1, -1);
    DaeAddInput(lSampler, "INTERPOLATION", lInterpolation.BufferConst(), -1, -1);
    xmlNode *lChannel = DaeAddElement(lElement, "channel");
    // The source is a reference within the document and needs the "#"; the target is an address
    // path and goes without it.
    DaeSetAttribute(lChannel, "source", (KString("#") + lSamplerId).BufferConst());
    DaeSetAttribute(lChannel, "target", lTarget.BufferConst());
    return true;
}

void KPqxWriterCollada::RemoveEmptyAnimations()
{
    // Read directly, because GetLibrary would make the library when it is missing.
    xmlNode *lLibrary = mLibraries[eAnimations];
    if (!lLibrary)
        return;
    // A node's animation left without content (its transform went straight into the library)
    // is no valid element; neither is a library left without animations.
    for (xmlNode *lChild = lLibrary->children; lChild;) {
        // Taken before the child may be freed, after which its next pointer could not be read.
        xmlNode *lNext = lChild->next;
        bool lEmpty = true;
        // Only element children count as content, so text or comments alone leave an animation
        // empty.
        for (const xmlNode *c = lChild->children; c && lEmpty; c = c->next)
            lEmpty = c->type != XML_ELEMENT_NODE;
        if (lChild->type == XML_ELEMENT_NODE && lEmpty && xmlStrEqual(lChild->name, BAD_CAST "animation")) {
            // xmlFreeNode does not detach a node from its siblings, so it must be unlinked first.
            xmlUnlinkNode(lChild);
            xmlFreeNode(lChild);
        }
        lChild = lNext;
    }
    bool lHasAnimation = false;
    for (const xmlNode *c = lLibrary->children; c && !lHasAnimation; c = c->next)
        lHasAnimation = c->type == XML_ELEMENT_NODE;
    if (!lHasAnimation) {
        // Needs no unlinking as long as the library is not in the tree yet. The pointer is nulled
        // so that LinkLibraries and ResetDocument do not meet freed memory.
        xmlFreeNode(lLibrary);
        mLibraries[eAnimations] = nullptr;
    }
}

} // namespace pqxsdk_2012_0
