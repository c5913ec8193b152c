// Parametric geometries of the three native readers: NURBS objects and surfaces with their
// forms, counts, weights, multiplicities and knots; patches; NURBS curves and lines; trimmed
// surfaces; counts from damaged files refused before anything is sized; and whole reads.
#include "RecordsFixture.h"

#include "core/documents/KPqxScene.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxTexture.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxNurbsCurve.h"
#include "scene/KPqxNurbsSurface.h"
#include "scene/KPqxPatch.h"
#include "scene/KPqxTrimNurbsSurface.h"
#include "support/pqx/PqxDefinitionsFile.h"

#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

/// What a record's read left in the container's error, and the read's result.
struct Outcome
{
    bool mResult = true;
    int mCode = -1;
    std::string mText;
};

// The version 7 reader reaches the open file through its data object, while the other two hold it
// in a member of their own. The choice has to be made at compile time, because the branch not
// taken names members that the reader in hand need not have.
template <typename Reader>
KPqxFile &FileOfReader(Reader &pReader)
{
    if constexpr (std::is_same_v<Reader, KPqxReaderNative7>)
        return *pReader.GetData()->mFile;
    else
        return *pReader.mFile;
}

/// Runs the step with the container's error reset first, and notes what it left.
template <typename Reader, typename Step>
Outcome Noted(Reader &pReader, Step pStep)
{
    // The error belongs to the file and outlives a single record, so it is reset before the step.
    // Otherwise a sound record would show the code and text of a bad one read before it. The text
    // is copied into the outcome, so a later reset does not touch it.
    KPqxFile &lFile = FileOfReader(pReader);
    lFile.GetError().ResetLastError();
    Outcome lOutcome;
    lOutcome.mResult = pStep();
    lOutcome.mCode = lFile.GetLastErrorID();
    lOutcome.mText = lFile.GetLastErrorString();
    return lOutcome;
}

// Shared by the curve and the line tests, which expect the same wording for seven values: seven is
// a multiple neither of the four values of a curve point nor of the three of a line point.
constexpr const char *cPointsText = "Control point definition error (wrong number of data).";

/// A record of a consistent 2 × 2 grid of order 2 in the forms given, its values as the
/// version stores them.
void GridRecord(PqxFixtureField &pRecord, int pVersion, const char *pUForm, const char *pVForm, int pUKnots,
                int pVKnots)
{
    // From 7000 on the number lists are written as arrays, before that as plain value lists. The
    // flag must agree with the version of the fixture file that the record goes into.
    const bool lArrays = pVersion >= 7000;
    // The order is written under two names so that the same record serves ReadNurb and
    // ReadNurbsSurface.
    pRecord.Field("NurbOrder").Int(2).Int(2);
    pRecord.Field("NurbsSurfaceOrder").Int(2).Int(2);
    pRecord.Field("Form").String(pUForm).String(pVForm);
    pRecord.Field("Dimensions").Int(2).Int(2);
    // Four points of four values, x, y, z and weight, make the 16 numbers that a 2 × 2 grid needs.
    // The weights are 1, so no weight check can disturb a test about something else.
    pRecord.Field("Points").Doubles({0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1}, lArrays);
    pRecord.Field("MultiplicityU").Ints({1, 1}, lArrays);
    pRecord.Field("MultiplicityV").Ints({1, 1}, lArrays);
    // Equal knots are enough here, since these records are about how many knots there are. The
    // counts come from the caller because they depend on the form, as worked out in KnotsOf.
    pRecord.Field("KnotVectorU").Doubles(std::vector<double>(size_t(pUKnots), 0.5), lArrays);
    pRecord.Field("KnotVectorV").Doubles(std::vector<double>(size_t(pVKnots), 0.5), lArrays);
}

/// Knots of 2 points of order 2: periodic 5, closed 5, open 4.
int KnotsOf(int pForm)
{
    // With n points of order k an open direction takes n + k knots, a closed one n + k + 1 and a
    // periodic one n + 2k - 1. For n = 2 and k = 2 that is 4, 5 and 5, so closed and periodic
    // records share a length here. The form numbers are 0 for periodic, 1 for closed and 2 for
    // open.
    return pForm == 2 ? 4 : 5;
}

template <typename Reader>
class PqxNurbs : public ReaderRecordsFixture<Reader>
{
protected:
    static constexpr int cVersion = cFileVersionOf<Reader>;

    /// Each record read as a NURBS object (version 5 in the layout with definitions).
    void ReadNurbs(const std::function<void(const std::vector<KPqxNurb *> &, const std::vector<Outcome> &)> &pCheck)
    {
        // One outcome is added per record in reading order, so outcome i belongs to NURBS object i
        // in the check. The list is emptied after a check, so that another round of reads would
        // start at index 0 again and keep the two in step.
        std::vector<Outcome> lOutcomes;
        this->template ReadEach<Reader, KPqxNurb>(
            [&](Reader &r, KPqxNurb &n) { lOutcomes.push_back(Noted(r, [&] { return r.ReadNurb(&n); })); },
            [&](Reader &, const std::vector<KPqxNurb *> &pNurbs) {
                pCheck(pNurbs, lOutcomes);
                lOutcomes.clear();
            },
            [](Reader &r) {
                // The flag exists for the version 5 reader alone, hence the compile-time test. It
                // is set in the last callback, apart from the reading step, so the noted outcome
                // covers ReadNurb and nothing else.
                if constexpr (std::is_same_v<Reader, KPqxReaderNative5>)
                    r.mFile->SetBeforeVersion6(false);
            });
    }
};

TYPED_TEST_SUITE(PqxNurbs, NativeReaderTypes);

TYPED_TEST(PqxNurbs, FormsFollowTheKeywordsAndTheClosedRuleOfTheVersion)
{
    constexpr int lVersion = TestFixture::cVersion;
    // The closed form needs "NurbVersion" above 100 in versions 7 and 5; version 6 always
    // takes it.
    const int lOldClosed = lVersion / 1000 == 6 ? 1 : 0;
    // A row holds what is written (version number and the two keywords) and what must come out
    // (the two form numbers and the result of the read). A row can be unsound and still expect a
    // form, since a refused keyword leaves a usable one behind.
    struct Row
    {
        int mNurbVersion;
        const char *mU;
        const char *mV;
        int mUForm;
        int mVForm;
        bool mSound;
    };
    // The first two rows differ only in the version number: 100 is not above 100, so "Closed"
    // becomes periodic (0) in versions 7 and 5, while 200 gives closed (1). The third shows that
    // letter case does not matter. The fourth has an unknown word, which falls back to periodic
    // and makes the read fail.
    const Row cRows[] = {
        {100, "Closed", "Open", lOldClosed, 2, true},
        {200, "Closed", "Open", 1, 2, true},
        {200, "periodic", "OPEN", 0, 2, true},
        {200, "Bogus", "Open", 0, 2, false},
    };
    for (const Row &lRow : cRows) {
        PqxFixtureField &lRecord = this->Rec();
        lRecord.Field("NurbVersion").Int(lRow.mNurbVersion);
        // The knot counts follow the form expected after the read, not the keyword written. A
        // record whose form is changed or refused therefore still has fitting knots, and the form
        // stays the only possible complaint.
        GridRecord(lRecord, lVersion, lRow.mU, lRow.mV, KnotsOf(lRow.mUForm), KnotsOf(lRow.mVForm));
    }
    this->ReadNurbs([&](const std::vector<KPqxNurb *> &pNurbs, const std::vector<Outcome> &pOutcomes) {
        // The count is asserted before the loop because the rows and outcomes are indexed by the
        // same i; a surplus object would run past the end of the table.
        ASSERT_EQ(pNurbs.size(), std::size(cRows));
        for (size_t i = 0; i < pNurbs.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(int(pNurbs[i]->GetUForm()), cRows[i].mUForm);
            EXPECT_EQ(int(pNurbs[i]->GetVForm()), cRows[i].mVForm);
            EXPECT_EQ(pOutcomes[i].mResult, cRows[i].mSound);
            // Four points are expected in the unsound row too: an unknown form fails the read but
            // does not stop the grid from being set up. ReadNurbsCurve behaves differently and
            // leaves the curve without points.
            EXPECT_EQ(pNurbs[i]->GetControlPointsCount(), 4);
            if (!cRows[i].mSound) {
                EXPECT_EQ(pOutcomes[i].mCode, KPqxFile::eInvalidData);
                EXPECT_EQ(pOutcomes[i].mText, "Type of nurb unknown (invalid data).");
            }
        }
    });
}

TYPED_TEST(PqxNurbs, CountWeightMultiplicityAndKnotChecks)
{
    constexpr int lVersion = TestFixture::cVersion;
    const bool lArrays = lVersion >= 7000;
    // 47 values for 4 × 3 points.
    PqxFixtureField &lShort = this->Rec();
    // A 4 × 3 grid needs 12 × 4 = 48 values, so this list is one short. The record also lacks
    // multiplicities and knots, which is why the check below looks at the error code and not at a
    // particular text.
    lShort.Field("NurbOrder").Int(2).Int(2);
    lShort.Field("Form").String("Open").String("Open");
    lShort.Field("Dimensions").Int(4).Int(3);
    lShort.Field("Points").Doubles(std::vector<double>(47, 2.0), lArrays);
    // A consistent grid.
    PqxFixtureField &lWeight = this->Rec();
    GridRecord(lWeight, lVersion, "Open", "Open", 4, 4);
    lWeight.Field("NurbVersion").Int(200);
    // Knot vectors of 4 points of order 4: open 8, closed 9, periodic 11; and 10 for 8.
    const std::pair<const char *, int> cKnots[] = {{"Open", 8}, {"Closed", 9}, {"Periodic", 11}, {"Open", 10}};
    // Only the U direction varies. With 4 points of order 4 the expected lengths are 4 + 4 = 8, 4
    // + 4 + 1 = 9 and 4 + 2 × 4 - 1 = 11. V stays open with 2 points of order 2 and so takes 4
    // knots. The 32 point values are 4 × 2 points of four values.
    for (const auto &[lForm, lCount] : cKnots) {
        PqxFixtureField &lRecord = this->Rec();
        lRecord.Field("NurbVersion").Int(200);
        lRecord.Field("NurbOrder").Int(4).Int(2);
        lRecord.Field("Form").String(lForm).String("Open");
        lRecord.Field("Dimensions").Int(4).Int(2);
        lRecord.Field("Points").Doubles(std::vector<double>(32, 1.0), lArrays);
        lRecord.Field("MultiplicityU").Ints({1, 1, 1, 1}, lArrays);
        lRecord.Field("MultiplicityV").Ints({1, 1}, lArrays);
        std::vector<double> lKnots;
        // Knot i has the value i, so a look at one knot also proves its place in the vector.
        for (int i = 0; i < lCount; ++i)
            lKnots.push_back(i);
        lRecord.Field("KnotVectorU").Doubles(lKnots, lArrays);
        lRecord.Field("KnotVectorV").Doubles({0, 0, 1, 1}, lArrays);
    }
    this->ReadNurbs([&](const std::vector<KPqxNurb *> &pNurbs, const std::vector<Outcome> &pOutcomes) {
        ASSERT_EQ(pNurbs.size(), 6u);
        EXPECT_FALSE(pOutcomes[0].mResult);
        EXPECT_EQ(pNurbs[0]->GetControlPointsCount(), 12);
        // The values in the file are 2.0, so a point still at its default shows that a list of the
        // wrong length is dropped whole and not copied as far as it goes. The 12 points exist
        // because their number comes from the dimensions.
        EXPECT_EQ(pNurbs[0]->GetControlPoints()[5], KPqxVector4(0, 0, 0, 1)) << "as made, not read";
        // The multiplicity and knot messages of the short record come after the point one.
        EXPECT_EQ(pOutcomes[0].mCode, KPqxFile::eCountError);
        EXPECT_TRUE(pOutcomes[1].mResult) << pOutcomes[1].mText;
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(cKnots[i].first);
            const bool lLonger = i == 3;
            // The knot count is derived from points, order and form, never from the length of the
            // list in the file. The last record brings 10 knots and still ends with 8.
            EXPECT_EQ(pNurbs[size_t(2 + i)]->GetUKnotCount(), lLonger ? 8 : cKnots[i].second);
            // Version 6 takes the first knots of a longer vector; the others refuse it.
            const bool lSound = !lLonger || lVersion / 1000 == 6;
            EXPECT_EQ(pOutcomes[size_t(2 + i)].mResult, lSound) << pOutcomes[size_t(2 + i)].mText;
            if (lSound) {
                // Index 7 is the last knot of the shortest vector here, the open one of 8, so it
                // can be read in each sound case.
                EXPECT_DOUBLE_EQ(pNurbs[size_t(2 + i)]->GetUKnotVector()[7], 7.0);
            } else {
                EXPECT_EQ(pOutcomes[size_t(2 + i)].mText, "U knot vector definition error (wrong number of data).");
            }
        }
    });
}

TYPED_TEST(PqxNurbs, AZeroWeightAndAShortMultiplicityAreReportedAndKept)
{
    constexpr int lVersion = TestFixture::cVersion;
    const bool lArrays = lVersion >= 7000;
    // The grid is 2 × 1, so the first point takes the values 1, 2, 3 and weight 0. The knots fit,
    // with 2 + 2 = 4 for U and 1 + 2 = 3 for V. V has one point but two multiplicities, so that
    // list has the wrong length, while the U list of two is taken.
    PqxFixtureField &lWeight = this->Rec();
    lWeight.Field("NurbOrder").Int(2).Int(2);
    lWeight.Field("Dimensions").Int(2).Int(1);
    lWeight.Field("Form").String("Open").String("Open");
    lWeight.Field("Points").Doubles({1, 2, 3, 0, 4, 5, 6, 1}, lArrays);
    lWeight.Field("MultiplicityU").Ints({2, 3}, lArrays);
    lWeight.Field("MultiplicityV").Ints({1, 1}, lArrays);
    lWeight.Field("KnotVectorU").Doubles({0, 0, 1, 1}, lArrays);
    lWeight.Field("KnotVectorV").Doubles({0, 0, 1}, lArrays);
    this->ReadNurbs([&](const std::vector<KPqxNurb *> &pNurbs, const std::vector<Outcome> &pOutcomes) {
        ASSERT_EQ(pNurbs.size(), 1u);
        EXPECT_FALSE(pOutcomes[0].mResult);
        EXPECT_EQ(pNurbs[0]->GetControlPoints()[0], KPqxVector4(1, 2, 3, 0)) << "stored with weight 0";
        EXPECT_EQ(pNurbs[0]->GetUMultiplicityVector()[1], 3);
        EXPECT_EQ(pNurbs[0]->GetVMultiplicityVector()[0], 1) << "kept as made";
        // Later checks still run after a failed one and overwrite the error, so the text names the
        // last failure while the result stays false. A test that needs a particular message must
        // keep the later parts of its record consistent.
        EXPECT_EQ(pOutcomes[0].mText, "Multiplicity V definition error (wrong number of data).")
            << "the last failed check speaks";
    });
}

TYPED_TEST(PqxNurbs, CountsAndOrdersFromADamagedFileSizeNothing)
{
    constexpr int lVersion = TestFixture::cVersion;
    const bool lArrays = lVersion >= 7000;
    // The five records are a negative dimension, an order of 0, dimensions whose product of 2 to
    // the power 60 does not fit in 32 bits, a grid of 300 × 300 = 90000 points backed by a single
    // point's values, and an order of 2 to the power 29. None of them may lead to a large
    // allocation.
    this->Rec().Field("Dimensions").Int(-1).Int(2);
    PqxFixtureField &lOrder = this->Rec();
    lOrder.Field("NurbOrder").Int(0).Int(2);
    lOrder.Field("Dimensions").Int(1).Int(1);
    this->Rec().Field("Dimensions").Int(1 << 30).Int(1 << 30);
    PqxFixtureField &lLarge = this->Rec();
    lLarge.Field("Dimensions").Int(300).Int(300);
    lLarge.Field("Points").Doubles({1, 2, 3, 1}, lArrays);
    PqxFixtureField &lOrderLarge = this->Rec();
    lOrderLarge.Field("NurbOrder").Int(1 << 29).Int(2);
    lOrderLarge.Field("Dimensions").Int(2).Int(2);
    this->ReadNurbs([&](const std::vector<KPqxNurb *> &pNurbs, const std::vector<Outcome> &pOutcomes) {
        ASSERT_EQ(pNurbs.size(), 5u);
        // The refused order is followed by the grid's missing points, which speak last.
        const int cCodes[] = {KPqxFile::eInvalidData, KPqxFile::eCountError, KPqxFile::eInvalidData,
                              KPqxFile::eCountError, KPqxFile::eCountError};
        for (size_t i = 0; i < pNurbs.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_FALSE(pOutcomes[i].mResult);
            EXPECT_EQ(pOutcomes[i].mCode, cCodes[i]);
            EXPECT_FALSE(pOutcomes[i].mText.empty());
            // The second record has a valid 1 × 1 grid, so its one point is made although its
            // order is refused. The other four end with no points at all.
            EXPECT_EQ(pNurbs[i]->GetControlPointsCount(), i == 1 ? 1 : 0);
            // Either no knot vector was made or it is short. An open vector for the last record
            // would have 2 points plus an order of 2 to the power 29, more than half a billion
            // knots, so this is where an unchecked order would show.
            EXPECT_EQ(pNurbs[i]->GetUKnotVector() == nullptr || pNurbs[i]->GetUKnotCount() < 100, true);
        }
        EXPECT_EQ(pNurbs[1]->GetUOrder(), 0) << "an order below 1 is not taken";
    });
}

template <typename Reader>
class PqxPatches : public ReaderRecordsFixture<Reader>
{
};

TYPED_TEST_SUITE(PqxPatches, NativeReaderTypes);

// Patches are more lenient than NURBS objects. Too few point values, missing types and missing
// flags still give a successful read, with defaults standing in for what the record lacks.
TYPED_TEST(PqxPatches, TypesFlagsAndThePointsTheValuesCover)
{
    constexpr int lVersion = cFileVersionOf<TypeParam>;
    const bool lArrays = lVersion >= 7000;
    PqxFixtureField &lTyped = this->Rec();
    lTyped.Field("PatchType").String("bspline").String("Linear");
    lTyped.Field("Dimensions").Int(3).Int(3);
    // Patch points have three values and no weight, so six values cover two of the 3 × 3 = 9
    // points. The other seven keep the default 0, 0, 0 with weight 1.
    lTyped.Field("Points").Doubles({1, 2, 3, 4, 5, 6}, lArrays);
    // In Closed the first number is for U and the second for V. In UCapped and VCapped the two
    // numbers are the first and the second end of that one direction.
    lTyped.Field("Closed").Int(1).Int(0);
    lTyped.Field("UCapped").Int(0).Int(1);
    lTyped.Field("VCapped").Int(1).Int(1);
    lTyped.Field("SurfaceDisplay").Int(2).Int(5).Int(6);
    lTyped.Field("Step").Int(7).Int(8);
    this->Rec().Field("Dimensions").Int(1).Int(1);
    // The lookup is called on the reader class without an object or an open file. Names match in
    // any letter case, and the numbers are checked directly because they have to agree with the
    // patch type constants.
    EXPECT_EQ(TypeParam::PatchTypeFromName("Bezier"), 0);
    EXPECT_EQ(TypeParam::PatchTypeFromName("BEZIERQUADRIC"), 1);
    EXPECT_EQ(TypeParam::PatchTypeFromName("Cardinal"), 2);
    EXPECT_EQ(TypeParam::PatchTypeFromName("Linear"), 4);
    this->template ReadEach<TypeParam, KPqxPatch>(
        [](TypeParam &r, KPqxPatch &p) {
            // No separate preparing callback is passed here, so the flag is set before each patch
            // is read. Setting it again to the same value does no harm.
            if constexpr (std::is_same_v<TypeParam, KPqxReaderNative5>)
                r.mFile->SetBeforeVersion6(false);
            EXPECT_TRUE(r.ReadPatch(&p));
        },
        [&](TypeParam &, const std::vector<KPqxPatch *> &pPatches) {
            ASSERT_EQ(pPatches.size(), 2u);
            const KPqxPatch &lPatch = *pPatches[0];
            EXPECT_EQ(lPatch.GetPatchUType(), KPqxPatch::eBSpline);
            EXPECT_EQ(lPatch.GetPatchVType(), KPqxPatch::eLinear);
            ASSERT_EQ(lPatch.GetControlPointsCount(), 9);
            EXPECT_EQ(lPatch.GetControlPoints()[0], KPqxVector4(1, 2, 3, 1));
            EXPECT_EQ(lPatch.GetControlPoints()[1], KPqxVector4(4, 5, 6, 1));
            EXPECT_EQ(lPatch.GetControlPoints()[8], KPqxVector4(0, 0, 0, 1));
            EXPECT_TRUE(lPatch.GetUClosed());
            EXPECT_FALSE(lPatch.GetVClosed());
            EXPECT_TRUE(lPatch.GetUCapSecond());
            EXPECT_TRUE(lPatch.GetVCapFirst());
            // The first of the three SurfaceDisplay numbers is the display mode. The other two
            // differ from it, so a mix-up of positions would fail here.
            EXPECT_EQ(lPatch.GetSurfaceDisplayMode(), 2);
            EXPECT_EQ(lPatch.GetUStep(), 7);
            EXPECT_EQ(pPatches[1]->GetPatchUType(), KPqxPatch::eLinear) << "absent types are linear";
            EXPECT_EQ(pPatches[1]->GetPatchVType(), KPqxPatch::eLinear);
        });
}

class PqxNurbsCurvesLines : public RecordsFixture
{
protected:
    PqxNurbsCurvesLines()
        : RecordsFixture(7100)
    {
    }
};

TEST_F(PqxNurbsCurvesLines, CurveFormsPointsAndKnots)
{
    // The first curve has no Form field, which is no error: the form stays -1 and the knots are
    // counted as for an open curve, 2 points + order 2 = 4.
    PqxFixtureField &lPlain = Rec();
    lPlain.Field("Order").Int(2);
    lPlain.Field("Points").Doubles({0, 0, 0, 1, 1, 1, 1, 1}, true);
    lPlain.Field("KnotVector").Doubles({0, 0, 1, 1}, true);
    PqxFixtureField &lBogus = Rec();
    lBogus.Field("Form").String("Bogus");
    lBogus.Field("Points").Doubles({0, 0, 0, 1}, true);
    // Seven values are not a multiple of four. The read stops there, so the two knots that follow
    // are never taken and the knot vector stays null.
    PqxFixtureField &lSeven = Rec();
    lSeven.Field("Points").Doubles({0, 0, 0, 1, 1, 1, 1}, true);
    lSeven.Field("KnotVector").Doubles({0, 1}, true);
    // A closed curve with 2 points of order 2 needs 2 + 2 + 1 = 5 knots and gets 2. A wrong knot
    // count is reported as invalid data, whereas a wrong point count is a count error.
    PqxFixtureField &lKnots = Rec();
    lKnots.Field("Order").Int(2);
    lKnots.Field("Form").String("Closed");
    lKnots.Field("Points").Doubles({0, 0, 0, 1, 1, 1, 1, 1}, true);
    lKnots.Field("KnotVector").Doubles({0, 1}, true);
    std::vector<Outcome> lOutcomes;
    ReadEach<KPqxReaderNative7, KPqxNurbsCurve>(
        [&](KPqxReaderNative7 &r, KPqxNurbsCurve &c) { lOutcomes.push_back(Noted(r, [&] { return r.ReadNurbsCurve(&c); })); },
        [&](KPqxReaderNative7 &, const std::vector<KPqxNurbsCurve *> &pCurves) {
            ASSERT_EQ(pCurves.size(), 4u);
            EXPECT_TRUE(lOutcomes[0].mResult) << lOutcomes[0].mText;
            EXPECT_EQ(int(pCurves[0]->GetForm()), -1);
            EXPECT_EQ(pCurves[0]->GetControlPointsCount(), 2);
            EXPECT_EQ(pCurves[0]->GetKnotCount(), 4) << "counted as an open curve";
            EXPECT_EQ(lOutcomes[1].mCode, KPqxFile::eInvalidData);
            EXPECT_EQ(lOutcomes[1].mText, "Type of nurbs curve unknown (invalid data).");
            EXPECT_EQ(pCurves[1]->GetControlPointsCount(), 0) << "no points after a refused form";
            EXPECT_EQ(lOutcomes[2].mCode, KPqxFile::eCountError);
            EXPECT_EQ(lOutcomes[2].mText, cPointsText);
            EXPECT_EQ(pCurves[2]->GetKnotVector(), nullptr);
            EXPECT_EQ(lOutcomes[3].mCode, KPqxFile::eInvalidData);
            EXPECT_EQ(lOutcomes[3].mText, "Knot vector definition error (wrong number of data).");
            lOutcomes.clear();
        });
}

TEST_F(PqxNurbsCurvesLines, LineIndicesEndPointsAndARefusedPointCount)
{
    PqxFixtureField &lLine = Rec();
    lLine.Field("Points").Doubles(std::vector<double>(12, 1.0), true);
    // A negative index ends a polyline and stands for its bitwise complement: -3 is point 2, -4 is
    // point 3 and -9 is point 8. The 12 values make four points, 0 to 3, so point 8 does not exist
    // and is stored as 0. The result is 0, 1, 2 | 2, 3 | 0.
    lLine.Field("PointsIndex").Ints({0, 1, -3, 2, -4, -9}, true);
    PqxFixtureField &lSeven = Rec();
    lSeven.Field("Points").Doubles(std::vector<double>(7, 1.0), true);
    // The index itself is valid, but seven values cannot be split into points of three. The
    // refused points take the indices with them, so the index array stays empty.
    lSeven.Field("PointsIndex").Ints({0}, true);
    PqxFixtureField &lProperties = lSeven.Field("Properties70");
    lProperties.Field("P").String("Weight").String("double").String("Number").String("").Double(2.5);
    std::vector<Outcome> lOutcomes;
    ReadEach<KPqxReaderNative7, KPqxLine>(
        [&](KPqxReaderNative7 &r, KPqxLine &l) { lOutcomes.push_back(Noted(r, [&] { return r.ReadLine(&l); })); },
        [&](KPqxReaderNative7 &, const std::vector<KPqxLine *> &pLines) {
            ASSERT_EQ(pLines.size(), 2u);
            const KPqxLine &lRead = *pLines[0];
            EXPECT_TRUE(lOutcomes[0].mResult);
            ASSERT_EQ(lRead.GetIndexArraySize(), 6);
            const int cIndices[] = {0, 1, 2, 2, 3, 0};
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(lRead.GetPointIndexAt(i), cIndices[i]) << i;
            ASSERT_EQ(lRead.GetEndPointCount(), 3);
            // End points are positions in the index array, not point numbers: the three polylines
            // end at positions 2, 4 and 5.
            EXPECT_EQ(lRead.GetEndPointAt(0), 2);
            EXPECT_EQ(lRead.GetEndPointAt(1), 4);
            EXPECT_EQ(lRead.GetEndPointAt(2), 5) << "an index outside the points still ends its polyline";
            EXPECT_FALSE(lOutcomes[1].mResult);
            EXPECT_EQ(lOutcomes[1].mText, cPointsText);
            EXPECT_EQ(pLines[1]->GetIndexArraySize(), 0);
            EXPECT_DOUBLE_EQ(Number(pLines[1], "Weight"), 2.5) << "the properties are still read";
            lOutcomes.clear();
        });
}

class PqxTrimSurfaces : public RecordsFixture
{
protected:
    PqxTrimSurfaces()
        : RecordsFixture(7100)
    {
    }
};

// The result of the read says whether the FlipNormals field was there, not whether the record was
// sound. The second record lacks the field, so the read returns false and the surface keeps its
// unflipped default.
TEST_F(PqxTrimSurfaces, TrueExactlyWithFlipNormals)
{
    Rec().Field("FlipNormals").Int(1);
    Rec().Field("TrimmedNurbVersion").Int(100);
    std::vector<bool> lResults;
    ReadEach<KPqxReaderNative7, KPqxTrimNurbsSurface>(
        [&](KPqxReaderNative7 &r, KPqxTrimNurbsSurface &t) { lResults.push_back(r.ReadTrimNurbsSurface(&t)); },
        [&](KPqxReaderNative7 &, const std::vector<KPqxTrimNurbsSurface *> &pSurfaces) {
            ASSERT_EQ(pSurfaces.size(), 2u);
            EXPECT_EQ(lResults, (std::vector<bool>{true, false}));
            EXPECT_TRUE(pSurfaces[0]->GetFlipNormals());
            EXPECT_FALSE(pSurfaces[1]->GetFlipNormals());
            lResults.clear();
        });
}

TEST_F(PqxTrimSurfaces, NurbsSurfacesAreClosedInEveryVersionAndFlipWithTheField)
{
    PqxFixtureField &lRecord = Rec();
    // ReadNurb in version 7 would turn "Closed" into periodic at a version number of 100.
    // ReadNurbsSurface has no such rule, and the same number gives a closed surface here.
    lRecord.Field("NurbsSurfaceVersion").Int(100);
    GridRecord(lRecord, 7100, "Closed", "Open", 5, 4);
    lRecord.Field("FlipNormals").Int(1);
    std::vector<Outcome> lOutcomes;
    ReadEach<KPqxReaderNative7, KPqxNurbsSurface>(
        [&](KPqxReaderNative7 &r, KPqxNurbsSurface &s) {
            lOutcomes.push_back(Noted(r, [&] { return r.ReadNurbsSurface(&s); }));
        },
        [&](KPqxReaderNative7 &, const std::vector<KPqxNurbsSurface *> &pSurfaces) {
            ASSERT_EQ(pSurfaces.size(), 1u);
            EXPECT_TRUE(lOutcomes[0].mResult) << lOutcomes[0].mText;
            EXPECT_EQ(pSurfaces[0]->GetUForm(), KPqxNurbsSurface::eClosed);
            EXPECT_TRUE(pSurfaces[0]->GetFlipNormals());
            lOutcomes.clear();
        });
}

/// Whole reads of files holding parametric geometries under their models.
class PqxParametricRead : public ReaderFixture
{
protected:
    // The reader goes back to the caller through outReader because a test may need it after the
    // read, as the legacy test does for its object table. The checks are EXPECT and not ASSERT,
    // since a fatal assertion cannot be used in a function that returns a value.
    template <typename Reader>
    KPqxScene *ReadFile(const PqxFixtureFile &pFixture, bool pBinary, const char *pName, Owned<Reader> &outReader)
    {
        const std::string lPath = Write(pFixture, pBinary, pName);
        outReader = Make<Reader>();
        EXPECT_TRUE(outReader->FileOpen(lPath.c_str())) << outReader->GetLastErrorString();
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        EXPECT_TRUE(outReader->Read(lScene)) << outReader->GetLastErrorString();
        return lScene;
    }
};

TEST_F(PqxParametricRead, Version7GeometriesLandUnderTheirModels)
{
    PqxFixtureFile lFixture = DefinitionsFile(7100, {{"Model", 3, {}}, {"Geometry", 3, {}}});
    PqxFixtureField &lObjects = lFixture.Field("Objects");
    const char *const cKinds[] = {"Nurb", "Patch", "Line"};
    // Models get the ids 1 to 3 and the geometries below 11 to 13, in the same order of kinds, so
    // the connections can be written with one loop. The models are named after the kind of
    // geometry they receive, which is how the checks find them.
    for (int i = 0; i < 3; ++i)
        lObjects.Field("Model")
            .Long(1 + i)
            .String(std::string("Model::") + cKinds[i])
            .String("Null")
            .Field("Properties70")
            .Field("P")
            .String("DefaultAttributeIndex")
            .String("int")
            .String("Integer")
            .String("")
            .Int(0);
    PqxFixtureField &lNurb = lObjects.Field("Geometry").Long(11).String("Geometry::N").String("Nurb");
    lNurb.Field("NurbVersion").Int(200);
    GridRecord(lNurb, 7100, "Closed", "Open", 5, 4);
    PqxFixtureField &lPatch = lObjects.Field("Geometry").Long(12).String("Geometry::P").String("Patch");
    lPatch.Field("PatchType").String("Bezier").String("Cardinal");
    lPatch.Field("Dimensions").Int(2).Int(2);
    lPatch.Field("Points").Doubles(std::vector<double>(12, 1.0), true);
    PqxFixtureField &lLine = lObjects.Field("Geometry").Long(13).String("Geometry::L").String("Line");
    lLine.Field("Points").Doubles(std::vector<double>(9, 2.0), true);
    lLine.Field("PointsIndex").Ints({0, 1, -3}, true);
    PqxFixtureField &lConnections = lFixture.Field("Connections");
    for (int i = 0; i < 3; ++i) {
        // A connection names the child first and the parent second. The model goes under id 0, the
        // root of the scene, and geometry 11 + i goes under model 1 + i.
        lConnections.Field("C").String("OO").Long(1 + i).Long(0);
        lConnections.Field("C").String("OO").Long(11 + i).Long(1 + i);
    }
    // The same fixture is written in both encodings and must read alike. Each pass has its own
    // file name, reader and scene, so nothing carries over from the first to the second.
    for (const bool lBinary : {true, false}) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        Owned<KPqxReaderNative7> lReader;
        KPqxScene *lScene = ReadFile(lFixture, lBinary, lBinary ? "parametric7b.pqx" : "parametric7t.pqx", lReader);
        KPqxNode *lRoot = lScene->GetRootNode();
        auto *lReadNurb = KPqxCast<KPqxNurb>(lRoot->FindChild("Nurb")->GetNodeAttribute());
        ASSERT_NE(lReadNurb, nullptr);
        EXPECT_EQ(lReadNurb->GetUForm(), KPqxNurb::eClosed);
        EXPECT_EQ(lReadNurb->GetControlPointsCount(), 4);
        auto *lReadPatch = KPqxCast<KPqxPatch>(lRoot->FindChild("Patch")->GetNodeAttribute());
        ASSERT_NE(lReadPatch, nullptr);
        EXPECT_EQ(lReadPatch->GetPatchVType(), KPqxPatch::eCardinal);
        auto *lReadLine = KPqxCast<KPqxLine>(lRoot->FindChild("Line")->GetNodeAttribute());
        ASSERT_NE(lReadLine, nullptr);
        // The indices 0, 1, -3 make a single polyline through three points, hence one end point.
        EXPECT_EQ(lReadLine->GetEndPointCount(), 1);
    }
}

TEST_F(PqxParametricRead, Version6ModelsHoldTheirNurbsAndPatches)
{
    PqxFixtureFile lFixture(6100);
    PqxFixtureField &lDefinitions = lFixture.Field("Definitions");
    lDefinitions.Field("Version").Int(100);
    lDefinitions.Field("ObjectType").String("Model").Field("Count").Int(2);
    PqxFixtureField &lObjects = lFixture.Field("Objects");
    // In this layout the geometry fields sit in the model record itself, and connections go by
    // name instead of by id. The record has no NurbVersion, and the closed form is still expected,
    // since version 6 takes it regardless.
    PqxFixtureField &lNurb = lObjects.Field("Model").String("Model::N").String("Nurb");
    GridRecord(lNurb, 6100, "Closed", "Open", 5, 4);
    PqxFixtureField &lPatch = lObjects.Field("Model").String("Model::P").String("Patch");
    lPatch.Field("Dimensions").Int(1).Int(2);
    lPatch.Field("Points").Doubles({1, 2, 3}, false);
    PqxFixtureField &lConnections = lFixture.Field("Connections");
    for (const char *lName : {"Model::N", "Model::P"})
        lConnections.Field("Connect").String("OO").String(lName).String("Model::Scene");
    for (const bool lBinary : {true, false}) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        Owned<KPqxReaderNative6> lReader;
        KPqxScene *lScene = ReadFile(lFixture, lBinary, lBinary ? "parametric6b.pqx" : "parametric6t.pqx", lReader);
        auto *lReadNurb = KPqxCast<KPqxNurb>(lScene->GetRootNode()->FindChild("N")->GetNodeAttribute());
        ASSERT_NE(lReadNurb, nullptr);
        EXPECT_EQ(lReadNurb->GetUForm(), KPqxNurb::eClosed);
        // Index 4 is the fifth and last knot, the one a closed direction has beyond the four of an
        // open one.
        EXPECT_DOUBLE_EQ(lReadNurb->GetUKnotVector()[4], 0.5);
        auto *lReadPatch = KPqxCast<KPqxPatch>(lScene->GetRootNode()->FindChild("P")->GetNodeAttribute());
        ASSERT_NE(lReadPatch, nullptr);
        ASSERT_EQ(lReadPatch->GetControlPointsCount(), 2);
        EXPECT_EQ(lReadPatch->GetControlPoints()[1], KPqxVector4(0, 0, 0, 1)) << "missing values read as 0";
    }
}

TEST_F(PqxParametricRead, ALegacyTexturedColouredMeshReadsWhole)
{
    // This layout has neither definitions, an objects section nor connections: the models stand at
    // the top level of the file.
    PqxFixtureFile lFixture(5800);
    PqxFixtureField &lModel = lFixture.Field("Model").String("Model::Mesh");
    lModel.Field("Vertices").Doubles({0, 0, 0, 1, 0, 0, 1, 1, 0}, false);
    // The complement of 2 is -3, which closes the polygon, so the three vertices form one triangle
    // with three corners. The 12 colour values are then one colour of four values per corner, and
    // the six UV values one pair per vertex.
    lModel.Field("PolygonVertexIndex").Ints({0, 1, ~2}, false);
    PqxFixtureField &lColours = lModel.Field("VertexColorInfo");
    lColours.Field("MappingInformationType").String("ByPolygonVertex");
    lColours.Field("Colors").Doubles(std::vector<double>(12, 0.5), false);
    // The texture is given by name alone and the file holds no record for it. The texture found at
    // the end of the test must therefore come from this one field.
    lModel.Field("Texture").String("Texture::Skin");
    PqxFixtureField &lUVs = lModel.Field("GeometryUVInfo");
    lUVs.Field("MappingInformationType").String("ByVertice");
    lUVs.Field("TextureUV").Doubles({0, 0, 1, 0, 1, 1}, false);
    PqxFixtureField &lNurb = lFixture.Field("Model").String("Model::Nurb");
    lNurb.Field("Type").String("Nurb");
    lNurb.Field("NurbVersion").Int(100);
    GridRecord(lNurb, 5800, "Closed", "Open", 5, 4);
    for (const bool lBinary : {true, false}) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        Owned<KPqxReaderNative5> lReader;
        ReadFile(lFixture, lBinary, lBinary ? "legacy5b.pqx" : "legacy5t.pqx", lReader);
        // Objects are looked up in the reader's table by name without the "Model::" prefix, so the
        // reader has to be alive still when the scene is checked.
        auto *lNode = KPqxCast<KPqxNode>(static_cast<KPqxObject *>(lReader->mObjectTable.Find("Mesh")));
        ASSERT_TRUE(lNode && lNode->GetMesh());
        KPqxLayer *lLayer = lNode->GetMesh()->GetLayer(0);
        ASSERT_NE(lLayer, nullptr);
        EXPECT_EQ(lLayer->GetVertexColors()->GetDirectArray().GetCount(), 3);
        EXPECT_EQ(lLayer->GetUVs()->GetMappingMode(), KPqxLayerElement::eBY_VERTICE);
        EXPECT_EQ(lLayer->GetUVs()->GetDirectArray().GetCount(), 3);
        // The old layout's texture element becomes a connection: a material made for the node
        // shows the texture on its diffuse channel, and no texture element is left.
        EXPECT_EQ(lLayer->GetTextures(KPqxLayerElement::eDIFFUSE_TEXTURES), nullptr);
        ASSERT_EQ(lNode->GetMaterialCount(), 1);
        const KPqxTexture *lSkin =
            lNode->GetMaterial(0)->FindProperty("DiffuseColor", true).GetSrcObject<KPqxTexture>(0);
        ASSERT_NE(lSkin, nullptr);
        EXPECT_STREQ(lSkin->GetName(), "Skin");
        auto *lNurbNode = KPqxCast<KPqxNode>(static_cast<KPqxObject *>(lReader->mObjectTable.Find("Nurb")));
        ASSERT_NE(lNurbNode, nullptr);
        auto *lReadNurb = KPqxCast<KPqxNurb>(lNurbNode->GetNodeAttribute());
        ASSERT_NE(lReadNurb, nullptr);
        // The version number 100 is not above 100, so "Closed" is read as periodic. The five knots
        // fit either form at this size, so the change of form does not upset the knot count.
        EXPECT_EQ(lReadNurb->GetUForm(), KPqxNurb::ePeriodic) << "a closed form of an old record";
        EXPECT_EQ(lReadNurb->GetLayerCount(), 1) << "one empty layer appended to none";
    }
}

} // namespace
} // namespace pqxsdk_2012_0::test
