#pragma once
// Which colour the eye-dropper picks at a point of the 3D view. Over a painted mesh it is the
// paint texel itself, unshaded; over the camera's image plane in front of the mesh, and over
// everything else, it is the view's own pixel from the snapshot taken when the stroke began.
// The choice reads the scene through the services it is given, so that it works over any
// camera, plane and material.
// Thread-safety: GUI thread only.

#include "Color.h"
#include "Matrix.h"

#include <memory>

class QImage;

namespace kalvex {

class Camera;
class Image;
class Layer;
class Texture;

namespace colorsip {

/// The camera's image plane as the pick reads it.
struct SipPlane
{
    Matrix m_cImageToScreen;           ///< the image square (−1..1) in normalised device coordinates
    float m_fDepth = 0.f;              ///< how far beyond the near plane the picture lies
    bool m_bVisible = false;           ///< whether the plane is shown
    kalvex::Image *m_pImage = nullptr; ///< its picture; null or without channels: it hides nothing
};

/// Everything one pick reads.
struct SipScene
{
    kalvex::Camera *m_pCamera = nullptr;       ///< null: no mesh is picked
    int m_iWidth = 0, m_iHeight = 0;           ///< the view in pixels
    SipPlane m_cPlane;                         ///< the active image plane
    const Layer *m_pActivePaintLayer = nullptr; ///< names the channel read, else "Diffuse"
    const QImage *m_pSnapshot = nullptr;       ///< the view's pixels, top row first; null: none
};

/// The copy of the paint tile last sampled. It is made again when another tile is sampled,
/// when the tile's content has changed since, and after `Forget`.
class SipTileCopy
{
public:
    SipTileCopy();
    ~SipTileCopy();
    SipTileCopy(const SipTileCopy &) = delete;
    SipTileCopy &operator=(const SipTileCopy &) = delete;

    /// The copy of the tile, brought up to date; null when no image can be made.
    kalvex::Image *Copy(kalvex::Texture &cTile);
    /// The next `Copy` copies again.
    void Forget() { m_pTile = nullptr; }
    /// How many copies were made.
    unsigned CopyCount() const { return m_iCopies; }

private:
    std::unique_ptr<kalvex::Image> m_pImage;
    kalvex::Texture *m_pTile = nullptr;
    unsigned m_iVersion = 0;
    unsigned m_iCopies = 0;
};

/// Picks the colour at the view fractions (x, y), measured from the top left corner, into
/// ioColour. A hit mesh is read unless the visible image plane covers the point, lies in front
/// of the hit and shows a picture; a live paint tile gives its texel with alpha 1, a channel
/// without tiles gives its colour text, no matching channel keeps ioColour. A mesh without a
/// material or a live tile, a plane in front and no hit give the snapshot's pixel with alpha 1,
/// black where the snapshot has no pixel.
void PickSipColour(const SipScene &cScene, float x, float y, SipTileCopy &cCopy, Color &ioColour);

} // namespace colorsip
} // namespace kalvex
