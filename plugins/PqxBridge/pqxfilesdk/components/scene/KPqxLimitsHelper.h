#pragma once
/// \file KPqxLimitsHelper.h
/// A working object on one node's limits: the minimum and maximum of its three limits by kind
/// (0 translation, 1 rotation, 2 scaling), their active and enabled states, the node's rotation
/// pivots that go with rotation limits, and a bone length (1 until computed or set).

#include "core/math/KPqxVector.h"

namespace pqxsdk_2012_0 {

class KPqxLimits;
class KPqxNode;
class KPqxNodeLimits;

class KPqxLimitsHelper
{
public:
    enum EKind : int
    {
        eTranslation = 0,
        eRotation = 1,
        eScaling = 2
    };

    explicit KPqxLimitsHelper(KPqxNodeLimits &pLimits)
        : mLimits(pLimits)
    {
    }

    /// x, y, z of the bound (w 0); zero for another kind.
    KPqxVector4 GetMin(int pKind) const;
    KPqxVector4 GetMax(int pKind) const;
    /// Nothing for another kind.
    void SetMin(int pKind, const KPqxVector4 &pMin);
    void SetMax(int pKind, const KPqxVector4 &pMax);
    void SetLimitMin(int pKind, const KPqxVector4 &pMin) { SetMin(pKind, pMin); }
    void SetLimitMax(int pKind, const KPqxVector4 &pMax) { SetMax(pKind, pMax); }

    /// The kind's limits become active unless the off flag is set. Rotation limits switched on
    /// also make the node's source rotation space serve the limits only, so that its pre- and
    /// post-rotation shape the limits and leave the animation as it is.
    void SetLimitActive(int pKind, bool pOff);
    bool GetLimitActive(int pKind) const;
    /// Enables (or disables) the minimum and maximum of all three axes when the kind's state
    /// (all six enabled) differs.
    void SetMinMaxEnabled(int pKind, bool pOn);
    /// Translation and scaling: minimum and maximum; rotation: the node's source pre-rotation.
    void SetLimitValue(int pKind, const KPqxVector4 &pValue);
    /// False gives the node's source rotation order "Spheric XYZ" (6), true "Euler XYZ" (0).
    void SetRotationOrderSpheric(bool pFlag);
    void SetPostRotation(const KPqxVector4 &pRotation);
    /// The node's source post-rotation in degrees; zero without a node.
    KPqxVector4 GetOwnerPostRotation() const;
    double GetLength() const { return mLength; }
    void SetLength(double pLength) { mLength = pLength; }
    /// Unless all three kinds are active: the bone from the parent to the node, from their
    /// global transforms at no particular time, gives the length; the inactive translation and
    /// scaling limits take the node's local values as bounds; while the rotation limits are
    /// inactive (so the node's pivots do not act on its animation) the pre- and post-rotation
    /// become the rotation that turns the X axis onto the bone, in the node's frame, and the
    /// rotation order Euler XYZ (spheric for a bone of no length). Nothing for a node without
    /// parent.
    void ComputeFromNode(KPqxNode &pNode);

    /// The rotation that turns the X axis onto the direction (of length 1), as XYZ Euler angles
    /// in degrees.
    static KPqxVector4 RotationOfXOnto(const KPqxVector4 &pDirection);

private:
    KPqxLimits *Select(int pKind) const;

    KPqxNodeLimits &mLimits;
    double mLength = 1.0;
};

} // namespace pqxsdk_2012_0
