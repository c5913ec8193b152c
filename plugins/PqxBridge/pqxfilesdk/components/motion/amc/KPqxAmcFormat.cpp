/*
 * Reads and writes AMC motion as scene animation, with an ASF skeleton that must already be in the
 * I/O settings. For a read, FileOpen comes first, then GetReadOptions, whose prescan stores rate,
 * start and frame count, and then Read, which keys the curves, makes a take and attaches the
 * motion to the nodes. For a write, FileCreate precedes Write, which converts the pivots, matches
 * bones to nodes and prints one frame per period. Failures are reported through mError and a false
 * result.
 */
#include "motion/amc/KPqxAmcFormat.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/math/KPqxAffineMatrix.h"
#include "fileio/KPqxIOSettings.h"
#include "motion/KPqxAsfSkeleton.h"
#include "motion/KPqxMotionOptions.h"
#include "motion/KPqxMotionSupport.h"
#include "motion/amc/KPqxAmcBones.h"
#include "motion/amc/KPqxAmcFile.h"
#include "motion/amc/KPqxAmcNodes.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxNode.h"
#include "system/KPqxFileName.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace pqxsdk_2012_0 {

namespace {

// The group paths end in a separator so that adjacent string literals join into full option paths;
// the macros are needed only for that.
#define PQX_AMC_IMPORT "Import|AdvOptGrp|FileFormat|Acclaim_AMC|"
#define PQX_AMC_EXPORT "Export|AdvOptGrp|FileFormat|Acclaim_AMC|"
constexpr const char *cAmcImportGroup = PQX_AMC_IMPORT;
constexpr const char *cAmcExportGroup = PQX_AMC_EXPORT;
constexpr const char *cAmcReferenceNode = PQX_AMC_IMPORT "MotionCreateReferenceNode";
constexpr const char *cAmcLimits = PQX_AMC_IMPORT "MotionLimits";
constexpr const char *cAmcBaseTInOffset = PQX_AMC_IMPORT "MotionBaseTInOffset";
constexpr const char *cAmcBaseRInPrerotation = PQX_AMC_IMPORT "MotionBaseRInPrerotation";
constexpr const char *cAmcFrameRateUsed = PQX_AMC_EXPORT "MotionFrameRateUsed";
constexpr const char *cAmcFrameRange = PQX_AMC_EXPORT "MotionFrameRange";
#undef PQX_AMC_IMPORT
#undef PQX_AMC_EXPORT
// The rate is kept under the Motion_Base group, not in the AMC group with the other export options
// here.
constexpr const char *cAmcExportFrameRate = "Export|AdvOptGrp|FileFormat|Motion_Base|MotionFrameRate";

// Without settings the default decides, so each caller passes the value it wants in that case.
bool AmcBool(KPqxIOSettings *pSettings, const char *pPath, bool pDefault)
{
    return pSettings ? pSettings->GetBoolProp(pPath, pDefault) : pDefault;
}

/// The file's name without folder and extension, followed by a blank and the first number from
/// 1 on that no animation stack of the scene has when the bare name is taken.
KString AmcTakeName(const KPqxScene &pScene, const KString &pFileName)
{
    // For "walk.amc" in a scene that has the stacks "walk" and "walk 1", the result is "walk 2".
    const KString lBase = KPqxGetFileName(pFileName.BufferConst(), false);
    KPqxArray<KString *> lNames;
    pScene.FillAnimStackNameArray(lNames);
    auto lTaken = [&lNames](const KString &pName) {
        for (int i = 0; i < lNames.GetCount(); ++i)
            if (lNames[i] && *lNames[i] == pName)
                return true;
        return false;
    };
    KString lName = lBase;
    for (int n = 1; lTaken(lName); ++n)
        lName = lBase + " " + KString(n);
    // The array holds pointers to strings that have to be freed here, and only after the last use
    // of lTaken, which reads them.
    for (int i = 0; i < lNames.GetCount(); ++i)
        KPqxDelete(lNames[i]);
    return lName;
}

/// The stack of the name with its first layer, made where missing; null when either cannot be had.
KPqxAnimStack *AmcTakeStack(KPqxScene &pScene, const KString &pName)
{
    auto *lStack = pScene.RootProperty.FindSrcObject<KPqxAnimStack>(pName.BufferConst());
    if (!lStack) {
        pScene.CreateAnimStack(pName.BufferConst());
        // The new stack is looked up again by name, so a creation that failed shows as null.
        lStack = pScene.RootProperty.FindSrcObject<KPqxAnimStack>(pName.BufferConst());
    }
    if (!lStack)
        return nullptr;
    if (!lStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0)) {
        KPqxAnimLayer *lLayer = KPqxAnimLayer::Create(&pScene, "Layer0");
        if (!lLayer)
            return nullptr;
        lStack->AddMember(lLayer);
    }
    return lStack;
}

} // namespace

KPqxReaderAmc::KPqxReaderAmc(KPqxSdkManager &pManager, int pId)
    : KPqxReader(pManager, pId)
{
}

KPqxReaderAmc::~KPqxReaderAmc() = default;

bool KPqxReaderAmc::FileOpen(const char *pFileName)
{
    return KPqxOpenMotionInput(mFile, mFileName, pFileName, GetIOSettings(), mError);
}

bool KPqxReaderAmc::FileClose()
{
    return KPqxCloseMotionInput(mFile, mFileName, mError);
}

bool KPqxReaderAmc::GetReadOptions(bool)
{
    if (!mFile) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    KPqxIOSettings *lSettings = GetIOSettings();
    // The settings have to be attached before Prescan, which stores its results there.
    mFile->SetIOSettings(lSettings);
    if (lSettings) {
        // The reset and the option setup come before Prescan so that the rate, start and count
        // found in the file are written last.
        lSettings->GetImportMotionInfo().Reset(0);
        KPqxSetAcclaimReadOptions(*lSettings, cAmcImportGroup);
    }
    if (!mFile->Prescan()) {
        mError.SetLastErrorID(eFileCorrupted);
        return false;
    }
    return true;
}

bool KPqxReaderAmc::Read(KPqxDocument *pDocument)
{
    KPqxScene *lScene = KPqxMotionReadScene(pDocument, mFile != nullptr, mError);
    if (!lScene)
        return false;
    KPqxIOSettings *lSettings = GetIOSettings();
    KPqxAsfSkeleton *lSkeleton = lSettings ? lSettings->GetImportMotionInfo().GetASFSkeleton() : nullptr;
    // An AMC file has bone names and values but no hierarchy, so nothing can be read without a
    // skeleton. Past this check lSettings is known to be non-null as well, which the code below
    // relies on.
    if (!lSkeleton || !lSkeleton->mRoot) {
        mError.SetLastErrorID(eUnidentifiedError);
        return false;
    }
    mFile->SetIOSettings(lSettings);
    // The same two flags go to ReadMotion and to AttachMotion: what the keys leave out and what
    // the nodes are given have to agree.
    const bool lT = AmcBool(lSettings, cAmcBaseTInOffset, true);
    const bool lR = AmcBool(lSettings, cAmcBaseRInPrerotation, true);
    const bool lRead = mFile->ReadMotion(lScene, lSkeleton, lT, lR);
    // Curves a failed read keyed stay in the scene, which owns them: the skeleton outlives it.
    struct CurveRelease
    {
        KPqxAsfBone *mRoot;
        // Runs on each return from here on, so the bones still hold their curves when AttachMotion
        // is called.
        ~CurveRelease() { ForgetBoneCurves(mRoot); }
    } lRelease{lSkeleton->mRoot};
    if (!lRead) {
        mError.SetLastErrorID(eFileCorrupted);
        return false;
    }

    // The name is chosen before the stack is made; afterwards it would count as taken.
    const KString lTakeName = AmcTakeName(*lScene, mFileName);
    if (!AmcTakeStack(*lScene, lTakeName)) {
        mError.SetLastErrorID(eUnidentifiedError);
        return false;
    }
    const bool lLimits = AmcBool(lSettings, cAmcLimits, false);
    KPqxNode *lParent = lScene->GetRootNode();
    if (AmcBool(lSettings, cAmcReferenceNode, true)) {
        // A skeleton without a name gives "ASF:reference".
        const KString lName = KString(lSkeleton->mName[0] ? lSkeleton->mName : "ASF") + ":reference";
        // An existing reference node is reused, so repeated imports do not pile up new ones. If it
        // hangs elsewhere in the tree, it is moved under the scene root.
        KPqxNode *lReference = lParent->FindChild(lName.BufferConst(), true);
        if (!lReference)
            lReference = KPqxNode::AddNewChild(lScene, lName.BufferConst());
        if (lReference && lReference->GetParent() != lParent)
            lParent->AddChild(lReference);
        if (lReference)
            lParent = lReference;
    }
    AttachMotion(lSkeleton, lScene, lParent, lTakeName.BufferConst(), lLimits, lT, lR);

    const KTime lStart = lSettings->GetTimeProp(cMotionImportStart, KTime(0));
    const int lCount = lSettings->GetIntProp(cMotionImportFrameCount, 0);
    KPqxTakeInfo lTake;
    lTake.name = lTakeName;
    lTake.localTimeSpan.mStart = lStart;
    // The span ends on the last frame, not one period after it: 30 frames cover 29 periods. A
    // count of 0 gives a span of no length.
    lTake.localTimeSpan.mStop =
        lCount > 0 ? lStart + lSettings->GetImportMotionInfo().GetFramePeriod() * (lCount - 1) : lStart;
    lTake.referenceTimeSpan = lTake.localTimeSpan;
    lScene->SetTakeInfo(lTake);
    lScene->ActiveAnimStackName.Set(lTakeName);
    return true;
}

KPqxWriterAmc::KPqxWriterAmc(KPqxSdkManager &pManager, int pId)
    : KPqxWriter(pManager, pId)
{
}

KPqxWriterAmc::~KPqxWriterAmc() = default;

bool KPqxWriterAmc::FileCreate(const char *pFileName)
{
    return KPqxCreateMotionOutput(mFile, pFileName, GetIOSettings(), mError);
}

bool KPqxWriterAmc::FileClose()
{
    return KPqxCloseMotionOutput(mFile, mError);
}

void KPqxWriterAmc::GetWriteOptions()
{
    KPqxIOSettings *lSettings = GetIOSettings();
    if (!lSettings)
        return;
    KPqxSetAcclaimWriteOptions(*lSettings, cAmcExportGroup);
}

bool KPqxWriterAmc::Write(KPqxDocument *pDocument)
{
    KPqxScene *lScene = KPqxMotionWriteScene(pDocument, mError);
    if (!lScene)
        return false;
    // Checked before the pivots are touched, so a call without an open file leaves the scene as it
    // was.
    if (!mFile) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    KPqxNode *lRoot = FindSelectedTopNode(lScene);
    if (!lRoot) {
        mError.SetLastErrorWithText(eFileNotCreated, "Scene must have a single root node.");
        return false;
    }
    KPqxIOSettings *lSettings = GetIOSettings();
    KPqxAsfSkeleton *lSkeleton = lSettings ? lSettings->GetExportMotionInfo().GetASFSkeleton() : nullptr;
    if (!lSkeleton || !lSkeleton->mRoot) {
        mError.SetLastErrorID(eUnidentifiedError);
        return false;
    }

    // These three steps belong together in this order: the destination pivots have to be set up
    // before the animation is converted to them, and the source side is dealt with afterwards. The
    // earlier checks have all passed by now, because the conversion changes the scene.
    PrepareDestinationPivots(lRoot);
    lRoot->ConvertPivotAnimationRecursive(nullptr, true, 30.0, false);
    RestoreSourcePivots(lRoot);
    if (KPqxAnimEvaluator *lEvaluator = lScene->GetEvaluator())
        lEvaluator->GetCurrentAnimStack();
    // Comes after the conversion, so that the bones are matched to nodes that already carry the
    // converted animation.
    MatchNodes(lSkeleton, lRoot);

    const int lCount = lSettings->GetIntProp(cMotionExportFrameCount, 0);
    KTime lTime = lSettings->GetTimeProp(cMotionExportStart, KTime(0));
    const double lRate = lSettings->GetDoubleProp(cAmcExportFrameRate, 0.0);
    const KTime lPeriod = lSettings->GetExportMotionInfo().GetFramePeriod();
    // The first frame's number, rounded half up; a start and rate that give no int give 0.
    const double lFirstFrame = std::floor(lTime.ToSeconds() * lRate + 0.5);
    // A start of 0.5 s at 30 frames per second gives 15. The bound of 1e9 keeps the cast within
    // the range of int.
    const int lFirst = std::isfinite(lFirstFrame) && std::fabs(lFirstFrame) < 1e9 ? int(lFirstFrame) : 0;
    // With a first frame of 15 and 60 frames the last is 74. The sum is formed in long long and
    // capped, so a large count cannot overflow.
    const int lLast = int(std::min<long long>((long long)lFirst + lCount - 1, INT_MAX));
    const bool lFromGlobal = AmcBool(lSettings, cMotionExportFromGlobalPosition, true);

    mFile->PrintHeader(lSkeleton, AmcBool(lSettings, cAmcFrameRateUsed, true), lRate,
                       AmcBool(lSettings, cAmcFrameRange, true), lFirst, lLast);
    KPqxMatrix lGlobal;
    for (int i = 1; i <= lCount; ++i) {
        // The parent's transform may be animated, so it is evaluated anew for each frame. For a
        // root without a parent lGlobal stays as constructed.
        if (lFromGlobal && lRoot->GetParent())
            lGlobal = lRoot->GetParent()->EvaluateGlobalTransform(lTime);
        mFile->PrintFrame(lSkeleton, lTime, i, lFromGlobal ? &lGlobal : nullptr);
        lTime = lTime + lPeriod;
    }
    // One check after the last frame covers the header and all frames, as the print calls return
    // no result.
    if (!mFile->Flush()) {
        mError.SetLastErrorID(eOutOfDiskSpace);
        return false;
    }
    return true;
}

} // namespace pqxsdk_2012_0
