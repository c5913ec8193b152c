#pragma once
/// \file TextureUnprojector.h
/// Turning viewport paint back into a texture.

#include "Node.h"

namespace kalvex {

class Texture;

/// Renders the paint seen in the viewport back into texture space. The framework creates
/// the preferred unprojector for each extraction and deletes it afterwards. `DoUnproject`
/// raises "Pure virtual function %1 is not overriden in derived class %2" in this base.
/// Thread-safety: GUI thread, with the OpenGL context current.
class TextureUnprojector : public virtual Node
{
    KALVEX_DECLARE_CLASS(TextureUnprojector)

public:
    TextureUnprojector();
    ~TextureUnprojector() override;

    /// A new texture of the given size that the caller owns.
    virtual Texture *DoUnproject(int iWidth, int iHeight, bool bFlag); // slot 16

    /// The paint channel the kernel is unprojecting, set for the call of `DoUnproject`;
    /// empty otherwise.
    static QString UnprojectedChannel();
};

} // namespace kalvex
