/*
 * Supplies the default bodies of the smoother interface: construction loads the template, while
 * each query for a position, normal, texture coordinate or tangent throws, so a derived class has
 * to override every one that its callers use.
 */
#include "SurfaceSmoother.h"

namespace kalvex {

SurfaceSmoother::SurfaceSmoother()
{
    LoadTemplate(QString(), false);
}

SurfaceSmoother::~SurfaceSmoother() = default;

Vector SurfaceSmoother::SmoothPosition(unsigned, double, double) const
{
    ThrowNotOverridden("kalvex::SurfaceSmoother::SmoothPosition");
}

Vector SurfaceSmoother::SmoothNormal(unsigned, double, double) const
{
    ThrowNotOverridden("kalvex::SurfaceSmoother::SmoothNormal");
}

Vector SurfaceSmoother::SmoothTextureCoordinate(unsigned, double, double) const
{
    ThrowNotOverridden("kalvex::SurfaceSmoother::SmoothTextureCoordinate");
}

Base SurfaceSmoother::SmoothTangent(unsigned, double, double) const
{
    ThrowNotOverridden("kalvex::SurfaceSmoother::SmoothTangent");
}

} // namespace kalvex
