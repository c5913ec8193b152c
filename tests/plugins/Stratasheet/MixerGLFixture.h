#pragma once
// What the layer mixer's GL tests share: the shipped shader files as the data folder, small
// RGBA8 textures of seeded gradients and noise, the mixer's target, and the texel inputs of
// the processor reference.

#include "Stratasheet/TextureSetMixer.h"

#include "support/gl/GLReadBack.h"
#include "support/gl/GLTestContext.h"
#include "support/gl/TextureFixtures.h"
#include "support/paint/MixerReference.h"

#include "Kernel.h"
#include "Texture.h"
#include "texture/KalvexTexture.h"
#include "support/DataFolderScope.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace kalvex::test {

/// RGBA8 texels, rows from the bottom.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> texels;

    uint8_t *at(int x, int y) { return &texels[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const uint8_t *at(int x, int y) const { return &texels[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    paint::Colour Colour(int x, int y) const
    {
        const uint8_t *p = at(x, y);
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
};

/// Seeded noise in every channel, alpha from the lowest to the highest value given; colour
/// channels from the lowest to the highest colour value.
inline Picture NoisePicture(int iSize, uint32_t iSeed, int iAlphaLow, int iAlphaHigh, int iColourLow = 0,
                            int iColourHigh = 255)
{
    Picture cPicture{iSize, iSize, std::vector<uint8_t>(size_t(iSize) * size_t(iSize) * 4)};
    std::mt19937 cRandom(iSeed);
    std::uniform_int_distribution<int> cColour(iColourLow, iColourHigh);
    std::uniform_int_distribution<int> cAlpha(iAlphaLow, iAlphaHigh);
    for (size_t i = 0; i < cPicture.texels.size(); i += 4)
    {
        for (size_t c = 0; c < 3; ++c)
            cPicture.texels[i + c] = uint8_t(cColour(cRandom));
        cPicture.texels[i + 3] = uint8_t(cAlpha(cRandom));
    }
    return cPicture;
}

/// Red rising to the right, green upwards, blue falling along the diagonal, alpha a slow
/// wave from the lowest to the highest value given.
inline Picture GradientPicture(int iSize, int iAlphaLow, int iAlphaHigh)
{
    Picture cPicture{iSize, iSize, std::vector<uint8_t>(size_t(iSize) * size_t(iSize) * 4)};
    for (int y = 0; y < iSize; ++y)
        for (int x = 0; x < iSize; ++x)
        {
            uint8_t *p = cPicture.at(x, y);
            p[0] = uint8_t(x * 255 / (iSize - 1));
            p[1] = uint8_t(y * 255 / (iSize - 1));
            p[2] = uint8_t(255 - (x + y) * 255 / (2 * iSize - 2));
            p[3] = uint8_t(iAlphaLow + (iAlphaHigh - iAlphaLow) * ((x * 7 + y * 3) % iSize) / (iSize - 1));
        }
    return cPicture;
}

/// An RGBA8 texture of the picture, nearest filtering, clamped; the caller deletes it.
inline GLuint UploadPicture(const Picture &cPicture)
{
    auto &cGL = ViewGL();
    GLuint iTexture = 0;
    cGL.glGenTextures(1, &iTexture);
    cGL.glBindTexture(GL_TEXTURE_2D, iTexture);
    cGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    cGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    cGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    cGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    cGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    cGL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, cPicture.width, cPicture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     cPicture.texels.data());
    cGL.glBindTexture(GL_TEXTURE_2D, 0);
    return iTexture;
}

/// Level 0 of the texture as RGBA8.
inline Picture ReadPicture(GLuint iTexture)
{
    const Pixels<uint8_t> cPixels = TexImage<uint8_t>(iTexture, GL_RGBA);
    return Picture{cPixels.width, cPixels.height, cPixels.values};
}

/// Replaces the texture's level 0 (of the picture's size) by the picture.
inline void WritePicture(GLuint iTexture, const Picture &cPicture)
{
    auto &cGL = ViewGL();
    cGL.glBindTexture(GL_TEXTURE_2D, iTexture);
    cGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    cGL.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, cPicture.width, cPicture.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        cPicture.texels.data());
    cGL.glBindTexture(GL_TEXTURE_2D, 0);
}

/// An 8-bit RGBA texture of the texture plug-in, created at the size.
inline std::unique_ptr<Texture> TargetTexture(unsigned iWidth, unsigned iHeight)
{
    std::unique_ptr<Texture> pTarget(
        dynamic_cast<Texture *>(Kernel()->CreateClassInstance(KalvexTexture::StaticClass())));
    pTarget->Create(iWidth, iHeight, 4, Image::e8integer);
    return pTarget;
}

/// The textures of one pass: both aSlots, their masks and the paint buffer (0 for none).
struct PassPictures
{
    const Picture *source[2] = {nullptr, nullptr};
    float weight[2] = {1.0f, 1.0f};
    const Picture *mask[2] = {nullptr, nullptr};
    float maskWeight[2] = {1.0f, 1.0f};
    const Picture *buffer = nullptr;
    int bufferMode = -1;
    int bufferBlendMode = 0;
    paint::Parameters parameters{};
};

/// The reference's input at a texel of the pass.
inline paint::Texel ReferenceTexel(const PassPictures &cPass, int iBlendMode, int x, int y)
{
    paint::Texel cTexel;
    for (int i = 0; i < 2; ++i)
    {
        paint::Slot &cSlot = cTexel.aSlots[i];
        if (cPass.source[i])
        {
            cSlot.colour = cPass.source[i]->Colour(x, y);
            cSlot.weight = cPass.weight[i];
        }
        cSlot.useMask = cPass.mask[i] != nullptr;
        if (cSlot.useMask)
            cSlot.mask = cPass.mask[i]->Colour(x, y);
        cSlot.maskWeight = cPass.maskWeight[i];
    }
    cTexel.blendMode = iBlendMode;
    cTexel.bufferMode = cPass.buffer ? cPass.bufferMode : -1;
    cTexel.bufferBlendMode = cPass.bufferBlendMode;
    if (cPass.buffer)
        cTexel.buffer = cPass.buffer->Colour(x, y);
    cTexel.parameters = cPass.parameters;
    cTexel.x = x;
    cTexel.y = y;
    return cTexel;
}

} // namespace kalvex::test
