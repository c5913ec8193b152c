/*
 * Imports a motion file as a skeleton with animation curves. FileOpen creates the input that the
 * other steps share, GetReadOptions scans the header, and Read does the import: it parses the
 * hierarchy, builds the nodes, keys the frames and filters the curves. The joints owned by the
 * input carry the state between these steps, as BuildNodes stores nodes and curves in them and
 * ReadAndKeyFrames and FilterCurves use those curves. The take has to exist before the nodes are
 * built, because the curves are fetched by its name.
 */
#include "motion/KPqxReaderBvh.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveEulerContinuity.h"
#include "animation/KFCurveFilterConstantKeyReducer.h"
#include "animation/KFCurveFilterGimbleKiller.h"
#include "animation/KFCurveFilterUnroll.h"
#include "animation/KFCurveSettings.h"
#include "core/documents/KPqxScene.h"
#include "core/math/KPqxMatrix.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxSkeleton.h"
#include "motion/KPqxBvhFile.h"
#include "motion/KPqxMotionOptions.h"
#include "motion/KPqxMotionSupport.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxLimits.h"
#include "scene/KPqxLimitsHelper.h"
#include "scene/KPqxNode.h"
#include "system/KPqxFileName.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

constexpr uint32_t cCubic = 8;
constexpr uint32_t cTranslationTangent = 0x100;
constexpr uint32_t cRotationTangent = 0x2100;

// Null entries are passed over, since a property without a curve node yields no curves. The action
// is a plain function pointer, so a lambda given here cannot capture; its value travels in the
// argument.
void ForEachCurve(KFCurve *const pCurves[3], void (*pAction)(KFCurve &, int), int pArgument)
{
    for (int i = 0; i < 3; ++i)
        if (pCurves[i])
            pAction(*pCurves[i], pArgument);
}

/// The rotation (XYZ Euler degrees) of the channel angles applied in file order.
void ComposeRotation(const KPqxBvhJoint &pJoint, const double *pValues, KPqxVector4 &ioTranslation,
                     double outRotation[3])
{
    KPqxMatrix lRotation;
    for (int c = 0; c < pJoint.mChannelCount; ++c) {
        const int lChannel = pJoint.mChannels[c];
        const double lValue = pValues[c];
        // A position channel overwrites one component; components without a channel keep what the
        // caller put there.
        if (lChannel <= KPqxBvhJoint::eZPosition) {
            ioTranslation[lChannel] = lValue;
            continue;
        }
        KPqxMatrix lAxis;
        double lAngles[3] = {0.0, 0.0, 0.0};
        // Relies on the rotation channel codes following each other in X, Y, Z order. One angle
        // per matrix lets the product follow the file's channel order, which a single XYZ call
        // could not express.
        lAngles[lChannel - KPqxBvhJoint::eXRotation] = lValue;
        KPqxMatrix::SetEulerXYZ(lAxis, lAngles[0], lAngles[1], lAngles[2]);
        KPqxMatrix::Multiply3x3(lRotation, lRotation, lAxis);
    }
    const KPqxVector4 lAngles = lRotation.GetEulerAngles();
    for (int i = 0; i < 3; ++i)
        outRotation[i] = lAngles[i];
}

} // namespace

KPqxReaderBvh::KPqxReaderBvh(KPqxSdkManager &pManager, int pId)
    : KPqxReader(pManager, pId)
{
}

// Defined here, where the input type is complete, as deleting through a unique_ptr requires.
KPqxReaderBvh::~KPqxReaderBvh() = default;

bool KPqxReaderBvh::FileOpen(const char *pFileName)
{
    return KPqxOpenMotionInput(mFile, mFileName, pFileName, GetIOSettings(), mError);
}

bool KPqxReaderBvh::FileClose()
{
    return KPqxCloseMotionInput(mFile, mFileName, mError);
}

bool KPqxReaderBvh::GetReadOptions(bool)
{
    if (!mFile) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    KPqxIOSettings *lSettings = GetIOSettings();
    mFile->SetIOSettings(lSettings);
    // The reset precedes the scan, as a later one would wipe whatever the scan had recorded there.
    if (lSettings)
        lSettings->GetImportMotionInfo().Reset(0);
    const bool lFound = mFile->ScanMotionHeader();
    // The reference node option is turned on even when the scan found no motion header.
    if (lSettings)
        lSettings->SetBoolProp(cBvhCreateReferenceNode, true);
    if (!lFound)
        mError.SetLastErrorID(eFileCorrupted);
    return lFound;
}

bool KPqxReaderBvh::Read(KPqxDocument *pDocument)
{
    KPqxScene *lScene = KPqxMotionReadScene(pDocument, mFile != nullptr, mError);
    if (!lScene)
        return false;
    KPqxIOSettings *lSettings = GetIOSettings();
    mFile->SetIOSettings(lSettings);
    if (!mFile->ReadHierarchy()) {
        mError.SetLastErrorID(eFileCorrupted);
        return false;
    }

    const KString lTakeName = KPqxGetFileName(mFileName.BufferConst(), false);
    KPqxNode *lParent = lScene->GetRootNode();
    // Without settings the reference node is created as well, matching the default of the option.
    if (!lSettings || lSettings->GetBoolProp(cBvhCreateReferenceNode, true)) {
        KPqxNode *lReference = KPqxNode::Create(lScene, "BVH:reference");
        lParent->AddChild(lReference);
        lParent = lReference;
    }
    lScene->CreateAnimStack(lTakeName.BufferConst());
    lScene->ActiveAnimStackName.Set(lTakeName);
    if (!BuildNodes(*lScene, *lParent, lTakeName.BufferConst()))
        return false;

    // The count is limited to what the file declares, and the lowered value is written back: 500
    // asked of a file with 120 frames becomes 120 in the settings too. A negative count is treated
    // as 0. Without settings the count is 0, so the skeleton is built but no frame is keyed.
    int lFrameCount = lSettings ? lSettings->GetIntProp(cMotionImportFrameCount, 0) : 0;
    if (lFrameCount > mFile->GetFrameCount()) {
        lFrameCount = mFile->GetFrameCount();
        if (lSettings)
            lSettings->SetIntProp(cMotionImportFrameCount, lFrameCount);
    }
    lFrameCount = std::max(lFrameCount, 0);
    const KTime lStart = lSettings ? lSettings->GetTimeProp(cMotionImportStart, KTime(0)) : KTime(0);
    const KTime lPeriod = lSettings ? lSettings->GetImportMotionInfo().GetFramePeriod() : KTime(0);
    // On a failure the nodes already built and the keys already appended stay in the scene.
    if (!ReadAndKeyFrames(lStart, lPeriod, lFrameCount)) {
        mError.SetLastErrorID(eFileCorrupted);
        return false;
    }
    FilterCurves();

    KPqxTakeInfo lTake;
    lTake.name = lTakeName;
    lTake.localTimeSpan.mStart = lStart;
    // The last key lies one period before the end of the count: 120 frames span 119 periods. With
    // no frames the span is empty, at the start time.
    lTake.localTimeSpan.mStop = lFrameCount > 0 ? lStart + lPeriod * (lFrameCount - 1) : lStart;
    lTake.referenceTimeSpan = lTake.localTimeSpan;
    lScene->SetTakeInfo(lTake);
    lScene->ActiveAnimStackName.Set(lTakeName);
    return true;
}

// Parents must come before their children in the joint list, because a child is attached to the
// node its parent's turn has stored.
bool KPqxReaderBvh::BuildNodes(KPqxScene &pScene, KPqxNode &pParent, const char *pTakeName)
{
    for (const std::unique_ptr<KPqxBvhJoint> &lEntry : mFile->GetJoints()) {
        KPqxBvhJoint &lJoint = *lEntry;
        // An end site is named after its parent, so below "Head" it becomes "Head_End".
        KString lName = lJoint.mEndSite && lJoint.mParent ? KString(lJoint.mParent->mName) + "_End"
                                                          : KString(lJoint.mName);
        KPqxNode *lNode = KPqxNode::Create(&pScene, lName.BufferConst());
        KPqxSkeleton *lSkeleton = KPqxSkeleton::Create(&pScene, "");
        if (!lNode || !lSkeleton)
            return false;
        lSkeleton->SetSkeletonType(KPqxSkeleton::eLimbNode);
        lNode->SetNodeAttribute(lSkeleton);
        lJoint.mNode = lNode;
        const bool lRoot = !lJoint.mParent;
        // The root starts at the origin whatever its offset; other joints start at their offset
        // from the parent.
        lJoint.mTranslation = lRoot ? KPqxVector4(0.0, 0.0, 0.0, 1.0) : lJoint.mOffset;
        (lRoot ? &pParent : lJoint.mParent->mNode)->AddChild(lNode);
        pqxDouble3 lTranslation;
        for (int i = 0; i < 3; ++i)
            lTranslation[i] = lJoint.mTranslation[i];
        lNode->LclTranslation.Set(lTranslation);
        lNode->LclRotation.Set(pqxDouble3());
        KPqxFetchMotionCurves(lNode->LclTranslation, pTakeName, lJoint.mTranslationCurves);
        KPqxFetchMotionCurves(lNode->LclRotation, pTakeName, lJoint.mRotationCurves);
        if (lRoot)
            continue;

        KPqxLimitsHelper lLimits(lNode->GetLimits());
        lLimits.SetLimitActive(KPqxLimitsHelper::eTranslation, false);
        lLimits.SetLimitValue(KPqxLimitsHelper::eTranslation, lJoint.mOffset);
        if (lJoint.mEndSite) {
            lLimits.SetLimitActive(KPqxLimitsHelper::eRotation, false);
        } else if (lJoint.mChildren.size() == 1) {
            KPqxVector4 lDirection = lJoint.mChildren[0]->mOffset;
            lDirection[3] = 0.0;
            const double lLength = lDirection.Length();
            // Joints in the same place have no direction, and the division below would be by zero.
            // An offset of (0, 5, 0) has length 5 and becomes (0, 1, 0).
            if (lLength > 0.0) {
                for (int i = 0; i < 3; ++i)
                    lDirection[i] /= lLength;
                const KPqxVector4 lAngles = KPqxLimitsHelper::RotationOfXOnto(lDirection);
                lLimits.SetLimitActive(KPqxLimitsHelper::eRotation, false);
                lLimits.SetLimitValue(KPqxLimitsHelper::eRotation, lAngles);
                lLimits.SetPostRotation(lAngles);
                lLimits.SetRotationOrderSpheric(false);
                // The range is stored while the rotation limit itself stays inactive, as set
                // above.
                lLimits.SetLimitMin(KPqxLimitsHelper::eRotation, KPqxVector4(-180.0, -150.0, -150.0, 0.0));
                lLimits.SetLimitMax(KPqxLimitsHelper::eRotation, KPqxVector4(180.0, 150.0, 150.0, 0.0));
            }
        }
    }

    // The check runs after the loop, when every joint has its node; a failure ends the import with
    // this message but leaves the nodes in place.
    KString lMessage = KString("Duplicate names found in ") + KPqxGetFileName(mFileName.BufferConst(), true) + ":";
    if (!CheckDuplicateNodeNames(&pParent, lMessage)) {
        mError.SetLastErrorWithText(eFileCorrupted, lMessage.BufferConst());
        return false;
    }
    return true;
}

bool KPqxReaderBvh::ReadAndKeyFrames(KTime pStart, KTime pPeriod, int pFrameCount)
{
    const std::vector<std::unique_ptr<KPqxBvhJoint>> &lJoints = mFile->GetJoints();
    // A header may claim more frames than the file holds: room is reserved only for the lines
    // the rest of the file can hold, each value taking at least two bytes.
    const long lBytesPerFrame = std::max(2L, 2L * mFile->GetChannelTotal());
    const int lReserve = int(std::min<long>(pFrameCount, mFile->GetRemainingBytes() / lBytesPerFrame + 1));
    auto lOpen = [](KFCurve &pCurve, int pCount) {
        pCurve.ReserveKeys(pCount);
        // Each BeginKeyModify needs its EndKeyModify, so the closing loop below must select the
        // same joints and curves as this one.
        pCurve.BeginKeyModify();
    };
    auto lClose = [](KFCurve &pCurve, int) { pCurve.EndKeyModify(); };
    for (const std::unique_ptr<KPqxBvhJoint> &lJoint : lJoints) {
        if (lJoint->mEndSite)
            continue;
        if (lJoint->mChannelCount == 6)
            ForEachCurve(lJoint->mTranslationCurves, lOpen, lReserve);
        ForEachCurve(lJoint->mRotationCurves, lOpen, lReserve);
    }

    // The extra element keeps the buffer non-empty when the file has no channels.
    std::vector<double> lValues(size_t(mFile->GetChannelTotal()) + 1);
    bool lOk = true;
    KTime lTime = pStart;
    for (int k = 0; k < pFrameCount && lOk; ++k) {
        if (!mFile->ReadFrameValues(lValues.data())) {
            // The loop is left instead of returning, so that the curves opened above are still
            // closed.
            lOk = false;
            break;
        }
        const double *lNext = lValues.data();
        for (const std::unique_ptr<KPqxBvhJoint> &lEntry : lJoints) {
            KPqxBvhJoint &lJoint = *lEntry;
            if (lJoint.mEndSite)
                continue;
            // Back to the offset for each frame, because ComposeRotation replaces only the
            // components that have a channel.
            lJoint.mTranslation = lJoint.mOffset;
            ComposeRotation(lJoint, lNext, lJoint.mTranslation, lJoint.mRotation);
            // The values of a frame lie joint after joint in list order; end sites are skipped and
            // take none.
            lNext += lJoint.mChannelCount;
            if (lJoint.mChannelCount == 6)
                for (int i = 0; i < 3; ++i)
                    KPqxAppendMotionKey(lJoint.mTranslationCurves[i], lTime, float(lJoint.mTranslation[i]), cCubic,
                                        cTranslationTangent);
            if (k > 0) {
                static const int cAxes[3] = {0, 1, 2};
                double lClosest[3];
                // Angles are moved to the equivalent nearest the previous frame, so a turn from
                // 179 to -179 degrees can be keyed as 181, a step of 2 instead of 358. The first
                // frame has nothing to compare with.
                KFCurveClosestEquivalentEuler(lClosest, lJoint.mRotation, lJoint.mPreviousRotation, cAxes);
                std::copy(lClosest, lClosest + 3, lJoint.mRotation);
            }
            // The adjusted angles are remembered, not the ones from the file, so a long spin can
            // go on past a full turn.
            std::copy(lJoint.mRotation, lJoint.mRotation + 3, lJoint.mPreviousRotation);
            for (int i = 0; i < 3; ++i)
                KPqxAppendMotionKey(lJoint.mRotationCurves[i], lTime, float(lJoint.mRotation[i]), cCubic, cRotationTangent);
        }
        lTime = lTime + pPeriod;
    }

    for (const std::unique_ptr<KPqxBvhJoint> &lJoint : lJoints) {
        if (lJoint->mEndSite)
            continue;
        if (lJoint->mChannelCount == 6)
            ForEachCurve(lJoint->mTranslationCurves, lClose, 0);
        ForEachCurve(lJoint->mRotationCurves, lClose, 0);
    }
    return lOk;
}

void KPqxReaderBvh::FilterCurves()
{
    const bool lReduce = GetConstantKeyReductionOnImport();
    const int lRotationFilter = GetRotationFilterMode();
    for (const std::unique_ptr<KPqxBvhJoint> &lJoint : mFile->GetJoints()) {
        if (lJoint->mEndSite)
            continue;
        KFCurve **lTranslation = lJoint->mTranslationCurves;
        KFCurve **lRotation = lJoint->mRotationCurves;
        // The filters take three curves at a time, so a joint lacking any of its six is left
        // unfiltered.
        if (!lTranslation[0] || !lTranslation[1] || !lTranslation[2] || !lRotation[0] || !lRotation[1] ||
            !lRotation[2])
            continue;
        // Translation was keyed only for joints with six channels, so there is nothing to reduce
        // for the others.
        if (lReduce && lJoint->mChannelCount == 6) {
            KFCurveFilterConstantKeyReducer lReducer;
            lReducer.Apply(lTranslation, 3);
        }
        // Mode 2 unrolls, mode 1 applies the gimble killer, and any other value leaves the
        // rotation as keyed.
        if (lRotationFilter == 2) {
            KFCurveFilterUnroll lUnroll;
            lUnroll.Apply(lRotation, 3);
        } else if (lRotationFilter == 1) {
            KFCurveFilterGimbleKiller lKiller;
            lKiller.Apply(lRotation, 3);
        }
        // Reduction comes last, so it judges the final rotation values and the filter above still
        // sees a key for each frame.
        if (lReduce) {
            KFCurveFilterConstantKeyReducer lReducer;
            lReducer.Apply(lRotation, 3);
        }
    }
}

} // namespace pqxsdk_2012_0
