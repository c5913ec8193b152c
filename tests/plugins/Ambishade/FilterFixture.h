#pragma once
// The viewport filters' GL tests and benchmarks: the view fixture's scene, camera and OpenGL
// context (made current), textures filled from floats and read back as floats, and a count of
// the redraws the kernel asks for.

#include "render/sceneview/SceneViewFixture.h"

#include "Image.h"
#include "render/SceneViewLink.h"

#include <memory>
#include <vector>

namespace kalvex {
class Texture;
class ViewPort;
}

namespace kalvex::test {

/// RGBA floats of a w × h picture, rows from the bottom.
struct FloatPicture
{
    int width = 0;
    int height = 0;
    std::vector<float> values;

    float *at(int x, int y) { return &values[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const float *at(int x, int y) const { return &values[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

/// A picture of the size with every texel the colour.
FloatPicture FilledPicture(int iWidth, int iHeight, float r, float g, float b, float a);

/// A texture of the registered class holding the picture in the format.
std::unique_ptr<Texture> TextureOf(const FloatPicture &cPicture, enum Image::Format eFormat);
/// Level 0 of the texture as RGBA floats.
FloatPicture PictureOf(const Texture &cTexture);
/// Level 0 of the OpenGL texture as RGBA floats.
FloatPicture PictureOf(unsigned iTexture);

/// A view of the size whose OpenGL context is current from construction on, over a scene with
/// the default cameras; the shader files are read from the build's output.
struct FilterFixture : ViewFixture
{
    FilterFixture(int iWidth = 128, int iHeight = 128);
    ~FilterFixture();
    /// False when no view could be made current (no display).
    bool IsCurrent() const { return m_bCurrent; }

    bool m_bCurrent = false;
};

/// Counts the kernel's redraws while it lives (it stands in for the view's link).
class RedrawCounter : public detail::SceneViewLink
{
public:
    RedrawCounter();
    ~RedrawCounter() override;
    kalvex::ViewPort *ViewPort() override;
    int Width() const override { return 0; }
    int Height() const override { return 0; }
    void Redraw() override { ++m_iRedraws; }
    void SetMessageOpen(bool) override {}

    int m_iRedraws = 0;

private:
    detail::SceneViewLink *m_pPrevious;
};

} // namespace kalvex::test
