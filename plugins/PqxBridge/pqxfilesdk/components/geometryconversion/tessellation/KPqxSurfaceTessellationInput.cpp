// The checks in front of the tessellators, and the NURBS arrays they borrow.
#include "geometryconversion/tessellation/KPqxSurfaceTessellationInput.h"

#include "geometryconversion/tessellation/KPqxNurbsTessellator.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxPatch.h"

#include <cmath>
#include <cstdint>

namespace pqxsdk_2012_0 {

namespace {

// The lower limit keeps the samples per span above zero, as their number is a divisor; the upper
// one keeps stride × step small, at most 3 × 1024 for a patch.
bool KPqxStepFits(int pStep)
{
    return pStep >= 1 && pStep <= cKPqxMaxTessellationStep;
}

bool KPqxPointsFit(int pCount, int pOrder)
{
    // Two points are required even for order 1; order 4 needs four.
    return pCount >= (pOrder > 2 ? pOrder : 2);
}

bool KPqxGridFits(int64_t pUVertices, int64_t pVVertices)
{
    // Both factors are tested first so that two negative counts cannot pass as a positive product.
    // A grid of 5792 × 5792 fits, 5793 × 5793 does not.
    return pUVertices >= 1 && pVVertices >= 1 && pUVertices * pVVertices <= cKPqxMaxTessellationVertices;
}

/// The direction's knots as the tessellator reads them: N + k when open, N + 2k − 1 when
/// closed. A closed direction given fewer knots (the "Closed" form's N + k + 1) goes on with the
/// spacing of its last interval; any other shortfall is refused. False also for a knot that is
/// not finite or smaller than the one before.
bool KPqxDirectionKnots(const double *pKnots, int pHeld, int pCount, int pOrder, bool pClosed, bool pExtendable,
                        std::vector<double> &outKnots)
{
    // For 5 points of order 4 this is 9 knots when open and 12 when closed. A closed direction
    // holding 10 gets two more: after 5 and 6 come 7 and 8.
    const int lNeeded = pClosed ? pCount + 2 * pOrder - 1 : pCount + pOrder;
    if (!pKnots || pHeld < 2 || (pHeld < lNeeded && !pExtendable))
        return false;
    // Knots beyond the needed number are ignored and not checked.
    const int lCopied = pHeld < lNeeded ? pHeld : lNeeded;
    outKnots.assign(pKnots, pKnots + lCopied);
    const double lSpacing = outKnots[size_t(lCopied - 1)] - outKnots[size_t(lCopied - 2)];
    while (int(outKnots.size()) < lNeeded)
        outKnots.push_back(outKnots.back() + lSpacing);
    // The check runs after the extension, so it also catches appended knots that overflow to
    // infinity. Finiteness is tested first because a NaN would slip through the order comparison.
    for (size_t i = 0; i < outKnots.size(); ++i)
        if (!std::isfinite(outKnots[i]) || (i > 0 && outKnots[i] < outKnots[i - 1]))
            return false;
    return true;
}

// No span gives 0, which KPqxGridFits refuses. Two spans at step 4 give 9 vertices when open and 8
// when closed.
int64_t KPqxNurbsVertices(const std::vector<double> &pKnots, int pOrder, int pStep, bool pClosed)
{
    const int64_t lSpans = KPqxNurbsTessellator::CountSpans(pKnots.data(), int(pKnots.size()), pOrder);
    return lSpans < 1 ? 0 : lSpans * pStep + (pClosed ? 0 : 1);
}

} // namespace

// A false result can leave outInput partly filled, so its contents count only after true.
bool KPqxPrepareNurbsTessellation(const KPqxNurb &pNurb, KPqxNurbsTessellationInput &outInput)
{
    const int lNU = pNurb.GetUCount(), lNV = pNurb.GetVCount();
    const int lKU = pNurb.GetUOrder(), lKV = pNurb.GetVOrder();
    if (lKU < 1 || lKU > 4 || lKV < 1 || lKV > 4 || !KPqxPointsFit(lNU, lKU) || !KPqxPointsFit(lNV, lKV))
        return false;
    if (!KPqxStepFits(pNurb.GetUStep()) || !KPqxStepFits(pNurb.GetVStep()))
        return false;
    const KPqxVector4 *lPoints = pNurb.GetControlPoints();
    // The weight loop below reads U × V points, so this comparison bounds it; the product is
    // formed in 64 bits because two int counts could overflow.
    if (!lPoints || int64_t(pNurb.GetControlPointsCount()) != int64_t(lNU) * lNV)
        return false;
    // Any form but eOpen is closed, yet only eClosed may have its knots extended.
    outInput.mUClosed = pNurb.GetUForm() != KPqxNurb::eOpen;
    outInput.mVClosed = pNurb.GetVForm() != KPqxNurb::eOpen;
    if (!KPqxDirectionKnots(pNurb.GetUKnotVector(), pNurb.GetUKnotCount(), lNU, lKU, outInput.mUClosed,
                            pNurb.GetUForm() == KPqxNurb::eClosed, outInput.mUKnots) ||
        !KPqxDirectionKnots(pNurb.GetVKnotVector(), pNurb.GetVKnotCount(), lNV, lKV, outInput.mVClosed,
                            pNurb.GetVForm() == KPqxNurb::eClosed, outInput.mVKnots))
        return false;
    // Spans are counted only on knots already found finite and nondecreasing.
    if (!KPqxGridFits(KPqxNurbsVertices(outInput.mUKnots, lKU, pNurb.GetUStep(), outInput.mUClosed),
                      KPqxNurbsVertices(outInput.mVKnots, lKV, pNurb.GetVStep(), outInput.mVClosed)))
        return false;
    const size_t lCount = size_t(lNU) * size_t(lNV);
    outInput.mWeights.resize(lCount);
    for (size_t i = 0; i < lCount; ++i) {
        // The fourth component is the weight. Positive weights keep the weighted sum that a
        // rational point is divided by from cancelling out.
        const double w = lPoints[i][3];
        if (!std::isfinite(w) || !(w > 0.0))
            return false;
        outInput.mWeights[i] = w;
    }
    // Three zeroed doubles per control point, reset even when the input is reused.
    outInput.mWork.assign(lCount * 3, 0.0);
    return true;
}

bool KPqxCanTessellatePatch(const KPqxPatch &pPatch)
{
    // Order and stride of the five types.
    static const int cOrders[5] = {4, 3, 4, 4, 2};
    static const int cStrides[5] = {3, 2, 1, 1, 1};
    const int lTypes[2] = {pPatch.GetPatchUType(), pPatch.GetPatchVType()};
    const int lCounts[2] = {pPatch.GetUCount(), pPatch.GetVCount()};
    const int lSteps[2] = {pPatch.GetUStep(), pPatch.GetVStep()};
    const bool lClosed[2] = {pPatch.GetUClosed(), pPatch.GetVClosed()};
    int64_t lVertices[2];
    for (int d = 0; d < 2; ++d) {
        if (lTypes[d] < 0 || lTypes[d] > 4 || !KPqxStepFits(lSteps[d]))
            return false;
        const int k = cOrders[lTypes[d]], s = cStrides[lTypes[d]];
        if (!KPqxPointsFit(lCounts[d], k))
            return false;
        // Points that do not fill another stride are left over: 8 points of type 0 give 4 / 3 = 1
        // and so 2 open spans, which use 7 points. With stride 1, a closed direction gets one span
        // per point.
        const int64_t lWhole = (lCounts[d] - k) / s;
        const int64_t lSpans = lClosed[d] ? k + lWhole : lWhole + 1;
        // Two open spans of stride 3 at step 4 give 3 × 4 × 2 + 1 = 25 vertices.
        lVertices[d] = int64_t(s) * lSteps[d] * lSpans + (lClosed[d] ? 0 : 1);
    }
    // The count comparison comes before the grid test: it ties U × V to an int, which keeps the
    // vertex product well within 64 bits.
    return pPatch.GetControlPoints() &&
           int64_t(pPatch.GetControlPointsCount()) == int64_t(lCounts[0]) * lCounts[1] &&
           KPqxGridFits(lVertices[0], lVertices[1]);
}

} // namespace pqxsdk_2012_0
