#include "Material.h"

namespace kalvex {

Material::Material() = default;

Material::~Material() = default;

bool Material::Activate(const Mesh *, const AxisAlignedBoundingBox &, const Color &)
{
    ThrowNotOverridden("kalvex::Material::Activate");
}

void Material::Deactivate()
{
    ThrowNotOverridden("kalvex::Material::Deactivate");
}

float Material::Transparency() const
{
    return 1.0f;
}

void Material::SetTransparency(float)
{
    ThrowNotOverridden("kalvex::Material::SetTransparency");
}

bool Material::TexturesVisible() const
{
    ThrowNotOverridden("kalvex::Material::TexturesVisible");
}

void Material::SetTexturesVisible(bool)
{
    ThrowNotOverridden("kalvex::Material::SetTexturesVisible");
}

bool Material::IsTCNeeded() const
{
    return false;
}

bool Material::IsTNBNeeded() const
{
    return false;
}

unsigned Material::TextureCount() const
{
    return 0;
}

TexturePool *Material::Texture(unsigned) const
{
    return nullptr;
}

void Material::SetTextureTileLive(const AxisAlignedBoundingBox &, bool, int)
{
    ThrowNotOverridden("kalvex::Material::SetTextureTileLive");
}

bool Material::IsTextureTileLive(const AxisAlignedBoundingBox &)
{
    return false;
}

unsigned Material::TextureTileCount() const
{
    return 0;
}

AxisAlignedBoundingBox Material::TextureTileArea(unsigned)
{
    return AxisAlignedBoundingBox();
}

void Material::ActivateUVArea(const AxisAlignedBoundingBox &)
{
    ThrowNotOverridden("kalvex::Material::ActivateUVArea");
}

Material::VertexDataUsage Material::MapVertexData(VertexDataUsage) const
{
    return vdNotUsed;
}

template class AttributePointer<Material>;

} // namespace kalvex
