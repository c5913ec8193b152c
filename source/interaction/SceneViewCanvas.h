#pragma once
// The tool marks' canvas on the 3D view: its drawing operations, its camera and the current
// OpenGL colour and matrices.

#include "interaction/ToolOverlay.h"

namespace kalvex {
class SceneView;
}

namespace GUI {

/// Draws through the scene view; projections go through the view's camera (the origin when
/// it has none). Thread-safety: GUI thread, inside the view's drawing.
class SceneViewCanvas : public OverlayCanvas
{
public:
    explicit SceneViewCanvas(kalvex::SceneView &cView) : m_cView(cView) {}

    int Width() const override;
    int Height() const override;
    void SetColor(float fRed, float fGreen, float fBlue, float fAlpha) override;
    void DrawCircle(const kalvex::Vector &cCentre, const kalvex::Vector &cNormal, float fRadius, int iSegments,
                    bool bScreen) override;
    void DrawLine(const kalvex::Vector &cFrom, const kalvex::Vector &cTo, bool bScreen) override;
    void DrawRectangle(float fLeft, float fTop, float fRight, float fBottom, bool bScreen) override;
    void DrawTriangle(const kalvex::Vector &cA, const kalvex::Vector &cB, const kalvex::Vector &cC, bool bScreen) override;
    void EndOverlay(bool bInBegin) override;
    void LoadIdentityMatrices() override;
    kalvex::Vector ProjectToNormalized(const kalvex::Vector &cWorld) const override;
    kalvex::Vector ProjectToPixels(const kalvex::Vector &cWorld) const override;
    kalvex::Vector CameraForward() const override;
    kalvex::Vector CameraUp() const override;
    /// Reads each file once; a file that cannot be read stays unread.
    bool DrawIcon(const QString &sFileName, const kalvex::Vector &cCentre, float fAlpha) override;

private:
    kalvex::SceneView &m_cView;
};

} // namespace GUI
