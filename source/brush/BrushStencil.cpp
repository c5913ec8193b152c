/*
 * Keeps the stencil's image, the textures made from it and the matrix that carries points to its
 * pixels. The final matrix is the stencil's own transformation times an image matrix made from the
 * active camera and the image size, so it is rebuilt when either factor is set. Colour mode uses
 * the colour texture alone; otherwise the mask texture is the one activated and the colour texture
 * holds the inverse luminance. Activate and Deactivate pick their texture by that mode, which
 * therefore has to stay the same between the two calls.
 */
#include "BrushStencil.h"

#include "Image.h"
#include "Kernel.h"
#include "Scene.h"
#include "Texture.h"
#include "objectmodel/InterfaceServices.h"
#include "render/ActiveCamera.h"
#include "render/Stencil.h"
#include "render/XCamera.h"

#include <memory>

namespace kalvex {

namespace {

} // namespace

BrushStencil::BrushStencil()
{
    // Both matrices start as identities, so they are usable before an image and a camera allow the
    // first UpdateMatrix.
    m_cImageMatrix.SetIdentity();
    m_cFinal.SetIdentity();
    m_fVisibility = 0.57f;
    m_fOffset = 1.0f;
    m_pColorTexture = dynamic_cast<Texture *>(Kernel()->CreateClassInstance(Texture::StaticClass()));
}

BrushStencil::~BrushStencil()
{
    // The stencil owns this texture, including one handed over through SetFromColorTexture, so the
    // giver must not delete it.
    delete m_pColorTexture;
}

void BrushStencil::SetTransformation(const Matrix &cMatrix)
{
    BrushMask::SetTransformation(cMatrix);
    m_cFinal = m_cTransformation * m_cImageMatrix;
}

void BrushStencil::EmptyMaskTexture()
{
    // Creating with size 0 × 0 drops the pixels but keeps the texture object for later use.
    if (m_pMaskTexture)
        m_pMaskTexture->Create(0, 0, 4, kalvex::Image::e8integer);
}

void BrushStencil::CreateTextures()
{
    if (!HasPixels())
        return;
    if (IsColor())
    {
        EmptyMaskTexture();
        if (m_pColorTexture)
            m_pColorTexture->CopyFrom(m_pImage);
        return;
    }
    // One buffer serves both textures: its inverse luminance is copied to the colour texture
    // first, then CopyLuminance overwrites it for the mask. Swapping the steps would give the
    // textures each other's content.
    const std::unique_ptr<kalvex::Image> pInverse(LuminanceImage(*m_pImage, true));
    if (m_pColorTexture)
        m_pColorTexture->CopyFrom(pInverse.get());
    pInverse->CopyLuminance(*m_pImage);
    if (m_pMaskTexture)
        m_pMaskTexture->CopyFrom(pInverse.get());
}

void BrushStencil::SetVisibility(float fVisibility)
{
    m_fVisibility.SetValue(fVisibility, Attribute::tfSilent);
}

void BrushStencil::SetInverted(bool bInverted)
{
    m_bInvert.SetValue(bInverted, 0);
}

// The mode is stored here and also passed to the active camera's stencil, if there is one, to keep
// the two in step.
void BrushStencil::SetColorMode(unsigned iMode)
{
    m_iColorMode = iMode;
    if (const XCamera *pCamera = ActiveXCamera())
        if (Stencil *pStencil = pCamera->Stencil())
            pStencil->SetColorMode(int(iMode));
}

void BrushStencil::SetFromImage(kalvex::Image *pImage)
{
    if (!pImage)
        return;
    SetState(true);
    if (!m_pImage)
        m_pImage = dynamic_cast<kalvex::Image *>(Kernel()->CreateClassInstance(kalvex::Image::StaticClass()));
    // The image is recreated with the source's size, channel count and format before the tile is
    // copied at offset 0, 0. The caller's image is not kept.
    m_pImage->Create(pImage->Width(), pImage->Height(), pImage->ChannelCount(), pImage->Format(), false,
                     PixelDescriptor::eRGBA);
    m_pImage->copyTile(pImage->getBounds(), *pImage, 0, 0);
    // Both calls depend on the new image: the matrix on its size, the textures on its pixels.
    UpdateMatrix();
    CreateTextures();
}

void BrushStencil::SetFromColorTexture(Texture *pTexture)
{
    // The texture held already is kept as it is: deleting it first would leave the stencil
    // with a freed texture.
    if (pTexture != m_pColorTexture)
    {
        delete m_pColorTexture;
        m_pColorTexture = pTexture;
    }
    SetState(true);
    if (!m_pImage)
        m_pImage = dynamic_cast<kalvex::Image *>(Kernel()->CreateClassInstance(kalvex::Image::StaticClass()));
    // The image takes over the texture's size and format, because UpdateMatrix reads the size from
    // the image; no pixels are copied here.
    if (m_pColorTexture)
        m_pImage->Create(m_pColorTexture->Width(), m_pColorTexture->Height(), 4, m_pColorTexture->Format(), true,
                         PixelDescriptor::eRGBA);
    EmptyMaskTexture();
    m_iColorMode = 1;
    UpdateMatrix();
}

void BrushStencil::UpdateMatrix()
{
    if (!State() || !m_pImage)
        return;
    const XCamera *pCamera = ActiveXCamera();
    if (!pCamera)
        return;
    const Matrix cClip = pCamera->ViewMatrix() * pCamera->ProjectionMatrix();
    // Halved on the unsigned sizes: an odd size loses its last pixel.
    const float fHalfWidth = float(m_pImage->Width() / 2);
    const float fHalfHeight = float(m_pImage->Height() / 2);
    Matrix cViewport;
    cViewport.SetIdentity();
    // Maps clip coordinates from -1..1 to 0..size: for a width of 101 the half is 50, so -1 goes
    // to 0, 0 to 50 and 1 to 100. The offset sits in row 3, as vectors multiply from the left.
    cViewport(0, 0) = cViewport(3, 0) = fHalfWidth;
    cViewport(1, 1) = cViewport(3, 1) = fHalfHeight;
    m_cImageMatrix = cClip * cViewport;
    m_cFinal = m_cTransformation * m_cImageMatrix;
}

Matrix BrushStencil::MirroredFinal() const
{
    // The reflection stands on the left and so acts first: a point is mirrored, then projected by
    // the ordinary final matrix.
    return detail::InterfaceServices::Current().FirstMirrorReflection() * m_cFinal;
}

bool BrushStencil::Activate() const
{
    const Texture *pTexture = IsColor() ? m_pColorTexture : m_pMaskTexture;
    return pTexture && pTexture->Activate();
}

bool BrushStencil::Deactivate() const
{
    const Texture *pTexture = IsColor() ? m_pColorTexture : m_pMaskTexture;
    return pTexture && pTexture->Deactivate();
}

} // namespace kalvex
