/*
 * Asks the kernel for instances by class description, so a test gets the registered implementation
 * without naming it, and copies an image's pixels out into a plain byte vector.
 */
#include "TextureFixtures.h"

#include "Image.h"
#include "ImageStore/ImageStore.h"
#include "Kernel.h"
#include "Texture.h"

namespace kalvex::test {

std::unique_ptr<Image> NewImage(unsigned iWidth, unsigned iHeight, unsigned iChannels, int iFormat)
{
    // The concrete image is linked, not loaded: naming its class keeps the library.
    [[maybe_unused]] const ClassDesc *volatile pImageClass = ImageStore::StaticClass();
    std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
    pImage->Create(iWidth, iHeight, iChannels, static_cast<enum Image::Format>(iFormat), false, PixelDescriptor::eRGBA);
    return pImage;
}

std::unique_ptr<Texture> NewTexture()
{
    return std::unique_ptr<Texture>(dynamic_cast<Texture *>(Kernel()->CreateClassInstance(Texture::StaticClass())));
}

std::vector<unsigned char> PixelsOf(Image &cImage)
{
    const PixelDescriptor cLayout = cImage.getDescriptor().pixel;
    // The buffer must hold the whole image: 4 × 2 pixels of 4 bytes take 32.
    std::vector<unsigned char> aPixels(size_t(cImage.xSize()) * size_t(cImage.ySize()) * size_t(cLayout.PixelSize()));
    // Passing the image's own pixel descriptor asks for the bytes in the layout the buffer was
    // sized for.
    cImage.getTile(0, 0, cImage.xSize(), cImage.ySize(), aPixels.data(), &cLayout);
    return aPixels;
}

} // namespace kalvex::test
