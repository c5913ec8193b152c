#pragma once
/// \file KFCurveEulerContinuity.h
/// Continuity of Euler rotations: the equivalent of an angle or a triple nearest to a previous
/// one. (x, y, z) and (x + 180, 180 − y, z + 180) describe one orientation (for the axes i, j, k
/// of a rotation order), and so does any angle plus whole turns. Angles are in degrees. Rotation
/// order 12 (spheric) has no Euler axes and is left as it is.

#include "system/KTime.h"

#include <vector>

namespace pqxsdk_2012_0 {

class KFCurve;

/// The angle in [0, 360).
double KFCurveNormalizeAngle(double pAngle);
/// a plus the whole turns that bring it nearest to b; an exact half turn stays on a's side.
double KFCurveClosestEquivalentAngle(double a, double b);
/// The direct or flipped equivalent of the current triple nearest to the previous one (the
/// flipped one on a tie), with the outer angles shared out at the gimbal positions 90 and 270 of
/// the middle axis; true when flipped. The axes are the order's (first, second, third).
bool KFCurveClosestEquivalentEuler(double pOut[3], const double pCurrent[3], const double pPrevious[3],
                                   const int pAxes[3]);
/// The same with the axes of the rotation order; order 12 copies the current triple, false.
bool KFCurveClosestEquivalentEulerByOrder(int pRotationOrder, double pOut[3], const double pCurrent[3],
                                          const double pPrevious[3]);
/// The offsets (whole turns, plus a half turn when flipped) that carry the current triple, or
/// its flipped form, next to the reference; true when flipped.
bool KFCurveGetEulerUnrollOffsets(int pRotationOrder, double pOut[3], const double pCurrent[3],
                                  const double pReference[3]);
/// How well the Euler step from the previous triple to the new one follows the rotation between
/// them: the squared rotation angle over the squared Euler distance (100 for no step).
double ComputePathQuality(const double pPrevious[3], const double pNew[3]);
/// Whether that quality reaches the precision (the unroll's path test); the arc cosine is taken
/// only when the quality comes near the precision.
bool KFCurvePathQualityReaches(const double pPrevious[3], const double pNew[3], double pPrecision);

/// The rows of the rotation of X, Y, Z angles: all of its matrix that the path test uses.
struct KFCurveRotationRows
{
    double m[3][3] = {};
};
KFCurveRotationRows KFCurveRotationRowsOf(const double pAngles[3]);
/// The path test with the two triples' rows made beforehand, so that a loop over keys builds
/// each triple's rows once.
bool KFCurvePathStepReaches(const KFCurveRotationRows &pPrevious, const KFCurveRotationRows &pNew,
                            const double pPreviousAngles[3], const double pNewAngles[3], double pPrecision);

/// Unrolls keys first to last of three curves whose keys are synchronised: each key triple
/// becomes its equivalent nearest to the reference, which starts at (0, 0, 0) for key 0 and at
/// key first itself otherwise, and follows every new triple (with the path check, only those
/// whose path quality reaches the precision). The indices of flipped keys are appended when asked.
void KFCurveUnrollKeys(KFCurve *const pCurves[3], int pFirst, int pLast, int pRotationOrder, bool pCheckPathQuality,
                       double pPrecision, std::vector<int> *pFlippedKeys = nullptr);

/// The last step of the rotation filters: the filtered copies of a rotation's curves replace
/// the curves' keys within an interval. Three Euler curves (kind 2) take the copies' keys moved
/// by the whole turns (and the flip) that keep the curves continuous at both ends of the
/// interval; four curves (kind 4) take them scaled by the norms of the four values at the ends;
/// any other kind takes them as they are.
/// Three curves and their copies (four of each for kind 4), in the rotation order of
/// `KFCurveGetEulerUnrollOffsets`.
void KFCurveReplaceRotationKeys(KFCurve *const *pCurves, KFCurve *const *pFiltered, int pKind, int pRotationOrder,
                                KTime pStart, KTime pStop);

} // namespace pqxsdk_2012_0
