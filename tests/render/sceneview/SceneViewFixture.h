#pragma once
// The 3D view's tests: a widgets application, the preferences and the plug-ins the view
// draws with, and a current scene with the default cameras and one scene view of 320 × 240.

#include "render/SceneView.h"
#include "scene/SceneTestSupport.h"

#include <QtGui/QImage>

#include <array>
#include <memory>
#include <vector>

namespace kalvex::test {

/// True when a widgets application with a display exists (made on first use).
bool EnsureWidgetsApplication();
/// Preferences at their defaults, the texture plug-in initialised and the mesh renderer
/// chosen; once per process.
void InitializeViewPlugins();

/// A scene with the default cameras and a scene view of the size looking through "Perspective".
struct ViewFixture
{
    explicit ViewFixture(int iWidth = 320, int iHeight = 240);
    ~ViewFixture();
    ViewFixture(const ViewFixture &) = delete;
    ViewFixture &operator=(const ViewFixture &) = delete;

    /// Paints the view off screen and returns what the window shows.
    QImage Paint();
    /// A square of nx × ny quads, side fSize, centred at the origin in the plane z = 0, facing
    /// +z (towards the default perspective camera) or −z; normals computed.
    XGeometry *AddSquare(unsigned n, float fSize, bool bFacingCamera = true);
    XCamera *Camera() const { return m_pView->Camera(); }

    SceneFixture m_cScene;
    SceneView *m_pView = nullptr;
};

/// Texture coordinates for the square of `ViewFixture::AddSquare`(n, fSize) on its level:
/// u = x / size + 0.5, v = y / size + 0.5, so the square spans the unit tile (0, 0).
void GiveSquareUVs(XSubdivisionLevel &cLevel, float fSize);

/// The RGBA bytes of the texture, rows from the bottom (the view's context must be current).
std::vector<uint8_t> TexturePixels(const Texture &cTexture);

/// Maximum channel difference (0–255) between the pixel and the colour.
int ColorDistance(QRgb iPixel, const kalvex::Color &cColor);

/// Skips the test unless a display and OpenGL are there.
#define KALVEX_REQUIRE_VIEW()                                                                                          \
    if (kalvex::test::EnsureWidgetsApplication()) {                                                                    \
    } else                                                                                                             \
        GTEST_SKIP() << "no display"

} // namespace kalvex::test
