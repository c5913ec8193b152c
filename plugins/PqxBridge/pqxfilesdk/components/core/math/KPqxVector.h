#pragma once
/// \file KPqxVector.h
/// The SDK's vectors of two, three and four doubles. Geometric operations of the 4-vector
/// (dot product, length, normalisation, cross product, distance, comparison) use x, y, z only;
/// component-wise arithmetic uses all four. No type has a virtual operation; all copy by value.

#include "core/values/KPqxTypes.h"

namespace pqxsdk_2012_0 {

class KPqxVector2 : public pqxDouble2
{
public:
    KPqxVector2() = default;
    KPqxVector2(double x, double y) { Set(x, y); }
    static KPqxVector2 KPqxVector2Xy(double x, double y) { return KPqxVector2(x, y); }
    static KPqxVector2 KPqxVector2Copy(const KPqxVector2 &v) { return v; }
    void Set(double x, double y)
    {
        mData[0] = x;
        mData[1] = y;
    }
    double GetAt(int i) const { return mData[i]; }
    void SetAt(int i, double v) { mData[i] = v; }
    double *Buffer() { return mData; }

    KPqxVector2 &operator+=(double s);
    KPqxVector2 &operator-=(double s);
    KPqxVector2 &operator*=(double s);
    KPqxVector2 &operator/=(double s);
    KPqxVector2 &operator+=(const KPqxVector2 &v);
    KPqxVector2 &operator-=(const KPqxVector2 &v);
    KPqxVector2 &operator*=(const KPqxVector2 &v);
    KPqxVector2 &operator/=(const KPqxVector2 &v);
    KPqxVector2 operator+(double s) const { return KPqxVector2(*this) += s; }
    KPqxVector2 operator-(double s) const { return KPqxVector2(*this) -= s; }
    KPqxVector2 operator*(double s) const { return KPqxVector2(*this) *= s; }
    KPqxVector2 operator/(double s) const { return KPqxVector2(*this) /= s; }
    KPqxVector2 operator+(const KPqxVector2 &v) const { return KPqxVector2(*this) += v; }
    KPqxVector2 operator-(const KPqxVector2 &v) const { return KPqxVector2(*this) -= v; }
    KPqxVector2 operator*(const KPqxVector2 &v) const { return KPqxVector2(*this) *= v; }
    KPqxVector2 operator/(const KPqxVector2 &v) const { return KPqxVector2(*this) /= v; }
    KPqxVector2 operator-() const { return KPqxVector2(-mData[0], -mData[1]); }
    double DotProduct(const KPqxVector2 &v) const { return mData[0] * v[0] + mData[1] * v[1]; }
    double Length() const;
    double SquareLength() const { return DotProduct(*this); }
    double Distance(const KPqxVector2 &v) const { return (*this - v).Length(); }
    /// Divides both components by the length and answers it; a zero vector gives NaN.
    double Normalize();
    void ZeroNonFinite();
    /// Exact: both components equal as doubles.
    bool operator==(const KPqxVector2 &v) const { return mData[0] == v[0] && mData[1] == v[1]; }
    bool operator!=(const KPqxVector2 &v) const { return !(*this == v); }
};

class KPqxVector3 : public pqxDouble3
{
public:
    KPqxVector3() = default;
    explicit KPqxVector3(double v) { mData[0] = mData[1] = mData[2] = v; }
    KPqxVector3(double x, double y, double z)
    {
        mData[0] = x;
        mData[1] = y;
        mData[2] = z;
    }
    /// (1, 1, 1): the scaling that changes nothing.
    static KPqxVector3 NeutralScaling() { return KPqxVector3(1.0); }

    KPqxVector3 operator-() const { return KPqxVector3(-mData[0], -mData[1], -mData[2]); }
    void Subtract(const KPqxVector3 &v, KPqxVector3 &pResult) const;
    void Scale(double s, KPqxVector3 &pResult) const;
    double DotProduct(const KPqxVector3 &v) const { return mData[0] * v[0] + mData[1] * v[1] + mData[2] * v[2]; }
    double Length() const;
    double SquareLength() const { return DotProduct(*this); }
    double SquareDistance(const KPqxVector3 &v) const;
    double Distance(const KPqxVector3 &v) const;
    /// With a tolerance of exactly 0 the bytes are compared (nonzero: different); otherwise 1
    /// when some component differs by more than the tolerance, else 0.
    int Compare(const KPqxVector3 &v, double pTolerance) const;
};

class KPqxVector4 : public pqxDouble4
{
public:
    KPqxVector4() = default;
    KPqxVector4(double x, double y, double z, double w = 1.0) { Set(x, y, z, w); }
    explicit KPqxVector4(const double pXyz[3]) { AssignDouble3(pXyz); }
    static KPqxVector4 KPqxVector4Xyzw(double x, double y, double z, double w) { return KPqxVector4(x, y, z, w); }
    static KPqxVector4 KPqxVector4Double3(const double pXyz[3]) { return KPqxVector4(pXyz); }
    static KPqxVector4 KPqxVector4Copy(const KPqxVector4 &v) { return v; }
    /// (0, 0, 0, 1).
    static KPqxVector4 Origin() { return KPqxVector4(0, 0, 0, 1); }

    void Set(double x, double y, double z, double w)
    {
        mData[0] = x;
        mData[1] = y;
        mData[2] = z;
        mData[3] = w;
    }
    /// x, y, z, and w = 1.
    void Set(double x, double y, double z) { Set(x, y, z, 1.0); }
    void AssignDouble3(const double pXyz[3]) { Set(pXyz[0], pXyz[1], pXyz[2], 1.0); }
    double GetAt(int i) const { return mData[i]; }
    void SetAt(int i, double v) { mData[i] = v; }
    double *Buffer() { return mData; }
    const double *Buffer() const { return mData; }
    /// The same storage seen as x, y, z.
    KPqxVector3 &Buffer3() { return *reinterpret_cast<KPqxVector3 *>(mData); }

    KPqxVector4 &operator+=(double s);
    KPqxVector4 &operator-=(double s);
    KPqxVector4 &operator*=(double s);
    KPqxVector4 &operator/=(double s);
    KPqxVector4 &operator+=(const KPqxVector4 &v);
    KPqxVector4 &operator-=(const KPqxVector4 &v);
    KPqxVector4 &operator*=(const KPqxVector4 &v);
    KPqxVector4 &operator/=(const KPqxVector4 &v);
    KPqxVector4 operator+(double s) const { return KPqxVector4(*this) += s; }
    KPqxVector4 operator-(double s) const { return KPqxVector4(*this) -= s; }
    KPqxVector4 operator*(double s) const { return KPqxVector4(*this) *= s; }
    KPqxVector4 operator/(double s) const { return KPqxVector4(*this) /= s; }
    KPqxVector4 operator+(const KPqxVector4 &v) const { return KPqxVector4(*this) += v; }
    KPqxVector4 operator-(const KPqxVector4 &v) const { return KPqxVector4(*this) -= v; }
    KPqxVector4 operator*(const KPqxVector4 &v) const { return KPqxVector4(*this) *= v; }
    KPqxVector4 operator/(const KPqxVector4 &v) const { return KPqxVector4(*this) /= v; }
    KPqxVector4 operator-() const { return KPqxVector4(-mData[0], -mData[1], -mData[2], -mData[3]); }

    double DotProduct(const KPqxVector4 &v) const { return mData[0] * v[0] + mData[1] * v[1] + mData[2] * v[2]; }
    /// (y·z' − z·y', z·x' − x·z', x·y' − y·x', 1).
    KPqxVector4 CrossProduct(const KPqxVector4 &v) const;
    double Length() const;
    double SquareLength() const { return DotProduct(*this); }
    double Distance(const KPqxVector4 &v) const;
    /// x, y, z divided by their length; a zero length gives (0, 0, 0); w stays.
    void Normalize() { SetNormalized(*this); }
    /// The normalised x, y, z of the source, with this vector's own w.
    void SetNormalized(const KPqxVector4 &pSource);
    /// Equal when no one of x, y, z differs by more than 1e-6; w and differences that are not
    /// numbers do not count.
    bool operator==(const KPqxVector4 &v) const;
    bool operator!=(const KPqxVector4 &v) const { return !(*this == v); }
    /// x, y, z that are not numbers or beyond the largest double become 0; w stays.
    void ZeroNonFinite();
    /// The same clean-up under the name the geometry code uses.
    void ClearNonFinite() { ZeroNonFinite(); }
};

} // namespace pqxsdk_2012_0
