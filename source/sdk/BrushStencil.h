#pragma once
/// \file BrushStencil.h
/// The screen-placed image that masks or colours painting through the active camera.

#include "BrushMask.h"
#include "EventGate.h"

namespace kalvex {

/// A `BrushMask` seen through the active camera. In grey mode (colour mode 0) the mask
/// texture holds the image's luminance and the colour texture its inverse; in colour mode
/// (any other value, all bits set at construction) the mask texture is empty and the colour
/// texture holds the colour image, or is a texture handed over by `SetFromColorTexture`.
/// `Final` maps a world point to pixels of the stencil image: transformation × the camera's
/// view × projection × viewport-to-image matrix.
/// "Mirror" starts false: a new stencil is not mirrored until the user asks for it.
/// Thread-safety: GUI thread only; textures live in the view's OpenGL context.
class BrushStencil : public BrushMask
{
    KALVEX_DECLARE_CLASS(BrushStencil)

public:
    BrushStencil();
    ~BrushStencil() override;

    /// Stores the transformation and recomputes the final matrix with the current image
    /// matrix (which is not recomputed).
    void SetTransformation(const Matrix &cMatrix) override;
    void CreateTextures() override;

    void SetVisibility(float fVisibility);
    float Visibility() const { return m_fVisibility.Value(); }
    /// Not silent: the "Invert" attribute announces the change.
    void SetInverted(bool bInverted);
    bool IsInverted() const { return m_bInvert.Value(); }
    bool IsMirrored() const { return m_bMirror.Value(); }
    void SetUIEnabled(bool bEnabled) { m_bUIEnabled = bEnabled; }
    bool IsUIEnabled() const { return m_bUIEnabled; }
    /// Stores the mode and hands it to the active camera's stencil.
    void SetColorMode(unsigned iMode);
    unsigned ColorMode() const { return m_iColorMode; }

    /// Copies the image (null: nothing), puts the stencil in use, updates the matrices and
    /// rebuilds the textures in the current colour mode.
    void SetFromImage(kalvex::Image *pImage);
    /// Takes the texture as the colour texture (the stencil owns it from now on), gives the
    /// image the texture's size without pixels, empties the mask texture and switches to
    /// colour mode 1.
    void SetFromColorTexture(Texture *pTexture);
    /// Image matrix := the active camera's view × projection × viewport-to-image; final :=
    /// transformation × image matrix. Nothing while the stencil is not in use or without an
    /// active camera.
    void UpdateMatrix();
    const Matrix &Final() const { return m_cFinal; }
    /// The final matrix after the reflection across the active mirror plane.
    Matrix MirroredFinal() const;
    /// Binds (unbinds) the texture the current mode draws with; the texture's answer.
    bool Activate() const;
    bool Deactivate() const;
    Texture *getTexture() const { return m_pColorTexture; }
    const Matrix &ImageMatrix() const { return m_cImageMatrix; }

private:
    bool IsColor() const { return m_iColorMode != 0; }
    void EmptyMaskTexture();

    bool m_bUIEnabled = true;
    unsigned m_iColorMode = 0xFFFFFFFFu;
    Matrix m_cImageMatrix;
    Matrix m_cFinal;
    Texture *m_pColorTexture = nullptr;

public:
    AttributeFloatRange m_fVisibility{this, QStringLiteral("Visibility"), 0.0f, 1.0f, 1.0f, 2};
    AttributeInstance<bool> m_bInvert{this, QStringLiteral("Invert")};
    AttributeInstance<bool> m_bUseTiles{this, QStringLiteral("Use Tiles")};
    AttributeInstance<bool> m_bShowTiles{this, QStringLiteral("Show Tiles"), true};
    AttributeFloatRange m_fOffset{this, QStringLiteral("Offset"), 0.0f, 1.0f, 1.0f, 2};
    AttributeInstance<bool> m_bHideWhenSculpt{this, QStringLiteral("Hide When Sculpt"), true};
    AttributeInstance<bool> m_bMirror{this, QStringLiteral("Mirror"), false};
    AttributeInstance<bool> m_bFlipX{this, QStringLiteral("Flip X")};
    AttributeInstance<bool> m_bFlipY{this, QStringLiteral("Flip Y")};
    EventGate m_eImport{this, QStringLiteral("Import")};
    EventGate m_eExport{this, QStringLiteral("Export")};
};

} // namespace kalvex
