#pragma once
// Images and textures made through the class registry, as the program makes them, for the GL
// tests of textures (the concrete image and the texture plug-in are linked by the test).

#include <memory>
#include <vector>

namespace kalvex {
class Image;
class Texture;
} // namespace kalvex

namespace kalvex::test {

/// A new untiled image of the registered image class in channel order 1 (the caller owns it).
std::unique_ptr<Image> NewImage(unsigned iWidth, unsigned iHeight, unsigned iChannels, int iFormat);
/// A new texture of the preferred texture class (the caller owns it).
std::unique_ptr<Texture> NewTexture();
/// All pixels of the image in its own layout.
std::vector<unsigned char> PixelsOf(Image &cImage);

} // namespace kalvex::test
