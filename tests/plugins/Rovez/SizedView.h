#pragma once
// A 3D view of a fixed size for the kernel's view services, without a view port: picking and
// the posing tools place points through the scene's camera in it.

#include "render/SceneViewLink.h"

namespace kalvex::test {

/// Registered for its lifetime; counts the redraws asked of it.
class SizedView : public detail::SceneViewLink
{
public:
    SizedView(int iWidth = 400, int iHeight = 300)
        : m_iWidth(iWidth), m_iHeight(iHeight), m_pPrevious(detail::SetSceneView(this))
    {
    }
    ~SizedView() override { detail::SetSceneView(m_pPrevious); }
    SizedView(const SizedView &) = delete;
    SizedView &operator=(const SizedView &) = delete;
    kalvex::ViewPort *ViewPort() override { return nullptr; }
    int Width() const override { return m_iWidth; }
    int Height() const override { return m_iHeight; }
    void Redraw() override { ++m_iRedraws; }
    void SetMessageOpen(bool) override {}
    void ClearPainting() override {}

    int m_iRedraws = 0;

private:
    int m_iWidth, m_iHeight;
    detail::SceneViewLink *m_pPrevious;
};

} // namespace kalvex::test
