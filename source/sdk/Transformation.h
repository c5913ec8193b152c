#pragma once
/// \file Transformation.h
/// The placement of a scene object.

#include "GroupNode.h"
#include "Matrix.h"
#include "Vector.h"

namespace kalvex {

/// Position, rotation, scale and pivot of the group node below it, with the local-to-world
/// matrix and conversions of points and directions between the two spaces. Rotations are
/// Euler angles in degrees (x, y, z); matrices follow `Matrix` (row vectors, translation in
/// row 3).
///
/// This class is the interface: each of its operations raises "Pure virtual function %1 is
/// not overriden in derived class %2". `CreateInstances` creates the framework's
/// implementation, which keeps the placement as the attributes "Translate", "Rotate",
/// "Scale" and "Pivot".
/// Thread-safety: GUI thread only.
class Transformation : public virtual GroupNode
{
public:
    ~Transformation() override;

    /// (v, w) by the local-to-world matrix: w 1 for points, 0 for directions.
    virtual Vector TransformToWorld(const Vector &cV, float fW) const;      // slot 0
    /// (v, w) by the world-to-local matrix.
    virtual Vector TransformToLocal(const Vector &cV, float fW) const;      // slot 1
    virtual Matrix LocalToWorldMatrix() const;                              // slot 2
    virtual Matrix WorldToLocalMatrix() const;                              // slot 3
    /// Takes position, scale and rotation from the matrix; shear is lost.
    virtual void SetLocalToWorldMatrix(const Matrix &cM);                   // slot 4
    /// Euler angles in degrees.
    virtual Vector Rotation() const;                                        // slot 5
    /// The rotation part of the placement, given as a rotation matrix.
    virtual void SetRotation(const Matrix &cRotation);                      // slot 6
    virtual void SetRotation(const Vector &cDegrees);                       // slot 7
    /// Turns by the angle (radians) about the axis, before the current rotation.
    virtual void AddRotation(const Vector &cAxis, float fAngle);            // slot 8
    /// Turns by Euler angles in radians, after (true) or before (false) the current rotation.
    virtual void AddRotation(const Vector &cAngles, bool bAfter);           // slot 9
    virtual Vector Position() const;                                        // slot 10
    virtual void SetPosition(const Vector &cPosition);                      // slot 11
    virtual Vector Scale() const;                                           // slot 12
    virtual void SetScale(const Vector &cScale);                            // slot 13
    /// The pivot point; it does not enter the matrices.
    virtual Vector Pivot() const;                                           // slot 14
    virtual void SetPivot(const Vector &cPivot);                            // slot 15

    const ClassDesc *RuntimeClass() const override;

    static ClassDesc s_cMyClass;
    static const ClassDesc *StaticClass() { return &s_cMyClass; }
    /// Creates the framework's transformation nodes: one for a count below 2, otherwise an array.
    static Node *CreateInstances(unsigned iCount);

protected:
    Transformation();
};

} // namespace kalvex
