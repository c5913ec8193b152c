/*
 * Supplies the default bodies of the tangent space interface: construction loads the template, but
 * both conversions, the local base and the normalization switch throw until a derived class
 * overrides them.
 */
#include "TangentGenerator.h"

namespace kalvex {

TangentGenerator::TangentGenerator()
{
    LoadTemplate(QString(), false);
}

TangentGenerator::~TangentGenerator() = default;

Vector TangentGenerator::ConvertToTangent(unsigned, const Vector &) const
{
    ThrowNotOverridden("kalvex::TangentGenerator::ConvertToTangent");
}

Vector TangentGenerator::ConvertToObject(unsigned, const Vector &) const
{
    ThrowNotOverridden("kalvex::TangentGenerator::ConvertToObject");
}

Base TangentGenerator::LocalBase(unsigned, unsigned)
{
    ThrowNotOverridden("kalvex::TangentGenerator::LocalBase");
}

void TangentGenerator::SetNormalization(bool)
{
    ThrowNotOverridden("kalvex::TangentGenerator::SetNormalization");
}

} // namespace kalvex
