#pragma once
// The named-function tests that need a real scene: a widgets application on the test's X
// server, a controller with recording widgets, and a scene with its default cameras seen
// through one 3D view of 320 × 240.

#include "InterfaceFixture.h"
#include "render/sceneview/SceneViewFixture.h"
#include "support/LogCapture.h"

#include "Kernel.h"

namespace kalvex::test {

/// Makes the widgets application before the controller's environment would make one
/// without OpenGL.
struct WidgetsApplicationFirst
{
    WidgetsApplicationFirst() { m_bDisplay = EnsureWidgetsApplication(); }
    bool m_bDisplay = false;
};

class FunctionBlockFixture : public WidgetsApplicationFirst, public ControllerEnvironment
{
protected:
    FunctionBlockFixture()
    {
        if (!m_bDisplay)
            return;
        m_pView = std::make_unique<ViewFixture>();
        m_pView->Paint(); // the view learns its size
        Make();
    }
    void SetUp() override
    {
        if (!m_bDisplay)
            GTEST_SKIP() << "no display";
    }

    GUI::Interface &I() { return *m_pInterface; }
    XCamera &Camera() { return *m_pView->Camera(); }
    /// Runs the named function's block with the event kind.
    GUI::Function *Run(GUI::FunctionEvent eKind, const char *pName)
    {
        return I().Events().Dispatch(eKind, QString::fromLatin1(pName));
    }
    /// Puts the cursor at (x0, y0), then at (x1, y1): the change is the difference.
    void MoveCursor(float fX0, float fY0, float fX1, float fY1)
    {
        I().SetNormalizedCursor(fX0, fY0);
        I().SetNormalizedCursor(fX1, fY1);
    }

    std::unique_ptr<ViewFixture> m_pView;
};

} // namespace kalvex::test
