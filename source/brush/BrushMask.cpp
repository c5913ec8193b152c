/*
 * Holds a stamp image with its transformation, factor and on/off state, and derives from it the
 * grey texture used as a mask. SetFileName drives the usual path: it loads the image, rebuilds the
 * texture and switches the mask on, or warns and switches it off. The mask owns both the image and
 * the texture.
 */
#include "BrushMask.h"

#include "Error.h"
#include "Image.h"
#include "Kernel.h"
#include "Texture.h"

#include <memory>

namespace kalvex {

namespace {

// Gives null when the registry's object is not a T.
template <class T> T *NewFromRegistry()
{
    return dynamic_cast<T *>(Kernel()->CreateClassInstance(T::StaticClass()));
}

} // namespace

BrushMask::BrushMask()
{
    m_cTransformation.SetIdentity();
    m_fFactor = 1.0f;
    m_pImage = NewFromRegistry<kalvex::Image>();
    m_pMaskTexture = NewFromRegistry<Texture>();
}

BrushMask::~BrushMask()
{
    // Clear removes only the image, so the texture needs its own delete.
    Clear();
    delete m_pMaskTexture;
}

void BrushMask::SetTransformation(const Matrix &cMatrix)
{
    m_cTransformation = cMatrix;
}

kalvex::Image *BrushMask::Image() const
{
    return m_pImage;
}

bool BrushMask::HasPixels() const
{
    // An image object that was made but holds no picture, with a width or height of 0, counts as
    // no pixels.
    return m_pImage && m_pImage->Width() * m_pImage->Height() != 0;
}

// The caller owns the returned image. If creating or filling it throws, it is deleted here and the
// exception passed on.
kalvex::Image *BrushMask::LuminanceImage(const kalvex::Image &cSource, bool bInverse) const
{
    kalvex::Image *pGrey = NewFromRegistry<kalvex::Image>();
    try
    {
        pGrey->Create(cSource.Width(), cSource.Height(), 4, kalvex::Image::e8integer, false, PixelDescriptor::eRGBA);
        if (bInverse)
            pGrey->CopyInverseLuminance(cSource);
        else
            pGrey->CopyLuminance(cSource);
    }
    catch (...)
    {
        delete pGrey;
        throw;
    }
    return pGrey;
}

void BrushMask::CreateTextures()
{
    if (!HasPixels() || !m_pMaskTexture)
        return;
    const std::unique_ptr<kalvex::Image> pGrey(LuminanceImage(*m_pImage, false));
    m_pMaskTexture->CopyFrom(pGrey.get());
}

void BrushMask::SetFactor(float fFactor)
{
    m_fFactor.SetValue(fFactor, Attribute::tfSilent);
}

void BrushMask::SetState(bool bState)
{
    m_bState.SetValue(bState, Attribute::tfSilent);
}

void BrushMask::SetFileName(const QString &sPath)
{
    if (!sPath.isEmpty())
    {
        bool bLoaded = false;
        try
        {
            // Clear leaves the pointer null, so a new image may be needed before loading.
            if (!m_pImage)
                m_pImage = NewFromRegistry<kalvex::Image>();
            if (m_pImage)
            {
                m_pImage->Load(sPath, 0);
                bLoaded = true;
            }
        }
        catch (Error *pError)
        {
            pError->Discard();
        }
        catch (...)
        {
        }
        // Either handler above leaves bLoaded false, so any failed load ends here, with the mask
        // off and no file name.
        if (!bLoaded)
        {
            Kernel()->MessageBox(Kernel::mtWarning, tr("Image not found"),
                                 tr("Kalvex cannot find the following stamp image:\n%1").arg(sPath));
            m_sFileName.SetValue(QString(), Attribute::tfSilent);
            SetState(false);
            return;
        }
        CreateTextures();
        SetState(true);
    }
    else
        SetState(false);
    // An empty path comes here too: the mask is off and nameless, but the last image stays loaded.
    m_sFileName.SetValue(sPath, Attribute::tfSilent);
}

void BrushMask::SetImage(kalvex::Image *pImage)
{
    // Without this test, passing the current image again would delete it and keep the dangling
    // pointer. Any other image becomes the mask's property.
    if (pImage == m_pImage)
        return;
    m_sFileName.SetValue(QString(), Attribute::tfSilent);
    delete m_pImage;
    m_pImage = pImage;
}

void BrushMask::Clear()
{
    if (!m_pImage)
        return;
    delete m_pImage;
    m_pImage = nullptr;
    m_sFileName.SetValue(QString(), Attribute::tfSilent);
}

} // namespace kalvex
