#pragma once
// What the tests of flattened paint share: the pixels of an image as 8-bit RGBA, their largest
// difference, and the processor reference of layers mixed one after another over transparent
// black, each pass with the accumulation at full weight below it.
#include "plugins/Stratasheet/MixerGLFixture.h"

#include "Color.h"
#include "Image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace kalvex::test {

/// The image's pixels, rows from the bottom, rounded to 8 bits.
inline Picture PictureOfImage(Image &cImage)
{
    Picture cPicture{int(cImage.Width()), int(cImage.Height()),
                     std::vector<uint8_t>(size_t(cImage.Width()) * cImage.Height() * 4)};
    for (int y = 0; y < cPicture.height; ++y)
        for (int x = 0; x < cPicture.width; ++x)
        {
            const Color c = cImage.ColorAt(unsigned(x), unsigned(y));
            const float aValues[4] = {c.r, c.g, c.b, c.a};
            for (int k = 0; k < 4; ++k)
                cPicture.at(x, y)[k] = uint8_t(std::lround(std::clamp(aValues[k], 0.0f, 1.0f) * 255.0f));
        }
    return cPicture;
}

/// The largest channel difference; 255 for pictures of different sizes.
inline int PictureDifference(const Picture &cA, const Picture &cB)
{
    int iMax = cA.texels.size() == cB.texels.size() ? 0 : 255;
    for (size_t i = 0; i < cA.texels.size() && i < cB.texels.size(); ++i)
        iMax = std::max(iMax, std::abs(int(cA.texels[i]) - int(cB.texels[i])));
    return iMax;
}

/// One layer of the reference: its picture, blend mode, transparency and mask (or null).
struct FlattenPass
{
    const Picture *pLayer;
    int iBlendMode;
    float fTransparency;
    const Picture *pMask;
};

/// The passes mixed over transparent black, rounded to 8 bits after each.
inline Picture ReferenceFlatten(int iSize, const std::vector<FlattenPass> &aPasses)
{
    Picture cResult{iSize, iSize, std::vector<uint8_t>(size_t(iSize) * size_t(iSize) * 4)};
    for (const FlattenPass &cLayer : aPasses)
    {
        PassPictures cPass;
        cPass.source[0] = &cResult;
        cPass.source[1] = cLayer.pLayer;
        cPass.weight[1] = cLayer.fTransparency;
        cPass.mask[1] = cLayer.pMask;
        Picture cNext = cResult;
        for (int y = 0; y < iSize; ++y)
            for (int x = 0; x < iSize; ++x)
            {
                const paint::Colour c = paint::MixTexel(ReferenceTexel(cPass, cLayer.iBlendMode, x, y));
                for (int k = 0; k < 4; ++k)
                    cNext.at(x, y)[k] = uint8_t(std::lround(std::clamp(c[size_t(k)], 0.0f, 1.0f) * 255.0f));
            }
        cResult = cNext;
    }
    return cResult;
}

} // namespace kalvex::test
