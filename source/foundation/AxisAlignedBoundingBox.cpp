#include "AxisAlignedBoundingBox.h"

#include "Matrix.h"

#include <cstddef>
#include <xmmintrin.h>

namespace kalvex {
namespace {

// (x, y, z, 0) in lanes 0 to 3, reading exactly the three floats.
__m128 Lanes(const Vector &cV)
{
    return _mm_movelh_ps(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64 *>(&cV.x)), _mm_load_ss(&cV.z));
}

// Lane k takes the component of axis k + 1 (mod 3).
__m128 NextAxis(__m128 cV)
{
    return _mm_shuffle_ps(cV, cV, _MM_SHUFFLE(3, 0, 2, 1));
}

// Lane k takes the component of axis k + 2 (mod 3).
__m128 AxisAfterNext(__m128 cV)
{
    return _mm_shuffle_ps(cV, cV, _MM_SHUFFLE(3, 1, 0, 2));
}

} // namespace

float AxisAlignedBoundingBox::Size() const
{
    float fSize = XSize();
    const float fY = YSize();
    const float fZ = ZSize();
    if (!(fSize > fY))
        fSize = fY;
    if (!(fSize > fZ))
        fSize = fZ;
    return fSize;
}

void AxisAlignedBoundingBox::Extend(const Vector &cP)
{
    if (IsEmpty())
    {
        low = cP;
        high = cP;
        return;
    }
    for (int i = 0; i < 3; ++i)
    {
        if (cP[i] < low[i])
            low[i] = cP[i];
        if (cP[i] > high[i])
            high[i] = cP[i];
    }
}

void AxisAlignedBoundingBox::Extend(const AxisAlignedBoundingBox &cB)
{
    if (cB.IsEmpty())
        return;
    Extend(cB.low);
    Extend(cB.high);
}

AxisAlignedBoundingBox &AxisAlignedBoundingBox::operator+=(const AxisAlignedBoundingBox &cB)
{
    const AxisAlignedBoundingBox cOther = cB; // b may be this box
    for (int i = 0; i < 8; ++i)
        Extend(cOther[i]);
    return *this;
}

bool AxisAlignedBoundingBox::IsPartOf(const AxisAlignedBoundingBox &cB) const
{
    return low.x >= cB.low.x && low.y >= cB.low.y && low.z >= cB.low.z && high.x <= cB.high.x &&
           high.y <= cB.high.y && high.z <= cB.high.z;
}

bool AxisAlignedBoundingBox::IsContaining(const Vector &cP) const
{
    return cP.x >= low.x && cP.x <= high.x && cP.y >= low.y && cP.y <= high.y && cP.z >= low.z && cP.z <= high.z;
}

bool AxisAlignedBoundingBox::IsTouching(const AxisAlignedBoundingBox &cB) const
{
    return cB.high.x > low.x && high.x > cB.low.x && cB.high.y > low.y && high.y > cB.low.y && cB.high.z > low.z &&
           high.z > cB.low.z;
}

bool AxisAlignedBoundingBox::IsTouching(const Vector &cP0, const Vector &cP1, float &outT) const
{
    // The six faces are tried as two groups of three lanes, the high faces and the low faces,
    // lane k being the face on axis k. Every face is computed and the results are combined
    // with masks: segments from picking cross faces unpredictably, and branch mispredictions
    // would cost several times the arithmetic. Lane 3 never crosses: the segment has 0 there.
    const __m128 cStart = Lanes(cP0), cEnd = Lanes(cP1);
    // The box's six floats are contiguous: low in lanes 0..2 of the first load, high moved
    // down from the second (lane 3 of each is a neighbouring coordinate, masked out below).
    const float *pBox = &low.x;
    static_assert(offsetof(AxisAlignedBoundingBox, high) == 3 * sizeof(float));
    const __m128 cLow = _mm_loadu_ps(pBox);
    const __m128 cHighAt2 = _mm_loadu_ps(pBox + 2);
    const __m128 cHigh = _mm_shuffle_ps(cHighAt2, cHighAt2, _MM_SHUFFLE(3, 3, 2, 1));
    const __m128 cInside = _mm_and_ps(_mm_cmpge_ps(cStart, cLow), _mm_cmple_ps(cStart, cHigh));
    if ((_mm_movemask_ps(cInside) & 7) == 7)
    {
        outT = 0.0f;
        return true;
    }
    // Quick rejection, the common case when walking a tree of boxes: on some axis both end
    // points lie beyond the same side of the box. No face can then be crossed validly: the
    // faces of that axis are not between the end points, and the crossing points of the other
    // faces stay within the segment's range on that axis up to rounding, which is below
    // 2^-22 of |p0| + |p1|; the slack of 2^-20 keeps the shortcut exact.
    const __m128 cSignBit = _mm_set1_ps(-0.0f);
    const __m128 cSlack = _mm_mul_ps(_mm_add_ps(_mm_andnot_ps(cSignBit, cStart), _mm_andnot_ps(cSignBit, cEnd)),
                                     _mm_set1_ps(1.0f / 1048576.0f));
    const __m128 cApart = _mm_or_ps(_mm_cmplt_ps(_mm_add_ps(_mm_max_ps(cStart, cEnd), cSlack), cLow),
                                    _mm_cmpgt_ps(_mm_sub_ps(_mm_min_ps(cStart, cEnd), cSlack), cHigh));
    if (_mm_movemask_ps(cApart) & 7)
    {
        outT = 1.0f;
        return false;
    }
    const __m128 cDelta = _mm_sub_ps(cStart, cEnd); // p0 − p1, the divisor of s
    const __m128 cStep = _mm_sub_ps(cEnd, cStart);  // p1 − p0, towards the crossing point
    // For the face on axis k, its two other axes: k + 1 and k + 2 (mod 3).
    const __m128 cStartNext = NextAxis(cStart), cStartAfter = AxisAfterNext(cStart);
    const __m128 cStepNext = NextAxis(cStep), cStepAfter = AxisAfterNext(cStep);
    const __m128 cLowNext = NextAxis(cLow), cLowAfter = AxisAfterNext(cLow);
    const __m128 cHighNext = NextAxis(cHigh), cHighAfter = AxisAfterNext(cHigh);
    const __m128 cOne = _mm_set1_ps(1.0f);
    // s of each face of the group where the segment crosses its plane strictly and the
    // crossing point lies within the box on the two other axes (boundaries included), else 1.
    auto Crossings = [&](__m128 cPlane) {
        const __m128 cCrossing =
            _mm_or_ps(_mm_and_ps(_mm_cmplt_ps(cStart, cPlane), _mm_cmplt_ps(cPlane, cEnd)),
                      _mm_and_ps(_mm_cmpgt_ps(cStart, cPlane), _mm_cmpgt_ps(cPlane, cEnd)));
        const __m128 cS = _mm_div_ps(_mm_sub_ps(cStart, cPlane), cDelta);
        const __m128 cI = _mm_add_ps(cStartNext, _mm_mul_ps(cS, cStepNext));
        const __m128 cJ = _mm_add_ps(cStartAfter, _mm_mul_ps(cS, cStepAfter));
        const __m128 cWithin = _mm_and_ps(_mm_and_ps(_mm_cmpge_ps(cI, cLowNext), _mm_cmple_ps(cI, cHighNext)),
                                          _mm_and_ps(_mm_cmpge_ps(cJ, cLowAfter), _mm_cmple_ps(cJ, cHighAfter)));
        const __m128 cValid = _mm_and_ps(cCrossing, cWithin);
        return _mm_or_ps(_mm_and_ps(cValid, cS), _mm_andnot_ps(cValid, cOne));
    };
    // The smallest s over the six faces: the first face crossing, or 1 when there is none.
    __m128 cT = _mm_min_ps(Crossings(cHigh), Crossings(cLow));
    cT = _mm_min_ps(cT, NextAxis(cT));
    cT = _mm_min_ps(cT, AxisAfterNext(cT));
    const float fT = _mm_cvtss_f32(cT);
    outT = fT;
    return fT < 1.0f;
}

void AxisAlignedBoundingBox::Transform(const Matrix &cM)
{
    const AxisAlignedBoundingBox cOld = *this;
    Reset();
    for (int i = 0; i < 8; ++i)
        Extend(cOld[i] * cM);
}

} // namespace kalvex
