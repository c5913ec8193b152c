/*
 * Runs three display switches of a scene view by name through RunNamedFunction and checks the
 * flag, the pending redraw and the menu callback. A table pairs each name with a pointer to the
 * view's bool member, so one loop serves every case. Each case calls its function twice, which
 * brings the switch back to its starting value.
 */
#include "SceneViewFixture.h"

#include "render/DisplayMenuChecks.h"
#include "render/XCamera.h"

#include <gtest/gtest.h>

namespace kalvex {
namespace {

// Each named function flips its switch, asks for a whole-view redraw and updates the
// Display menu; a name the view does not have runs nothing.
TEST(SceneViewDisplaySwitches, NamedFunctionsFlipTheirSwitch)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f;
    int iMenuUpdates = 0;
    detail::s_fUpdateDisplayMenuChecks = [&iMenuUpdates] { ++iMenuUpdates; };
    EXPECT_TRUE(f.m_pView->m_bLight);
    EXPECT_FALSE(f.m_pView->m_bShowCube);
    EXPECT_TRUE(f.m_pView->m_bSelectionHighlight);
    const struct
    {
        const char *m_pName;
        bool SceneView::*m_pSwitch;
    } aCases[] = {{"Toggle light", &SceneView::m_bLight},
                  {"Toggle cube display", &SceneView::m_bShowCube},
                  {"Toggle selection highlight", &SceneView::m_bSelectionHighlight}};
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        // A request left over from before would satisfy the later redraw check by itself, so it is
        // cleared first. The bound of three keeps a request that stays pending from hanging the
        // test.
        for (int i = 0; i < 3 && f.Camera()->IsRedrawPending(); ++i)
            f.Camera()->EndRedrawFrame();
        ASSERT_FALSE(f.Camera()->IsRedrawPending());
        const bool bBefore = f.m_pView->*c.m_pSwitch;
        const int iUpdates = iMenuUpdates;
        EXPECT_TRUE(f.m_pView->RunNamedFunction(QString::fromLatin1(c.m_pName)));
        EXPECT_EQ(f.m_pView->*c.m_pSwitch, !bBefore);
        EXPECT_TRUE(f.Camera()->IsRedrawPending());
        EXPECT_EQ(iMenuUpdates, iUpdates + 1);
        EXPECT_TRUE(f.m_pView->RunNamedFunction(QString::fromLatin1(c.m_pName)));
        EXPECT_EQ(f.m_pView->*c.m_pSwitch, bBefore);
    }
    EXPECT_FALSE(f.m_pView->RunNamedFunction(QStringLiteral("Toggle grid")));
    // Three cases with two calls each give 6, so the refused name added none.
    EXPECT_EQ(iMenuUpdates, 6);
    detail::s_fUpdateDisplayMenuChecks = nullptr;
}

} // namespace
} // namespace kalvex
