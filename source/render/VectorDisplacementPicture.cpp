/*
 * Turns a displacement stamp into a viewable picture in two passes: the first finds the range of
 * channel 1, the second scales each pixel by that range and writes it. The new image stays in a
 * unique_ptr until the return, so an exception on the way frees it.
 */
#include "render/VectorDisplacementPicture.h"

#include "Color.h"
#include "Image.h"
#include "Kernel.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace kalvex::detail {

Image *CreateVectorDisplacementPicture(Image &cSource)
{
    // A negative size is raised to 0 before the conversion, which would otherwise make it a huge
    // count.
    const unsigned iWidth = unsigned(std::max(cSource.xSize(), 0));
    const unsigned iHeight = unsigned(std::max(cSource.ySize(), 0));
    if (iWidth == 0 || iHeight == 0)
        return nullptr;
    std::unique_ptr<Image> pPicture(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
    if (!pPicture)
        return nullptr;
    pPicture->Create(iWidth, iHeight, 4, Image::e8integer, false, PixelDescriptor::eRGBA);

    float fLow = cSource.ValueAt(0u, 0u, 1u);
    float fHigh = fLow;
    for (unsigned y = 0; y < iHeight; ++y)
        for (unsigned x = 0; x < iWidth; ++x)
        {
            const float fValue = cSource.ValueAt(x, y, 1u);
            fLow = std::min(fLow, fValue);
            fHigh = std::max(fHigh, fValue);
        }
    // A constant channel has no spread to normalise by: the offsets are shown unscaled.
    const float fScale = fHigh > fLow ? 1.0f / (fHigh - fLow) : 1.0f;

    for (unsigned y = 0; y < iHeight; ++y)
        for (unsigned x = 0; x < iWidth; ++x)
        {
            const Color c = cSource.ColorAt(x, y);
            // Red and blue can lie below channel 1's minimum, hence the absolute value. With a
            // range of -1 to 1, the colour (0, 1, 0) becomes (0.5, 1, 0.5).
            const float fRed = std::fabs((c.r - fLow) * fScale);
            const float fGreen = (c.g - fLow) * fScale;
            const float fBlue = std::fabs((c.b - fLow) * fScale);
            const float fAlpha = std::min(1.0f, 2.0f * (0.3f * fRed + 0.59f * fGreen + 0.11f * fBlue));
            pPicture->SetColorAt(x, y, Color(fRed, fGreen, fBlue, fAlpha));
        }
    return pPicture.release();
}

} // namespace kalvex::detail
