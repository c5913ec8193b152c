#include "MeshRenderer.h"

namespace kalvex {

MeshRenderer::MeshRenderer()
{
    LoadTemplate(QString(), false);
}

MeshRenderer::~MeshRenderer() = default;

void MeshRenderer::Initialize()
{
}

void MeshRenderer::SetMesh(Mesh *)
{
    ThrowNotOverridden("kalvex::MeshRenderer::SetMesh");
}

void MeshRenderer::Render(const Selector *, bool, const Camera *, const AxisAlignedBoundingBox &)
{
    ThrowNotOverridden("kalvex::MeshRenderer::Render");
}

unsigned MeshRenderer::RenderData(const Selector *, unsigned, const Camera *)
{
    ThrowNotOverridden("kalvex::MeshRenderer::RenderData");
}

void MeshRenderer::DecodeData(unsigned, unsigned &, unsigned &)
{
    ThrowNotOverridden("kalvex::MeshRenderer::DecodeData");
}

void MeshRenderer::OnVertexPositionChange(unsigned, unsigned)
{
}

void MeshRenderer::OnVertexStateChange(unsigned, unsigned)
{
}

void MeshRenderer::OnMeshChange()
{
}

void MeshRenderer::SetLODLevel(float)
{
    ThrowNotOverridden("kalvex::MeshRenderer::SetLODLevel");
}

float MeshRenderer::LODLevel() const
{
    ThrowNotOverridden("kalvex::MeshRenderer::LODLevel");
}

const AxisAlignedBoundingBox &MeshRenderer::ActiveUVArea() const
{
    ThrowNotOverridden("kalvex::MeshRenderer::ActiveUVArea");
}

void MeshRenderer::SetWireFrameMode(bool)
{
    ThrowNotOverridden("kalvex::MeshRenderer::SetWireFrameMode");
}

bool MeshRenderer::WireFrameMode() const
{
    ThrowNotOverridden("kalvex::MeshRenderer::WireFrameMode");
}

void MeshRenderer::SetColorMode(bool)
{
    ThrowNotOverridden("kalvex::MeshRenderer::SetColorMode");
}

bool MeshRenderer::ColorMode() const
{
    ThrowNotOverridden("kalvex::MeshRenderer::ColorMode");
}

void MeshRenderer::SetWireLevel(unsigned)
{
    ThrowNotOverridden("kalvex::MeshRenderer::SetWireLevel");
}

unsigned MeshRenderer::WireLevel() const
{
    ThrowNotOverridden("kalvex::MeshRenderer::WireLevel");
}

void MeshRenderer::SetTextureCoordinateMode(bool)
{
    ThrowNotOverridden("kalvex::MeshRenderer::SetTextureCoordinateMode");
}

bool MeshRenderer::TextureCoordinateMode() const
{
    ThrowNotOverridden("kalvex::MeshRenderer::TextureCoordinateMode");
}

void MeshRenderer::SetTangentMode(bool)
{
    ThrowNotOverridden("kalvex::MeshRenderer::SetTangentMode");
}

bool MeshRenderer::TangentMode() const
{
    ThrowNotOverridden("kalvex::MeshRenderer::TangentMode");
}

bool MeshRenderer::ReadyForClientRender()
{
    return true;
}

void MeshRenderer::SetFacetedMode(bool)
{
    ThrowNotOverridden("kalvex::MeshRenderer::SetFacetedMode");
}

bool MeshRenderer::FacetedMode() const
{
    ThrowNotOverridden("kalvex::MeshRenderer::FacetedMode");
}

} // namespace kalvex
