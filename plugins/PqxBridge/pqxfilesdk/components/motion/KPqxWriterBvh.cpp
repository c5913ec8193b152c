/*
 * Turns the selected top node's tree into BVH text. FileCreate opens the output, then Write folds
 * the pivots, has WriteJoint print the hierarchy and calls WriteFrameValues once per frame. Both
 * walks visit children in index order and leave out the same end sites, so the numbers on a frame
 * line match the declared channels by position alone. Write sets mRoot, mFromGlobal and
 * mTranslation before either walk reads them. Failed prints are gathered in mOutputFailed and
 * reported at the end.
 */
#include "motion/KPqxWriterBvh.h"

#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxScene.h"
#include "core/math/KPqxAffineMatrix.h"
#include "core/math/KPqxMatrix.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxSkeleton.h"
#include "motion/KPqxBvhFile.h"
#include "motion/KPqxMotionOptions.h"
#include "motion/KPqxMotionSupport.h"
#include "scene/KPqxLimitsHelper.h"
#include "scene/KPqxNode.h"

#include <cmath>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// Components of magnitude 1e-5 or less are written as 0.
double Clean(double pValue)
{
    // Without this, %g would print 0.000004 as 4e-06 and a negative zero as -0.
    return std::fabs(pValue) <= 1e-5 ? 0.0 : pValue;
}

bool IsAnimatedNode(KPqxAnimCurveNode *pCurveNode)
{
    // Null counts as not animated, so a property without a curve node can be passed straight in.
    return pCurveNode && pCurveNode->IsAnimated();
}

KPqxVector4 Product(const KPqxVector4 &a, const KPqxVector4 &b)
{
    return KPqxVector4(a[0] * b[0], a[1] * b[1], a[2] * b[2], a[3] * b[3]);
}

} // namespace

KPqxWriterBvh::KPqxWriterBvh(KPqxSdkManager &pManager, int pId)
    : KPqxWriter(pManager, pId)
{
}

KPqxWriterBvh::~KPqxWriterBvh() = default;

bool KPqxWriterBvh::FileCreate(const char *pFileName)
{
    // The flag stays set once a print fails, so each new output has to start with it cleared.
    mOutputFailed = false;
    return KPqxCreateMotionOutput(mFile, pFileName, GetIOSettings(), mError);
}

bool KPqxWriterBvh::FileClose()
{
    return KPqxCloseMotionOutput(mFile, mError);
}

void KPqxWriterBvh::GetWriteOptions()
{
    if (KPqxIOSettings *lSettings = GetIOSettings()) {
        lSettings->GetExportMotionInfo().Reset(1);
        lSettings->SetBoolProp(cBvhTranslation, false);
        lSettings->SetBoolProp(cMotionExportFromGlobalPosition, false);
    }
}

template <typename... Arguments>
void KPqxWriterBvh::Line(int pDepth, const char *pFormat, Arguments... pArguments)
{
    // A failure is noted and the walk goes on, which spares the recursive callers any error
    // handling; Write tests the flag once at the end.
    if (mFile->Print(pDepth, pFormat, pArguments...) < 0)
        mOutputFailed = true;
}

bool KPqxWriterBvh::IsEndSite(KPqxNode &pNode)
{
    if (pNode.GetChildCount() != 0)
        return false;
    // A leaf with siblings becomes a joint of its own, and WriteJoint closes it with an end site
    // computed from its limits. A node without a parent passes this test.
    if (KPqxNode *lParent = pNode.GetParent(); lParent && lParent->GetChildCount() != 1)
        return false;
    const KPqxSkeleton *lSkeleton = pNode.GetSkeleton();
    if (!lSkeleton || lSkeleton->GetSkeletonType() != KPqxSkeleton::eLimbNode)
        return true;
    if (!IsAnimatedNode(pNode.LclTranslation.GetCurveNode(false, nullptr)) &&
        !IsAnimatedNode(pNode.LclRotation.GetCurveNode(false, nullptr)))
        return true;
    return std::strstr(pNode.GetName(), "_End") != nullptr;
}

void KPqxWriterBvh::GetTransform(KPqxNode &pNode, KTime pTime, KPqxVector4 &outT, KPqxVector4 &outS,
                                 KPqxVector4 *outR)
{
    // The root can carry its world placement because no joint above it is written; the other nodes
    // stay relative to their parent.
    const KPqxAffineMatrix lTransform = &pNode == mRoot && mFromGlobal ? pNode.EvaluateGlobalTransform(pTime)
                                                                       : pNode.EvaluateLocalTransform(pTime);
    outT = lTransform.GetT();
    outS = lTransform.GetS();
    if (outR)
        *outR = lTransform.GetR();
}

void KPqxWriterBvh::WriteEndSite(int pDepth, const KPqxVector4 &pOffset)
{
    Line(pDepth, "%s\n", "End Site");
    Line(pDepth, "%s\n", "{");
    Line(pDepth + 1, "%s %g %g %g\n", "OFFSET", Clean(pOffset[0]), Clean(pOffset[1]), Clean(pOffset[2]));
    Line(pDepth, "%s\n", "}");
}

void KPqxWriterBvh::WriteJoint(KPqxNode &pNode, int pDepth, const KPqxVector4 &pScale)
{
    KPqxVector4 t, s;
    GetTransform(pNode, KTime(KTime::kInfinite), t, s, nullptr);
    // The scale passed in is the product of the ancestors' scalings, since BVH has no scale
    // channel. With an incoming scale of 2, an offset of 5 is written as 10; a scaling of 3 on
    // this node then hands 6 down to its children.
    t = Product(t, pScale);
    s = Product(s, pScale);
    const bool lRoot = &pNode == mRoot;
    // The root is exempt, because the file needs a ROOT block even when the tree is a single node.
    if (!lRoot && IsEndSite(pNode)) {
        WriteEndSite(pDepth, t);
        return;
    }
    if (lRoot) {
        Line(pDepth, "%s\n", "HIERARCHY");
        Line(pDepth, "%s %s\n", "ROOT", pNode.GetName());
    } else {
        Line(pDepth, "%s %s\n", "JOINT", pNode.GetName());
    }
    Line(pDepth, "%s\n", "{");
    Line(pDepth + 1, "%s %g %g %g\n", "OFFSET", Clean(t[0]), Clean(t[1]), Clean(t[2]));
    if (lRoot || mTranslation)
        Line(pDepth + 1, "%s 6 %s %s %s %s %s %s\n", "CHANNELS", "Xposition", "Yposition", "Zposition", "Zrotation",
             "Xrotation", "Yrotation");
    else
        Line(pDepth + 1, "%s 3 %s %s %s\n", "CHANNELS", "Zrotation", "Xrotation", "Yrotation");
    if (pNode.GetChildCount() == 0) {
        // A leaf ends in a site along its bone, as long as the bone.
        KPqxLimitsHelper lLimits(pNode.GetLimits());
        lLimits.ComputeFromNode(pNode);
        KPqxMatrix lRotation;
        lRotation.SetEulerXYZ(lLimits.GetOwnerPostRotation());
        const double lLength = lLimits.GetLength();
        // Row 0 is the X axis turned by the post-rotation, so the bone is taken to run along X.
        // With no post-rotation, a length of 10 and a scale of 1 the site lies at 10 0 0.
        const KPqxVector4 lOffset(lRotation[0][0] * lLength * s[0], lRotation[0][1] * lLength * s[1],
                                  lRotation[0][2] * lLength * s[2], 0.0);
        WriteEndSite(pDepth + 1, lOffset);
    } else {
        for (int i = 0; i < pNode.GetChildCount(); ++i)
            WriteJoint(*pNode.GetChild(i), pDepth + 1, s);
    }
    Line(pDepth, "%s\n", "}");
}

void KPqxWriterBvh::WriteFrameValues(KPqxNode &pNode, KTime pTime, const KPqxVector4 &pScale)
{
    const bool lRoot = &pNode == mRoot;
    // This must stay the same test as in WriteJoint: an end site declares no channels, and values
    // printed for it would shift the rest of the line.
    if (!lRoot && IsEndSite(pNode))
        return;
    KPqxVector4 t, s, r;
    GetTransform(pNode, pTime, t, s, &r);
    t = Product(t, pScale);
    s = Product(s, pScale);
    // The same rotation as angles about Z, then X, then Y.
    KPqxMatrix lRotation;
    lRotation.SetEulerXYZ(r);
    const KPqxVector4 lOrdered = lRotation.GetEulerOrdered(6);
    // The angles are printed from index 2 down to 0 to land under the Zrotation, Xrotation and
    // Yrotation columns. The condition repeats the one that chose 6 or 3 channels in WriteJoint.
    if (lRoot || mTranslation)
        Line(0, "%g %g %g %g %g %g ", t[0], t[1], t[2], lOrdered[2], lOrdered[1], lOrdered[0]);
    else
        Line(0, "%g %g %g ", lOrdered[2], lOrdered[1], lOrdered[0]);
    for (int i = 0; i < pNode.GetChildCount(); ++i)
        WriteFrameValues(*pNode.GetChild(i), pTime, s);
}

bool KPqxWriterBvh::Write(KPqxDocument *pDocument)
{
    KPqxScene *lScene = KPqxMotionWriteScene(pDocument, mError);
    if (!lScene)
        return false;
    // The result is ignored, as this class's own override returns false without meaning a failure.
    PreprocessScene(*lScene);
    if (!mFile) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    mRoot = FindSelectedTopNode(lScene);
    if (!mRoot) {
        mError.SetLastErrorWithText(eFileNotCreated, "Can not find root node.");
        return false;
    }
    KString lMessage("Spaces are not allowed in BVH node names:");
    if (!CheckNodeNames(mRoot, lMessage)) {
        mError.SetLastErrorWithText(eUnidentifiedError, lMessage.BufferConst());
        mRoot = nullptr;
        return false;
    }
    KPqxIOSettings *lSettings = GetIOSettings();
    mTranslation = !lSettings || lSettings->GetBoolProp(cBvhTranslation, true);
    mFromGlobal = !lSettings || lSettings->GetBoolProp(cMotionExportFromGlobalPosition, true);
    // Runs after the name check, so a rejected name leaves the animation unconverted, and before
    // both walks, so that they read the same converted tree.
    mRoot->ResetPivotsAndConvertAnimation(30.0, false, false, false);

    const KPqxVector4 lUnit(1.0, 1.0, 1.0, 1.0);
    WriteJoint(*mRoot, 0, lUnit);
    const int lFrameCount = lSettings ? lSettings->GetIntProp(cMotionExportFrameCount, 0) : 0;
    KTime lTime = lSettings ? lSettings->GetTimeProp(cMotionExportStart, KTime(0)) : KTime(0);
    const KTime lPeriod = lSettings ? lSettings->GetExportMotionInfo().GetFramePeriod() : KTime(0);
    Line(0, "%s\n", "MOTION");
    Line(0, "%s\t%d\n", "Frames:", lFrameCount);
    // A period of a thirtieth of a second is printed as 0.0333333.
    Line(0, "%s\t%g\n", "Frame Time:", lPeriod.ToSeconds());
    for (int k = 0; k < lFrameCount; ++k) {
        WriteFrameValues(*mRoot, lTime, lUnit);
        // Each node ends its numbers with a blank; this break closes the frame.
        Line(0, "%s", "\n");
        lTime = lTime + lPeriod;
    }
    mRoot = nullptr;
    PostprocessScene(*lScene);
    // Flushing brings out write errors that buffering held back; it is skipped when a print has
    // already failed.
    if (mOutputFailed || !mFile->Flush()) {
        mError.SetLastErrorID(eOutOfDiskSpace);
        return false;
    }
    return true;
}

} // namespace pqxsdk_2012_0
