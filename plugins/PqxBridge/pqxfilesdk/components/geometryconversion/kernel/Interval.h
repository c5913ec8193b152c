#pragma once
/// \file Interval.h
/// A closed interval of doubles. A minimum above the maximum (the default (1, 0)) is the
/// unbounded state: the whole line, which contains and overlaps everything and is not grown.

namespace pqxsdk_2012_0 {

struct Interval
{
    double minimum = 1.0;
    double maximum = 0.0;

    constexpr Interval() = default;
    constexpr Interval(double pMinimum, double pMaximum) : minimum(pMinimum), maximum(pMaximum) {}
    constexpr explicit Interval(double v) : minimum(v), maximum(v) {}

    bool IsUnbounded() const { return minimum > maximum; }
    double Center() const { return (maximum + minimum) * 0.5; }
    /// -1 when unbounded.
    double Size() const { return IsUnbounded() ? -1.0 : maximum - minimum; }
    void Extend(double v);
    /// An unbounded other makes this unbounded.
    void Extend(const Interval &other);
    bool Contains(double v, double tol) const;
    bool Contains(const Interval &other, double tol) const;
    /// Touching within tol is no overlap.
    bool Overlaps(const Interval &other, double tol) const;
    double DistanceTo(double v) const;
};

/// How far c lies below lo or above hi; 0 between them.
inline double OutsideDistance(double c, double lo, double hi)
{
    return c < lo ? lo - c : (c > hi ? c - hi : 0.0);
}

/// The gap between A and B; 0 when they meet or either is unbounded.
double Distance(const Interval &A, const Interval &B);
/// The common part of A and B. Disjoint intervals closer than tol give the gap between them;
/// farther apart they give (0, 0) (relied on by no caller).
Interval IntersectWithin(const Interval &A, const Interval &B, double tol);

inline bool operator==(const Interval &a, const Interval &b) { return a.minimum == b.minimum && a.maximum == b.maximum; }
inline bool operator!=(const Interval &a, const Interval &b) { return !(a == b); }

} // namespace pqxsdk_2012_0
