// Copies of NURBS and NURBS surfaces with U and V exchanged.
#include "geometryconversion/KPqxGeometryConverter.h"

#include "scene/KPqxNurb.h"
#include "scene/KPqxNurbsSurface.h"

#include <algorithm>
#include <vector>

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
    auto lCopyKnots = [](double *pTo, int pToCount, const double *pFrom, int pFromCount) {
        if (pTo && pFrom)
            std::copy_n(pFrom, std::min(pToCount, pFromCount), pTo);
    };
    lCopyKnots(pCopy.GetUKnotVector(), pCopy.GetUKnotCount(), pSource.GetVKnotVector(), pSource.GetVKnotCount());
    lCopyKnots(pCopy.GetVKnotVector(), pCopy.GetVKnotCount(), pSource.GetUKnotVector(), pSource.GetUKnotCount());
}

template <typename Surface>
Surface *KPqxCopySurface(KPqxSdkManager *pManager, const Surface &pSource)
{
    Surface *lCopy = pManager ? Surface::Create(pManager, pSource.GetName()) : nullptr;
    if (lCopy)
        lCopy->Copy(pSource);
    return lCopy;
}

} // namespace

KPqxNurb *KPqxGeometryConverter::CopyNurbFlipped(const KPqxNurb &pSource, bool pFlipUV, bool)
{
    KPqxNurb *lCopy = KPqxCopySurface(mManager, pSource);
    if (!lCopy || !pFlipUV)
        return lCopy;
    KPqxFlipSurfaceGrid(*lCopy, pSource);
    const int lUCount = pSource.GetUCount(), lVCount = pSource.GetVCount();
    if (lCopy->GetUMultiplicityVector() && pSource.GetVMultiplicityVector())
        std::copy_n(pSource.GetVMultiplicityVector(), std::min(lCopy->GetUCount(), lVCount), lCopy->GetUMultiplicityVector());
    if (lCopy->GetVMultiplicityVector() && pSource.GetUMultiplicityVector())
        std::copy_n(pSource.GetUMultiplicityVector(), std::min(lCopy->GetVCount(), lUCount), lCopy->GetVMultiplicityVector());
    return lCopy;
}

KPqxNurbsSurface *KPqxGeometryConverter::CopyNurbsSurfaceFlipped(const KPqxNurbsSurface &pSource, bool pFlipUV, bool)
{
    KPqxNurbsSurface *lCopy = KPqxCopySurface(mManager, pSource);
    if (lCopy && pFlipUV)
        KPqxFlipSurfaceGrid(*lCopy, pSource);
    return lCopy;
}

} // namespace pqxsdk_2012_0
