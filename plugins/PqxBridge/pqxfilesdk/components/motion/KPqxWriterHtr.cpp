/*
 * Turns the selected top node's tree into HTR text. Write first bakes the pivots and applies a
 * rest pose, which settles the rotation offsets and pre-rotations that form the base position. It
 * then collects the segments, samples them for the whole span into memory and prints the sections.
 * Sampling has to follow the baking, because the root's global values are taken relative to that
 * base position. FileCreate must have opened the output before Write, and failed prints are
 * gathered in mOutputFailed until the end.
 */
#include "motion/KPqxWriterHtr.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/math/KPqxAffineMatrix.h"
#include "core/math/KPqxMatrix.h"
#include "fileio/KPqxIOSettings.h"
#include "motion/KPqxHtrFile.h"
#include "motion/KPqxMotionOptions.h"
#include "motion/KPqxMotionSupport.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxPoses.h"
#include "system/KPqxNameHandler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// Millimetres per centimetre.
constexpr double cHtrScale = 10.0;

bool IsHtrEndNode(const KPqxNode &pNode)
{
    // Both conditions count: a childless "Toe_End" is dropped, while a childless "Toe" or a
    // "Toe_End" with children stays a segment.
    return pNode.GetChildCount() == 0 && std::strstr(pNode.GetName(), "_End") != nullptr;
}

template <typename Visit> void VisitHtrTree(KPqxNode &pNode, const Visit &pVisit)
{
    // Parents come before their children, and end nodes that are not written are visited too.
    pVisit(pNode);
    for (int i = 0; i < pNode.GetChildCount(); ++i)
        VisitHtrTree(*pNode.GetChild(i), pVisit);
}

/// Folds the source pivots into the animation through the destination set and back, so that
/// each node keeps only its rotation offset and pre-rotation. Both sets take part in the
/// conversion as active sets: a set left as a reference would count as holding no pivots, and
/// the offsets would be folded into the animation as well.
void BakeHtrPivots(KPqxNode &pRoot)
{
    // The destination set is cleared first, so that the rotation offset and pre-rotation copied
    // below are what it holds when the conversion runs.
    pRoot.ResetPivotSetRecursive(ePqxDestinationPivot);
    VisitHtrTree(pRoot, [](KPqxNode &n) {
        n.SetRotationActive(true);
        n.SetPivotState(ePqxSourcePivot, 0);
        n.SetPivotState(ePqxDestinationPivot, 0);
        n.SetRotationOffset(ePqxDestinationPivot, n.GetRotationOffset(ePqxSourcePivot));
        n.SetPreRotation(ePqxDestinationPivot, n.GetPreRotation(ePqxSourcePivot));
    });
    pRoot.ConvertPivotAnimationRecursive(nullptr, true, 30.0, false);
    // By now the animation fits the destination set. The source set is cleared and given the same
    // offset and pre-rotation, since the rest of this writer reads the source set.
    pRoot.ResetPivotSetRecursive(ePqxSourcePivot);
    VisitHtrTree(pRoot, [](KPqxNode &n) {
        n.SetRotationActive(true);
        n.SetPivotState(ePqxDestinationPivot, 0);
        n.SetRotationOffset(ePqxSourcePivot, n.GetRotationOffset(ePqxDestinationPivot));
        n.SetPreRotation(ePqxSourcePivot, n.GetPreRotation(ePqxDestinationPivot));
    });
}

/// The base positions of the rest pose "<reference>_RESTPOSE", when the scene has one, become
/// the nodes' rotation offsets (the matrix's translation) and pre-rotations.
void ApplyHtrRestPose(KPqxScene &pScene, const KPqxNode &pReference, KPqxNode &pRoot)
{
    // For a reference node named "Ref" the pose looked for is "Ref_RESTPOSE". The first pose of
    // that name ends the search, and if it is not a rest pose nothing is applied.
    const KString lName = KString(pReference.GetName()) + "_RESTPOSE";
    KPqxPose *lPose = nullptr;
    for (int i = 0; i < pScene.GetPoseCount() && !lPose; ++i)
        if (KPqxPose *lCandidate = pScene.GetPose(i); lCandidate && std::strcmp(lCandidate->GetName(), lName.BufferConst()) == 0)
            lPose = lCandidate;
    if (!lPose || !lPose->IsRestPose())
        return;
    VisitHtrTree(pRoot, [lPose](KPqxNode &n) {
        // Nodes that the pose does not hold, or holds with a matrix that is not local, keep their
        // baked values.
        const int lEntry = lPose->FindByName(KPqxNameHandler(n.GetName()), 3);
        if (lEntry < 0 || !lPose->IsLocalMatrix(lEntry))
            return;
        const KPqxMatrix &lMatrix = lPose->GetMatrix(lEntry);
        const KPqxVector4 lTranslation = lMatrix.GetRow(3);
        n.SetRotationOffset(ePqxSourcePivot, KPqxVector4(lTranslation[0], lTranslation[1], lTranslation[2], 0.0));
        n.SetPreRotation(ePqxSourcePivot, lMatrix.GetEulerAngles());
    });
}

double HtrChannel(KPqxNode::VectorProperty &pProperty, KPqxAnimLayer *pLayer, int pChannel, KTime pTime)
{
    KPqxAnimCurveNode *lCurveNode = pLayer ? pProperty.GetCurveNode(pLayer) : nullptr;
    KPqxAnimCurve *lCurve = lCurveNode ? lCurveNode->GetCurve(pChannel) : nullptr;
    // A missing layer, curve node or curve falls back to the property's plain value, so an
    // unanimated channel is written as a constant.
    return lCurve ? lCurve->Evaluate(pTime) : pProperty.Get()[pChannel];
}

} // namespace

KPqxWriterHtr::KPqxWriterHtr(KPqxSdkManager &pManager, int pId)
    : KPqxWriter(pManager, pId)
{
}

KPqxWriterHtr::~KPqxWriterHtr() = default;

bool KPqxWriterHtr::FileCreate(const char *pFileName)
{
    // A print failure in an earlier output must not fail this one.
    mOutputFailed = false;
    return KPqxCreateMotionOutput(mFile, pFileName, GetIOSettings(), mError);
}

bool KPqxWriterHtr::FileClose()
{
    return KPqxCloseMotionOutput(mFile, mError);
}

void KPqxWriterHtr::GetWriteOptions()
{
    if (KPqxIOSettings *lSettings = GetIOSettings()) {
        lSettings->GetExportMotionInfo().Reset(1);
        lSettings->SetBoolProp(cMotionExportFromGlobalPosition, false);
    }
}

template <typename... Arguments> void KPqxWriterHtr::Line(const char *pFormat, Arguments... pArguments)
{
    // A line without arguments is printed as text, so that no '%' in it is read as a format.
    int lPrinted = 0;
    if constexpr (sizeof...(Arguments) == 0)
        lPrinted = mFile->Print(0, "%s", pFormat);
    else
        lPrinted = mFile->Print(0, pFormat, pArguments...);
    // The failure is remembered rather than returned, so Write can print its sections without
    // checking each line.
    if (lPrinted < 0)
        mOutputFailed = true;
}

void KPqxWriterHtr::CollectSegments(KPqxNode &pNode, std::vector<Segment> &ioSegments)
{
    if (IsHtrEndNode(pNode))
        return;
    // Parents are listed before their children. An end node is childless by definition, so
    // returning early above loses no other segment.
    ioSegments.push_back({&pNode, {}});
    for (int i = 0; i < pNode.GetChildCount(); ++i)
        CollectSegments(*pNode.GetChild(i), ioSegments);
}

void KPqxWriterHtr::Sample(Segment &pSegment, KTime pTime, KPqxAnimLayer *pLayer, bool pFromGlobal)
{
    // Each call appends six floats, translation then rotation, so calls must come once per frame
    // in time order for the values of frame k to start at index 6 * k.
    KPqxNode &lNode = *pSegment.mNode;
    double lValues[6];
    if (&lNode == mRoot && pFromGlobal) {
        const KPqxAffineMatrix &lGlobal = lNode.EvaluateGlobalTransform(pTime);
        const KPqxVector4 lT = lGlobal.GetT();
        const KPqxVector4 &lOffset = lNode.GetRotationOffset(ePqxSourcePivot);
        KPqxMatrix lRows;
        for (int r = 0; r < 3; ++r) {
            const KPqxVector4 lRow = lGlobal.GetRow(r);
            const double lLength = std::sqrt(lRow[0] * lRow[0] + lRow[1] * lRow[1] + lRow[2] * lRow[2]);
            // Dividing by the row length strips the scaling and leaves the rotation: a row of 0 2
            // 0 becomes 0 1 0. A row of zero length is kept as it is to avoid dividing by zero.
            for (int c = 0; c < 3; ++c)
                lRows[r][c] = lLength > 0.0 ? lRow[c] / lLength : lRow[c];
        }
        KPqxMatrix lPre;
        lPre.SetEulerXYZ(lNode.GetPreRotation(ePqxSourcePivot));
        KPqxMatrix lRelative;
        // The pre-rotation is written in the base position, so it is taken out of the sampled
        // rotation here and not counted twice.
        KPqxMatrix::MultiplyByTransposed3x3(lRelative, lPre, lRows);
        const KPqxVector4 lAngles = lRelative.GetEulerAngles();
        for (int c = 0; c < 3; ++c) {
            // The offset is likewise left to the base position. A global x of 12 with an offset of
            // 2 gives 100 mm here and 20 mm there, together the 120 mm of the node.
            lValues[c] = (lT[c] - lOffset[c]) * cHtrScale;
            lValues[3 + c] = lAngles[c];
        }
    } else {
        for (int c = 0; c < 3; ++c) {
            lValues[c] = HtrChannel(lNode.LclTranslation, pLayer, c, pTime) * cHtrScale;
            lValues[3 + c] = HtrChannel(lNode.LclRotation, pLayer, c, pTime);
        }
    }
    // The samples are kept at the precision of animation keys.
    for (double lValue : lValues)
        pSegment.mValues.push_back(float(lValue));
}

bool KPqxWriterHtr::Write(KPqxDocument *pDocument)
{
    KPqxScene *lScene = KPqxMotionWriteScene(pDocument, mError);
    if (!lScene)
        return false;
    if (!mFile) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    mRoot = FindSelectedTopNode(lScene);
    if (!mRoot) {
        mError.SetLastErrorWithText(eFileNotCreated, "Can not find root node.");
        return false;
    }
    KString lReport("Spaces are not allowed in HTR node names:");
    if (!CheckNodeNames(mRoot, lReport)) {
        mError.SetLastErrorWithText(eUnidentifiedError, lReport.BufferConst());
        return false;
    }
    KPqxIOSettings *lSettings = GetIOSettings();
    const bool lFromGlobal = !lSettings || lSettings->GetBoolProp(cMotionExportFromGlobalPosition, true);

    // The rest pose goes in after the bake, because the bake rewrites the same source offsets and
    // pre-rotations. A root without a parent has no reference in the global case and keeps its
    // baked values.
    BakeHtrPivots(*mRoot);
    const KPqxNode *lReference = lFromGlobal ? mRoot->GetParent() : lScene->GetRootNode();
    if (lReference)
        ApplyHtrRestPose(*lScene, *lReference, *mRoot);

    // A negative count is raised to 0, as it would turn into a huge size in the reserve call
    // below.
    const int lFrameCount = lSettings ? std::max(lSettings->GetIntProp(cMotionExportFrameCount, 0), 0) : 0;
    KTime lTime = lSettings ? lSettings->GetTimeProp(cMotionExportStart, KTime(0)) : KTime(0);
    const KTime lPeriod = lSettings ? lSettings->GetExportMotionInfo().GetFramePeriod() : KTime(0);
    // The take named as active is used, or else the first one. Curves are read from its first
    // layer; with no take or layer the nodes' plain values are written.
    auto *lStack = lScene->RootProperty.FindSrcObject<KPqxAnimStack>(lScene->ActiveAnimStackName.Get().BufferConst());
    if (!lStack)
        lStack = lScene->RootProperty.GetSrcObject<KPqxAnimStack>(0);
    KPqxAnimLayer *lLayer = lStack ? lStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0) : nullptr;

    std::vector<Segment> lSegments;
    CollectSegments(*mRoot, lSegments);
    for (Segment &lSegment : lSegments)
        lSegment.mValues.reserve(size_t(lFrameCount) * 6);
    // The file lists the frames of one segment before the next segment, while time advances for
    // the whole tree, so the samples are held in memory: 24 bytes per segment and frame.
    for (int k = 0; k < lFrameCount; ++k) {
        for (Segment &lSegment : lSegments)
            Sample(lSegment, lTime, lLayer, lFromGlobal);
        lTime = lTime + lPeriod;
    }

    const double lSeconds = lPeriod.ToSeconds();
    Line("[Header]\n");
    Line("FileType HTR\n");
    Line("DataType HTRS\n");
    Line("FileVersion 1\n");
    Line("NumSegments %d\n", int(lSegments.size()));
    Line("NumFrames %d\n", lFrameCount);
    // The rate is cut to a whole number, so 29.97 is written as 29; a period of zero gives 0
    // instead of a division by zero.
    Line("DataFrameRate %d\n", lSeconds > 0.0 ? int(1.0 / lSeconds) : 0);
    Line("EulerRotationOrder ZYX\n");
    Line("CalibrationUnits mm\n");
    Line("RotationUnits Degrees\n");
    Line("GlobalAxisofGravity Y\n");
    Line("BoneLengthAxis Y\n");
    Line("ScaleFactor 1.0\n");
    Line("[SegmentNames&Hierarchy]\n");
    // The root is labelled GLOBAL even when it has a parent in the scene. Any other segment was
    // reached through its parent, so that pointer is not null and its name is already listed.
    for (const Segment &lSegment : lSegments)
        Line("%s\t%s\n", lSegment.mNode->GetName(),
             lSegment.mNode == mRoot ? "GLOBAL" : lSegment.mNode->GetParent()->GetName());
    Line("[BasePosition]\n");
    for (const Segment &lSegment : lSegments) {
        const KPqxVector4 &lOffset = lSegment.mNode->GetRotationOffset(ePqxSourcePivot);
        const KPqxVector4 &lPre = lSegment.mNode->GetPreRotation(ePqxSourcePivot);
        Line("%s\t%.10g\t%.10g\t%.10g\t%.10g\t%.10g\t%.10g\t%.10g\n", lSegment.mNode->GetName(), lOffset[0] * cHtrScale,
             lOffset[1] * cHtrScale, lOffset[2] * cHtrScale, lPre[0], lPre[1], lPre[2], 1.0);
    }
    for (const Segment &lSegment : lSegments) {
        Line("[%s]\n", lSegment.mNode->GetName());
        for (int k = 0; k < lFrameCount; ++k) {
            // Frame numbers in the file start at 1: k = 2 reads the values at 12 to 17 and is
            // printed as frame 3.
            const float *v = lSegment.mValues.data() + 6 * size_t(k);
            Line("%d\t%.10g\t%.10g\t%.10g\t%.10g\t%.10g\t%.10g\t1.0\n", k + 1, double(v[0]), double(v[1]), double(v[2]),
                 double(v[3]), double(v[4]), double(v[5]));
        }
    }
    Line("[EndOfFile]\n");
    mRoot = nullptr;
    // Flushing brings out errors still hidden by buffering, so success is reported after the text
    // has left the buffer.
    if (mOutputFailed || !mFile->Flush()) {
        mError.SetLastErrorID(eOutOfDiskSpace);
        return false;
    }
    return true;
}

} // namespace pqxsdk_2012_0
