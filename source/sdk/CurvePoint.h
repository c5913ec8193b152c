#pragma once
/// \file CurvePoint.h
/// A control point of the piecewise polynomial curve of older files.

#include <cstdint>

namespace kalvex {

/// One point of a piecewise polynomial curve: its position along the curve, the curve's
/// height there, and the coefficients of t, t², t³ and t⁴ of the segment that starts at the
/// point (t runs from 0 at this point to 1 at the next). Older scene files store falloff and
/// editor curves in this form. Seven 32-bit values, in file order.
class CurvePoint
{
public:
    /// Position 0, height and coefficients 0. The extra value is left as it is.
    CurvePoint()
    {
        m_fPosition = 0.0f;
        Reset();
    }
    /// Position and height given, the t coefficient given, the others 0. The extra value is
    /// left as it is.
    CurvePoint(float fPosition, float fHeight, float fLinear)
    {
        Reset();
        m_fPosition = fPosition;
        m_fHeight = fHeight;
        m_fLinear = fLinear;
    }

    /// Sets the height and the four coefficients to 0; position and extra value stay.
    void Reset()
    {
        m_fHeight = 0.0f;
        m_fLinear = 0.0f;
        m_fQuadratic = 0.0f;
        m_fCubic = 0.0f;
        m_fQuartic = 0.0f;
    }

    /// The height of the curve through iCount points at fPosition: 0 with fewer than two
    /// points or outside the first and last positions; otherwise the polynomial of the
    /// segment that holds the position (the last segment at the last position). A segment
    /// whose two points share a position answers the height of its first point.
    static float Evaluate(const CurvePoint *pPoints, int iCount, float fPosition);

    float m_fPosition;  ///< value 1: where the point lies along the curve
    float m_fHeight;    ///< value 2: the height of the curve at the point
    float m_fLinear;    ///< value 3: coefficient of t
    float m_fQuadratic; ///< value 4: coefficient of t²
    float m_fCubic;     ///< value 5: coefficient of t³
    float m_fQuartic;   ///< value 6: coefficient of t⁴
    int32_t m_iExtra = 0; ///< value 7: carried by files from stream version 118 on; starts at 0 so files never hold stray bytes
};

static_assert(sizeof(CurvePoint) == 28);

} // namespace kalvex
