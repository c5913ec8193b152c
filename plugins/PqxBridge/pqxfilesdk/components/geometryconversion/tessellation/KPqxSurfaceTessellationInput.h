#pragma once
/// \file KPqxSurfaceTessellationInput.h
/// Checks a NURBS or a patch read from a file before a tessellator sees it, and prepares the
/// arrays the NURBS tessellator borrows. The tessellators trust their input; what they would
/// overflow, divide by or read past is refused here.

#include <vector>

namespace pqxsdk_2012_0 {

class KPqxNurb;
class KPqxPatch;

/// The largest step and the largest vertex grid a conversion makes.
constexpr int cKPqxMaxTessellationStep = 1024;
constexpr long long cKPqxMaxTessellationVertices = 1LL << 25;

/// The knots, weights and work buffer of one NURBS tessellation, owned here.
struct KPqxNurbsTessellationInput
{
    std::vector<double> mUKnots, mVKnots, mWeights, mWork;
    bool mUClosed = false, mVClosed = false;
};

/// False unless: orders 1 to 4; at least max(2, order) points a direction and exactly U × V
/// control points; steps 1 to 1024; knot vectors as long as the mode reads (a "Closed" direction
/// of orders 3 and 4, which holds fewer, is extended with the spacing of its last interval),
/// finite and nondecreasing, with at least one span; weights finite and above 0; at most 2^25
/// vertices.
bool KPqxPrepareNurbsTessellation(const KPqxNurb &pNurb, KPqxNurbsTessellationInput &outInput);
/// False unless: types 0 to 4; at least max(2, order) points a direction and exactly U × V
/// control points; steps 1 to 1024; at most 2^25 vertices.
bool KPqxCanTessellatePatch(const KPqxPatch &pPatch);

} // namespace pqxsdk_2012_0
