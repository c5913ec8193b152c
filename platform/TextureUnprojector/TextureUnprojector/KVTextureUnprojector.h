#pragma once
// The texture unprojector the kernel creates for each extraction of a paint channel.

#include "TextureUnprojector.h"

namespace kalvex {

/// Unprojects the channel the kernel is extracting by rendering it over white and over
/// black and keeping, per pixel, the black render with an alpha of how far the two differ;
/// the result comes back in a new texture.
/// Thread-safety: GUI thread, with the OpenGL context current.
class KVTextureUnprojector : public TextureUnprojector
{
    KALVEX_DECLARE_CLASS(KVTextureUnprojector)

public:
    KVTextureUnprojector();
    ~KVTextureUnprojector() override;

    /// Null when the channel cannot be rendered.
    Texture *DoUnproject(int iWidth, int iHeight, bool bFlag) override;
};

} // namespace kalvex
