/*
 * Converts between the channel values of AMC bone lines and animation curves. On a read,
 * CreateBoneCurves has to run first; ApplyFrame then keys one bone at one time, FilterBoneCurves
 * follows the last frame, and ForgetBoneCurves finally drops the borrowed pointers. These four
 * share the bone's mCurves, with translation in slots 0 to 2 and rotation in 3 to 5. On a write,
 * PrintBoneValues samples the bones' curve nodes and inverts the arithmetic of ApplyFrame, so a
 * change to one side needs its mirror in the other.
 */
#include "motion/amc/KPqxAmcBones.h"

#include "animation/KFCurveSettings.h"
#include "animation/KPqxAnimCurveFilterConstantKeyReducer.h"
#include "animation/KPqxAnimCurveFilterUnroll.h"
#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxScene.h"
#include "core/math/KPqxMatrix.h"
#include "motion/KPqxAnimCurveFilterGimbleKiller.h"
#include "motion/KPqxAsfSkeleton.h"
#include "motion/KPqxChannelRotationOrder.h"
#include "motion/amc/KPqxAmcFile.h"

#include <cmath>
#include <cstdio>

namespace pqxsdk_2012_0 {

namespace {

// In the order of mCurves. Rotation channels are numbered the other way round, rz before rx, so a
// channel number is no index into this table.
constexpr const char *cAmcCurveSuffixes[6] = {"_tx", "_ty", "_tz", "_rx", "_ry", "_rz"};

/// M·v over the 3×3 part; w = 0.
KPqxVector4 AmcRotate(const KPqxMatrix &pMatrix, const KPqxVector4 &v)
{
    KPqxVector4 lResult(0.0, 0.0, 0.0, 0.0);
    for (int i = 0; i < 3; ++i)
        lResult[i] = pMatrix[i][0] * v[0] + pMatrix[i][1] * v[1] + pMatrix[i][2] * v[2];
    return lResult;
}

/// The rotation of x, y, z angles applied in the order of the Euler code.
KPqxMatrix AmcEulerMatrix(const KPqxVector4 &pAngles, int pEulerCode)
{
    // SetEulerOrdered takes the first, second and third turn, not x, y, z. With axes 2, 1, 0 it
    // gets the z, y and x angles in that order.
    const int *lAxes = GetEulerCodeAxes(pEulerCode);
    KPqxMatrix lMatrix;
    lMatrix.SetEulerOrdered(pAngles[lAxes[0]], pAngles[lAxes[1]], pAngles[lAxes[2]], pEulerCode);
    return lMatrix;
}

/// The x, y, z angles of the rotation in the order of the Euler code.
KPqxVector4 AmcEulerAngles(const KPqxMatrix &pMatrix, int pEulerCode)
{
    const int *lAxes = GetEulerCodeAxes(pEulerCode);
    const KPqxVector4 lOrdered = pMatrix.GetEulerOrdered(pEulerCode);
    KPqxVector4 lAngles(0.0, 0.0, 0.0, 0.0);
    // The reverse mapping of AmcEulerMatrix: with axes 2, 1, 0 the first ordered angle lands in
    // slot 2, the z angle.
    for (int i = 0; i < 3; ++i)
        lAngles[lAxes[i]] = lOrdered[i];
    return lAngles;
}

KPqxMatrix AmcAxisRotation(double x, double y, double z)
{
    KPqxMatrix lMatrix;
    KPqxMatrix::SetEulerXYZ(lMatrix, x, y, z);
    return lMatrix;
}

// The three curves are keyed at the same time, even for an axis without a channel, so
// FilterBoneCurves can judge them by the first one. A null curve is skipped, since a bone may lack
// translation or rotation curves.
void AmcKeyCurves(KPqxAnimCurve *const *pCurves, KTime pTime, const KPqxVector4 &pValues)
{
    for (int i = 0; i < 3; ++i)
        if (pCurves[i])
            pCurves[i]->AddKey(pTime, KPqxAnimCurveKey(pTime, float(pValues[i])));
}

// Nulls the slots as well, so that the bone keeps no pointer to a destroyed curve.
void DestroyAmcCurves(KPqxAnimCurve **pCurves)
{
    for (int i = 0; i < 3; ++i) {
        if (pCurves[i])
            pCurves[i]->Destroy();
        pCurves[i] = nullptr;
    }
}

/// The curve node's three values at the time; the defaults without a curve node.
KPqxVector4 AmcNodeValues(KPqxAnimCurveNode *pNode, KTime pTime, const KPqxVector4 &pDefault)
{
    // A node with another channel count is treated as absent, because the buffer for Evaluate
    // holds three values.
    if (!pNode || pNode->GetChannelsCount() != 3)
        return pDefault;
    double lValues[3] = {};
    pNode->Evaluate(lValues, pTime);
    return KPqxVector4(lValues[0], lValues[1], lValues[2], 0.0);
}

bool IsAmcTranslation(int pChannel)
{
    return pChannel >= KPqxAsfBone::eTx && pChannel <= KPqxAsfBone::eTz;
}

} // namespace

// Curves are made in threes: a bone with a lone rx channel still gets "_rx", "_ry" and "_rz",
// since the filters work on arrays of three.
void CreateBoneCurves(KPqxAsfBone *pBone, KPqxScene *pScene)
{
    if (!pBone)
        return;
    pBone->mCurveContainer = pScene;
    bool lTranslation = false, lRotation = false;
    for (int c = 0; c < pBone->mChannelCount; ++c) {
        lTranslation = lTranslation || IsAmcTranslation(pBone->mChannels[c]);
        lRotation = lRotation || !IsAmcTranslation(pBone->mChannels[c]);
    }
    for (int i = 0; i < 6; ++i) {
        if (i < 3 ? !lTranslation : !lRotation)
            continue;
        char lName[KPqxAsfBone::cNameSize + 4];
        std::snprintf(lName, sizeof lName, "%s%s", pBone->mName, cAmcCurveSuffixes[i]);
        pBone->mCurves[i] = KPqxScene::CreateAnimCurve(pScene, lName);
    }
    for (int i = 0; i < pBone->mChildren.GetCount(); ++i)
        CreateBoneCurves(pBone->mChildren[i], pScene);
}

// Expects at least mChannelCount values. The channels are given in the bone's own axis frame, so
// mAxisMatrixT turns the translation out of it before the parent's axes are applied. With pT or pR
// false, the parent's offset or the axis orientation is folded into the keys; with them true, it
// is left out of the keys.
void ApplyFrame(KPqxAsfBone *pBone, const double *pValues, KTime pTime, double pLengthScale, double pAngleScale,
                bool pT, bool pR)
{
    KPqxVector4 t(0.0, 0.0, 0.0, 0.0), a(0.0, 0.0, 0.0, 0.0);
    KPqxMatrix lTurn;
    for (int c = 0; c < pBone->mChannelCount; ++c) {
        const int lChannel = pBone->mChannels[c];
        if (IsAmcTranslation(lChannel)) {
            // Repeated channels add up. At a length scale of 5.08 a file value of 3 becomes 15.24.
            t[lChannel] += pLengthScale * pValues[c];
            continue;
        }
        // rz 3, ry 4, rx 5 turn about Z, Y, X.
        const int lAxis = KPqxAsfBone::eRx - lChannel;
        const double lAngle = pAngleScale * pValues[c];
        a[lAxis] += lAngle;
        // Turns do not commute, so each channel's turn is appended as the second factor, in
        // channel order.
        lTurn = KPqxMatrix::Product(lTurn, AmcAxisRotation(lAxis == 0 ? lAngle : 0.0, lAxis == 1 ? lAngle : 0.0,
                                                           lAxis == 2 ? lAngle : 0.0));
    }
    KPqxVector4 k = AmcRotate(pBone->mAxisMatrixT, t);
    if (pT) {
        if (pBone->mParent)
            k = AmcRotate(pBone->mParent->mAxisMatrix, k);
    } else {
        k = AmcRotate(pBone->mParentAxis, KPqxVector4(k[0] + pBone->mParentOffset[0], k[1] + pBone->mParentOffset[1],
                                                      k[2] + pBone->mParentOffset[2], 0.0));
    }
    KPqxVector4 r = a;
    if (!pR) {
        // The bone's axis and the inverse of its parent's axis follow the channel turns; the
        // product is then split into angles in the bone's rotation order. PrintBoneValues strips
        // the same two factors again.
        const KPqxMatrix lLocal =
            KPqxMatrix::Product(KPqxMatrix::Product(lTurn, pBone->mAxisMatrix), pBone->mParentAxisT);
        r = AmcEulerAngles(lLocal, GetRotationOrderFromChannels(pBone->mChannels, pBone->mChannelCount));
    }
    AmcKeyCurves(pBone->mCurves, pTime, k);
    AmcKeyCurves(pBone->mCurves + 3, pTime, r);
}

// Meant to run once, after the last frame: a bone with one key so far would lose its curves, and
// later frames would skip its null slots.
void FilterBoneCurves(KPqxAsfBone *pBone)
{
    if (!pBone)
        return;
    const bool lReduce = GetConstantKeyReductionOnImport();
    KPqxAnimCurve **lTranslation = pBone->mCurves, **lRotation = pBone->mCurves + 3;
    if (lTranslation[0]) {
        if (lTranslation[0]->GetKeyCount() < 2) {
            DestroyAmcCurves(lTranslation);
        } else if (lReduce) {
            KPqxAnimCurveFilterConstantKeyReducer lReducer;
            lReducer.ApplyToCurveArray(lTranslation, 3);
        }
    }
    if (lRotation[0]) {
        if (lRotation[0]->GetKeyCount() < 2) {
            DestroyAmcCurves(lRotation);
        } else {
            // Mode 2 unrolls, mode 1 applies the other filter, and a different value leaves the
            // angles as keyed. The constant key reduction comes last, so that these filters still
            // see the key of each frame.
            const int lMode = GetRotationFilterMode();
            if (lMode == 2) {
                KPqxAnimCurveFilterUnroll lUnroll;
                lUnroll.SetRotationOrder(GetRotationOrderFromChannels(pBone->mChannels, pBone->mChannelCount));
                lUnroll.ApplyToCurveArray(lRotation, 3);
            } else if (lMode == 1) {
                KPqxAnimCurveFilterGimbleKiller lKiller;
                lKiller.ApplyToCurveArray(lRotation, 3);
            }
            if (lReduce) {
                KPqxAnimCurveFilterConstantKeyReducer lReducer;
                lReducer.ApplyToCurveArray(lRotation, 3);
            }
        }
    }
    for (int i = 0; i < pBone->mChildren.GetCount(); ++i)
        FilterBoneCurves(pBone->mChildren[i]);
}

// Destroys nothing. It clears the pointers so that a skeleton that outlives the scene does not
// refer to the scene's curves.
void ForgetBoneCurves(KPqxAsfBone *pBone)
{
    if (!pBone)
        return;
    for (KPqxAnimCurve *&lCurve : pBone->mCurves)
        lCurve = nullptr;
    for (int i = 0; i < pBone->mChildren.GetCount(); ++i)
        ForgetBoneCurves(pBone->mChildren[i]);
}

// pGlobal has two roles: for the bone the caller passes it is a full transform, for the bones
// below it a plain scaling built here. Null leaves the first bone's values in the frame of its
// node.
void PrintBoneValues(KPqxAmcFile &pFile, const KPqxAsfSkeleton &pSkeleton, KPqxAsfBone *pBone, KTime pTime,
                     const KPqxMatrix *pGlobal)
{
    if (!pBone)
        return;
    // Collects the scaling for the children, which multiplies down the tree: a scale of 2 on a
    // bone and 3 on its child hands 6 to the grandchildren. A bone without channels passes on what
    // it received and leaves its own scale out.
    KPqxMatrix lScaling;
    if (pGlobal) {
        const KPqxVector4 lLengths = pGlobal->ComputeScaling();
        lScaling.SetDiagonal(KPqxVector3(lLengths[0], lLengths[1], lLengths[2]));
    }
    if (pBone->mChannelCount > 0) {
        const KPqxVector4 lZero(0.0, 0.0, 0.0, 0.0);
        KPqxVector4 T = AmcNodeValues(pBone->mTranslationNode, pTime, lZero);
        KPqxVector4 A = AmcNodeValues(pBone->mRotationNode, pTime, lZero);
        const KPqxVector4 lSc = AmcNodeValues(pBone->mScalingNode, pTime, KPqxVector4(1.0, 1.0, 1.0, 0.0));
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                lScaling[i][j] *= lSc[i];
        const int e = GetRotationOrderFromChannels(pBone->mChannels, pBone->mChannelCount);
        const bool lRoot = pBone == pSkeleton.mRoot;
        // The skeleton's offset and axis are added to the root's values; for the other bones the
        // branch further down removes the parent's part instead.
        if (lRoot) {
            for (int i = 0; i < 3; ++i)
                T[i] += pBone->mOffset[i];
            A = AmcEulerAngles(KPqxMatrix::Product(AmcEulerMatrix(A, e),
                                                   AmcAxisRotation(pBone->mAxis[0], pBone->mAxis[1], pBone->mAxis[2])),
                               e);
        }
        if (pGlobal) {
            const KPqxMatrix &G = *pGlobal;
            KPqxVector4 lMoved(0.0, 0.0, 0.0, 0.0);
            // The point is a row vector here and row 3 of G holds the translation, whereas
            // AmcRotate multiplies a column vector.
            for (int j = 0; j < 3; ++j)
                lMoved[j] = T[0] * G[0][j] + T[1] * G[1][j] + T[2] * G[2][j] + G[3][j];
            T = lMoved;
            KPqxMatrix N;
            for (int i = 0; i < 3; ++i) {
                // Dividing each row by its length takes the scaling out and leaves the rotation. A
                // row of length zero is kept as it is, to avoid dividing by zero.
                const double lLength = std::sqrt(G[i][0] * G[i][0] + G[i][1] * G[i][1] + G[i][2] * G[i][2]);
                for (int j = 0; j < 3; ++j)
                    N[i][j] = lLength > 0.0 ? G[i][j] / lLength : G[i][j];
            }
            A = AmcEulerAngles(KPqxMatrix::Product(AmcEulerMatrix(A, e), N), e);
        }
        if (!lRoot) {
            // Adds what the node holds in its rotation offset and subtracts the parent's turned
            // offset, so what remains is the translation of the channels.
            const KPqxVector4 lParentOffset = AmcRotate(pBone->mParentAxis, pBone->mParentOffset);
            for (int i = 0; i < 3; ++i)
                T[i] += pBone->mRotationOffset[i] - lParentOffset[i];
            const KPqxMatrix Q = AmcAxisRotation(pBone->mPostRotation[0], pBone->mPostRotation[1],
                                                 pBone->mPostRotation[2]);
            // The full local rotation is made of the inverse post-rotation, the animated angles
            // and the pre-rotation. A rotation's transpose is its inverse, so lBase transposed
            // then cancels the axis factors of ApplyFrame.
            const KPqxMatrix M = KPqxMatrix::Product(
                KPqxMatrix::Product(Q.Transposed(), AmcEulerMatrix(A, e)),
                AmcAxisRotation(pBone->mPreRotation[0], pBone->mPreRotation[1], pBone->mPreRotation[2]));
            const KPqxMatrix lBase = KPqxMatrix::Product(pBone->mAxisMatrix, pBone->mParentAxisT);
            A = AmcEulerAngles(KPqxMatrix::Product(M, lBase.Transposed()), e);
        }
        // The reciprocal of the length scale in ReadFrame: with a length unit of 0.5, 15.24 cm
        // gives 15.24 * 0.5 / 2.54 = 3.
        const double lUnit = pSkeleton.mLengthUnit / cAmcCentimetresPerInch;
        T = KPqxVector4(T[0] * lUnit, T[1] * lUnit, T[2] * lUnit, 0.0);
        if (pBone->mParent)
            T = AmcRotate(pBone->mParentAxisT, T);
        T = AmcRotate(pBone->mAxisMatrix, T);
        pFile.Print(0, "%s ", pBone->mName);
        for (int c = 0; c < pBone->mChannelCount; ++c) {
            const int lChannel = pBone->mChannels[c];
            const double lValue = IsAmcTranslation(lChannel) ? T[lChannel] : A[KPqxAsfBone::eRx - lChannel];
            pFile.Print(0, " %.10g", lValue);
        }
        pFile.Print(0, "\n");
    }
    for (int i = 0; i < pBone->mChildren.GetCount(); ++i)
        PrintBoneValues(pFile, pSkeleton, pBone->mChildren[i], pTime, &lScaling);
}

} // namespace pqxsdk_2012_0
