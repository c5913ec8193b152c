#include "app/StencilKernelLink.h"

#include "app/CameraStencilLink.h"
#include "render/ActiveCamera.h"
#include "render/Stencil.h"
#include "render/XCamera.h"

namespace kalvex::detail {
namespace {

// The kernel's view of one stencil: its object matrix back to the identity, and its tiling.
class StencilKernelLink : public CameraStencilLink
{
public:
    void ResetMatrix() override
    {
        if (m_pStencil)
            m_pStencil->ResetObjectMatrix();
    }
    void SetUseTiles(bool bOn) override
    {
        if (m_pStencil)
            m_pStencil->m_bUseTiles.SetValue(bOn, 0);
    }
    Stencil *m_pStencil = nullptr;
};

CameraStencilLink *ActiveStencilLink()
{
    static StencilKernelLink s_cLink;
    const XCamera *pCamera = ActiveXCamera();
    s_cLink.m_pStencil = pCamera ? pCamera->Stencil() : nullptr;
    return s_cLink.m_pStencil ? &s_cLink : nullptr;
}

} // namespace

void InstallStencilKernelLink()
{
    SetCameraStencilLookup(&ActiveStencilLink);
}

} // namespace kalvex::detail
