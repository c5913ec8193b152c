#pragma once
// Which colour lies under the screen colour grab's dropper. Over the 3D view it is the paint
// texture of the mesh under the pointer, or the camera's image plane where that lies in front
// of the mesh; elsewhere it is the desktop's screenshot taken when the grab began. The choice
// is kept apart from the grab's window so that it works over any camera, plane and material.
// Thread-safety: GUI thread only.

#include "Matrix.h"

#include <QtCore/QPoint>
#include <QtCore/QSize>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QImage;
class QorvtColor;

namespace kalvex {
class Camera;
class Image;
class Layer;
class Texture;
} // namespace kalvex

namespace kalvex::colour {

/// How far the dropper picture's tip lies from the pointer's hot spot: left and down.
inline constexpr int s_iDropperTipX = -6;
inline constexpr int s_iDropperTipY = 6;

/// The camera's image plane as the pick reads it.
struct PickPlane
{
    Matrix m_cImageToScreen;           ///< the image square (−1..1) in normalised device coordinates
    float m_fDepth = 0.f;              ///< how far beyond the near plane the picture lies
    kalvex::Image *m_pImage = nullptr; ///< null: no picture, the plane is skipped
};

/// Everything one pick reads.
struct PickScene
{
    QPoint m_cGlobal;                        ///< the pointer on the desktop
    QPoint m_cInView;                        ///< the same pointer in the 3D view's pixels
    QSize m_cViewSize;                       ///< empty: no 3D view, only the screenshot counts
    kalvex::Camera *m_pCamera = nullptr;     ///< null: no mesh is picked
    const PickPlane *m_pPlane = nullptr;     ///< null: no image plane
    const QImage *m_pScreenshot = nullptr;   ///< null: none (black)
    QPoint m_cScreenshotOrigin;              ///< the desktop position of the screenshot's first pixel
    QString m_sChannel;                      ///< the texture channel whose pools are read
};

/// The paint textures read during one grab, each copied into an image on first use and kept
/// for the later moves: nothing can paint while the grab holds the mouse, and a copy of a large
/// texture costs far more than one move may take.
class PickTextureCopies
{
public:
    /// Makes the empty images the copies go into; the default takes them from the class registry.
    using ImageFactory = std::function<kalvex::Image *()>;

    explicit PickTextureCopies(ImageFactory fFactory = {});
    ~PickTextureCopies();
    PickTextureCopies(const PickTextureCopies &) = delete;
    PickTextureCopies &operator=(const PickTextureCopies &) = delete;

    /// The copy of the texture; null when no image can be made.
    kalvex::Image *Copy(kalvex::Texture &cTexture);
    /// How many textures were copied.
    std::size_t Count() const { return m_aCopies.size(); }

private:
    ImageFactory m_fFactory;
    std::vector<std::pair<kalvex::Texture *, std::unique_ptr<kalvex::Image>>> m_aCopies;
};

/// The channel a pick reads: the name of the active paint layer's container, else "Diffuse".
QString PickChannel(const kalvex::Layer *pActivePaintLayer);

/// Picks the colour under the pointer into ioColour, alpha 1. The sources in order: the mesh
/// hit through the view (unless the image plane is over the pointer, holds channels and lies in
/// front of the hit), the image plane, the screenshot's pixel under the dropper's tip, black.
/// A mesh pick that finds no pool of the channel, no texture coordinates or a corner index out
/// of range keeps the previous colour. A mesh without texture coordinates is given them first.
void PickColour(const PickScene &cScene, PickTextureCopies &cCopies, QorvtColor &ioColour);

} // namespace kalvex::colour
