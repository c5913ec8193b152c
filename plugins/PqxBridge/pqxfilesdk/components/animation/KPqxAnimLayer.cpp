/*
 * Binds a layer's settings to named properties, gives them their defaults, and creates the curve
 * nodes that animate other objects' properties. ConstructProperties has to run first, because the
 * other methods work through the members it binds. A new curve node is tied to both the layer and
 * the animated property, or to neither. The per-type bypasses share one 64-bit property, one bit
 * for each type number.
 */
#include "animation/KPqxAnimLayer.h"

#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxScene.h"
#include "core/values/KPqxDataType.h"

namespace pqxsdk_2012_0 {

namespace {

constexpr double cLayerDefaultWeight = 100.0;
constexpr pqxDouble3 cLayerDefaultColor{{0.8, 0.8, 0.8}};
/// The bypass of type 24 stands for every type below it.
constexpr EPqxType cLayerBypassAll = EPqxType(24);
// Bits 0 to 23, that is 0xFFFFFF; bit 24 itself stays clear.
constexpr uint64_t cLayerBypassAllMask = (uint64_t(1) << 24) - 1;

/// The member becomes the layer's property of the name; when forced or new it takes the flag
/// (0 sets none) and the default, written without the equality check.
template <typename T, EPqxType Type>
void DefineLayerProperty(KPqxTypedProperty<T, Type> &pMember, KPqxAnimLayer *pLayer, const KPqxDataType &pDataType,
                         const char *pName, uint32_t pFlag, const T &pDefault, bool pForceSet)
{
    bool lFound = false;
    pMember = KPqxProperty::CreateOnObject(pLayer, pDataType, pName, "", true, &lFound);
    // A property that was already there keeps its value and flags unless the caller forces the
    // defaults.
    if (pForceSet || !lFound) {
        if (pFlag)
            pMember.ModifyFlag(pFlag, true);
        pMember.Set(pDefault, false);
    }
}

} // namespace

bool KPqxAnimLayer::ConstructProperties(bool pForceSet)
{
    KPqxCollection::ConstructProperties(pForceSet);
    DefineLayerProperty(Weight, this, DTNumber, "Weight", KPqxProperty::eAnimatable, cLayerDefaultWeight, pForceSet);
    DefineLayerProperty(Mute, this, DTBool, "Mute", 0, false, pForceSet);
    DefineLayerProperty(Solo, this, DTBool, "Solo", 0, false, pForceSet);
    DefineLayerProperty(Lock, this, DTBool, "Lock", 0, false, pForceSet);
    DefineLayerProperty(Color, this, DTColor, "Color", 0, cLayerDefaultColor, pForceSet);
    DefineLayerProperty(BlendMode, this, DTEnum, "BlendMode", 0, 0, pForceSet);
    DefineLayerProperty(RotationAccumulationMode, this, DTEnum, "RotationAccumulationMode", 0, 0, pForceSet);
    DefineLayerProperty(ScaleAccumulationMode, this, DTEnum, "ScaleAccumulationMode", 0, 0, pForceSet);
    // The cast is needed: T is deduced from both the member and the default, and a plain 0 would
    // deduce int.
    DefineLayerProperty(BlendModeBypass, this, DTULongLong, "BlendModeBypass", 0, uint64_t(0), pForceSet);
    return true;
}

// Apart from weight and colour, the defaults are literals repeated from ConstructProperties, so
// change both places together.
void KPqxAnimLayer::Reset()
{
    Weight.Set(cLayerDefaultWeight);
    Mute.Set(false);
    Solo.Set(false);
    Lock.Set(false);
    Color.Set(cLayerDefaultColor);
    BlendMode.Set(0);
    RotationAccumulationMode.Set(0);
    ScaleAccumulationMode.Set(0);
    BlendModeBypass.Set(0);
}

KPqxAnimCurveNode *KPqxAnimLayer::CreateCurveNode(KPqxProperty &pProperty)
{
    if (!pProperty.IsValid() || !pProperty.GetFlag(KPqxProperty::eAnimatable))
        return nullptr;
    KPqxScene *lScene = GetScene();
    if (!lScene)
        return nullptr;
    KPqxAnimCurveNode *lNode = KPqxAnimCurveNode::CreateTypedCurveNode(pProperty, lScene);
    if (!lNode)
        return nullptr;
    // The layer is connected first; if either connection fails, the node is destroyed rather than
    // left half connected.
    if (!RootProperty.ConnectSrcObject(lNode) || !pProperty.ConnectSrcObject(lNode)) {
        lNode->Destroy();
        return nullptr;
    }
    // Set only once both connections hold, so a failed call leaves the flag as it was.
    pProperty.ModifyFlag(KPqxProperty::eAnimated, true);
    return lNode;
}

void KPqxAnimLayer::SetBlendModeBypass(EPqxType pType, bool pState)
{
    if (pType < ePqxChar || pType > cLayerBypassAll)
        return;
    // Starting from the stored mask keeps the other types' bits: with all set, clearing type 3
    // turns 0xFFFFFF into 0xFFFFF7.
    uint64_t lMask = BlendModeBypass.Get();
    if (pType == cLayerBypassAll)
        lMask = pState ? cLayerBypassAllMask : 0;
    else if (pState)
        lMask |= uint64_t(1) << pType;
    else
        lMask &= ~(uint64_t(1) << pType);
    BlendModeBypass.Set(lMask);
}

bool KPqxAnimLayer::GetBlendModeBypass(EPqxType pType) const
{
    // Type 24 answers false even after all were set, since it has no bit of its own.
    if (pType < ePqxChar || pType >= cLayerBypassAll)
        return false;
    return (BlendModeBypass.Get() >> pType) & 1;
}

} // namespace pqxsdk_2012_0
