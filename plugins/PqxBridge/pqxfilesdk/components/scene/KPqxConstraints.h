#pragma once
/// \file KPqxConstraints.h
/// Constraints: scene objects that tie one constrained node to weighted source nodes. They hold
/// data only (properties and connections that readers restore and writers store); nothing here
/// computes a constraint's effect. A constrained object is the destination of its property (the
/// property is a source of the node's root); source lists hold their nodes as source objects in
/// connection order, each with a weight property on the constraint named after the source's
/// name at the time it was added ("<name>.Weight"). A later rename leaves that property under
/// the old name.

#include "core/math/KPqxVector.h"
#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"
#include "core/properties/KPqxProperty.h"
#include "fileio/KPqxError.h"

namespace pqxsdk_2012_0 {

/// The common base: "Active", "Lock" and "Weight", the per-source weights and the virtual
/// questions every constraint answers.
class KPqxConstraint : public KPqxObjectOf<KPqxConstraint, KPqxObject>
{
public:
    KPqxConstraint(KPqxSdkManager *pManager, const char *pName);

    using BoolProperty = KPqxTypedProperty<bool, ePqxBool>;
    using NumberProperty = KPqxTypedProperty<double, ePqxDouble>;
    using VectorProperty = KPqxTypedProperty<pqxDouble3, ePqxDouble3>;
    using EnumProperty = KPqxTypedProperty<int, ePqxEnum>;

    /// The code `GetConstraintType` answers; 7 is the character definition.
    enum EConstraintType
    {
        eUnidentified = 0,
        ePosition = 1,
        eRotation = 2,
        eScale = 3,
        eParent = 4,
        eSingleChainIK = 5,
        eAim = 6,
        eCharacter = 7,
        eCustom = 8
    };

    /// "Active" (true), "Lock" (false), "Weight" (100, animatable), in that order.
    bool ConstructProperties(bool pForceSet) override;

    virtual int GetConstraintType() const { return eUnidentified; }
    /// Null for a constraint without a constrained-object property.
    virtual KPqxObject *GetConstrainedObject() const { return nullptr; }
    virtual int GetConstraintSourceCount() const { return 0; }
    /// Null out of range.
    virtual KPqxObject *GetConstraintSource(int) const { return nullptr; }
    /// Writes x, y, z of the constraint's offset vector where it has one; nothing otherwise.
    virtual void SetOffset(const KPqxVector4 &) {}

    /// The source's "<name>.Weight" by its current name; 100 for null or without that property.
    double GetSourceWeight(const KPqxObject *pSource) const;
    /// Creates "<name>.Weight" (a number, animatable) when missing and sets it; nothing for null.
    void SetSourceWeight(KPqxObject *pSource, double pWeight);

    // No operation of the constraints sets an error: 0 "Error".
    KPqxError &GetError() { return mError; }
    int GetLastErrorID() const { return mError.GetLastErrorID(); }
    const char *GetLastErrorString() const { return mError.GetLastErrorString(); }

    KPqxTypedProperty<double, ePqxDouble> Weight;
    BoolProperty Active;
    BoolProperty Lock;

protected:
    ~KPqxConstraint() override = default;

    // The common operations; each class makes public the ones it offers.
    void SetLock(bool pLock) { Lock.Set(pLock); }
    bool GetLock() const { return Lock.Get(); }
    void SetWeight(double pWeight) { Weight.Set(pWeight); }
    double GetWeight() const { return Weight.Get(); }

    /// Appends the source to the list property and sets its weight; nothing for null.
    void AddSourceTo(KPqxProperty &pList, KPqxObject *pSource, double pWeight);
    /// Makes the node the property's only destination; null keeps the current one.
    static void SetOnlyDestination(KPqxProperty &pProperty, KPqxObject *pNode);
    /// Makes the object the property's only source; null keeps the current one.
    static void SetOnlySource(KPqxProperty &pProperty, KPqxObject *pObject);
    static void SetVector(VectorProperty &pProperty, const KPqxVector4 &pVector);
    /// The property's x, y, z with the given w.
    static KPqxVector4 GetVector(const VectorProperty &pProperty, double pW);

private:
    KPqxError mError;
};

/// What the position, rotation and scale constraints share: three affect flags, one offset
/// vector ("Translation", "Rotation" or "Scaling"), the weighted "Source" list and the
/// "Constrained Object". Not a registered class of its own.
class KPqxChannelConstraint : public KPqxConstraint
{
public:
    using KPqxConstraint::KPqxConstraint;

    /// "Constrained Object", "Source", "AffectX", "AffectY", "AffectZ" (true) and the offset
    /// vector ((0, 0, 0), animatable), after the common properties.
    bool ConstructProperties(bool pForceSet) override;

    KPqxObject *GetConstrainedObject() const override { return ConstrainedObject.GetDstObject(0); }
    int GetConstraintSourceCount() const override { return Source.GetSrcObjectCount(); }
    KPqxObject *GetConstraintSource(int pIndex) const override { return Source.GetSrcObject(pIndex); }
    void SetOffset(const KPqxVector4 &pOffset) override { SetVector(Offset, pOffset); }
    /// The offset with w = 0.
    KPqxVector4 GetOffset() const { return GetVector(Offset, 0.0); }

    void AddConstraintSource(KPqxObject *pSource, double pWeight = 100.0) { AddSourceTo(Source, pSource, pWeight); }
    void SetConstrainedObject(KPqxObject *pNode) { SetOnlyDestination(ConstrainedObject, pNode); }
    using KPqxConstraint::GetLock;
    using KPqxConstraint::SetLock;
    using KPqxConstraint::SetWeight;
    void SetAffectX(bool pAffect) { AffectX.Set(pAffect); }
    bool GetAffectX() const { return AffectX.Get(); }
    void SetAffectY(bool pAffect) { AffectY.Set(pAffect); }
    bool GetAffectY() const { return AffectY.Get(); }
    void SetAffectZ(bool pAffect) { AffectZ.Set(pAffect); }
    bool GetAffectZ() const { return AffectZ.Get(); }

    BoolProperty AffectX;
    BoolProperty AffectY;
    BoolProperty AffectZ;
    /// "Translation", "Rotation" or "Scaling".
    VectorProperty Offset;
    KPqxProperty Source;
    KPqxProperty ConstrainedObject;

protected:
    ~KPqxChannelConstraint() override = default;
    /// The name of the offset vector of the class.
    virtual const char *GetOffsetName() const = 0;
};

class KPqxConstraintPosition : public KPqxObjectOf<KPqxConstraintPosition, KPqxChannelConstraint>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    int GetConstraintType() const override { return ePosition; }
    /// Disconnects the source from "Source" (its weight property stays); false for null.
    bool RemoveConstraintSource(KPqxObject *pSource);

protected:
    const char *GetOffsetName() const override { return "Translation"; }
};

class KPqxConstraintRotation : public KPqxObjectOf<KPqxConstraintRotation, KPqxChannelConstraint>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    int GetConstraintType() const override { return eRotation; }

protected:
    const char *GetOffsetName() const override { return "Rotation"; }
};

class KPqxConstraintScale : public KPqxObjectOf<KPqxConstraintScale, KPqxChannelConstraint>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    int GetConstraintType() const override { return eScale; }

protected:
    const char *GetOffsetName() const override { return "Scaling"; }
};

/// The constrained node follows weighted parents; each parent has a translation and a rotation
/// offset on the constraint ("<name>.Offset T", "<name>.Offset R").
class KPqxConstraintParent : public KPqxObjectOf<KPqxConstraintParent, KPqxConstraint>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// "Constrained object (Child)", "Source (Parent)", then the nine affect flags (the three
    /// scaling ones false).
    bool ConstructProperties(bool pForceSet) override;

    int GetConstraintType() const override { return eParent; }
    KPqxObject *GetConstrainedObject() const override { return ConstrainedObject.GetDstObject(0); }
    int GetConstraintSourceCount() const override { return Source.GetSrcObjectCount(); }
    KPqxObject *GetConstraintSource(int pIndex) const override { return Source.GetSrcObject(pIndex); }
    /// Writes the source's "<name>.Offset R" by its current name when it exists.
    virtual void SetRotationOffset(KPqxObject *pSource, const KPqxVector4 &pOffset);

    /// Appends the parent with its weight and both offsets at (0, 0, 0); nothing for null.
    void AddConstraintSource(KPqxObject *pSource, double pWeight = 100.0);
    void SetConstrainedObject(KPqxObject *pNode) { SetOnlyDestination(ConstrainedObject, pNode); }
    using KPqxConstraint::GetLock;
    using KPqxConstraint::SetLock;
    using KPqxConstraint::SetWeight;
    /// Writes the source's "<name>.Offset T" by its current name when it exists.
    void SetTranslationOffset(KPqxObject *pSource, const KPqxVector4 &pOffset);
    // The offsets named from the source's initial name without its class prefix, with w = 1;
    // (0, 0, 0, 1) for null or a missing property.
    KPqxVector4 GetTranslationOffset(const KPqxObject *pSource) const;
    KPqxVector4 GetRotationOffset(const KPqxObject *pSource) const;

    BoolProperty AffectTranslationX, AffectTranslationY, AffectTranslationZ;
    BoolProperty AffectRotationX, AffectRotationY, AffectRotationZ;
    BoolProperty AffectScalingX, AffectScalingY, AffectScalingZ;
    KPqxProperty Source;
    KPqxProperty ConstrainedObject;

private:
    void SetSourceOffset(KPqxObject *pSource, const char *pSuffix, const KPqxVector4 &pOffset);
    KPqxVector4 GetSourceOffset(const KPqxObject *pSource, const char *pSuffix) const;
};

/// A joint chain from "First Joint" to "End Joint", solved towards the "Effector" with weighted
/// pole-vector objects. Its chain is not what the virtual questions report: they answer null
/// and 0.
class KPqxConstraintSingleChainIK : public KPqxObjectOf<KPqxConstraintSingleChainIK, KPqxConstraint>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    bool ConstructProperties(bool pForceSet) override;

    int GetConstraintType() const override { return eSingleChainIK; }

    using KPqxConstraint::GetLock;
    using KPqxConstraint::GetWeight;
    using KPqxConstraint::SetLock;
    using KPqxConstraint::SetWeight;
    void SetFirstJointObject(KPqxObject *pJoint) { SetOnlyDestination(FirstJoint, pJoint); }
    KPqxObject *GetFirstJointObject() const { return FirstJoint.GetDstObject(0); }
    void SetEndJointObject(KPqxObject *pJoint) { SetOnlyDestination(EndJoint, pJoint); }
    KPqxObject *GetEndJointObject() const { return EndJoint.GetDstObject(0); }
    void SetEffectorObject(KPqxObject *pEffector) { SetOnlySource(Effector, pEffector); }
    KPqxObject *GetEffectorObject() const { return Effector.GetSrcObject(0); }
    void AddPoleVectorObject(KPqxObject *pObject, double pWeight = 100.0)
    {
        AddSourceTo(PoleVectorObject, pObject, pWeight);
    }
    int GetPoleVectorObjectCount() const { return PoleVectorObject.GetSrcObjectCount(); }
    KPqxObject *GetPoleVectorObject(int pIndex) const { return PoleVectorObject.GetSrcObject(pIndex); }
    void SetSolverType(int pType) { SolverType.Set(pType); }
    int GetSolverType() const { return SolverType.Get(); }
    void SetPoleVectorType(int pType) { PoleVectorType.Set(pType); }
    int GetPoleVectorType() const { return PoleVectorType.Get(); }
    void SetEvaluateTSAnim(int pValue) { EvaluateTSAnim.Set(pValue); }
    int GetEvaluateTSAnim() const { return EvaluateTSAnim.Get(); }
    void SetPoleVector(const KPqxVector4 &pVector) { SetVector(PoleVector, pVector); }
    /// With w = 1.
    KPqxVector4 GetPoleVector() const { return GetVector(PoleVector, 1.0); }
    void SetTwist(double pTwist) { Twist.Set(pTwist); }
    double GetTwist() const { return Twist.Get(); }

    EnumProperty PoleVectorType;
    EnumProperty SolverType;
    EnumProperty EvaluateTSAnim;
    KPqxProperty PoleVectorObject;
    VectorProperty PoleVector;
    NumberProperty Twist;
    KPqxProperty FirstJoint;
    KPqxProperty EndJoint;
    KPqxProperty Effector;
};

/// Turns the constrained node towards weighted "Aim At Object" targets, with an up direction.
class KPqxConstraintAim : public KPqxObjectOf<KPqxConstraintAim, KPqxConstraint>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    bool ConstructProperties(bool pForceSet) override;

    int GetConstraintType() const override { return eAim; }
    KPqxObject *GetConstrainedObject() const override { return ConstrainedObject.GetDstObject(0); }
    int GetConstraintSourceCount() const override { return AimAtObject.GetSrcObjectCount(); }
    KPqxObject *GetConstraintSource(int pIndex) const override { return AimAtObject.GetSrcObject(pIndex); }
    /// Writes "RotationOffset".
    void SetOffset(const KPqxVector4 &pOffset) override { SetVector(RotationOffset, pOffset); }
    /// "RotationOffset" with w = 0.
    KPqxVector4 GetOffset() const { return GetVector(RotationOffset, 0.0); }

    void AddConstraintSource(KPqxObject *pSource, double pWeight = 100.0)
    {
        AddSourceTo(AimAtObject, pSource, pWeight);
    }
    void SetConstrainedObject(KPqxObject *pNode) { SetOnlyDestination(ConstrainedObject, pNode); }
    using KPqxConstraint::SetWeight;
    void SetWorldUpObject(KPqxObject *pObject) { SetOnlySource(WorldUpObject, pObject); }
    KPqxObject *GetWorldUpObject() const { return WorldUpObject.GetSrcObject(0); }
    void SetWorldUpType(int pType) { WorldUpType.Set(pType); }
    int GetWorldUpType() const { return WorldUpType.Get(); }

    VectorProperty RotationOffset;
    KPqxProperty AimAtObject;
    KPqxProperty ConstrainedObject;
    EnumProperty WorldUpType;
    KPqxProperty WorldUpObject;
    VectorProperty WorldUpVector;
    VectorProperty UpVector;
    VectorProperty AimVector;
    BoolProperty AffectX;
    BoolProperty AffectY;
    BoolProperty AffectZ;
};

/// Only the common settings.
class KpqxConstraintCustom : public KPqxObjectOf<KpqxConstraintCustom, KPqxConstraint>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    int GetConstraintType() const override { return eCustom; }
};

} // namespace pqxsdk_2012_0
