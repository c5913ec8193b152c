// Kind changes between NURBS objects, NURBS surfaces and patches that keep the shape's control
// points instead of tessellating it.
#include "geometryconversion/KPqxGeometryConverter.h"

#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElement.h"
#include "geometryconversion/KPqxSurfaceCopySteps.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxNurbsKnots.h"
#include "scene/KPqxNurbsSurface.h"
#include "scene/KPqxPatch.h"

#include <algorithm>
#include <optional>

namespace pqxsdk_2012_0 {

KPqxNurb *KPqxGeometryConverter::NurbsSurfaceToNurb(const KPqxNurbsSurface &pSurface)
{
    KPqxNurb *lNurb = mManager ? KPqxNurb::Create(mManager, pSurface.GetName()) : nullptr;
    if (!lNurb)
        return nullptr;
    // A surface whose normals are flipped already has the NURBS object's orientation; any
    // other one is taken with U and V exchanged.
    if (pSurface.GetFlipNormals()) {
        CopyNurbsSurfaceToNurb(*lNurb, pSurface);
    } else {
        KPqxNurbsSurface *lFlipped = CopyNurbsSurfaceFlipped(pSurface, true, true);
        if (!lFlipped) {
            lNurb->Destroy();
            return nullptr;
        }
        CopyNurbsSurfaceToNurb(*lNurb, *lFlipped);
        lFlipped->Destroy(false);
    }
    KPqxVector4 *lPoint = lNurb->GetControlPoints();
    for (int i = 0; lPoint && i < lNurb->GetControlPointsCount(); ++i)
        lPoint[i][3] = 1.0;
    return lNurb;
}

KPqxNurbsSurface *KPqxGeometryConverter::NurbToNurbsSurface(const KPqxNurb &pNurb)
{
    KPqxNurbsSurface *lSurface = mManager ? KPqxNurbsSurface::Create(mManager, pNurb.GetName()) : nullptr;
    if (!lSurface)
        return nullptr;
    KPqxNurb *lFlipped = CopyNurbFlipped(pNurb, true, true);
    if (!lFlipped) {
        lSurface->Destroy();
        return nullptr;
    }
    CopyNurbToNurbsSurface(*lSurface, *lFlipped);
    lFlipped->Destroy(false);
    return lSurface;
}

namespace {

/// How one patch direction becomes a NURBS direction.
struct KPqxPatchDirection
{
    int mOrder;
    int mForm;
    KPqxPatch::EPatchType mType;
};

/// Order 4 for Bezier and B-spline directions, 2 for linear ones; open unless closed, and then
/// open (Bezier), periodic (B-spline) or closed (linear). Nothing for the other types.
std::optional<KPqxPatchDirection> KPqxNurbsDirectionOf(KPqxPatch::EPatchType pType, bool pClosed)
{
    switch (pType) {
    case KPqxPatch::eBezier:
        return KPqxPatchDirection{4, KPqxNurb::eOpen, pType};
    case KPqxPatch::eBSpline:
        return KPqxPatchDirection{4, pClosed ? KPqxNurb::ePeriodic : KPqxNurb::eOpen, pType};
    case KPqxPatch::eLinear:
        return KPqxPatchDirection{2, pClosed ? KPqxNurb::eClosed : KPqxNurb::eOpen, pType};
    default:
        return std::nullopt;
    }
}

/// The knot count of the direction by the knot-count rule.
int KPqxPatchKnotCount(const KPqxPatchDirection &pDirection, int pCount)
{
    return KPqxNurbsKnotCount(pCount, pDirection.mOrder, KPqxNurbsFormOfSurfaceNumber(pDirection.mForm));
}

/// Whether the direction's knot fill gives exactly its knot count: a Bezier direction needs 3s
/// + 1 points (count + 4 = 3s + 5 knots), a linear one at least 4 knots (two points open, one
/// closed). B-spline directions take any count.
bool KPqxPatchKnotsFit(const KPqxPatchDirection &pDirection, int pCount)
{
    switch (pDirection.mType) {
    case KPqxPatch::eBezier:
        return pCount >= 1 && pCount % 3 == 1;
    case KPqxPatch::eLinear:
        return KPqxPatchKnotCount(pDirection, pCount) >= 4;
    default:
        return true;
    }
}

/// B-spline: 0, 1, ..., K - 1. Linear: 0, 0, 1, ..., K - 4, then K - 3 twice. Bezier of K =
/// 3s + 5 knots: 0, then each of 0 to s three times, then s again.
void KPqxFillPatchKnots(double *pKnots, int pCount, KPqxPatch::EPatchType pType)
{
    if (!pKnots)
        return;
    for (int i = 0; i < pCount; ++i) {
        switch (pType) {
        case KPqxPatch::eBezier:
            pKnots[i] = i == 0 ? 0.0 : i == pCount - 1 ? (pCount - 5) / 3 : (i - 1) / 3;
            break;
        case KPqxPatch::eLinear:
            pKnots[i] = i == 0 ? 0.0 : std::min(i - 1, pCount - 3);
            break;
        default:
            pKnots[i] = i;
            break;
        }
    }
}

/// Target-shape points and normals whose weight is not above 0 get weight 1.
void KPqxFixShapeWeights(const KPqxGeometry &pGeometry)
{
    KPqxForEachTargetShape(pGeometry, [](KPqxShape &pShape) {
        KPqxVector4 *lPoint = pShape.GetControlPoints();
        for (int i = 0; lPoint && i < pShape.GetControlPointsCount(); ++i)
            if (!(lPoint[i][3] > 0.0))
                lPoint[i][3] = 1.0;
        for (int l = 0; l < pShape.GetLayerCount(); ++l) {
            const KPqxLayer *lLayer = pShape.GetLayer(l);
            KPqxLayerElement *lNormals = lLayer ? lLayer->GetNormals() : nullptr;
            KPqxLayerElementArray *lDirect = lNormals ? &lNormals->GetDirectArray() : nullptr;
            for (int i = 0; lDirect && i < lDirect->GetCount(); ++i) {
                KPqxVector4 lNormal;
                lDirect->GetAt(i, &lNormal, ePqxDouble4);
                if (!(lNormal[3] > 0.0)) {
                    lNormal[3] = 1.0;
                    lDirect->SetAt(i, &lNormal, ePqxDouble4);
                }
            }
        }
    });
}

/// A NURBS object or surface with the patch's control points (weights 1), its deformers,
/// blend shapes, layers and pivot; null, with nothing made, for a direction of another type or
/// one whose knots the fill cannot give.
template <typename Surface>
Surface *KPqxSurfaceFromPatch(KPqxSdkManager *pManager, const KPqxPatch &pPatch)
{
    const auto lU = KPqxNurbsDirectionOf(pPatch.GetPatchUType(), pPatch.GetUClosed());
    const auto lV = KPqxNurbsDirectionOf(pPatch.GetPatchVType(), pPatch.GetVClosed());
    if (!lU || !lV || !KPqxPatchKnotsFit(*lU, pPatch.GetUCount()) || !KPqxPatchKnotsFit(*lV, pPatch.GetVCount()))
        return nullptr;
    Surface *lSurface = pManager ? Surface::Create(pManager, "") : nullptr;
    if (!lSurface)
        return nullptr;
    KPqxCopyGeometryData(*lSurface, pPatch);
    using EForm = typename Surface::EForm;
    lSurface->SetOrder(lU->mOrder, lV->mOrder);
    lSurface->InitControlPoints(pPatch.GetUCount(), EForm(lU->mForm), pPatch.GetVCount(), EForm(lV->mForm));
    lSurface->SetStep(pPatch.GetUStep(), pPatch.GetVStep());
    KPqxFillPatchKnots(lSurface->GetUKnotVector(), lSurface->GetUKnotCount(), lU->mType);
    KPqxFillPatchKnots(lSurface->GetVKnotVector(), lSurface->GetVKnotCount(), lV->mType);
    const int lPoints = std::min(lSurface->GetControlPointsCount(), pPatch.GetControlPointsCount());
    KPqxVector4 *lPoint = lSurface->GetControlPoints();
    for (int i = 0; i < lPoints; ++i) {
        lPoint[i] = pPatch.GetControlPoints()[i];
        lPoint[i][3] = 1.0;
    }
    KPqxFixShapeWeights(*lSurface);
    return lSurface;
}

} // namespace

KPqxNurb *KPqxGeometryConverter::PatchToNurb(const KPqxPatch &pPatch)
{
    return KPqxSurfaceFromPatch<KPqxNurb>(mManager, pPatch);
}

KPqxNurbsSurface *KPqxGeometryConverter::PatchToNurbsSurface(const KPqxPatch &pPatch)
{
    return KPqxSurfaceFromPatch<KPqxNurbsSurface>(mManager, pPatch);
}

} // namespace pqxsdk_2012_0
