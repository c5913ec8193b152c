#pragma once
// The view of the texture space beside the 3D view.

#include "render/CameraView.h"

namespace kalvex {
class Geometry;
class HUD;
class XTransformation;
} // namespace kalvex

namespace GUI {

/// The 2D view of texture space: the active geometry's texture coordinates as a wireframe
/// over a unit grid, with the live tiles of the active paint layer as textured quads
/// underneath, seen through its own camera at (0.5, 0.5, 4) that looks at the unit square.
/// The camera is not part of the scene; showing the view makes it the active camera. A
/// geometry painted per face has no texture coordinates to show: the view says so in its
/// heads-up display once per geometry. The view draws only when asked.
/// Thread-safety: GUI thread only, in the widget's OpenGL context.
class UVView : public CameraView
{
public:
    UVView(const QSurfaceFormat &cFormat, QWidget *pParent, const QString &sName);
    /// With the default format.
    explicit UVView(QWidget *pParent = nullptr, const QString &sName = QStringLiteral("UV View"));
    ~UVView() override;

    /// The most recently constructed view that still exists, or null; others redraw the UV
    /// view through it.
    static UVView *Current() { return s_pCurrent; }
    /// The name of the geometry whose "no UVs" message was shown last; empty when none.
    static const QString &LastReportedName();

    kalvex::HUD *HeadsUpDisplay() const { return m_pHUD; }
    kalvex::XTransformation *CameraTransformation() const { return m_pTransformation; }
    /// Whether the unit grid is drawn (it is by default).
    bool IsGridShown() const { return m_bGrid; }
    void SetGridShown(bool bShown) { m_bGrid = bShown; }

protected:
    void initializeGL() override;
    void resizeGL(int iWidth, int iHeight) override;
    void paintGL() override;

private:
    /// The tiles of the active paint layer under everything else.
    void PaintTiles(kalvex::Geometry &cGeometry);
    void PaintGrid();
    /// The faint wireframe of a finer level, then the lowest level's.
    void PaintWireframes(kalvex::Geometry &cGeometry);
    /// Shows or clears the "no UVs" message for the geometry (null: none).
    void UpdateMessage(kalvex::Geometry *pGeometry);

    static UVView *s_pCurrent;

    kalvex::XTransformation *m_pTransformation = nullptr; ///< owned; owns the camera
    kalvex::HUD *m_pHUD = nullptr;                        ///< owned
    int m_iWidth = 0;
    int m_iHeight = 0;
    bool m_bPainting = false;
    bool m_bGrid = true;
};

} // namespace GUI
