// The four strongest influences of a vertex: their order, what is never stored, the count and
// the normalisation.
#include "PqxBridge/Importers/VertexInfluences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace kalvex::test::pqxinfluences {

namespace {

using InfluenceList = std::vector<std::pair<int, double>>;

VertexInfluences InfluencesInserted(const InfluenceList &aInserted)
{
    // Reset comes before the first Insert, so the slots start as joint -1 with weight 0 and unused
    // ones can be compared with those values.
    VertexInfluences cRecord;
    cRecord.Reset();
    for (const auto &[iJoint, fWeight] : aInserted)
        cRecord.Insert(iJoint, fWeight);
    return cRecord;
}

/// The record holds exactly these slots, in order, and empty slots behind them.
void ExpectInfluences(const VertexInfluences &cRecord, const InfluenceList &aSlots)
{
    // The loop runs over all slots, not just the expected ones, so a leftover behind the last
    // expected influence is noticed. A NaN weight fails too, since it equals nothing.
    for (int k = 0; k < VertexInfluences::s_iSlots; ++k)
    {
        SCOPED_TRACE("slot " + std::to_string(k));
        const bool bFilled = size_t(k) < aSlots.size();
        EXPECT_EQ(cRecord.m_aJoints[k], bFilled ? aSlots[size_t(k)].first : -1);
        EXPECT_EQ(cRecord.m_aWeights[k], bFilled ? aSlots[size_t(k)].second : 0.0);
    }
}

} // namespace

TEST(VertexInfluences, InsertKeepsTheFourLargestInDescendingOrder)
{
    constexpr double fInfinity = std::numeric_limits<double>::infinity();
    constexpr double fNaN = std::numeric_limits<double>::quiet_NaN();
    struct InsertRow
    {
        const char *m_pCase;
        InfluenceList m_aInserted;
        InfluenceList m_aExpected;
    };
    // In the first row joints 1 to 4 stand as 0.5, 0.3, 0.2, 0.1 before the fifth comes; its 0.4
    // goes in behind 0.5 and pushes out 0.1. In the third row the fifth weight only equals the
    // smallest one, which is not enough to replace it.
    const InsertRow aRows[] = {
        {"the smallest of five drops out", {{1, 0.1}, {2, 0.5}, {3, 0.3}, {4, 0.2}, {5, 0.4}},
         {{2, 0.5}, {5, 0.4}, {3, 0.3}, {4, 0.2}}},
        {"of equal weights the first inserted stays ahead", {{2, 0.5}, {7, 0.5}}, {{2, 0.5}, {7, 0.5}}},
        {"a weight no larger than all four changes nothing", {{1, 0.4}, {2, 0.3}, {3, 0.2}, {4, 0.1}, {5, 0.1}},
         {{1, 0.4}, {2, 0.3}, {3, 0.2}, {4, 0.1}}},
        {"zero, negative and non-finite weights are never stored",
         {{1, 0.0}, {2, -0.5}, {3, fNaN}, {4, fInfinity}, {5, -fInfinity}, {6, 0.25}, {7, fInfinity}},
         {{6, 0.25}}},
        {"only weights that carry nothing", {{1, 0.0}, {2, -1.0}, {3, fInfinity}}, {}},
        {"a joint below 0 is never stored", {{-1, 0.5}, {4, 0.2}, {-3, 0.9}}, {{4, 0.2}}},
    };
    for (const InsertRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pCase);
        const VertexInfluences cRecord = InfluencesInserted(cRow.m_aInserted);
        ExpectInfluences(cRecord, cRow.m_aExpected);
        EXPECT_EQ(cRecord.Count(), int(cRow.m_aExpected.size()));
    }
}

TEST(VertexInfluences, ResetEmptiesEverySlot)
{
    // All four slots are filled first, so a Reset that missed one would be seen.
    VertexInfluences cRecord = InfluencesInserted({{1, 0.1}, {2, 0.5}, {3, 0.3}, {4, 0.2}});
    ASSERT_EQ(cRecord.Count(), 4);
    cRecord.Reset();
    ExpectInfluences(cRecord, {});
    EXPECT_EQ(cRecord.Count(), 0);
}

TEST(VertexInfluences, CountIsTheLastFilledSlot)
{
    struct CountRow
    {
        int m_aJoints[4];
        int m_iCount;
    };
    // The count reads the joints from the back, whatever the weights say.
    for (const CountRow &cRow : {CountRow{{-1, -1, -1, -1}, 0}, CountRow{{0, -1, -1, -1}, 1}, CountRow{{4, 9, -1, -1}, 2},
                                 CountRow{{4, 9, 2, -1}, 3}, CountRow{{4, 9, 2, 7}, 4}, CountRow{{-1, -1, 5, -1}, 3}})
    {
        // The joints are written directly, without Insert, to build states that Insert would not
        // produce. In {-1, -1, 5, -1} the last filled slot is index 2, so the count is 3 despite
        // the gaps before it. Joint 0 is a valid joint and counts.
        VertexInfluences cRecord;
        for (int k = 0; k < 4; ++k)
            cRecord.m_aJoints[k] = cRow.m_aJoints[k];
        EXPECT_EQ(cRecord.Count(), cRow.m_iCount) << cRow.m_aJoints[0] << " " << cRow.m_aJoints[1] << " "
                                                  << cRow.m_aJoints[2] << " " << cRow.m_aJoints[3];
    }
}

TEST(VertexInfluences, NormalizeDividesBySumAndLeavesAnEmptyRecord)
{
    // The sum is 0.8, so the weights become 0.6 / 0.8 = 0.75 and 0.2 / 0.8 = 0.25. Joints, order
    // and count stay as they were.
    VertexInfluences cRecord = InfluencesInserted({{3, 0.6}, {8, 0.2}});
    cRecord.Normalize();
    EXPECT_DOUBLE_EQ(cRecord.m_aWeights[0], 0.75);
    EXPECT_DOUBLE_EQ(cRecord.m_aWeights[1], 0.25);
    EXPECT_EQ(cRecord.m_aWeights[2], 0.0);
    EXPECT_EQ(cRecord.m_aJoints[0], 3);
    EXPECT_EQ(cRecord.m_aJoints[1], 8);
    EXPECT_EQ(cRecord.Count(), 2);

    // A record that received only an infinite weight stays empty and free of NaN.
    VertexInfluences cEmpty = InfluencesInserted({{1, std::numeric_limits<double>::infinity()}});
    // The infinite weight was never stored, so the sum is 0. Dividing by it would turn the zero
    // weights into NaN, and the slot check after this would fail.
    cEmpty.Normalize();
    ExpectInfluences(cEmpty, {});
}

} // namespace kalvex::test::pqxinfluences
