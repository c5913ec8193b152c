/*
 * Exports marker positions through a motion file object that CreateMotionFile supplies for the
 * chosen format. Write gathers the selected nodes below a root, samples their global translations
 * frame by frame and passes them on as header, names, frames and end, in that order. Names and
 * samples share one index per marker, so their order must not change between these calls.
 * FileCreate has to succeed before Write.
 */
#include "motion/KPqxWriterMotionBase.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/math/KPqxAffineMatrix.h"
#include "fileio/KPqxIOSettings.h"
#include "motion/KPqxMotionFile.h"
#include "motion/KPqxMotionOptions.h"
#include "motion/KPqxMotionSupport.h"
#include "scene/KPqxMarker.h"
#include "scene/KPqxNode.h"

#include <functional>

namespace pqxsdk_2012_0 {

namespace {

#define PQX_MOTION_EXPORT "Export|AdvOptGrp|FileFormat|Motion_Base|"
// Adjacent string literals join at compile time, so this is the full settings path
// "Export|AdvOptGrp|FileFormat|Motion_Base|MotionFrameRate".
constexpr const char *cMotionExportFrameRate = PQX_MOTION_EXPORT "MotionFrameRate";
constexpr const char *cGapsAsValid = PQX_MOTION_EXPORT "MotionGapsAsValidData";
#undef PQX_MOTION_EXPORT

/// The selected nodes of the tree, depth first from the node, optical references left out.
void CollectMarkers(KPqxNode &pNode, std::vector<KPqxNode *> &ioNodes)
{
    // Skipping a node does not skip its subtree: children of unselected nodes and of optical
    // references are still searched.
    if (pNode.GetSelected() && !pNode.GetOpticalReference())
        ioNodes.push_back(&pNode);
    for (int i = 0; i < pNode.GetChildCount(); ++i)
        CollectMarkers(*pNode.GetChild(i), ioNodes);
}

/// The name after the last ':'.
KString MarkerShortName(const KPqxNode &pNode)
{
    const KString lName = pNode.GetNameString();
    const int lColon = lName.ReverseFind(':');
    // "Actor:Left:Hand" gives "Hand"; a name without a colon is returned whole.
    return lColon < 0 ? lName : lName.Mid(lColon + 1);
}

} // namespace

KPqxWriterMotionBase::KPqxWriterMotionBase(KPqxSdkManager &pManager, int pId, const char *pDescription)
    : KPqxWriter(pManager, pId)
    , mDescription(pDescription)
{
}

KPqxWriterMotionBase::~KPqxWriterMotionBase() = default;

bool KPqxWriterMotionBase::FileCreate(const char *pFileName)
{
    // A null name creates no file and takes the error path; a file object left from an earlier
    // call is released.
    mMotionFile.reset(pFileName ? CreateMotionFile(pFileName) : nullptr);
    if (!mMotionFile) {
        mError.SetLastErrorWithText(eFileNotOpened, KPqxCannotOpenForWriting(pFileName).BufferConst());
        return false;
    }
    return true;
}

bool KPqxWriterMotionBase::FileClose()
{
    return KPqxCloseMotionOutput(mMotionFile, mError);
}

bool KPqxWriterMotionBase::Write(KPqxDocument *pDocument)
{
    KPqxScene *lScene = KPqxMotionWriteScene(pDocument, mError);
    if (!lScene)
        return false;
    // Here a false result ends the write, before the scene's pivots are touched.
    if (!PreprocessScene(*lScene))
        return false;
    if (!mMotionFile) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    KPqxIOSettings *lSettings = GetIOSettings();
    auto lBool = [lSettings](const char *pPath, bool pDefault) {
        return lSettings ? lSettings->GetBoolProp(pPath, pDefault) : pDefault;
    };
    // Without a selected top node the whole scene is searched, so markers that share no selected
    // root are still found.
    KPqxNode *lRoot = lBool(cMotionExportFromGlobalPosition, true) ? FindSelectedTopNode(lScene) : nullptr;
    if (!lRoot)
        lRoot = lScene->GetRootNode();
    // Must precede the sampling, since it rewrites the animation that the global transforms are
    // evaluated from.
    lRoot->ResetPivotsAndConvertAnimation(30.0, false, false, false);

    std::vector<KPqxNode *> lNodes;
    CollectMarkers(*lRoot, lNodes);
    std::vector<KString> lNames;
    std::vector<KPqxVector4> lSamples;
    for (KPqxNode *lNode : lNodes) {
        lNames.push_back(MarkerShortName(*lNode));
        // This gives the sample list one entry per marker; the frame loop then overwrites the
        // entries by index.
        lSamples.push_back(lNode->EvaluateGlobalTransform(KTime(KTime::kInfinite)).GetT());
    }
    auto *lStack = lScene->RootProperty.FindSrcObject<KPqxAnimStack>(lScene->ActiveAnimStackName.Get().BufferConst());
    if (!lStack)
        lStack = lScene->RootProperty.GetSrcObject<KPqxAnimStack>(0);
    // The layer is needed for the occlusion curves alone; without one, no sample is marked as
    // occluded.
    KPqxAnimLayer *lLayer = lStack ? lStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0) : nullptr;

    const int lFrameCount = lSettings ? lSettings->GetIntProp(cMotionExportFrameCount, 0) : 0;
    KTime lTime = lSettings ? lSettings->GetTimeProp(cMotionExportStart, KTime(0)) : KTime(0);
    // The rate goes to the header as it stands, while the time steps follow the frame period from
    // the export motion record.
    const double lRate = lSettings ? lSettings->GetDoubleProp(cMotionExportFrameRate, 0.0) : 0.0;
    const KTime lPeriod = lSettings ? lSettings->GetExportMotionInfo().GetFramePeriod() : KTime(0);
    const bool lGaps = lBool(cGapsAsValid, false);
    // In C3D a negative scale marks floating-point samples, so the option is carried by the sign.
    const double lScale = lBool(cMotionExportC3dRealFormat, false) ? -1.0 : 1.0;

    mMotionFile->WriteHeader(int(lNodes.size()), lTime, lFrameCount, lRate, lScale);
    mMotionFile->WriteNames(lNames);
    for (int f = 1; f <= lFrameCount; ++f) {
        for (size_t i = 0; i < lNodes.size(); ++i) {
            KPqxVector4 lSample = lNodes[i]->EvaluateGlobalTransform(lTime).GetT();
            // The fourth component serves as the occlusion flag: 0 for a valid sample, 1 for a
            // hidden one. It stays 0 when gaps count as valid data or the node has no marker,
            // occlusion property or curve. A curve value of 0.5 still gives 0, and 0.7 gives 1.
            lSample[3] = 0.0;
            if (!lGaps)
                if (KPqxMarker *lMarker = lNodes[i]->GetMarker())
                    if (KPqxProperty *lOcclusion = lMarker->GetOcclusionProperty())
                        if (KPqxAnimCurve *lCurve = lLayer ? lOcclusion->GetCurve<KPqxAnimCurve>(lLayer) : nullptr)
                            lSample[3] = lCurve->Evaluate(lTime) > 0.5f ? 1.0 : 0.0;
            lSamples[i] = lSample;
        }
        // With no markers the frame is still written, with a null pointer and a count of 0. Frame
        // numbers start at 1.
        mMotionFile->WriteFrame(lSamples.empty() ? nullptr : lSamples.data(), int(lSamples.size()), lTime, f);
        lTime = lTime + lPeriod;
    }
    mMotionFile->WriteEnd();
    PostprocessScene(*lScene);
    // Write errors are looked at once, after the end of the file is written and the scene has been
    // postprocessed.
    if (!mMotionFile->WriteOk()) {
        mError.SetLastErrorID(eOutOfDiskSpace);
        return false;
    }
    return true;
}

} // namespace pqxsdk_2012_0
