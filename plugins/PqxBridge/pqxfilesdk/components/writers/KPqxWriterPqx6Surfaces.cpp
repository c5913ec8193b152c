// The version-6 writer's fields of NURBS, NURBS surfaces, patches, NURBS curves, trimmed
// surfaces and their boundaries, each followed or led by the geometry tail.
#include "writers/KPqxWriterPqx6.h"

#include "core/math/KPqxAffineMatrix.h"
#include "fileio/KPqxFile.h"
#include "geometryconversion/KPqxGeometryConverter.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxNurbsCurve.h"
#include "scene/KPqxNurbsSurface.h"
#include "scene/KPqxPatch.h"
#include "scene/KPqxTrimNurbsSurface.h"
#include "writers/KPqxWriterPqx7.h"

#include <cmath>
#include <initializer_list>
#include <tuple>

namespace pqxsdk_2012_0 {

namespace {

/// The form of a NURBS or a NURBS surface side: 0 periodic, 1 closed, others open.
const char *Pqx6SurfaceFormName(int pForm)
{
    // WriteNurbsCurve does not use this mapping; it tests the curve's own form constants instead.
    return pForm == 0 ? "Periodic" : pForm == 1 ? "Closed" : "Open";
}

// Writes one field holding the integers in list order. Callers turn flags into 0 or 1 themselves.
void Pqx6IntsField(KPqxFile &pFile, const char *pName, std::initializer_list<int> pValues)
{
    pFile.FieldWriteBegin(pName);
    for (int lValue : pValues)
        pFile.FieldWriteInt(lValue);
    pFile.FieldWriteEnd();
}

// Writes one field holding the array's values. A null array or a count of 0 still gives the field,
// only without values.
void Pqx6DoublesField(KPqxFile &pFile, const char *pName, const double *pValues, int pCount)
{
    pFile.FieldWriteBegin(pName);
    for (int i = 0; pValues && i < pCount; ++i)
        pFile.FieldWriteDouble(pValues[i]);
    pFile.FieldWriteEnd();
}

/// "Points": x, y, z of each control point through the pivot, and its stored weight when asked.
void Pqx6PointsField(KPqxFile &pFile, const KPqxGeometry &pGeometry, bool pWithWeight)
{
    const KPqxAffineMatrix lPivot = KPqxWriterPqx7::GetPivotOf(&pGeometry);
    const KPqxVector4 *lPoints = pGeometry.GetControlPoints();
    pFile.FieldWriteBegin("Points");
    for (int i = 0; lPoints && i < pGeometry.GetControlPointsCount(); ++i) {
        // The pivot is applied to the position only. The weight below is read from the
        // untransformed point, so the pivot cannot change it. Two points give 8 numbers with
        // weights and 6 without.
        const KPqxVector4 lPoint = lPivot.MultT(lPoints[i]);
        for (int k = 0; k < 3; ++k)
            pFile.FieldWriteDouble(lPoint.GetAt(k));
        if (pWithWeight)
            pFile.FieldWriteDouble(lPoints[i].GetAt(3));
    }
    pFile.FieldWriteEnd();
}

/// The fields both NURBS kinds share, from the display settings to the points.
template <typename Surface>
void Pqx6SurfaceGrid(KPqxFile &pFile, const Surface &pSurface, const char *pOrderName)
{
    // The U and V steps are stored twice, here after the display mode and again under "Step".
    Pqx6IntsField(pFile, "SurfaceDisplay", {pSurface.GetSurfaceDisplayMode(), pSurface.GetUStep(), pSurface.GetVStep()});
    Pqx6IntsField(pFile, pOrderName, {pSurface.GetUOrder(), pSurface.GetVOrder()});
    Pqx6IntsField(pFile, "Dimensions", {pSurface.GetUCount(), pSurface.GetVCount()});
    Pqx6IntsField(pFile, "Step", {pSurface.GetUStep(), pSurface.GetVStep()});
    pFile.FieldWriteBegin("Form");
    pFile.FieldWriteString(Pqx6SurfaceFormName(pSurface.GetUForm()));
    pFile.FieldWriteString(Pqx6SurfaceFormName(pSurface.GetVForm()));
    pFile.FieldWriteEnd();
    Pqx6PointsField(pFile, pSurface, true);
}

/// Ends the flipped copy a surface is written from, if one was made.
template <typename Surface>
struct Pqx6FlippedCopy
{
    // Null while the caller's own object is written; the destructor then does nothing. Otherwise
    // the copy is destroyed on every way out of the writing method, including the early return for
    // a surface without points.
    Surface *mCopy = nullptr;
    ~Pqx6FlippedCopy()
    {
        if (mCopy)
            mCopy->Destroy();
    }
};

} // namespace

// Writes the NURBS, or a temporary flipped copy when either flip flag is set, and ends with the
// geometry tail, whose result it returns. Without control points it writes nothing and still
// answers true.
bool KPqxWriterPqx6::WriteNurb(KPqxNurb *pNurb)
{
    Pqx6FlippedCopy<KPqxNurb> lFlipped;
    if (pNurb->GetApplyFlipUV() || pNurb->GetApplyFlipLinks())
        lFlipped.mCopy =
            KPqxGeometryConverter(mManager).CopyNurbFlipped(*pNurb, pNurb->GetApplyFlipUV(), pNurb->GetApplyFlipLinks());
    // Everything below reads this reference, never pNurb, so that grid, knots and tail all
    // describe the same orientation. It is the original when no copy was made.
    KPqxNurb &lWritten = lFlipped.mCopy ? *lFlipped.mCopy : *pNurb;
    if (lWritten.GetControlPointsCount() <= 0)
        return true;
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteIntField("NurbVersion", 200);
    Pqx6SurfaceGrid(lFile, lWritten, "NurbOrder");
    // Both tuples must deduce to one type for the list to compile. Each direction has as many
    // multiplicities as control points: a 4 by 6 grid gives 4 values for U and 6 for V. A null
    // vector leaves its field empty.
    for (const auto &[lName, lValues, lCount] :
         {std::tuple{"MultiplicityU", lWritten.GetUMultiplicityVector(), lWritten.GetUCount()},
          std::tuple{"MultiplicityV", lWritten.GetVMultiplicityVector(), lWritten.GetVCount()}}) {
        lFile.FieldWriteBegin(lName);
        for (int i = 0; lValues && i < lCount; ++i)
            lFile.FieldWriteInt(lValues[i]);
        lFile.FieldWriteEnd();
    }
    Pqx6DoublesField(lFile, "KnotVectorU", lWritten.GetUKnotVector(), lWritten.GetUKnotCount());
    Pqx6DoublesField(lFile, "KnotVectorV", lWritten.GetVKnotVector(), lWritten.GetVKnotCount());
    return WriteGeometry(&lWritten);
}

// Works as WriteNurb does, flipped copy included, but leads with the type name, has no
// multiplicity fields and puts the normal flag after the geometry tail.
bool KPqxWriterPqx6::WriteNurbsSurface(KPqxNurbsSurface *pSurface)
{
    Pqx6FlippedCopy<KPqxNurbsSurface> lFlipped;
    if (pSurface->GetSwapUVOnWrite() || pSurface->GetRemapLinksOnWrite())
        lFlipped.mCopy = KPqxGeometryConverter(mManager).CopyNurbsSurfaceFlipped(
            *pSurface, pSurface->GetSwapUVOnWrite(), pSurface->GetRemapLinksOnWrite());
    KPqxNurbsSurface &lWritten = lFlipped.mCopy ? *lFlipped.mCopy : *pSurface;
    if (lWritten.GetControlPointsCount() <= 0)
        return true;
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteStringField("Type", "NurbsSurface");
    lFile.FieldWriteIntField("NurbsSurfaceVersion", 100);
    Pqx6SurfaceGrid(lFile, lWritten, "NurbsSurfaceOrder");
    Pqx6DoublesField(lFile, "KnotVectorU", lWritten.GetUKnotVector(), lWritten.GetUKnotCount());
    Pqx6DoublesField(lFile, "KnotVectorV", lWritten.GetVKnotVector(), lWritten.GetVKnotCount());
    // The tail's result is held back because "FlipNormals" has to follow the tail, and it is
    // written whatever the tail answered.
    const bool lResult = WriteGeometry(&lWritten);
    lFile.FieldWriteIntField("FlipNormals", lWritten.GetFlipNormals() ? 1 : 0);
    return lResult;
}

// Writes a patch straight from the object, as patches have no flipped copy here. No control points
// means nothing written and true; otherwise the geometry tail comes last and gives the result.
bool KPqxWriterPqx6::WritePatch(KPqxPatch *pPatch)
{
    if (pPatch->GetControlPointsCount() <= 0)
        return true;
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteIntField("PatchVersion", 100);
    Pqx6IntsField(lFile, "SurfaceDisplay", {pPatch->GetSurfaceDisplayMode(), pPatch->GetUStep(), pPatch->GetVStep()});
    lFile.FieldWriteBegin("PatchType");
    // Both type names go into the one open field, U before V.
    WritePatchTypeName(pPatch->GetPatchUType());
    WritePatchTypeName(pPatch->GetPatchVType());
    lFile.FieldWriteEnd();
    Pqx6IntsField(lFile, "Dimensions", {pPatch->GetUCount(), pPatch->GetVCount()});
    Pqx6IntsField(lFile, "Step", {pPatch->GetUStep(), pPatch->GetVStep()});
    // "Closed" pairs the U flag with the V flag, while each "Capped" field pairs the first and
    // second cap of a single direction. A patch closed only in U gives 1, 0 here.
    Pqx6IntsField(lFile, "Closed", {pPatch->GetUClosed() ? 1 : 0, pPatch->GetVClosed() ? 1 : 0});
    Pqx6IntsField(lFile, "UCapped", {pPatch->GetUCapFirst() ? 1 : 0, pPatch->GetUCapSecond() ? 1 : 0});
    Pqx6IntsField(lFile, "VCapped", {pPatch->GetVCapFirst() ? 1 : 0, pPatch->GetVCapSecond() ? 1 : 0});
    // Patches are stored without weights, so each point takes three numbers instead of the four of
    // the NURBS kinds.
    Pqx6PointsField(lFile, *pPatch, false);
    return WriteGeometry(pPatch);
}

// Unlike the surfaces, a curve is led by its geometry tail: the tail is written first, its result
// is kept, and the curve's fields follow it in any case.
bool KPqxWriterPqx6::WriteNurbsCurve(KPqxNurbsCurve *pCurve)
{
    if (pCurve->GetControlPointsCount() <= 0)
        return true;
    KPqxFile &lFile = *mFile;
    const bool lResult = WriteGeometry(pCurve);
    lFile.FieldWriteStringField("Type", "NurbsCurve");
    lFile.FieldWriteIntField("NurbsCurveVersion", 100);
    lFile.FieldWriteIntField("Order", pCurve->GetOrder());
    lFile.FieldWriteIntField("Dimension", pCurve->GetDimension());
    const int lForm = pCurve->GetForm();
    lFile.FieldWriteStringField("Form", lForm == KPqxNurbsCurve::ePeriodic ? "Periodic"
                                        : lForm == KPqxNurbsCurve::eClosed ? "Closed"
                                                                           : "Open");
    // The curve counts as rational as soon as one weight differs from 1 by more than 1e-6, and the
    // loop stops there. Weights 1, 1, 0.5 give 1; a lone deviation of 0.0000005 still gives 0.
    bool lRational = false;
    const KPqxVector4 *lPoints = pCurve->GetControlPoints();
    for (int i = 0; lPoints && i < pCurve->GetControlPointsCount() && !lRational; ++i)
        lRational = std::fabs(lPoints[i].GetAt(3) - 1.0) > 1e-6;
    lFile.FieldWriteIntField("Rational", lRational ? 1 : 0);
    // The weights are stored even when "Rational" is 0.
    Pqx6PointsField(lFile, *pCurve, true);
    Pqx6DoublesField(lFile, "KnotVector", pCurve->GetKnotVector(), pCurve->GetKnotCount());
    return lResult;
}

// Needs an underlying surface and, in boundary group 0, a first boundary with at least one curve.
// Otherwise it answers false before any field is written, whereas the untrimmed kinds answer true
// when empty. Only the trim's own fields and the geometry tail are written here.
bool KPqxWriterPqx6::WriteTrimNurbsSurface(KPqxTrimNurbsSurface *pSurface)
{
    // The count is tested first so that boundary 0 is asked for only when the group has one.
    const KPqxBoundary *lFirst = pSurface->GetBoundaryCount(0) > 0 ? pSurface->GetBoundary(0, 0) : nullptr;
    if (!pSurface->GetNurbsSurface() || !lFirst || lFirst->GetCurveCount() <= 0)
        return false;
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteIntField("TrimmedNurbVersion", 100);
    lFile.FieldWriteStringField("Type", "TrimNurbsSurface");
    lFile.FieldWriteIntField("FlipNormals", pSurface->GetFlipNormals() ? 1 : 0);
    return WriteGeometry(pSurface);
}

// A boundary without curves answers false with nothing written. Otherwise the geometry tail leads,
// as for curves, and the type and version follow.
bool KPqxWriterPqx6::WriteBoundary(KPqxBoundary *pBoundary)
{
    if (pBoundary->GetCurveCount() <= 0)
        return false;
    KPqxFile &lFile = *mFile;
    WriteGeometry(pBoundary);
    lFile.FieldWriteStringField("Type", "Boundary");
    lFile.FieldWriteIntField("BoundaryVersion", 100);
    // The layout repeats a boundary's property block after its fields.
    WriteObjectProperties(pBoundary);
    return true;
}

} // namespace pqxsdk_2012_0
