/*
 * Presents a stencil's picture as a screen layer: the layer's transparency and visibility live in
 * the stencil attributes m_fVisibility and m_bState. Setters store silently and then trigger the
 * repaint themselves. New pictures, loaded or blank, go into the image first and are then passed
 * on by UploadImage, while SaveTexture takes its pixels from the display texture.
 */
#include "render/ProjectionPlane.h"

#include "Error.h"
#include "Kernel.h"
#include "Texture.h"
#include "render/ActiveCamera.h"
#include "render/CameraPictureDrawing.h"
#include "render/SceneViewPresence.h"
#include "render/ViewContextScope.h"
#include "render/XCamera.h"

#include <cstring>
#include <memory>

namespace kalvex {

ProjectionPlane::ProjectionPlane(const QString &sFile) : Stencil(sFile)
{
}

ProjectionPlane::~ProjectionPlane() = default;

float ProjectionPlane::Transparency() const
{
    return m_fVisibility.Value();
}

void ProjectionPlane::SetTransparency(float fTransparency)
{
    m_fVisibility.SetValue(fTransparency, Attribute::tfSilent);
    UpdateMatrix();
    detail::RepaintSceneViewNow();
}

bool ProjectionPlane::Visible() const
{
    return m_bState.Value();
}

void ProjectionPlane::SetVisible(bool bVisible)
{
    m_bState.SetValue(bVisible, Attribute::tfSilent);
    detail::RepaintSceneViewNow();
}

void ProjectionPlane::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    Stencil::OnNodeEvent(cAttribute, eType);
}

void ProjectionPlane::Serialize(Stream &cStream)
{
    // Storing and loading share this order, so swapping the two calls would make existing records
    // unreadable.
    Stencil::Serialize(cStream);
    XLayer::Serialize(cStream);
}

void ProjectionPlane::CheckValidity(DiagnosticLevel eLevel) const
{
    XLayer::CheckValidity(eLevel);
}

void ProjectionPlane::SetImageFile(const QString &sFile, float fVisibility, bool, bool bShow)
{
    // The size test lets a repeated call try the load again while the image is still empty.
    const QSize cImage = ImageSize();
    if (m_sFile.Value() == sFile && m_fVisibility.Value() == fVisibility && (cImage.width() != 0 || cImage.height() != 0))
        return;
    if (bShow)
        m_bState.SetValue(true, Attribute::tfSilent);
    LoadImageFile(sFile);
    const QSize cLoaded = ImageSize();
    // The casts prevent integer division: 300 × 200 gives 1.5, not 1.
    m_fAspect = cLoaded.height() != 0 ? float(cLoaded.width()) / float(cLoaded.height()) : 0.0f;
    UploadImage();
    // Without an active camera the picture and attributes are still set, but matrix and repaint
    // are left out.
    if (ActiveXCamera())
    {
        UpdateMatrix();
        detail::RepaintSceneViewNow();
    }
}

void ProjectionPlane::CreateBlank(unsigned iSide)
{
    if (!m_pImage)
        return;
    m_pImage->Create(iSide, iSide, 4, kalvex::Image::e8integer, false, PixelDescriptor::eRGBA);
    // Filling through row pointers makes no assumption about padding between rows. The value 255
    // in all four bytes gives opaque white, and a null row is skipped.
    for (unsigned iRow = 0; iRow < iSide; ++iRow)
        if (void *pRow = m_pImage->Data(int(iRow), true))
            std::memset(pRow, 255, size_t(iSide) * 4);
    UploadImage();
    m_bState.SetValue(true, Attribute::tfSilent);
    m_fVisibility.SetValue(1.0f, Attribute::tfSilent);
    m_fAspect = 1.0f;
    // A side of 1200 in a view 600 high gives scale 0.5; a smaller picture keeps the present
    // scale. The test for a positive height avoids a scale of 0.
    const int iViewHeight = detail::SceneViewWidgetSize().height();
    if (iViewHeight > 0 && iSide >= unsigned(iViewHeight))
        m_fScale.SetValue(float(iViewHeight) / float(iSide), Attribute::tfSilent);
    if (ActiveXCamera())
    {
        UpdateMatrix();
        detail::RepaintSceneViewNow();
    }
}

void ProjectionPlane::SaveTexture(const QString &sFile)
{
    std::unique_ptr<kalvex::Image> pCopy(dynamic_cast<kalvex::Image *>(Kernel()->CreateClassInstance(kalvex::Image::StaticClass())));
    if (!pCopy || !m_pDisplayTexture)
        return;
    // Lives to the end of the method, so the copy from the texture runs within it.
    detail::ViewContextScope cScope;
    m_pDisplayTexture->CopyTo(pCopy.get(), true, nullptr, PixelDescriptor::eRGBA);
    pCopy->Save(sFile.isEmpty() ? m_sFile.Value() : sFile, true, nullptr, 0.0f, 0.0f, false);
}

} // namespace kalvex
