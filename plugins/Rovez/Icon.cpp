/*
 * Turns an image file into a texture the icon owns, drawing a disc instead when the loaded image
 * is missing or empty. An Error thrown on the way is logged and leaves m_pTexture null.
 */
#include "Icon.h"

#include "Error.h"
#include "Image.h"
#include "Kernel.h"
#include "Texture.h"

#include <memory>

namespace kalvex {
namespace {

/// A disc of the colour on a transparent square, edges not smoothed.
std::unique_ptr<Image> FallbackDisc(const Color &cColor)
{
    std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
    if (!pImage)
        return nullptr;
    const unsigned n = Icon::s_iFallbackSize;
    pImage->Create(n, n, 4, Image::e8integer, false, PixelDescriptor::eRGBA);
    const float fRadius = 0.5f * float(n);
    for (unsigned y = 0; y < n; ++y)
        for (unsigned x = 0; x < n; ++x)
        {
            // Distances run from pixel centres to the square's centre. With n = 16 the radius is
            // 8: pixel (0, 0) has dx = dy = -7.5, and 112.5 > 64 leaves it transparent; pixel (0,
            // 7) gives 56.25 + 0.25 = 56.5 and takes the colour.
            const float dx = float(x) + 0.5f - fRadius, dy = float(y) + 0.5f - fRadius;
            pImage->SetColorAt(x, y, dx * dx + dy * dy <= fRadius * fRadius ? cColor : Color(0, 0, 0, 0));
        }
    return pImage;
}

} // namespace

Icon::Icon(const QString &sFileName, const Color &cFallback)
{
    try
    {
        std::unique_ptr<Image> pImage(Kernel()->LoadImage(sFileName));
        if (!pImage || !pImage->isAllocated() || pImage->Width() == 0 || pImage->Height() == 0)
        {
            Kernel()->Log(QStringLiteral("Cannot load the joint display icon %1; a plain disc is drawn instead\n")
                              .arg(sFileName));
            pImage = FallbackDisc(cFallback);
        }
        std::unique_ptr<Texture> pTexture(dynamic_cast<Texture *>(Kernel()->CreateClassInstance(Texture::StaticClass())));
        if (!pImage || !pTexture)
            return;
        pTexture->CopyFrom(pImage.get());
        // Ownership passes to the raw pointer only after the copy, so a throw from CopyFrom still
        // frees the texture.
        m_pTexture = pTexture.release();
    }
    catch (Error *pError)
    {
        // No texture class, or no context to upload to: the icon draws nothing.
        Kernel()->Log(QStringLiteral("Cannot make the joint display icon %1: %2\n").arg(sFileName, pError->Message()));
        pError->Discard();
    }
}

Icon::~Icon()
{
    delete m_pTexture;
}

} // namespace kalvex
