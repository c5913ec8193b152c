// The kernel's render of the scene into an image of any size: one off-screen frame when the
// size fits, else a grid of overlapping tiles through the active camera's 2D zoom and pan,
// stitched together. Every change to the view, camera, filters and preferences is undone
// by scope guards, also when an error passes.
#include "Kernel.h"

#include "Camera.h"
#include "Error.h"
#include "Image.h"
#include "Preferences.h"
#include "app/ImageRegionCopy.h"
#include "app/SceneFrameRenderer.h"

#include <QtGui/QImage>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace kalvex {

namespace {

// Frames larger than this on an edge are rendered in tiles.
constexpr int s_iTiledMaximumEdge = 2048;
constexpr int s_iLargeMaximumEdge = 4096;
// Tiles overlap by this on every side, so that filters that read neighbours see the same
// pixels at tile seams as in one frame.
constexpr int s_iTileMargin = 10;

// True while a tiled render renders its tiles: the renders of the tiles skip the steps
// that belong to the outermost call.
constinit bool s_bTiledRender = false;

struct TileLimits
{
    int m_iMaximumEdge;
    int m_iMargin;
};

// A smaller tiled edge set by a test (0: none), so that a small view renders in tiles.
constinit int s_iTestingTileEdge = 0;

// The environment is read on every call, so a session can switch to large tiles.
TileLimits LimitsFor(bool bTiled)
{
    const bool bLargeTiles = qEnvironmentVariableIsSet("KALVEX_RENDER_4KTILES");
    const int iTiledEdge = s_iTestingTileEdge > 0 ? s_iTestingTileEdge : s_iTiledMaximumEdge;
    return {bTiled && !bLargeTiles ? iTiledEdge : s_iLargeMaximumEdge, bTiled ? s_iTileMargin : 0};
}

AttributeInstance<float> *FastRenderScaleAttribute()
{
    kalvex::Preferences *pPreferences = Kernel()->Preferences();
    return pPreferences ? dynamic_cast<AttributeInstance<float> *>(pPreferences->AttributeByID(QStringLiteral("Fast render scale")))
                        : nullptr;
}

// Sets "Fast render scale" (when the preference exists) to 0.1 for its lifetime; both
// changes fire the attribute's change event.
class FastRenderScaleOverride
{
public:
    FastRenderScaleOverride() : m_pScale(FastRenderScaleAttribute())
    {
        if (m_pScale)
        {
            m_fSaved = m_pScale->Value();
            m_pScale->SetValue(0.1f, 0);
        }
    }
    ~FastRenderScaleOverride()
    {
        if (m_pScale)
            m_pScale->SetValue(m_fSaved, 0);
    }
    FastRenderScaleOverride(const FastRenderScaleOverride &) = delete;
    FastRenderScaleOverride &operator=(const FastRenderScaleOverride &) = delete;

private:
    AttributeInstance<float> *m_pScale;
    float m_fSaved = 0.0f;
};

// What only the outermost render does: an orthographic camera moves back so that the
// picture of height H shows what the view of height vh shows, and at the end the camera and
// the view's rendering size return to where they were.
class OutermostRenderState
{
public:
    OutermostRenderState(detail::SceneFrameRenderer &cRenderer, int iHeight)
        : m_cRenderer(cRenderer), m_bOutermost(!s_bTiledRender), m_iViewWidth(cRenderer.Width()),
          m_iViewHeight(cRenderer.Height())
    {
        Camera *pCamera = cRenderer.ViewCamera();
        if (!m_bOutermost || !pCamera || !pCamera->Orthographic())
            return;
        const float fDistance = (pCamera->Aim() - pCamera->Position()).Length();
        m_fShift = fDistance - fDistance * float(m_iViewHeight) / float(iHeight);
        pCamera->MoveForward(-m_fShift);
        m_pMovedCamera = pCamera;
    }
    ~OutermostRenderState()
    {
        if (!m_bOutermost)
            return;
        m_cRenderer.Resize(m_iViewWidth, m_iViewHeight);
        if (m_pMovedCamera)
            m_pMovedCamera->MoveForward(m_fShift);
    }
    OutermostRenderState(const OutermostRenderState &) = delete;
    OutermostRenderState &operator=(const OutermostRenderState &) = delete;

    int ViewWidth() const { return m_iViewWidth; }
    int ViewHeight() const { return m_iViewHeight; }

private:
    detail::SceneFrameRenderer &m_cRenderer;
    bool m_bOutermost;
    int m_iViewWidth;
    int m_iViewHeight;
    float m_fShift = 0.0f;
    Camera *m_pMovedCamera = nullptr;
};

// The state a tiled render changes while its tiles render: "Fast render scale", the
// filters' calibration lock, the tiled-render flag and the active camera's 2D zoom and pan.
class TiledRenderState
{
public:
    TiledRenderState(detail::SceneFrameRenderer &cRenderer, Camera *pActive) : m_cRenderer(cRenderer), m_pActive(pActive)
    {
        if (m_pActive)
        {
            m_fScale2D = m_pActive->Scale2D();
            m_cPosition2D = m_pActive->Position2D();
        }
        m_cRenderer.LockFilterCalibration(true);
        s_bTiledRender = true;
    }
    ~TiledRenderState()
    {
        m_cRenderer.LockFilterCalibration(false);
        s_bTiledRender = false;
        if (m_pActive)
        {
            m_pActive->SetScale2D(m_fScale2D);
            m_pActive->SetPosition2D(m_cPosition2D);
        }
    }
    TiledRenderState(const TiledRenderState &) = delete;
    TiledRenderState &operator=(const TiledRenderState &) = delete;

private:
    detail::SceneFrameRenderer &m_cRenderer;
    Camera *m_pActive;
    float m_fScale2D = 1.0f;
    Vector m_cPosition2D;
};

// A new image of the registered image class; null when none can be made.
std::unique_ptr<Image> NewImage()
{
    try
    {
        return std::unique_ptr<Image>(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
    }
    catch (Error *pError)
    {
        // No image class: the render answers null, as it does for every missing image.
        pError->Discard();
        return nullptr;
    }
}

// The frame of another size than asked for, made W × H: cropped to its top rows when no
// filter needs extra passes, otherwise scaled (filters may render at their own size).
std::unique_ptr<Image> FitFrame(Image &cFrame, int iWidth, int iHeight, bool bTiled, int iRequirements)
{
    std::unique_ptr<Image> pFitted = NewImage();
    if (!pFitted)
        return nullptr;
    if (iRequirements == 0)
    {
        pFitted->Create(unsigned(iWidth), unsigned(iHeight), cFrame.ChannelCount(), cFrame.Format(), bTiled, PixelDescriptor::eRGBA);
        detail::CopyImageRegion(*pFitted, ImgTile(0, 0, iWidth, iHeight), cFrame, 0, cFrame.ySize() - iHeight);
        return pFitted;
    }
    Kernel()->Log(QStringLiteral("Kernel::RenderScene -- Scaling an image.\n"));
    std::unique_ptr<QImage> pPicture(cFrame.ConvertToQImage());
    if (!pPicture)
        return nullptr;
    // Premultiplied ARGB words are B, G, R, A in memory; swapped they are the image's R, G, B, A.
    const QImage cScaled = pPicture->scaled(iWidth, iHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                               .rgbSwapped();
    pFitted->Create(unsigned(cScaled.width()), unsigned(cScaled.height()), 4, Image::e8integer, bTiled, PixelDescriptor::eRGBA);
    const size_t iRowBytes = size_t(cScaled.width()) * 4;
    if (bTiled)
    {
        pFitted->setSubTile(pFitted->getBounds(), cScaled.constBits(), pFitted->getBounds(), nullptr);
        return pFitted;
    }
    Kernel()->Log(QStringLiteral("Kernel::RenderScene -- Scaling an UNTILED image.\n"));
    if (void *pWhole = pFitted->Data(-1, true))
    {
        std::memcpy(pWhole, cScaled.constBits(), iRowBytes * size_t(cScaled.height()));
        return pFitted;
    }
    if (!pFitted->Data(0, true))
        throw new Error(QStringLiteral("Bad Image in Kernel::RenderScene"), Error::ecGeneral, "kalvex::Kernel::RenderScene",
                        __FILE__, __LINE__);
    for (int y = 0; y < cScaled.height(); ++y)
        std::memcpy(pFitted->Data(y, true), cScaled.constScanLine(y), iRowBytes);
    return pFitted;
}

Image *RenderDirect(detail::SceneFrameRenderer &cRenderer, int iWidth, int iHeight, bool bTiled)
{
    std::unique_ptr<Image> pFrame = NewImage();
    if (!pFrame)
        return nullptr;
    cRenderer.Resize(iWidth, iHeight);
    {
        FastRenderScaleOverride cFastScale;
        cRenderer.RenderFrame(iWidth, iHeight, *pFrame, bTiled);
    }
    if (pFrame->xSize() == iWidth && pFrame->ySize() == iHeight)
        return pFrame.release();
    return FitFrame(*pFrame, iWidth, iHeight, bTiled, cRenderer.FilterRequirements()).release();
}

} // namespace

int detail::SetTestingTileEdge(int iEdge)
{
    return std::exchange(s_iTestingTileEdge, iEdge);
}

Image *Kernel::RenderScene(int iWidth, int iHeight, enum Image::Format eFormat, bool bTiled) const
{
    const TileLimits cLimits = LimitsFor(bTiled);
    detail::SceneFrameRenderer *pRenderer = detail::FrameRenderer();
    if (!pRenderer)
        return nullptr;
    detail::SceneFrameRenderer &cRenderer = *pRenderer;
    const int iW = iWidth > 0 ? iWidth : cRenderer.Width();
    const int iH = iHeight > 0 ? iHeight : cRenderer.Height();
    if (iW < 1 || iH < 1)
        return nullptr;
    OutermostRenderState cOutermost(cRenderer, iH);
    if (iW <= cLimits.m_iMaximumEdge && iH <= cLimits.m_iMaximumEdge)
        return RenderDirect(cRenderer, iW, iH, bTiled);

    Camera *pActive = cRenderer.ActiveCamera();
    std::unique_ptr<Image> pResult = NewImage();
    if (!pResult)
        return nullptr;
    const int iMargin = cLimits.m_iMargin;
    const float fAspect = cOutermost.ViewHeight() > 0 ? float(cOutermost.ViewWidth()) / float(cOutermost.ViewHeight()) : 1.0f;
    const int iContent = cLimits.m_iMaximumEdge - 2 * iMargin;
    const int iColumns = (iW + iContent - 1) / iContent;
    const int iRows = (iH + iContent - 1) / iContent;
    const Camera *pViewCamera = cRenderer.ViewCamera();
    const bool bPerspective = !(pViewCamera && pViewCamera->Orthographic());

    FastRenderScaleOverride cFastScale;
    TiledRenderState cTiled(cRenderer, pActive);
    bool bCreated = false;
    // The first H mod rows rows and W mod columns columns are one pixel larger.
    for (int n = 0; n < iRows; ++n)
    {
        const int iTileHeight = iH / iRows + (n < iH % iRows ? 1 : 0) + 2 * iMargin;
        const int iY0 = n * (iH / iRows) + std::min(n, iH % iRows);
        if (bPerspective && pActive)
            pActive->SetScale2D(float(iH) / float(iTileHeight));
        // The pan centres the tile, margins included, measured in tile sizes: perspective
        // tiles are zoomed by H / th, orthographic ones keep the pixel scale of the view.
        const float fY = (float(iTileHeight) * 0.5f + float(iY0) - float(iMargin) - float(iH) * 0.5f) * 2.0f / float(iTileHeight);
        for (int i = 0; i < iColumns; ++i)
        {
            const int iTileWidth = iW / iColumns + (i < iW % iColumns ? 1 : 0) + 2 * iMargin;
            const int iX0 = i * (iW / iColumns) + std::min(i, iW % iColumns);
            const float fX =
                ((float(iW) * 0.5f - (float(iTileWidth) * 0.5f + float(iX0))) + float(iMargin)) * 2.0f / float(iTileWidth) * fAspect;
            if (pActive)
                pActive->SetPosition2D(Vector(fX, fY, 0.0f));
            std::unique_ptr<Image> pTile(RenderScene(iTileWidth, iTileHeight, eFormat, bTiled));
            if (!pTile)
                continue;
            if (!bCreated)
            {
                pResult->Create(unsigned(iW), unsigned(iH), pTile->ChannelCount(), pTile->Format(), bTiled, PixelDescriptor::eRGBA);
                bCreated = true;
            }
            // Frames come bottom row first; the grid is assembled top row first.
            pTile->VerticalFlip();
            detail::CopyImageRegion(*pResult, ImgTile(iX0, iY0, iTileWidth, iTileHeight), *pTile, iMargin, iMargin);
        }
    }
    if (bCreated)
        pResult->VerticalFlip();
    return pResult.release();
}

} // namespace kalvex
