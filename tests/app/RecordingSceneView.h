#pragma once
// A 3D view of 640 × 480 for the kernel's view services: registered for its lifetime, it
// counts redraws and clearings of its painting flag and follows its message-open flag.

#include "render/SceneViewLink.h"

namespace kalvex::test {

class RecordingSceneView : public detail::SceneViewLink
{
public:
    RecordingSceneView() : m_pPrevious(detail::SetSceneView(this)) {}
    ~RecordingSceneView() override { detail::SetSceneView(m_pPrevious); }
    RecordingSceneView(const RecordingSceneView &) = delete;
    RecordingSceneView &operator=(const RecordingSceneView &) = delete;

    kalvex::ViewPort *ViewPort() override { return m_pViewPort; }
    int Width() const override { return 640; }
    int Height() const override { return 480; }
    void Redraw() override { ++m_iRedraws; }
    void SetMessageOpen(bool bOpen) override { m_bMessageOpen = bOpen; }
    void ClearPainting() override { ++m_iPaintingCleared; }

    /// Any address stands for the view's interface: the kernel only hands it on.
    kalvex::ViewPort *m_pViewPort = reinterpret_cast<kalvex::ViewPort *>(this);
    int m_iRedraws = 0;
    bool m_bMessageOpen = false;
    int m_iPaintingCleared = 0;

private:
    detail::SceneViewLink *m_pPrevious;
};

} // namespace kalvex::test
