/*
 * Reports the XLayer class descriptor in place of one of its own.
 */
#include "render/Layer2D.h"

namespace kalvex {

Layer2D::~Layer2D() = default;

const ClassDesc *Layer2D::RuntimeClass() const
{
    return XLayer::StaticClass();
}

} // namespace kalvex
