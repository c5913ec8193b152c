#pragma once
/// \file KFCurveTangentFunctions.h
/// The tangent arithmetic of cubic keys: the secant slopes around a key, the mappings between a
/// cubic auto key's auto parameters and its derivatives, the clamped auto derivative, TCB
/// parameters from derivatives, and the matching of a key's tangents to another curve by finite
/// differences. The curve's own key accessors call these; they also hold the library-wide switch
/// that gives TCB keys their right derivative on the left.
///
/// Auto parameters: 0 takes the mean of the two secant slopes, +100 the secant slope on the side
/// asked for and −100 the other one, linearly in between; beyond ±500 an overshoot of 1000 value
/// units a second per (500 auto units)² is added, away from the mean.
///
/// Every result is finite: two keys at the same time give a slope of 0 on that side.

#include "system/KTime.h"

namespace pqxsdk_2012_0 {

class KFCurve;
class KFCurveNode;

struct KFCurveSecantSlopes
{
    double mLeft;
    double mRight;
};

/// Left slope (key i − 1 to i) and right slope (i to i + 1) in value units a second, each in
/// float arithmetic; the first key takes its right slope for both, the last its left slope. 0 and
/// 0 for fewer than two keys or an index outside the keys.
KFCurveSecantSlopes ComputeSecantSlopes(const KFCurve &pCurve, int pKey);

/// The derivative an auto parameter gives on one side; 0 for a curve without keys.
double AutoParameterToLeftDerivative(double pAuto, const KFCurve &pCurve, int pKey);
double AutoParameterToRightDerivative(double pAuto, const KFCurve &pCurve, int pKey);
void AutoParametersToDerivatives(double pLeftAuto, double pRightAuto, double &pOutLeft, double &pOutRight,
                                 const KFCurve &pCurve, int pKey);

/// The inverses: the auto parameter that gives the derivative (0 when the slopes differ by less
/// than 1e-5 and for a curve without keys). Beyond ±500 the root on the overshoot's side.
double LeftDerivativeToAutoParameter(double pDerivative, const KFCurve &pCurve, int pKey);
double RightDerivativeToAutoParameter(double pDerivative, const KFCurve &pCurve, int pKey);
void DerivativesToAutoParameters(double pLeftDerivative, double pRightDerivative, double &pOutLeftAuto,
                                 double &pOutRightAuto, const KFCurve &pCurve, int pKey);

/// The derivative of a clamped auto key, for both sides: 0 at an end key and where the secants
/// turn, else the chord slope through the neighbours limited to three times either secant (0
/// when the chord turns against the right secant). The direction, when asked for, is 1 rising,
/// −1 falling or turning, the key count before the second key and count − 1 at the last key.
double ComputeClampedAutoDerivative(const KFCurve &pCurve, int pKey, int *pOutDirection = nullptr);

/// Continuity and bias that, with the tension (one within 0.01 of 1 becomes 0), reproduce the
/// two derivatives from the secant slopes; the first key uses only its right derivative, the last
/// only its left. All three are 0 when slopes and derivatives agree within 1e-10; equal slopes
/// with other derivatives (no unique answer) give continuity and bias 0.
void DerivativesToTcb(double &pTension, double &pOutContinuity, double &pOutBias, double pLeftDerivative,
                      double pRightDerivative, const KFCurve &pCurve, int pKey);

/// Compares key i's derivatives with the finite differences of the reference curve over the
/// offset around the key's time and value; one differing by more than the tolerance makes the
/// key user-break with both differences as its derivatives (0 on a side without a neighbour).
/// Nothing for a missing curve, an offset below one tick or an index outside the keys.
void MatchKeyTangents(int pKey, KFCurve *pCurve, KFCurve *pReference, KTime pOffset, double pTolerance);
/// `MatchKeyTangents` on every key of the node's curve against the reference node's curve, or,
/// for a node without a curve, on every child against the reference's child of the same index.
/// Nothing for a missing node, an offset below one tick or trees of different child counts.
void MatchNodeTangents(KFCurveNode *pNode, KFCurveNode *pReference, KTime pOffset, double pTolerance);
/// Finds or adds the key at the time, gives it the value and, with match set, matches its
/// tangents to the reference. The key's index; −1 without a curve or when no key could be added.
int SetKeyValueAndMatchTangents(KTime pTime, float pValue, KFCurve *pCurve, KFCurve *pReference, bool pMatch,
                                KTime pOffset, double pTolerance);

} // namespace pqxsdk_2012_0
