#pragma once
/// \file KPqxNodePivot.h
/// One pivot set's record: how a node's local translation, rotation and scaling are put
/// together (offsets and pivots, pre- and post-rotation, rotation order), the geometric
/// transform of its attribute, the space rotation limits apply in and the quaternion
/// interpolation of its rotation curves. A node makes the record at the first value other than
/// the default written into the set; each of the nine vectors is allocated (in SDK memory) only
/// when a value is stored into it, and reads as its default until then.

#include "core/math/KPqxVector.h"

namespace pqxsdk_2012_0 {

/// Which of a node's two pivot sets.
enum EPqxPivotSet : int
{
    ePqxSourcePivot,
    ePqxDestinationPivot
};

/// A set's state: 1 reference until a state 0 is asked for, which only a reset undoes.
enum EPqxPivotState : int
{
    ePqxPivotActive,
    ePqxPivotReference
};

/// The entries of "RotationOrder", in order.
enum EPqxRotationOrder : int
{
    ePqxEulerXYZ,
    ePqxEulerXZY,
    ePqxEulerYZX,
    ePqxEulerYXZ,
    ePqxEulerZXY,
    ePqxEulerZYX,
    ePqxSphericXYZ
};

/// The entries of "QuaternionInterpolate": 0 "OFF", 1 "Classic", 2 "Auto", 3 "Slerp", 4 "Squad".
enum EPqxQuaternionInterpolation : int
{
    ePqxQuatInterpOff,
    ePqxQuatInterpClassic,
    ePqxQuatInterpAuto,
    ePqxQuatInterpSlerp,
    ePqxQuatInterpSquad
};

/// The entries of "InheritType": 0 "RrSs", 1 "RSrs", 2 "Rrs".
enum EPqxInheritType : int
{
    ePqxInheritRrSs,
    ePqxInheritRSrs,
    ePqxInheritRrs
};

/// True for set 0 and set 1, the only sets a node has.
inline bool IsPivotSet(int pPivotSet)
{
    return pPivotSet == ePqxSourcePivot || pPivotSet == ePqxDestinationPivot;
}

struct KPqxNodePivot
{
    /// The nine vectors in their storage order.
    enum EVectorSlot : int
    {
        eRotationOffset,
        eRotationPivot,
        ePreRotation,
        ePostRotation,
        eScalingOffset,
        eScalingPivot,
        eGeometricTranslation,
        eGeometricRotation,
        eGeometricScaling,
        eVectorCount
    };

    KPqxNodePivot() = default;
    KPqxNodePivot(const KPqxNodePivot &) = delete;
    KPqxNodePivot &operator=(const KPqxNodePivot &) = delete;
    /// Gives the vectors back.
    ~KPqxNodePivot();

    /// The stored vector, or the slot's default: (1, 1, 1, 1) for the geometric scaling,
    /// (0, 0, 0, 1) for the others. A slot outside 0 .. 8 reads (0, 0, 0, 1).
    const KPqxVector4 &GetVector(int pSlot) const;
    /// Stores x, y, z (w 1) into the slot's vector, allocating it the first time a value other
    /// than the default is stored; when that allocation fails the slot keeps reading its
    /// default. Nothing for a slot outside 0 .. 8.
    void SetVector(int pSlot, const KPqxVector4 &pValue);
    /// Frees the vectors; order 0, flag false, interpolation 0, state reference.
    void Reset();

    static const KPqxVector4 &GetDefaultVector(int pSlot);
    /// The record every set without one reads; made when the library loads and never written.
    static const KPqxNodePivot &GetDefault();

    /// Null while the slot holds its default.
    KPqxVector4 *mVectors[eVectorCount] = {};
    EPqxRotationOrder mRotationOrder = ePqxEulerXYZ;
    bool mRotationSpaceForLimitOnly = false;
    EPqxQuaternionInterpolation mQuaternionInterpolation = ePqxQuatInterpOff;
    /// A copy of the set's state, refreshed whenever a value is stored into the record.
    EPqxPivotState mPivotState = ePqxPivotReference;
};

} // namespace pqxsdk_2012_0
