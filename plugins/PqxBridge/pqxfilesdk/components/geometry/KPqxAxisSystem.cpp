/*
 * Holds an axis system as six ints and works out what turns one system into another. The
 * constructors fill the ints from a table or from an up, front and handedness choice, while
 * FromComponents stores what it is given, so such a system has to pass IsValid before its indices
 * address anything. A conversion comes in two matching forms: a matrix for vectors and rotations,
 * and an axis mapping for values held per axis. Handedness is not stored but follows from the
 * three signs and the order of the axes.
 */
#include "geometry/KPqxAxisSystem.h"

namespace pqxsdk_2012_0 {

namespace {

/// The six ints of the seven predefined systems: up, up sign, front, front sign, coordinate
/// axis, coordinate sign.
constexpr int kPredefinedAxes[7][6] = {
    {2, 1, 1, -1, 0, 1}, {1, 1, 2, 1, 0, 1}, {2, 1, 1, -1, 0, 1}, {1, 1, 2, 1, 0, 1},
    {1, 1, 2, 1, 0, 1},  {1, 1, 2, 1, 0, -1}, {1, 1, 2, 1, 0, -1},
};

/// The handedness factor of an up and a front index: −1 for neighbours, and −1 again when the
/// up index is the smaller.
int AxisOrderSign(int pUpAxis, int pFrontAxis)
{
    // The result is 1 when the front index follows the up index in the cycle 0, 1, 2, 0, else −1
    // for two different axes. Up 2, front 1 gives d = 1 and −1; up 2, front 0 gives d = 2 and 1.
    const int d = pUpAxis - pFrontAxis;
    return (d == 1 || d == -1 ? -1 : 1) * (d < 0 ? -1 : 1);
}

} // namespace

KPqxAxisSystem::KPqxAxisSystem()
    : KPqxAxisSystem(eYUpDefault)
{
}

KPqxAxisSystem::KPqxAxisSystem(EPreDefinedAxisSystem pAxisSystem)
{
    // The range test comes before the lookup because an enum argument can hold any int, and the
    // table has rows 0 to 6 only.
    const int *v = kPredefinedAxes[pAxisSystem >= eZUp && pAxisSystem <= eYUpLeftHandedSecond ? pAxisSystem : eYUpDefault];
    mUpAxis = v[0];
    mUpSign = v[1];
    mFrontAxis = v[2];
    mFrontSign = v[3];
    mCoorAxis = v[4];
    mCoorSign = v[5];
}

KPqxAxisSystem::KPqxAxisSystem(EUpVector pUpVector, EFrontVector pFrontVector, ECoorSystem pCoorSystem)
    : KPqxAxisSystem(eYUpDefault)
{
    const int lUp = pUpVector < 0 ? -pUpVector : pUpVector;
    const int lFront = pFrontVector < 0 ? -pFrontVector : pFrontVector;
    // The delegated constructor has already set all six ints, so returning here leaves a complete,
    // valid system.
    if (lUp < 1 || lUp > 3 || lFront < 1 || lFront > 2)
        return;
    mUpAxis = lUp - 1;
    mUpSign = pUpVector < 0 ? -1 : 1;
    // The two axes left, in ascending order.
    int lRemaining[2];
    for (int i = 0, n = 0; i < 3; ++i)
        if (i != mUpAxis)
            lRemaining[n++] = i;
    // Z up with front −2, right-handed: the axes left are 0 and 1, front becomes 1 with sign −1
    // and the coordinate axis 0. Its sign is 1 · −1 · −1 · 1 = 1, the same six ints as eZUp.
    mFrontAxis = lRemaining[lFront - 1];
    mCoorAxis = lRemaining[2 - lFront];
    mFrontSign = pFrontVector < 0 ? -1 : 1;
    mCoorSign = mUpSign * mFrontSign * AxisOrderSign(mUpAxis, mFrontAxis) * (pCoorSystem == eRightHanded ? 1 : -1);
}

KPqxAxisSystem KPqxAxisSystem::FromComponents(int pUpAxis, int pUpSign, int pFrontAxis, int pFrontSign, int pCoorAxis,
                                              int pCoorSign)
{
    KPqxAxisSystem lSystem(eYUpDefault);
    lSystem.mUpAxis = pUpAxis;
    lSystem.mUpSign = pUpSign;
    lSystem.mFrontAxis = pFrontAxis;
    lSystem.mFrontSign = pFrontSign;
    lSystem.mCoorAxis = pCoorAxis;
    lSystem.mCoorSign = pCoorSign;
    return lSystem;
}

bool KPqxAxisSystem::operator==(const KPqxAxisSystem &pOther) const
{
    return mUpAxis == pOther.mUpAxis && mUpSign == pOther.mUpSign && mFrontAxis == pOther.mFrontAxis &&
           mFrontSign == pOther.mFrontSign && mCoorAxis == pOther.mCoorAxis && mCoorSign == pOther.mCoorSign;
}

KPqxAxisSystem::EUpVector KPqxAxisSystem::GetUpVector(int &pSign) const
{
    pSign = mUpSign;
    return mUpAxis == 0 ? eXAxis : mUpAxis == 2 ? eZAxis : eYAxis;
}

KPqxAxisSystem::ECoorSystem KPqxAxisSystem::GetCoorSystem() const
{
    // The constructor's formula solved for handedness: each sign is its own inverse, so the same
    // product gives it back.
    const int lProduct = mCoorSign * mFrontSign * mUpSign * AxisOrderSign(mUpAxis, mFrontAxis);
    return lProduct == 1 ? eRightHanded : eLeftHanded;
}

bool KPqxAxisSystem::IsValid() const
{
    const auto lAxis = [](int a) { return a >= 0 && a <= 2; };
    const auto lSign = [](int s) { return s == 1 || s == -1; };
    return lAxis(mUpAxis) && lAxis(mFrontAxis) && lAxis(mCoorAxis) && mUpAxis != mFrontAxis &&
           mUpAxis != mCoorAxis && mFrontAxis != mCoorAxis && lSign(mUpSign) && lSign(mFrontSign) &&
           lSign(mCoorSign);
}

bool KPqxAxisSystem::GetConversionMatrixFrom(const KPqxAxisSystem &pSource, KPqxAffineMatrix &pMatrix) const
{
    pMatrix.SetIdentity();
    if (!IsValid() || !pSource.IsValid())
        return false;
    // Row 0 holds the coordinate axis, row 1 the up axis, row 2 the front axis of a system.
    const auto lAxesOf = [](const KPqxAxisSystem &s) {
        KPqxAffineMatrix lAxes;
        // Clears just the diagonal, so this relies on a new matrix being zero everywhere else.
        for (int r = 0; r < 3; ++r)
            lAxes.At(r, r) = 0.0;
        lAxes.At(0, s.mCoorAxis) = s.mCoorSign;
        lAxes.At(1, s.mUpAxis) = s.mUpSign;
        lAxes.At(2, s.mFrontAxis) = s.mFrontSign;
        return lAxes;
    };
    KPqxAffineMatrix lInverse;
    KPqxAffineMatrix::InverseOrthogonal(lInverse, lAxesOf(pSource));
    // The source's axes undone first, then this system's applied.
    KPqxAffineMatrix::Multiply(pMatrix, lAxesOf(*this), lInverse);
    return true;
}

// Both systems must be valid, since the indices address three-element arrays unchecked. From eZUp
// to eYUp, target axis 1 takes source axis 2 with sign 1 and target axis 2 takes source axis 1
// with −1, so (x, y, z) becomes (x, z, −y).
KPqxAxisSystem::AxisMapping KPqxAxisSystem::GetMappingFrom(const KPqxAxisSystem &pSource) const
{
    AxisMapping lMapping{};
    lMapping.mSourceAxis[mUpAxis] = pSource.mUpAxis;
    lMapping.mSign[mUpAxis] = pSource.mUpSign * mUpSign;
    lMapping.mSourceAxis[mFrontAxis] = pSource.mFrontAxis;
    lMapping.mSign[mFrontAxis] = pSource.mFrontSign * mFrontSign;
    lMapping.mSourceAxis[mCoorAxis] = pSource.mCoorAxis;
    lMapping.mSign[mCoorAxis] = pSource.mCoorSign * mCoorSign;
    return lMapping;
}

} // namespace pqxsdk_2012_0
