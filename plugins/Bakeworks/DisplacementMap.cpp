#include "DisplacementMap.h"

namespace kalvex {

DisplacementMap::DisplacementMap()
{
    SetName(QStringLiteral("Displacement Map"));
}

DisplacementMap::~DisplacementMap() = default;

} // namespace kalvex
