// Copies of NURBS and NURBS surfaces with U and V exchanged and their skin links remapped.
#include "geometryconversion/KPqxGeometryConverter.h"

#include "geometryconversion/KPqxSurfaceCopySteps.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxNurbsCurve.h"
#include "scene/KPqxNurbsSurface.h"

#include <algorithm>
#include <utility>

namespace pqxsdk_2012_0 {

namespace {

/// Exchanges U and V of the copy, taken from the source: orders, counts, steps, forms and
/// knots, and the grid transposed (point u + U count × v moves to v + V count × u).
template <typename Surface>
void KPqxFlipSurfaceGrid(Surface &pCopy, const Surface &pSource)
{
    const int lUCount = pSource.GetUCount(), lVCount = pSource.GetVCount();
    pCopy.SetOrder(pSource.GetVOrder(), pSource.GetUOrder());
    pCopy.InitControlPoints(lVCount, pSource.GetVForm(), lUCount, pSource.GetUForm());
    pCopy.SetStep(pSource.GetVStep(), pSource.GetUStep());
    const KPqxVector4 *lFrom = pSource.GetControlPoints();
    if (lFrom && pCopy.GetControlPointsCount() >= lUCount * lVCount && pSource.GetControlPointsCount() >= lUCount * lVCount)
        for (int v = 0; v < lVCount; ++v)
            for (int u = 0; u < lUCount; ++u)
                pCopy.SetControlPointAt(lFrom[u + lUCount * v], v + lVCount * u);
    KPqxCopyKnotVector(pCopy.GetUKnotVector(), pCopy.GetUKnotCount(), pSource.GetVKnotVector(), pSource.GetVKnotCount());
    KPqxCopyKnotVector(pCopy.GetVKnotVector(), pCopy.GetVKnotCount(), pSource.GetUKnotVector(), pSource.GetUKnotCount());
}

/// A copy of the source through the object's own copy (grid, knots, flags, layers and clones
/// of the deformers), then the requested exchange and remap. Target shapes are put in the
/// order of the copy's grid whenever either request is made.
template <typename Surface>
Surface *KPqxFlippedCopy(KPqxSdkManager *pManager, const Surface &pSource, bool pFlipUV, bool pFlipLinks)
{
    Surface *lCopy = pManager ? Surface::Create(pManager, "") : nullptr;
    if (!lCopy)
        return nullptr;
    lCopy->Copy(pSource);
    if (!pFlipUV && !pFlipLinks)
        return lCopy;
    const int lUCount = lCopy->GetUCount(), lVCount = lCopy->GetVCount();
    if (pFlipUV)
        KPqxFlipSurfaceGrid(*lCopy, pSource);
    if (pFlipLinks)
        KPqxRemapSkinLinks(*lCopy, lUCount, lVCount);
    KPqxTransposeTargetShapes(*lCopy, lCopy->GetUCount(), lCopy->GetVCount());
    return lCopy;
}

} // namespace

KPqxNurb *KPqxGeometryConverter::CopyNurbFlipped(const KPqxNurb &pSource, bool pFlipUV, bool pFlipLinks)
{
    KPqxNurb *lCopy = KPqxFlippedCopy(mManager, pSource, pFlipUV, pFlipLinks);
    if (!lCopy || !pFlipUV)
        return lCopy;
    const int lUCount = pSource.GetUCount(), lVCount = pSource.GetVCount();
    if (lCopy->GetUMultiplicityVector() && pSource.GetVMultiplicityVector())
        std::copy_n(pSource.GetVMultiplicityVector(), std::min(lCopy->GetUCount(), lVCount), lCopy->GetUMultiplicityVector());
    if (lCopy->GetVMultiplicityVector() && pSource.GetUMultiplicityVector())
        std::copy_n(pSource.GetUMultiplicityVector(), std::min(lCopy->GetVCount(), lUCount), lCopy->GetVMultiplicityVector());
    return lCopy;
}

KPqxNurbsSurface *KPqxGeometryConverter::CopyNurbsSurfaceFlipped(const KPqxNurbsSurface &pSource, bool pFlipUV,
                                                                  bool pFlipLinks)
{
    KPqxNurbsSurface *lCopy = KPqxFlippedCopy(mManager, pSource, pFlipUV, pFlipLinks);
    if (!lCopy)
        return nullptr;
    lCopy->SetName(pSource.GetName());
    // Curves drawn on the surface in its own parameters (dimension 2) follow the exchange.
    for (int n = 0; (pFlipUV || pFlipLinks) && n < lCopy->GetCurveNodeCount(); ++n) {
        const KPqxNode *lNode = lCopy->GetCurveNode(n);
        KPqxNurbsCurve *lCurve = lNode ? lNode->GetNurbsCurve() : nullptr;
        KPqxVector4 *lPoint = lCurve && lCurve->GetDimension() == 2 ? lCurve->GetControlPoints() : nullptr;
        for (int i = 0; lPoint && i < lCurve->GetControlPointsCount(); ++i)
            std::swap(lPoint[i][0], lPoint[i][1]);
    }
    // The copy sits beside the source on its first node, where the writers look for it.
    if (KPqxNode *lFirst = pSource.GetNode(0))
        lCopy->RootProperty.ConnectDstObject(lFirst);
    return lCopy;
}

} // namespace pqxsdk_2012_0
