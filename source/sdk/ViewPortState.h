#pragma once
/// \file ViewPortState.h
/// The textures of one frame of the 3D view, handed to every visible viewport filter.

namespace kalvex {

class Texture;

/// The per-frame texture set of the 3D view. Colour and depth always exist; the other
/// textures exist only while a visible filter asks for them through its requirement mask.
/// A filter that writes a new image sets `m_pColor` to its output texture; what `m_pColor`
/// holds after the last filter is what the view shows.
struct ViewPortState
{
    Texture *m_pColor = nullptr;
    Texture *m_pDepth = nullptr;
    Texture *m_pPosition = nullptr;
    Texture *m_pNormal = nullptr;
    Texture *m_pLinearDepth = nullptr;
    Texture *m_pFaceNormal = nullptr;
    /// The colour texture holds 16-bit floats.
    bool m_bFloatColor = false;
};

} // namespace kalvex
