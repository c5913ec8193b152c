#pragma once
// The panel tests' set-up: the recording services, a current scene and its active camera,
// whose redraw requests a test takes one by one.

#include "render/XCamera.h"
#include "scene/SceneTestSupport.h"

namespace kalvex::test {

struct PanelScene : SceneFixture
{
    PanelScene() { m_pScene->SetActiveCamera(&m_cCamera); }
    ~PanelScene() { m_pScene->SetActiveCamera(nullptr); }

    /// Whether the 3D view was asked to redraw since the last call.
    bool TakeRedraw()
    {
        const bool bPending = m_cCamera.IsRedrawPending();
        m_cCamera.EndRedrawFrame();
        m_cCamera.EndRedrawFrame();
        return bPending;
    }

    XCamera m_cCamera;
};

} // namespace kalvex::test
