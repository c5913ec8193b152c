/*
 * Turns the kernel's 8-bit extraction of the current unprojected channel into a new texture,
 * giving null when the image or the texture cannot be made.
 */
#include "TextureUnprojector/KVTextureUnprojector.h"

#include "Image.h"
#include "Kernel.h"
#include "Texture.h"

#include <memory>

namespace kalvex {

ClassDesc KVTextureUnprojector::s_cMyClass(TextureUnprojector::StaticClass(), TextureUnprojector::StaticClass(),
                                           QStringLiteral("KVTextureUnprojector"), QStringLiteral("Texture Unprojector"),
                                           &KVTextureUnprojector::CreateInstances, 0, 1);

KVTextureUnprojector::KVTextureUnprojector() = default;

KVTextureUnprojector::~KVTextureUnprojector() = default;

Texture *KVTextureUnprojector::DoUnproject(int iWidth, int iHeight, bool)
{
    std::unique_ptr<Image> pImage(
        Kernel()->ExtractUnprojectedTextures(TextureUnprojector::UnprojectedChannel(), iWidth, iHeight, Image::e8integer, false, true));
    if (!pImage)
        return nullptr;
    // Held as a node until the cast succeeds, so an object of another class is freed on the early
    // return.
    std::unique_ptr<Node> pNode(Kernel()->CreateClassInstance(Texture::StaticClass()));
    auto *pTexture = dynamic_cast<Texture *>(pNode.get());
    if (!pTexture)
        return nullptr;
    pTexture->CopyFrom(pImage.get());
    // Ownership is given up only after the copy, so an exception in CopyFrom still frees the
    // texture; from here it is the caller's.
    pNode.release();
    return pTexture;
}

} // namespace kalvex
