#pragma once
/// \file KFCurveTangentFunctions.h
/// The curve library's tangent helpers: the slopes around a key, the mappings between a cubic
/// auto key's auto values and its derivatives, the monotone derivative, TCB parameters from
/// derivatives, and the library-wide switch that gives TCB keys their right derivative on the left.
///
/// Auto values: x = 0 takes the mean of the two neighbour slopes, x = 100 one slope and x = −100
/// the other (the left side leans to the left slope at 100, the right side to the right slope),
/// linearly in between; beyond ±500 a quadratic overshoot of up to 1000 value units a second
/// is added per 500 auto units squared.

namespace pqxsdk_2012_0 {

class KFCurve;

struct KFCurveNeighbourSlopes
{
    double mLeft;
    double mRight;
};

/// Left slope (key i − 1 to i) and right slope (i to i + 1) in value units a second, each in
/// float arithmetic; the first key takes its right slope for both, the last its left slope.
KFCurveNeighbourSlopes KFCurveGetNeighbourSlopes(const KFCurve &pCurve, int pKey);

double KFCurveAutoLeftDerivative(double pAuto, const KFCurve &pCurve, int pKey);
double KFCurveAutoRightDerivative(double pAuto, const KFCurve &pCurve, int pKey);
/// The inverses of the two mappings (0 when the slopes differ by less than 1e-5, and for
/// results within 1e-5 of 0).
double KFCurveAutoLeftValue(double pDerivative, const KFCurve &pCurve, int pKey);
double KFCurveAutoRightValue(double pDerivative, const KFCurve &pCurve, int pKey);
void KFCurveAutoValuesFromDerivatives(double &pOutLeftAuto, double &pOutRightAuto, double pLeftDerivative,
                                      double pRightDerivative, const KFCurve &pCurve, int pKey);

/// 0 for the first and the last key and where the slopes turn; else the chord slope through the
/// neighbours, 0 when it turns against the right slope, at most min(3 |left|, 3 |right|) in size.
double KFCurveMonotoneDerivative(const KFCurve &pCurve, int pKey);

/// Continuity and bias that, with the tension (one within 0.01 of 1 becomes 0), reproduce the
/// two derivatives from the neighbour slopes; the first key uses only its right derivative, the
/// last only its left. All three are 0 when slopes and derivatives agree within 1e-10.
void KFCurveTcbFromDerivatives(double &pTension, double &pOutContinuity, double &pOutBias, double pLeftDerivative,
                               double pRightDerivative, const KFCurve &pCurve, int pKey);

/// Off at start: when on, the left derivative of a cubic TCB key is its right derivative.
bool KFCurveGetTcbLeftFromRight();
void KFCurveSetTcbLeftFromRight(bool pOn);

} // namespace pqxsdk_2012_0
