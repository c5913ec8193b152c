// The kernel's renders of one paint channel and of the lighting, and the two images made
// from pairs of them: the channel unprojected to the screen with a coverage alpha, and the
// shading map.
#include "Kernel.h"

#include "Camera.h"
#include "Error.h"
#include "Image.h"
#include "Scene.h"
#include "Texture.h"
#include "TextureUnprojector.h"
#include "app/ChannelRenderState.h"
#include "app/RenderMasks.h"
#include "app/SceneFrameRenderer.h"
#include "objectmodel/UnprojectedChannel.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace kalvex {

namespace {

const char *const s_pOnlyEightBit = "Only 8 bit images are suported for this operation";

// Throws a heap-allocated Error, so handlers catch it by pointer. The caller passes its own name,
// which makes the error point to the public method and not to this helper.
void RequireEightBit(enum Image::Format eFormat, const char *pFunction)
{
    if (eFormat != Image::e8integer)
        throw new Error(QString::fromLatin1(s_pOnlyEightBit), Error::ecGeneral, pFunction, __FILE__, __LINE__);
}

// The active camera takes the proportions of the 3D view's widget.
void MatchActiveCameraToView()
{
    detail::SceneFrameRenderer *pRenderer = detail::FrameRenderer();
    kalvex::Scene *pScene = Kernel()->Scene();
    // With no scene, no active camera or no renderer, the aspect ratio stays as it is.
    if (Camera *pCamera = pScene ? pScene->ActiveCamera() : nullptr; pCamera && pRenderer)
        pCamera->SetAspectRatio(pRenderer->WidgetAspectRatio());
}

/// Names the channel for the unprojector's call and forgets it afterwards, also on an error.
class UnprojectedChannelScope
{
public:
    // Setting a channel returns the one set before, which the destructor puts back, so nested
    // scopes unwind in order.
    explicit UnprojectedChannelScope(const QString &sChannel) : m_sPrevious(detail::SetUnprojectedChannel(sChannel)) {}
    ~UnprojectedChannelScope() { detail::SetUnprojectedChannel(m_sPrevious); }
    // A copy would restore the previous channel a second time, possibly while another scope is
    // active.
    UnprojectedChannelScope(const UnprojectedChannelScope &) = delete;
    UnprojectedChannelScope &operator=(const UnprojectedChannelScope &) = delete;

private:
    QString m_sPrevious;
};

bool IsEightBitRGBA(Image &cImage)
{
    return cImage.Format() == Image::e8integer && cImage.ChannelCount() == 4;
}

// Row pointers of the pixel words of both images over their common size.
struct RowPairs
{
    std::vector<uint32_t *> m_aTarget;
    std::vector<const uint32_t *> m_aOther;
    int m_iWidth = 0;
};

RowPairs RowsOf(Image &cTarget, Image &cOther)
{
    RowPairs cRows;
    // Images of 640 by 480 and 600 by 500 give a width of 600 and at most 480 rows, so neither
    // image is read past its edge.
    cRows.m_iWidth = std::min(cTarget.xSize(), cOther.xSize());
    const int iHeight = std::min(cTarget.ySize(), cOther.ySize());
    for (int y = 0; y < iHeight; ++y)
    {
        auto *pTarget = static_cast<uint32_t *>(cTarget.Data(y, true));
        auto *pOther = static_cast<const uint32_t *>(cOther.Data(y, true));
        // Stopping at the first missing row, before either list grows, keeps the pairs aligned and
        // contiguous from row 0.
        if (!pTarget || !pOther)
            break;
        cRows.m_aTarget.push_back(pTarget);
        cRows.m_aOther.push_back(pOther);
    }
    return cRows;
}

} // namespace

Image *Kernel::RenderScene(const QString &sChannel, int iWidth, int iHeight, SceneRenderMode eMode, enum Image::Format eFormat,
                           bool bTiled)
{
    detail::SceneFrameRenderer *pRenderer = detail::FrameRenderer();
    // Normal mode needs no channel state, and without a renderer there is nothing to apply it to,
    // so both go straight to the plain render.
    if (eMode == Normal || !pRenderer)
        return RenderScene(iWidth, iHeight, eFormat, bTiled);
    // Must be a named local: it lives until the render in the return statement has finished, while
    // a temporary would be gone before it began.
    detail::ChannelRenderState cState(*pRenderer, sChannel, eMode);
    return RenderScene(iWidth, iHeight, eFormat, bTiled);
}

Image *Kernel::RenderScene(int iWidth, int iHeight, SceneRenderMode eMode, enum Image::Format eFormat, bool bTiled)
{
    return RenderScene(QStringLiteral("Diffuse"), iWidth, iHeight, eMode, eFormat, bTiled);
}

Image *Kernel::ExtractUnprojectedTextures(const QString &sChannel, int iWidth, int iHeight, enum Image::Format eFormat, bool,
                                          bool bOldMethod)
{
    // Checked before any rendering, so an unsupported format costs no work and changes no state.
    RequireEightBit(eFormat, "kalvex::Kernel::ExtractUnprojectedTextures");
    if (bOldMethod || qEnvironmentVariableIsSet("KALVEX_USE_OLD_TEXTURE_UNPROJECT"))
    {
        // The two renders differ only in their mode, so that matching pixels can be compared; both
        // are owned here until one is returned.
        std::unique_ptr<Image> pWhite(RenderScene(sChannel, iWidth, iHeight, ChannelOnWhite, Image::e8integer, false));
        std::unique_ptr<Image> pBlack(RenderScene(sChannel, iWidth, iHeight, ChannelOnBlack, Image::e8integer, false));
        // Runs before the checks below, so the camera gets the view's proportions even when a
        // render failed.
        MatchActiveCameraToView();
        if (!pWhite || !pBlack || !IsEightBitRGBA(*pWhite) || !IsEightBitRGBA(*pBlack))
            return nullptr;
        // The black render is the target: it is rewritten in place and returned, while the white
        // one is only read and then freed.
        const RowPairs cRows = RowsOf(*pBlack, *pWhite);
        detail::ApplyCoverage(cRows.m_aTarget.data(), cRows.m_aOther.data(), cRows.m_iWidth, int(cRows.m_aTarget.size()));
        return pBlack.release();
    }

    Log(QStringLiteral("\n------------- Using new Unproject Texture!!! ---------------\n"));
    std::unique_ptr<Node> pNode(CreateClassInstance(TextureUnprojector::StaticClass()));
    auto *pUnprojector = dynamic_cast<TextureUnprojector *>(pNode.get());
    std::unique_ptr<Texture> pTexture;
    // The braces end the channel scope right after the unprojection, so the previous channel is
    // back before the camera and the result image are dealt with.
    if (pUnprojector)
    {
        const UnprojectedChannelScope cChannel(sChannel);
        pTexture.reset(pUnprojector->DoUnproject(iWidth, iHeight, false));
    }
    MatchActiveCameraToView();
    std::unique_ptr<Node> pResultNode(CreateClassInstance(Image::StaticClass()));
    auto *pResult = dynamic_cast<Image *>(pResultNode.get());
    // Covers a missing unprojector as well, since the texture then stays null; an image already
    // created is freed by its owner.
    if (!pResult || !pTexture)
        return nullptr;
    pTexture->CopyTo(pResult, false, nullptr, PixelDescriptor::eRGBA);
    // Ownership is given up only after the copy, so an error thrown by it still frees the image.
    // Both pointers refer to the same object.
    pResultNode.release();
    return pResult;
}

Image *Kernel::ExtractUnprojectedTextures(int iWidth, int iHeight, enum Image::Format eFormat, bool bTiled, bool bOldMethod)
{
    return ExtractUnprojectedTextures(QStringLiteral("Diffuse"), iWidth, iHeight, eFormat, bTiled, bOldMethod);
}

Image *Kernel::ExtractShadingMap(int iWidth, int iHeight, enum Image::Format eFormat, bool)
{
    RequireEightBit(eFormat, "kalvex::Kernel::ExtractShadingMap");
    std::unique_ptr<Image> pFlat(RenderScene(iWidth, iHeight, FlatShading, Image::e8integer, false));
    std::unique_ptr<Image> pLit(RenderScene(iWidth, iHeight, LitShading, Image::e8integer, false));
    // The pixel rule reads whole 32-bit words: other layouts cannot be compared.
    if (!pFlat || !pLit || !IsEightBitRGBA(*pFlat) || !IsEightBitRGBA(*pLit))
        return nullptr;
    // Here the lit render is the target and is returned, and the flat one serves as the reference.
    const RowPairs cRows = RowsOf(*pLit, *pFlat);
    detail::ApplyShading(cRows.m_aTarget.data(), cRows.m_aOther.data(), cRows.m_iWidth, int(cRows.m_aTarget.size()));
    return pLit.release();
}

} // namespace kalvex
