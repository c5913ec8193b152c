// The stroke smoother stand-in: stamps at arc-length spacing along the smoothed path (at least
// an eighth of the stamp radius), the
// stroke's begin resetting it and its end flushing it (once, also when a stamp ends the stroke),
// and the pressure low-pass.
#include "Drawpane/AbstractStampStrokeSmoother.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

class RecordingSmoother : public orvt::Drawpane::AbstractStampStrokeSmoother
{
public:
    explicit RecordingSmoother(float fSpacing)
    {
        orvt::Drawpane::StrokeParameters cParameters;
        cParameters.m_fSpacing = fSpacing;
        SetStrokeParameters(cParameters);
    }
    std::vector<std::pair<float, float>> m_aStamps;
    bool m_bEndOnStamp = false; ///< each stamp ends the stroke, as a refused dab does

protected:
    void OnStamp(float fX, float fY) override
    {
        m_aStamps.emplace_back(fX, fY);
        if (m_bEndOnStamp)
            EndStroke();
    }
};

TEST(AbstractStampStrokeSmoother, StraightLineGivesStampsAtTheSpacingAndEndFlushesTheRest)
{
    RecordingSmoother cSmoother(10.5f);
    cSmoother.BeginStroke();
    for (int x = 0; x <= 74; ++x)
        cSmoother.AddPoint(float(x), 20.0f, 5.0f, 1.0f, 1.0f, 0.0f);
    const size_t iBeforeEnd = cSmoother.m_aStamps.size();
    cSmoother.EndStroke();

    // The smoothed path lags the input by about a pixel (it stands near 73); only the end
    // runs it on to x = 74, past the eighth stamp: 0, 10.5, …, 73.5.
    ASSERT_EQ(cSmoother.m_aStamps.size(), 8u);
    EXPECT_EQ(iBeforeEnd, 7u);
    for (size_t i = 0; i < cSmoother.m_aStamps.size(); ++i)
    {
        EXPECT_NEAR(cSmoother.m_aStamps[i].first, 10.5f * float(i), 0.01f) << i;
        EXPECT_FLOAT_EQ(cSmoother.m_aStamps[i].second, 20.0f) << i;
    }
}

// A spacing far below the stamp's size gives stamps an eighth of the radius apart; a larger
// radius later in the stroke spaces the stamps after it further.
TEST(AbstractStampStrokeSmoother, StampsAreNeverCloserThanAnEighthOfTheirRadius)
{
    RecordingSmoother cSmoother(0.5f);
    cSmoother.BeginStroke();
    cSmoother.AddPoint(0.0f, 0.0f, 40.0f, 1.0f, 1.0f, 0.0f);
    cSmoother.AddPoint(100.0f, 0.0f, 40.0f, 1.0f, 1.0f, 0.0f); // the path runs to 50
    ASSERT_EQ(cSmoother.m_aStamps.size(), 11u);                // 0, 5, …, 50
    EXPECT_FLOAT_EQ(cSmoother.m_aStamps[1].first, 5.0f);
    EXPECT_FLOAT_EQ(cSmoother.m_aStamps[10].first, 50.0f);
    cSmoother.AddPoint(100.0f, 0.0f, 160.0f, 1.0f, 1.0f, 0.0f); // from 50 to 75, 20 apart
    ASSERT_EQ(cSmoother.m_aStamps.size(), 12u);
    EXPECT_FLOAT_EQ(cSmoother.m_aStamps[11].first, 70.0f);
}

TEST(AbstractStampStrokeSmoother, AStampThatEndsTheStrokeDoesNotRunThePathTwice)
{
    RecordingSmoother cSmoother(10.0f);
    cSmoother.BeginStroke();
    cSmoother.AddPoint(0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f);
    cSmoother.AddPoint(40.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f); // the path stands at 20
    cSmoother.m_aStamps.clear();
    cSmoother.m_bEndOnStamp = true;
    cSmoother.EndStroke();
    // The end runs on from 20 to 40 once: 30 and 40, each once.
    ASSERT_EQ(cSmoother.m_aStamps.size(), 2u);
    EXPECT_FLOAT_EQ(cSmoother.m_aStamps[0].first, 30.0f);
    EXPECT_FLOAT_EQ(cSmoother.m_aStamps[1].first, 40.0f);
    EXPECT_FALSE(cSmoother.IsStrokeActive());
}

TEST(AbstractStampStrokeSmoother, BeginForgetsThePreviousStrokeAndPointsOutsideAStrokeAreIgnored)
{
    RecordingSmoother cSmoother(4.0f);
    cSmoother.AddPoint(1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f);
    EXPECT_TRUE(cSmoother.m_aStamps.empty());

    cSmoother.BeginStroke();
    cSmoother.AddPoint(0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f);
    cSmoother.AddPoint(3.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f);
    cSmoother.BeginStroke();
    cSmoother.AddPoint(50.0f, 50.0f, 1.0f, 1.0f, 1.0f, 0.0f);
    // The second stroke starts on its own first point, not on the first stroke's path.
    ASSERT_EQ(cSmoother.m_aStamps.size(), 2u);
    EXPECT_EQ(cSmoother.m_aStamps[1], std::make_pair(50.0f, 50.0f));
}

TEST(AbstractStampStrokeSmoother, PressureIsLowPassedAndResetByBegin)
{
    RecordingSmoother cSmoother(1.0f);
    cSmoother.BeginStroke();
    EXPECT_FLOAT_EQ(cSmoother.FilterPressure(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(cSmoother.FilterPressure(0.0f), 0.5f);
    EXPECT_FLOAT_EQ(cSmoother.FilterPressure(0.0f), 0.25f);
    cSmoother.BeginStroke();
    EXPECT_FLOAT_EQ(cSmoother.FilterPressure(0.8f), 0.8f);
}

} // namespace
