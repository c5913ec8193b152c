/*
 * Converts vectors to and from one stored frame, ignoring the face index it is given.
 */
#include "ConstantTangentGenerator.h"

#include <cmath>

namespace kalvex {

ConstantTangentGenerator::ConstantTangentGenerator() = default;

ConstantTangentGenerator::ConstantTangentGenerator(const Vector &vTangent, const Vector &vBinormal)
{
    m_cBase.SetValue(Base(vTangent, (vTangent & vBinormal).Normalize(), vBinormal), Attribute::tfSilent);
}

ConstantTangentGenerator::~ConstantTangentGenerator() = default;

Vector ConstantTangentGenerator::ConvertToTangent(unsigned, const Vector &cV) const
{
    const Vector a = m_cBase.Value().TransformTo(cV);
    // One component that is not finite is enough to return the input unchanged.
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z))
        return cV;
    return a;
}

// There is no fallback here: with the all-zero frame of a default-made generator, every finite
// vector becomes zero.
Vector ConstantTangentGenerator::ConvertToObject(unsigned, const Vector &cV) const
{
    return m_cBase.Value().TransformFrom(cV);
}

Base ConstantTangentGenerator::LocalBase(unsigned, unsigned)
{
    return m_cBase.Value();
}

void ConstantTangentGenerator::SetNormalization(bool)
{
}

} // namespace kalvex
