#pragma once
// A scene view of a size the test gives, registered while it lives, for imports whose results
// depend on the view's aspect.
#include "ViewPort.h"
#include "render/SceneViewLink.h"

namespace kalvex::test {

/// A view of the size the test gives.
class SizedTestViewPort : public kalvex::ViewPort
{
public:
    int Width() override { return m_iWidth; }
    int Height() override { return m_iHeight; }
    int m_iWidth = 1000;
    int m_iHeight = 500;
};

/// Registers the sized view as the scene view while it lives.
class SizedTestSceneView : public detail::SceneViewLink
{
public:
    SizedTestSceneView() : m_pPrevious(detail::SetSceneView(this)) {}
    ~SizedTestSceneView() override { detail::SetSceneView(m_pPrevious); }
    SizedTestSceneView(const SizedTestSceneView &) = delete;
    SizedTestSceneView &operator=(const SizedTestSceneView &) = delete;
    kalvex::ViewPort *ViewPort() override { return &m_cViewPort; }
    int Width() const override { return m_cViewPort.m_iWidth; }
    int Height() const override { return m_cViewPort.m_iHeight; }
    void Redraw() override {}
    void SetMessageOpen(bool) override {}

    SizedTestViewPort m_cViewPort;
    detail::SceneViewLink *m_pPrevious;
};

} // namespace kalvex::test
