/*
 * Loads, shows and stores a stencil picture that also has a depth. SetImageFile carries the main
 * path: it loads the image, lets UpdateTexture upload it and derive the aspect, then refreshes
 * matrix and view through the active camera. Serialize joins that path after reading an old
 * record.
 */
#include "render/ImagePlane.h"

#include "Kernel.h"
#include "Stream.h"
#include "Texture.h"
#include "objectmodel/DialogServices.h"
#include "render/ActiveCamera.h"
#include "render/RecordExchange.h"
#include "render/ViewContextScope.h"
#include "render/XCamera.h"

namespace kalvex {
namespace {

// From this version on the plane's record is its depth and then the full stencil record.
constexpr int s_iImagePlaneVersionWithStencilRecord = 300;

} // namespace

ImagePlane::ImagePlane(const QString &sFile)
    : Stencil(sFile), m_fDepth(this, QStringLiteral("Depth"), 0.0f, 1.0f, 1.0f, 2)
{
    m_fDepth.SetValue(0.0f, Attribute::tfSilent);
    SetName(QStringLiteral("ImagePlane"));
    LoadTemplate(QString(), false);
}

ImagePlane::~ImagePlane()
{
    // SetImageFile hands this pointer to the dialog services, so it is withdrawn before the plane
    // goes.
    detail::DialogServices::Current().RemovePropertiesTarget(this);
}

void ImagePlane::SetImageFile(const QString &sFile, float fVisibility, bool, bool bShow)
{
    XCamera *pCamera = ActiveXCamera();
    if (sFile.isEmpty())
    {
        m_bState.SetValue(false, Attribute::tfSilent);
        if (bShow && pCamera)
            pCamera->RequestRedraw();
        return;
    }
    const QSize cTexture = DisplayTextureSize();
    if (m_sFile.Value() == sFile && m_fVisibility.Value() == fVisibility && (cTexture.width() != 0 || cTexture.height() != 0))
        return;
    if (bShow)
        m_bState.SetValue(true, Attribute::tfSilent);
    // The order matters: UpdateTexture does nothing until an image is allocated.
    LoadImageFile(sFile);
    UpdateTexture();
    m_fVisibility.SetValue(fVisibility, Attribute::tfSilent);
    if (!pCamera)
        return;
    // The state decides, not bShow, so a plane that is already on also gets its matrix refreshed.
    if (m_bState.Value())
    {
        UpdateMatrix();
        detail::DialogServices::Current().ShowType(QStringLiteral("ImagePlane"), this);
    }
    pCamera->RequestRedraw();
}

void ImagePlane::UpdateTexture()
{
    if (!ImageAllocated())
        return;
    UploadImage();
    const QSize cImage = ImageSize();
    // A height of 0 keeps the former aspect; 1920 by 1080 gives about 1.78.
    if (cImage.height() != 0)
        m_fAspect = float(cImage.width()) / float(cImage.height());
}

void ImagePlane::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    Stencil::OnNodeEvent(cAttribute, eType);
    if (eType != etValueChanged || &cAttribute != &m_eImport || m_sFile.Value().isEmpty() || !m_pImage)
        return;
    // An image 540 high in a viewport 1080 high gets scale 0.5; a viewport without height leaves
    // the scale alone.
    const int iViewHeight = Kernel()->ViewportHeight();
    if (iViewHeight >= 1)
        m_fScale.SetValue(float(ImageSize().height()) / float(iViewHeight), Attribute::tfSilent);
}

void ImagePlane::Serialize(Stream &cStream)
{
    if (!cStream.IsOlderThan(s_iImagePlaneVersionWithStencilRecord))
    {
        detail::ExchangeRecordAttribute(cStream, m_fDepth);
        Stencil::Serialize(cStream);
        return;
    }
    SerializeRecord(cStream);
    detail::ExchangeRecordAttribute(cStream, m_fDepth);
    detail::ExchangeRecordAttribute(cStream, m_fVisibility);
    detail::ExchangeRecordAttribute(cStream, m_bState);
    // Passing false for bShow keeps the state just read, unless the file name is empty, which
    // switches it off.
    if (!cStream.IsStoring())
        SetImageFile(m_sFile.Value(), m_fVisibility.Value(), false, false);
}

} // namespace kalvex
