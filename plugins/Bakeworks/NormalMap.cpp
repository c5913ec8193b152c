#include "NormalMap.h"

namespace kalvex {

NormalMap::NormalMap()
{
    SetName(QStringLiteral("Normal Map"));
}

NormalMap::~NormalMap() = default;

} // namespace kalvex
