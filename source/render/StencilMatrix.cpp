// The stencil's matrices: placement on the screen, world to image pixels, and the mirror.
#include "render/Stencil.h"

#include "Transformation.h"
#include "foundation/XTransformation.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/InterfaceServices.h"
#include "render/ActiveCamera.h"
#include "render/SceneViewPresence.h"
#include "render/XCamera.h"

namespace kalvex {
namespace {

// The view's size in pixels; the active camera's viewport without a view, 1 × 1 without both.
QSize StencilViewSize()
{
    // Asked anew on each call, so a resized view counts the next time a matrix is built.
    QSize cView = detail::SceneViewWidgetSize();
    if (cView.isValid() && cView.width() > 0 && cView.height() > 0)
        return cView;
    if (const XCamera *pCamera = ActiveXCamera())
        if (pCamera->Viewport()[2] > 0 && pCamera->Viewport()[3] > 0)
            return QSize(pCamera->Viewport()[2], pCamera->Viewport()[3]);
    // TMatrix divides by both width and height, so neither may be zero.
    return QSize(1, 1);
}

} // namespace

// Points are row vectors (the translation sits in row 3), so the product applies aspect, rotation,
// scale and translation in that order.
Matrix Stencil::TMatrix() const
{
    const bool bFlipX = m_bFlipX.Value();
    const bool bFlipY = m_bFlipY.Value();
    // The mirroring scale comes after the rotation, and a mirror on one axis reverses the sense of
    // turning; the negated angle makes up for that.
    const float fAngle = (bFlipX || bFlipY) ? -m_fRotation.Value() : m_fRotation.Value();
    Matrix cR;
    cR.FromEuler(Vector(0.0f, 0.0f, fAngle));

    // An aspect of 0 (an empty picture) leaves the square unstretched instead of infinite.
    Matrix cA;
    cA.SetIdentity();
    if (m_fAspect != 0.0f)
        cA(1, 1) = 1.0f / m_fAspect;

    const QSize cView = StencilViewSize();
    const auto *pCamera = dynamic_cast<const XCamera *>(Parent());
    // At scale 1 a perspective camera fits the picture to the view's height. With a 1600 × 800
    // view and aspect 1.5 the reference width is 1200 and k is 0.75; x scales by 0.75, y by 2 ·
    // 0.75 / 1.5 = 1, the full height. An orthographic camera shows one image pixel per view pixel
    // instead: a width of 400 gives k = 0.25.
    const float fReferenceWidth = (pCamera && pCamera->Orthographic()) ? float(ImageSize().width())
                                                                        : m_fAspect * float(cView.height());
    const float k = fReferenceWidth / float(cView.width());
    const float fViewAspect = float(cView.width()) / float(cView.height());
    Matrix cS;
    cS.SetIdentity();
    cS(0, 0) = m_fScale.Value() * k * (bFlipX ? -1.0f : 1.0f);
    cS(1, 1) = m_fScale.Value() * fViewAspect * k * (bFlipY ? -1.0f : 1.0f);

    Matrix cT;
    cT.SetIdentity();
    cT(3, 0) = m_cTranslation.Value().x;
    cT(3, 1) = m_cTranslation.Value().y;
    return cA * cR * cS * cT;
}

// While the stencil is off or no camera is active, m_cFinal keeps its last value.
void Stencil::UpdateMatrix()
{
    if (!m_bState.Value())
        return;
    const XCamera *pCamera = ActiveXCamera();
    if (!pCamera)
        return;
    const Matrix cProjection = pCamera->SoftwareProjection();
    Matrix cH;
    cH.SetIdentity();
    const QSize cImage = ImageSize();
    // Maps −1…1 to pixels: for a width of 1024, x becomes 512·x + 512, so −1 gives 0 and 1 gives
    // 1024.
    cH(0, 0) = cH(3, 0) = float(cImage.width() / 2);
    cH(1, 1) = cH(3, 1) = float(cImage.height() / 2);
    Matrix cView;
    cView.SetIdentity();
    if (const XTransformation *pTransformation = pCamera->TransformationImpl())
        cView = pTransformation->InversePlacementMatrix();
    Matrix cInversePlacement = TMatrix();
    cInversePlacement.Invert();
    // Read from left to right: world to camera, camera to screen, screen back to the stencil's
    // unplaced square, square to image pixels.
    m_cFinal = cView * cProjection * cInversePlacement * cH;
    detail::DialogServices::Current().ShowType(QStringLiteral("Stencil"), this);
    m_cObjectFinal = m_cObject * m_cFinal;
}

// Null keeps the previous object matrix; the product is still renewed, so it follows the current
// m_cFinal.
void Stencil::SetObjectMatrix(const Transformation *pTransformation)
{
    if (pTransformation)
        m_cObject = pTransformation->LocalToWorldMatrix();
    m_cObjectFinal = m_cObject * m_cFinal;
}

void Stencil::ResetObjectMatrix()
{
    // With an identity object matrix the product is m_cFinal itself, so a copy is enough.
    m_cObject.SetIdentity();
    m_cObjectFinal = m_cFinal;
}

Matrix Stencil::MirroredFinal() const
{
    // Standing on the left, the reflection acts on a point before the object matrix does.
    return detail::InterfaceServices::Current().FirstMirrorReflection() * m_cObjectFinal;
}

} // namespace kalvex
