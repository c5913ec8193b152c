#include "Material.h"

namespace kalvex {

Material::Material() = default;

Material::~Material() = default;

template class AttributePointer<Material>;

} // namespace kalvex
