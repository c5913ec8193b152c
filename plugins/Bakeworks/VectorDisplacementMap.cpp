#include "VectorDisplacementMap.h"

namespace kalvex {

VectorDisplacementMap::VectorDisplacementMap()
{
    SetName(QStringLiteral("Vector Displacement Map"));
}

VectorDisplacementMap::~VectorDisplacementMap() = default;

} // namespace kalvex
