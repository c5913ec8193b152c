#include "app/CameraStencilLink.h"

#include <utility>

namespace kalvex::detail {
namespace {

constinit CameraStencilLookup s_pCameraStencilLookup = nullptr;

} // namespace

CameraStencilLookup SetCameraStencilLookup(CameraStencilLookup pLookup)
{
    return std::exchange(s_pCameraStencilLookup, pLookup);
}

CameraStencilLink *ActiveCameraStencil()
{
    return s_pCameraStencilLookup ? s_pCameraStencilLookup() : nullptr;
}

} // namespace kalvex::detail
