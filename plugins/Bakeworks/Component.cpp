#include "Component.h"

namespace kalvex {

Component::Component() = default;

Component::~Component() = default;

VectorDisplacementMap::VectorDisplacementMap()
{
    SetName(QStringLiteral("Vector Displacement Map"));
}

VectorDisplacementMap::~VectorDisplacementMap() = default;

} // namespace kalvex
