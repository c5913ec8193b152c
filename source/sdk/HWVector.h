#pragma once
/// \file HWVector.h
/// The four-lane vector of the per-vertex kernels, one SSE register per value.

#include "Vector.h"
#include "Vector4.h"

#include <emmintrin.h>
#include <xmmintrin.h>
#ifdef __SSE3__
#include <pmmintrin.h>
#endif

/// Four single-precision lanes in one 16-byte aligned block, lane 0 at the lowest address.
/// Against `Vector` the lanes run backwards: lane 3 holds x, lane 2 y, lane 1 z and lane 0 w
/// (0 when made from a `Vector`, so such values behave as three-component vectors in the
/// four-lane sums). The pointer forms (`HWVector(const float*)`, `Store`) are the exception:
/// they copy the lanes in memory order.
/// Every operation is a short branch-free sequence of vector instructions. Speed matters
/// more than exactness: `Normalize` and `DistanceFromLine` use the processor's reciprocal
/// square-root estimate (relative error up to 1.5·2^−12) unrefined, whose last bits differ
/// between processor makers.
/// Compile users with -msse3 to get the horizontal adds; without it an equivalent shuffle
/// sequence gives the same bits.
/// Thread-safety: a value; concurrent reads are safe, writes need the caller's care.
class alignas(16) HWVector
{
public:
    /// Lanes left unset.
    HWVector() {}
    HWVector(const HWVector &) = default;
    HWVector &operator=(const HWVector &) = default;
    /// All four lanes f.
    explicit HWVector(float f) : m_cLanes(_mm_set1_ps(f)) {}
    /// Lanes (0, z, y, x) from lane 0 up.
    HWVector(const kalvex::Vector &cV) : m_cLanes(_mm_set_ps(cV.x, cV.y, cV.z, 0.0f)) {}
    /// Lane 3 = a, lane 2 = b, lane 1 = c, lane 0 = d.
    HWVector(float fA, float fB, float fC, float fD) : m_cLanes(_mm_set_ps(fA, fB, fC, fD)) {}
    /// Lane i = p[i] (unaligned read).
    explicit HWVector(const float *p) : m_cLanes(_mm_loadu_ps(p)) {}

    void setZero() { m_cLanes = _mm_setzero_ps(); }
    void Load(float f) { m_cLanes = _mm_set1_ps(f); }
    void Fill(const kalvex::Vector &cV) { m_cLanes = _mm_set_ps(cV.x, cV.y, cV.z, 0.0f); }

    /// p[i] = lane i (unaligned write).
    void Store(float *p) const { _mm_storeu_ps(p, m_cLanes); }
    /// p[i] = lane i rounded with the current rounding mode (nearest, ties to even, by default).
    void StoreAsInt(int *p) const { _mm_storeu_si128(reinterpret_cast<__m128i *>(p), _mm_cvtps_epi32(m_cLanes)); }
    /// p[i] = lane i × 32740 rounded the same way: a unit normal as integers in −32740..32740.
    void StoreNormalAsInt(int *p) const
    {
        _mm_storeu_si128(reinterpret_cast<__m128i *>(p), _mm_cvtps_epi32(_mm_mul_ps(m_cLanes, _mm_set1_ps(32740.0f))));
    }

    /// Lane 0.
    operator float() const { return _mm_cvtss_f32(m_cLanes); }
    /// (lane 3, lane 2, lane 1).
    operator kalvex::Vector() const
    {
        alignas(16) float aLanes[4];
        _mm_store_ps(aLanes, m_cLanes);
        return kalvex::Vector(aLanes[3], aLanes[2], aLanes[1]);
    }
    /// (lane 3, lane 2, lane 1, lane 0) as (x, y, z, w).
    operator kalvex::Vector4() const
    {
        alignas(16) float aLanes[4];
        _mm_store_ps(aLanes, m_cLanes);
        return kalvex::Vector4(aLanes[3], aLanes[2], aLanes[1], aLanes[0]);
    }

    HWVector operator+(const HWVector &cV) const { return HWVector(_mm_add_ps(m_cLanes, cV.m_cLanes)); }
    HWVector operator-(const HWVector &cV) const { return HWVector(_mm_sub_ps(m_cLanes, cV.m_cLanes)); }
    HWVector operator*(const HWVector &cV) const { return HWVector(_mm_mul_ps(m_cLanes, cV.m_cLanes)); }
    HWVector operator/(const HWVector &cV) const { return HWVector(_mm_div_ps(m_cLanes, cV.m_cLanes)); }
    HWVector &operator+=(const HWVector &cV)
    {
        m_cLanes = _mm_add_ps(m_cLanes, cV.m_cLanes);
        return *this;
    }
    HWVector &operator-=(const HWVector &cV)
    {
        m_cLanes = _mm_sub_ps(m_cLanes, cV.m_cLanes);
        return *this;
    }
    HWVector &operator*=(const HWVector &cV)
    {
        m_cLanes = _mm_mul_ps(m_cLanes, cV.m_cLanes);
        return *this;
    }
    HWVector &operator/=(const HWVector &cV)
    {
        m_cLanes = _mm_div_ps(m_cLanes, cV.m_cLanes);
        return *this;
    }
    HWVector operator*(float f) const { return HWVector(_mm_mul_ps(m_cLanes, _mm_set1_ps(f))); }
    HWVector &operator*=(float f)
    {
        m_cLanes = _mm_mul_ps(m_cLanes, _mm_set1_ps(f));
        return *this;
    }

    /// Lane-wise minimum; where either lane is NaN, the lane of cV.
    HWVector Minimum(const HWVector &cV) const { return HWVector(_mm_min_ps(m_cLanes, cV.m_cLanes)); }
    /// Lane-wise maximum; where either lane is NaN, the lane of cV.
    HWVector Maximum(const HWVector &cV) const { return HWVector(_mm_max_ps(m_cLanes, cV.m_cLanes)); }

    /// (x, y, z, w) becomes (y, z, x, w).
    HWVector ShiftLeft() const { return HWVector(_mm_shuffle_ps(m_cLanes, m_cLanes, _MM_SHUFFLE(2, 1, 3, 0))); }
    void ShiftLeft(HWVector &outV) const { outV = ShiftLeft(); }
    void ShiftLeftInPlace() { m_cLanes = _mm_shuffle_ps(m_cLanes, m_cLanes, _MM_SHUFFLE(2, 1, 3, 0)); }
    /// (x, y, z, w) becomes (z, x, y, w).
    HWVector ShiftRight() const { return HWVector(_mm_shuffle_ps(m_cLanes, m_cLanes, _MM_SHUFFLE(1, 3, 2, 0))); }
    void ShiftRight(HWVector &outV) const { outV = ShiftRight(); }

    /// Cross product of the x, y, z parts; lane 0 becomes w·w' − w·w' (0 for finite w).
    HWVector operator&(const HWVector &cV) const
    {
        return ShiftLeft() * cV.ShiftRight() - ShiftRight() * cV.ShiftLeft();
    }
    /// Dot product of all four lanes, in every lane.
    HWVector operator|(const HWVector &cV) const { return HWVector(HorizontalSum(_mm_mul_ps(m_cLanes, cV.m_cLanes))); }
    /// Sum of the squares of all four lanes, in every lane.
    HWVector LengthSquared() const { return *this | *this; }
    /// Lane 0: the exact square root of the sum of squares; lanes 1 to 3: the sum itself.
    HWVector Length() const
    {
        const __m128 cSum = HorizontalSum(_mm_mul_ps(m_cLanes, m_cLanes));
        return HWVector(_mm_sqrt_ss(cSum));
    }
    /// Every lane times the reciprocal-square-root estimate of the sum of squares; a zero
    /// vector becomes NaN in every lane.
    void Normalize() { m_cLanes = _mm_mul_ps(m_cLanes, _mm_rsqrt_ps(HorizontalSum(_mm_mul_ps(m_cLanes, m_cLanes)))); }

    /// Lane-wise floor, the largest integer not above each lane (−0 comes back as +0).
    HWVector Floor() const
    {
        // Adding and removing 2^23 rounds to an integer in the current mode for |x| < 2^23;
        // a lane that rounded up is lowered by one. Larger lanes are integral already.
        const __m128 cTwo23 = _mm_cvtepi32_ps(_mm_set1_epi32(8388608));
        const __m128 cOne = _mm_set1_ps(1.0f);
        __m128 cRounded = _mm_sub_ps(_mm_add_ps(_mm_add_ps(_mm_sub_ps(m_cLanes, cTwo23), cTwo23), cTwo23), cTwo23);
        cRounded = _mm_sub_ps(cRounded, _mm_and_ps(_mm_cmplt_ps(m_cLanes, cRounded), cOne));
        const __m128 cAbs = _mm_andnot_ps(_mm_set1_ps(-0.0f), m_cLanes);
        const __m128 cLarge = _mm_cmpgt_ps(cAbs, cTwo23);
        return HWVector(_mm_or_ps(_mm_and_ps(cLarge, m_cLanes), _mm_andnot_ps(cLarge, cRounded)));
    }

    /// Distance of this point from the infinite line through a and b (a ≠ b). The estimate's
    /// precision applies; a point on the line gives NaN.
    float DistanceFromLine(const HWVector &cA, const HWVector &cB) const
    {
        const HWVector cD = cB - cA;
        const HWVector cE = *this - cA;
        const HWVector cC = cD & cE;
        HWVector cN = cD & cC; // in the plane of d and e, perpendicular to d
        cN.m_cLanes = _mm_mul_ps(cN.m_cLanes, _mm_rsqrt_ps(HorizontalSum(_mm_mul_ps(cN.m_cLanes, cN.m_cLanes))));
        float fDistance = float(*this | cN) - float(cA | cN);
        if (!(fDistance > 0.0f))
            fDistance = -fDistance;
        return fDistance;
    }

private:
    explicit HWVector(__m128 cLanes) : m_cLanes(cLanes) {}

    // The sum of all four lanes in every lane: two rounds of pairwise sums.
    static __m128 HorizontalSum(__m128 cV)
    {
#ifdef __SSE3__
        cV = _mm_hadd_ps(cV, cV);
        return _mm_hadd_ps(cV, cV);
#else
        // Same pairs, same order of additions as the horizontal adds, so the same bits.
        cV = _mm_add_ps(cV, _mm_shuffle_ps(cV, cV, _MM_SHUFFLE(2, 3, 0, 1)));
        return _mm_add_ps(cV, _mm_shuffle_ps(cV, cV, _MM_SHUFFLE(1, 0, 3, 2)));
#endif
    }

    __m128 m_cLanes;
};

static_assert(sizeof(HWVector) == 16 && alignof(HWVector) == 16, "HWVector is one aligned 16-byte register image");
