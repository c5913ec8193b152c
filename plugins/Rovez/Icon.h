#pragma once
// A picture the joint display draws over the 3D view: one texture made from an image file.

#include "Color.h"

#include <QtCore/QString>

namespace kalvex {

class Texture;

/// One texture holding the picture of an image file, made through the class registry. A file
/// that cannot be read is logged once, naming it, and a 16 × 16 disc of the fallback colour
/// takes its place, so the texture always has a known size and content. Needs the view's
/// OpenGL context current when made; without a texture or image class, or without a context,
/// the icon holds no texture and draws nothing.
/// Thread-safety: GUI thread only.
class Icon
{
public:
    Icon(const QString &sFileName, const kalvex::Color &cFallback);
    ~Icon();
    Icon(const Icon &) = delete;
    Icon &operator=(const Icon &) = delete;

    /// The side of the disc that stands in for a file that cannot be read.
    static constexpr unsigned s_iFallbackSize = 16;

    Texture *m_pTexture = nullptr;
    /// The sampling last set on the texture (0: not yet), so that a frame drawing the icon
    /// many times sets it once.
    mutable int m_iFilter = 0;
    mutable bool m_bRepeats = false;
};

} // namespace kalvex
