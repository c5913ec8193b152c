#pragma once
/// \file KPqxNurbsTessellator.h
/// Evaluates a rational B-spline surface (weighted control points and one knot vector per
/// direction) into the patch tessellator's vertex grid.

#include "geometryconversion/tessellation/KPqxPatchTessellator.h"

namespace pqxsdk_2012_0 {

/// Spans are the knot intervals longer than 1e-8, each sampled step times (once more at the end
/// of an open direction); basis values come from the Cox–de Boor recursion. A direction holds
/// N + k knots when open and N + 2k − 1 when closed; orders 1 to 4. The knots, the weights (one
/// per control point, positive) and a work buffer of 3 doubles per control point are borrowed
/// through `SetArray`. The weights are read when the tables are built.
class KPqxNurbsTessellator : public KPqxPatchTessellator
{
public:
    /// Allocated with the SDK allocator; released with `KPqxPatchTessellator::Destroy`.
    static KPqxNurbsTessellator *CreateForOrders(int pUOrder, int pVOrder);
    /// Orders 4.
    static KPqxNurbsTessellator *CreateNurbs();

    ~KPqxNurbsTessellator() override;
    int GetUVertexCount() override;
    int GetVVertexCount() override;
    /// Kinds: 0 weights, 1 U knots, 2 V knots (both set the rebuild mark), 3 and 4 kept
    /// unread, 5 work buffer; any other is ignored. Every kind clears both vertex counts.
    void SetArray(int pKind, double *pArray) override;
    void BuildUSamples() override;
    void BuildVSamples() override;
    void BuildProducts() override;
    void BuildUDerivativeProducts() override;
    void BuildVDerivativeProducts() override;
    void BuildWeightFunction() override;
    void Evaluate() override;
    void BuildWeightTable(KPqxWeightTable *pTable) override;

    /// Intervals c from k − 1 to L − k − 1 longer than 1e-8.
    static int CountSpans(const double *pKnots, int pKnotCount, int pOrder);
    static double BasisValue(double x, int i, int pOrder, const double *pKnots);
    static double BasisDerivative(double x, int i, int pOrder, const double *pKnots);
    /// The weight of control point (column, row).
    double GetWeight(int pColumn, int pRow) const;

protected:
    KPqxNurbsTessellator() = default;
    bool TablesReady() const override;

private:
    struct Knots
    {
        const double *mKnots = nullptr;
        // Per sample: the window start and four basis values and derivatives.
        int *mStarts = nullptr;
        double *mValues = nullptr;
        double *mDerivatives = nullptr;
        int mSamples = 0;
    };
    static int KnotCount(const Direction &pDirection);
    int NurbsVertexCount(Direction &pDirection, const Knots &pKnots);
    void BuildSamples(Direction &pDirection, Knots &pKnots);
    static void FreeKnotSamples(Knots &pKnots);
    /// The 16 products of vertex (column, row) with the U and V derivative ones.
    void Products(int pColumn, int pRow, double r[16], double ru[16], double rv[16]) const;
    void Window(int pColumn, int pRow, int outWindow[16]) const;

    Knots mUKnots, mVKnots;
    const double *mWeights = nullptr;
    double *mWork = nullptr;
    const double *mUnused[2] = {};
    // W, ∂W/∂u and ∂W/∂v per output vertex.
    double *mWeightFunction = nullptr;
};

} // namespace pqxsdk_2012_0
