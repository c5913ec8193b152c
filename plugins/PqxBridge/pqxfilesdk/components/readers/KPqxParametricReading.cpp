/*
 * Fills geometry objects supplied by the caller from the fields of the file's current block.
 * Grids, patches and curves take orders, forms or types first, because sizing the control points
 * depends on them, and arrays are picked up as runs so their lengths can be checked before memory
 * is asked for. After sizing, the counts are read back from the geometry and the values are copied
 * in. Failed checks go through Fail, whose mark on the records object is not cleared here, so one
 * object reports on everything read through it.
 */
#include "readers/KPqxParametricReading.h"

#include "core/math/KPqxVector.h"
#include "fileio/KPqxError.h"
#include "fileio/KPqxFile.h"
#include "readers/KPqxLayerReading.h"
#include "readers/KPqxReader.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxNurbsCurve.h"
#include "scene/KPqxNurbsSurface.h"
#include "scene/KPqxPatch.h"
#include "scene/KPqxTrimNurbsSurface.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <strings.h>

namespace pqxsdk_2012_0 {
namespace {

constexpr const char *cNurbFormText = "Type of nurb unknown (invalid data).";
constexpr const char *cPointsText = "Control point definition error (wrong number of data).";
constexpr const char *cWeightText = "Weight of control point must be greater than 0 (invalid data).";
constexpr const char *cMultiplicityUText = "Multiplicity U definition error (wrong number of data).";
constexpr const char *cMultiplicityVText = "Multiplicity V definition error (wrong number of data).";
constexpr const char *cUKnotsText = "U knot vector definition error (wrong number of data).";
constexpr const char *cVKnotsText = "V knot vector definition error (wrong number of data).";
constexpr const char *cCurveFormText = "Type of nurbs curve unknown (invalid data).";
constexpr const char *cCurveKnotsText = "Knot vector definition error (wrong number of data).";

/// A weight at or below this is refused (and kept).
constexpr double cLeastWeight = 0.00001;
/// Up to this many control points or knots are sized whatever the fields hold; beyond it only
/// as many as the field's values can fill.
constexpr int64_t cSizedWithoutValues = 65536;

/// The forms of grids and curves, by the keywords of the files.
enum class Form
{
    Periodic,
    Closed,
    Open,
    Unknown
};

// Letter case is ignored. A null or unrecognised text gives Unknown and no error here, since grids
// and curves report it with different texts and carry on differently.
Form FormOf(const char *pName)
{
    if (!pName)
        return Form::Unknown;
    if (strcasecmp(pName, "Periodic") == 0)
        return Form::Periodic;
    if (strcasecmp(pName, "Closed") == 0)
        return Form::Closed;
    if (strcasecmp(pName, "Open") == 0)
        return Form::Open;
    return Form::Unknown;
}

/// The knot count of n control points of order k in a form (a grid's code: periodic 0, closed
/// 1, open 2), in 64 bits.
int64_t GridKnotCount(int64_t pCount, int64_t pOrder, int pForm)
{
    // With 4 control points of order 4, periodic gives 4 + 8 - 1 = 11 knots, closed gives 9 and
    // open gives 8. The arguments are 64-bit so that counts and orders near the int limit cannot
    // wrap before the caller compares the result with INT32_MAX.
    switch (pForm) {
    case 0:
        return pCount + 2 * pOrder - 1;
    case 1:
        return pCount + pOrder + 1;
    default:
        return pCount + pOrder;
    }
}

/// The values of the named field, when it is present.
template <typename T>
std::optional<KPqxFieldRun<T>> RunOf(KPqxFile &pFile, const char *pName, bool pTypedArrays)
{
    // An empty optional means the field is absent, while a present field without values gives a
    // run of count 0. ReadPatch, ReadLine and ReadNurbsCurve rely on that difference. The run is
    // built while the field is open and is used after it is closed.
    std::optional<KPqxFieldRun<T>> lRun;
    if (pFile.FieldReadBegin(pName)) {
        lRun.emplace(pFile, pTypedArrays);
        pFile.FieldReadEnd();
    }
    return lRun;
}

// An absent field counts as 0, so the length checks treat it like an empty one and need no
// separate test.
template <typename T>
int CountOf(const std::optional<KPqxFieldRun<T>> &pRun)
{
    return pRun ? pRun->Count() : 0;
}

/// Two integers of the named field, when it is present.
bool ReadTwoInts(KPqxFile &pFile, const char *pName, int &outFirst, int &outSecond)
{
    // The outputs stay untouched when the field is absent, so callers may use them only after a
    // true result or set defaults beforehand.
    if (!pFile.FieldReadBegin(pName))
        return false;
    outFirst = pFile.FieldReadInt();
    outSecond = pFile.FieldReadInt();
    pFile.FieldReadEnd();
    return true;
}

bool ReadTwoBools(KPqxFile &pFile, const char *pName, bool &outFirst, bool &outSecond)
{
    if (!pFile.FieldReadBegin(pName))
        return false;
    outFirst = pFile.FieldReadBool();
    outSecond = pFile.FieldReadBool();
    pFile.FieldReadEnd();
    return true;
}

} // namespace

void KPqxParametricRecords::Fail(int pCode, const char *pText)
{
    // The container's error must be set first, because the reader's text is then fetched from it.
    // The reader's code is eUnidentifiedError whatever code the container got.
    if (pText)
        mFile.GetError().SetLastErrorWithText(pCode, pText);
    else
        mFile.GetError().SetLastErrorID(pCode);
    mReaderError.SetLastErrorWithText(KPqxReader::eUnidentifiedError, mFile.GetLastErrorString());
    mFailed = true;
}

// Order and forms come before "Dimensions" since the knot counts are worked out from them, and the
// arrays come before it since their lengths decide whether a large grid may be sized. pClosedForm
// is the code stored for the "Closed" keyword.
template <typename Grid>
void KPqxParametricRecords::ReadGrid(Grid &pGrid, const char *pOrderField, int pClosedForm)
{
    // The NURBS object counts knot multiplicities; the surface does not.
    constexpr bool cMultiplicities = requires { pGrid.GetUMultiplicityVector(); };
    int lUOrder = 0;
    int lVOrder = 0;
    if (ReadTwoInts(mFile, pOrderField, lUOrder, lVOrder)) {
        // A refused order is not set. Reading goes on with the order the grid already has, and the
        // knot counts below are worked out from that one.
        if (lUOrder < 1 || lVOrder < 1)
            Fail(KPqxFile::eInvalidData, nullptr);
        else
            pGrid.SetOrder(lUOrder, lVOrder);
    }
    // Index 0 is the U direction and index 1 the V direction. Without a "Form" field both stay 0,
    // periodic.
    int lForms[2] = {0, 0};
    if (mFile.FieldReadBegin("Form")) {
        for (int &lForm : lForms) {
            switch (FormOf(mFile.FieldReadString())) {
            case Form::Periodic:
                lForm = 0;
                break;
            case Form::Closed:
                lForm = pClosedForm;
                break;
            case Form::Open:
                lForm = 2;
                break;
            // The failure is recorded, yet the direction goes on as periodic, so the remaining
            // fields are still read with a valid code.
            case Form::Unknown:
                lForm = 0;
                Fail(KPqxFile::eInvalidData, cNurbFormText);
                break;
            }
        }
        mFile.FieldReadEnd();
    }
    if (mFile.FieldReadBegin("SurfaceDisplay")) {
        pGrid.SetSurfaceDisplayMode(mFile.FieldReadInt());
        // The U step is read into a local first because C++ does not fix the order in which
        // arguments are evaluated. Two reads inside one call could swap U and V.
        const int lUStep = mFile.FieldReadInt();
        pGrid.SetStep(lUStep, mFile.FieldReadInt());
        mFile.FieldReadEnd();
    }
    // Read after "SurfaceDisplay", so when both fields are present these steps replace the ones
    // set there.
    int lUStep = 0;
    int lVStep = 0;
    if (ReadTwoInts(mFile, "Step", lUStep, lVStep))
        pGrid.SetStep(lUStep, lVStep);

    const auto lPoints = RunOf<double>(mFile, "Points", TypedArrays());
    std::optional<KPqxFieldRun<int32_t>> lUMultiplicities, lVMultiplicities;
    if constexpr (cMultiplicities) {
        lUMultiplicities = RunOf<int32_t>(mFile, "MultiplicityU", TypedArrays());
        lVMultiplicities = RunOf<int32_t>(mFile, "MultiplicityV", TypedArrays());
    }
    const auto lUKnots = RunOf<double>(mFile, "KnotVectorU", TypedArrays());
    const auto lVKnots = RunOf<double>(mFile, "KnotVectorV", TypedArrays());

    int lUCount = 0;
    int lVCount = 0;
    if (ReadTwoInts(mFile, "Dimensions", lUCount, lVCount)) {
        // The product is formed in 64 bits: 65,536 by 65,536 points would not fit an int. Each
        // count is also tested for its sign below, as two negative counts would give a positive
        // product.
        const int64_t lPointCount = int64_t(lUCount) * lVCount;
        const int64_t lUKnotCount = GridKnotCount(lUCount, pGrid.GetUOrder(), lForms[0]);
        const int64_t lVKnotCount = GridKnotCount(lVCount, pGrid.GetVOrder(), lForms[1]);
        // The point limit is INT32_MAX / 4 because every point takes four values that are indexed
        // with an int. A 300 by 300 grid has 90,000 points, more than 65,536, so "Points" must
        // hold at least 360,000 values before anything is sized. A 200 by 200 grid is sized at
        // once, and a wrong length shows up when the values are copied.
        bool lSize = true;
        if (lUCount < 0 || lVCount < 0 || lPointCount > INT32_MAX / 4 || lUKnotCount > INT32_MAX ||
            lVKnotCount > INT32_MAX) {
            Fail(KPqxFile::eInvalidData, nullptr);
            lSize = false;
        } else if (lPointCount > cSizedWithoutValues && CountOf(lPoints) < lPointCount * 4) {
            Fail(KPqxFile::eCountError, cPointsText);
            lSize = false;
        } else if (lUKnotCount > cSizedWithoutValues && CountOf(lUKnots) < lUKnotCount) {
            Fail(KPqxFile::eCountError, cUKnotsText);
            lSize = false;
        } else if (lVKnotCount > cSizedWithoutValues && CountOf(lVKnots) < lVKnotCount) {
            Fail(KPqxFile::eCountError, cVKnotsText);
            lSize = false;
        }
        // A refused size leaves the grid as it was and ends the read, so no points, multiplicities
        // or knots are copied.
        if (!lSize)
            return;
        pGrid.InitControlPoints(lUCount, typename Grid::EForm(lForms[0]), lVCount, typename Grid::EForm(lForms[1]));
    }

    // The count is taken from the grid and not from the file, so without "Dimensions" the values
    // must match the size the grid already has.
    const int lCount = pGrid.GetUCount() * pGrid.GetVCount();
    KPqxVector4 *lControlPoints = pGrid.GetControlPoints();
    // The length must be exactly four values a point: a 4 by 4 grid needs 64. An empty grid passes
    // without a "Points" field or an array, and then the loop never touches lPoints.
    if (CountOf(lPoints) == int64_t(lCount) * 4 && (lCount == 0 || lControlPoints)) {
        for (int i = 0; i < lCount; ++i) {
            const double lWeight = lPoints->At(4 * i + 3);
            lControlPoints[i].Set(lPoints->At(4 * i), lPoints->At(4 * i + 1), lPoints->At(4 * i + 2), lWeight);
            if (lWeight <= cLeastWeight)
                Fail(KPqxFile::eInvalidData, cWeightText);
        }
    } else {
        Fail(KPqxFile::eCountError, cPointsText);
    }
    // The multiplicity getters are called only inside this branch, which the compiler drops for a
    // grid type that lacks them.
    if constexpr (cMultiplicities) {
        // One multiplicity is wanted per control point of the direction. A missing field counts as
        // 0 values and so fails unless the direction has no points. A failure in U does not stop V
        // from being copied.
        const auto lCopyMultiplicities = [&](const std::optional<KPqxFieldRun<int32_t>> &pRun, int *pTarget,
                                             int pWanted, const char *pText) {
            if (CountOf(pRun) != pWanted || (pWanted > 0 && !pTarget)) {
                Fail(KPqxFile::eCountError, pText);
                return;
            }
            for (int i = 0; i < pWanted; ++i)
                pTarget[i] = pRun->At(i);
        };
        lCopyMultiplicities(lUMultiplicities, pGrid.GetUMultiplicityVector(), pGrid.GetUCount(), cMultiplicityUText);
        lCopyMultiplicities(lVMultiplicities, pGrid.GetVMultiplicityVector(), pGrid.GetVCount(), cMultiplicityVText);
    }
    // Version 6 takes the first knots of a longer vector; the others want the count exactly.
    const auto lCopyKnots = [&](const std::optional<KPqxFieldRun<double>> &pRun, double *pTarget, int pWanted,
                                const char *pText) {
        // If the grid wants 8 knots and the field holds 10, version 6 copies the first 8 while the
        // other versions fail. With 7 held, every version fails and the target stays untouched.
        const int lHeld = CountOf(pRun);
        const bool lFits = mVersion == 6 ? lHeld >= pWanted : lHeld == pWanted;
        if (!lFits || (pWanted > 0 && !pTarget)) {
            Fail(KPqxFile::eCountError, pText);
            return;
        }
        for (int i = 0; i < pWanted; ++i)
            pTarget[i] = pRun->At(i);
    };
    lCopyKnots(lUKnots, pGrid.GetUKnotVector(), pGrid.GetUKnotCount(), cUKnotsText);
    lCopyKnots(lVKnots, pGrid.GetVKnotVector(), pGrid.GetVKnotCount(), cVKnotsText);
}

void KPqxParametricRecords::ReadNurb(KPqxNurb &pNurb, bool pClosedIsClosed)
{
    // The flag changes only what the "Closed" keyword stands for. With 0 the knot count follows
    // the periodic formula as well, so a file's knot vector must have the periodic length.
    ReadGrid(pNurb, "NurbOrder", pClosedIsClosed ? 1 : 0);
}

void KPqxParametricRecords::ReadNurbsSurface(KPqxNurbsSurface &pSurface)
{
    ReadGrid(pSurface, "NurbsSurfaceOrder", 1);
    // Read even when the grid was refused, and a missing field clears the flag.
    pSurface.SetFlipNormals(mFile.FieldReadIntField("FlipNormals", 0) != 0);
}

void KPqxParametricRecords::ReadPatch(KPqxPatch &pPatch)
{
    // A direction without a "PatchType" field is linear. The types must be known before
    // "Dimensions", since they are passed along when the control points are sized.
    int lTypes[2] = {KPqxPatch::eLinear, KPqxPatch::eLinear};
    if (mFile.FieldReadBegin("PatchType")) {
        for (int &lType : lTypes)
            lType = PatchTypeFromName(mFile.FieldReadString());
        mFile.FieldReadEnd();
    }
    const auto lPoints = RunOf<double>(mFile, "Points", TypedArrays());
    int lUCount = 0;
    int lVCount = 0;
    // Unlike in ReadGrid, a refused size does not end the read. The display, step and closing
    // fields are still applied, and the values go into whatever control points the patch already
    // has.
    if (ReadTwoInts(mFile, "Dimensions", lUCount, lVCount)) {
        const int64_t lPointCount = int64_t(lUCount) * lVCount;
        if (lUCount < 0 || lVCount < 0 || lPointCount > INT32_MAX / 4)
            Fail(KPqxFile::eInvalidData, nullptr);
        else if (lPointCount > cSizedWithoutValues && CountOf(lPoints) < lPointCount * 3)
            Fail(KPqxFile::eCountError, cPointsText);
        else
            pPatch.InitControlPoints(lUCount, KPqxPatch::EPatchType(lTypes[0]), lVCount,
                                     KPqxPatch::EPatchType(lTypes[1]));
    }
    if (mFile.FieldReadBegin("SurfaceDisplay")) {
        pPatch.SetSurfaceDisplayMode(mFile.FieldReadInt());
        const int lUStep = mFile.FieldReadInt();
        pPatch.SetStep(lUStep, mFile.FieldReadInt());
        mFile.FieldReadEnd();
    }
    int lUStep = 0;
    int lVStep = 0;
    if (ReadTwoInts(mFile, "Step", lUStep, lVStep))
        pPatch.SetStep(lUStep, lVStep);
    bool lFirst = false;
    bool lSecond = false;
    if (ReadTwoBools(mFile, "Closed", lFirst, lSecond))
        pPatch.SetClosed(lFirst, lSecond);
    if (ReadTwoBools(mFile, "UCapped", lFirst, lSecond))
        pPatch.SetUCapped(lFirst, lSecond);
    if (ReadTwoBools(mFile, "VCapped", lFirst, lSecond))
        pPatch.SetVCapped(lFirst, lSecond);
    // Without the field the control points stay as sizing left them. A present but empty field
    // goes on and puts every point at the origin.
    if (!lPoints)
        return;
    KPqxVector4 *lControlPoints = pPatch.GetControlPoints();
    const int lCount = lControlPoints ? pPatch.GetControlPointsCount() : 0;
    // Version 7 sets the points its values cover and the origin for the rest; the older
    // versions read three values for every point, the missing ones 0.
    const int lHeld = lPoints->Count();
    // With 7 values for 3 points, version 7 fills 7 / 3 = 2 points, drops the seventh value and
    // puts the third point at the origin. The older versions give the third point the seventh
    // value as x, with y and z 0.
    const int lFilled = TypedArrays() ? std::min(lHeld / 3, lCount) : lCount;
    const auto lValue = [&](int pIndex) { return pIndex < lHeld ? lPoints->At(pIndex) : 0.0; };
    for (int i = 0; i < lCount; ++i) {
        if (i < lFilled)
            lControlPoints[i].Set(lValue(3 * i), lValue(3 * i + 1), lValue(3 * i + 2), 1.0);
        else
            lControlPoints[i].Set(0.0, 0.0, 0.0, 1.0);
    }
}

void KPqxParametricRecords::ReadNurbsCurve(KPqxNurbsCurve &pCurve)
{
    if (mFile.FieldReadBegin("Order")) {
        const int lOrder = mFile.FieldReadInt();
        mFile.FieldReadEnd();
        if (lOrder < 1)
            Fail(KPqxFile::eInvalidData, nullptr);
        else
            pCurve.SetOrder(lOrder);
    }
    // Stays -1 when there is no "Form" field, which is not a failure. An unknown keyword is one
    // and ends the read before the points.
    int lType = -1;
    bool lFormRefused = false;
    if (mFile.FieldReadBegin("Form")) {
        switch (FormOf(mFile.FieldReadString())) {
        case Form::Periodic:
            lType = KPqxNurbsCurve::ePeriodic;
            break;
        case Form::Closed:
            lType = KPqxNurbsCurve::eClosed;
            break;
        case Form::Open:
            lType = KPqxNurbsCurve::eOpen;
            break;
        case Form::Unknown:
            lFormRefused = true;
            Fail(KPqxFile::eInvalidData, cCurveFormText);
            break;
        }
        mFile.FieldReadEnd();
    }
    if (mFile.FieldReadBegin("Dimension")) {
        pCurve.SetDimension(mFile.FieldReadInt());
        mFile.FieldReadEnd();
    }
    if (mFile.FieldReadBegin("Rational")) {
        pCurve.SetRationalFlag(mFile.FieldReadBool());
        mFile.FieldReadEnd();
    }
    if (lFormRefused)
        return;
    // Picked up before the points because a large curve is sized only when its knot vector is long
    // enough.
    const auto lKnots = RunOf<double>(mFile, "KnotVector", TypedArrays());
    if (const auto lPoints = RunOf<double>(mFile, "Points", TypedArrays())) {
        // No field gives the number of points, so it is a quarter of the values: 20 values make 5
        // points, while 22 are refused by the remainder test before the curve is sized.
        const int lHeld = lPoints->Count();
        // A curve of no form counts its knots as an open one.
        const int64_t lKnotCount =
            GridKnotCount(lHeld / 4, pCurve.GetOrder(), lType == KPqxNurbsCurve::ePeriodic ? 0 : lType == 1 ? 1 : 2);
        if (lHeld % 4 != 0) {
            Fail(KPqxFile::eCountError, cPointsText);
            return;
        }
        // A few points can still ask for a huge vector through the order: a periodic curve of
        // order 2,000,000,000 would need about four billion knots.
        if (lKnotCount > INT32_MAX) {
            Fail(KPqxFile::eInvalidData, nullptr);
            return;
        }
        if (lKnotCount > cSizedWithoutValues && CountOf(lKnots) < lKnotCount) {
            Fail(KPqxFile::eInvalidData, cCurveKnotsText);
            return;
        }
        // The order has to be set by now, since the knot count compared below is the curve's own
        // after this call.
        pCurve.InitControlPoints(lHeld / 4, KPqxNurbsCurve::EForm(lType));
        KPqxVector4 *lControlPoints = pCurve.GetControlPoints();
        const int lCount = lControlPoints ? pCurve.GetControlPointsCount() : 0;
        for (int i = 0; i < lCount; ++i) {
            const double lWeight = lPoints->At(4 * i + 3);
            lControlPoints[i].Set(lPoints->At(4 * i), lPoints->At(4 * i + 1), lPoints->At(4 * i + 2), lWeight);
            if (lWeight <= cLeastWeight)
                Fail(KPqxFile::eInvalidData, cWeightText);
        }
    }
    // Any failure recorded so far, including a refused order or weight, or one from a geometry
    // read earlier through the same object, keeps the knots from being copied. A missing
    // "KnotVector" is accepted without an error here, whereas ReadGrid fails on it.
    if (mFailed || !lKnots)
        return;
    const int lWanted = pCurve.GetKnotCount();
    double *lTarget = pCurve.GetKnotVector();
    // The count must match exactly in every version; the allowance ReadGrid makes for version 6
    // does not apply to curves.
    if (lKnots->Count() != lWanted || (lWanted > 0 && !lTarget)) {
        Fail(KPqxFile::eInvalidData, cCurveKnotsText);
        return;
    }
    for (int i = 0; i < lWanted; ++i)
        lTarget[i] = lKnots->At(i);
}

bool KPqxParametricRecords::ReadLine(KPqxLine &pLine)
{
    if (const auto lPoints = RunOf<double>(mFile, "Points", TypedArrays())) {
        const int lHeld = lPoints->Count();
        // Three values make a point, so 9 values give 3 points and 10 are refused before the line
        // is changed. A missing field is no failure, and the indices are then still read.
        if (lHeld % 3 != 0) {
            Fail(KPqxFile::eCountError, cPointsText);
            return false;
        }
        pLine.SetControlPointCount(lHeld / 3);
        KPqxVector4 *lControlPoints = pLine.GetControlPoints();
        const int lCount = lControlPoints ? pLine.GetControlPointsCount() : 0;
        for (int i = 0; i < lCount; ++i) {
            // Only x, y and z are written; the fourth component keeps the value it has.
            lControlPoints[i][0] = lPoints->At(3 * i);
            lControlPoints[i][1] = lPoints->At(3 * i + 1);
            lControlPoints[i][2] = lPoints->At(3 * i + 2);
        }
    }
    if (const auto lIndices = RunOf<int32_t>(mFile, "PointsIndex", TypedArrays())) {
        // A present but empty field therefore leaves the line with an index array of size 0, while
        // an absent field leaves the array alone.
        pLine.SetIndexArraySize(0);
        const int lCount = lIndices->Count();
        if (lCount > 0)
            pLine.SetIndexArraySize(lCount);
        for (int i = 0; i < lCount; ++i) {
            int32_t lIndex = lIndices->At(i);
            // A negative value closes a polyline there and stores the index as its complement
            // (~v, which cannot overflow).
            if (lIndex < 0) {
                // The values 0, 1, -3 store the indices 0, 1, 2, since ~(-3) is 2, and mark an end
                // point at position 2. The end point is given as a position in the index array,
                // not as a point index.
                pLine.AddEndPoint(i);
                lIndex = ~lIndex;
            }
            pLine.SetPointIndexAt(lIndex, i);
        }
    }
    return true;
}

bool KPqxParametricRecords::ReadTrimFlipNormals(KPqxTrimNurbsSurface &pSurface)
{
    // The result tells whether the field was present, not what the flag is, and a missing field is
    // not recorded as a failure.
    if (!mFile.FieldReadBegin("FlipNormals"))
        return false;
    pSurface.SetFlipNormals(mFile.FieldReadBool());
    mFile.FieldReadEnd();
    return true;
}

int KPqxParametricRecords::PatchTypeFromName(const char *pName)
{
    // The position in this table is the returned type, and ReadPatch casts it to EPatchType, so
    // the order of the names must follow that enumeration.
    static constexpr const char *cTypes[] = {"Bezier", "BezierQuadric", "Cardinal", "BSpline"};
    for (int i = 0; i < 4; ++i)
        if (pName && strcasecmp(pName, cTypes[i]) == 0)
            return i;
    // A null name also ends here. Unknown keywords fall back to linear without an error, unlike
    // unknown forms.
    return KPqxPatch::eLinear;
}

} // namespace pqxsdk_2012_0
