#pragma once
/// \file ScratchCopy.h
/// A copy of part of a texture that a pass samples while it draws into the texture itself.

#include <QtCore/QRect>

#include <cstdint>

namespace kalvex {

/// A pass that draws into a texture attached to the bound framebuffer must not also sample
/// that texture: what it reads would be undefined. `Copy` puts the texels under the pass's
/// rectangle into a scratch texture of the same size and internal format, at the same texel
/// coordinates, so the pass samples the scratch texture with the coordinates it would have
/// used on its target.
///
/// One scratch texture is kept per size and internal format in each OpenGL context, made on
/// the first request and reused by later ones; its level 0 only, nearest filtering, clamped to
/// its edges. Its bytes count in `Kernel::VideoMemoryUsage` while it lives. The scratch
/// textures are released when their context is destroyed: deleted then if that context, or
/// one sharing with it, is current, otherwise with the OpenGL context itself.
/// Thread-safety: the thread of the OpenGL context only.
class ScratchCopy
{
public:
    ScratchCopy() = delete;

    /// Copies the texels of the 2D texture's level 0 under the rectangle (texel columns and
    /// rows from the first row uploaded, clipped to the texture) into the scratch texture of
    /// its size and internal format, and answers the scratch texture's name. Texels of the
    /// scratch outside the rectangle keep whatever they held. 0, with nothing copied, when the
    /// clipped rectangle is empty, the name is no texture, its level 0 is empty or compressed,
    /// or no OpenGL 4.5 context is current.
    static uint32_t Copy(uint32_t iTexture, const QRect &cRectangle);
};

} // namespace kalvex
