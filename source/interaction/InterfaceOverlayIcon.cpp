// The cursor icon: its image, loaded into a texture when the file or the alpha changes, and
// the placement with which the view draws it.
#include "interaction/GUIInterface.h"

#include "Color.h"
#include "Error.h"
#include "Image.h"
#include "Kernel.h"
#include "Matrix.h"
#include "Texture.h"

#include <memory>

namespace GUI {
namespace {

void ScaleAlpha(kalvex::Image &cImage, float fAlpha)
{
    for (unsigned y = 0; y < cImage.Height(); ++y)
        for (unsigned x = 0; x < cImage.Width(); ++x)
        {
            kalvex::Color cColor = cImage.ColorAt(x, y);
            cColor.a *= fAlpha;
            cImage.SetColorAt(x, y, cColor);
        }
}

} // namespace

Interface::OverlayIcon::~OverlayIcon()
{
    delete m_pTexture;
}

void Interface::OverlayIcon::Load(const QString &sFileName, float fAlpha)
{
    if (sFileName == m_sFileName && fAlpha == m_fOpacity)
    {
        m_bShown = !m_bLoadFailed;
        return;
    }
    std::unique_ptr<kalvex::Image> pImage;
    try
    {
        if (!m_pTexture)
            m_pTexture = dynamic_cast<kalvex::Texture *>(kalvex::Kernel()->CreateClassInstance(kalvex::Texture::StaticClass()));
        pImage.reset(dynamic_cast<kalvex::Image *>(kalvex::Kernel()->CreateClassInstance(kalvex::Image::StaticClass())));
        if (!m_pTexture || !pImage)
            throw new kalvex::Error(QStringLiteral("No image or texture class for the cursor icon"), kalvex::Error::ecGeneral,
                                    "GUI::Interface::OverlayIcon::Load", __FILE__, __LINE__);
        pImage->Load(sFileName, 0);
    }
    catch (kalvex::Error *pError)
    {
        // Drawing the icon would show a stale or empty texture.
        pError->Discard();
        kalvex::Kernel()->Log(QStringLiteral("Cannot load the cursor icon %1\n").arg(sFileName));
        m_sFileName = sFileName;
        m_fOpacity = fAlpha;
        m_bLoadFailed = true;
        m_bShown = false;
        return;
    }
    m_iWidth = int(pImage->Width());
    m_iHeight = int(pImage->Height());
    // Every other alpha is applied, also to a new file that comes with the alpha of the last.
    if (fAlpha != 1.0f)
        ScaleAlpha(*pImage, fAlpha);
    m_pTexture->CopyFrom(pImage.get());
    m_fOpacity = fAlpha;
    m_sFileName = sFileName;
    m_bLoadFailed = false;
    m_bShown = true;
}

kalvex::Matrix Interface::OverlayIconPlacement(const OverlayIcon &cIcon, int iPixelWidth, float fAspectFactor, float fX,
                                               float fY)
{
    kalvex::Matrix cMatrix;
    cMatrix.SetIdentity();
    const float fScale = iPixelWidth > 0 ? float(cIcon.m_iWidth) / float(iPixelWidth) : 0.0f;
    cMatrix(0, 0) = fScale;
    cMatrix(1, 1) = fAspectFactor * fScale;
    cMatrix(3, 0) = 2.0f * fX - 1.0f + cIcon.m_fOffsetX;
    cMatrix(3, 1) = 1.0f - 2.0f * fY + cIcon.m_fOffsetY;
    return cMatrix;
}

} // namespace GUI
