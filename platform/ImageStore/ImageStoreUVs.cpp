// The UV layout of the meshes of a material, drawn as one-pixel lines into an image.
#include "ImageStore/ImageStore.h"

#include "Geometry.h"
#include "Kernel.h"
#include "Scene.h"
#include "SubdivisionLevel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kalvex {
namespace {

/// Opaque white: the layout shows over any paint below it.
constexpr uint8_t s_aLayoutLine[4] = {255, 255, 255, 255};

/// Clips the segment to the box [0, w] × [0, h] (Liang–Barsky); false when nothing is left.
bool ClipToImage(float &x0, float &y0, float &x1, float &y1, float fWidth, float fHeight)
{
    // t0 and t1 bound the part of the segment still inside, as fractions of its length; each pass
    // of the loop cuts it by one edge: left, right, low, high.
    float t0 = 0.0f;
    float t1 = 1.0f;
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {x0, fWidth - x0, y0, fHeight - y0};
    for (int k = 0; k < 4; ++k)
    {
        // A segment parallel to an edge never crosses it: it is wholly outside when q is negative,
        // otherwise this edge cuts nothing. It also keeps the division below from dividing by
        // zero.
        if (p[k] == 0.0f)
        {
            if (q[k] < 0.0f)
                return false;
            continue;
        }
        // From x0 = -50 to x1 = 50, the left edge gives r = -50 / -100 = 0.5, so t0 becomes 0.5
        // and the new start is x = 0.
        const float r = q[k] / p[k];
        if (p[k] < 0.0f)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    // The far end is computed first because both ends are measured from the old x0 and y0.
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 = x0 + t0 * dx;
    y0 = y0 + t0 * dy;
    return true;
}

/// Draws the segment, in pixel units, one pixel per step along its longer axis.
void DrawLayoutLine(Image &cImage, float x0, float y0, float x1, float y1)
{
    const int iWidth = int(cImage.Width());
    const int iHeight = int(cImage.Height());
    // Clipping first also bounds the step count by the image size, however far out the coordinates
    // lie.
    if (!ClipToImage(x0, y0, x1, y1, float(iWidth), float(iHeight)))
        return;
    // At least one step, so that a segment of no length still draws a pixel instead of dividing by
    // zero.
    const int iSteps = std::max(1, int(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)))));
    for (int s = 0; s <= iSteps; ++s)
    {
        const float f = float(s) / float(iSteps);
        // The clip box includes its far edges, where floor yields iWidth, one past the last
        // column; the clamp moves such a sample back inside.
        const int x = std::clamp(int(std::floor(x0 + (x1 - x0) * f)), 0, iWidth - 1);
        const int y = std::clamp(int(std::floor(y0 + (y1 - y0) * f)), 0, iHeight - 1);
        auto *pRow = static_cast<uint8_t *>(cImage.Data(y, true));
        if (pRow)
            std::memcpy(pRow + 4 * size_t(x), s_aLayoutLine, 4);
    }
}

} // namespace

void ImageStore::DrawUVs(Material *pMaterial, float fU, float fV, bool)
{
    Scene *pScene = Kernel()->Scene();
    // The line writer copies four bytes per pixel, and its clamps need a width and height of at
    // least 1.
    if (!pMaterial || !pScene || Width() == 0 || Height() == 0 || BytesPerPixel() != 4 || m_eFormat != e8integer)
        return;
    const float fWidth = float(Width());
    const float fHeight = float(Height());
    for (unsigned g = 0; g < pScene->GeometryCount(); ++g)
    {
        Geometry *pGeometry = pScene->Geometry(g);
        SubdivisionLevel *pLevel = pGeometry && pGeometry->Material() == pMaterial ? pGeometry->LowestLevel() : nullptr;
        if (!pLevel || !pLevel->HasTC())
            continue;
        const unsigned iSides = pLevel->SideCount();
        const unsigned iTCs = pLevel->TCCount();
        for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
            for (unsigned k = 0; k < iSides; ++k)
            {
                const unsigned a = iSides == 3 ? pLevel->TriangleTCI(f, k) : pLevel->QuadTCI(f, k);
                // The modulo closes the outline: corner 3 of a quad joins corner 0.
                const unsigned b = iSides == 3 ? pLevel->TriangleTCI(f, (k + 1) % 3) : pLevel->QuadTCI(f, (k + 1) % 4);
                if (a >= iTCs || b >= iTCs)
                    continue;
                const TC &cFrom = pLevel->VertexTC(a);
                const TC &cTo = pLevel->VertexTC(b);
                // The unit square starting at (fU, fV) fills the image: with fU = 1 and a width of
                // 1024, u = 1.25 lands on x = 256.
                DrawLayoutLine(*this, (cFrom.u - fU) * fWidth, (cFrom.v - fV) * fHeight, (cTo.u - fU) * fWidth,
                               (cTo.v - fV) * fHeight);
            }
    }
    setDirty();
}

} // namespace kalvex
