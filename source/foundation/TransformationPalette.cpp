/*
 * Gives a palette its defaults: the count, type and conversion queries end in ThrowNotOverridden,
 * while the vertex processing pair does nothing.
 */
#include "TransformationPalette.h"

namespace kalvex {

TransformationPalette::TransformationPalette()
{
    LoadTemplate(QString(), false);
}

TransformationPalette::~TransformationPalette() = default;

int TransformationPalette::TransformationCount() const
{
    ThrowNotOverridden("kalvex::TransformationPalette::TransformationCount");
}

TransformationPalette::TransformationType TransformationPalette::Type() const
{
    ThrowNotOverridden("kalvex::TransformationPalette::Type");
}

Matrix TransformationPalette::AsMatrix(int) const
{
    ThrowNotOverridden("kalvex::TransformationPalette::AsMatrix");
}

DualQuaternion TransformationPalette::AsDualQuaternion(int) const
{
    ThrowNotOverridden("kalvex::TransformationPalette::AsDualQuaternion");
}

// Empty instead of throwing, so a palette that needs no set-up can leave this and
// RestoreVertexProcessing as they are.
void TransformationPalette::SetupVertexProcessing()
{
}

void TransformationPalette::RestoreVertexProcessing()
{
}

} // namespace kalvex
