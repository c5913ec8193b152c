#pragma once
// The reference picture of a camera, drawn at a depth behind or in front of the model.

#include "render/Stencil.h"

namespace kalvex {

class ImagePlaneInterface;

/// A stencil with a depth: the picture is placed in screen space like a stencil and drawn at
/// the window depth of a point "Depth" beyond the camera's near plane, so that the model can
/// hide it. It has no colour mode and no luminance texture; the display texture holds the
/// image itself. Importing a picture scales it to show pixel for pixel in the view's height.
/// Thread-safety: GUI thread only.
class ImagePlane : public Stencil
{
    Q_DECLARE_TR_FUNCTIONS(ImagePlane)
    KALVEX_DECLARE_CLASS(ImagePlane)

public:
    explicit ImagePlane(const QString &sFile = QString());
    ~ImagePlane() override;

    /// Loads the file (also when the name is unchanged) unless the same file and visibility
    /// already fill the display texture; an empty name hides the plane. The inversion is not
    /// used. Without an active camera the file is still loaded.
    void SetImageFile(const QString &sFile, float fVisibility, bool bInvert, bool bShow) override;
    /// The display texture copies the image; the aspect follows it.
    void UpdateTexture() override;
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    /// Before version 300: the short stencil record, "Depth", "Visibility" and "State"; from
    /// 300 on: "Depth", then the stencil record.
    void Serialize(Stream &cStream) override;

    AttributeFloatRange m_fDepth;
};

namespace detail {
/// The one image-plane interface, built while the library loads.
extern ImagePlaneInterface s_cActiveImagePlane;
} // namespace detail

} // namespace kalvex
