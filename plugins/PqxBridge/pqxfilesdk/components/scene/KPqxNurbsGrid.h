#pragma once
/// \file KPqxNurbsGrid.h
/// What NURBS surfaces and NURBS objects hold alike: per direction an order, a control-point
/// count, a display step, a form in the surface numbering and a knot vector.

#include "scene/KPqxNurbsKnots.h"

namespace pqxsdk_2012_0 {

class KPqxGeometryBase;

struct KPqxNurbsGrid
{
    /// The surface numbering: 0 periodic, 1 closed, 2 open.
    static constexpr int cOpenForm = 2;

    int mUOrder = 0, mVOrder = 0;
    int mUCount = 0, mVCount = 0;
    int mUStep = 0, mVStep = 0;
    int mUForm = cOpenForm, mVForm = cOpenForm;
    KPqxKnotBlock mUKnots, mVKnots;

    /// From the count, order and form; 0 for a negative order.
    int UKnotCount() const;
    int VKnotCount() const;
    /// -1 for a geometry without control points.
    int USpanCount(const KPqxGeometryBase &pGeometry) const;
    int VSpanCount(const KPqxGeometryBase &pGeometry) const;

    /// Stores the orders and resizes knot vectors that exist to the new knot counts (kept
    /// knots, new ones 0).
    void SetOrder(int pUOrder, int pVOrder);
    /// Makes room in the geometry for the grid and new knot vectors of the knot counts, all 0;
    /// a negative count or order, or a grid beyond the int range, leaves no control points,
    /// counts 0 and no knot vectors. True when the grid was made.
    bool Init(KPqxGeometryBase &pGeometry, int pUCount, int pUForm, int pVCount, int pVForm);
    /// Frees the knot vectors; orders, counts and steps 0, both forms open.
    void Reset();
    /// The other's orders and steps, then `Init` with its counts and forms and a copy of its
    /// knots; true when the grid was made.
    bool CopyFrom(KPqxGeometryBase &pGeometry, const KPqxNurbsGrid &pOther);
};

} // namespace pqxsdk_2012_0
