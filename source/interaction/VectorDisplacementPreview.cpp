// The shaded preview of a vector displacement stamp: the surface the displacements describe,
// seen from above, drawn as a grid of lit quads with a checker pattern into an off-screen
// render target.
#include "objectmodel/VectorDisplacementPreview.h"

#include "Array.h"
#include "Color.h"
#include "CurrentGLFunctions.h"
#include "Image.h"
#include "ImgTile.h"
#include "Kernel.h"
#include "PixelDescriptor.h"
#include "RenderTarget.h"
#include "Texture.h"
#include "Vector.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kalvex {
namespace {

constinit int s_iPreviewCount = 0;

/// The largest edge of a preview, in pixels.
constexpr int s_iMaximumEdge = 1024;
/// The colour of pixels no quad covers: close to a flat stamp's odd checker squares.
const Color s_cFillColour(0.4608f, 0.5184f, 0.576f, 0.576f);
/// Grid cells per checker square.
constexpr int s_iCheckerCells = 16;

template <typename T> std::unique_ptr<T> MadeThroughRegistry(const ClassDesc *pBase)
{
    std::unique_ptr<Node> pNode(Kernel()->CreateClassInstance(pBase));
    std::unique_ptr<T> pMade(dynamic_cast<T *>(pNode.get()));
    if (pMade)
        pNode.release();
    return pMade;
}

/// Reads the stamp's displacements for the preview's grid: preview coordinates map to stamp
/// pixels (clamped to the stamp), three floats per pixel in rows of the stamp's width.
class Displacements
{
public:
    Displacements(const float *pValues, int iStampWidth, int iStampHeight, int iWidth, int iHeight)
        : m_pValues(pValues), m_iStampWidth(iStampWidth), m_iStampHeight(iStampHeight), m_iWidth(iWidth), m_iHeight(iHeight)
    {
    }
    int Column(int x) const { return std::clamp(int(int64_t(x) * m_iStampWidth / m_iWidth), 0, m_iStampWidth - 1); }
    int Row(int y) const { return std::clamp(int(int64_t(y) * m_iStampHeight / m_iHeight), 0, m_iStampHeight - 1); }
    const float *At(int iColumn, int iRow) const { return m_pValues + (size_t(iRow) * size_t(m_iStampWidth) + size_t(iColumn)) * 3; }

private:
    const float *m_pValues;
    int m_iStampWidth;
    int m_iStampHeight;
    int m_iWidth;
    int m_iHeight;
};

void DrawCorner(QOpenGLFunctions_4_5_Compatibility &cGL, const Displacements &cMap, int x, int y, int iWidth, int iHeight,
                bool bOdd, const Vector &cLight)
{
    const int cx = cMap.Column(x), cy = cMap.Row(y);
    const float *pPixel = cMap.At(cx, cy);
    // The slopes of the displacement along the normal, from the neighbours on either side.
    const float dx = cMap.At(cMap.Column(x - 1), cy)[1] - cMap.At(cMap.Column(x + 1), cy)[1];
    const float dy = cMap.At(cx, cMap.Row(y - 1))[1] - cMap.At(cx, cMap.Row(y + 1))[1];
    Vector cNormal(-2.0f / float(iHeight) * dx, -4.0f / (float(iWidth) * float(iHeight)), -2.0f / float(iWidth) * dy);
    cNormal.Normalize();
    const float r = cNormal | cLight;
    const float aColour[3] = {bOdd ? 0.8f * r : 0.7f * r, bOdd ? 0.9f * r : 0.8f * r, bOdd ? r : 0.9f * r};
    cGL.glColor3fv(aColour);
    cGL.glVertex3f((float(x) / float(iWidth) + pPixel[0]) * 2.0f - 1.0f, (float(y) / float(iHeight) + pPixel[2]) * 2.0f - 1.0f,
                   0.9f - pPixel[1]);
}

/// Draws the quads of the grid, leaving the OpenGL state as it found it.
void DrawSurface(QOpenGLFunctions_4_5_Compatibility &cGL, const Displacements &cMap, int iWidth, int iHeight)
{
    Vector cLight(1.0f, -1.0f, 1.0f);
    cLight.Normalize();

    const GLboolean bDepthTest = cGL.glIsEnabled(GL_DEPTH_TEST);
    GLint aViewport[4] = {0, 0, 0, 0};
    cGL.glGetIntegerv(GL_VIEWPORT, aViewport);
    GLint iMatrixMode = GL_MODELVIEW;
    cGL.glGetIntegerv(GL_MATRIX_MODE, &iMatrixMode);
    cGL.glMatrixMode(GL_PROJECTION);
    cGL.glPushMatrix();
    cGL.glLoadIdentity();
    cGL.glMatrixMode(GL_MODELVIEW);
    cGL.glPushMatrix();
    cGL.glLoadIdentity();
    cGL.glViewport(0, 0, iWidth, iHeight);
    cGL.glClear(GL_DEPTH_BUFFER_BIT);
    cGL.glEnable(GL_DEPTH_TEST);

    cGL.glBegin(GL_QUADS);
    for (int i = 1; i <= iWidth - 3; ++i)
        for (int j = 1; j <= iHeight - 3; ++j)
        {
            const bool bOdd = ((i / s_iCheckerCells + j / s_iCheckerCells) & 1) != 0;
            DrawCorner(cGL, cMap, i, j, iWidth, iHeight, bOdd, cLight);
            DrawCorner(cGL, cMap, i + 1, j, iWidth, iHeight, bOdd, cLight);
            DrawCorner(cGL, cMap, i + 1, j + 1, iWidth, iHeight, bOdd, cLight);
            DrawCorner(cGL, cMap, i, j + 1, iWidth, iHeight, bOdd, cLight);
        }
    cGL.glEnd();

    if (!bDepthTest)
        cGL.glDisable(GL_DEPTH_TEST);
    cGL.glViewport(aViewport[0], aViewport[1], aViewport[2], aViewport[3]);
    cGL.glMatrixMode(GL_MODELVIEW);
    cGL.glPopMatrix();
    cGL.glMatrixMode(GL_PROJECTION);
    cGL.glPopMatrix();
    cGL.glMatrixMode(GLenum(iMatrixMode));
}

} // namespace

Image *CreateVectorDisplacementPreview(Image *pStamp, int iWidth, int iHeight)
{
    ++s_iPreviewCount;
    if (!pStamp || pStamp->Width() == 0 || pStamp->Height() == 0)
        return nullptr;
    const int iStampWidth = int(pStamp->Width()), iStampHeight = int(pStamp->Height());
    const int w = std::min(iWidth > 0 ? iWidth : iStampWidth, s_iMaximumEdge);
    const int h = std::min(iHeight > 0 ? iHeight : iStampHeight, s_iMaximumEdge);

    std::unique_ptr<Image> pResult = MadeThroughRegistry<Image>(Image::StaticClass());
    if (!pResult)
        return nullptr;
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    if (!pGL)
    {
        // Without OpenGL no quad can be drawn: the preview is the fill colour alone.
        pResult->Create(unsigned(w), unsigned(h), 4, Image::e8integer, false, PixelDescriptor::eRGBA);
        const float aFill[4] = {s_cFillColour.r, s_cFillColour.g, s_cFillColour.b, s_cFillColour.a};
        const PixelDescriptor cFloats(4, PixelDescriptor::eFloat);
        pResult->fillTile(pResult->getBounds(), aFill, &cFloats);
        return pResult.release();
    }

    Array<float> aValues("vdmpreview");
    if (!aValues.Resize(uint32_t(size_t(iStampWidth) * size_t(iStampHeight) * 3)))
        return nullptr;
    const PixelDescriptor cThreeFloats(3, PixelDescriptor::eFloat);
    pStamp->getSubTile(0, 0, iStampWidth, iStampHeight, &aValues[0], 0, 0, iStampWidth, iStampHeight, &cThreeFloats);

    std::unique_ptr<Texture> pColour = MadeThroughRegistry<Texture>(Texture::StaticClass());
    std::unique_ptr<Texture> pDepth = MadeThroughRegistry<Texture>(Texture::StaticClass());
    std::unique_ptr<RenderTarget> pTarget = MadeThroughRegistry<RenderTarget>(RenderTarget::StaticClass());
    if (!pColour || !pDepth || !pTarget)
        return nullptr;
    pColour->Create(unsigned(w), unsigned(h), 4, Image::e8integer, s_cFillColour);
    pDepth->Create(unsigned(w), unsigned(h), 1, Image::eDepth6, Color(0.0f, 0.0f, 0.0f, 1.0f));
    pTarget->Attach(pColour.get(), RenderTarget::slColor0);
    pTarget->Attach(pDepth.get(), RenderTarget::slDepth);
    pTarget->Activate();
    DrawSurface(*pGL, Displacements(&aValues[0], iStampWidth, iStampHeight, w, h), w, h);
    pTarget->Restore();
    pColour->CopyTo(pResult.get(), false, nullptr, PixelDescriptor::eRGBA);
    pTarget.reset();
    return pResult.release();
}

int detail::VectorDisplacementPreviewCount()
{
    return s_iPreviewCount;
}

} // namespace kalvex
