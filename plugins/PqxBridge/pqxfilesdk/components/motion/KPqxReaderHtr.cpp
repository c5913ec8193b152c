/*
 * Turns a file of named segments into skeleton nodes with keyed local transforms, driven by Read:
 * parse, build the nodes, check their names, key the frames, filter the curves, describe the take
 * and store a rest pose. The segments owned by mFile are the shared state: BuildNodes fills in
 * each one's node and curves, and the later steps work through those pointers, so none of them can
 * run before it. BuildNodes and ReadFrames both read the two base options and have to see the same
 * values, because one places the base transform and the other makes keys that fit that placement.
 */
#include "motion/KPqxReaderHtr.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveFilterConstantKeyReducer.h"
#include "animation/KFCurveFilterGimbleKiller.h"
#include "animation/KFCurveFilterUnroll.h"
#include "animation/KFCurveSettings.h"
#include "core/documents/KPqxScene.h"
#include "core/math/KPqxAffineMatrix.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxSkeleton.h"
#include "motion/KPqxHtrFile.h"
#include "motion/KPqxHtrOptions.h"
#include "motion/KPqxMotionOptions.h"
#include "motion/KPqxMotionSupport.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxLimitsHelper.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxPoses.h"
#include "system/KPqxFileName.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

// This and the next constant go with every key that ReadFrames appends, scaling included.
constexpr uint32_t cHtrCubic = 8;
constexpr uint32_t cHtrTangent = 0x2100;
/// The fewest bytes a frame line can take: eight one-character fields and their separators.
constexpr long cHtrMinFrameLineBytes = 16;

KPqxVector4 HtrVector(const double pValues[3]) { return KPqxVector4(pValues[0], pValues[1], pValues[2], 0.0); }

pqxDouble3 HtrTriple(const KPqxVector4 &pValue)
{
    pqxDouble3 lTriple;
    for (int i = 0; i < 3; ++i)
        lTriple[i] = pValue[i];
    return lTriple;
}

/// An end node's translation, with the translation limits pinned to it.
void SetHtrEndTranslation(KPqxNode &pEnd, const KPqxVector4 &pTranslation)
{
    pEnd.LclTranslation.Set(HtrTriple(pTranslation));
    KPqxLimitsHelper lLimits(pEnd.GetLimits());
    // Both limit groups are left inactive while the minimum and maximum are still filled in, with
    // the same vector, so the stored range has no width.
    lLimits.SetLimitActive(KPqxLimitsHelper::eTranslation, false);
    lLimits.SetLimitActive(KPqxLimitsHelper::eRotation, false);
    lLimits.SetMinMaxEnabled(KPqxLimitsHelper::eTranslation, true);
    lLimits.SetLimitMin(KPqxLimitsHelper::eTranslation, pTranslation);
    lLimits.SetLimitMax(KPqxLimitsHelper::eTranslation, pTranslation);
}

} // namespace

KPqxReaderHtr::KPqxReaderHtr(KPqxSdkManager &pManager, int pId)
    : KPqxReader(pManager, pId)
{
}

KPqxReaderHtr::~KPqxReaderHtr() = default;

bool KPqxReaderHtr::FileOpen(const char *pFileName)
{
    return KPqxOpenMotionInput(mFile, mFileName, pFileName, GetIOSettings(), mError);
}

bool KPqxReaderHtr::FileClose()
{
    return KPqxCloseMotionInput(mFile, mFileName, mError);
}

// Settings are optional: without them the header is still read and its result answered, but no
// option is stored. The argument is ignored.
bool KPqxReaderHtr::GetReadOptions(bool)
{
    if (!mFile) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    KPqxIOSettings *lSettings = GetIOSettings();
    mFile->SetIOSettings(lSettings);
    if (lSettings) {
        // The reset and the two base options come before the header read, so that whatever that
        // read stores in the settings is not wiped again.
        lSettings->GetImportMotionInfo().Reset(0);
        lSettings->SetBoolProp(cHtrBaseTInOffset, true);
        lSettings->SetBoolProp(cHtrBaseRInPrerotation, true);
    }
    const bool lOk = mFile->ReadHeaderOnly();
    if (lSettings)
        lSettings->SetBoolProp(cHtrCreateReferenceNode, true);
    if (!lOk)
        mError.SetLastErrorID(eFileCorrupted);
    return lOk;
}

bool KPqxReaderHtr::Read(KPqxDocument *pDocument)
{
    KPqxScene *lScene = KPqxMotionReadScene(pDocument, mFile != nullptr, mError);
    if (!lScene)
        return false;
    KPqxIOSettings *lSettings = GetIOSettings();
    mFile->SetIOSettings(lSettings);
    if (!mFile->Parse()) {
        mError.SetLastErrorID(eFileCorrupted);
        return false;
    }

    const KString lTakeName = KPqxGetFileName(mFileName.BufferConst(), false);
    KPqxNode *lParent = lScene->GetRootNode();
    // From here on lParent is the reference node or, with the option off, the scene root. The
    // segments hang from it, the duplicate check starts at it, and the rest pose is named after
    // it.
    if (!lSettings || lSettings->GetBoolProp(cHtrCreateReferenceNode, true)) {
        KPqxNode *lReference = KPqxNode::Create(lScene, "HTR:reference");
        lParent->AddChild(lReference);
        lParent = lReference;
    }
    if (!BuildNodes(*lScene, *lParent, lTakeName.BufferConst())) {
        mError.SetLastErrorID(eFileCorrupted);
        return false;
    }
    // The text begun here is handed to the check and then serves as the error text, so it has to
    // name the file beforehand.
    KString lMessage = KString("Duplicate names found in ") + KPqxGetFileName(mFileName.BufferConst(), true) + ":";
    if (!CheckDuplicateNodeNames(lParent, lMessage)) {
        mError.SetLastErrorWithText(eFileCorrupted, lMessage.BufferConst());
        return false;
    }

    // The option may ask for fewer frames than the file holds but not for more. With 100 frames in
    // the file, 250 is cut to 100 and written back, while 40 stays 40 and ReadFrames steps over
    // the other 60 lines of each segment. Without settings the count is 0, which builds the
    // skeleton without keys.
    int lFrameCount = lSettings ? lSettings->GetIntProp(cMotionImportFrameCount, 0) : 0;
    if (lFrameCount > mFile->GetFrameCount()) {
        lFrameCount = mFile->GetFrameCount();
        if (lSettings)
            lSettings->SetIntProp(cMotionImportFrameCount, lFrameCount);
    }
    lFrameCount = std::max(lFrameCount, 0);
    const KTime lStart = lSettings ? lSettings->GetTimeProp(cMotionImportStart, KTime(0)) : KTime(0);
    const KTime lPeriod = lSettings ? lSettings->GetImportMotionInfo().GetFramePeriod() : KTime(0);
    if (!ReadFrames(lStart, lPeriod, lFrameCount)) {
        mError.SetLastErrorID(eFileCorrupted);
        return false;
    }
    FilterCurves();

    KPqxTakeInfo lTake;
    lTake.name = lTakeName;
    lTake.localTimeSpan.mStart = lStart;
    // The take ends on the last key, not one period after it: 30 frames span 29 periods. With no
    // frames it stops where it starts.
    lTake.localTimeSpan.mStop = lFrameCount > 0 ? lStart + lPeriod * (lFrameCount - 1) : lStart;
    lTake.referenceTimeSpan = lTake.localTimeSpan;
    lScene->SetTakeInfo(lTake);
    lScene->ActiveAnimStackName.Set(lTakeName);
    CreateRestPose(*lScene, lParent->GetName());
    return true;
}

// Works in separate passes: resolve the parents, make all nodes, then attach and place them and
// fetch their curves. It answers false unless exactly one segment has no parent in the list and
// every chain of parents ends there. Those checks come before the first node is made.
bool KPqxReaderHtr::BuildNodes(KPqxScene &pScene, KPqxNode &pParent, const char *pTakeName)
{
    KPqxIOSettings *lSettings = GetIOSettings();
    const bool lTInOffset = !lSettings || lSettings->GetBoolProp(cHtrBaseTInOffset, true);
    const bool lRInPrerotation = !lSettings || lSettings->GetBoolProp(cHtrBaseRInPrerotation, true);
    const std::vector<std::unique_ptr<KPqxHtrSegment>> &lSegments = mFile->GetSegments();
    const int lCount = static_cast<int>(lSegments.size());

    // Parents are found by name first, so that a parent may be listed after its child; a
    // chain that loops has no root to hang from.
    std::vector<int> lParents(lCount, -1);
    // The root is the one segment whose parent name matches no segment. A second one fails the
    // read, and so does having none, which covers an empty list as well.
    int lRoot = -1;
    for (int i = 0; i < lCount; ++i) {
        for (int k = 0; k < lCount; ++k)
            if (std::strcmp(lSegments[k]->mName, lSegments[i]->mParentName) == 0) {
                lParents[i] = k;
                break;
            }
        if (lParents[i] < 0) {
            if (lRoot >= 0)
                return false;
            lRoot = i;
        }
    }
    if (lRoot < 0)
        return false;
    // Without a loop, a walk up from any segment takes fewer steps than there are segments. With
    // three segments, a straight chain needs at most 2 steps, while two that name each other reach
    // a 4th step and are refused. Without this count the walk would not end.
    for (int i = 0; i < lCount; ++i) {
        int lSteps = 0;
        for (int k = i; lParents[k] >= 0; k = lParents[k])
            if (++lSteps > lCount)
                return false;
    }

    // All nodes exist before any is attached, since the next loop may need a parent that stands
    // later in the list.
    for (int i = 0; i < lCount; ++i) {
        KPqxHtrSegment &lSegment = *lSegments[i];
        KPqxNode *lNode = KPqxNode::Create(&pScene, lSegment.mName);
        KPqxSkeleton *lSkeleton = KPqxSkeleton::Create(&pScene, "");
        if (!lNode || !lSkeleton)
            return false;
        lSkeleton->SetSkeletonType(KPqxSkeleton::eLimbNode);
        lNode->SetNodeAttribute(lSkeleton);
        lSegment.mNode = lNode;
    }
    for (int i = 0; i < lCount; ++i) {
        KPqxHtrSegment &lSegment = *lSegments[i];
        KPqxNode *lNode = lSegment.mNode;
        (lParents[i] >= 0 ? lSegments[lParents[i]]->mNode : &pParent)->AddChild(lNode);
        const KPqxVector4 lTranslation = HtrVector(lSegment.mBaseTranslation);
        const KPqxVector4 lRotation = lSegment.mBaseRotation.GetEulerAngles();
        // With the option on, the base position goes into the rotation offset and the local
        // translation is left to the file's frame values. With it off, the base is the local
        // translation itself, and ReadFrames adds it to each key so that the keys do not drop it.
        if (lTInOffset)
            lNode->SetRotationOffset(ePqxSourcePivot, lTranslation);
        else
            lNode->LclTranslation.Set(HtrTriple(lTranslation));
        if (lRInPrerotation) {
            lNode->SetRotationActive(true);
            lNode->SetPreRotation(ePqxSourcePivot, lRotation);
        } else {
            lNode->LclRotation.Set(HtrTriple(lRotation));
        }
        // The take is made once, ahead of the first curve fetch, because the fetches below refer
        // to it by name.
        if (i == 0) {
            pScene.CreateAnimStack(pTakeName);
            pScene.ActiveAnimStackName.Set(pTakeName);
        }
        // This fixes the layout of mCurves: 0 to 2 translation, 3 to 5 rotation, 6 to 8 scaling.
        // The value array in ReadFrames and the offsets in FilterCurves depend on it.
        KPqxFetchMotionCurves(lNode->LclTranslation, pTakeName, lSegment.mCurves);
        KPqxFetchMotionCurves(lNode->LclRotation, pTakeName, lSegment.mCurves + 3);
        KPqxFetchMotionCurves(lNode->LclScaling, pTakeName, lSegment.mCurves + 6);
    }
    mRootNode = lSegments[lRoot]->mNode;
    // Leaves can be told only once every segment is attached; inside the loop, a parent still
    // waiting for its children would get an end node too.
    AddEndNodes(pScene);
    return true;
}

// Gives each segment node without children one extra child. It walks the segments and not the
// scene, so the end nodes do not get end nodes themselves. If an end node or its skeleton cannot
// be made, that leaf is passed over and the read goes on.
void KPqxReaderHtr::AddEndNodes(KPqxScene &pScene)
{
    static const KPqxVector4 cAxes[3] = {KPqxVector4(1.0, 0.0, 0.0, 0.0), KPqxVector4(0.0, 1.0, 0.0, 0.0),
                                         KPqxVector4(0.0, 0.0, 1.0, 0.0)};
    for (const std::unique_ptr<KPqxHtrSegment> &lSegment : mFile->GetSegments()) {
        KPqxNode *lNode = lSegment->mNode;
        if (lNode->GetChildCount() > 0)
            continue;
        KPqxNode *lEnd = KPqxNode::Create(&pScene, (KString(lSegment->mName) + "_End").BufferConst());
        KPqxSkeleton *lSkeleton = KPqxSkeleton::Create(&pScene, "");
        if (!lEnd || !lSkeleton)
            continue;
        lSkeleton->SetSkeletonType(KPqxSkeleton::eLimbNode);
        lEnd->SetNodeAttribute(lSkeleton);
        lNode->AddChild(lEnd);
        // The length held in the leaf's limits is laid along the file's bone axis, an index into
        // cAxes that has to be 0 to 2. Axis 1 with length 5 gives (0, 5, 0).
        const double lLength = KPqxLimitsHelper(lNode->GetLimits()).GetLength();
        SetHtrEndTranslation(*lEnd, cAxes[mFile->GetBoneAxis()] * lLength);
    }
}

// Expects one block per segment, a line with the bracketed name followed by one line per frame,
// and takes the blocks in whatever order the file has them. A data type other than 0 is refused
// before anything is keyed.
bool KPqxReaderHtr::ReadFrames(KTime pStart, KTime pPeriod, int pFrameCount)
{
    if (mFile->GetDataType() != 0)
        return false;
    KPqxIOSettings *lSettings = GetIOSettings();
    const bool lTInOffset = !lSettings || lSettings->GetBoolProp(cHtrBaseTInOffset, true);
    const bool lRInPrerotation = !lSettings || lSettings->GetBoolProp(cHtrBaseRInPrerotation, true);
    const std::vector<std::unique_ptr<KPqxHtrSegment>> &lSegments = mFile->GetSegments();
    // Frame lines left over in each block when fewer frames are wanted than the file holds.
    const int lSkipped = mFile->GetFrameCount() - pFrameCount;
    std::vector<bool> lKeyed(lSegments.size(), false);

    for (size_t i = 0; i < lSegments.size(); ++i) {
        // The reader still stands on the last line of the block before, so it has to move on to
        // reach the next name. For the first block it is already in place.
        if (i > 0)
            mFile->NextLine();
        char lWord[KPqxHtrSegment::cNameSize] = {};
        if (!mFile->ReadWord(lWord, KPqxHtrSegment::cNameSize))
            return false;
        size_t lIndex = 0;
        while (lIndex < lSegments.size() && KString("[") + lSegments[lIndex]->mName + "]" != lWord)
            ++lIndex;
        // A block naming a segment already keyed would leave another without keys.
        if (lIndex == lSegments.size() || lKeyed[lIndex])
            return false;
        lKeyed[lIndex] = true;
        KPqxHtrSegment &lSegment = *lSegments[lIndex];
        // A header may claim more frames than the file holds: room is reserved only for the
        // lines the rest of the file can hold; the buffers grow past that as keys come.
        const int lReserve =
            int(std::min<long>(pFrameCount, mFile->GetRemainingBytes() / cHtrMinFrameLineBytes + 1));
        for (KFCurve *lCurve : lSegment.mCurves)
            if (lCurve) {
                lCurve->ReserveKeys(lReserve);
                lCurve->BeginKeyModify();
            }
        // Rotations of nodes with children are keyed as the angles the matrix of their own
        // XYZ angles gives back; end nodes carry no keys.
        const bool lNormalize = lSegment.mNode->GetChildCount() > 0;
        bool lOk = true;
        KTime lTime = pStart;
        for (int j = 0; j < pFrameCount && lOk; ++j, lTime = lTime + pPeriod) {
            double lT[3];
            double lR[3];
            // NextLine comes first because the reader stands on the name line, or on the frame
            // line read in the last round.
            lOk = mFile->NextLine() && mFile->ReadFrameLine(lT, lR);
            if (!lOk)
                break;
            // Counterpart of the placement in BuildNodes: the base is added only where it is not
            // already held by the rotation offset.
            if (!lTInOffset)
                for (int k = 0; k < 3; ++k)
                    lT[k] += lSegment.mBaseTranslation[k];
            KPqxMatrix lRotation;
            // The file's angles are turned into a matrix in the file's own order and read back as
            // XYZ angles, since the order in the file may be a different one.
            lRotation.SetEulerOrdered(lR[0], lR[1], lR[2], mFile->GetEulerOrder());
            // Without a pre-rotation on the node, the base rotation has to be part of each key.
            // The product is written back into its first operand.
            if (!lRInPrerotation)
                KPqxMatrix::Multiply3x3(lRotation, lRotation, lSegment.mBaseRotation);
            KPqxVector4 lAngles = lRotation.GetEulerAngles();
            if (lNormalize) {
                KPqxMatrix lKeyed3;
                KPqxMatrix::SetEulerXYZ(lKeyed3, float(lAngles[0]), float(lAngles[1]), float(lAngles[2]));
                double lNormalized[3];
                KPqxMatrix::GetEulerAnglesNormalized(lNormalized, lKeyed3);
                lAngles = HtrVector(lNormalized);
            }
            // In the order of mCurves. ReadFrameLine hands back only translation and rotation, so
            // scaling is keyed as a constant 1.
            const float lValues[9] = {float(lT[0]),      float(lT[1]),      float(lT[2]),
                                      float(lAngles[0]), float(lAngles[1]), float(lAngles[2]),
                                      1.0f,              1.0f,              1.0f};
            for (int c = 0; c < KPqxHtrSegment::cCurveCount; ++c)
                KPqxAppendMotionKey(lSegment.mCurves[c], lTime, lValues[c], cHtrCubic, cHtrTangent);
        }
        // Unwanted frames are stepped over so that the next block starts at its name; otherwise a
        // frame line would be taken for a name and refused. The end of the file stops the skipping
        // early without an error.
        for (int k = 0; lOk && k < lSkipped && !mFile->IsAtEnd(); ++k)
            mFile->NextLine();
        // The brackets are closed before the failure is answered, so a bad frame line does not
        // leave curves in the middle of a modification.
        for (KFCurve *lCurve : lSegment.mCurves)
            if (lCurve)
                lCurve->EndKeyModify();
        if (!lOk)
            return false;
    }

    // After a frame, an end node points along the X axis of its parent's post-rotation, which
    // the nodes built here leave at zero.
    if (pFrameCount > 0)
        for (const std::unique_ptr<KPqxHtrSegment> &lSegment : lSegments) {
            KPqxNode *lNode = lSegment->mNode;
            // Picks out the nodes made by AddEndNodes: an only child, without children, named
            // after its segment. A real segment that happens to have such a name is told apart by
            // the end node it was given itself.
            if (lNode->GetChildCount() != 1 || lNode->GetChild(0)->GetChildCount() > 0 ||
                lNode->GetChild(0)->GetName() != KString(lSegment->mName) + "_End")
                continue;
            KPqxMatrix lPost;
            lPost.SetEulerXYZ(lNode->GetPostRotation(ePqxSourcePivot));
            // With a zero post-rotation the first row is (1, 0, 0), so the end node and its limits
            // move to one unit along X, replacing the translation set by AddEndNodes.
            SetHtrEndTranslation(*lNode->GetChild(0), lPost.GetRow(0) * 1.0);
        }
    return true;
}

// Works on whole triples and leaves out a segment that lacks any of its six translation and
// rotation curves. Scaling is neither tested nor filtered.
void KPqxReaderHtr::FilterCurves()
{
    const bool lReduce = GetConstantKeyReductionOnImport();
    const int lRotationFilter = GetRotationFilterMode();
    for (const std::unique_ptr<KPqxHtrSegment> &lSegment : mFile->GetSegments()) {
        KFCurve **lTranslation = lSegment->mCurves;
        KFCurve **lRotation = lSegment->mCurves + 3;
        if (std::find(lTranslation, lTranslation + 6, nullptr) != lTranslation + 6)
            continue;
        // Mode 2 unrolls and mode 1 applies the gimble killer; any other mode leaves the rotations
        // as keyed. The three curves are passed together because the angles of one rotation depend
        // on each other.
        if (lRotationFilter == 2) {
            KFCurveFilterUnroll lUnroll;
            lUnroll.Apply(lRotation, 3);
        } else if (lRotationFilter == 1) {
            KFCurveFilterGimbleKiller lKiller;
            lKiller.Apply(lRotation, 3);
        }
        // Reduction comes last, so it judges the rotation keys as the filter above left them.
        if (lReduce) {
            KFCurveFilterConstantKeyReducer lReducer;
            lReducer.Apply(lTranslation, 3);
            lReducer.Apply(lRotation, 3);
        }
    }
}

// Stores each segment's base translation and rotation with a scale of 1, whatever the base options
// say. Under the usual reference node the pose is called "HTR:reference_RESTPOSE". A failure does
// not fail the read: without a pose nothing is stored, and a node that cannot be added ends the
// filling with the earlier ones kept.
void KPqxReaderHtr::CreateRestPose(KPqxScene &pScene, const char *pParentName)
{
    KPqxPose *lPose = KPqxPose::Create(&pScene, (KString(pParentName) + "_RESTPOSE").BufferConst());
    if (!lPose)
        return;
    lPose->SetIsBindPose(false);
    pScene.GetRootProperty().ConnectSrcObject(lPose);
    for (const std::unique_ptr<KPqxHtrSegment> &lSegment : mFile->GetSegments()) {
        KPqxAffineMatrix lMatrix;
        lMatrix.SetTRS(HtrVector(lSegment->mBaseTranslation), lSegment->mBaseRotation.GetEulerAngles(),
                       KPqxVector4(1.0, 1.0, 1.0, 0.0));
        if (lPose->Add(lSegment->mNode, lMatrix, true, true) == -1)
            return;
    }
}

} // namespace pqxsdk_2012_0
