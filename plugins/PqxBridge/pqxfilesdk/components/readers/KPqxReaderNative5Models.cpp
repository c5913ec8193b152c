// Version-5 "Model" records in both layouts, with the legacy "Limits" and "Pivots" blocks,
// child, look-at and up-vector names, the legacy "Model" section, and the rotation space of
// character links.
#include "readers/KPqxReaderNative5.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveNode.h"
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxPropertyCurveNodeName.h"
#include "core/documents/KPqxScene.h"
#include "core/properties/KPqxPropertyHandle.h"
#include "core/math/KPqxVector.h"
#include "core/string/KString.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "readers/KPqxModelFields.h"
#include "scene/KPqxLimitsHelper.h"
#include "scene/KPqxNode.h"

#include <strings.h>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// The first three values of the current field (missing values 0).
KPqxVector4 ReadXyzValues(KPqxFile &pFile)
{
    double lValues[3] = {0.0, 0.0, 0.0};
    pFile.FieldReadDouble3(lValues);
    return KPqxVector4(lValues[0], lValues[1], lValues[2], 0.0);
}

/// Three double fields, each with its default.
KPqxVector4 ReadXyzFields(KPqxFile &pFile, const char *pX, const char *pY, const char *pZ, double pDefault)
{
    // Three separate statements keep the reads in X, Y, Z order, which arguments of one call would
    // not guarantee.
    const double lX = pFile.FieldReadDoubleField(pX, pDefault);
    const double lY = pFile.FieldReadDoubleField(pY, pDefault);
    const double lZ = pFile.FieldReadDoubleField(pZ, pDefault);
    return KPqxVector4(lX, lY, lZ, 0.0);
}

} // namespace

using KPqxModelFields::EnterBlock;
using KPqxModelFields::LeaveBlock;

// Expects the block of the model record to be open; ReadModelSection and ReadObject open it. Both
// layouts share the first and last steps and differ only in where limits, pivots and properties
// come from. Links to other models are noted by name here and not followed, because those models
// may not have been read yet.
bool KPqxReaderNative5::ReadModel(KPqxNode *pNode)
{
    if (!pNode || !mFile)
        return true;
    KPqxModelFields::ReadVersion(*mFile, *pNode);
    ReadHiddenAndShading(pNode);
    ReadCulling(pNode);
    ReadTargets(pNode);
    ReadChildren(pNode);
    ReadNodeAttribute(pNode);
    if (mFile->IsBeforeVersion6()) {
        // Limits come before pivots because both write the pre- and post-rotation of the source
        // pivot set. Where the file has both, the values of the "Pivots" block replace those taken
        // from "Limits"; swapping the calls would reverse that.
        ReadLimits(pNode);
        if (!mIOSettings || mIOSettings->GetBoolProp("Import|AdvOptGrp|FileFormat|Pqx|Pivot", true))
            ReadPivots(pNode);
    } else {
        ReadProperties(pNode);
        // Must follow ReadProperties, as it brings the node's pivots and limits in line with the
        // property values just read.
        pNode->UpdatePivotsAndLimitsFromProperties();
    }
    KPqxModelFields::ReadMultiLayerAndTake(*mFile, *pNode);
    // Runs last so that the default values of the channels replace what the steps above gave the
    // same properties.
    ReadModelChannelDefaults(pNode);
    return true;
}

// A node counts as visible unless the field holds the text "True" in any letter case: "TRUE" hides
// it, while "1", "False" or a missing field leaves it shown. Visibility and the Show property are
// kept in step.
bool KPqxReaderNative5::ReadHiddenAndShading(KPqxNode *pNode)
{
    pNode->SetVisibility(true);
    pNode->Show.Set(true);
    if (mFile->FieldReadBegin("Hidden")) {
        const char *lHidden = mFile->FieldReadString();
        if (lHidden && strcasecmp(lHidden, "True") == 0) {
            pNode->SetVisibility(false);
            pNode->Show.Set(false);
        }
        mFile->FieldReadEnd();
    }
    KPqxModelFields::ReadShading(*mFile, *pNode);
    return true;
}

bool KPqxReaderNative5::ReadCulling(KPqxNode *pNode)
{
    KPqxModelFields::ReadCulling(*mFile, *pNode);
    return true;
}

// Each table entry pairs the name of the target with the node that looks at it, not with the
// target itself. ResolveNamedTargets relies on that: it fetches the node by index and searches
// below the root for the name.
bool KPqxReaderNative5::ReadTargets(KPqxNode *pNode)
{
    const auto lRecordName = [&](const char *pField, KPqxNameTable &pTable) {
        if (!mFile->FieldReadBegin(pField))
            return;
        pTable.Add(KPqxObject::StripPrefix(mFile->FieldReadString()).BufferConst(), pNode);
        mFile->FieldReadEnd();
    };
    lRecordName("LookAtModel", mLookAtNames);
    KPqxModelFields::ReadTargetRotations(*mFile, *pNode);
    lRecordName("UpVectorModel", mUpVectorNames);
    return true;
}

// Only names are kept on the node. ResolveLegacyChildren finds them in mObjectTable once the
// models exist, and the prefix is dropped because the table is keyed by stripped names.
bool KPqxReaderNative5::ReadChildren(KPqxNode *pNode)
{
    if (!mFile->FieldReadBegin("Children"))
        return true;
    // Reading past the last value gives an empty name, which ends the list.
    for (;;) {
        const char *lValue = mFile->FieldReadString();
        if (!lValue || !*lValue)
            break;
        const KString lName = KPqxObject::StripPrefix(lValue);
        pNode->AddName(lName.BufferConst());
    }
    mFile->FieldReadEnd();
    return true;
}

// Fills the node's limits and also its pre-rotation, post-rotation and rotation order, all on the
// source pivot set. A record without the block leaves the node untouched.
bool KPqxReaderNative5::ReadLimits(KPqxNode *pNode)
{
    KPqxFile &lFile = *mFile;
    if (!EnterBlock(lFile, "Limits"))
        return true;
    KPqxNodeLimits &lLimits = pNode->GetLimits();
    KPqxLimitsHelper lHelper(lLimits);
    // The "Auto" fields are inverted: 0 makes the limit active, any other value makes it inactive.
    // A missing field reads as 1, hence inactive.
    lLimits.SetTranslationLimitActive(lFile.FieldReadIntField("TAuto", 1) == 0);
    const bool lRotationActive = lFile.FieldReadIntField("RAuto", 1) == 0;
    lLimits.SetRotationLimitActive(lRotationActive);
    if (lRotationActive)
        pNode->SetRotationSpaceForLimitOnly(ePqxSourcePivot, true);
    lLimits.SetScalingLimitActive(lFile.FieldReadIntField("SAuto", 1) == 0);
    // Switches the minimum and maximum on for all three axes together. A zero or missing field
    // leaves the flags as they were and does not clear them.
    const auto lEnable = [&](const char *pField, KPqxLimits &pKind) {
        if (lFile.FieldReadIntField(pField, 0) != 0) {
            pKind.SetMinActive(true, true, true);
            pKind.SetMaxActive(true, true, true);
        }
    };
    lEnable("TEnable", lLimits.GetTranslationLimits());
    lEnable("REnable", lLimits.GetRotationLimits());
    lEnable("SEnable", lLimits.GetScalingLimits());
    const KPqxVector4 lTranslation = ReadXyzFields(lFile, "TXDefault", "TYDefault", "TZDefault", 0.0);
    // Minimum and maximum take the same vector, so the range is a single point: "TXDefault" 5 with
    // the other two missing gives (5, 0, 0) for both.
    lHelper.SetMin(KPqxLimitsHelper::eTranslation, lTranslation);
    lHelper.SetMax(KPqxLimitsHelper::eTranslation, lTranslation);
    // The rotation defaults become the pre-rotation and do not enter the rotation limits, unlike
    // those of translation and scaling.
    pNode->SetPreRotation(ePqxSourcePivot, ReadXyzFields(lFile, "RXDefault", "RYDefault", "RZDefault", 0.0));
    // The default here is 1, not 0, so missing fields give the neutral scale (1, 1, 1).
    const KPqxVector4 lScaling = ReadXyzFields(lFile, "SXDefault", "SYDefault", "SZDefault", 1.0);
    lHelper.SetMin(KPqxLimitsHelper::eScaling, lScaling);
    lHelper.SetMax(KPqxLimitsHelper::eScaling, lScaling);
    // Only 0 selects the spheric order; any other value, or a missing field, gives Euler XYZ.
    pNode->SetRotationOrder(ePqxSourcePivot, lFile.FieldReadIntField("RType", 1) == 0 ? ePqxSphericXYZ : ePqxEulerXYZ);
    lFile.FieldReadIntField("RClampType", 0);
    pNode->SetPostRotation(ePqxSourcePivot, ReadXyzFields(lFile, "RXAxis", "RYAxis", "RZAxis", 0.0));
    lFile.FieldReadDoubleField("AxisLen", 1.0);
    LeaveBlock(lFile);
    return true;
}

// "Package" fills the source pivot set and "File" the destination set. Either may be missing, and
// its set then stays as it is.
bool KPqxReaderNative5::ReadPivots(KPqxNode *pNode)
{
    KPqxFile &lFile = *mFile;
    if (!EnterBlock(lFile, "Pivots"))
        return true;
    if (lFile.FieldReadBegin("Version")) {
        lFile.FieldReadInt();
        lFile.FieldReadEnd();
    }
    const auto lReadSet = [&](const char *pName, EPqxPivotSet pSet) {
        if (!EnterBlock(lFile, pName))
            return;
        if (lFile.FieldReadBegin("PivotEnabled")) {
            // State 0 (active) for a non-zero value; a request for state 1 keeps the set's.
            pNode->SetPivotState(pSet, lFile.FieldReadInt() != 0 ? ePqxPivotActive : ePqxPivotReference);
            lFile.FieldReadEnd();
        }
        using Setter = void (KPqxNode::*)(EPqxPivotSet, KPqxVector4);
        // The field names do not all match the setters: "TranslationOffset" goes to the rotation
        // offset. A new vector field only needs a row here, provided its setter has the same
        // signature.
        const std::pair<const char *, Setter> cFields[] = {
            {"TranslationOffset", &KPqxNode::SetRotationOffset}, {"RotationPivot", &KPqxNode::SetRotationPivot},
            {"PreRotation", &KPqxNode::SetPreRotation},          {"PostRotation", &KPqxNode::SetPostRotation},
            {"ScalingPivot", &KPqxNode::SetScalingPivot},
        };
        // A field that is absent is skipped, so the pivot set keeps that vector instead of being
        // reset to zero.
        for (const auto &[lField, lSetter] : cFields) {
            if (!lFile.FieldReadBegin(lField))
                continue;
            (pNode->*lSetter)(pSet, ReadXyzValues(lFile));
            lFile.FieldReadEnd();
        }
        LeaveBlock(lFile);
    };
    lReadSet("Package", ePqxSourcePivot);
    lReadSet("File", ePqxDestinationPivot);
    LeaveBlock(lFile);
    return true;
}

void KPqxReaderNative5::ReadRotationSpace(KPqxCharacterLink &pLink)
{
    if (mFile)
        KPqxModelFields::ReadRotationSpace(*mFile, pLink);
}

// Creates one node for each "Model" field. Nodes are entered in mObjectTable but not placed in the
// tree; ResolveLegacyChildren does that from the child names and hangs the ones without a parent
// under the root.
bool KPqxReaderNative5::ReadModelSection(KPqxScene *)
{
    if (!mFile)
        return true;
    const int lCount = mFile->FieldGetInstanceCount("Model");
    for (int i = 0; i < lCount; ++i) {
        if (!mFile->FieldReadBegin("Model"))
            continue;
        const KString lName = KPqxObject::StripPrefix(mFile->FieldReadString());
        KPqxNode *lNode = KPqxNode::Create(mManager, lName.BufferConst());
        if (lNode) {
            // The name is read back from the node, so table and map are keyed by what the node
            // actually carries.
            const KString lNodeName = lNode->GetNameString();
            mObjectTable.Add(lNodeName.BufferConst(), lNode);
            // Asked before the block is opened, to tell a block that fails to open from a record
            // that has none; only the former is ended below.
            const bool lHasBlock = mFile->FieldHasBlock();
            if (mFile->FieldReadBlockBegin()) {
                ReadModel(lNode);
                mFile->FieldReadBlockEnd();
                // Only nodes whose block was read enter this map, while mObjectTable holds every
                // node created here.
                mNodeMap.Insert(lNodeName.BufferConst(), lNode);
            } else if (lHasBlock) {
                mFile->FieldReadBlockEnd();
            }
        }
        mFile->FieldReadEnd();
    }
    return true;
}

namespace {

/// The temporary curve node of a record's channels, its "Channel" fields read with the options
/// of the mode, then the routine applied to every property of the object in depth-first order.
void ApplyChannels(KPqxReaderNative5 &pReader, KPqxFile &pFile, KPqxObject &pObject, bool pModelMode)
{
    KFCurveNode *lChannels = KFCurveNodeCreate("temp", static_cast<KFCurveNodeType *>(nullptr));
    if (!lChannels)
        return;
    // The call in the condition does the work: each pass adds one channel to the temporary tree
    // until none is left.
    while (KFCurveNode::ReadChannel(&pFile, lChannels, pModelMode, true, false)) {
    }
    const KPqxPropertyHandle &lRoot = pObject.GetRootProperty().GetHandle();
    // The name index stays open for the whole walk and has to be closed by EndNameIndex, so the
    // loop must not be left by an early return.
    lRoot.BeginNameIndex();
    for (KPqxProperty lProperty = pObject.GetFirstProperty(); lProperty.IsValid();
         lProperty = pObject.GetNextProperty(lProperty))
        pReader.ApplyChannelToProperty(lChannels, lProperty, pModelMode);
    lRoot.EndNameIndex();
    // The tree belongs to this function. Values and keys have been copied out by then, so it can
    // be destroyed.
    KFCurveNodeDestroy(lChannels);
}

/// Copies the curve, keys included, into the curve node's animation curve of the channel,
/// created when missing.
void CopyIntoChannel(KPqxAnimCurveNode &pCurveNode, int pChannel, const KFCurve &pCurve)
{
    KPqxAnimCurve *lTarget = pCurveNode.GetCurve(pChannel);
    if (!lTarget)
        lTarget = pCurveNode.CreateCurve(pCurveNode.GetName(), pChannel);
    KFCurve *lTargetCurve = lTarget ? lTarget->GetKFCurve() : nullptr;
    if (lTargetCurve)
        lTargetCurve->CopyFrom(pCurve, true);
}

} // namespace

// Model mode sets property values from the channels' defaults and copies no keys.
bool KPqxReaderNative5::ReadModelChannelDefaults(KPqxNode *pNode)
{
    if (pNode && mFile)
        ApplyChannels(*this, *mFile, *pNode, true);
    return true;
}

// Outside model mode the keys are copied too, into the curve nodes of mAnimLayer.
void KPqxReaderNative5::ApplyChannelsToObject(KPqxFile *pFile, KPqxObject *pObject)
{
    if (pFile && pObject)
        ApplyChannels(*this, *pFile, *pObject, false);
}

// Finds the channel by the curve node name of the property; a property without one keeps its
// value. A channel without sub-nodes is a single double, one with sub-nodes becomes a vector or
// matrix.
void KPqxReaderNative5::ApplyChannelToProperty(KFCurveNode *pChannels, KPqxProperty &pProperty, bool pModelMode)
{
    if (!pChannels)
        return;
    const int lChildIndex = pChannels->FindChildByName(KPqxPropertyCurveNodeName(pProperty).BufferConst());
    KFCurveNode *lChild = lChildIndex >= 0 ? pChannels->GetChild(lChildIndex) : nullptr;
    if (!lChild)
        return;
    const int lSubNodes = lChild->GetChildCount();
    // In model mode the curve node stays null, which turns lCopyKeys into a no-op and lets the
    // file's sub-node count decide the value type.
    KPqxAnimCurveNode *lCurveNode = pModelMode ? nullptr : pProperty.GetCurveNode(mAnimLayer, true);
    // The curve node's count wins over the file's: with three channels there and two sub-nodes in
    // the file, the property is set as three doubles, the third 0.0.
    const int lChannels = lCurveNode ? lCurveNode->GetChannelsCount() : lSubNodes;
    const auto lCopyKeys = [&](int pChannel, const KFCurve &pCurve) {
        // A curve without keys only supplies its default value; no animation curve is created for
        // it.
        if (lCurveNode && pCurve.GetKeyCount() > 0)
            CopyIntoChannel(*lCurveNode, pChannel, pCurve);
    };
    if (lSubNodes == 0) {
        const KFCurve *lCurve = lChild->GetCurve();
        if (!lCurve)
            return;
        const double lValue = lCurve->GetDefaultValue();
        pProperty.Set(&lValue, ePqxDouble);
        lCopyKeys(0, *lCurve);
        return;
    }
    // The values of as many channels as the file or the curve node gives; only the counts of
    // the value types below are applied.
    std::vector<double> lValues(size_t(std::max(lChannels, 0)), 0.0);
    for (int i = 0; i < lChannels; ++i) {
        const KFCurveNode *lSub = i < lSubNodes ? lChild->GetChild(i) : nullptr;
        const KFCurve *lCurve = lSub ? lSub->GetCurve() : nullptr;
        if (!lCurve)
            continue;
        lValues[size_t(i)] = lCurve->GetDefaultValue();
        lCopyKeys(i, *lCurve);
    }
    // Each value type is stored as that many doubles in a row (a matrix row by row).
    EPqxType lType = ePqxUndefined;
    switch (lChannels) {
    case 1:
        lType = ePqxDouble;
        break;
    case 2:
        lType = ePqxDouble2;
        break;
    case 3:
        lType = ePqxDouble3;
        break;
    case 4:
        lType = ePqxDouble4;
        break;
    case 16:
        lType = ePqxDouble44;
        break;
    default:
        // Any other count, such as 5, leaves the property's value alone, though keys were already
        // copied in the loop above.
        return;
    }
    pProperty.Set(lValues.data(), lType);
}

} // namespace pqxsdk_2012_0
