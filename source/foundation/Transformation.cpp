/*
 * Supplies the base-class behaviour of a transformation: nearly every accessor and setter ends in
 * ThrowNotOverridden, so a derived class has to override whatever its users call. CreateInstances
 * is the way to working objects, because it builds XTransformation nodes, which override all of
 * those methods.
 */
#include "Transformation.h"

#include "foundation/XTransformation.h"

namespace kalvex {

Transformation::Transformation()
{
    LoadTemplate(QString(), false);
}

Transformation::~Transformation() = default;

const ClassDesc *Transformation::RuntimeClass() const
{
    return &s_cMyClass;
}

// The base class names its own derived class here, so code that knows only the interface still
// gets objects whose methods work.
Node *Transformation::CreateInstances(unsigned iCount)
{
    return CreateInstancesOf<XTransformation>(iCount);
}

Vector Transformation::TransformToWorld(const Vector &, float) const
{
    // There is no return statement after this call, so the non-void methods here rely on it never
    // coming back.
    ThrowNotOverridden("kalvex::Transformation::TransformToWorld");
}

Vector Transformation::TransformToLocal(const Vector &, float) const
{
    ThrowNotOverridden("kalvex::Transformation::TransformToLocal");
}

Matrix Transformation::LocalToWorldMatrix() const
{
    ThrowNotOverridden("kalvex::Transformation::LocalToWorldMatrix");
}

Matrix Transformation::WorldToLocalMatrix() const
{
    ThrowNotOverridden("kalvex::Transformation::WorldToLocalMatrix");
}

void Transformation::SetLocalToWorldMatrix(const Matrix &)
{
    ThrowNotOverridden("kalvex::Transformation::SetLocalToWorldMatrix");
}

Vector Transformation::Rotation() const
{
    ThrowNotOverridden("kalvex::Transformation::Rotation");
}

void Transformation::SetRotation(const Matrix &)
{
    ThrowNotOverridden("kalvex::Transformation::SetRotation");
}

void Transformation::SetRotation(const Vector &)
{
    ThrowNotOverridden("kalvex::Transformation::SetRotation");
}

// The two AddRotation overloads differ only in float against bool. An int or double as second
// argument converts equally well to both and is ambiguous, so write 0.5f, not 0.5.
void Transformation::AddRotation(const Vector &, float)
{
    ThrowNotOverridden("kalvex::Transformation::AddRotation");
}

void Transformation::AddRotation(const Vector &, bool)
{
    ThrowNotOverridden("kalvex::Transformation::AddRotation");
}

Vector Transformation::Position() const
{
    ThrowNotOverridden("kalvex::Transformation::Position");
}

void Transformation::SetPosition(const Vector &)
{
    ThrowNotOverridden("kalvex::Transformation::SetPosition");
}

Vector Transformation::Scale() const
{
    ThrowNotOverridden("kalvex::Transformation::Scale");
}

void Transformation::SetScale(const Vector &)
{
    ThrowNotOverridden("kalvex::Transformation::SetScale");
}

Vector Transformation::Pivot() const
{
    ThrowNotOverridden("kalvex::Transformation::Pivot");
}

void Transformation::SetPivot(const Vector &)
{
    ThrowNotOverridden("kalvex::Transformation::SetPivot");
}

} // namespace kalvex
