// Evaluation of the B-spline: span search, basis functions and their derivatives (the
// triangular recurrences of the standard B-spline algorithms), points and derivatives, the
// profile table, the chord table and the projection of a point onto the curve.
#include "NURBSCurve.h"

#include <cmath>
#include <vector>

namespace kalvex {
namespace {

// Chords are halved at most this often (2^18 chords per half of the curve): a curve with
// huge coordinates would otherwise be cut down to the float resolution of its parameter.
constexpr int s_iMaxChordDepth = 18;

bool IsFinite(const Vector &cV)
{
    return std::isfinite(cV.x) && std::isfinite(cV.y) && std::isfinite(cV.z);
}

// Scratch floats of one evaluation: on the stack for usual degrees, else on the heap.
class Scratch
{
public:
    explicit Scratch(int iCount)
    {
        if (iCount > int(std::size(m_aLocal)))
        {
            m_aHeap.resize(size_t(iCount));
            m_pData = m_aHeap.data();
        }
    }
    float &operator[](int i) { return m_pData[i]; }

private:
    float m_aLocal[64];
    std::vector<float> m_aHeap;
    float *m_pData = m_aLocal;
};

} // namespace

int NURBSCurve::FindSpan(float u) const
{
    const int n = m_iCount;
    const int p = m_iDegree;
    if (p < 0 || n <= p || m_aKnots.ItemCount() < uint32_t(n + p + 1))
        return p < 0 ? 0 : p;
    const float *U = m_aKnots.Items();
    if (u >= U[n])
        return n - 1;
    if (u <= U[p])
        return p;
    // Bisection keeping U[low] <= u < U[high]; it ends at the one span that holds u. The
    // result is kept inside the valid spans, so that a NaN parameter or knots that decrease
    // (a damaged file) never address points outside the curve.
    int iLow = 0;
    int iHigh = n + 1;
    while (iHigh - iLow > 1)
    {
        const int iMid = (iLow + iHigh) / 2;
        if (u < U[iMid])
            iHigh = iMid;
        else
            iLow = iMid;
    }
    return iLow < p ? p : (iLow > n - 1 ? n - 1 : iLow);
}

void NURBSCurve::BasisFunction(float u, int iSpan, Store<float> &aOut) const
{
    const int p = m_iDegree < 0 ? 0 : m_iDegree;
    if (!aOut.SetItemCount(uint32_t(p + 1)))
        return;
    const float *U = m_aKnots.Items();
    Scratch aTemp(2 * (p + 1));
    float *N = aOut.Items();
    N[0] = 1.0f;
    for (int j = 1; j <= p; ++j)
    {
        // left[j] and right[j] share the scratch: left at j, right at p + 1 + j.
        aTemp[j] = u - U[iSpan + 1 - j];
        aTemp[p + 1 + j] = U[iSpan + j] - u;
        float fSaved = 0.0f;
        for (int r = 0; r < j; ++r)
        {
            const float fRight = aTemp[p + 1 + r + 1];
            const float fLeft = aTemp[j - r];
            const float fTemp = N[r] / (fRight + fLeft);
            N[r] = fSaved + fRight * fTemp;
            fSaved = fLeft * fTemp;
        }
        N[j] = fSaved;
    }
}

void NURBSCurve::DeriveBasisFunction(int n, float u, int iSpan, std::vector<std::vector<float>> &aOut) const
{
    const int p = m_iDegree < 0 ? 0 : m_iDegree;
    if (n < 0)
        return;
    // A smaller output is grown so that nothing is written outside.
    if (aOut.size() < size_t(n + 1))
        aOut.resize(size_t(n + 1));
    for (int k = 0; k <= n; ++k)
        if (aOut[size_t(k)].size() < size_t(p + 1))
            aOut[size_t(k)].resize(size_t(p + 1));

    const float *U = m_aKnots.Items();
    const int iSize = p + 1;
    // ndu: basis functions of every degree in the upper triangle (column = degree), knot
    // differences in the lower one; a: two alternating rows of coefficients.
    Scratch aNdu(iSize * iSize + 2 * iSize + 2 * iSize);
    auto Ndu = [&](int r, int c) -> float & { return aNdu[r * iSize + c]; };
    const int iLeft = iSize * iSize;
    const int iRight = iLeft + iSize;
    const int iA = iRight + iSize;
    auto A = [&](int s, int j) -> float & { return aNdu[iA + s * iSize + j]; };

    Ndu(0, 0) = 1.0f;
    for (int j = 1; j <= p; ++j)
    {
        aNdu[iLeft + j] = u - U[iSpan + 1 - j];
        aNdu[iRight + j] = U[iSpan + j] - u;
        float fSaved = 0.0f;
        for (int r = 0; r < j; ++r)
        {
            Ndu(j, r) = aNdu[iRight + r + 1] + aNdu[iLeft + j - r];
            const float fTemp = Ndu(r, j - 1) / Ndu(j, r);
            Ndu(r, j) = fSaved + aNdu[iRight + r + 1] * fTemp;
            fSaved = aNdu[iLeft + j - r] * fTemp;
        }
        Ndu(j, j) = fSaved;
    }
    for (int j = 0; j <= p; ++j)
        aOut[0][size_t(j)] = Ndu(j, p);

    // Derivatives of a degree-p polynomial above order p are zero.
    const int iOrders = n < p ? n : p;
    for (int k = iOrders + 1; k <= n; ++k)
        for (int j = 0; j <= p; ++j)
            aOut[size_t(k)][size_t(j)] = 0.0f;

    for (int r = 0; r <= p; ++r)
    {
        int s1 = 0;
        int s2 = 1;
        A(0, 0) = 1.0f;
        for (int k = 1; k <= iOrders; ++k)
        {
            float d = 0.0f;
            const int rk = r - k;
            const int pk = p - k;
            if (r >= k)
            {
                A(s2, 0) = A(s1, 0) / Ndu(pk + 1, rk);
                d = A(s2, 0) * Ndu(rk, pk);
            }
            const int j1 = rk >= -1 ? 1 : -rk;
            const int j2 = r - 1 <= pk ? k - 1 : p - r;
            for (int j = j1; j <= j2; ++j)
            {
                A(s2, j) = (A(s1, j) - A(s1, j - 1)) / Ndu(pk + 1, rk + j);
                d += A(s2, j) * Ndu(rk + j, pk);
            }
            if (r <= pk)
            {
                A(s2, k) = -A(s1, k - 1) / Ndu(pk + 1, r);
                d += A(s2, k) * Ndu(r, pk);
            }
            aOut[size_t(k)][size_t(r)] = d;
            std::swap(s1, s2);
        }
    }

    // Row k times p! / (p − k)!.
    float fFactor = float(p);
    for (int k = 1; k <= iOrders; ++k)
    {
        for (int j = 0; j <= p; ++j)
            aOut[size_t(k)][size_t(j)] *= fFactor;
        fFactor *= float(p - k);
    }
}

Vector NURBSCurve::operator()(float u) const
{
    const int n = m_iCount;
    const int p = m_iDegree;
    if (p < 0 || n <= p || m_aKnots.ItemCount() < uint32_t(n + p + 1))
        return Vector();
    const int iSpan = FindSpan(u);
    Store<float> aN("NURBSCurve temp");
    BasisFunction(u, iSpan, aN);
    if (aN.ItemCount() != uint32_t(p + 1))
        return Vector();
    Vector cPoint;
    for (int i = 0; i <= p; ++i)
        cPoint += m_aCPs[uint32_t(iSpan - p + i)] * aN[uint32_t(i)];
    return cPoint;
}

void NURBSCurve::DeriveAt(float u, int d, Store<Vector> &aOut) const
{
    const int n = m_iCount;
    const int p = m_iDegree;
    if (d < 0 || p < 0 || n <= p || m_aKnots.ItemCount() < uint32_t(n + p + 1))
        return;
    const int du = d < p ? d : p;
    if (!aOut.SetItemCount(uint32_t(d + 1)))
        return;
    const int iSpan = FindSpan(u);
    std::vector<std::vector<float>> aDerivatives(size_t(du + 1), std::vector<float>(size_t(p + 1)));
    DeriveBasisFunction(du, u, iSpan, aDerivatives);
    for (int k = 0; k <= du; ++k)
    {
        Vector cSum;
        for (int j = 0; j <= p; ++j)
            cSum += m_aCPs[uint32_t(iSpan - p + j)] * aDerivatives[size_t(k)][size_t(j)];
        aOut[uint32_t(k)] = cSum;
    }
}

float NURBSCurve::GetMaxParam() const
{
    const uint32_t iKnots = m_aKnots.ItemCount();
    return iKnots ? m_aKnots[iKnots - 1] : 0.0f;
}

void NURBSCurve::PrecalculateValues()
{
    if (!m_bPrecalculate)
        return;
    if (!m_aPrecalc.SetItemCount(uint32_t(s_iTableSize)))
    {
        m_aPrecalc.SetItemCount(0);
        return;
    }
    const float fMax = GetMaxParam();
    for (int i = 0; i < s_iTableSize; ++i)
    {
        const float t = float(i) / float(s_iTableSize - 1);
        const float y = (*this)(fMax * t).y;
        m_aPrecalc[uint32_t(i)] = y < 1.0f ? y : 1.0f;
    }
}

void NURBSCurve::CalculateChordLengths()
{
    if (m_aChordLengths.ItemCount() > 0)
        return;
    m_fTotalLength = 0.0f;
    const float s = m_bClosed ? float(m_iDegree) : 0.0f;
    const float e = GetMaxParam();
    CalculateChordLength(s, e / 2.0f);
    CalculateChordLength(e / 2.0f, e - s);
}

void NURBSCurve::CalculateChordLength(float a, float b)
{
    CalculateChordLength(a, b, 0);
}

void NURBSCurve::CalculateChordLength(float a, float b, int iDepth)
{
    const Vector cEnd = (*this)(b);
    Vector cStart = (*this)(a);
    if (!IsFinite(cEnd) || !IsFinite(cStart))
        return;
    float d = (cStart - cEnd).Length();
    // Halving stops where the parameter cannot be split any more or the depth runs out; the
    // chord is then kept as it is, however long.
    while (d >= 2.0f && iDepth < s_iMaxChordDepth)
    {
        const float m = (a + b) / 2.0f;
        if (!(m > a && m < b))
            break;
        CalculateChordLength(a, m, iDepth + 1);
        a = m;
        ++iDepth;
        cStart = (*this)(a);
        if (!IsFinite(cStart))
            return;
        d = (cStart - cEnd).Length();
    }
    // A record that cannot be stored is dropped; its length still counts.
    m_aChordLengths.Add(ChordLength{b, d});
    m_fTotalLength += d;
}

float NURBSCurve::GetChordPos(float fDistance) const
{
    if (m_aChordLengths.ItemCount() == 0)
        return 0.0f;
    float fSum = 0.0f;
    for (const ChordLength &cChord : m_aChordLengths)
    {
        if (fSum >= fDistance)
            return cChord.m_fParam;
        fSum += cChord.m_fLength;
    }
    return GetMaxParam();
}

void NURBSCurve::ProjectPoint(const Vector &cPoint, float fStart, float &outParam, Vector &outPosition, float fTolerance,
                              float, int iIterations) const
{
    const int n = m_iCount;
    const int p = m_iDegree;
    if (p < 0 || n <= p || m_aKnots.ItemCount() < uint32_t(n + p + 1))
        return;
    const float fFirst = m_aKnots[0];
    const float fLast = m_aKnots[m_aKnots.ItemCount() - 1];
    auto Clamp = [&](float t) { return t < fFirst ? fFirst : (t > fLast ? fLast : t); };

    float t = Clamp(fStart);
    if ((cPoint - (*this)(t)).LengthSquare() > (cPoint - (*this)(fLast - t)).LengthSquare())
        t = fLast - t;

    const float fTolerance2 = fTolerance * fTolerance;
    Vector cPosition;
    Store<Vector> aD("NURBSCurve temp");
    aD.SetItemCount(3, false);
    for (int i = 0; i < iIterations; ++i)
    {
        DeriveAt(t, 2, aD);
        if (aD.ItemCount() < 3)
            break;
        const Vector C = aD[0];
        const Vector C1 = aD[1];
        const Vector C2 = aD[2];
        cPosition = C;
        const Vector r = C - cPoint;
        if (r.LengthSquare() < fTolerance2)
            break;
        const float fDenominator = (C2 | r) + C1.LengthSquare();
        // A flat spot (or a non-finite curve) gives no Newton step: stop where we are.
        if (fDenominator == 0.0f || !std::isfinite(fDenominator))
            break;
        const float fNext = Clamp(t - (C1 | r) / fDenominator);
        if ((C1 * (fNext - t)).LengthSquare() < fTolerance2)
            break;
        t = fNext;
    }
    outParam = t;
    outPosition = cPosition;
}

} // namespace kalvex
