// The mask queries of the brush base: the interface's stamp, the active camera's stencil,
// or the active one of the two (the stencil while it is visible).
#include "BrushOperation.h"

#include "objectmodel/InterfaceServices.h"
#include "render/ActiveCamera.h"
#include "render/Stencil.h"
#include "render/XCamera.h"

namespace kalvex {

namespace {

/// The active camera's stencil while it is visible; null otherwise.
Stencil *VisibleStencil()
{
    // A missing camera, a camera without a stencil and a hidden stencil all end as null here, so
    // the queries below need a single test for "no stencil to use".
    const XCamera *pCamera = ActiveXCamera();
    Stencil *pStencil = pCamera ? pCamera->Stencil() : nullptr;
    return pStencil && pStencil->Visible() ? pStencil : nullptr;
}

/// The stencil's placement; its mirrored placement for a mirrored sample while there are
/// mirror planes and the stencil mirrors.
Matrix StencilMatrix(const Stencil &cStencil)
{
    // All three conditions must hold; a mirrored sample with no mirror planes, or with m_bMirror
    // off, gets the plain placement.
    if (BrushOperation::CurrentSample().m_bMirrored && detail::InterfaceServices::Current().MirrorPlanes() != 0 &&
        cStencil.m_bMirror.Value())
        return cStencil.MirroredFinal();
    return cStencil.ObjectFinalMatrix();
}

Matrix Identity()
{
    Matrix cIdentity;
    cIdentity.SetIdentity();
    return cIdentity;
}

} // namespace

// Any value other than mtStamp and mtStencil is handled as the active mask, which counts as
// enabled when either the stencil is visible or the stamp is in use.
bool BrushOperation::IsMaskEnabled(MaskType eType) const
{
    const bool bStampInUse = detail::InterfaceServices::Current().IsStampInUse();
    if (eType == mtStamp)
        return bStampInUse;
    if (eType == mtStencil)
        return VisibleStencil() != nullptr;
    return VisibleStencil() != nullptr || bStampInUse;
}

// A visible stencil wins for the active mask. Without one the stamp image is returned whether or
// not the stamp is in use, so the result alone does not tell that the mask is enabled;
// IsMaskEnabled does.
Image *BrushOperation::MaskImage(MaskType eType) const
{
    if (eType == mtStamp)
        return detail::InterfaceServices::Current().StampImage();
    if (const Stencil *pStencil = VisibleStencil())
        return pStencil->StencilImage();
    return eType == mtStencil ? nullptr : detail::InterfaceServices::Current().StampImage();
}

// Follows the same choice as MaskImage, so image and matrix belong to the same mask. A stencil
// query with no visible stencil gets the identity.
Matrix BrushOperation::MaskMatrix(MaskType eType) const
{
    if (eType == mtStamp)
        return detail::InterfaceServices::Current().StampMatrix();
    if (const Stencil *pStencil = VisibleStencil())
        return StencilMatrix(*pStencil);
    return eType == mtStencil ? Identity() : detail::InterfaceServices::Current().StampMatrix();
}

bool BrushOperation::IsMaskInverted(MaskType eType) const
{
    const Stencil *pStencil = eType == mtStamp ? nullptr : VisibleStencil();
    return pStencil && pStencil->m_bInvert.Value();
}

// 1.0 is the neutral factor, given for the stamp and whenever no stencil is visible.
float BrushOperation::MaskFactor(MaskType eType) const
{
    const Stencil *pStencil = eType == mtStamp ? nullptr : VisibleStencil();
    return pStencil ? pStencil->m_fFactor.Value() : 1.0f;
}

bool BrushOperation::IsMaskTiled(MaskType eType) const
{
    const Stencil *pStencil = eType == mtStamp ? nullptr : VisibleStencil();
    return pStencil && pStencil->m_bUseTiles.Value();
}

QString BrushOperation::MaskName(MaskType eType) const
{
    if (eType == mtStamp)
        return detail::InterfaceServices::Current().StampName();
    if (const Stencil *pStencil = VisibleStencil())
        return pStencil->Name();
    return eType == mtStencil ? QString() : detail::InterfaceServices::Current().StampName();
}

// False only while a stencil is visible and the query is not for the stamp; an mtStencil query
// without a visible stencil therefore gives true.
bool BrushOperation::MaskBuildUp(MaskType eType) const
{
    return eType == mtStamp || VisibleStencil() == nullptr;
}

// The stamp has no opacity image here, so an active mask that falls back to the stamp yields null
// as well.
Image *BrushOperation::MaskOpacityImage(MaskType eType) const
{
    if (eType != mtStencil && eType != mtActive)
        return nullptr;
    const Stencil *pStencil = VisibleStencil();
    return pStencil ? pStencil->OpacityImage() : nullptr;
}

void BrushOperation::OnMaskChanged(MaskType)
{
}

} // namespace kalvex
