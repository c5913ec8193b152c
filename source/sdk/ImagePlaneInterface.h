#pragma once
/// \file ImagePlaneInterface.h
/// The image plane of the scene's active camera, as plug-ins see it.

#include "Matrix.h"
#include "Node.h"

namespace kalvex {

class Image;

/// Answers for the image plane of the current scene's active camera; one instance exists for
/// the whole process (`ViewPort::ActiveImagePlane`). Without a scene, an active camera or an
/// image plane it answers identity matrices, a null image, false and 0.
/// Thread-safety: GUI thread only.
class ImagePlaneInterface : public virtual Node
{
    KALVEX_DECLARE_CLASS(ImagePlaneInterface)

public:
    ImagePlaneInterface() = default;
    ~ImagePlaneInterface() override = default;

    /// The image square (−1, −1)–(1, 1) placed in normalised device coordinates.
    Matrix TMatrix() const;
    /// The camera's 2D view transform × `TMatrix` × the camera's pixel scale.
    Matrix ImageToScreenMatrix() const;
    kalvex::Image *Image() const;
    /// Whether the plane is shown.
    bool Visible() const;
    /// How far beyond the near plane the picture lies.
    float Depth() const;
};

} // namespace kalvex
