// The field-by-field copies between a NURBS object and a NURBS surface, the two attribute
// classes of the same kind of surface.
#include "geometryconversion/KPqxGeometryConverter.h"

#include "geometryconversion/KPqxSurfaceCopySteps.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxNurbsSurface.h"

#include <algorithm>

namespace pqxsdk_2012_0 {

namespace {

/// Periodic and closed stay; any other code becomes open.
int KPqxCopiedNurbsForm(int pForm)
{
    return pForm == KPqxNurb::ePeriodic || pForm == KPqxNurb::eClosed ? pForm : KPqxNurb::eOpen;
}

// The writers' two requests, under each class's own names.
bool KPqxFlipLinksOf(const KPqxNurb &pNurb) { return pNurb.GetApplyFlipLinks(); }
bool KPqxFlipUVOf(const KPqxNurb &pNurb) { return pNurb.GetApplyFlipUV(); }
bool KPqxFlipLinksOf(const KPqxNurbsSurface &pSurface) { return pSurface.GetRemapLinksOnWrite(); }
bool KPqxFlipUVOf(const KPqxNurbsSurface &pSurface) { return pSurface.GetSwapUVOnWrite(); }
void KPqxSetFlipFlags(KPqxNurb &pNurb, bool pLinks, bool pUV)
{
    pNurb.SetApplyFlipLinks(pLinks);
    pNurb.SetApplyFlipUV(pUV);
}
void KPqxSetFlipFlags(KPqxNurbsSurface &pSurface, bool pLinks, bool pUV)
{
    pSurface.SetRemapLinksOnWrite(pLinks);
    pSurface.SetSwapUVOnWrite(pUV);
}

/// The orders go first: the grid's knot vectors are sized from them. Knot vectors are copied
/// between blocks of their own sizes, so a source whose knots do not follow its counts is
/// never read or written past. A new NURBS object keeps its multiplicities of 1.
template <typename Target, typename Source>
void KPqxCopyNurbsFields(Target &pTarget, const Source &pSource)
{
    using EForm = typename Target::EForm;
    pTarget.SetOrder(pSource.GetUOrder(), pSource.GetVOrder());
    pTarget.InitControlPoints(pSource.GetUCount(), EForm(KPqxCopiedNurbsForm(pSource.GetUForm())), pSource.GetVCount(),
                              EForm(KPqxCopiedNurbsForm(pSource.GetVForm())));
    const int lPoints = std::min(pTarget.GetControlPointsCount(), pSource.GetControlPointsCount());
    if (lPoints > 0)
        std::copy_n(pSource.GetControlPoints(), lPoints, pTarget.GetControlPoints());
    KPqxCopyKnotVector(pTarget.GetUKnotVector(), pTarget.GetUKnotCount(), pSource.GetUKnotVector(),
                       pSource.GetUKnotCount());
    KPqxCopyKnotVector(pTarget.GetVKnotVector(), pTarget.GetVKnotCount(), pSource.GetVKnotVector(),
                       pSource.GetVKnotCount());
    pTarget.SetStep(pSource.GetUStep(), pSource.GetVStep());
    KPqxSetFlipFlags(pTarget, KPqxFlipLinksOf(pSource), KPqxFlipUVOf(pSource));
    KPqxCopyGeometryData(pTarget, pSource);
}

} // namespace

void KPqxGeometryConverter::CopyNurbsSurfaceToNurb(KPqxNurb &pTarget, const KPqxNurbsSurface &pSource)
{
    KPqxCopyNurbsFields(pTarget, pSource);
}

void KPqxGeometryConverter::CopyNurbToNurbsSurface(KPqxNurbsSurface &pTarget, const KPqxNurb &pSource)
{
    KPqxCopyNurbsFields(pTarget, pSource);
}

} // namespace pqxsdk_2012_0
