/*
 * Stands in for an on-screen view during a paint run. Constructing the object registers it as the
 * kernel's scene view and destroying it puts the earlier one back. In between, the camera is aimed
 * first, then its stencil is loaded hidden and shown when a tool needs it.
 */
#include "support/paint/HeadlessPaintView.h"

#include "render/SceneViewPresence.h"
#include "render/Stencil.h"
#include "render/XCamera.h"
#include "scene/XScene.h"

#include <QtCore/QDir>
#include <QtGui/QImage>

#include <algorithm>
#include <cmath>

namespace kalvex::test {

namespace {

QSize ViewSize()
{
    return QSize(HeadlessPaintView::s_iSide, HeadlessPaintView::s_iSide);
}

} // namespace

HeadlessPaintView::HeadlessPaintView() : m_pPrevious(detail::SetSceneView(this))
{
    detail::s_cSceneViewPresence.m_pWidgetSize = ViewSize;
    detail::s_cSceneViewPresence.m_pRenderTargetSize = ViewSize;
}

HeadlessPaintView::~HeadlessPaintView()
{
    // The size callbacks return to their defaults, while the link returns to the view held before
    // construction, so nested views must be destroyed in reverse order.
    detail::s_cSceneViewPresence = detail::SceneViewPresence();
    detail::SetSceneView(m_pPrevious);
}

XCamera *HeadlessPaintView::AimAt(XScene &cScene, const AxisAlignedBoundingBox &cBox)
{
    auto *pCamera = dynamic_cast<XCamera *>(cScene.ActiveCamera());
    if (!pCamera)
        return nullptr;
    const Vector vCentre = (cBox.low + cBox.high) * 0.5f;
    // Half the box diagonal: the radius of its bounding sphere.
    const float fRadius =
        0.5f * std::sqrt(cBox.XSize() * cBox.XSize() + cBox.YSize() * cBox.YSize() + cBox.ZSize() * cBox.ZSize());
    // Far enough that the box's bounding sphere fits the vertical field of view.
    const float fDistance = std::max(fRadius, 1e-3f) / std::sin(0.5f * pCamera->FOV()) + 1e-3f;
    pCamera->SetAspectRatio(1.0f);
    // With radius 1 and a 60° field of view, the distance is 2.001, near 0.02 and far 6.001. A box
    // of zero size still gets a positive distance.
    pCamera->SetNear(std::max(1e-4f, 0.01f * fDistance));
    pCamera->SetFar(fDistance + 4.0f * fRadius);
    pCamera->SetPosition(vCentre + Vector(0.0f, 0.0f, fDistance));
    pCamera->SetTarget(vCentre, Vector(0.0f, 1.0f, 0.0f));
    return pCamera;
}

Stencil *HeadlessPaintView::LoadCheckerStencil(XCamera &cCamera, const QString &sFolder)
{
    Stencil *pStencil = cCamera.Stencil();
    if (!pStencil)
        return nullptr;
    QImage cChecker(256, 256, QImage::Format_ARGB32);
    for (int y = 0; y < cChecker.height(); ++y)
        for (int x = 0; x < cChecker.width(); ++x)
            cChecker.setPixel(x, y, ((x / 32 + y / 32) % 2) ? qRgb(250, 210, 20) : qRgb(40, 30, 160));
    const QString sFile = QDir(sFolder).filePath(QStringLiteral("stencil.png"));
    // Saving does not create the folder, so it must already exist.
    if (!cChecker.save(sFile, "PNG"))
        return nullptr;
    pStencil->SetImageFile(sFile, 1.0f, false, true);
    // Visibility after loading serves as the sign that the picture was accepted.
    if (!pStencil->Visible())
        return nullptr;
    ShowStencil(*pStencil, false);
    return pStencil;
}

void HeadlessPaintView::ShowStencil(Stencil &cStencil, bool bShow)
{
    cStencil.SetVisible(bShow);
    if (bShow)
        cStencil.UpdateMatrix();
}

} // namespace kalvex::test
