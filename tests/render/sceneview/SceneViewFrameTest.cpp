#include "SceneViewFixture.h"

#include "Kernel.h"
#include "Preferences.h"
#include "render/XCamera.h"

#include <gtest/gtest.h>

using namespace kalvex;

TEST(SceneViewFrame, GradientFillsTopAndBottomRows)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f;
    f.m_pView->m_bShowGrid = false;
    const QImage cImage = f.Paint();
    ASSERT_EQ(cImage.width(), 320);
    ASSERT_EQ(cImage.height(), 240);
    const Preferences &p = *Kernel()->Preferences();
    for (int x : {0, 160, 319})
    {
        EXPECT_LE(test::ColorDistance(cImage.pixel(x, 0), p.viewporttop.Value()), 3) << x;
        EXPECT_LE(test::ColorDistance(cImage.pixel(x, 239), p.viewportbottom.Value()), 3) << x;
    }
}
