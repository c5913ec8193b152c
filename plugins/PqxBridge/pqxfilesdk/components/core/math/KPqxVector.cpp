/*
 * Carries out the arithmetic and geometry of the vectors of two, three and four doubles. The
 * compound operators hand a small lambda to one of two loops that change the vector in place, and
 * the header's binary operators run the same loops on a copy. Lengths go through KPqxLength; the
 * 3-vector's distance takes the root of a squared length instead. No state is kept between calls,
 * so a result depends on the operands alone.
 */
#include "core/math/KPqxVector.h"

#include "core/math/KPqxMathFunctions.h"

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

// The scalar comes by value, so it may be read from the vector being changed: dividing (2, 4) by
// its own first component gives (1, 2).
template <int N, typename Op>
void EachWith(pqxDoubleN<N> &a, double s, Op pOp)
{
    for (int i = 0; i < N; ++i)
        a[i] = pOp(a[i], s);
}

// Slot i is read from both operands before it is written, so a vector may be its own right
// operand.
template <int N, typename Op>
void EachWith(pqxDoubleN<N> &a, const pqxDoubleN<N> &b, Op pOp)
{
    for (int i = 0; i < N; ++i)
        a[i] = pOp(a[i], b[i]);
}

constexpr auto kAdd = [](double a, double b) { return a + b; };
constexpr auto kSubtract = [](double a, double b) { return a - b; };
constexpr auto kMultiply = [](double a, double b) { return a * b; };
// A zero divisor is not caught: 1/0 gives infinity and 0/0 NaN.
constexpr auto kDivide = [](double a, double b) { return a / b; };

} // namespace

// ----- two doubles -----

KPqxVector2 &KPqxVector2::operator+=(double s) { EachWith(*this, s, kAdd); return *this; }
KPqxVector2 &KPqxVector2::operator-=(double s) { EachWith(*this, s, kSubtract); return *this; }
KPqxVector2 &KPqxVector2::operator*=(double s) { EachWith(*this, s, kMultiply); return *this; }
KPqxVector2 &KPqxVector2::operator/=(double s) { EachWith(*this, s, kDivide); return *this; }
KPqxVector2 &KPqxVector2::operator+=(const KPqxVector2 &v) { EachWith<2>(*this, v, kAdd); return *this; }
KPqxVector2 &KPqxVector2::operator-=(const KPqxVector2 &v) { EachWith<2>(*this, v, kSubtract); return *this; }
KPqxVector2 &KPqxVector2::operator*=(const KPqxVector2 &v) { EachWith<2>(*this, v, kMultiply); return *this; }
KPqxVector2 &KPqxVector2::operator/=(const KPqxVector2 &v) { EachWith<2>(*this, v, kDivide); return *this; }

double KPqxVector2::Length() const
{
    return KPqxLength(mData[0], mData[1]);
}

double KPqxVector2::Normalize()
{
    // Taken once, before the first division changes the vector: (3, 4) becomes (0.6, 0.8) and 5 is
    // answered.
    const double lLength = Length();
    mData[0] /= lLength;
    mData[1] /= lLength;
    return lLength;
}

void KPqxVector2::ZeroNonFinite()
{
    for (double &d : mData)
        d = KPqxZeroNonFinite(d);
}

// ----- three doubles -----

void KPqxVector3::Subtract(const KPqxVector3 &v, KPqxVector3 &pResult) const
{
    for (int i = 0; i < 3; ++i)
        pResult[i] = mData[i] - v[i];
}

void KPqxVector3::Scale(double s, KPqxVector3 &pResult) const
{
    for (int i = 0; i < 3; ++i)
        pResult[i] = mData[i] * s;
}

double KPqxVector3::Length() const
{
    return KPqxLength(mData[0], mData[1], mData[2]);
}

double KPqxVector3::SquareDistance(const KPqxVector3 &v) const
{
    KPqxVector3 lDifference;
    Subtract(v, lDifference);
    return lDifference.SquareLength();
}

double KPqxVector3::Distance(const KPqxVector3 &v) const
{
    return KPqxSqrt(SquareDistance(v));
}

int KPqxVector3::Compare(const KPqxVector3 &v, double pTolerance) const
{
    // Bytes are stricter than numbers here: 0.0 and -0.0 differ, while two NaNs with the same bits
    // match. The sign of the answer follows byte order, not which vector is larger.
    if (pTolerance == 0.0)
        return std::memcmp(mData, v.mData, sizeof mData);
    // A difference equal to the tolerance still passes, and so does a NaN difference, because its
    // comparison is false.
    for (int i = 0; i < 3; ++i)
        if (KPqxAbs(mData[i] - v[i]) > pTolerance)
            return 1;
    return 0;
}

// ----- four doubles -----

KPqxVector4 &KPqxVector4::operator+=(double s) { EachWith(*this, s, kAdd); return *this; }
KPqxVector4 &KPqxVector4::operator-=(double s) { EachWith(*this, s, kSubtract); return *this; }
KPqxVector4 &KPqxVector4::operator*=(double s) { EachWith(*this, s, kMultiply); return *this; }
KPqxVector4 &KPqxVector4::operator/=(double s) { EachWith(*this, s, kDivide); return *this; }
// w takes part here: the sum of two vectors with w = 1 has w = 2, and their difference has w = 0.
KPqxVector4 &KPqxVector4::operator+=(const KPqxVector4 &v) { EachWith<4>(*this, v, kAdd); return *this; }
KPqxVector4 &KPqxVector4::operator-=(const KPqxVector4 &v) { EachWith<4>(*this, v, kSubtract); return *this; }
KPqxVector4 &KPqxVector4::operator*=(const KPqxVector4 &v) { EachWith<4>(*this, v, kMultiply); return *this; }
KPqxVector4 &KPqxVector4::operator/=(const KPqxVector4 &v) { EachWith<4>(*this, v, kDivide); return *this; }

KPqxVector4 KPqxVector4::CrossProduct(const KPqxVector4 &v) const
{
    return KPqxVector4(mData[1] * v[2] - mData[2] * v[1], mData[2] * v[0] - mData[0] * v[2],
                       mData[0] * v[1] - mData[1] * v[0], 1.0);
}

double KPqxVector4::Length() const
{
    return KPqxLength(mData[0], mData[1], mData[2]);
}

double KPqxVector4::Distance(const KPqxVector4 &v) const
{
    return KPqxLength(mData[0] - v[0], mData[1] - v[1], mData[2] - v[2]);
}

void KPqxVector4::SetNormalized(const KPqxVector4 &pSource)
{
    // Read before the loop because Normalize passes the vector itself as the source. The zero test
    // in the loop keeps 0/0 from giving NaN.
    const double lLength = pSource.Length();
    for (int i = 0; i < 3; ++i)
        mData[i] = lLength == 0.0 ? 0.0 : pSource[i] / lLength;
}

// Closeness does not carry over: x values 0, 0.8e-6 and 1.6e-6 match their neighbours, but the
// first and last differ.
bool KPqxVector4::operator==(const KPqxVector4 &v) const
{
    // A difference that is not a number fails the test and so does not count.
    for (int i = 0; i < 3; ++i)
        if (KPqxAbs(mData[i] - v[i]) > 1e-6)
            return false;
    return true;
}

void KPqxVector4::ZeroNonFinite()
{
    for (int i = 0; i < 3; ++i)
        mData[i] = KPqxZeroNonFinite(mData[i]);
}

} // namespace pqxsdk_2012_0
