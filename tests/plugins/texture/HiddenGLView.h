#pragma once
// A hidden QOpenGLWidget (compatibility profile) made current for the texture plug-in's
// tests, with the preferences node and the plug-in's initialisation that its textures read.

#include <QtOpenGLWidgets/QOpenGLWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QOpenGLContext;
class QOpenGLFunctions_4_5_Compatibility;

namespace kalvex {
class Image;
class Texture;
class Preferences;
} // namespace kalvex

namespace kalvex::test {

/// The widget whose paint runs what the test hands it.
class HiddenGLView : public QOpenGLWidget
{
public:
    HiddenGLView();
    /// Runs the call inside paintGL (through an off-screen grab of the widget).
    void Paint(const std::function<void()> &fCall);

protected:
    void paintGL() override;

private:
    std::function<void()> m_fPaint;
};

/// One view for the whole program, initialised on first use and current afterwards; null
/// when no OpenGL 4.5 compatibility context can be made (no display).
HiddenGLView *SharedView();
/// The context of the shared view, null before it exists.
QOpenGLContext *SharedViewContext();
/// The functions of the view's context (which must exist), without making it current.
QOpenGLFunctions_4_5_Compatibility &ViewGL();

/// Skips the test unless the view exists; makes it current.
#define KALVEX_REQUIRE_GL_VIEW()                                                                                       \
    if (!kalvex::test::SharedView())                                                                                   \
    GTEST_SKIP() << "no OpenGL 4.5 compatibility context"

/// A new image of the registered image class (the caller owns it).
std::unique_ptr<Image> NewImage(unsigned iWidth, unsigned iHeight, unsigned iChannels, int iFormat);
/// A new texture of the preferred texture class (the caller owns it).
std::unique_ptr<Texture> NewTexture();
/// All pixels of the image in its own layout.
std::vector<unsigned char> PixelsOf(Image &cImage);

} // namespace kalvex::test
