#pragma once
/// \file KPqxNurbsKnots.h
/// What NURBS curves and surfaces share: the knot and span counts by form, the weight test and
/// the knot blocks in SDK memory.

#include "core/math/KPqxVector.h"

namespace pqxsdk_2012_0 {

/// The form of one NURBS direction, whatever number its class gives it.
enum class EPqxNurbsForm
{
    eOpen,
    eClosed,
    ePeriodic
};

/// The numbering of NURBS surfaces and the NURBS object: 0 periodic, 1 closed, any other value
/// open.
EPqxNurbsForm KPqxNurbsFormOfSurfaceNumber(int pForm);

/// N + k (open), N + k + 1 (closed), N + 2k - 1 (periodic); never below 0.
int KPqxNurbsKnotCount(int pPointCount, int pOrder, EPqxNurbsForm pForm);
/// N - k + 1 (open), N - k + 2 (closed), N (periodic); -1 without control points.
int KPqxNurbsSpanCount(int pPointCount, int pOrder, EPqxNurbsForm pForm);
/// Some weight differs from 1 by more than 1e-6, or is not a number.
bool KPqxHasRationalWeights(const KPqxVector4 *pPoints, int pCount);

/// A knot block of doubles in SDK memory, with the count it was allocated for.
class KPqxKnotBlock
{
public:
    KPqxKnotBlock() = default;
    KPqxKnotBlock(const KPqxKnotBlock &) = delete;
    KPqxKnotBlock &operator=(const KPqxKnotBlock &) = delete;
    ~KPqxKnotBlock() { Free(); }

    /// A new block of the count, all 0; none for a count below 1 or without memory.
    void Allocate(int pCount);
    /// Keeps the knots that fit, new ones 0; nothing without a block.
    void Resize(int pCount);
    void Free();
    /// The other's knots, as many as both blocks hold.
    void CopyFrom(const KPqxKnotBlock &pOther);

    double *Get() const { return mKnots; }
    /// 0 without a block.
    int GetCount() const { return mCount; }

private:
    double *mKnots = nullptr;
    int mCount = 0;
};

} // namespace pqxsdk_2012_0
