#pragma once
// A picture laid flat over the 3D view, which the brushes use as a mask.

#include "AttributeFloatRange.h"
#include "AttributePointer.h"
#include "EventGate.h"
#include "Image.h"
#include "Matrix.h"
#include "TreeNode.h"
#include "Vector.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSize>

namespace kalvex {

class Texture;
class Transformation;
class XCamera;

/// An image placed in screen space over the view of a camera (each camera owns one as a
/// child). The image covers the square (−1, −1)–(1, 1) of its own coordinates; `TMatrix`
/// places that square in normalised device coordinates from "Translation", "Rotation",
/// "Scale", the flips and the image's aspect, and the final matrix maps world points to image
/// pixels through the active camera, so that the brushes can sample the image under a point.
///
/// The image is shown through a display texture (the luminance in greyscale mode, colour
/// mode 0, where a luminance texture holds the same grey copy); a file whose name marks a
/// vector displacement stamp (".VDM." or "_vdm", any case) is shown as a normalised colour
/// picture. "State" is the shown flag: showing rebuilds empty textures, hiding frees them.
///
/// Texture work needs an OpenGL context: outside a paint the scene view's context is made
/// current for it; without a view the textures stay empty and are built when shown later.
/// Thread-safety: GUI thread only.
class Stencil : public virtual TreeNode
{
    Q_DECLARE_TR_FUNCTIONS(Stencil)
    KALVEX_DECLARE_CLASS(Stencil)

public:
    explicit Stencil(const QString &sFile = QString());
    ~Stencil() override;

    /// Makes the stencil show the file with the visibility and inversion. Without an active
    /// camera only "State" goes off; an empty name hides the stencil (redrawing when bShow).
    /// The same file, visibility and inversion on an image with pixels change nothing;
    /// "%Force" anywhere in the name reloads the file and is removed from it. A file that
    /// cannot be loaded is reported and leaves the stencil hidden with an empty "File".
    virtual void SetImageFile(const QString &sFile, float fVisibility, bool bInvert, bool bShow); // slot 1
    /// Rebuilds the textures from the image; nothing for an unallocated image.
    virtual void UpdateTexture();                                                                // slot 2
    /// Copies an allocated image into the display texture, nothing else.
    virtual void UploadImage();                                                                  // slot 3

    /// Loads the image from the file and sets "File" quietly; nothing for an empty name. A
    /// failure is reported, "File" becomes empty and "State" off (both announced); false then.
    bool LoadImageFile(const QString &sFile);
    /// 0: greyscale, other values: colour. Rebuilds the textures when the mode changes or the
    /// display texture is empty.
    void SetColorMode(int iMode);
    int ColorMode() const { return m_iColorMode; }
    /// Recomputes the final and object final matrices through the active camera; nothing
    /// while hidden or without an active camera.
    void UpdateMatrix();
    /// Takes the local-to-world matrix of the transformation (null: keeps the current one)
    /// and recomputes the object final matrix.
    void SetObjectMatrix(const Transformation *pTransformation);
    /// The object matrix back to the identity, the object final matrix with it.
    void ResetObjectMatrix();
    /// The placement of the image square in normalised device coordinates.
    Matrix TMatrix() const;
    /// The object final matrix seen through the first mirror plane of the interface.
    Matrix MirroredFinal() const;
    const Matrix &FinalMatrix() const { return m_cFinal; }
    const Matrix &ObjectFinalMatrix() const { return m_cObjectFinal; }
    const Matrix &ObjectMatrix() const { return m_cObject; }
    /// Binds and unbinds the display texture; both answer true.
    bool ActivateTexture();
    bool DeactivateTexture();
    Image *OpacityImage() const { return m_pOpacityImage; }
    /// The stencil does not own the opacity image.
    void SetOpacityImage(Image *pImage) { m_pOpacityImage = pImage; }
    kalvex::Image *StencilImage() const { return m_pImage; }
    Texture *DisplayTexture() const { return m_pDisplayTexture; }
    Texture *LuminanceTexture() const { return m_pLuminanceTexture; }
    /// Image width over height.
    float Aspect() const { return m_fAspect; }
    void SetAspect(float fAspect) { m_fAspect = fAspect; }

    /// "State".
    bool Visible() const override;
    /// Sets "State" quietly; showing rebuilds empty textures, hiding frees both.
    void SetVisible(bool bVisible) override;
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    /// The stencil record, then `SetImageFile` with the stored file, visibility, inversion
    /// and state when reading.
    void Serialize(Stream &cStream) override;

    /// Whether the name marks a vector displacement stamp.
    static bool IsVectorDisplacementName(const QString &sFile);

protected:
    /// The fields of the stencil record without the call that follows reading them.
    void SerializeRecord(Stream &cStream);
    /// The width and height of the display texture; 0 × 0 when it has no storage.
    QSize DisplayTextureSize() const;
    /// The pixel size of the image (0 × 0 for an empty one).
    QSize ImageSize() const;
    /// Whether the image holds allocated pixels.
    bool ImageAllocated() const;
    /// Empties both textures.
    void FreeTextures();

    int32_t m_iColorMode = -1;

public:
    AttributePointer<kalvex::Image> m_pImageAttribute;

protected:
    Matrix m_cFinal;
    Matrix m_cObjectFinal;
    Matrix m_cObject;

public:
    AttributeFloatRange m_fVisibility;
    AttributeInstance<bool> m_bInvert;
    AttributeInstance<bool> m_bUseTiles;
    AttributeInstance<bool> m_bShowTiles;
    AttributeFloatRange m_fFactor;
    AttributeFloatRange m_fOffset;
    AttributeInstance<bool> m_bHideWhenSculpt;
    AttributeInstance<bool> m_bMirror;
    AttributeInstance<bool> m_bFlipX;
    AttributeInstance<bool> m_bFlipY;
    EventGate m_eImport;
    EventGate m_eExport;
    AttributeInstance<bool> m_bState;
    AttributeInstance<QString> m_sFile;

protected:
    float m_fAspect = 1.0f;

public:
    AttributeInstance<Vector> m_cTranslation;
    AttributeInstance<float> m_fRotation;
    AttributeInstance<float> m_fScale;
    AttributeInstance<bool> m_bQuietSet;

protected:
    kalvex::Image *m_pImage = nullptr;
    kalvex::Image *m_pOpacityImage = nullptr;
    Texture *m_pDisplayTexture = nullptr;
    Texture *m_pLuminanceTexture = nullptr;

private:
    void OnImport();
    void OnExport();
};

} // namespace kalvex
