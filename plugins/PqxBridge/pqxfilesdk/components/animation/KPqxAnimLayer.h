#pragma once
/// \file KPqxAnimLayer.h
/// One layer of animation of a take: its members are the curve nodes of the properties it
/// animates.

#include "core/documents/KPqxCollection.h"
#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxAnimCurveNode;
class KPqxScene;

class KPqxAnimLayer : public KPqxObjectOf<KPqxAnimLayer, KPqxCollection>
{
public:
    /// The third argument is reserved; the factory passes null.
    KPqxAnimLayer(KPqxSdkManager *pManager, const char *pName, void * = nullptr)
        : KPqxObjectOf(pManager, pName)
    {
    }

    /// A new curve node for the property, made in the layer's scene, with the channels of the
    /// property's value; it becomes a member of the layer and a source object of the property,
    /// which is marked animated. Null for an invalid or not animatable property, or a layer in
    /// no scene.
    KPqxAnimCurveNode *CreateCurveNode(KPqxProperty &pProperty);

    /// The scene the layer is in, directly or through its stack; null when none.
    KPqxScene *GetLayerScene() const;
};

} // namespace pqxsdk_2012_0
