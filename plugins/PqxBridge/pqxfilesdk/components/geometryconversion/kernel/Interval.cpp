/*
 * Grows, tests, measures and intersects closed intervals. Each routine settles the unbounded state
 * before comparing ends, because the ends (1, 0) are only a marker and would mislead the ordinary
 * comparisons.
 */
#include "geometryconversion/kernel/Interval.h"

namespace pqxsdk_2012_0 {

void Interval::Extend(double v)
{
    if (IsUnbounded())
        return;
    if (v < minimum)
        minimum = v;
    if (v > maximum)
        maximum = v;
}

void Interval::Extend(const Interval &other)
{
    if (other.IsUnbounded()) {
        *this = Interval();
        return;
    }
    if (IsUnbounded())
        return;
    if (other.minimum < minimum)
        minimum = other.minimum;
    if (other.maximum > maximum)
        maximum = other.maximum;
}

bool Interval::Contains(double v, double tol) const
{
    return IsUnbounded() || (minimum - tol <= v && v <= maximum + tol);
}

bool Interval::Contains(const Interval &other, double tol) const
{
    if (IsUnbounded())
        return true;
    // Without this test [0, 1] would seem to contain the marker (1, 0), since 1 >= 0 and 0 <= 1.
    if (other.IsUnbounded())
        return false;
    return other.minimum >= minimum - tol && other.maximum <= maximum + tol;
}

bool Interval::Overlaps(const Interval &other, double tol) const
{
    if (IsUnbounded() || other.IsUnbounded())
        return true;
    // With tol 0, [0, 1] and [1, 2] do not overlap because 1 >= 1; with tol 0.1 they do.
    return !(other.maximum <= minimum - tol || other.minimum >= maximum + tol);
}

double Interval::DistanceTo(double v) const
{
    return IsUnbounded() ? 0.0 : OutsideDistance(v, minimum, maximum);
}

double Distance(const Interval &A, const Interval &B)
{
    if (A.IsUnbounded() || B.IsUnbounded())
        return 0.0;
    const double lGap = A.minimum < B.minimum ? B.minimum - A.maximum : A.minimum - B.maximum;
    return lGap < 0.0 ? 0.0 : lGap;
}

Interval IntersectWithin(const Interval &A, const Interval &B, double tol)
{
    if (A.IsUnbounded())
        return B;
    if (B.IsUnbounded())
        return A;
    const double lLo = B.minimum > A.minimum ? B.minimum : A.minimum;
    const double lHi = B.maximum < A.maximum ? B.maximum : A.maximum;
    if (lLo <= lHi)
        return {lLo, lHi};
    // The ends are swapped to keep the result bounded: [0, 1] and [1.05, 2] with tol 0.1 give [1,
    // 1.05].
    if (lLo - lHi < tol)
        return {lHi, lLo};
    return {0.0, 0.0};
}

} // namespace pqxsdk_2012_0
