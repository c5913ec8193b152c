#pragma once
/// \file BrushMask.h
/// The grey image that limits or shapes a brush, with its luminance texture.

#include "AttributeFloatRange.h"
#include "AttributeInstance.h"
#include "Matrix.h"
#include "TreeNode.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

namespace kalvex {

class Image;
class Texture;

/// One image for a brush: loaded from a file or handed over from memory, its luminance in a
/// texture, a strength factor ("factor", 0 to 1) and a use state ("state": a loaded image is
/// in use). The mask owns its image and its texture; both are made through the class
/// registry, so the concrete image and texture classes decide how pixels are kept.
/// `Transformation` places the image: brushes and `BrushStamp` set it per dab.
/// Thread-safety: GUI thread only; textures live in the view's OpenGL context.
class BrushMask : public TreeNode
{
    KALVEX_DECLARE_CLASS(BrushMask)
    Q_DECLARE_TR_FUNCTIONS(kalvex::BrushMask)

public:
    BrushMask();
    ~BrushMask() override;

    virtual void SetTransformation(const Matrix &cMatrix);
    /// The current image; null after `Clear`.
    virtual kalvex::Image *Image() const;
    /// Rebuilds the textures from the image; nothing for an image without pixels.
    virtual void CreateTextures();

    /// Silent: connected targets follow, no change event.
    void SetFactor(float fFactor);
    float Factor() const { return m_fFactor.Value(); }
    /// Silent.
    void SetState(bool bState);
    bool State() const { return m_bState.Value(); }
    /// Loads the image from the file and builds the textures ("state" true, "filename" the
    /// path). A file that cannot be loaded shows "Image not found" and leaves the mask out
    /// of use with no file name; an empty path only switches the mask off.
    void SetFileName(const QString &sPath);
    QString FileName() const { return m_sFileName.Value(); }
    /// Takes the image (the mask owns it from now on) and deletes the previous one; the file
    /// name is emptied and the textures stay as they are until `CreateTextures`. The current
    /// image again changes nothing.
    void SetImage(kalvex::Image *pImage);
    /// Deletes the image and empties the file name.
    void Clear();
    Matrix Transformation() const { return m_cTransformation; }
    /// The luminance texture.
    Texture *MaskTexture() const { return m_pMaskTexture; }

protected:
    /// A new image of the size with 4 channels of 8 bits holding the source's luminance
    /// (inverted with bInverse); the caller deletes it.
    kalvex::Image *LuminanceImage(const kalvex::Image &cSource, bool bInverse) const;
    /// True when the image exists and has pixels.
    bool HasPixels() const;

    Matrix m_cTransformation;
    kalvex::Image *m_pImage = nullptr;
    Texture *m_pMaskTexture = nullptr;
    AttributeInstance<bool> m_bState{this, QStringLiteral("state")};
    AttributeFloatRange m_fFactor{this, QStringLiteral("factor"), 0.0f, 1.0f, 1.0f, 2};
    AttributeInstance<QString> m_sFileName{this, QStringLiteral("filename")};
};

} // namespace kalvex
