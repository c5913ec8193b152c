#pragma once
/// \file KPqxAnimLayer.h
/// One layer of animation of a take: its members are the curve nodes of the properties it
/// animates, and its properties say how its animation combines with the layers below it.

#include "core/documents/KPqxCollection.h"
#include "core/objects/KPqxObjectOf.h"
#include "core/properties/KPqxProperty.h"
#include "core/values/KPqxTypes.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxAnimCurveNode;

/// The 64-bit unsigned member property ("ULongLong").
using KPqxPropertyTULongLong = KPqxTypedProperty<uint64_t, ePqxULongLong>;

/// How a layer's value x with weight w (0 to 1) combines with the value v below it.
enum class KPqxAnimLayerBlendMode
{
    /// v + w·x
    Additive = 0,
    /// w·x
    Override = 1,
    /// w·x + (1 − w)·v
    OverridePassthrough = 2
};

/// How a layer's rotations combine: as quaternions, or each Euler angle as a number.
enum class KPqxAnimLayerRotationAccumulationMode
{
    ByLayer = 0,
    ByChannel = 1
};

/// How a layer's scale factors combine: by powers, or as numbers.
enum class KPqxAnimLayerScaleAccumulationMode
{
    Multiply = 0,
    Additive = 1
};

class KPqxAnimLayer : public KPqxObjectOf<KPqxAnimLayer, KPqxCollection>
{
public:
    /// The third argument is reserved; the factory passes null.
    KPqxAnimLayer(KPqxSdkManager *pManager, const char *pName, void * = nullptr)
        : KPqxObjectOf(pManager, pName)
    {
    }

    /// The nine properties, each given its flag and default when forced or when new: "Weight"
    /// 100 (the one animatable property), "Mute", "Solo", "Lock" false, "Color" (0.8, 0.8, 0.8),
    /// the three modes 0 and "BlendModeBypass" 0.
    bool ConstructProperties(bool pForceSet) override;
    /// Writes the nine defaults again (a value equal to the class's is not stored); flags stay.
    void Reset();
    virtual KPqxAnimLayer *GetSelf() { return this; }

    /// A new curve node for the property, made in the layer's scene, with the channels of the
    /// property's value; it becomes a member of the layer and a source object of the property,
    /// which is marked animated. Null, with nothing connected, for an invalid or not animatable
    /// property or a layer in no scene.
    KPqxAnimCurveNode *CreateCurveNode(KPqxProperty &pProperty);

    /// Sets or clears the bypass of the value type (1 to 24); type 24 stands for all of them
    /// and sets bits 0 to 23 or none. Other types change nothing.
    void SetBlendModeBypass(EPqxType pType, bool pState);
    /// Whether values of the type (1 to 23) are blended as override whatever "BlendMode" says.
    bool GetBlendModeBypass(EPqxType pType) const;

    KPqxTypedProperty<double, ePqxDouble> Weight;
    KPqxTypedProperty<bool, ePqxBool> Mute;
    KPqxTypedProperty<bool, ePqxBool> Solo;
    KPqxTypedProperty<bool, ePqxBool> Lock;
    KPqxTypedProperty<pqxDouble3, ePqxDouble3> Color;
    /// `KPqxAnimLayerBlendMode`, and the two accumulation modes; written as 32-bit integers.
    KPqxTypedProperty<int, ePqxInt> BlendMode;
    KPqxTypedProperty<int, ePqxInt> RotationAccumulationMode;
    KPqxTypedProperty<int, ePqxInt> ScaleAccumulationMode;
    /// Bit t set: values of type t ignore "BlendMode" and are blended as override.
    KPqxPropertyTULongLong BlendModeBypass;

protected:
    ~KPqxAnimLayer() override = default;
};

} // namespace pqxsdk_2012_0
