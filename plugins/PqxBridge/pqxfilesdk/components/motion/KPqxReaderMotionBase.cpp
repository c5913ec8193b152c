/*
 * Imports optical marker motion, with the format's own parsing left to the object behind
 * mMotionFile. Read takes from it, in this order, the header, the names, the wanted frames and the
 * end, and holds all samples in memory before it makes the first marker node, so a file that fails
 * to parse adds no markers to the scene. The nodes are then made, checked for duplicate names
 * under a reference node, hung into the scene and keyed by KeyCurves. A sample's place in its
 * frame is the index of its marker node, which ties the two lists together throughout.
 */
#include "motion/KPqxReaderMotionBase.h"

#include "animation/KFCurve.h"
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "fileio/KPqxIOSettings.h"
#include "motion/KPqxMotionFile.h"
#include "motion/KPqxMotionOptions.h"
#include "motion/KPqxMotionSupport.h"
#include "motion/KPqxUniqueNameTable.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxMarker.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxOpticalReference.h"
#include "system/KPqxFileName.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace pqxsdk_2012_0 {

namespace {

// Joined by the compiler with the literal after it to form one full option path; it is undefined
// again once the paths are built.
#define PQX_MOTION_IMPORT "Import|AdvOptGrp|FileFormat|Motion_Base|"
constexpr const char *cActorPrefix = PQX_MOTION_IMPORT "MotionActorPrefix";
constexpr const char *cRenameDuplicates = PQX_MOTION_IMPORT "MotionRenameDuplicateNames";
constexpr const char *cExactZero = PQX_MOTION_IMPORT "MotionExactZeroAsOccluded";
constexpr const char *cHoldLast = PQX_MOTION_IMPORT "MotionSetOccludedToLastValidPos";
constexpr const char *cOpticalSegments = PQX_MOTION_IMPORT "MotionAsOpticalSegments";
#undef PQX_MOTION_IMPORT

/// The key buffers sized, a modification bracket opened.
KFCurve *OpenMarkerCurve(KPqxAnimCurve *pCurve, int pCount)
{
    // A missing curve comes back as null and no bracket is opened. For any other result the caller
    // has to call EndKeyModify, as KeyCurves does after its last key.
    KFCurve *lKeys = pCurve ? pCurve->GetKFCurve() : nullptr;
    if (lKeys) {
        lKeys->ReserveKeys(pCount);
        lKeys->BeginKeyModify();
    }
    return lKeys;
}

/// Occluded samples take the previous frame's position; their occlusion stays.
void HoldOccluded(const std::vector<KPqxVector4> &pPrevious, std::vector<KPqxVector4> &ioFrame)
{
    // The fourth component is 1.0 for an occluded sample. Frames can differ in length, so a sample
    // with no counterpart in the previous frame keeps its own position.
    for (size_t i = 0; i < ioFrame.size() && i < pPrevious.size(); ++i)
        if (ioFrame[i][3] == 1.0)
            for (int c = 0; c < 3; ++c)
                ioFrame[i][c] = pPrevious[i][c];
}

// The node is returned even when its marker attribute could not be made, and is null when the node
// itself could not, so callers test for both.
KPqxNode *NewMarkerNode(KPqxScene &pScene, const char *pName)
{
    KPqxNode *lNode = KPqxNode::Create(&pScene, pName);
    KPqxMarker *lMarker = KPqxMarker::Create(&pScene, "");
    if (lNode && lMarker) {
        lMarker->SetType(KPqxMarker::OpticalMarker);
        lNode->SetNodeAttribute(lMarker);
    }
    return lNode;
}

} // namespace

KPqxReaderMotionBase::KPqxReaderMotionBase(KPqxSdkManager &pManager, int pId, const char *pDescription,
                                           const char *pFormatTag)
    : KPqxReader(pManager, pId)
    , mDescription(pDescription)
    , mFormatTag(pFormatTag)
{
}

KPqxReaderMotionBase::~KPqxReaderMotionBase() = default;

bool KPqxReaderMotionBase::FileOpen(const char *pFileName)
{
    // The old file is closed before the new one is tried, so a failed open leaves the reader with
    // no file and no name.
    if (mMotionFile)
        FileClose();
    KPqxMotionFile *lFile = pFileName ? CreateMotionFile(pFileName) : nullptr;
    if (!lFile) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    mMotionFile.reset(lFile);
    mFileName = pFileName;
    return true;
}

// Closing when nothing is open counts as an error, which is why FileOpen tests first.
bool KPqxReaderMotionBase::FileClose()
{
    if (!mMotionFile) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    mMotionFile.reset();
    mFileName.Clear();
    return true;
}

// Offers the header's start, frame count and rate as options, which the caller can change before
// Read picks up start and count from the settings. The unit scale is not stored, as Read asks the
// header for it again. The argument is ignored.
bool KPqxReaderMotionBase::GetReadOptions(bool)
{
    if (!mMotionFile) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    int lMarkers = 0, lFrames = 0;
    KTime lStart;
    double lRate = 0.0, lScale = 1.0;
    if (!mMotionFile->ReadHeader(lMarkers, lStart, lFrames, lRate, lScale)) {
        mError.SetLastErrorID(eFileCorrupted);
        return false;
    }
    if (KPqxIOSettings *lSettings = GetIOSettings()) {
        lSettings->SetTimeProp(cMotionImportStart, lStart);
        lSettings->SetIntProp(cMotionImportFrameCount, lFrames);
        lSettings->SetDoubleProp(cMotionImportFrameRate, lRate);
    }
    return SetReadOptionDefaults();
}

// Answers whether any name was changed and adds a list of old and new names to mMessageText. Names
// are handled in order, so each is made unique against those before it.
bool KPqxReaderMotionBase::MakeNamesUnique(std::vector<KString> &ioNames)
{
    KPqxUniqueNameTable lTable(8, 64);
    KString lReport;
    for (size_t i = 0; i < ioNames.size(); ++i) {
        // Keys count from 1: the name at index 0 is stored under key 1, and the same key fetches
        // the spelling the table settled on.
        const auto lKey = KPqxUniqueNameTable::Key(i + 1);
        if (!lTable.AddUnique(ioNames[i].BufferConst(), lKey))
            continue; // an empty name stays empty
        const KString lStored(lTable.FindName(lKey));
        if (!(lStored == ioNames[i]))
            lReport += ioNames[i] + "  -->  " + lStored + "\n";
        ioNames[i] = lStored;
    }
    if (lReport.IsEmpty())
        return false;
    mMessageText += KString("Some objects have been renamed due to naming conflicts:\n") + lReport + "\n\n";
    return true;
}

// Start and frame period come from the settings, not from the header read here; without settings
// both are 0 and no frame is read. A file with no markers succeeds without making nodes or a take.
bool KPqxReaderMotionBase::Read(KPqxDocument *pDocument)
{
    KPqxScene *lScene = KPqxMotionReadScene(pDocument, mMotionFile != nullptr, mError);
    if (!lScene)
        return false;
    int lMarkerCount = 0, lFileFrames = 0;
    KTime lFileStart;
    double lRate = 0.0, lUnitScale = 1.0;
    if (!mMotionFile->ReadHeader(lMarkerCount, lFileStart, lFileFrames, lRate, lUnitScale)) {
        mError.SetLastErrorID(eFileCorrupted);
        return false;
    }
    if (lMarkerCount == 0)
        return true;
    // No sample takes less than a byte: a header claiming more than the file holds is refused
    // before anything is made for it.
    std::error_code lNoSize;
    const auto lFileBytes = std::filesystem::file_size(mFileName.BufferConst(), lNoSize);
    // If the size cannot be found, the largest value stands in for it, so the size tests below
    // refuse nothing.
    const unsigned long long lBytes = lNoSize ? ~0ull : static_cast<unsigned long long>(lFileBytes);
    // Negative counts are caught first, since the casts would turn them into huge ones. A
    // 1000-byte file claiming 50 markers and 30 frames is refused, as 1500 samples cannot fit. The
    // product of two int counts stays within 64 bits.
    if (lMarkerCount < 0 || lFileFrames < 0 || static_cast<unsigned long long>(lMarkerCount) > lBytes ||
        static_cast<unsigned long long>(lFileFrames) * static_cast<unsigned long long>(lMarkerCount) > lBytes) {
        mError.SetLastErrorID(eFileCorrupted);
        return false;
    }
    KPqxIOSettings *lSettings = GetIOSettings();
    auto lBool = [lSettings](const char *pPath, bool pDefault) {
        return lSettings ? lSettings->GetBoolProp(pPath, pDefault) : pDefault;
    };
    int lFrameCount = lSettings ? lSettings->GetIntProp(cMotionImportFrameCount, 0) : 0;
    // A wish for more frames than the file holds is cut down and written back to the option; a
    // negative one becomes 0 below.
    if (lFrameCount > lFileFrames) {
        lFrameCount = lFileFrames;
        if (lSettings)
            lSettings->SetIntProp(cMotionImportFrameCount, lFrameCount);
    }
    lFrameCount = std::max(lFrameCount, 0);
    const KTime lStart = lSettings ? lSettings->GetTimeProp(cMotionImportStart, KTime(0)) : KTime(0);
    const KTime lPeriod = lSettings ? lSettings->GetImportMotionInfo().GetFramePeriod() : KTime(0);
    const KTime lEnd = lFrameCount > 0 ? lStart + lPeriod * (lFrameCount - 1) : lStart;

    std::vector<KString> lNames(static_cast<size_t>(lMarkerCount));
    if (!mMotionFile->ReadNames(lNames, lBool(cActorPrefix, true))) {
        mError.SetLastErrorID(eFileCorrupted);
        return false;
    }
    // ReadNames is given the vector itself and may change its length; this brings it back to one
    // name per marker, with empty names for any that are lacking.
    lNames.resize(static_cast<size_t>(lMarkerCount));
    // Renaming comes before the nodes are made, because duplicates left in place can make the name
    // check further down fail the whole read.
    if (lBool(cRenameDuplicates, true))
        MakeNamesUnique(lNames);

    const bool lExactZero = lBool(cExactZero, true), lHoldLast = lBool(cHoldLast, true);
    // The file goes frame by frame but the curves are filled marker by marker, so all frames are
    // kept until then.
    std::vector<Frame> lFrames;
    size_t lExtra = 0;
    for (int k = 0; k < lFrameCount; ++k) {
        Frame lFrame;
        KTime lTime;
        int lNumber = 0;
        if (!mMotionFile->ReadFrame(lFrame, lMarkerCount, lTime, lNumber, lPeriod, lExactZero)) {
            mError.SetLastErrorID(eFileCorrupted);
            return false;
        }
        // A frame may carry more samples than the header has markers. The widest one decides how
        // many unnamed nodes are needed; the test keeps the unsigned subtraction from wrapping.
        if (lFrame.size() > size_t(lMarkerCount))
            lExtra = std::max(lExtra, lFrame.size() - size_t(lMarkerCount));
        // The frame before has been through this step already, so a position lasts through a whole
        // gap: if frame 5 is valid and 6 and 7 are occluded, both get the position of 5. An
        // occluded first frame has nothing to take over.
        if (k > 0 && lHoldLast)
            HoldOccluded(lFrames.back(), lFrame);
        lFrames.push_back(std::move(lFrame));
    }
    // This can be reached with frames still unread, when the option asks for fewer than the file
    // holds.
    if (!mMotionFile->ReadEnd()) {
        mError.SetLastErrorID(eFileCorrupted);
        return false;
    }

    // Nodes that could not be made stay in the list as null, since dropping one would shift every
    // later marker onto its neighbour's samples.
    std::vector<KPqxNode *> lMarkers;
    for (const KString &lName : lNames)
        lMarkers.push_back(NewMarkerNode(*lScene, lName.BufferConst()));
    // Numbering goes on from the named markers: with 10 of them and a widest frame of 12, the
    // nodes are "*Unnamed_11" and "*Unnamed_12".
    for (size_t k = 0; k < lExtra; ++k)
        lMarkers.push_back(
            NewMarkerNode(*lScene, (KString("*Unnamed_") + int(size_t(lMarkerCount) + k + 1)).BufferConst()));

    const KString lReferenceName =
        mFormatTag + (lBool(cOpticalSegments, true) ? ":optical" : ":reference");
    KPqxNode *lReference = KPqxNode::Create(lScene, lReferenceName.BufferConst());
    if (lReference)
        lReference->SetNodeAttribute(KPqxOpticalReference::Create(lScene, ""));
    // The markers are attached before the check, which is given only the reference node. The
    // reference joins the scene's root after the check has passed, so on failure there is nothing
    // to detach from the node tree.
    for (KPqxNode *lMarker : lMarkers)
        if (lReference && lMarker)
            lReference->AddChild(lMarker);
    KString lMessage = KString("Duplicate names found in ") + KPqxGetFileName(mFileName.BufferConst(), true) + ":";
    if (!lReference || !CheckDuplicateNodeNames(lReference, lMessage)) {
        for (KPqxNode *lMarker : lMarkers)
            if (lMarker) {
                // The attribute is reached through its node, so it has to be destroyed first.
                if (KPqxNodeAttribute *lAttribute = lMarker->GetNodeAttribute())
                    lAttribute->Destroy();
                lMarker->Destroy();
            }
        if (lReference) {
            if (KPqxNodeAttribute *lAttribute = lReference->GetNodeAttribute())
                lAttribute->Destroy();
            lReference->Destroy();
        }
        mError.SetLastErrorWithText(eFileCorrupted, lMessage.BufferConst());
        mMessageText += lMessage;
        return false;
    }
    lScene->GetRootNode()->AddChild(lReference);

    const KString lTakeName = KPqxGetFileName(mFileName.BufferConst(), false);
    KeyCurves(*lScene, lMarkers, lTakeName.BufferConst(), lFrames, lUnitScale, lStart, lPeriod);
    KPqxTakeInfo lTake;
    lTake.name = lTakeName;
    lTake.localTimeSpan.mStart = lStart;
    lTake.localTimeSpan.mStop = lEnd;
    lTake.referenceTimeSpan = lTake.localTimeSpan;
    lScene->SetTakeInfo(lTake);
    lScene->ActiveAnimStackName.Set(lTakeName);
    // Mode 0 leaves the scene's own time mode as it is.
    if (lSettings && lSettings->GetImportMotionInfo().GetTimeMode() != 0)
        if (KPqxGlobalSettings *lGlobal = lScene->GetGlobalSettings())
            lGlobal->SetTimeMode(lSettings->GetImportMotionInfo().GetTimeMode());
    return true;
}

// Puts one key per frame on each marker's three translation curves and on its occlusion curve, in
// the first layer of the named take. If the stack or layer cannot be had it returns quietly, and
// Read still succeeds with markers that have no keys.
void KPqxReaderMotionBase::KeyCurves(KPqxScene &pScene, const std::vector<KPqxNode *> &pMarkers,
                                     const char *pTakeName, std::vector<Frame> &ioFrames, double pUnitScale,
                                     KTime pStart, KTime pPeriod)
{
    // A stack already there under this name is reused. After creating one, it is looked up again
    // to get the pointer.
    auto *lStack = pScene.RootProperty.FindSrcObject<KPqxAnimStack>(pTakeName);
    if (!lStack) {
        pScene.CreateAnimStack(pTakeName);
        lStack = pScene.RootProperty.FindSrcObject<KPqxAnimStack>(pTakeName);
    }
    if (!lStack)
        return;
    KPqxAnimLayer *lLayer = lStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0);
    if (!lLayer)
        lLayer = KPqxAnimLayer::Create(lStack, "Layer0");
    if (!lLayer)
        return;
    const int lCount = int(ioFrames.size());
    for (size_t i = 0; i < pMarkers.size(); ++i) {
        KPqxNode *lNode = pMarkers[i];
        if (!lNode)
            continue;
        // Entries stay null where no curve is found or made, and the closing loop skips those.
        KFCurve *lAxes[3] = {};
        if (KPqxAnimCurveNode *lCurveNode = lNode->LclTranslation.GetCurveNode(lLayer, true))
            for (int c = 0; c < 3; ++c) {
                KPqxAnimCurve *lCurve = lCurveNode->GetCurve(c);
                lAxes[c] = OpenMarkerCurve(lCurve ? lCurve : lCurveNode->CreateCurve(c), lCount);
            }
        KFCurve *lOcclusion = nullptr;
        if (KPqxMarker *lMarker = lNode->GetMarker())
            if (KPqxProperty *lProperty = lMarker->GetOcclusionProperty())
                lOcclusion = OpenMarkerCurve(lProperty->GetCurve<KPqxAnimCurve>(lLayer, true), lCount);
        KTime lTime = pStart;
        for (Frame &lFrame : ioFrames) {
            // A marker beyond the end of a shorter frame is keyed at the origin and as occluded,
            // so every curve still gets a key for every frame.
            KPqxVector4 lSample(0.0, 0.0, 0.0, 1.0);
            if (i < lFrame.size()) {
                // Scaled in place, and each sample is visited once, so the same frames must not be
                // passed in a second time. The fourth component is the occlusion value and is left
                // unscaled.
                for (int c = 0; c < 3; ++c)
                    lFrame[i][c] *= pUnitScale;
                lSample = lFrame[i];
            }
            for (int c = 0; c < 3; ++c)
                KPqxAppendMotionKey(lAxes[c], lTime, float(lSample[c]), 8, 0x100);
            KPqxAppendMotionKey(lOcclusion, lTime, float(lSample[3]), 2, 0);
            lTime = lTime + pPeriod;
        }
        for (KFCurve *lCurve : {lAxes[0], lAxes[1], lAxes[2], lOcclusion})
            if (lCurve)
                lCurve->EndKeyModify();
    }
}

} // namespace pqxsdk_2012_0
