// Taking a subtree's pivots out while its nodes keep their place: the pivot sets reset, the
// animation converted from one set to the other, the pivots folded into offsets, the limits
// switched off.
#include "animation/KPqxAnimCurveFilters.h"
#include "animation/KPqxAnimCurveFilterUnroll.h"
#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxNodeAttribute.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNodeAttributes.h"
#include "scene/KPqxPivotConversionPlan.h"
#include "scene/KPqxPoses.h"
#include "system/KPqxAffineMatrixCompose.h"

namespace pqxsdk_2012_0 {

namespace {

using Plan = KPqxPivotConversionPlan;
using VectorProperty = KPqxNode::VectorProperty;

KPqxVector4 LocalVectorOf(const VectorProperty &pProperty)
{
    const pqxDouble3 lValue = pProperty.Get();
    return KPqxVector4(lValue[0], lValue[1], lValue[2], 0.0);
}

void SetLocalVector(VectorProperty &pProperty, const KPqxVector4 &pValue)
{
    pProperty.Set(pqxDouble3{{pValue[0], pValue[1], pValue[2]}});
}

KPqxVector4 PivotSum(const KPqxVector4 &a, const KPqxVector4 &b)
{
    return KPqxVector4(a[0] + b[0], a[1] + b[1], a[2] + b[2], 1.0);
}

KPqxVector4 PivotDifference(const KPqxVector4 &a, const KPqxVector4 &b)
{
    return KPqxVector4(a[0] - b[0], a[1] - b[1], a[2] - b[2], 1.0);
}

// The comparison is exact, so 1e-12 counts as a value. w is left out because it differs by origin:
// LocalVectorOf gives 0 there, PivotSum and PivotDifference give 1.
bool IsZeroVector(const KPqxVector4 &v)
{
    return v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0;
}

bool IsUnitVector(const KPqxVector4 &v)
{
    return v[0] == 1.0 && v[1] == 1.0 && v[2] == 1.0;
}

/// The row vector turned by the inverse of the Euler XYZ rotation.
KPqxVector4 TurnedBack(const KPqxVector4 &pVector, const KPqxVector4 &pAngles)
{
    KPqxMatrix lRotation;
    lRotation.SetEulerXYZ(pAngles);
    // The inverse of a rotation is its transpose: v · Rᵀ.
    KPqxVector4 lResult(0, 0, 0, 0);
    // Each component is the dot product of the vector with one row of the rotation. If row 0 is
    // (0, 1, 0), the vector (0, 1, 0) comes back with x = 1.
    for (int c = 0; c < 3; ++c)
        lResult[c] = pVector[0] * lRotation.Get(c, 0) + pVector[1] * lRotation.Get(c, 1) +
                     pVector[2] * lRotation.Get(c, 2);
    return lResult;
}

/// A set's geometric transform: scaled, turned (Euler XYZ), then moved; the identity for an
/// inactive set.
KPqxAffineMatrix GeometricMatrix(const KPqxNode &pNode, EPqxPivotSet pSet)
{
    KPqxAffineMatrix lMatrix;
    if (pNode.GetPivotState(pSet) != ePqxPivotActive)
        return lMatrix;
    const KPqxVector4 lT = pNode.GetGeometricTranslation(pSet), lS = pNode.GetGeometricScaling(pSet);
    lMatrix.SetEulerXYZ(pNode.GetGeometricRotation(pSet));
    // Vectors are rows, so scaling a whole matrix row scales the input axis before the turn:
    // scaling (2, 1, 1) doubles row 0 and with it the incoming x. Row 3 is written unscaled, which
    // makes the translation the last step.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            lMatrix.At(r, c) *= lS[r];
        lMatrix.At(3, r) = lT[r];
    }
    return lMatrix;
}

void SetUpConverter(KPqxAnimCurveFilterMatrixConverter &pConverter, const Plan &pPlan)
{
    // Slots the plan left empty are not passed on, so a converter used before would keep its old
    // matrices there. The callers therefore build a new converter for each use.
    for (int i = 0; i < Plan::eSlotCount; ++i)
        if (pPlan.mSlotSet[i])
            pConverter.SetSourceMatrix(i, pPlan.mSlots[i]);
    pConverter.SetResamplingPeriod(pPlan.mPeriod);
    pConverter.SetAlignToPeriod(pPlan.mOptions[0]);
    pConverter.SetApplyUnroll(pPlan.mOptions[1]);
    pConverter.SetApplyConstantKeyReducer(pPlan.mOptions[2]);
    pConverter.SetLastKeyAtStop(pPlan.mOptions[3]);
    pConverter.SetSourceRotationOrder(pPlan.mSourceOrder);
    pConverter.SetDestinationRotationOrder(pPlan.mDestinationOrder);
    pConverter.SetForceApply(pPlan.mOrderChange);
}

/// The names of the scene's stacks in order; none without a scene.
KPqxArray<const char *> StackNames(const KPqxScene *pScene)
{
    // The array keeps the pointers that GetName returns, not copies of the text, so the stacks
    // have to stay alive and keep their names while the list is in use. An empty list still leads
    // to one conversion pass, on the null stack name.
    KPqxArray<const char *> lNames;
    const int lCount = pScene ? pScene->RootProperty.GetSrcObjectCount<KPqxAnimStack>() : 0;
    for (int i = 0; i < lCount; ++i)
        lNames.Add(pScene->RootProperty.GetSrcObject<KPqxAnimStack>(i)->GetName());
    return lNames;
}

} // namespace

// Takes a snapshot by value, so setters called afterwards do not alter it; ResetPivotSet depends
// on that when it tests the interpolation after its setters ran. The geometric transform is not
// part of the set and has to be read from the node separately.
KPqxPivotConversionSet KPqxNode::GetPivotConversionSet(EPqxPivotSet pPivotSet) const
{
    KPqxPivotConversionSet lSet;
    lSet.mActive = GetPivotState(pPivotSet) == ePqxPivotActive;
    lSet.mRotationSpaceForLimitOnly = GetRotationSpaceForLimitOnly(pPivotSet);
    EPqxRotationOrder lOrder;
    GetRotationOrder(pPivotSet, lOrder);
    lSet.mRotationOrder = lOrder;
    lSet.mQuaternionInterpolation = GetQuaternionInterpolation(pPivotSet);
    lSet.mRotationOffset = GetRotationOffset(pPivotSet);
    lSet.mRotationPivot = GetRotationPivot(pPivotSet);
    lSet.mPreRotation = GetPreRotation(pPivotSet);
    lSet.mPostRotation = GetPostRotation(pPivotSet);
    lSet.mScalingOffset = GetScalingOffset(pPivotSet);
    lSet.mScalingPivot = GetScalingPivot(pPivotSet);
    return lSet;
}

// ----- the whole procedure -----

void KPqxNode::ResetPivotsAndConvertAnimation(double pFrameRate, bool pKeyReduce, bool pSkipPivotFolding,
                                              bool pResetLimits)
{
    // Folding comes before any conversion because it rewrites set 0, which the conversion then
    // reads as its source. The zero offset means the node where folding starts has nothing to take
    // over from above.
    if (!pSkipPivotFolding)
        FoldPivotsIntoOffsets(KPqxVector4(0, 0, 0, 0));
    // The hierarchy stays as it is throughout and each step reads and writes the node it runs
    // on alone: the subtree is walked once, and each node goes through all steps in turn.
    KPqxArray<KPqxNode *> lNodes;
    KPqxArray<KPqxGeometry *> lGeometries;
    CollectSubtree(lNodes, lGeometries);
    const KPqxArray<const char *> lStacks = StackNames(GetScene());
    for (int i = 0; i < lNodes.GetCount(); ++i) {
        KPqxNode &lNode = *lNodes[i];
        KPqxGeometry *lGeometry = lGeometries[i];
        // The order matters. Set 1 is cleared first so that the conversion has a plain target, and
        // set 0 is made active because an inactive set's geometric transform counts as the
        // identity. Set 0 is cleared last, since the conversion still needs its pivots.
        lNode.ResetPivotSet(ePqxDestinationPivot, lGeometry);
        lNode.SetPivotState(ePqxSourcePivot, ePqxPivotActive);
        lNode.ConvertPivotAnimationInStacks(lStacks, true, pFrameRate, pKeyReduce, lGeometry);
        lNode.ResetPivotSet(ePqxSourcePivot, lGeometry);
    }
    if (!pResetLimits)
        return;
    // The pivot properties still hold the pivots of before; the limit reset reloads set 0 from
    // them, so they take the reset set first.
    for (int i = 0; i < lNodes.GetCount(); ++i) {
        lNodes[i]->UpdatePropertiesFromPivotsAndLimits(true);
        ResetLimits(*lNodes[i]);
    }
}

void KPqxNode::CollectSubtree(KPqxArray<KPqxNode *> &pNodes, KPqxArray<KPqxGeometry *> &pGeometries)
{
    // Nothing changes while the subtree is collected: each node's children are listed once, and
    // a node whose sources are all its children has no attribute to look for.
    const KPqxArray<KPqxNode *> *lChildren = ListedChildren(true);
    // Both arrays grow by one entry per node, so index i names the same node in each, and a node
    // without geometry holds its place with a null. A node comes before its descendants.
    pNodes.Add(this);
    pGeometries.Add(lChildren && lChildren->GetCount() == RootProperty.GetSrcCount() ? nullptr : GetGeometry());
    if (lChildren) {
        for (int i = 0; i < lChildren->GetCount(); ++i)
            (*lChildren)[i]->CollectSubtree(pNodes, pGeometries);
        return;
    }
    for (int i = 0; i < GetChildCount(); ++i)
        GetChild(i)->CollectSubtree(pNodes, pGeometries);
}

void KPqxNode::ConvertPivotAnimationRecursive(const char *pStackName, bool pSourceToDestination, double pFrameRate,
                                              bool pKeyReduce)
{
    ConvertPivotAnimation(pStackName, pSourceToDestination, pFrameRate, pKeyReduce);
    for (int i = 0; i < GetChildCount(); ++i)
        GetChild(i)->ConvertPivotAnimationRecursive(pStackName, pSourceToDestination, pFrameRate, pKeyReduce);
}

// Handles one named stack for this node alone. A null name is still one entry in the list, which
// gives the same single pass on the null stack that an empty list gets.
void KPqxNode::ConvertPivotAnimation(const char *pStackName, bool pSourceToDestination, double pFrameRate,
                                     bool pKeyReduce)
{
    KPqxArray<const char *> lStacks;
    lStacks.Add(pStackName);
    ConvertPivotAnimationInStacks(lStacks, pSourceToDestination, pFrameRate, pKeyReduce, GetGeometry());
}

// Pivots do not vary by stack, so one plan is made from the two sets and serves every pass. The
// geometry is converted once, then the curves of each stack, and last the translation left over is
// added. The pivot sets themselves are only read here; clearing them is up to the caller.
void KPqxNode::ConvertPivotAnimationInStacks(const KPqxArray<const char *> &pStacks, bool pSourceToDestination,
                                             double pFrameRate, bool pKeyReduce, KPqxGeometry *pGeometry)
{
    // The properties mirror set 0; those that do already are not written again.
    UpdatePropertiesFromPivotsAndLimits(true);
    // Two sets without records both read the defaults: the plan would fill no slot, change
    // nothing, unroll nothing and leave no correction, so only a geometry has work left.
    if (!pGeometry && !mTransformData->mPivots[ePqxSourcePivot] && !mTransformData->mPivots[ePqxDestinationPivot])
        return;
    const EPqxPivotSet lFrom = pSourceToDestination ? ePqxSourcePivot : ePqxDestinationPivot;
    const EPqxPivotSet lTo = pSourceToDestination ? ePqxDestinationPivot : ePqxSourcePivot;
    const Plan lPlan = KPqxPlanPivotConversion(GetPivotConversionSet(lFrom), GetPivotConversionSet(lTo),
                                               GetRotationActive(), pFrameRate, pKeyReduce);

    if (KPqxGeometry *lGeometry = pGeometry) {
        KPqxAffineMatrix lPivot;
        lGeometry->GetPivot(lPivot);
        // The new pivot is the old one, then the source's geometric transform, then the inverse of
        // the target's. Followed by the target's transform it lands where the source put it. With
        // an identity pivot, an active source translation of (5, 0, 0) and a target at its
        // defaults, the pivot becomes a move by (5, 0, 0).
        lPivot = KPqxAffineMatrixThen(KPqxAffineMatrixThen(lPivot, GeometricMatrix(*this, lFrom)),
                                      KPqxAffineMatrixInverted(GeometricMatrix(*this, lTo)));
        lGeometry->SetPivot(lPivot);
        // ResetPivotSet replaces the geometry's pivot by the identity, so in the whole procedure
        // the pivot has to be applied before set 0 is reset.
        lGeometry->ApplyPivot();
    }

    // Curve nodes a later pass makes start from the values of before the first pass.
    VectorProperty *const lProperties[3] = {&LclTranslation, &LclRotation, &LclScaling};
    // The first pass overwrites the three properties with converted values. Without this copy, a
    // curve node made for the second stack would start from those and have the pivots taken out
    // twice.
    KPqxVector4 lStatic[3];
    for (int i = 0; lPlan.mChanged && i < 3; ++i)
        lStatic[i] = LocalVectorOf(*lProperties[i]);
    const int lPasses = pStacks.GetCount() > 0 ? pStacks.GetCount() : 1;
    for (int lPass = 0; lPass < lPasses; ++lPass) {
        const char *lStack = pStacks.GetCount() > 0 ? pStacks[lPass] : nullptr;
        // Unrolling looks only at rotation curves that exist already and creates none. It also
        // runs when the plan changes no matrix, which is why it stands before the test that skips
        // the rest of the pass.
        if (lPlan.mUnrollMode != 0)
            if (KPqxAnimCurveNode *lRotation = LclRotation.GetCurveNode(false, lStack)) {
                lRotation->SetQuaternionInterpolation(lPlan.mUnrollMode);
                KPqxAnimCurveFilterUnroll().ApplyToCurveNode(*lRotation);
            }
        if (!lPlan.mChanged)
            continue;
        KPqxAnimCurveFilterMatrixConverter lConverter;
        SetUpConverter(lConverter, lPlan);

        KPqxAnimCurveNode *lNodes[3] = {};
        bool lAll = true;
        for (int i = 0; i < 3; ++i) {
            lNodes[i] = lProperties[i]->GetCurveNode(false, lStack);
            // A stack that has no curve node for a property gets one, filled with the unconverted
            // static value so that the converter has a starting point for that channel group.
            if (!lNodes[i] && (lNodes[i] = lProperties[i]->GetCurveNode(true, lStack)))
                KPqxSetTransformChannels(*lNodes[i], lStatic[i]);
            lAll = lAll && lNodes[i];
        }
        // The converter takes translation, rotation and scaling together, so a single missing node
        // switches all three to temporaries. They belong to the scene, or to the manager when the
        // node is in no scene.
        const bool lTemporary = !lAll;
        if (lTemporary)
            for (int i = 0; i < 3; ++i)
                lNodes[i] = GetScene() ? KPqxAnimCurveNode::CreateTypedCurveNode(*lProperties[i], GetScene())
                                       : KPqxAnimCurveNode::CreateTypedCurveNode(*lProperties[i], GetPqxSdkManager());
        if (lNodes[0] && lNodes[1] && lNodes[2]) {
            // The unroll step may have left the plan's mode on this curve node; the source set's
            // own mode is put back before the conversion.
            lNodes[1]->SetQuaternionInterpolation(GetQuaternionInterpolation(lFrom));
            lConverter.ApplyToTransformCurveNodes(lNodes[0], lNodes[1], lNodes[2]);
            // A property has one static value for all stacks, so only the first pass writes it.
            // Later passes change their own curve nodes alone.
            if (lPass == 0)
                for (int i = 0; i < 3; ++i)
                    SetLocalVector(*lProperties[i], KPqxGetTransformChannels(*lNodes[i]));
        }
        // In this case all three entries were replaced by temporaries, so no curve node found
        // through the properties is destroyed. An entry can still be null if its creation failed.
        if (lTemporary)
            for (KPqxAnimCurveNode *lNode : lNodes)
                if (lNode)
                    lNode->Destroy();
    }

    // The rotation offsets leave a translation to add, to the first stack's curves and values.
    if (IsZeroVector(lPlan.mCorrection))
        return;
    // A channel with a curve gets the amount on each key, one without a curve on its channel
    // value. With a correction of (5, 0, 0), x keys of 0 and 10 become 5 and 15, and the static x
    // below moves by 5 as well. This follows the passes because it applies to converted
    // translations.
    if (KPqxAnimCurveNode *lTranslation = LclTranslation.GetCurveNode(false, nullptr))
        for (int i = 0; i < 3; ++i) {
            if (KPqxAnimCurve *lCurve = lTranslation->GetChannelCurve(i)) {
                for (int k = 0; k < lCurve->GetKeyCount(); ++k)
                    lCurve->AddToKeyValue(k, float(lPlan.mCorrection[i]));
            } else {
                lTranslation->SetChannelValue(i, lTranslation->GetChannel(i).Get<double>(ePqxDouble) +
                                                     lPlan.mCorrection[i]);
            }
        }
    SetLocalVector(LclTranslation, PivotSum(LocalVectorOf(LclTranslation), lPlan.mCorrection));
}

// ----- resets -----

void KPqxNode::ResetPivotSetRecursive(EPqxPivotSet pPivotSet)
{
    ResetPivotSet(pPivotSet, GetGeometry());
    for (int i = 0; i < GetChildCount(); ++i)
        GetChild(i)->ResetPivotSetRecursive(pPivotSet);
}

void KPqxNode::ResetPivotSet(EPqxPivotSet pPivotSet, KPqxGeometry *pGeometry)
{
    // A set without a record reads the defaults: only "QuaternionInterpolate" and the
    // geometry's pivot may be left to clear.
    if (IsPivotSet(pPivotSet) && !mTransformData->mPivots[pPivotSet]) {
        // The property mirrors set 0 only, so for set 1 it is neither tested nor changed.
        if (pPivotSet == ePqxSourcePivot && QuaternionInterpolate.Get() != 0)
            SetQuaternionInterpolation(pPivotSet, ePqxQuatInterpOff);
        if (pGeometry)
            pGeometry->SetPivot(KPqxAffineMatrix());
        return;
    }
    const KPqxVector4 lZero(0, 0, 0, 1), lOne(1, 1, 1, 1);
    const KPqxPivotConversionSet lSet = GetPivotConversionSet(pPivotSet);
    // When the rotation space counts for limits only, pre- and post-rotation survive the reset and
    // are also left out of the test for defaults. A pre-rotation of (-90, 0, 0) then stays in the
    // set, so a reset set is not necessarily one at its defaults.
    const bool lKeepRotations = lSet.mRotationSpaceForLimitOnly;
    // A set at its defaults stays as it is: its setters would store nothing.
    const bool lDefaults = lSet.mRotationOrder == ePqxEulerXYZ && IsZeroVector(lSet.mRotationPivot) &&
                           IsZeroVector(lSet.mScalingPivot) && IsZeroVector(lSet.mRotationOffset) &&
                           IsZeroVector(lSet.mScalingOffset) && IsZeroVector(GetGeometricTranslation(pPivotSet)) &&
                           IsZeroVector(GetGeometricRotation(pPivotSet)) &&
                           IsUnitVector(GetGeometricScaling(pPivotSet)) && lSet.mQuaternionInterpolation == 0 &&
                           (lKeepRotations || (IsZeroVector(lSet.mPreRotation) && IsZeroVector(lSet.mPostRotation)));
    if (!lDefaults) {
        SetRotationOrder(pPivotSet, ePqxEulerXYZ);
        SetRotationPivot(pPivotSet, lZero);
        SetScalingPivot(pPivotSet, lZero);
        SetRotationOffset(pPivotSet, lZero);
        SetScalingOffset(pPivotSet, lZero);
        SetGeometricTranslation(pPivotSet, lZero);
        SetGeometricRotation(pPivotSet, lZero);
        SetGeometricScaling(pPivotSet, lOne);
        if (!lKeepRotations) {
            SetPreRotation(pPivotSet, lZero);
            SetPostRotation(pPivotSet, lZero);
        }
    }
    // Set 0 also clears "QuaternionInterpolate", which may hold a mode the set does not.
    if (lSet.mQuaternionInterpolation != 0 || (pPivotSet == ePqxSourcePivot && QuaternionInterpolate.Get() != 0))
        SetQuaternionInterpolation(pPivotSet, ePqxQuatInterpOff);
    // The pivot is replaced whatever it held, even when the set itself was at its defaults.
    // Nothing is moved to make up for it here.
    if (pGeometry)
        pGeometry->SetPivot(KPqxAffineMatrix());
}

// Accepts null and then does nothing. The properties of each node have to be up to date
// beforehand, because ResetLimits loads the node's records from them.
void KPqxNode::ResetLimitsRecursive(KPqxNode *pNode)
{
    if (!pNode)
        return;
    ResetLimits(*pNode);
    for (int i = 0; i < pNode->GetChildCount(); ++i)
        ResetLimitsRecursive(pNode->GetChild(i));
}

// Works on the properties alone and pushes them into the node's records with the last call;
// without that call the records would keep the old limits. The same call reloads pivot set 0, so
// stale pivot properties would bring old pivots back.
void KPqxNode::ResetLimits(KPqxNode &pNode)
{
    for (BoolProperty *lFlag :
         {&pNode.TranslationActive, &pNode.RotationActive, &pNode.ScalingActive, &pNode.TranslationMinX,
          &pNode.TranslationMinY, &pNode.TranslationMinZ, &pNode.TranslationMaxX, &pNode.TranslationMaxY,
          &pNode.TranslationMaxZ, &pNode.RotationMinX, &pNode.RotationMinY, &pNode.RotationMinZ, &pNode.RotationMaxX,
          &pNode.RotationMaxY, &pNode.RotationMaxZ, &pNode.ScalingMinX, &pNode.ScalingMinY, &pNode.ScalingMinZ,
          &pNode.ScalingMaxX, &pNode.ScalingMaxY, &pNode.ScalingMaxZ})
        lFlag->Set(false);
    for (VectorProperty *lBound :
         {&pNode.TranslationMin, &pNode.TranslationMax, &pNode.RotationMin, &pNode.RotationMax})
        lBound->Set(pqxDouble3{{0.0, 0.0, 0.0}});
    // The neutral scaling is 1, so these bounds rest at 1 where translation and rotation bounds
    // rest at 0.
    pNode.ScalingMin.Set(pqxDouble3{{1.0, 1.0, 1.0}});
    pNode.ScalingMax.Set(pqxDouble3{{1.0, 1.0, 1.0}});
    pNode.UpdatePivotsAndLimitsFromProperties();
}

// ----- folding pivots into offsets -----

void KPqxNode::FoldPivotsIntoOffsets(const KPqxVector4 &pOffset)
{
    // A node without a parent keeps its own pivots and hands the offset on unchanged, so folding
    // begins with its children.
    if (!GetParent()) {
        for (int i = 0; i < GetChildCount(); ++i)
            GetChild(i)->FoldPivotsIntoOffsets(pOffset);
        return;
    }
    const EPqxPivotSet s = ePqxSourcePivot;
    // The old values are read before the setters below overwrite them, as both sums need the
    // rotation pivot that is about to become zero.
    const KPqxVector4 lRotationPivot = GetRotationPivot(s), lScalingOffset = GetScalingOffset(s);
    const KPqxVector4 lRotationOffset = PivotSum(PivotSum(GetRotationOffset(s), lRotationPivot), pOffset);
    // The amount that no longer cancels inside this node and so passes to its geometry and
    // children. With a rotation pivot of (10, 0, 0) and all else zero, the rotation offset becomes
    // 10 in x, while the scaling pivot, the geometric translation and the offset for the children
    // each become -10.
    const KPqxVector4 lHanded = PivotDifference(lScalingOffset, lRotationPivot);
    SetRotationOffset(s, lRotationOffset);
    SetRotationPivot(s, KPqxVector4(0, 0, 0, 1));
    SetScalingPivot(s, PivotSum(GetScalingPivot(s), lHanded));
    SetScalingOffset(s, KPqxVector4(0, 0, 0, 1));
    SetGeometricTranslation(s, PivotSum(GetGeometricTranslation(s), lHanded));

    if (!GetSkeleton())
        for (int i = 0; i < RootProperty.GetDstObjectCount<KPqxCluster>(); ++i) {
            KPqxCluster *lCluster = RootProperty.GetDstObject<KPqxCluster>(i);
            // A connection to a cluster is not enough; the cluster has to name this node as its
            // link before its link matrix is moved. Row 3 holds the translation.
            if (lCluster->GetLink() != this)
                continue;
            KPqxAffineMatrix lLink;
            lCluster->GetTransformLinkMatrix(lLink);
            for (int c = 0; c < 3; ++c)
                lLink.At(3, c) += lRotationOffset[c];
            lCluster->SetTransformLinkMatrix(lLink);
        }

    KPqxGeometry *lGeometry = GetGeometry();
    if (lGeometry && lGeometry->GetDeformerCount(KPqxDeformer::eSkin) > 0) {
        KPqxArray<KPqxPose *> lPoses;
        KPqxArray<int> lIndices;
        KPqxPose::FindBindPosesWithNode(GetPqxSdkManager(), this, lPoses, lIndices);
        for (int p = 0; p < lPoses.GetCount(); ++p) {
            // The matrix is copied out before Remove, since the index no longer names this entry
            // afterwards. The pose entry is replaced rather than edited: with -10 handed on in x,
            // a translation of 4 goes back in as -6.
            KPqxMatrix lMatrix = lPoses[p]->GetMatrix(lIndices[p]);
            for (int c = 0; c < 3; ++c)
                lMatrix.At(3, c) += lHanded[c];
            lPoses[p]->Remove(lIndices[p]);
            lPoses[p]->Add(this, lMatrix, false, true);
        }
        for (int d = 0; d < lGeometry->GetDeformerCount(KPqxDeformer::eSkin); ++d) {
            const auto *lSkin = static_cast<const KPqxSkin *>(lGeometry->GetDeformer(d, KPqxDeformer::eSkin));
            for (int c = 0; c < lSkin->GetClusterCount(); ++c) {
                KPqxCluster *lCluster = lSkin->GetCluster(c);
                KPqxAffineMatrix lTransform;
                lCluster->GetTransformMatrix(lTransform);
                // The cluster's transform takes the same shift as the geometric translation and
                // the bind poses, so the three stay in step.
                for (int k = 0; k < 3; ++k)
                    lTransform.At(3, k) += lHanded[k];
                lCluster->SetTransformMatrix(lTransform);
            }
        }
    }
    // Children receive only this node's own amount. The offset that came from above has already
    // gone into this node's rotation offset, and passing it on would count it twice.
    for (int i = 0; i < GetChildCount(); ++i)
        GetChild(i)->FoldPivotsIntoOffsets(lHanded);
}

// ----- the conversion that also reads the parent -----

void KPqxNode::ConvertPivotAnimationInFirstStack(bool pSourceToDestination, double pFrameRate, bool pKeyReduce)
{
    const EPqxPivotSet lFrom = pSourceToDestination ? ePqxSourcePivot : ePqxDestinationPivot;
    const EPqxPivotSet lTo = pSourceToDestination ? ePqxDestinationPivot : ePqxSourcePivot;
    const KPqxPivotConversionSet s = GetPivotConversionSet(lFrom), d = GetPivotConversionSet(lTo);
    // This starts as the difference of the rotation pivots alone, because the geometry's shift
    // below uses just that part. Rotation offsets and the parent's pivots join it afterwards.
    KPqxVector4 lCorrection =
        PivotDifference(s.EffectiveOffset(s.mRotationPivot), d.EffectiveOffset(d.mRotationPivot));

    if (KPqxGeometry *lGeometry = GetGeometry()) {
        const KPqxVector4 lScaling = LocalVectorOf(LclScaling);
        KPqxVector4 lShift(0, 0, 0, 0);
        // The shift is brought into the space before scaling by dividing by the static scaling,
        // with a zero scale treated as 1 to avoid a division by zero. A difference of 10 in x
        // under a scaling of 2 moves the geometry's pivot by -5.
        for (int i = 0; i < 3; ++i)
            lShift[i] = lCorrection[i] / (lScaling[i] != 0.0 ? lScaling[i] : 1.0);
        if (s.mActive)
            lShift = TurnedBack(lShift, s.mPostRotation);
        KPqxAffineMatrix lPivot;
        lGeometry->GetPivot(lPivot);
        for (int c = 0; c < 3; ++c)
            lPivot.At(3, c) -= lShift[c];
        lGeometry->SetPivot(lPivot);
    }

    lCorrection = PivotSum(lCorrection,
                           PivotDifference(s.EffectiveOffset(s.mRotationOffset), d.EffectiveOffset(d.mRotationOffset)));
    // The parent's source pivot is taken off and its target pivot added, each turned back by its
    // own post-rotation and only for an active set. A correction of 11 in x under a parent source
    // pivot of 4, without post-rotation, becomes 7 if the target set is inactive.
    if (KPqxNode *lParent = GetParent()) {
        const KPqxPivotConversionSet ps = lParent->GetPivotConversionSet(lFrom);
        const KPqxPivotConversionSet pd = lParent->GetPivotConversionSet(lTo);
        if (ps.mActive)
            lCorrection = PivotDifference(lCorrection, TurnedBack(ps.mRotationPivot, ps.mPostRotation));
        if (pd.mActive)
            lCorrection = PivotSum(lCorrection, TurnedBack(pd.mRotationPivot, pd.mPostRotation));
    }

    // The rotations go to their relative slots as the stack-wise conversion builds them, but
    // without its rebuilt-matrix test and whatever "RotationActive" says.
    KPqxPivotConversionSet lFromRotations = s, lToRotations = d;
    // The copies are stripped so that s and d keep the real values; the rotations further down are
    // read from those two.
    for (KPqxPivotConversionSet *lSet : {&lFromRotations, &lToRotations}) {
        lSet->mRotationPivot = lSet->mRotationOffset = lSet->mScalingOffset = lSet->mScalingPivot =
            KPqxVector4(0, 0, 0, 0);
        lSet->mQuaternionInterpolation = 0;
    }
    // A plan without pivots and rotations gives the options and the orders alone.
    const Plan lPlan = KPqxPlanPivotConversion(lFromRotations, lToRotations, false, pFrameRate, pKeyReduce);
    KPqxAnimCurveFilterMatrixConverter lConverter;
    SetUpConverter(lConverter, lPlan);
    bool lAnySlot = false;
    // Pre-rotations: the source's, then back out of the destination's; post-rotations: the
    // destination's, then back out of the source's.
    const auto Relative = [](const KPqxVector4 &pFirst, const KPqxVector4 &pUndone) {
        // Equal rotations give the identity. Turns about one axis simply subtract: 90 degrees
        // about x with 30 undone leaves 60.
        return KPqxAffineMatrixThen(KPqxAffineMatrixEulerXYZ(pFirst),
                                    KPqxAffineMatrixInverted(KPqxAffineMatrixEulerXYZ(pUndone)));
    };
    const KPqxVector4 lFromPre = s.EffectiveRotation(s.mPreRotation), lToPre = d.EffectiveRotation(d.mPreRotation);
    const KPqxVector4 lFromPost = s.EffectiveRotation(s.mPostRotation), lToPost = d.EffectiveRotation(d.mPostRotation);
    if (!IsZeroVector(lFromPre) || !IsZeroVector(lToPre)) {
        lConverter.SetSourceMatrix(Plan::eRelativePreRotation, Relative(lFromPre, lToPre));
        lAnySlot = true;
    }
    if (!IsZeroVector(lFromPost) || !IsZeroVector(lToPost)) {
        // The arguments are swapped compared with the pre-rotation because a post-rotation enters
        // the chain inverted. The new rotation is the target's post, the inverse of the source's
        // post, the old rotation, the source's pre and the inverse of the target's pre, in
        // row-vector order.
        lConverter.SetSourceMatrix(Plan::eRelativePostRotation, Relative(lToPost, lFromPost));
        lAnySlot = true;
    }

    // Missing curve nodes are created here, so a node without animation has somewhere to take the
    // correction.
    KPqxAnimCurveNode *lTranslation = LclTranslation.GetCurveNode(true, nullptr);
    KPqxAnimCurveNode *lRotation = LclRotation.GetCurveNode(true, nullptr);
    KPqxAnimCurveNode *lScalingNode = LclScaling.GetCurveNode(true, nullptr);
    if (lTranslation)
        for (int i = 0; i < 3; ++i) {
            if (KPqxAnimCurve *lCurve = lTranslation->GetChannelCurve(i)) {
                for (int k = 0; k < lCurve->GetKeyCount(); ++k)
                    lCurve->AddToKeyValue(k, float(lCorrection[i]));
            } else {
                lTranslation->SetChannelValue(i, lTranslation->GetChannel(i).Get<double>(ePqxDouble) + lCorrection[i]);
            }
        }
    // The translation has its correction by now, so the converter works on shifted values. With no
    // pre- or post-rotation in either set it is not run, and the shift is the whole result.
    if (lAnySlot && lTranslation && lRotation && lScalingNode)
        lConverter.ApplyToTransformCurveNodes(lTranslation, lRotation, lScalingNode);

    // This method writes no pivot set, so a child still finds its parent's pivots as they were,
    // although the parent was converted first.
    for (int i = 0; i < GetChildCount(); ++i)
        GetChild(i)->ConvertPivotAnimationInFirstStack(pSourceToDestination, pFrameRate, pKeyReduce);
}

} // namespace pqxsdk_2012_0
